/*
 * Tests UpgradeSession alone, with no link. Rig records every frame, log line, progress value,
 * state change and completion the session emits, and tests feed replies straight into handleReply.
 * The tests cover how lines are packed into frames: 20 lines per TCP packet, while 45 lines fit
 * one serial packet. They also cover the end-of-transmission count, including counts beyond 16
 * bits, what each reply does in each state, which buttons are enabled, and packets built ahead not
 * outliving a change of file, link or address. Log timestamps become "[T]", so whole logs compare
 * exactly.
 */
#include "HexText.h"
#include "UpgradePeer.h"
#include "UpgradeSession.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// This matches a leading "[hh:mm:ss.mmm]" timestamp.
const QRegularExpression kTime(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\])"));

QByteArray image(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + (i >> 8));
    return bytes;
}

// 45 lines: a header, 43 data records of 32 bytes, an end record.
const QStringList k45Lines = UpgradePeer::srecLines(image(43 * 32));

// The arguments are taken in the opposite order to UpgradePeer::ack, and the default address is
// the Rig's device address 0xFD.
QByteArray ack(quint8 command, quint8 address = 0xFD)
{
    return UpgradePeer::ack(address, command);
}

// A session with everything it emits recorded, log times replaced by "[T]".
struct Rig
{
    // linkUp and setLines bring the session to Connected with a file; clear then drops what those
    // calls emitted, so every test starts from empty records.
    explicit Rig(ConnectionType type = ConnectionType::Tcp, const QStringList& lines = k45Lines)
    {
        session.setDeviceAddress(0xFD);
        QObject::connect(&session, &UpgradeSession::frameReady, [this](const QByteArray& f) { frames << f; });
        QObject::connect(&session, &UpgradeSession::logLine, [this](const QString& line) {
            // Any log line opening with '[' must open with a full timestamp, or the test fails
            // inside the slot.
            QVERIFY2(!line.startsWith('[') || kTime.match(line).hasMatch(), qPrintable(line));
            log << QString(line).replace(kTime, QStringLiteral("[T]"));
        });
        QObject::connect(&session, &UpgradeSession::progressChanged, [this](int value) { progress << value; });
        QObject::connect(&session, &UpgradeSession::stateChanged, [this](UpgradeState s) { states << s; });
        QObject::connect(&session, &UpgradeSession::downloadCompleted, [this] { ++completed; });
        session.linkUp(type);
        session.setLines(lines);
        clear();
    }

    void clear()
    {
        frames.clear();
        log.clear();
        progress.clear();
        states.clear();
        completed = 0;
    }

    // Download from the start until the state is Downloaded (end frame sent).
    void download()
    {
        session.startDownload();
        // The loop stops once the end frame moves the state to Downloaded, or at once if
        // startDownload sent nothing, so a session without lines cannot loop forever.
        while (session.state() == UpgradeState::Downloading && !frames.isEmpty())
            session.handleReply("TCP", ack(0xE2));
    }

    UpgradeSession session;
    QList<QByteArray> frames;
    QStringList log;
    QList<int> progress;
    QList<UpgradeState> states;
    int completed = 0;
};

QString buttonText(const UpgradeButtons& b)
{
    // Four 0/1 digits in the order select file, connection test, download, burn; "0101" means only
    // test and burn are enabled.
    return QStringLiteral("%1%2%3%4").arg(b.selectFile).arg(b.connectionTest).arg(b.download).arg(b.burn);
}

QString crcText(const QByteArray& frame)
{
    // The last two bytes of each frame are its CRC.
    return hexText(frame.right(2));
}

} // namespace

