/*
 * Table-driven Qt tests pin down the static codec of IEC103MessageDispatcher. They cover how item
 * bytes become display text for each GDD type, how ASDU frames parse into ParsedAsdu records and
 * serialize back, and how a byte stream splits into ASDUs. The hex, address, integer and GB2312
 * helpers are covered too. Each `_data` slot fills rows of inputs and expected outputs, and its
 * paired slot fetches one row, makes the dispatcher call and compares. Where warnings matter, a
 * LogCapture is made before the call so that the row can also compare the Qt warnings that call
 * logged.
 */
#include "IEC103MessageDispatcher.h"
#include "LogCapture.h"

#include <QTest>

#include <cstring>

namespace {

// Inputs go through the same fromHexString that hexText checks, so spaces, case and odd lengths in
// the row text follow that parser's rules.
QByteArray hex(const char* text)
{
    return IEC103MessageDispatcher::fromHexString(QString::fromLatin1(text));
}

// Group, entry and kod are fixed at 3, 1 and 1; serializesWhatIsStored shows them as the bytes 03
// 01 01 ahead of the GDD. The data is not checked against size times number, which lets rows feed
// data that is short or empty.
AsduItem item(int type, int size, int number, const char* data)
{
    AsduItem i;
    i.group = 3;
    i.entry = 1;
    i.kod = 1;
    i.gddType = uchar(type);
    i.gddSize = uchar(size);
    i.gddNumber = uchar(number);
    i.data = hex(data);
    return i;
}

// The example record: 2026-12-14 15:40:20.384, occurred, phase AB, 12.34 kV, 0.123 s.
const char* const kReport = "EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00";

} // namespace

