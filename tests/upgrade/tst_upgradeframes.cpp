/*
 * Tests the upgrade protocol helpers: the CRC-16/Modbus, the fixed command frames, the
 * acknowledgement check, data packets built from S-record lines, the packet size of each link
 * type, the progress percentage and the texts for file sizes, hex bytes and traffic log lines.
 * Frames are compared as hexText strings against fixed spellings. The packet tests rebuild the
 * expected bytes from the lines, so they check the layout, the S to A change of the record type
 * and the byte order of the CRC. Each test function is independent; none relies on another's
 * state.
 */
#include "HexText.h"
#include "UpgradeFrames.h"
#include "UpgradeText.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace {

// Short lines that tell their index: "S3" and the index in four hex digits.
QStringList numberedLines(int count)
{
    // Each line is "S3" plus its index in four upper-case hex digits, e.g. 10 gives "S3000A", so
    // the bytes of a packet show which lines went in.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("S3%1").arg(i, 4, 16, QLatin1Char('0')).toUpper();
    return lines;
}

} // namespace

class TestUpgradeFrames : public QObject
{
    Q_OBJECT

private slots:
    void crc_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("crc");
        // "123456789" is the usual check input for CRC catalogues.
        QTest::newRow("check string") << QByteArray("123456789") << 9 << 0x4B37;
        QTest::newRow("modbus read request") << hex("01 03 00 00 00 0A") << 6 << 0xCDC5;
        QTest::newRow("one zero byte") << hex("00") << 1 << 0x40BF;
        // Only the first length bytes are read; zero or a negative length reads none and returns
        // the initial value 0xFFFF.
        QTest::newRow("length 0") << QByteArray("123") << 0 << 0xFFFF;
        QTest::newRow("negative length") << QByteArray("123") << -1 << 0xFFFF;
        QTest::newRow("prefix only") << QByteArray("123456789xyz") << 9 << 0x4B37;
    }
    void crc()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QFETCH(int, crc);
        QCOMPARE(int(crc16Modbus(bytes.constData(), length)), crc);
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("expected");
        // Not the serial probe EC B6 7B 1A 2F 14 3B 06 8B BE: built by the rules.
        QTest::newRow("online FD") << buildOnlineFrame(0xFD) << "FD E1 4F 4E 4C 49 4E 45 2A FC";
        // Only the low 8 bits of the address go into the frame, so 0x1FD builds the same frame as
        // 0xFD.
        QTest::newRow("online, low 8 bits") << buildOnlineFrame(0x1FD) << "FD E1 4F 4E 4C 49 4E 45 2A FC";
        QTest::newRow("UDP hello 2") << buildUdpHello(2) << "55 44 50 02 E1 4F 4E 4C 49 4E 45 8C D8";
        QTest::newRow("UDP hello 1") << buildUdpHello(1) << "55 44 50 01 E1 4F 4E 4C 49 4E 45 CC CD";
        // The line count is written high byte first: 45 gives 00 2D.
        QTest::newRow("end, 45 lines") << buildEndOfTransmissionFrame(0xFD, 45) << "FD E3 00 2D 00 63";
        QTest::newRow("end, count high byte first") << buildEndOfTransmissionFrame(1, 0x1170) << "01 E3 11 70 FD 9A";
        // 70000 keeps only its low 16 bits, 0x1170, and builds the same frame as the row before.
        QTest::newRow("end, low 16 bits") << buildEndOfTransmissionFrame(1, 70000) << "01 E3 11 70 FD 9A";
        QTest::newRow("burn FD") << buildBurnFrame(0xFD) << "FD E4 41 6B";
        QTest::newRow("burn 2") << buildBurnFrame(2) << "02 E4 00 9B";
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, expected);
        QCOMPARE(hexText(frame), expected);
    }

    // A reply is acknowledged only when it starts with the expected address and command, followed
    // by exactly the three bytes of the first rows; bytes after them are allowed, and a reply
    // shorter than five bytes is refused.
    void acknowledgement_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("online") << hex("FD E1 59 45 53") << 0xE1 << true;
        QTest::newRow("data") << hex("FD E2 59 45 53") << 0xE2 << true;
        QTest::newRow("end") << hex("FD E3 59 45 53") << 0xE3 << true;
        QTest::newRow("burn") << hex("FD E4 59 45 53") << 0xE4 << true;
        QTest::newRow("more after YES") << hex("FD E2 59 45 53 00 01 02") << 0xE2 << true;
        QTest::newRow("another command") << hex("FD E1 59 45 53") << 0xE2 << false;
        QTest::newRow("another address") << hex("FC E2 59 45 53") << 0xE2 << false;
        QTest::newRow("no YES") << hex("FD E2 4E 4F 21") << 0xE2 << false;
        QTest::newRow("lower case yes") << hex("FD E2 79 65 73") << 0xE2 << false;
        QTest::newRow("four bytes") << hex("FD E2 59 45") << 0xE2 << false;
        QTest::newRow("three bytes") << hex("FD E2 59") << 0xE2 << false;
        QTest::newRow("empty") << QByteArray() << 0xE2 << false;
    }
    void acknowledgement()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, command);
        QFETCH(bool, acknowledged);
        QCOMPARE(isAcknowledgement(reply, 0xFD, quint8(command)), acknowledged);
    }

    void headerRecordPacket()
    {
        // A record is sent as its hex text with the leading S changed to A, so "S0" becomes the
        // byte A0, followed by the record's 16 bytes from the count on; with FD E2 in front and a
        // 2-byte CRC behind, the frame is 2 + 1 + 16 + 2 = 21 bytes.
        const DataPacket packet = buildDataPacket(0xFD, {"S00F000068656C6C6F202020202000003C"}, 0, 20);
        QVERIFY(packet.isValid());
        QCOMPARE(packet.frame.size(), 21);
        QCOMPARE(hexText(packet.frame), "FD E2 A0 0F 00 00 68 65 6C 6C 6F 20 20 20 20 20 00 00 3C 85 EE");
        QCOMPARE(packet.lines, QStringList{"A00F000068656C6C6F202020202000003C"});
    }

    // With 45 lines, TCP takes 20 a packet (0 to 20, 20 to 40, then 5 lines from 40 to 45), while
    // serial takes 80, so one packet holds all 45.
    void packetsOfTheLink_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("TCP first") << int(ConnectionType::Tcp) << 0 << 20;
        QTest::newRow("TCP middle") << int(ConnectionType::Tcp) << 20 << 40;
        QTest::newRow("TCP last, short") << int(ConnectionType::Tcp) << 40 << 45;
        QTest::newRow("serial, all 45") << int(ConnectionType::Serial) << 0 << 45;
    }
    void packetsOfTheLink()
    {
        QFETCH(int, type);
        QFETCH(int, first);
        QFETCH(int, last);
        const QStringList lines = numberedLines(45);
        const DataPacket packet = buildDataPacket(7, lines, first, Upgrade::packetLines(ConnectionType(type)));
        QCOMPARE(packet.first, first);
        QCOMPARE(packet.last, last);
        QCOMPARE(packet.lines.size(), last - first);
        QByteArray expected = hex("07 E2");
        for (int i = first; i < last; ++i) {
            // The lines stored in the packet are the text as sent, with A in place of S.
            QCOMPARE(packet.lines[i - first], "A3" + lines[i].mid(2));
            expected += char(0xA3);
            expected += char(i >> 8);
            expected += char(i);
        }
        // The CRC covers every byte before it and is appended low byte first, unlike the count in
        // the end-of-transmission frame.
        QCOMPARE(packet.frame.left(packet.frame.size() - 2), expected);
        const quint16 crc = crc16Modbus(expected);
        QCOMPARE(quint8(packet.frame.at(packet.frame.size() - 2)), quint8(crc & 0xFF));
        QCOMPARE(quint8(packet.frame.at(packet.frame.size() - 1)), quint8(crc >> 8));
    }

    void packetLineCounts()
    {
        QCOMPARE(Upgrade::packetLines(ConnectionType::Tcp), 20);
        QCOMPARE(Upgrade::packetLines(ConnectionType::Serial), 80);
    }

    // Whole percent rounded down, up to the largest line count a file list
    // can hold, where lines times 100 leaves the range of an int.
    void progressOfTheLinesSent_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<int>("percent");
        const qint64 most = std::numeric_limits<int>::max();
        QTest::newRow("none sent") << qint64(0) << qint64(70000) << 0;
        QTest::newRow("a third") << qint64(20) << qint64(60) << 33;
        QTest::newRow("all but one of 70000") << qint64(69999) << qint64(70000) << 99;
        QTest::newRow("all") << qint64(70000) << qint64(70000) << 100;
        QTest::newRow("first packet of 21474837") << qint64(20) << qint64(21474837) << 0;
        // 10737419 * 100 would not fit in an int; the result is 1073741900 / 21474838, which is
        // 50.
        QTest::newRow("half of 21474838") << qint64(10737419) << qint64(21474838) << 50;
        QTest::newRow("all of 21474837") << qint64(21474837) << qint64(21474837) << 100;
        QTest::newRow("most of the largest count") << most - 1 << most << 99;
        QTest::newRow("all of the largest count") << most << most << 100;
        // No lines gives 0 rather than a division by zero.
        QTest::newRow("no lines") << qint64(0) << qint64(0) << 0;
    }

    void progressOfTheLinesSent()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, lines);
        // QTEST fetches the "percent" column and compares it with the result.
        QTEST(Upgrade::progressPercent(sent, lines), "percent");
    }

    void packetText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("frame"); // empty: refused
        QTest::addColumn<QString>("invalidPair");
        // Lower-case hex is accepted and the frame comes out upper-case; a refused packet has an
        // empty frame and names the offending two characters.
        QTest::newRow("lower case") << QStringList{"s3050000abcdef"} << "01 E2 A3 05 00 00 AB CD EF 7F 52" << "";
        QTest::newRow("single S, then S3") << QStringList{"S", "S30500"} << "" << "SA";
        QTest::newRow("plus sign") << QStringList{"S1+1"} << "" << "+1";
        QTest::newRow("blank in a pair") << QStringList{"S1 1"} << "" << " 1";
        QTest::newRow("minus sign") << QStringList{"S1-1"} << "" << "-1";
        // A last lone digit would be dropped from the image.
        QTest::newRow("odd length") << QStringList{"S1031"} << "" << "1";
        // A bad pair in any line refuses the whole packet.
        QTest::newRow("bad pair in a later line") << QStringList{"S100", "S1zz"} << "" << "zz";
    }
    void packetText()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, frame);
        QFETCH(QString, invalidPair);
        const DataPacket packet = buildDataPacket(1, lines, 0, 20);
        QCOMPARE(hexText(packet.frame), frame);
        QCOMPARE(packet.invalidPair, invalidPair);
        QCOMPARE(packet.isValid(), !frame.isEmpty());
    }

    void packetPastTheEnd()
    {
        // A start past the end is clamped: first and last are both 3, and no line goes in.
        const DataPacket packet = buildDataPacket(1, numberedLines(3), 5, 20);
        QCOMPARE(packet.first, 3);
        QCOMPARE(packet.last, 3);
        QVERIFY(packet.lines.isEmpty());
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 bytes";
        QTest::newRow("1023") << qint64(1023) << "1023 bytes";
        // Sizes from 1024 bytes on use units of 1024 with two decimals, and sizes below that are
        // whole bytes.
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        // 1048575 bytes stays in KB and rounds to "1024.00 KB" rather than becoming "1.00 MB".
        QTest::newRow("just under 1 MB") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("1 MB") << qint64(1048576) << "1.00 MB";
        QTest::newRow("1572864") << qint64(1572864) << "1.50 MB";
        QTest::newRow("1 GB") << qint64(1073741824) << "1.00 GB";
        QTest::newRow("3221225472") << qint64(3221225472) << "3.00 GB";
        // A negative size is printed as plain bytes.
        QTest::newRow("negative") << qint64(-5) << "-5 bytes";
    }
    void fileSizes()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(UpgradeText::formatFileSize(size), text);
    }

    void hexStrings()
    {
        // An empty array gives an empty string; bytes are upper-case pairs separated by single
        // spaces.
        QCOMPARE(UpgradeText::toHexString({}), QString());
        QCOMPARE(UpgradeText::toHexString(hex("00")), "00");
        QCOMPARE(UpgradeText::toHexString(hex("0a ff 10")), "0A FF 10");
    }

    void trafficLines()
    {
        const QString line = UpgradeText::trafficLine("TCP", UpgradeText::sent(), hex("FD E4 41 6B"));
        // A line is a bracketed time with milliseconds, the link name, Sent or Received, the byte
        // count in parentheses, a newline, then the hex bytes.
        QVERIFY2(QRegularExpression(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] TCP Sent \(4\):\nFD E4 41 6B$)").match(line).hasMatch(),
                 qPrintable(line));
        const QString empty = UpgradeText::trafficLine("/dev/pts/3", UpgradeText::received(), {});
        // With no bytes the line ends right after the newline.
        QVERIFY2(empty.endsWith("] /dev/pts/3 Received (0):\n"), qPrintable(empty));
    }
};

// Needs no GUI, so it runs without a display.
QTEST_GUILESS_MAIN(TestUpgradeFrames)
#include "tst_upgradeframes.moc"
