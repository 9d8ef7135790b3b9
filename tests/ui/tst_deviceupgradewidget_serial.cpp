/*
 * Runs the upgrade window against a simulated device on a serial pseudo-terminal. UpgradePeer
 * plays the device: it records each frame it gets, answers or misbehaves as told, and reports any
 * protocol problems. Each test opens a peer port and connects through the compact form or the
 * start slot, then waits for the link. It then clicks Test, Download or Burn and compares the log,
 * the enabled buttons, the dialogs and the frames the peer saw. The link waits up to 15 s for
 * every reply, so faults that leave a reply pending end by dropping the link.
 */
#include "GuiTestMain.h"
#include "HexText.h"
#include "LogCapture.h"
#include "Patience.h"
#include "UpgradeWindowFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

using Step = UpgradePeer::Step;
using Fault = UpgradePeer::Fault;
// Registered so Step and Fault can be data-driven test columns read with QFETCH.
Q_DECLARE_METATYPE(UpgradePeer::Step)
Q_DECLARE_METATYPE(UpgradePeer::Fault)

namespace {

const QString kEstablished = QStringLiteral("Connection established successfully.");

// The command byte, the second byte, of each frame the peer received. A frame of one byte or less
// gives -1.
QList<int> commands(const UpgradePeer& peer)
{
    QList<int> result;
    for (const PeerFrame& frame : peer.frames())
        result << (frame.bytes.size() > 1 ? quint8(frame.bytes[1]) : -1);
    return result;
}

} // namespace

// The upgrade window over a serial link: a socat pty whose far end plays
// the device, selected in the compact form as a plugged-in adapter.
class TestDeviceUpgradeWidgetSerial : public QObject
{
    Q_OBJECT

private:
    SrecFolder m_folder;
    QString m_path;

private slots:
    void initTestCase()
    {
        // One valid file, written once and shared by every test in this class.
        m_path = m_folder.write(UpgradePeer::srecLines(upgradeImage()));
        QVERIFY(!m_path.isEmpty());
    }

