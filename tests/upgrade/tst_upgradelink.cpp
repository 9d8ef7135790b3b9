/*
 * Drives whole upgrades through UpgradeLinkRig against an UpgradePeer: connection test, download
 * and burn. Each test then checks the frames the peer received, the rig's log and progress, and
 * the session's state. Helpers write S-record files into one temporary directory that lives across
 * all tests, load each file once into both session and peer, connect over Ethernet or serial, and
 * wait for log lines or states for up to kPatienceMs. The fault tests are data driven:
 * addFaultRows makes one row per step, occurrence and fault, and the peer is told to misbehave at
 * that step. runUntilFault then walks the upgrade up to that step, and checkFaultOutcome checks
 * where the session ends and that no further frame leaves.
 */
#include "FixedPorts.h"
#include "HexText.h"
#include "Patience.h"
#include "SrecFile.h"
#include "UpgradeLinkRig.h"
#include "UpgradePeer.h"

#include <QTemporaryDir>
#include <QTest>

using Step = UpgradePeer::Step;
using Fault = UpgradePeer::Fault;
// Registering Step and Fault as metatypes lets them be test data columns read back with QFETCH.
Q_DECLARE_METATYPE(UpgradePeer::Step)
Q_DECLARE_METATYPE(UpgradePeer::Fault)

namespace {

// Each byte is derived from its index, and the i >> 8 term shifts the pattern every 256 bytes, so
// a misplaced block shows up when the received data is compared.
QByteArray image(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + (i >> 8));
    return bytes;
}

// 45 lines: a header, 43 records of 32 data bytes, an end record.
const QByteArray k45Image = image(43 * 32);

} // namespace

