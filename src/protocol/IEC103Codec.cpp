/*
 * Converts ASDUs between raw bytes and a ParsedAsdu that holds the eight header bytes and a list
 * of items, and renders item data as display text. parseAsdu and serializeAsdu undo each other for
 * frames parseAsdu accepted, so parseAsduSequence can step through back-to-back ASDUs by their
 * serialized length. decodeItemValues cuts each item into gddNumber elements of gddSize bytes and
 * passes each element to a decoder chosen by GDD type from a table built on first use. The
 * handlers split these texts again on commas, so the comma layouts produced here are part of what
 * they rely on.
 */
#include "IEC103MessageDispatcher.h"

#include "DeviceTime.h"
#include "IEC103Bytes.h"

#include <QDate>
#include <QDebug>
#include <QTextCodec>
#include <QTime>

#include <array>
#include <cmath>
#include <cstring>

using namespace iec103;

namespace {

// Eight header bytes in the order typ, vsq, cot, addr, fun, inf, rii, ngd; ngd is the number of
// items parseAsdu reads.
constexpr int kHeaderSize = 8;
// Per item: group, entry, kod, gddType, gddSize, gddNumber, then gddSize × gddNumber data bytes.
constexpr int kItemHeaderSize = 6;
// One report element: date and time in bytes 0–7, flag in byte 8, phase in byte 9, value in 10–12,
// unit in 13–14, relative milliseconds in 15–18.
constexpr int kReportRecordSize = 19;

using Decoder = QString (*)(const QByteArray&);

// Built once, on first use; types without an entry go to decodeUnknownType.
const std::array<Decoder, 256>& gddDecoders()
{
    // There are 256 slots, so any uchar gddType indexes in range; slots left value-initialised are
    // null, and decodeItemValues treats a null slot as an unknown type. Types 6 and 7 share the
    // float decoder.
    static const std::array<Decoder, 256> table = [] {
        std::array<Decoder, 256> t{};
        t[1] = &IEC103MessageDispatcher::decodeText;
        t[3] = &IEC103MessageDispatcher::decodeUnsigned;
        t[4] = &IEC103MessageDispatcher::decodeInt32;
        t[6] = &IEC103MessageDispatcher::decodeFloat;
        t[7] = &IEC103MessageDispatcher::decodeFloat;
        t[9] = &IEC103MessageDispatcher::decodeDoublePoint;
        t[12] = &IEC103MessageDispatcher::decodeQualityValue;
        t[18] = &IEC103MessageDispatcher::decodeReportRecord;
        return t;
    }();
    return table;
}

const QStringList& phaseNames()
{
    // Indexed by the phase byte of a report record; the eight names cover values 0 to 7, and
    // decodeReportRecord maps anything higher to InvalidPhase.
    static const QStringList names = {QStringLiteral(" "),  QStringLiteral("A"),  QStringLiteral("B"),
                                      QStringLiteral("AB"), QStringLiteral("C"),  QStringLiteral("CA"),
                                      QStringLiteral("BC"), QStringLiteral("ABC")};
    return names;
}

QTextCodec* gb2312()
{
    // Looked up once; the result can be null when the codec is not available, and fromGb2312 then
    // falls back to Latin-1.
    static QTextCodec* const codec = QTextCodec::codecForName("GB2312");
    return codec;
}

QString hexByte(uchar value)
{
    // Two upper-case hex digits, zero-padded: 10 gives 0A.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// On any shortfall it returns with valid false but keeps the items read so far, so callers must
// check valid before trusting items. Example: ngd 1 with gddSize 4 and gddNumber 1 needs 8 + 6 + 4
// = 18 bytes. Bytes after the last item are ignored.
ParsedAsdu IEC103MessageDispatcher::parseAsdu(const QByteArray& frame)
{
    ParsedAsdu asdu;
    if (frame.size() < kHeaderSize) {
        qWarning() << "ASDU parse failed: too short";
        return asdu;
    }
    const char* p = frame.constData();
    asdu.typ = uchar(p[0]);
    asdu.vsq = uchar(p[1]);
    asdu.cot = uchar(p[2]);
    asdu.addr = uchar(p[3]);
    asdu.fun = uchar(p[4]);
    asdu.inf = uchar(p[5]);
    asdu.rii = uchar(p[6]);
    asdu.ngd = uchar(p[7]);

    int offset = kHeaderSize;
    // Loops ngd times as the header says, not until the frame ends.
    for (int i = 0; i < asdu.ngd; ++i) {
        if (frame.size() - offset < kItemHeaderSize) {
            qWarning() << "ASDU parse failed: insufficient item header";
            return asdu;
        }
        AsduItem item;
        item.group = uchar(p[offset]);
        item.entry = uchar(p[offset + 1]);
        item.kod = uchar(p[offset + 2]);
        item.gddType = uchar(p[offset + 3]);
        item.gddSize = uchar(p[offset + 4]);
        item.gddNumber = uchar(p[offset + 5]);
        // Example: gddSize 2 and gddNumber 3 take 6 data bytes; a gddSize of 0 gives an item with
        // empty data.
        const int dataSize = item.gddSize * item.gddNumber;
        offset += kItemHeaderSize;
        if (frame.size() - offset < dataSize) {
            qWarning() << "ASDU parse failed: insufficient item data";
            return asdu;
        }
        item.data = frame.mid(offset, dataSize);
        offset += dataSize;
        asdu.items.append(item);
    }
    asdu.valid = true;
    return asdu;
}

// Writes the header and the items back in frame order. For an ASDU from parseAsdu the result has
// exactly the bytes consumed, because each item's data is the span it was cut from. ngd is written
// as stored, not recounted from the items.
QByteArray IEC103MessageDispatcher::serializeAsdu(const ParsedAsdu& asdu)
{
    QByteArray bytes;
    // The capacity assumes four data bytes per item; append grows the array when items are larger.
    bytes.reserve(kHeaderSize + asdu.items.size() * (kItemHeaderSize + 4));
    for (uchar b : {asdu.typ, asdu.vsq, asdu.cot, asdu.addr, asdu.fun, asdu.inf, asdu.rii, asdu.ngd})
        bytes.append(char(b));
    for (const AsduItem& item : asdu.items) {
        for (uchar b : {item.group, item.entry, item.kod, item.gddType, item.gddSize, item.gddNumber})
            bytes.append(char(b));
        bytes.append(item.data);
    }
    return bytes;
}

// Gives the byte offset of each item header in the frame, worked out from the data sizes: items
// with 4 and 2 data bytes start at 8 and 18. Empty for an invalid ASDU.
QSet<int> IEC103MessageDispatcher::itemStartOffsets(const ParsedAsdu& asdu)
{
    QSet<int> offsets;
    if (!asdu.valid)
        return offsets;
    int offset = kHeaderSize;
    for (const AsduItem& item : asdu.items) {
        offsets.insert(offset);
        offset += kItemHeaderSize + item.data.size();
    }
    return offsets;
}

// An element that is not wholly present, or a gddSize of 0, becomes Invalid Data, so the output
// still has gddNumber entries. Example: gddSize 4, gddNumber 2 and 6 data bytes give one value and
// then Invalid Data. The texts are joined with a comma and a space.
QString IEC103MessageDispatcher::decodeItemValues(const AsduItem& item)
{
    // A null slot means no decoder for this type; decodeUnknownType then shows the bytes in hex.
    const Decoder decoder = gddDecoders()[item.gddType];
    QStringList texts;
    texts.reserve(item.gddNumber);
    for (int i = 1; i <= item.gddNumber; ++i) {
        if (item.gddSize == 0 || item.data.size() < item.gddSize * i) {
            qWarning() << "Invalid data width or data size.";
            texts << QStringLiteral("Invalid Data");
            continue;
        }
        const QByteArray element = item.data.mid(item.gddSize * (i - 1), item.gddSize);
        texts << (decoder ? decoder(element) : decodeUnknownType(element, item.gddType));
    }
    return texts.join(QStringLiteral(", "));
}

// Gives the header's ngd, a colon, then the decoded items in braces: ngd 2 with items decoding to
// 5 and 1.5 gives 2:{5, 1.5}. At most ngd items are shown.
QString IEC103MessageDispatcher::describeAsduValues(const ParsedAsdu& asdu)
{
    if (!asdu.valid || asdu.items.isEmpty())
        return {};
    QString text = QStringLiteral("%1:{%2").arg(asdu.ngd).arg(decodeItemValues(asdu.items.first()));
    const int last = qMin<int>(asdu.ngd, asdu.items.size());
    for (int i = 1; i < last; ++i)
        text += QStringLiteral(", ") + decodeItemValues(asdu.items.at(i));
    return text + QLatin1Char('}');
}

// Header bytes go on the first line, then one line per item with its six header bytes and its
// data, all in upper-case hex separated by spaces.
QString IEC103MessageDispatcher::formatAsduHex(const ParsedAsdu& asdu)
{
    QString text;
    for (uchar b : {asdu.typ, asdu.vsq, asdu.cot, asdu.addr, asdu.fun, asdu.inf, asdu.rii})
        text += hexByte(b) + QLatin1Char(' ');
    text += hexByte(asdu.ngd) + QLatin1Char('\n');
    for (const AsduItem& item : asdu.items) {
        for (uchar b : {item.group, item.entry, item.kod, item.gddType, item.gddSize, item.gddNumber})
            text += hexByte(b) + QLatin1Char(' ');
        text += toHexString(item.data) + QLatin1Char('\n');
    }
    return text;
}

// Advances by each ASDU's serialized length. It stops at the first ASDU that fails to parse, or
// when fewer than eight bytes remain, so a trailing partial ASDU is dropped without a message.
QList<ParsedAsdu> IEC103MessageDispatcher::parseAsduSequence(const QByteArray& data)
{
    QList<ParsedAsdu> list;
    int offset = 0;
    while (data.size() - offset >= kHeaderSize) {
        const ParsedAsdu asdu = parseAsdu(data.mid(offset));
        if (!asdu.valid)
            break;
        list.append(asdu);
        offset += serializeAsdu(asdu).size();
    }
    return list;
}

// Replaces the addr byte, which is index 3 of the header, after padding a shorter frame with zero
// bytes up to four.
QByteArray IEC103MessageDispatcher::withAddress(const QByteArray& frame, uchar address)
{
    QByteArray bytes = frame;
    if (bytes.size() < 4)
        bytes.append(4 - bytes.size(), '\0');
    bytes[3] = char(address);
    return bytes;
}

QString IEC103MessageDispatcher::toHexString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Whitespace is removed and an odd count of digits gets a leading zero, so ABC reads as 0A BC.
QByteArray IEC103MessageDispatcher::fromHexString(const QString& text)
{
    QString digits;
    digits.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (!c.isSpace())
            digits += c;
    }
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    return QByteArray::fromHex(digits.toLatin1());
}

// Little-endian, using at most the first four bytes and zero-filling the rest: bytes 34 12 give
// 4660. With four bytes a set top bit gives a negative int.
int IEC103MessageDispatcher::bytesToInt(const QByteArray& bytes)
{
    char le[4] = {0, 0, 0, 0};
    std::memcpy(le, bytes.constData(), size_t(qMin(bytes.size(), 4)));
    return int(u32le(le));
}

// Strips trailing 0x00 and 0x01 padding before decoding, then trims whitespace from the resulting
// text.
QString IEC103MessageDispatcher::fromGb2312(const QByteArray& bytes)
{
    int size = bytes.size();
    while (size > 0 && (bytes.at(size - 1) == '\0' || bytes.at(size - 1) == '\x01'))
        --size;
    const QByteArray text = bytes.left(size);
    QTextCodec* codec = gb2312();
    return (codec ? codec->toUnicode(text) : QString::fromLatin1(text)).trimmed();
}

QString IEC103MessageDispatcher::decodeText(const QByteArray& element)
{
    return fromGb2312(element);
}

// Zero-extends elements shorter than four bytes and ignores bytes after the fourth, so a single
// byte FF gives 255.
QString IEC103MessageDispatcher::decodeUnsigned(const QByteArray& element)
{
    char le[4] = {0, 0, 0, 0};
    std::memcpy(le, element.constData(), size_t(qMin(element.size(), 4)));
    return QString::number(u32le(le));
}

QString IEC103MessageDispatcher::decodeInt32(const QByteArray& element)
{
    if (element.size() < 4)
        return QStringLiteral("Invalid Int32");
    return QString::number(qint32(u32le(element.constData())));
}

QString IEC103MessageDispatcher::decodeFloat(const QByteArray& element)
{
    if (element.size() != 4)
        return QStringLiteral("Invalid Float");
    // The fewest digits, six at least, that read back as the same float: a
    // value written back unchanged keeps its bits. Nine always do.
    const float value = floatLe(element.constData());
    // Non-finite values stop at six digits, and that check also keeps NaN, which never equals
    // itself, from driving the loop. Example: the float just above 1 prints as 1 at six and seven
    // digits and as 1.0000001 at eight.
    QString text = QString::number(double(value), 'g', 6);
    for (int digits = 7; digits <= 9 && std::isfinite(value) && float(text.toDouble()) != value; ++digits)
        text = QString::number(double(value), 'g', digits);
    return text;
}

// Accepts only one-byte elements and shows the raw byte in decimal; any other width is shown in
// hex.
QString IEC103MessageDispatcher::decodeDoublePoint(const QByteArray& element)
{
    if (element.size() != 1)
        return QStringLiteral("Unsupported: ") + toHexString(element);
    return QString::number(uchar(element.at(0)));
}

QString IEC103MessageDispatcher::decodeQualityValue(const QByteArray& element)
{
    if (element.size() != 2)
        return QStringLiteral("Invalid Quality Data");
    const int v = u16le(element.constData());
    // Bit 12 (0x1000) is a sign flag and the remaining bits are the magnitude: 0x1005 gives -5 and
    // 0x0005 gives 5.
    const int value = (v & 0x1000) ? -(v & ~0x1000) : v;
    return QString::number(double(value), 'g', 6);
}

QString IEC103MessageDispatcher::decodeReportRecord(const QByteArray& element)
{
    if (element.size() != kReportRecordSize)
        return QStringLiteral("Invalid report data: size must be 19 bytes");
    const char* p = element.constData();
    // Bytes 6–7 hold seconds and milliseconds together: 12345 means second 12, millisecond 345.
    const int milliseconds = u16le(p + 6);
    const QDate date{u16le(p), uchar(p[2]), uchar(p[3])};
    const QTime time{uchar(p[4]), uchar(p[5]), milliseconds / 1000, milliseconds % 1000};
    if (!date.isValid() || !time.isValid())
        return QStringLiteral("Invalid report data: date/time fields invalid");

    const bool occurred = uchar(p[8]) == 0xFF;
    const uchar phase = uchar(p[9]);
    // The whole part comes from bytes 10–11 and byte 12 adds hundredths: 230 and 50 give 230.50.
    const float value = float(u16le(p + 10)) + float(uchar(p[12])) / 100.0f;
    const QString unit = fromGb2312(element.mid(13, 2));
    const quint32 relativeMs = u32le(p + 15);
    // Produces six comma-separated fields. handleReports splits on commas and needs exactly six,
    // so the error texts above, which have no commas, are dropped there. Relative time is given in
    // seconds to three decimals: 1500 ms gives 1.500.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(deviceTimeText(date, time), occurred ? QStringLiteral("1") : QStringLiteral("0"),
             phase < phaseNames().size() ? phaseNames().at(phase) : QStringLiteral("InvalidPhase"),
             QString::number(double(value), 'f', 2), unit,
             QString::number(double(relativeMs) / 1000.0, 'f', 3));
}

QString IEC103MessageDispatcher::decodeUnknownType(const QByteArray& element, uchar gddType)
{
    qWarning().noquote() << QStringLiteral("No such gdd type: 0x%1").arg(gddType, 2, 16, QLatin1Char('0'));
    return QStringLiteral("Unknown: ") + toHexString(element);
}