class TestUpgradeSession : public QObject
{
    Q_OBJECT

private slots:
    void downloadOverTcp()
    {
        Rig rig;
        QCOMPARE(rig.session.state(), UpgradeState::Connected);
        rig.session.startDownload();
        QCOMPARE(rig.session.state(), UpgradeState::Downloading);
        QCOMPARE(rig.states, QList<UpgradeState>{UpgradeState::Downloading});

        QStringList expectedLog;
        // The expected log for one packet: a header with the 1-based first and last line, the
        // address and command, each line with its first character replaced by 'A', the CRC, and
        // the frame size in bytes.
        const auto packetLog = [&](int first, int last, const QByteArray& frame) {
            QStringList lines{QStringLiteral("[T] Sent (%1-%2):").arg(first + 1).arg(last), "FD E2"};
            for (int i = first; i < last; ++i)
                lines << "A" + k45Lines[i].mid(1);
            lines << crcText(frame) << QStringLiteral("%1 Bytes").arg(frame.size());
            return lines;
        };
        // Forty-five lines in TCP packets of 20 give the half-open ranges 0-20, 20-40 and 40-45.
        const int ranges[][2] = {{0, 20}, {20, 40}, {40, 45}};
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(rig.frames.size(), p + 1);
            const QByteArray frame = rig.frames.last();
            QByteArray data;
            for (int i = ranges[p][0]; i < ranges[p][1]; ++i)
                data += QByteArray::fromHex(("A" + k45Lines[i].mid(1)).toLatin1());
            QCOMPARE(hexText(frame), hexText(UpgradePeer::withCrc(hex("FD E2") + data)));
            expectedLog += packetLog(ranges[p][0], ranges[p][1], frame);
            QCOMPARE(rig.log, expectedLog);
            QCOMPARE(rig.session.lineIndex(), ranges[p][1]);
            rig.session.handleReply("TCP", ack(0xE2));
            // An acknowledgement logs the traffic line and "Received correctly!" before the next
            // packet's lines.
            expectedLog << "[T] TCP Received (5):\nFD E2 59 45 53" << "Received correctly!";
        }
        QCOMPARE(rig.progress, QList<int>({0, 44, 88, 100}));

        // All lines acknowledged: the end of transmission with the count 45.
        QCOMPARE(rig.session.state(), UpgradeState::Downloaded);
        QCOMPARE(rig.frames.size(), 4);
        // 00 2D is the count 45, followed by the two CRC bytes.
        QCOMPARE(hexText(rig.frames.last()), "FD E3 00 2D 00 63");
        expectedLog << "Sending end-of-transmission flag:" << "FD E3 00 2D 00 63";
        QCOMPARE(rig.log, expectedLog);
        // The line index returns to 0 once every line has been sent.
        QCOMPARE(rig.session.lineIndex(), 0);
        // Until the end frame is acknowledged, only the connection test is enabled.
        QCOMPARE(buttonText(rig.session.buttons()), "0100");

        rig.session.handleReply("TCP", ack(0xE3));
        QCOMPARE(rig.log.last(), "Download completed!");
        QCOMPARE(rig.completed, 1);
        QCOMPARE(rig.session.state(), UpgradeState::Downloaded);
        QCOMPARE(buttonText(rig.session.buttons()), "0101");