// The session against the upgrade peer over loopback TCP (hello on 1032, the
// peer connecting back to 1064) and over a pty.
class TestUpgradeLink : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeFile(const QStringList& lines, const QByteArray& eol = "\n")
    {
        // m_dir is shared by every test in the run, so the counter gives each written file its own
        // name.
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("image%1.srec").arg(++n));
        QFile file(path);
        const QByteArray text = UpgradePeer::srecText(lines, eol);
        // An empty path is the failure result, whether the open fails, the write is short or the
        // flush fails; the flush hands the text on before another reader opens the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return {};
        return path;
    }

    // The file read once, as the window does: those lines go to the session.
    static bool selectFile(UpgradeLinkRig& rig, UpgradePeer& peer, const QString& path)
    {
        const SrecFile file = SrecFile::load(path);
        // The checks short-circuit: the session takes the lines only from a valid file, and the
        // peer loads the image only if the session accepted them.
        return file.isValid() && rig.session.setLines(file.lines) && peer.loadImage(path);
    }

    static bool connectEthernet(UpgradeLinkRig& rig, UpgradePeer& peer)
    {
        // The peer listens for hellos on the broadcaster's port and is given the port to connect
        // back to; it is set up before the rig starts, so it can hear the first hello.
        if (!peer.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort) || !rig.startEthernet("127.0.0.1"))
            return false;
        return QTest::qWaitFor([&] { return rig.session.state() == UpgradeState::Connected; }, kPatienceMs);
    }

    static bool connectSerial(UpgradeLinkRig& rig, UpgradePeer& peer, int readTimeoutMs)
    {
        // An empty name means no serial port could be opened for the peer.
        const QString port = peer.openSerial();
        if (port.isEmpty())
            return false;
        rig.startSerial(port, readTimeoutMs);
        return QTest::qWaitFor([&] { return rig.session.state() == UpgradeState::Connected; }, kPatienceMs);
    }

    static bool waitForLog(const UpgradeLinkRig& rig, const QString& line)
    {
        return QTest::qWaitFor([&] { return rig.log.contains(line); }, kPatienceMs);
    }

    // Connection test, download and burn, each waited for.
    static void runWholeUpgrade(UpgradeLinkRig& rig)
    {
        rig.session.testConnection();
        QVERIFY(waitForLog(rig, "Device is online!"));
        rig.session.startDownload();
        QVERIFY(waitForLog(rig, "Download completed!"));
        QCOMPARE(rig.session.state(), UpgradeState::Downloaded);
        QVERIFY(rig.session.buttons().burn);
        rig.session.burn();
        QVERIFY(waitForLog(rig, "Start programming!"));
        QCOMPARE(rig.session.state(), UpgradeState::Burning);
    }

    // The commands of the frames the peer received, in order.
    static QList<int> commands(const UpgradePeer& peer)
    {
        QList<int> result;
        for (const PeerFrame& frame : peer.frames())
            result << (frame.bytes.size() > 1 ? quint8(frame.bytes[1]) : -1);
        return result;
    }

    // Where a fault at step leaves the session, waited for; then nothing
    // more may leave the program.
    void checkFaultOutcome(UpgradeLinkRig& rig, UpgradePeer& peer, Step step, int occurrence, Fault fault)
    {
        // Kept so the final check can show that the peer got no further frame after the fault was
        // handled.
        const int framesBefore = peer.frames().size();
        // One reply to every frame of the upgrade, the faulted one's included.
        int framesSent = 0;
        for (const Step s : {Step::Online, Step::Data, Step::EndOfTransmission, Step::Burn})
            framesSent += peer.count(s);
        const QStringList logBefore = rig.log;
        const UpgradeState before = rig.session.state();
        // These are the states a wrong reply leaves in place. A rejected data reply keeps
        // Downloading, while a bad reply to the end of transmission falls back to Connected.
        const QMap<Step, UpgradeState> afterReply{{Step::Online, UpgradeState::Connected},
                                                   {Step::Data, UpgradeState::Downloading},
                                                   {Step::EndOfTransmission, UpgradeState::Connected},
                                                   {Step::Burn, UpgradeState::Burning}};
        switch (fault) {
        case Fault::None:
            // QFAIL returns from the function, so there is no fall-through into Drop.
            QFAIL("not a fault");
        // A dropped link resets the session to Idle, with progress, line index and the last
        // reported progress at zero and burn disabled.
        case Fault::Drop:
            QTRY_COMPARE_WITH_TIMEOUT(rig.session.state(), UpgradeState::Idle, kPatienceMs);
            QCOMPARE(rig.session.progress(), 0);
            QCOMPARE(rig.session.lineIndex(), 0);
            QCOMPARE(rig.progress.last(), 0);
            QVERIFY(!rig.session.buttons().burn);
            break;
        case Fault::Silent:
            // A silent peer sends nothing, so after 300 ms the state and the log must be exactly
            // as they were.
            QTest::qWait(300);
            QCOMPARE(rig.session.state(), before);
            QCOMPARE(rig.log, logBefore);
            break;
        default:
            // Every other fault sends a wrong reply. The rig must count a reply for every frame
            // sent; the last log line is then the traffic line, except for Data, which adds
            // "Invalid response!".
            QTRY_COMPARE_WITH_TIMEOUT(rig.replies(), framesSent, kPatienceMs);
            QCOMPARE(rig.session.state(), afterReply.value(step));
            QVERIFY2(rig.log.last().contains(" Received (") || step == Step::Data, qPrintable(rig.log.last()));
            if (step == Step::Data)
                QCOMPARE(rig.log.last(), "Invalid response!");
            break;
        }
        // The faulted step's own success line never comes.
        const QMap<Step, QString> success{{Step::Online, "Device is online!"},
                                           {Step::EndOfTransmission, "Download completed!"},
                                           {Step::Burn, "Start programming!"}};
        // For Data, occurrence is the number of packets acknowledged before the faulted one. With
        // occurrence 2, packets 1 and 2 were acknowledged and the third was faulted.
        if (step == Step::Data)
            QCOMPARE(rig.log.count("Received correctly!"), occurrence);
        else
            QVERIFY(!rig.log.contains(success.value(step)));
        if (step == Step::EndOfTransmission)
            QVERIFY(!rig.session.buttons().burn);
        // The 150 ms gives the session time to send anything further; the peer's frame count must
        // not grow.
        QTest::qWait(150);
        QCOMPARE(peer.frames().size(), framesBefore);
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
    }

    // Runs connection test, download and burn until the faulted step.
    void runUntilFault(UpgradeLinkRig& rig, UpgradePeer& peer, Step step, int occurrence, Fault fault)
    {
        rig.session.testConnection();
        if (step == Step::Online) {
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Online), 1, kPatienceMs);
            checkFaultOutcome(rig, peer, step, occurrence, fault);
            return;
        }
        QVERIFY(waitForLog(rig, "Device is online!"));
        rig.session.startDownload();
        if (step == Step::Data) {
            // Packets are counted from zero, so the faulted packet has arrived once occurrence + 1
            // data frames have come.
            QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Data), occurrence + 1, kPatienceMs);
            checkFaultOutcome(rig, peer, step, occurrence, fault);
            return;
        }
        // For the end of transmission or burn, every data packet must be acknowledged first; the
        // end frame arriving shows that.
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::EndOfTransmission), 1, kPatienceMs);
        if (step == Step::EndOfTransmission) {
            checkFaultOutcome(rig, peer, step, occurrence, fault);
            return;
        }
        QVERIFY(waitForLog(rig, "Download completed!"));
        rig.session.burn();
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(Step::Burn), 1, kPatienceMs);
        checkFaultOutcome(rig, peer, step, occurrence, fault);
    }

    // Row names read, for example, "packet2, short" for Data at occurrence 1, since packet numbers
    // in names start at 1.
    static void addFaultRows(const QList<QPair<Step, int>>& steps, const QList<Fault>& faults)
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<Fault>("fault");
        const QMap<Step, QString> stepNames{{Step::Online, "online"},
                                             {Step::Data, "packet"},
                                             {Step::EndOfTransmission, "end"},
                                             {Step::Burn, "burn"}};
        const QMap<Fault, QString> faultNames{{Fault::OtherCommand, "other command"}, {Fault::OtherAddress, "other address"},
                                               {Fault::NoYes, "no YES"},           {Fault::Short, "short"},
                                               {Fault::Silent, "silent"},          {Fault::Drop, "drop"}};
        for (const auto& s : steps) {
            for (const Fault fault : faults) {
                QString name = stepNames.value(s.first);
                if (s.first == Step::Data)
                    name += QString::number(s.second + 1);
                name += ", " + faultNames.value(fault);
                QTest::newRow(qPrintable(name)) << s.first << s.second << fault;
            }
        }
    }