    void upgradeOverSerial()
    {
        UpgradePeer peer(0xFD);
        QVERIFY(peer.loadImage(m_path));
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        // The link waits the real 15 s for each reply; the device answers at once.
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        QVERIFY(w.pressConnectSerial(port));
        QVERIFY(w.waitForLinkUp());
        // At link-up the log holds just two lines, the port header and the success message. The
        // header has a millisecond timestamp.
        const QStringList atLinkUp = w.log();
        const int up = atLinkUp.indexOf(kEstablished);
        QVERIFY(up > 0);
        QVERIFY(QRegularExpression("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] USB:$").match(atLinkUp[up - 1]).hasMatch());
        // The probe and the reply that brought the link up are not in the log.
        QCOMPARE(atLinkUp.size(), 2);
        QVERIFY(!w.form->isVisible());
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());
        // Once the link is up, the form hides, no network side runs, and Test and Download become
        // available.
        QCOMPARE(w.enabledButtons(), QString("select test download"));

        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        w.click(w.button("downloadButton"));
        // Every button is disabled while the download runs.
        QCOMPARE(w.enabledButtons(), QString());
        QVERIFY(w.waitForLog("Download completed!"));
        QCOMPARE(w.enabledButtons(), QString("test burn"));
        // 45 lines go as one packet of up to 80.
        QCOMPARE(w.progress, QList<int>({100}));
        QCOMPARE(w.log().filter(QRegularExpression("\\] Sent \\(\\d+-\\d+\\):$")).size(), 1);
        QVERIFY(w.log().filter(QRegularExpression("\\] Sent \\(\\d+-\\d+\\):$")).first().endsWith(" Sent (1-45):"));
        w.click(w.button("burnButton"));
        QVERIFY(w.waitForLog("Start programming!"));
        QCOMPARE(w.enabledButtons(), QString());

        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        const QList<PeerFrame> frames = peer.frames();
        // The first frame is the link probe and does not start with the device address; the loop
        // below starts at frame 1.
        QCOMPARE(hexText(frames.first().bytes), QString("EC B6 7B 1A 2F 14 3B 06 8B BE"));
        QCOMPARE(hexText(frames.at(1).bytes), QString("FD E1 4F 4E 4C 49 4E 45 2A FC"));
        // After the probe, each command appears once and in order: test, data, end of
        // transmission, then burn.
        QCOMPARE(commands(peer).mid(1), QList<int>({0xE1, 0xE2, 0xE3, 0xE4}));
        // 0x2D is 45, the number of lines in the single data packet.
        QVERIFY(hexText(frames.at(3).bytes).startsWith("FD E3 00 2D "));
        for (int i = 1; i < frames.size(); ++i) {
            QCOMPARE(quint8(frames[i].bytes[0]), quint8(0xFD));
            // Logged with the port name as the source.
            const int at = w.log().lastIndexOf(hexText(frames[i].bytes));
            QVERIFY(at > 0);
            QVERIFY(w.log().at(at - 1).endsWith(QStringLiteral("] %1 Sent (%2):").arg(port).arg(frames[i].bytes.size())));
        }
        QVERIFY(w.log().contains(QStringLiteral("FD E1 59 45 53")));
        // The peer rebuilds exactly the image the file came from.
        QCOMPARE(peer.receivedData(), upgradeImage());
        QCOMPARE(peer.lineCount(), 45);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
    }

    // A device that takes 4 s over each reply is still heard: the link
    // waits up to 15 s for every one.
    void slowDeviceIsWaitedFor()
    {
        UpgradePeer peer(0xFD);
        peer.setAnswerDelay(4000);
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.pressConnectSerial(port));
        QVERIFY(w.waitForLinkUp());
        QElapsedTimer clock;
        clock.start();
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QVERIFY(clock.elapsed() >= 3900);
        QVERIFY(w.log().contains(QStringLiteral("FD E1 59 45 53")));
        // After a test alone, Download stays available and Burn does not.
        QCOMPARE(w.enabledButtons(), QString("select test"));
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    // A port that failed to open, dropped by the next start before the
    // window heard of it: its failure is no longer the window's news.
    void staleOpenErrorIsDropped()
    {
        UpgradePeer peer(0xFD);
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        UpgradeWindow w;
        QVERIFY(w.show());
        LogCapture messages;
        w.window->onStartConecting(false, "/nonexistent/ttyZ9", 38400, 1);
        // Waits without turning the event loop: the failure stays queued for the window.
        QElapsedTimer clock;
        clock.start();
        // Busy-waits with msleep for the warning, so that no events are processed in the meantime.
        while (!messages.contains(QtWarningMsg, "Failed to open port /nonexistent/ttyZ9") && clock.elapsed() < kPatienceMs)
            QThread::msleep(5);
        QVERIFY(messages.contains(QtWarningMsg, "Failed to open port /nonexistent/ttyZ9"));
        w.window->onStartConecting(false, port, 38400, 1);
        QVERIFY(w.waitForLinkUp());
        QTest::qWait(100);
        QCOMPARE(w.dialogs.lines(), QStringList());
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(w.dialogs.lines(), QStringList());
    }

    // The serial device is always 0xFD, whatever CPU number the start carries.
    void serialAddressWhateverTheCpu_data()
    {
        QTest::addColumn<int>("cpu");
        QTest::newRow("1") << 1;
        QTest::newRow("42") << 42;
        QTest::newRow("255") << 255;
    }
    // The start carries the CPU number, yet the second frame's address byte and CRC stay the same
    // for every value.
    void serialAddressWhateverTheCpu()
    {
        QFETCH(int, cpu);
        UpgradePeer peer(0xFD);
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        UpgradeWindow w;
        QVERIFY(w.show());
        w.window->onStartConecting(false, port, 38400, cpu);
        QVERIFY(w.waitForLinkUp());
        w.click(w.button("testButton"));
        QVERIFY(w.waitForLog("Device is online!"));
        QCOMPARE(hexText(peer.frames().at(1).bytes), QString("FD E1 4F 4E 4C 49 4E 45 2A FC"));
    }

    // Each fault is applied once to the first data packet and once to the end of transmission, for
    // twelve rows in all.
    void faults_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Fault>("fault");
        const QList<QPair<Fault, QString>> faults{{Fault::OtherCommand, "other command"},
                                                  {Fault::OtherAddress, "other address"},
                                                  {Fault::NoYes, "no YES"},
                                                  {Fault::Short, "short"},
                                                  {Fault::Silent, "silent"},
                                                  {Fault::Drop, "drop"}};
        for (const auto& f : faults) {
            QTest::newRow(qPrintable("packet, " + f.second)) << Step::Data << f.first;
            QTest::newRow(qPrintable("end, " + f.second)) << Step::EndOfTransmission << f.first;
        }
    }
    void faults()
    {
        QFETCH(Step, step);
        QFETCH(Fault, fault);
        UpgradePeer peer(0xFD);
        QVERIFY(peer.loadImage(m_path));
        // The fault applies to the first occurrence of the given step.
        peer.setFault(step, 0, fault);
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        // The link waits the real 15 s for each reply.
        UpgradeWindow w;
        // At the end the device goes away, so the link is not left waiting
        // out a reply that never comes.
        auto release = qScopeGuard([&] { peer.relay().dropLink(); });
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        // Only a dropped link raises a dialog, so that case is answered in advance.
        if (fault == Fault::Drop)
            w.dialogs.ok();
        QVERIFY(w.pressConnectSerial(port));
        QVERIFY(w.waitForLinkUp());
        w.click(w.button("downloadButton"));
        if (step == Step::Data)
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Data), 1, kPatienceMs);
        else
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::EndOfTransmission), 1, kPatienceMs);
        // The frame count once the faulted step has arrived. Nothing further may be sent after it.
        const int framesBefore = peer.frames().size();

        if (fault == Fault::Drop) {
            // The file dialog plus the disconnect warning. The window then returns to its
            // unconnected state with progress reset.
            QVERIFY(w.dialogs.waitForSeen(2));
            QCOMPARE(w.enabledButtons(), QString("select"));
            QCOMPARE(w.progressBar()->value(), 0);
            QVERIFY(w.form->isVisible());
        } else if (fault == Fault::Silent) {
            QTest::qWait(500);
            QCOMPARE(w.enabledButtons(), step == Step::Data ? QString() : QString("test"));
            QVERIFY(!w.log().contains(step == Step::Data ? "Received correctly!" : "Download completed!"));
        } else {
            // Waits until one reply is logged for each frame except the first. The window's
            // reaction is checked only after that.
            QTRY_COMPARE_WITH_TIMEOUT(w.log().filter(QStringLiteral("] %1 Received (").arg(port)).size(), framesBefore - 1,
                kPatienceMs);
            if (step == Step::Data) {
                QCOMPARE(w.log().last(), QString("Invalid response!"));
                QCOMPARE(w.enabledButtons(), QString());
                QCOMPARE(w.progressBar()->value(), 100);
            } else {
                // A bad end-of-transmission reply puts the connected buttons back without
                // reporting completion.
                QCOMPARE(w.enabledButtons(), QString("select test download"));
                QVERIFY(!w.log().contains("Download completed!"));
            }
        }
        QTest::qWait(150);
        QCOMPARE(peer.frames().size(), framesBefore);
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        QStringList dialogs{srecFileDialog()};
        if (fault == Fault::Drop) {
            dialogs << upgradeNote("Disconnected", "The device is not connected. Please connect the device first.",
                                   "warning");
        }
        QCOMPARE(w.dialogs.lines(), dialogs);
    }

    void closingDuringDownload()
    {
        UpgradePeer peer(0xFD);
        QVERIFY(peer.loadImage(m_path));
        // The first data packet gets no answer, so the download is still waiting when the window
        // is closed.
        peer.setFault(Step::Data, 0, Fault::Silent);
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        UpgradeWindow w;
        auto release = qScopeGuard([&] { peer.relay().dropLink(); });
        QVERIFY(w.show());
        QVERIFY(w.selectFile(m_path));
        QVERIFY(w.pressConnectSerial(port));
        QVERIFY(w.waitForLinkUp());
        w.click(w.button("downloadButton"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Data), 1, kPatienceMs);
        QCOMPARE(w.progressBar()->value(), 100);
        // The close waits for the link, which waits for the reply; the device
        // going away a moment later ends that wait. Going away before the
        // close, it is news of a link the close has dropped.
        peer.relay().sendReplies({PeerReply{QByteArray(), 200, 1, 0, true}});
        // close() returns only once the link's wait has ended. It then reports the end once,
        // clears the log and progress, and raises no dialog.
        QVERIFY(w.window->close());
        QCOMPARE(w.finished, 1);
        QTest::qWait(200);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        QVERIFY(w.log().isEmpty());
        QCOMPARE(w.progressBar()->value(), 0);
        QCOMPARE(w.enabledButtons(), QString("select"));

        // Reopened, the window keeps the chosen file but shows the form again with an empty log.
        QVERIFY(w.show());
        QVERIFY(w.log().isEmpty());
        QCOMPARE(w.field("filePathEdit")->text(), m_path);
        QVERIFY(w.form->isVisible());
    }
};

ZEVO_GUI_TEST_MAIN(TestDeviceUpgradeWidgetSerial)
#include "tst_deviceupgradewidget_serial.moc"