        rig.session.burn();
        QCOMPARE(rig.session.state(), UpgradeState::Burning);
        QCOMPARE(hexText(rig.frames.last()), "FD E4 41 6B");
        rig.session.handleReply("TCP", ack(0xE4));
        QCOMPARE(rig.log.last(), "Start programming!");
        QCOMPARE(rig.session.state(), UpgradeState::Burning);
        // The burn acknowledgement keeps Burning and sends no further frame.
        QCOMPARE(rig.frames.size(), 5);
    }

    void downloadOverSerialIsOnePacket()
    {
        Rig rig(ConnectionType::Serial);
        rig.session.startDownload();
        QCOMPARE(rig.frames.size(), 1);
        QCOMPARE(rig.log.first(), "[T] Sent (1-45):");
        // With all 45 lines in one serial packet, progress jumps straight from 0 to 100.
        QCOMPARE(rig.progress, QList<int>({0, 100}));
        rig.session.handleReply("/dev/pts/9", ack(0xE2));
        // The traffic line is followed by "Received correctly!" and the two end-of-transmission
        // lines, so it is fourth from the end.
        QCOMPARE(rig.log.at(rig.log.size() - 4), "[T] /dev/pts/9 Received (5):\nFD E2 59 45 53");
        QCOMPARE(hexText(rig.frames.last()), "FD E3 00 2D 00 63");
    }

    void connectionTest()
    {
        Rig rig;
        rig.session.testConnection();
        QCOMPARE(rig.frames, QList<QByteArray>{hex("FD E1 4F 4E 4C 49 4E 45 2A FC")});
        rig.session.handleReply("TCP", ack(0xE1));
        QCOMPARE(rig.log, QStringList({"[T] TCP Received (5):\nFD E1 59 45 53", "Device is online!"}));
        QCOMPARE(rig.session.state(), UpgradeState::Connected);
    }

    // What a reply does in each state, and that it sends nothing more.
    void replies_data()
    {
        QTest::addColumn<UpgradeState>("state");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("logAfter"); // after the traffic line
        QTest::addColumn<UpgradeState>("after");
        QTest::addColumn<int>("framesSent");

        // This is an acknowledgement cut off after its first reply byte.
        const QByteArray short3 = hex("FD E2 59");
        const QByteArray otherAddress = ack(0xE2, 0xFC);
        QTest::newRow("Idle, ack") << UpgradeState::Idle << ack(0xE1) << "" << UpgradeState::Idle << 0;
        QTest::newRow("Connected, ack online") << UpgradeState::Connected << ack(0xE1) << "Device is online!"
                                               << UpgradeState::Connected << 0;
        QTest::newRow("Connected, ack data") << UpgradeState::Connected << ack(0xE2) << "" << UpgradeState::Connected << 0;
        QTest::newRow("Connected, online from another address")
            << UpgradeState::Connected << ack(0xE1, 0xFC) << "" << UpgradeState::Connected << 0;
        QTest::newRow("Downloading, 3 bytes") << UpgradeState::Downloading << short3 << "Invalid response!"
                                              << UpgradeState::Downloading << 0;
        QTest::newRow("Downloading, 4 bytes") << UpgradeState::Downloading << hex("FD E2 59 45")
                                              << "Invalid response!" << UpgradeState::Downloading << 0;
        QTest::newRow("Downloading, another address") << UpgradeState::Downloading << otherAddress
                                                      << "Invalid response!" << UpgradeState::Downloading << 0;
        QTest::newRow("Downloading, another command") << UpgradeState::Downloading << ack(0xE1)
                                                      << "Invalid response!" << UpgradeState::Downloading << 0;
        QTest::newRow("Downloading, no YES") << UpgradeState::Downloading << hex("FD E2 4E 4F 21")
                                             << "Invalid response!" << UpgradeState::Downloading << 0;
        QTest::newRow("Downloading, ack") << UpgradeState::Downloading << ack(0xE2) << "Received correctly!"
                                          << UpgradeState::Downloading << 1;
        QTest::newRow("Downloaded, ack end") << UpgradeState::Downloaded << ack(0xE3) << "Download completed!"
                                             << UpgradeState::Downloaded << 0;
        // In Downloaded, any reply other than the end acknowledgement drops the session back to
        // Connected, short replies included.
        QTest::newRow("Downloaded, ack online") << UpgradeState::Downloaded << ack(0xE1) << ""
                                                << UpgradeState::Connected << 0;
        QTest::newRow("Downloaded, short") << UpgradeState::Downloaded << hex("FD E3 59 45") << ""
                                           << UpgradeState::Connected << 0;
        QTest::newRow("Burning, ack burn") << UpgradeState::Burning << ack(0xE4) << "Start programming!"
                                           << UpgradeState::Burning << 0;
        QTest::newRow("Burning, ack end") << UpgradeState::Burning << ack(0xE3) << "" << UpgradeState::Burning << 0;
        QTest::newRow("Burning, another address") << UpgradeState::Burning << ack(0xE4, 0xFC) << ""
                                                  << UpgradeState::Burning << 0;
    }
    void replies()
    {
        QFETCH(UpgradeState, state);
        QFETCH(QByteArray, reply);
        QFETCH(QString, logAfter);
        QFETCH(UpgradeState, after);
        QFETCH(int, framesSent);

        Rig rig;
        switch (state) {
        case UpgradeState::Idle: rig.session.reset(); break;
        case UpgradeState::Connected: break;
        case UpgradeState::Downloading: rig.session.startDownload(); break;
        case UpgradeState::Downloaded: rig.download(); break;
        case UpgradeState::Burning:
            rig.download();
            rig.session.handleReply("TCP", ack(0xE3));
            rig.session.burn();
            break;
        }
        QCOMPARE(rig.session.state(), state);
        rig.clear();
        // Kept so a rejected reply during a download can be shown to leave the line index where it
        // was.
        const int index = rig.session.lineIndex();

        rig.session.handleReply("TCP", reply);
        QStringList expected{QStringLiteral("[T] TCP Received (%1):\n%2").arg(reply.size()).arg(hexText(reply))};
        if (!logAfter.isEmpty())
            expected << logAfter;
        // An accepted acknowledgement sends the next packet, whose log lines follow, so only the
        // first two lines are compared.
        if (framesSent > 0)
            QCOMPARE(rig.log.mid(0, 2), expected);
        else
            QCOMPARE(rig.log, expected);
        QCOMPARE(rig.session.state(), after);
        QCOMPARE(rig.frames.size(), framesSent);
        if (framesSent == 0 && state == UpgradeState::Downloading)
            QCOMPARE(rig.session.lineIndex(), index);
    }

    // Nothing is resent after a wrong reply; a right one coming later goes on.
    void lateAcknowledgementContinues()
    {
        Rig rig;
        rig.session.startDownload();
        rig.session.handleReply("TCP", hex("FD E2 59"));
        // A short reply is rejected and nothing is resent, so only the first packet is out.
        QCOMPARE(rig.frames.size(), 1);
        QCOMPARE(rig.progress, QList<int>({0, 44}));
        rig.session.handleReply("TCP", ack(0xE2));
        QCOMPARE(rig.frames.size(), 2);
        // The next packet's header directly follows the late acknowledgement.
        QCOMPARE(rig.log.at(rig.log.indexOf("Received correctly!") + 1), "[T] Sent (21-40):");
    }

    void buttonsByState_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected"); // select, test, download, burn
        QTest::newRow("Idle") << "reset" << "1000";
        QTest::newRow("Connected, no file") << "nofile" << "1100";
        QTest::newRow("Connected, file") << "" << "1110";
        QTest::newRow("Downloading") << "download" << "0000";
        QTest::newRow("Downloaded, end not acknowledged") << "downloaded" << "0100";
        QTest::newRow("Downloaded, end acknowledged") << "acknowledged" << "0101";
        QTest::newRow("Burning") << "burn" << "0000";
        // After a download, an online acknowledgement returns the session to Connected, enabling
        // all but burn.
        QTest::newRow("Downloaded, then another reply") << "fallback" << "1110";
    }
    void buttonsByState()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        Rig rig(ConnectionType::Tcp, steps == "nofile" ? QStringList() : k45Lines);
        if (steps == "reset")
            rig.session.reset();
        if (steps == "download")
            rig.session.startDownload();
        if (steps == "downloaded" || steps == "acknowledged" || steps == "burn" || steps == "fallback")
            rig.download();
        if (steps == "acknowledged" || steps == "burn")
            rig.session.handleReply("TCP", ack(0xE3));
        if (steps == "burn")
            rig.session.burn();
        if (steps == "fallback")
            rig.session.handleReply("TCP", ack(0xE1));
        QCOMPARE(buttonText(rig.session.buttons()), expected);
    }

    // A button pressed in a state where it is disabled sends nothing.
    void disabledActionsSendNothing()
    {
        Rig rig;
        // Burn does nothing while Connected; after reset the session is Idle, where test and
        // download do nothing either.
        rig.session.burn(); // Connected
        rig.session.reset();
        rig.session.testConnection();
        rig.session.startDownload();
        QVERIFY(rig.frames.isEmpty());
        QCOMPARE(rig.session.state(), UpgradeState::Idle);

        Rig downloaded;
        downloaded.download();
        downloaded.clear();
        downloaded.session.burn(); // the end of transmission is not acknowledged yet
        downloaded.session.startDownload();
        QVERIFY(downloaded.frames.isEmpty());
        QCOMPARE(downloaded.session.state(), UpgradeState::Downloaded);
    }

    void downloadWithoutLinesSendsNothing()
    {
        Rig rig(ConnectionType::Tcp, {});
        rig.session.startDownload();
        // With no lines, startDownload does not leave Connected and sendNextPacket reports false.
        QVERIFY(!rig.session.sendNextPacket());
        QVERIFY(rig.frames.isEmpty());
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(rig.session.state(), UpgradeState::Connected);
    }

    void invalidHexStopsTheDownload()
    {
        // A line of only "S" stops the build. The header and lines are logged, then the error;
        // nothing is sent and the session stays Downloading at line index 0 with every button off.
        Rig rig(ConnectionType::Tcp, {k45Lines[0], "S", k45Lines[1]});
        rig.session.startDownload();
        QVERIFY(rig.frames.isEmpty());
        QCOMPARE(rig.log.last(), "Invalid hex:SA");
        QCOMPARE(rig.log.mid(0, 5), QStringList({"[T] Sent (1-3):", "FD E2", "A" + k45Lines[0].mid(1), "S",
                                                 "A" + k45Lines[1].mid(1)}));
        QCOMPARE(rig.session.state(), UpgradeState::Downloading);
        QCOMPARE(rig.session.lineIndex(), 0);
        QCOMPARE(rig.progress, QList<int>{0});
        QCOMPARE(buttonText(rig.session.buttons()), "0000");
    }

    void linesChangeOnlyWhileNoDownloadRuns()
    {
        Rig rig;
        const QStringList other{k45Lines.first()};
        rig.session.startDownload();
        QVERIFY(!rig.session.setLines(other));
        rig.download();
        QVERIFY(!rig.session.setLines(other));
        QCOMPARE(rig.session.lines(), k45Lines);

        // Any number of lines, more than the end frame's 16 bits can count too.
        Rig connected;
        QStringList many;
        // 70000 is more than a 16-bit count can hold, and setLines still accepts it.
        for (int i = 0; i < 70000; ++i)
            many << k45Lines.first();
        QVERIFY(connected.session.setLines(many));
        QCOMPARE(connected.session.lines().size(), 70000);
        QVERIFY(connected.session.setLines(other));
        QCOMPARE(connected.session.lines(), other);
    }

    // 70000 lines go out whole; the end of transmission carries the count's
    // low 16 bits, 70000 - 65536 = 4464 = 0x1170, as the device counts them.
    void moreLinesThanTheCountHolds()
    {
        QStringList lines;
        for (int i = 0; i < 70000; ++i)
            lines << k45Lines.at(1 + i % 43);
        Rig rig(ConnectionType::Tcp, lines);
        QVERIFY(rig.session.buttons().download);
        rig.download();
        QCOMPARE(rig.session.state(), UpgradeState::Downloaded);
        // 70000 / 20 = 3500 data packets, plus the end frame.
        QCOMPARE(rig.frames.size(), 70000 / 20 + 1);
        QCOMPARE(hexText(rig.frames.last()), "FD E3 11 70 CD CA");
        QCOMPARE(rig.log.mid(rig.log.size() - 2), QStringList({"Sending end-of-transmission flag:", "FD E3 11 70 CD CA"}));
        QCOMPARE(rig.log.filter(" Sent (").last(), "[T] Sent (69981-70000):");
        QCOMPARE(rig.progress.last(), 100);
        const QByteArray last = rig.frames.at(rig.frames.size() - 2);
        QByteArray data;
        for (int i = 69980; i < 70000; ++i)
            data += QByteArray::fromHex(("A" + lines.at(i).mid(1)).toLatin1());
        QCOMPARE(hexText(last), hexText(UpgradePeer::withCrc(hex("FD E2") + data)));

        rig.session.handleReply("TCP", ack(0xE3));
        QCOMPARE(rig.log.last(), "Download completed!");
        QCOMPARE(buttonText(rig.session.buttons()), "0101");
    }

    // Each packet is built ahead while the device takes the one before: a
    // new file, link or address must never get the packet built for the old.
    void packetsBuiltAheadFollowTheNewFile()
    {
        // Upper-casing the bytes and appending one gives 43 * 32 + 1 bytes, which makes 44 records
        // plus header and end, 46 lines whose records differ from k45Lines.
        const QStringList other = UpgradePeer::srecLines(image(43 * 32).toUpper() + "x");
        QCOMPARE(other.size(), 46);
        const auto firstPacket = [](const QStringList& lines, int address, int count) {
            // The expected frames come straight from buildDataPacket for the given address, first
            // line and count.
            return buildDataPacket(address, lines, 0, count).frame;
        };
        const auto secondPacket = [](const QStringList& lines, int address) {
            return buildDataPacket(address, lines, 20, 20).frame;
        };

        Rig rig;
        rig.session.startDownload();
        rig.session.handleReply("TCP", ack(0xE2)); // packet 2 out, packet 3 built ahead
        rig.session.reset();
        rig.session.linkUp(ConnectionType::Tcp);
        QVERIFY(rig.session.setLines(other));
        rig.clear();
        rig.session.startDownload();
        rig.session.handleReply("TCP", ack(0xE2));
        // After reset, linkUp and the new file, both frames must be built from the new lines.
        QCOMPARE(rig.frames, QList<QByteArray>({firstPacket(other, 0xFD, 20), secondPacket(other, 0xFD)}));

        // Another link: packets of 80 lines; another address.
        rig.session.reset();
        rig.session.linkUp(ConnectionType::Serial);
        rig.session.setDeviceAddress(0x21);
        rig.clear();
        rig.session.startDownload();
        // Over serial, the first packet uses the serial count of 80 and the new address 0x21.
        QCOMPARE(rig.frames, QList<QByteArray>{firstPacket(other, 0x21, 80)});

        // The same file again after a whole download.
        Rig again;
        again.download();
        // An online acknowledgement in Downloaded returns to Connected, so a new download can
        // start.
        again.session.handleReply("TCP", ack(0xE1)); // back to Connected
        again.clear();
        again.session.setDeviceAddress(0x22);
        again.session.startDownload();
        // The acknowledgement must now come from 0x22, and both packets must carry the new
        // address.
        again.session.handleReply("TCP", ack(0xE2, 0x22));
        QCOMPARE(again.frames, QList<QByteArray>({firstPacket(k45Lines, 0x22, 20), secondPacket(k45Lines, 0x22)}));
    }

    void resetAfterLinkLoss()
    {
        Rig rig;
        rig.session.startDownload();
        rig.session.handleReply("TCP", ack(0xE2));
        rig.clear();
        rig.session.reset();
        QCOMPARE(rig.session.state(), UpgradeState::Idle);
        QCOMPARE(rig.session.lineIndex(), 0);
        // Reset zeroes progress and line index and emits each change once, but keeps the loaded
        // lines.
        QCOMPARE(rig.session.progress(), 0);
        QCOMPARE(rig.progress, QList<int>{0});
        QCOMPARE(rig.states, QList<UpgradeState>{UpgradeState::Idle});
        QCOMPARE(rig.session.lines(), k45Lines);
        // A reply that was on its way when the link went is only logged.
        rig.session.handleReply("TCP", ack(0xE2));
        QVERIFY(rig.frames.isEmpty());
        // Only the traffic line is logged.
        QCOMPARE(rig.log.size(), 1);

        rig.session.linkUp(ConnectionType::Serial);
        QCOMPARE(rig.session.state(), UpgradeState::Connected);
        QCOMPARE(rig.session.connectionType(), ConnectionType::Serial);
    }
};

QTEST_GUILESS_MAIN(TestUpgradeSession)
#include "tst_upgradesession.moc"