private slots:
    void initTestCase()
    {
        // The peer's connect-back port and the hello port are fixed; a non-empty result names what
        // is busy and stops the whole run early.
        const QByteArray busy = fixedPortsInUse({1064}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
        QVERIFY(m_dir.isValid());
    }

    void upgradeOverTcp_data()
    {
        QTest::addColumn<int>("delayMs");
        // Lower case with CRLF checks that reading keeps the case as written and takes CRLF as a
        // line end, as the comparison with the written lines shows.
        QTest::addColumn<bool>("lowerCaseCrlf");
        QTest::newRow("answers at once") << 0 << false;
        QTest::newRow("answers after 60 ms") << 60 << false;
        QTest::newRow("lower case, CRLF") << 0 << true;
    }
    void upgradeOverTcp()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, lowerCaseCrlf);
        QStringList lines = UpgradePeer::srecLines(k45Image);
        QCOMPARE(lines.size(), 45);
        if (lowerCaseCrlf) {
            for (QString& line : lines)
                line = line.toLower();
        }
        const QString path = writeFile(lines, lowerCaseCrlf ? "\r\n" : "\n");

        UpgradeLinkRig rig;
        UpgradePeer peer(1);
        peer.setAnswerDelay(delayMs);
        QVERIFY(selectFile(rig, peer, path));
        QCOMPARE(rig.session.lines(), lines);
        QVERIFY(connectEthernet(rig, peer));
        // The hello heard: "UDP", address 1 (from 127.0.0.1), E1, ONLINE, CRC.
        // (Other programs on this host may announce themselves on 1032 too.)
        QStringList hellos;
        for (const PeerFrame& datagram : peer.relay().announcements()) {
            if (datagram.bytes.startsWith("UDP"))
                hellos << hexText(datagram.bytes);
        }
        QVERIFY(!hellos.isEmpty());
        QCOMPARE(hellos.first(), "55 44 50 01 E1 4F 4E 4C 49 4E 45 CC CD");
        // Every hello heard must be the same frame, so no second announcement differs.
        QCOMPARE(hellos.count(hellos.first()), hellos.size());
        // Once connected, the rig no longer announces or listens.
        QVERIFY(!rig.announcer.isRunning());
        QVERIFY(!rig.server.isListening());

        runWholeUpgrade(rig);
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        // One online frame, three data packets of 20, 20 and 5 lines, the end of transmission,
        // then burn.
        QCOMPARE(commands(peer), QList<int>({0xE1, 0xE2, 0xE2, 0xE2, 0xE3, 0xE4}));
        // Progress is lines sent over lines in whole percent, truncated: 20 * 100 / 45 = 44 and 40
        // * 100 / 45 = 88.
        QCOMPARE(rig.progress, QList<int>({0, 44, 88, 100}));
        QCOMPARE(rig.log.filter(" Sent (").size(), 3);
        QVERIFY(rig.log.filter(" Sent (").at(2).endsWith(" Sent (41-45):"));
        QCOMPARE(peer.lineCount(), 45);
        // 0x2D is the line count 45, carried in the end-of-transmission frame after address and
        // command.
        QCOMPARE(hexText(peer.frames().at(4).bytes.mid(0, 4)), "01 E3 00 2D");
        QCOMPARE(peer.receivedData(), k45Image);
        for (const PeerFrame& frame : peer.frames())
            QCOMPARE(quint8(frame.bytes[0]), quint8(1));
        // Stop and wait: each frame after the answer to the one before.
        const QList<PeerFrame> frames = peer.frames();
        // Frames 2 to 4 are the second and third data packets and the end frame. Each comes at
        // least delayMs after the one before, because the session waits for the delayed answer.
        for (int i = 2; i < 5; ++i)
            QVERIFY(frames[i].atMs - frames[i - 1].atMs >= delayMs);
    }

    void upgradeOverSerial()
    {
        QStringList lines = UpgradePeer::srecLines(image(100 * 32)); // 102 lines: packets of 80 and 22
        const QString path = writeFile(lines);
        UpgradeLinkRig rig;
        UpgradePeer peer(0xFD);
        QVERIFY(selectFile(rig, peer, path));
        // The real read time-out of the upgrade window.
        QVERIFY(connectSerial(rig, peer, Upgrade::kSerialReadTimeoutMs));
        QCOMPARE(rig.session.connectionType(), ConnectionType::Serial);

        runWholeUpgrade(rig);
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        const QList<PeerFrame> frames = peer.frames();
        // The first frame the peer gets over serial comes before the online frame and is compared
        // as raw bytes, so the command and address checks start from the second frame.
        QCOMPARE(hexText(frames.first().bytes), "EC B6 7B 1A 2F 14 3B 06 8B BE");
        QCOMPARE(hexText(frames.at(1).bytes), "FD E1 4F 4E 4C 49 4E 45 2A FC");
        QCOMPARE(commands(peer).mid(1), QList<int>({0xE1, 0xE2, 0xE2, 0xE3, 0xE4}));
        for (int i = 1; i < frames.size(); ++i)
            QCOMPARE(quint8(frames[i].bytes[0]), quint8(0xFD));
        QCOMPARE(rig.log.filter(" Sent (").size(), 2);
        QVERIFY(rig.log.filter(" Sent (").at(0).endsWith(" Sent (1-80):"));
        // A serial packet holds 80 lines: 80 * 100 / 102 = 78 after the first, then 100.
        QCOMPARE(rig.progress, QList<int>({0, 78, 100}));
        QCOMPARE(peer.lineCount(), 102);
        QCOMPARE(peer.receivedData(), image(100 * 32));
    }

    void faultsOverTcp_data()
    {
        // Six steps times six faults make 36 rows. Data occurrences 0 to 2 cover all three packets
        // of the 45-line file.
        addFaultRows({{Step::Online, 0}, {Step::Data, 0}, {Step::Data, 1}, {Step::Data, 2},
                      {Step::EndOfTransmission, 0}, {Step::Burn, 0}},
                     {Fault::OtherCommand, Fault::OtherAddress, Fault::NoYes, Fault::Short, Fault::Silent, Fault::Drop});
    }
    void faultsOverTcp()
    {
        QFETCH(Step, step);
        QFETCH(int, occurrence);
        QFETCH(Fault, fault);
        UpgradeLinkRig rig;
        UpgradePeer peer(1);
        QVERIFY(selectFile(rig, peer, writeFile(UpgradePeer::srecLines(k45Image))));
        peer.setFault(step, occurrence, fault);
        QVERIFY(connectEthernet(rig, peer));
        runUntilFault(rig, peer, step, occurrence, fault);
    }

    void faultsOverSerial_data()
    {
        // Over serial the 45 lines go in one packet, so Data occurrence 0 is the only data step;
        // this gives 12 rows.
        addFaultRows({{Step::Data, 0}, {Step::EndOfTransmission, 0}},
                     {Fault::OtherCommand, Fault::OtherAddress, Fault::NoYes, Fault::Short, Fault::Silent, Fault::Drop});
    }
    void faultsOverSerial()
    {
        QFETCH(Step, step);
        QFETCH(int, occurrence);
        QFETCH(Fault, fault);
        UpgradeLinkRig rig;
        UpgradePeer peer(0xFD);
        QVERIFY(selectFile(rig, peer, writeFile(UpgradePeer::srecLines(k45Image))));
        peer.setFault(step, occurrence, fault);
        // Every answer is read however slowly it comes. A silent device
        // holds the link's thread in its read until the peer goes, first
        // at the end; a dropped one ends the read at once.
        QVERIFY(connectSerial(rig, peer, kPatienceMs));
        runUntilFault(rig, peer, step, occurrence, fault);
    }

    // After a wrong answer nothing is resent; the right one sent later goes on.
    void lateAcknowledgementGoesOn()
    {
        UpgradeLinkRig rig;
        UpgradePeer peer(1);
        QVERIFY(selectFile(rig, peer, writeFile(UpgradePeer::srecLines(k45Image))));
        // The peer answers the second data packet with a short reply.
        peer.setFault(Step::Data, 1, Fault::Short);
        QVERIFY(connectEthernet(rig, peer));
        rig.session.startDownload();
        QVERIFY(waitForLog(rig, "Invalid response!"));
        // The pause gives any resend time to show; the data frame count must still be 2.
        QTest::qWait(100);
        QCOMPARE(peer.count(Step::Data), 2);
        // A correct data acknowledgement from address 1, sent by hand, must let the download go on
        // to completion.
        peer.relay().send(UpgradePeer::ack(1, Upgrade::kData));
        QVERIFY(waitForLog(rig, "Download completed!"));
        QCOMPARE(peer.receivedData(), k45Image);
        QVERIFY(peer.problems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpgradeLink)
#include "tst_upgradelink.moc"
