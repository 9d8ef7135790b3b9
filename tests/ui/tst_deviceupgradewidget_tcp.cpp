/*
 * Drives the upgrade window end to end over loopback TCP against a scripted upgrade peer, which
 * hears the window's UDP hello and connects back. The test presses Test, Download and Burn, then
 * checks the log, the enabled buttons, the progress and the dialogs against the frames the peer
 * recorded. runUntilFault walks the normal sequence up to the step the peer was told to corrupt,
 * and checkFault asserts where that fault leaves the window. The other slots cover closing
 * mid-download or while waiting, the device address taken from the address entered, refusing
 * strangers and second connections, a busy listen port, and a lost link taken again.
 */
#include "FixedPorts.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "LogCapture.h"
#include "Patience.h"
#include "UpgradeWindowFixture.h"

#include "ConnectionManager.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <functional>

using Step = UpgradePeer::Step;
using Fault = UpgradePeer::Fault;
// Declaring these enums as metatypes lets QTest::addColumn and QFETCH carry Step and Fault values
// as data columns in faults_data and faults.
Q_DECLARE_METATYPE(UpgradePeer::Step)
Q_DECLARE_METATYPE(UpgradePeer::Fault)

namespace {

// This log line marks the link as up; tests count it to tell one adoption from two.
const QString kEstablished = QStringLiteral("Connection established successfully.");
// This is the warning dialog the window raises when the link drops; checkFault expects it only
// after Fault::Drop, and linkLostAndTakenAgain after dropLink.
const QString kNotConnectedNote = upgradeNote(
    QStringLiteral("Disconnected"), QStringLiteral("The device is not connected. Please connect the device first."),
    QStringLiteral("warning"));

// The commands of the frames the peer received, in order.
QList<int> commands(const UpgradePeer& peer)
{
    // Byte 1 of each frame is read as its command and byte 0 as the device address. A frame
    // shorter than two bytes still takes its place as -1, so it shows up as a mismatch rather than
    // vanishing.
    QList<int> result;
    for (const PeerFrame& frame : peer.frames())
        result << (frame.bytes.size() > 1 ? quint8(frame.bytes[1]) : -1);
    return result;
}

int countMatching(const QStringList& lines, const QString& pattern)
{
    // Anchoring makes the pattern match whole lines only, so a header pattern such as "TCP Sent
    // (n):" counts header lines and not hex lines that merely contain similar text.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    int n = 0;
    for (const QString& line : lines)
        n += re.match(line).hasMatch() ? 1 : 0;
    return n;
}

// Waits without turning the test's event loop, so the window accepts nothing meanwhile.
bool waitInPeerThread(const std::function<bool()>& done, int timeoutMs = kPatienceMs)
{
    // The loop polls every 5 ms and returns false once the elapsed time passes timeoutMs. Because
    // msleep blocks, queued events meant for the window wait until it returns, so done() must read
    // state set in other threads.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// The upgrade window over TCP against the upgrade peer on loopback: the hello
// heard on 1032, the device connecting back to 1064; driven through the
// compact form, the file dialog and the three buttons.
class TestDeviceUpgradeWidgetTcp : public QObject
{
    Q_OBJECT

private:
    // The SREC folder and path are shared by every slot; m_path is filled in initTestCase and is
    // empty if the write failed.
    SrecFolder m_folder;
    QString m_path;

    // Connection test, download and burn until the faulted step, then where the fault leaves the window.
    void runUntilFault(UpgradeWindow& w, UpgradePeer& peer, Step step, int occurrence, Fault fault)
    {
        // Test has to come first, since Download is only pressed after "Device is online!". Each
        // branch stops at the faulted step and hands over to checkFault.
        w.click(w.button("testButton"));
        if (step == Step::Online) {
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Online), 1, kPatienceMs);
            checkFault(w, peer, step, occurrence, fault);
            return;
        }
        QVERIFY(w.waitForLog("Device is online!"));
        w.click(w.button("downloadButton"));
        if (step == Step::Data) {
            // occurrence is zero-based, so a fault on the third packet (occurrence 2) waits for 3
            // data frames.
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Data), occurrence + 1, kPatienceMs);
            checkFault(w, peer, step, occurrence, fault);
            return;
        }
        // The end-of-transmission frame goes out only after every data packet was accepted, so a
        // count of 1 means the download ran through.
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::EndOfTransmission), 1, kPatienceMs);
        if (step == Step::EndOfTransmission) {
            checkFault(w, peer, step, occurrence, fault);
            return;
        }
        QVERIFY(w.waitForLog("Download completed!"));
        // After a completed download, only Test and Burn are enabled.
        QCOMPARE(w.enabledButtons(), QString("test burn"));
        w.click(w.button("burnButton"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Burn), 1, kPatienceMs);
        checkFault(w, peer, step, occurrence, fault);
    }

    void checkFault(UpgradeWindow& w, UpgradePeer& peer, Step step, int occurrence, Fault fault)
    {
        // This snapshot includes the faulted frame; it is the basis for checking that nothing more
        // is sent afterwards.
        const int framesBefore = peer.frames().size();
        // The window has heard from its link that every frame went out.
        QTRY_COMPARE_WITH_TIMEOUT(countMatching(w.log(), "\\[.*\\] TCP Sent \\(\\d+\\):"), framesBefore, kPatienceMs);
        // The log and buttons are taken only after every send is logged, so the Silent comparison
        // is not upset by a late "TCP Sent" line.
        const QStringList logBefore = w.log();
        const QString buttonsBefore = w.enabledButtons();
        // These are the bar values expected at a Data fault for each occurrence; they match the
        // line ranges 1-20, 21-40 and 41-45 of 45 lines, as whole percentages rounded down (20/45
        // gives 44, 40/45 gives 88).
        const QList<int> progressOfPacket{44, 88, 100};
        switch (fault) {
        case Fault::None:
            // QFAIL returns from the function, so there is no fall-through into Drop.
            QFAIL("not a fault");
        case Fault::Drop:
            // The second dialog is the not-connected note after the file dialog. The window then
            // resets to Select only, a zero bar and line index 0, and shows the form again with
            // Connect enabled.
            QVERIFY(w.dialogs.waitForSeen(2));
            QCOMPARE(w.enabledButtons(), QString("select"));
            QCOMPARE(w.progressBar()->value(), 0);
            QCOMPARE(w.session->lineIndex(), 0);
            QVERIFY(w.form->isVisible());
            QCOMPARE(w.formButton("connectButton")->text(), QString("Connect"));
            QVERIFY(w.formButton("connectButton")->isEnabled());
            break;
        case Fault::Silent:
            // With no answer, nothing changes within 300 ms: no new log line and the same buttons,
            // so the window is still waiting.
            QTest::qWait(300);
            QCOMPARE(w.log(), logBefore);
            QCOMPARE(w.enabledButtons(), buttonsBefore);
            break;
        // These are the faults that answer with a wrong reply: other command, other address, no
        // YES and short.
        default: {
            // Every frame of the upgrade answered, the faulted one too.
            QTRY_COMPARE_WITH_TIMEOUT(countMatching(w.log(), "\\[.*\\] TCP Received \\(\\d+\\):"), framesBefore,
                kPatienceMs);
            // After a bad answer, Online and EndOfTransmission leave Select, Test and Download
            // enabled, while Data and Burn leave no button enabled.
            const QMap<Step, QString> buttonsAfter{{Step::Online, "select test download"},
                                                    {Step::Data, ""},
                                                    {Step::EndOfTransmission, "select test download"},
                                                    {Step::Burn, ""}};
            QCOMPARE(w.enabledButtons(), buttonsAfter.value(step));
            if (step == Step::Data) {
                QCOMPARE(w.log().last(), QString("Invalid response!"));
                QCOMPARE(w.progressBar()->value(), progressOfPacket.value(occurrence));
            }
            break;
        }
        }
        // These are the log lines each step writes on success; none may appear for the faulted
        // step. For Data, "Received correctly!" appears once per earlier packet, so its count
        // equals occurrence.
        const QMap<Step, QString> success{{Step::Online, "Device is online!"},
                                           {Step::EndOfTransmission, "Download completed!"},
                                           {Step::Burn, "Start programming!"}};
        if (step == Step::Data)
            QCOMPARE(w.logCount("Received correctly!"), occurrence);
        else
            QVERIFY(!w.log().contains(success.value(step)));
        // Nothing more leaves the program.
        QTest::qWait(150);
        QCOMPARE(peer.frames().size(), framesBefore);
        // The peer's own complaints about what it received become the failure message.
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        // The file dialog comes from selectFile in faults; the not-connected note is added only
        // for Drop.
        QStringList dialogs{srecFileDialog()};
        if (fault == Fault::Drop)
            dialogs << kNotConnectedNote;
        QCOMPARE(w.dialogs.lines(), dialogs);
    }