// The slots share no state; every one builds its own input, so the rows can run in any order.
class TestIec103Codec : public QObject
{
    Q_OBJECT

private slots:
    // Each element of gddNumber takes gddSize bytes and decodes alone, and the element texts are
    // joined with ", ". For example, item(3, 2, 2, "01 00 02 00") splits into 01 00 and 02 00,
    // read little-endian as 1 and 2, giving "1, 2".
    void decodesItemValues_data()
    {
        QTest::addColumn<AsduItem>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("warnings");
        // Expected once per element that has zero size or runs past the end of the data; the bad
        // element's text becomes "Invalid Data".
        const QString invalidWidth = QStringLiteral("Invalid data width or data size.");

        // Trailing 00 and 01 bytes go before decoding: 41 42 00 01 00 keeps 41 42, which reads
        // "AB".
        QTest::newRow("text, trailing 00 and 01 removed") << item(1, 5, 1, "41 42 00 01 00") << "AB" << QStringList();
        QTest::newRow("text, blanks trimmed") << item(1, 3, 1, "20 41 20") << "A" << QStringList();
        QTest::newRow("text, GB2312") << item(1, 4, 1, "C4 E3 BA C3") << QString::fromUtf8("你好") << QStringList();
        // A1 A1 is the GB2312 ideographic space; it is trimmed at both ends like an ASCII blank.
        QTest::newRow("text, ideographic space trimmed")
            << item(1, 5, 1, "A1 A1 41 A1 A1") << "A" << QStringList();
        // Size 2, number 2: "41 00" loses its trailing 00 and gives "A", and "42 43" gives "BC",
        // each element trimmed on its own.
        QTest::newRow("text, two elements") << item(1, 2, 2, "41 00 42 43") << "A, BC" << QStringList();
        QTest::newRow("unsigned, 2 bytes") << item(3, 2, 1, "34 12") << "4660" << QStringList();
        QTest::newRow("unsigned, 1 byte") << item(3, 1, 1, "FF") << "255" << QStringList();
        // Three bytes little-endian: 0x030201 = 197121.
        QTest::newRow("unsigned, 3 bytes") << item(3, 3, 1, "01 02 03") << "197121" << QStringList();
        // Four FF bytes give 4294967295, not the -1 that bytesToInt returns for them, so this type
        // keeps the full unsigned 32-bit range.
        QTest::newRow("unsigned, 4 bytes, no sign")
            << item(3, 4, 1, "FF FF FF FF") << "4294967295" << QStringList();
        // Only the first four bytes count: 01 00 00 00 gives 1, and the FF bytes after them are
        // ignored.
        QTest::newRow("unsigned, 8 bytes, first 4 count")
            << item(3, 8, 1, "01 00 00 00 FF FF FF FF") << "1" << QStringList();
        QTest::newRow("unsigned, two elements") << item(3, 2, 2, "01 00 02 00") << "1, 2" << QStringList();
        QTest::newRow("int32, negative") << item(4, 4, 1, "FE FF FF FF") << "-2" << QStringList();
        // Int32 also reads just the first four of five bytes; with only two bytes per element each
        // element reads "Invalid Int32" and no warning is logged.
        QTest::newRow("int32, 5 bytes") << item(4, 5, 1, "01 00 00 00 77") << "1" << QStringList();
        QTest::newRow("int32, 2 bytes") << item(4, 2, 2, "01 00 02 00") << "Invalid Int32, Invalid Int32"
                                        << QStringList();
        // 00 00 C0 3F is the little-endian single-precision 1.5; types 6 and 7 decode the same
        // way.
        QTest::newRow("float, type 7") << item(7, 4, 1, "00 00 C0 3F") << "1.5" << QStringList();
        QTest::newRow("float, type 6") << item(6, 4, 1, "00 00 C0 BF") << "-1.5" << QStringList();
        QTest::newRow("float, two elements") << item(7, 4, 2, "00 00 C0 3F 00 00 C0 3F") << "1.5, 1.5"
                                             << QStringList();
        QTest::newRow("float, 8 digits") << item(7, 4, 1, "AB AA AA 3E") << "0.33333334" << QStringList();
        QTest::newRow("float, large") << item(7, 4, 1, "A3 79 EB 4C") << "1.2345679e+08" << QStringList();
        // A float needs exactly four bytes: both two and eight give "Invalid Float", without a
        // warning.
        QTest::newRow("float, 2 bytes") << item(7, 2, 1, "00 00") << "Invalid Float" << QStringList();
        QTest::newRow("float, 8 bytes") << item(7, 8, 1, "00 00 C0 3F 00 00 00 00") << "Invalid Float"
                                        << QStringList();
        // Type 9 reads one unsigned byte per element, so FF prints as 255.
        QTest::newRow("double point") << item(9, 1, 2, "02 FF") << "2, 255" << QStringList();
        QTest::newRow("double point, 2 bytes") << item(9, 2, 1, "01 02") << "Unsupported: 01 02" << QStringList();
        // The rows read two little-endian bytes with bit 0x1000 as the sign and the other bits as
        // the size: 05 10 is 0x1005, so -5. In the row below, 00 F0 is 0xF000, sign set with
        // 0xE000 left, so -57344.
        QTest::newRow("quality, negative") << item(12, 2, 1, "05 10") << "-5" << QStringList();
        QTest::newRow("quality, positive") << item(12, 2, 1, "05 00") << "5" << QStringList();
        QTest::newRow("quality, high bits kept") << item(12, 2, 1, "00 F0") << "-57344" << QStringList();
        // Quality needs two bytes; one byte gives "Invalid Quality Data" without a warning.
        QTest::newRow("quality, 1 byte") << item(12, 1, 1, "05") << "Invalid Quality Data" << QStringList();
        // The 19 bytes trace as follows: EA 07 is year 2026, then month 0C, day 0E, hour 0F and
        // minute 28. A0 4F = 20384 ms gives 20.384 s. FF gives occurred 1 and 03 gives phase AB.
        // 0C 00 = 12 and 22 = 34 give 12.34. The next two bytes are the unit, and 7B 00 00 00 =
        // 123 ms gives 0.123.
        QTest::newRow("report record") << item(18, 19, 1, kReport)
                                       << "2026/12/14 15:40:20.384,1,AB,12.34,kV,0.123" << QStringList();
        // Here 00 gives occurred 0 and phase 00 prints as a blank. 00 00 with 05 gives 0.05, and
        // E8 03 00 00 = 1000 ms gives 1.000; milliseconds of 5 print padded as 00.005.
        QTest::newRow("report record, not occurred, no phase")
            << item(18, 19, 1, "EA 07 01 02 03 04 05 00 00 00 00 00 05 41 00 E8 03 00 00")
            << "2026/01/02 03:04:00.005,0, ,0.05,A,1.000" << QStringList();
        // FE still gives occurred 0 and phase 07 gives ABC. The largest fields pass through: FF FF
        // with 63 (99) gives 65535.99, a zero unit prints empty, and four FF bytes give
        // 4294967.295.
        QTest::newRow("report record, all phases")
            << item(18, 19, 1, "D0 07 01 01 00 00 00 00 FE 07 FF FF 63 00 00 FF FF FF FF")
            << "2000/01/01 00:00:00.000,0,ABC,65535.99,,4294967.295" << QStringList();
        QTest::newRow("report record, phase 9")
            << item(18, 19, 1, "EA 07 0C 0E 0F 28 A0 4F FF 09 0C 00 22 6B 56 7B 00 00 00")
            << "2026/12/14 15:40:20.384,1,InvalidPhase,12.34,kV,0.123" << QStringList();
        // 60 EA = 60000 ms would be second 60, so the whole record is rejected. The rows below do
        // the same for month 13, minute 60 and hour 24, each with one fixed text and no warning.
        QTest::newRow("report record, 60000 ms")
            << item(18, 19, 1, "EA 07 0C 0E 0F 28 60 EA FF 03 0C 00 22 6B 56 7B 00 00 00")
            << "Invalid report data: date/time fields invalid" << QStringList();
        QTest::newRow("report record, month 13")
            << item(18, 19, 1, "EA 07 0D 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00")
            << "Invalid report data: date/time fields invalid" << QStringList();
        QTest::newRow("report record, minute 60")
            << item(18, 19, 1, "EA 07 0C 0E 0F 3C A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00")
            << "Invalid report data: date/time fields invalid" << QStringList();
        QTest::newRow("report record, hour 24")
            << item(18, 19, 1, "EA 07 0C 0E 18 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00")
            << "Invalid report data: date/time fields invalid" << QStringList();
        // Any size but 19 fails before the fields are read.
        QTest::newRow("report record, 18 bytes")
            << item(18, 18, 1, "EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00")
            << "Invalid report data: size must be 19 bytes" << QStringList();
        // An unknown type prints each element's raw bytes and logs one warning per element, with
        // the type as two lowercase hex digits.
        QTest::newRow("unknown type") << item(13, 1, 1, "2F") << "Unknown: 2F"
                                      << QStringList{"No such gdd type: 0x0d"};
        QTest::newRow("unknown type 0xC8, two elements")
            << item(0xC8, 2, 2, "01 02 03 04") << "Unknown: 01 02, Unknown: 03 04"
            << QStringList{"No such gdd type: 0xc8", "No such gdd type: 0xc8"};
        // Size 0 fails each of the three elements separately; number 0 yields empty text and no
        // warning even though there is no data.
        QTest::newRow("size 0, number 3") << item(7, 0, 3, "") << "Invalid Data, Invalid Data, Invalid Data"
                                          << QStringList{invalidWidth, invalidWidth, invalidWidth};
        QTest::newRow("number 0") << item(7, 4, 0, "") << "" << QStringList();
        // A record filled by hand may hold fewer bytes than its GDD says.
        QTest::newRow("data shorter than the GDD") << item(3, 2, 2, "01 00 02") << "1, Invalid Data"
                                                   << QStringList{invalidWidth};
    }