private slots:
    void initTestCase()
    {
        // If a fixed port the tests rely on is taken, the test stops here with the returned
        // description instead of letting every slot time out.
        const QByteArray busy = fixedPortsInUse({1064}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
        // The SREC file is written once and reused by every slot; later checks expect 45 image
        // lines.
        m_path = m_folder.write(UpgradePeer::srecLines(upgradeImage()), "\n", "firmware.srec");
        QVERIFY(!m_path.isEmpty());
    }

    void upgradeOverTcp()
    {
        UpgradePeer peer(1);
        QVERIFY(peer.loadImage(m_path));
        QCOMPARE(peer.imageLines(), 45);
        // Once the peer hears a hello on the broadcaster's port, it connects back to the window's
        // listen port.
        QVERIFY(peer.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        // The announcer at its own pace of one datagram a second.
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.pressConnectEthernet());
        QVERIFY(w.announcer->isRunning());
        QVERIFY(w.waitForLinkUp());

        const QStringList atLinkUp = w.log();
        const int up = atLinkUp.indexOf(kEstablished);
        QVERIFY(up > 0);
        // At link up, the line just before kEstablished is a timestamped "TCP:" header.
        QVERIFY2(countMatching({atLinkUp[up - 1]}, "\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] TCP:") == 1,
                 qPrintable(atLinkUp[up - 1]));
        // The hello went out as the log shows it: "UDP", address 1 (127.0.0.1), E1, ONLINE, CRC.
        const int hello = atLinkUp.indexOf("55 44 50 01 E1 4F 4E 4C 49 4E 45 CC CD");
        QVERIFY(hello > 0);
        // The 13 byte pairs of the hello follow a timestamped header that states the same size.
        QCOMPARE(countMatching({atLinkUp[hello - 1]}, "\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] UDP Sent \\(13\\):"), 1);
        // Once the link is up, the announcer has stopped, the server has closed and the form is
        // hidden.
        QVERIFY(!w.announcer->isRunning());
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.form->isVisible());
        QCOMPARE(w.formButton("connectButton")->text(), QString("Connect"));
        // Connected without a file: no Download, and a direct call sends nothing.
        QCOMPARE(w.enabledButtons(), QString("select test"));
        // Calling the slot directly bypasses the disabled button. With no file selected, the peer
        // gets nothing within 50 ms.
        w.window->onDownloadClicked();
        QTest::qWait(50);
        QVERIFY(peer.frames().isEmpty());
        QVERIFY(w.selectFile(m_path));
        QCOMPARE(w.enabledButtons(), QString("select test download"));

        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(w.enabledButtons(), QString("select test download"));
        QVERIFY(w.log().contains(hexText(UpgradePeer::online(1))));
        QVERIFY(w.log().contains("01 E1 59 45 53"));

        w.click(w.button("downloadButton"));
        // Every button is disabled while the download is in flight.
        QCOMPARE(w.enabledButtons(), QString());
        QVERIFY(w.waitForLog("Download completed!"));
        // w.progress records each value the bar took: one per packet.
        QCOMPARE(w.progress, QList<int>({44, 88, 100}));
        QCOMPARE(w.enabledButtons(), QString("test burn"));
        QVERIFY(w.window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.window->isActiveWindow(), kPatienceMs);
        const QStringList log = w.log();
        QStringList ranges;
        // Each data packet is logged under a "Sent (first-last):" header; the 45 lines go out in
        // packets of 20.
        const QRegularExpression header(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] Sent \\((\\d+-\\d+)\\):$"));
        for (const QString& line : log) {
            const QRegularExpressionMatch m = header.match(line);
            if (m.hasMatch())
                ranges << m.captured(1);
        }
        QCOMPARE(ranges, QStringList({"1-20", "21-40", "41-45"}));
        // A line that is exactly "01 E2" appears once per data packet.
        QCOMPARE(log.count("01 E2"), 3);
        QCOMPARE(log.count("Received correctly!"), 3);
        const int end = log.indexOf("Sending end-of-transmission flag:");
        QVERIFY(end > 0);
        QCOMPARE(peer.frames().size(), 5);
        // The line after the end-of-transmission header is the hex of the fifth frame the peer
        // got.
        QCOMPARE(log.at(end + 1), hexText(peer.frames().at(4).bytes));
        QVERIFY(log.at(end + 1).startsWith("01 E3 00 2D "));

        w.click(w.button("burnButton"));
        QCOMPARE(w.enabledButtons(), QString());
        QVERIFY(w.waitForLog("Start programming!"));
        QCOMPARE(w.enabledButtons(), QString());

        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        // The command order is one online, three data packets, end of transmission, then burn.
        QCOMPARE(commands(peer), QList<int>({0xE1, 0xE2, 0xE2, 0xE2, 0xE3, 0xE4}));
        QCOMPARE(peer.lineCount(), 45);
        // The data the peer reassembled equals the image that was written.
        QCOMPARE(peer.receivedData(), upgradeImage());
        // Every frame the device took is in the log as sent, with its size.
        const QStringList finalLog = w.log();
        for (const PeerFrame& frame : peer.frames()) {
            QCOMPARE(quint8(frame.bytes[0]), quint8(1));
            // lastIndexOf takes the latest copy of each frame's hex. The line before it must be a
            // "TCP Sent" header with that frame's byte size.
            const int at = finalLog.lastIndexOf(hexText(frame.bytes));
            QVERIFY2(at > 0, qPrintable(hexText(frame.bytes)));
            QVERIFY(finalLog.at(at - 1).endsWith(QStringLiteral(" TCP Sent (%1):").arg(frame.bytes.size())));
        }
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
    }

    void faults_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<Fault>("fault");
        // Six step positions times six faults give 36 rows. Data rows are named from the
        // zero-based occurrence plus one, e.g. "packet2, short".
        const QList<QPair<Step, int>> steps{{Step::Online, 0}, {Step::Data, 0}, {Step::Data, 1},
                                            {Step::Data, 2},   {Step::EndOfTransmission, 0}, {Step::Burn, 0}};
        const QMap<Step, QString> stepNames{{Step::Online, "online"},
                                             {Step::Data, "packet"},
                                             {Step::EndOfTransmission, "end"},
                                             {Step::Burn, "burn"}};
        const QList<QPair<Fault, QString>> faults{{Fault::OtherCommand, "other command"},
                                                  {Fault::OtherAddress, "other address"},
                                                  {Fault::NoYes, "no YES"},
                                                  {Fault::Short, "short"},
                                                  {Fault::Silent, "silent"},
                                                  {Fault::Drop, "drop"}};
        for (const auto& s : steps) {
            for (const auto& f : faults) {
                QString name = stepNames.value(s.first);
                if (s.first == Step::Data)
                    name += QString::number(s.second + 1);
                QTest::newRow(qPrintable(name + ", " + f.second)) << s.first << s.second << f.first;
            }
        }
    }
    void faults()
    {
        QFETCH(Step, step);
        QFETCH(int, occurrence);
        QFETCH(Fault, fault);
        UpgradePeer peer(1);
        QVERIFY(peer.loadImage(m_path));
        peer.setFault(step, occurrence, fault);
        QVERIFY(peer.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        // 50 here is the announcer's pace in ms (an hour in deviceAddressOfTheAddressEntered sends
        // nothing), so the hello is heard quickly.
        UpgradeWindow w(50);
        QVERIFY(w.show());
        // The file is selected before connecting, so Download is enabled as soon as the link is
        // up.
        QVERIFY(w.selectFile(m_path));
        // For Drop, ok() is called before the link exists, so the note the drop raises gets an
        // answer.
        if (fault == Fault::Drop)
            w.dialogs.ok();
        QVERIFY(w.pressConnectEthernet());
        QVERIFY(w.waitForLinkUp());
        runUntilFault(w, peer, step, occurrence, fault);
    }

    // The same reset as a lost link, but silent, and the end of the upgrade reported.
    void closingDuringDownload()
    {
        UpgradePeer peer(1);
        QVERIFY(peer.loadImage(m_path));
        // A silent second packet stalls the download with one packet done.
        peer.setFault(Step::Data, 1, Fault::Silent);
        QVERIFY(peer.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        UpgradeWindow w(50);
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        QVERIFY(w.pressConnectEthernet());
        QVERIFY(w.waitForLinkUp());
        w.click(w.button("downloadButton"));
        // The bar shows 88 once the second packet is out, the same value progressOfPacket gives
        // for occurrence 1.
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Data), 2, kPatienceMs);
        QCOMPARE(w.progressBar()->value(), 88);
        QCOMPARE(w.enabledButtons(), QString());

        // Closing mid-download emits finished once and drops the peer's link. It clears the log,
        // the progress and the line index, leaves only Select enabled, and stops both the server
        // and the announcer.
        QVERIFY(w.window->close());
        QCOMPARE(w.finished, 1);
        QVERIFY(peer.relay().waitForLink(false));
        QTest::qWait(200);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        QVERIFY(w.log().isEmpty());
        QCOMPARE(w.progressBar()->value(), 0);
        QCOMPARE(w.session->lineIndex(), 0);
        QCOMPARE(w.enabledButtons(), QString("select"));
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());

        // Opened again: the file as it was, an empty log, the form to connect anew.
        QVERIFY(w.show());
        QVERIFY(w.form->isVisible());
        QVERIFY(w.log().isEmpty());
        // The chosen file survives the close.
        QCOMPARE(w.field("filePathEdit")->text(), m_path);
        QCOMPARE(w.field("fileNameEdit")->text(), QString("firmware.srec"));
        QCOMPARE(w.enabledButtons(), QString("select"));
        UpgradePeer again(1);
        QVERIFY(again.loadImage(m_path));
        QVERIFY(w.pressConnectEthernet());
        // The new peer connects straight to the listen port, without waiting for a hello.
        again.connectTo(Upgrade::kListenPort);
        QVERIFY(w.waitForLinkUp());
        QCOMPARE(w.enabledButtons(), QString("select test download"));
        w.click(w.button("downloadButton"));
        QVERIFY(w.waitForLog("Download completed!"));
        QCOMPARE(again.receivedData(), upgradeImage());
        QVERIFY(again.problems().isEmpty());
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        // The reopened download does not count finished again.
        QCOMPARE(w.finished, 1);
    }

    // What the link reported just before the close, still on its way, no longer reaches the window.
    void closingWithTrafficInFlight()
    {
        UpgradePeer peer(1);
        QVERIFY(peer.loadImage(m_path));
        QVERIFY(peer.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        // Set in the link's thread, so declared before the window that owns the link.
        std::atomic<int> answers{0};
        UpgradeWindow w(50);
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        QVERIFY(w.pressConnectEthernet());
        QVERIFY(w.waitForLinkUp());
        // The lambda has no context object, so it runs in the emitting thread; that is why answers
        // is atomic.
        auto* manager = w.window->findChild<ConnectionManager*>();
        QVERIFY(manager);
        QCOMPARE(manager->connectionIds().size(), 1);
        QObject::connect(manager->connection(manager->connectionIds().first()), &ConnectionInterface::dataReceived,
                         [&answers] { ++answers; });
        w.click(w.button("downloadButton"));
        // The first packet goes out and is answered while the window does not
        // look: the link has passed the answer on before the close.
        QVERIFY(waitInPeerThread([&] { return peer.count(Step::Data) == 1 && answers > 0; }));
        QVERIFY(w.window->close());
        QTest::qWait(200);
        // The answer the link passed on before the close reaches neither the log nor the buttons
        // or the bar.
        QVERIFY2(w.log().isEmpty(), qPrintable(w.log().join('\n')));
        QCOMPARE(w.enabledButtons(), QString("select"));
        QCOMPARE(w.progressBar()->value(), 0);
        // No second packet follows the dropped answer.
        QCOMPARE(peer.count(Step::Data), 1);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        QCOMPARE(w.finished, 1);
    }

    // The device address is the last part of the address entered, read in
    // decimal like the whole address: "010" is 10, never octal 8.
    void deviceAddressOfTheAddressEntered_data()
    {
        QTest::addColumn<QString>("addr");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("target");
        QTest::newRow("one digit") << "127.0.0.1" << 1 << "127.0.0.1";
        QTest::newRow("two digits") << "127.0.0.42" << 42 << "127.0.0.42";
        QTest::newRow("three digits") << "127.0.0.254" << 254 << "127.0.0.254";
        QTest::newRow("leading zeros") << "127.0.0.002" << 2 << "127.0.0.2";
        QTest::newRow("leading zero, not octal") << "127.0.0.010" << 10 << "127.0.0.10";
        QTest::newRow("zeros in every part") << "127.000.000.099" << 99 << "127.0.0.99";
    }
    void deviceAddressOfTheAddressEntered()
    {
        QFETCH(QString, addr);
        QFETCH(int, address);
        QFETCH(QString, target);
        // Nothing is announced: the first datagram would go out after an hour.
        UpgradeWindow w(3600 * 1000);
        // The spy confirms that no datagram goes out at the hour-long pace.
        QSignalSpy sent(w.announcer, &UdpBroadcaster::dataSent);
        QVERIFY(w.show());
        w.window->onStartConecting(true, addr, 19200, 1);
        QVERIFY(w.server->isListening());
        QVERIFY(w.announcer->isRunning());
        QCOMPARE(w.session->deviceAddress(), address);
        QStringList targets;
        for (const QHostAddress& a : w.announcer->targets())
            targets << a.toString();
        QCOMPARE(targets, QStringList({target}));
        QVERIFY(w.window->close());
        QVERIFY(!w.announcer->isRunning());
        QCOMPARE(sent.count(), 0);
        // An immediate close leaves no dialog.
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    // A closed window stops waiting: no device is adopted on 1064 afterwards.
    void closingWhileWaitingForTheDevice()
    {
        UpgradeWindow w(50);
        QVERIFY(w.show());
        QVERIFY(w.pressConnectEthernet());
        QVERIFY(w.server->isListening());
        QVERIFY(w.announcer->isRunning());
        QVERIFY(w.form->isConnecting());
        QVERIFY(w.window->close());
        QCOMPARE(w.finished, 1);
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());
        QVERIFY(!w.form->isConnecting());

        RelayPeer late;
        late.connectTo(Upgrade::kListenPort);
        // After the close nothing listens, so a late connection gets no link within 300 ms.
        QVERIFY(!late.waitForLink(true, 300));
        QVERIFY(w.log().isEmpty());
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    // The peer address as a dual-stack server sees it (IPv4-mapped) is
    // tst_tcpconnection's; here the server listens on 127.0.0.1 alone.
    void deviceFromAnotherAddressIsRefused()
    {
        UpgradePeer device(1);
        RelayPeer stranger;
        QVERIFY(stranger.setLocalAddress(QHostAddress("127.0.0.2")));
        QSignalSpy strangerDown(&stranger, &RelayPeer::linkDown);
        UpgradeWindow w(100);
        QVERIFY(w.show());
        LogCapture messages;
        QVERIFY(w.pressConnectEthernet());

        stranger.connectTo(Upgrade::kListenPort);
        // The stranger's link is closed with a warning, while the window keeps waiting: still
        // listening, still announcing.
        QTRY_COMPARE_WITH_TIMEOUT(strangerDown.count(), 1, kPatienceMs);
        QVERIFY(messages.contains(QtWarningMsg, "Connection from 127.0.0.2 is not the device at 127.0.0.1"));
        QVERIFY(!w.log().contains(kEstablished));
        QCOMPARE(w.enabledButtons(), QString("select"));
        QVERIFY(w.server->isListening());
        QVERIFY(w.announcer->isRunning());
        QVERIFY(stranger.received().isEmpty());

        // The device itself, hearing the next hello, is taken.
        QVERIFY(device.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        QVERIFY(w.waitForLinkUp());
        QCOMPARE(w.logCount(kEstablished), 1);
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    // Two devices connect before the window sees either: the first becomes the link, the second is closed.
    void secondConnectionIsClosed()
    {
        UpgradePeer device(1);
        RelayPeer second;
        QSignalSpy secondDown(&second, &RelayPeer::linkDown);
        UpgradeWindow w(100);
        QVERIFY(w.show());
        LogCapture messages;
        QVERIFY(w.pressConnectEthernet());

        device.connectTo(Upgrade::kListenPort);
        // Both connections arrive before the window's event loop runs, so it sees them together.
        QVERIFY(waitInPeerThread([&] { return device.relay().isLinkUp(); }));
        second.connectTo(Upgrade::kListenPort);
        QVERIFY(waitInPeerThread([&] { return second.isLinkUp(); }));

        // The second socket is closed with a warning, and the first stays the link.
        QTRY_COMPARE_WITH_TIMEOUT(secondDown.count(), 1, kPatienceMs);
        QVERIFY(messages.contains(QtWarningMsg, "A device link is already up, closing socket descriptor:"));
        QVERIFY(w.waitForLinkUp());
        QCOMPARE(w.logCount(kEstablished), 1);
        QVERIFY(device.relay().isLinkUp());
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(device.count(Step::Online), 1);
        QVERIFY(second.received().isEmpty());
        // While the link is up nothing more is taken in: the server is closed.
        RelayPeer third;
        third.connectTo(Upgrade::kListenPort);
        // The server is closed while the link is up, so a third connection gets no link within 300
        // ms.
        QVERIFY(!third.waitForLink(true, 300));
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    void portInUse()
    {
        QTcpServer holder;
        // Holding 1064 on localhost makes the window's listen fail. ok() is called beforehand so
        // the warning note gets an answer.
        QVERIFY(holder.listen(QHostAddress::LocalHost, Upgrade::kListenPort));
        UpgradeWindow w(50);
        QVERIFY(w.show());
        w.dialogs.ok();
        QVERIFY(w.pressConnectEthernet());
        QCOMPARE(w.dialogs.lines(),
                 QStringList({upgradeNote("Disconnected",
                                          "Port listening error. Please check if port 1064 is already in use.",
                                          "warning")}));
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());
        QCOMPARE(w.enabledButtons(), QString("select"));
        // The form keeps counting its attempt down.
        QVERIFY(w.form->isConnecting());
    }

    // Lost while connected: the not-connected message, the form back; a new Connect takes the device again.
    void linkLostAndTakenAgain()
    {
        UpgradePeer device(1);
        QVERIFY(device.loadImage(m_path));
        UpgradeWindow w(100);
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        QVERIFY(w.pressConnectEthernet());
        device.connectTo(Upgrade::kListenPort);
        QVERIFY(w.waitForLinkUp());
        QVERIFY(!w.form->isVisible());
        // ok() is called before the drop so the note it raises gets an answer.
        w.dialogs.ok();
        device.relay().dropLink();
        QVERIFY(w.dialogs.waitForSeen(2));
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog(), kNotConnectedNote}));
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.enabledButtons(), QString("select"));

        QVERIFY(w.pressConnectEthernet());
        UpgradePeer again(1);
        again.connectTo(Upgrade::kListenPort);
        // A second kEstablished line shows the device was taken again, with the file still
        // selected.
        QTRY_COMPARE_WITH_TIMEOUT(w.logCount(kEstablished), 2, kPatienceMs);
        QCOMPARE(w.enabledButtons(), QString("select test download"));
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(again.count(Step::Online), 1);
        // Reconnecting adds no dialog beyond the one the drop raised.
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog(), kNotConnectedNote}));
    }
};

ZEVO_GUI_TEST_MAIN(TestDeviceUpgradeWidgetTcp)
#include "tst_deviceupgradewidget_tcp.moc"