    // The LogCapture lives only for this row, so only warnings from this decode are compared; an
    // empty expected list means none may be logged.
    void decodesItemValues()
    {
        QFETCH(AsduItem, input);
        QFETCH(QString, text);
        QFETCH(QStringList, warnings);
        LogCapture log;
        QCOMPARE(IEC103MessageDispatcher::decodeItemValues(input), text);
        QCOMPARE(log.messages(QtWarningMsg), warnings);
    }

    // A float goes out as the fewest digits, six at least, that read back
    // as the same single-precision value, so a value written back unchanged
    // keeps its bits.
    void floatTextsReadBackTheSameFloat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The row names give how many significant digits the value needs before it reads back as
        // the same float; 0.1 and 57.5 stop at the minimum of six.
        QTest::newRow("6 digits: 0.1") << hex("CD CC CC 3D") << "0.1";
        QTest::newRow("6 digits: 57.5") << hex("00 00 66 42") << "57.5";
        QTest::newRow("6 digits: smallest denormal") << hex("01 00 00 00") << "1.4013e-45";
        QTest::newRow("7 digits: 1234.567") << hex("25 52 9A 44") << "1234.567";
        QTest::newRow("8 digits: one third") << hex("AB AA AA 3E") << "0.33333334";
        QTest::newRow("8 digits: large") << hex("A3 79 EB 4C") << "1.2345679e+08";
        QTest::newRow("8 digits: largest float") << hex("FF FF 7F 7F") << "3.4028235e+38";
        QTest::newRow("9 digits: -103.217316") << hex("44 6F CE C2") << "-103.217316";
        QTest::newRow("9 digits: 0.120951906") << hex("A2 B5 F7 3D") << "0.120951906";
        QTest::newRow("infinity") << hex("00 00 80 7F") << "inf";
    }

    void floatTextsReadBackTheSameFloat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The same bytes go through types 6 and 7, so both must give the same text.
        for (int type : {6, 7}) {
            // The item starts with empty data and gets the row's raw bytes afterwards, because
            // this table carries bytes rather than hex text.
            AsduItem value = item(type, 4, 1, "");
            value.data = bytes;
            const QString decoded = IEC103MessageDispatcher::decodeItemValues(value);
            QCOMPARE(decoded, text);
            float received;
            // memcpy takes the four bytes as a float in host byte order, which is the value the
            // decoded text has to reproduce.
            std::memcpy(&received, bytes.constData(), sizeof received);
            // As the pages read it back: a double, then the float written.
            QCOMPARE(float(decoded.toDouble()), received);
        }
    }

    // A frame is an 8-byte header (typ, vsq, cot, addr, fun, inf, rii, ngd), followed by ngd
    // items. Each item has a 6-byte header (group, entry, kod, gddType, gddSize, gddNumber) and
    // then size times number data bytes. In "two items", the first item's header 06 01 01 07 04 01
    // is followed by 4 data bytes and the second's 06 02 01 03 02 01 by 2.
    void parsesAsdus_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("items");
        QTest::addColumn<QByteArray>("serialized"); // of the record that came out
        QTest::addColumn<QStringList>("warnings");

        QTest::newRow("header only, NGD 0") << hex("0A 81 2A 01 FE F1 07 00") << true << 0
                                            << hex("0A 81 2A 01 FE F1 07 00") << QStringList();
        // Under 8 bytes the record stays invalid and untouched, so it serializes as eight zero
        // bytes.
        QTest::newRow("7 bytes") << hex("0A 81 2A 01 FE F1 07") << false << 0 << hex("00 00 00 00 00 00 00 00")
                                 << QStringList{"ASDU parse failed: too short"};
        QTest::newRow("empty") << QByteArray() << false << 0 << hex("00 00 00 00 00 00 00 00")
                               << QStringList{"ASDU parse failed: too short"};
        QTest::newRow("two items") << hex("0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 C0 3F 06 02 01 03 02 01 34 12")
                                   << true << 2
                                   << hex("0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 C0 3F 06 02 01 03 02 01 34 12")
                                   << QStringList();
        // Bytes after the ngd items are ignored, and the record still counts as valid.
        QTest::newRow("bytes after the last item are dropped")
            << hex("0A 81 2A 01 FE F1 07 01 06 01 01 03 01 01 05 AA BB") << true << 1
            << hex("0A 81 2A 01 FE F1 07 01 06 01 01 03 01 01 05") << QStringList();
        // The items read so far are kept on failure, and serialization writes the stored ngd of 2
        // even though only one item follows.
        QTest::newRow("NGD 2, one item") << hex("0A 81 2A 01 FE F1 07 02 06 01 01 03 01 01 05") << false << 1
                                         << hex("0A 81 2A 01 FE F1 07 02 06 01 01 03 01 01 05")
                                         << QStringList{"ASDU parse failed: insufficient item header"};
        QTest::newRow("second item header cut")
            << hex("0A 81 2A 01 FE F1 07 02 06 01 01 03 01 01 05 06 02 01 03 02") << false << 1
            << hex("0A 81 2A 01 FE F1 07 02 06 01 01 03 01 01 05")
            << QStringList{"ASDU parse failed: insufficient item header"};
        // An item whose data is cut is not kept, so only the header and ngd are written back.
        QTest::newRow("item data cut") << hex("0A 81 2A 01 FE F1 07 01 06 01 01 07 04 01 00 00 C0") << false << 0
                                       << hex("0A 81 2A 01 FE F1 07 01")
                                       << QStringList{"ASDU parse failed: insufficient item data"};
        // ngd 0x81 is taken as 129 items, with no bit masked off, so the header of a second item
        // is missing. The next row does the same to gddNumber: 129 one-byte elements cannot fit.
        QTest::newRow("NGD taken as a whole byte") << hex("0A 81 2A 01 FE F1 07 81 06 01 01 03 01 01 05")
                                                   << false << 1 << hex("0A 81 2A 01 FE F1 07 81 06 01 01 03 01 01 05")
                                                   << QStringList{"ASDU parse failed: insufficient item header"};
        QTest::newRow("GDD number taken as a whole byte")
            << hex("0A 81 2A 01 FE F1 07 01 06 01 01 03 01 81 05") << false << 0 << hex("0A 81 2A 01 FE F1 07 01")
            << QStringList{"ASDU parse failed: insufficient item data"};
        // Type 0x15 is parsed with the same layout: the 3 bytes after the header are too few for a
        // 6-byte item header.
        QTest::newRow("any type identification") << hex("15 81 2A 01 FE F1 00 01 04 00 0A") << false << 0
                                                 << hex("15 81 2A 01 FE F1 00 01")
                                                 << QStringList{"ASDU parse failed: insufficient item header"};
    }

    // The comparison uses spaced hex so that a mismatch prints as a readable byte-by-byte
    // difference.
    void parsesAsdus()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        QFETCH(int, items);
        QFETCH(QByteArray, serialized);
        QFETCH(QStringList, warnings);
        LogCapture log;
        const ParsedAsdu asdu = IEC103MessageDispatcher::parseAsdu(frame);
        QCOMPARE(asdu.valid, valid);
        QCOMPARE(asdu.items.size(), items);
        QCOMPARE(IEC103MessageDispatcher::serializeAsdu(asdu).toHex(' '), serialized.toHex(' '));
        QCOMPARE(log.messages(QtWarningMsg), warnings);
    }

    // The second item has gddNumber 0, so it holds no data despite a size of 3. Item offsets
    // within the frame: the first item starts at 8, right after the header, and the second at 8 +
    // 6 + 2 = 16.
    void readsEveryField()
    {
        const ParsedAsdu asdu = IEC103MessageDispatcher::parseAsdu(
            hex("0A 82 2B 07 FE F4 6B 02 11 03 0A 01 02 01 41 42 E1 FF 09 07 03 00 05 06 07"));
        QVERIFY(asdu.valid);
        QCOMPARE(int(asdu.typ), 0x0A);
        QCOMPARE(int(asdu.vsq), 0x82);
        QCOMPARE(int(asdu.cot), 0x2B);
        QCOMPARE(int(asdu.addr), 0x07);
        QCOMPARE(int(asdu.fun), 0xFE);
        QCOMPARE(int(asdu.inf), 0xF4);
        QCOMPARE(int(asdu.rii), 0x6B);
        QCOMPARE(int(asdu.ngd), 2);
        const AsduItem& first = asdu.items.at(0);
        QCOMPARE(int(first.group), 0x11);
        QCOMPARE(int(first.entry), 0x03);
        QCOMPARE(int(first.kod), 0x0A);
        QCOMPARE(int(first.gddType), 1);
        QCOMPARE(int(first.gddSize), 2);
        QCOMPARE(int(first.gddNumber), 1);
        QCOMPARE(first.data, hex("41 42"));
        const AsduItem& second = asdu.items.at(1);
        QCOMPARE(int(second.group), 0xE1);
        QCOMPARE(int(second.entry), 0xFF);
        QCOMPARE(int(second.kod), 9);
        QCOMPARE(int(second.gddType), 7);
        QCOMPARE(int(second.gddSize), 3);
        QCOMPARE(int(second.gddNumber), 0);
        QVERIFY(second.data.isEmpty());
        QCOMPARE(IEC103MessageDispatcher::itemStartOffsets(asdu), QSet<int>({8, 16}));
    }

    // ngd 3, one item, and 4 bytes of data where size times number would be 8 are all written as
    // they stand.
    void serializesWhatIsStored()
    {
        // Pages fill the record by hand; nothing is recounted.
        ParsedAsdu asdu;
        asdu.typ = 0x0A;
        asdu.vsq = 0x81;
        asdu.cot = 0x28;
        asdu.addr = 5;
        asdu.fun = 0xFE;
        asdu.inf = 0xFA;
        asdu.rii = 0x21;
        asdu.ngd = 3;
        asdu.items << item(3, 4, 2, "00 00 C0 3F");
        QCOMPARE(IEC103MessageDispatcher::toHexString(IEC103MessageDispatcher::serializeAsdu(asdu)),
                 QStringLiteral("0A 81 28 05 FE FA 21 03 03 01 01 03 04 02 00 00 C0 3F"));
        // Item offsets come only from a parse; a record built by hand has none.
        QVERIFY(IEC103MessageDispatcher::itemStartOffsets(asdu).isEmpty());
    }

    // The text is the item count, here also ngd, followed by the values of every item joined
    // inside braces. The second item (type 3, size 1, number 2, data 03 04) contributes "3, 4".
    void describesValues_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("text");
        QTest::newRow("two items") << hex("0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 C0 3F 06 02 01 03 01 02 03 04")
                                   << "2:{1.5, 3, 4}";
        QTest::newRow("one item") << hex("0A 81 2A 01 FE F1 07 01 06 01 0A 01 02 01 41 42") << "1:{AB}";
        QTest::newRow("no items") << hex("0A 81 2A 01 FE F1 07 00") << "";
        // ngd 2 with only one item makes the record invalid, which gives empty text rather than
        // the one item.
        QTest::newRow("not valid") << hex("0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 41 42") << "";
    }

    void describesValues()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, text);
        LogCapture log;
        QCOMPARE(IEC103MessageDispatcher::describeAsduValues(IEC103MessageDispatcher::parseAsdu(frame)), text);
    }

    // The header takes one line and each item takes its own line. Lowercase input comes out
    // uppercase, and the last item, with size and number 0, ends in a space before its newline.
    void formatsFieldByField()
    {
        const ParsedAsdu asdu = IEC103MessageDispatcher::parseAsdu(
            hex("0a 81 2a 01 fe f1 07 02 06 01 01 07 04 01 00 00 c0 3f 06 02 0a 01 00 00"));
        QCOMPARE(IEC103MessageDispatcher::formatAsduHex(asdu),
                 QStringLiteral("0A 81 2A 01 FE F1 07 02\n"
                                "06 01 01 07 04 01 00 00 C0 3F\n"
                                "06 02 0A 01 00 00 \n"));
    }

    // Each ASDU's length comes from its own header and items. A header with ngd 0 counts as one
    // ASDU, leftovers shorter than 8 bytes are ignored, and the split stops at the first ASDU that
    // fails to parse, even if a valid one follows it.
    void splitsASequence_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        const char* one = "0A 81 2A 01 FE F1 07 01 06 01 01 03 01 01 05";
        QTest::newRow("fewer than 8 bytes") << hex("0A 81 2A 01 FE F1 07") << 0;
        QTest::newRow("one") << hex(one) << 1;
        QTest::newRow("two and a header") << hex(one) + hex(one) + hex("0A 81 2A 01 FE F1 07 00") << 3;
        QTest::newRow("stops at the first invalid") << hex(one) + hex("0A 81 2A 01 FE F1 07 01 06") + hex(one) << 1;
        QTest::newRow("7 bytes left over") << hex(one) + hex("0A 81 2A 01 FE F1 07") << 1;
    }

    void splitsASequence()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        LogCapture log;
        QCOMPARE(IEC103MessageDispatcher::parseAsduSequence(data).size(), count);
    }

    // Output is uppercase with single spaces, and empty input gives a null string. Input may mix
    // case and whitespace, and an odd digit count is padded at the front: "ABC" gives 0A BC.
    void hexText()
    {
        QCOMPARE(IEC103MessageDispatcher::toHexString(hex("0a 81 2a")), QStringLiteral("0A 81 2A"));
        QCOMPARE(IEC103MessageDispatcher::toHexString({}), QString());
        QCOMPARE(IEC103MessageDispatcher::fromHexString("15 81 2a 01"), QByteArray::fromHex("15812A01"));
        QCOMPARE(IEC103MessageDispatcher::fromHexString("ABC"), QByteArray::fromHex("0ABC"));
        QCOMPARE(IEC103MessageDispatcher::fromHexString(" 0a\t81\n2A "), QByteArray::fromHex("0A812A"));
        QCOMPARE(IEC103MessageDispatcher::fromHexString(""), QByteArray());
    }

    void setsTheCommonAddress()
    {
        // Byte 3 is the addr field, as readsEveryField shows; here it becomes FE and the other
        // bytes stay.
        QCOMPARE(IEC103MessageDispatcher::withAddress(hex("15 81 2A 01 FE"), 0xFE), hex("15 81 2A FE FE"));
        // Lengthened with zero bytes; no builder makes so short a frame.
        QCOMPARE(IEC103MessageDispatcher::withAddress(hex("15"), 7), hex("15 00 00 07"));
        // Empty input grows to four bytes with the address last.
        QCOMPARE(IEC103MessageDispatcher::withAddress({}, 7), hex("00 00 00 07"));
    }

    // Little-endian, signed 32-bit, first four bytes only: 78 56 34 12 FF FF gives 0x12345678, and
    // no bytes give 0.
    void littleEndianIntegers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        QTest::newRow("2 bytes") << hex("34 12") << 4660;
        QTest::newRow("none") << QByteArray() << 0;
        QTest::newRow("4 bytes, negative") << hex("FF FF FF FF") << -1;
        QTest::newRow("6 bytes, first 4 count") << hex("78 56 34 12 FF FF") << 0x12345678;
    }

    void littleEndianIntegers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        QCOMPARE(IEC103MessageDispatcher::bytesToInt(bytes), value);
    }

    // Trailing 00 and 01 bytes and blanks are removed, and input made only of those bytes gives an
    // empty string; B1 A3 BB A4 decodes as GB2312.
    void deviceTexts()
    {
        QCOMPARE(IEC103MessageDispatcher::fromGb2312(hex("41 42 00 01 00")), QStringLiteral("AB"));
        QCOMPARE(IEC103MessageDispatcher::fromGb2312(hex("20 41 20")), QStringLiteral("A"));
        // Only trailing 00 and 01 go: one inside the text stays.
        QCOMPARE(IEC103MessageDispatcher::fromGb2312(hex("41 01 42")), QString::fromLatin1("A\x01" "B"));
        QCOMPARE(IEC103MessageDispatcher::fromGb2312(hex("00 01 00")), QString());
        QCOMPARE(IEC103MessageDispatcher::fromGb2312(hex("B1 A3 BB A4 00")), QString::fromUtf8("保护"));
    }
};

// The main function runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestIec103Codec)
#include "tst_iec103codec.moc"
