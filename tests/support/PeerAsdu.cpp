/*
 * Builds the bytes a simulated relay sends and parses the requests it receives, using none of the
 * program's own codec. Little-endian helpers (le16, le32, leFloat) and GB2312 text feed the item
 * builders, which fill the Items that generic() writes out one after another. The disturbance-data
 * builders all start from one shared six-byte header. readItems and requestLength work in the
 * other direction, on bytes the peer reads, and both walk the same item layout: a six-byte
 * descriptor followed by size times number data bytes.
 */
#include "PeerAsdu.h"

#include <QTextCodec>

#include <cstring>

namespace PeerAsdu {

// Low byte first, so 0x1234 gives the bytes 34 12.
QByteArray le16(quint16 value)
{
    QByteArray bytes;
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
    return bytes;
}

QByteArray le32(quint32 value)
{
    // Two little-endian halves, low half first, so 0x11223344 gives 44 33 22 11.
    return le16(quint16(value & 0xFFFF)) + le16(quint16(value >> 16));
}

QByteArray leFloat(float value)
{
    quint32 bits;
    // Copies the float's bit pattern unchanged into an integer, so the four bytes sent are that
    // pattern in little-endian order.
    std::memcpy(&bits, &value, sizeof bits);
    return le32(bits);
}

QByteArray gb2312(const QString& text)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(text);
}

static Item make(uchar group, uchar entry, uchar kod, uchar type, uchar size, uchar number, const QByteArray& data)
{
    Item item;
    item.group = group;
    item.entry = entry;
    item.kod = kod;
    item.type = type;
    item.size = size;
    item.number = number;
    item.data = data;
    return item;
}

// The GDD size is the byte count after padding, so a two-character ASCII text takes 4 bytes as one
// element.
Item text(uchar group, uchar entry, uchar kod, const QString& value)
{
    // Devices pad their texts with zero bytes.
    const QByteArray bytes = gb2312(value) + QByteArray(2, '\0');
    return make(group, entry, kod, 1, uchar(bytes.size()), 1, bytes);
}

Item real(uchar group, uchar entry, uchar kod, float value)
{
    return make(group, entry, kod, 7, 4, 1, leFloat(value));
}

Item reals(uchar group, uchar entry, uchar kod, const QList<float>& values)
{
    QByteArray data;
    for (float value : values)
        data += leFloat(value);
    return make(group, entry, kod, 7, 4, uchar(values.size()), data);
}

Item unsignedValue(uchar group, uchar entry, uchar kod, quint32 value, uchar size)
{
    // Keeps only the low size bytes of the little-endian value, so size 2 with 0x12345 sends 45
    // 23.
    return make(group, entry, kod, 3, size, 1, le32(value).left(size));
}

Item doublePoint(uchar group, uchar entry, uchar kod, uchar value)
{
    return make(group, entry, kod, 9, 1, 1, QByteArray(1, char(value)));
}

// Lays out 19 bytes, matching the GDD size given: 2 for year, then month, day, hour and minute, 2
// for milliseconds, then the occurrence flag (0xFF or 0x00) and phase, 2 for the integer part, 1
// for hundredths, 2 for unit and 4 for relative milliseconds. Every report uses group 17 and KOD
// 1.
Item report(uchar entry, const ReportRecord& r)
{
    QByteArray data = le16(quint16(r.year));
    data.append(char(r.month)).append(char(r.day)).append(char(r.hour)).append(char(r.minute));
    data += le16(quint16(r.milliseconds));
    data.append(char(r.occurred ? 0xFF : 0x00)).append(char(r.phase));
    data += le16(r.valueInt);
    data.append(char(r.valueHundredths));
    // The unit always takes exactly two bytes: longer units are cut and shorter ones are padded
    // with zero bytes.
    data += r.unit.left(2).leftJustified(2, '\0');
    data += le32(r.relativeMs);
    return make(17, entry, 1, 18, 19, 1, data);
}

// Writes eight header bytes, the last of which is the item count. Each item then adds its six
// descriptor bytes and its data as given, without checking the data against size times number.
QByteArray generic(uchar cot, uchar address, uchar inf, uchar rii, const QList<Item>& items)
{
    QByteArray bytes;
    bytes.append(char(0x0A)).append(char(0x81)).append(char(cot)).append(char(address));
    bytes.append(char(0xFE)).append(char(inf)).append(char(rii)).append(char(items.size()));
    for (const Item& item : items) {
        bytes.append(char(item.group)).append(char(item.entry)).append(char(item.kod));
        bytes.append(char(item.type)).append(char(item.size)).append(char(item.number));
        bytes += item.data;
    }
    return bytes;
}

bool readItems(const QByteArray& asdu, QList<Item>* items)
{
    if (asdu.size() < 8)
        return false;
    // Byte 7 holds the item count. Items are read at the running offset at, which starts right
    // after the header.
    const int count = uchar(asdu.at(7));
    int at = 8;
    for (int i = 0; i < count; ++i) {
        Item item;
        // Byte 0 selects the layout: 0x15 requests carry 3-byte item names, and any other type
        // carries full items.
        if (uchar(asdu.at(0)) == 0x15) {
            // A read names group, entry and KOD only.
            if (asdu.size() < at + 3)
                return false;
            item = make(uchar(asdu.at(at)), uchar(asdu.at(at + 1)), uchar(asdu.at(at + 2)), 0, 0, 0, {});
            at += 3;
        } else {
            if (asdu.size() < at + 6)
                return false;
            // The data length is GDD size times number. Size 4 with number 3 means 12 bytes, so
            // the item spans 18 bytes in all.
            const int size = uchar(asdu.at(at + 4)) * uchar(asdu.at(at + 5));
            // An item that runs past the end fails the whole read, but items already appended stay
            // in the caller's list.
            if (asdu.size() < at + 6 + size)
                return false;
            item = make(uchar(asdu.at(at)), uchar(asdu.at(at + 1)), uchar(asdu.at(at + 2)), uchar(asdu.at(at + 3)),
                        uchar(asdu.at(at + 4)), uchar(asdu.at(at + 5)), asdu.mid(at + 6, size));
            at += 6 + size;
        }
        items->append(item);
    }
    return true;
}

// Prefixes a value with a length byte that also counts the two prefix bytes, then a zero byte. A
// 3-byte value becomes 05 00 followed by the value.
static QByteArray field(const QByteArray& value)
{
    QByteArray bytes;
    bytes.append(char(value.size() + 2)).append('\0');
    return bytes + value;
}

// The seven fixed bytes are followed by five fields in order: model and version as GB2312, the CRC
// as two little-endian bytes, then the one-byte algorithm and language.
QByteArray identification(uchar address, const QString& model, const QString& version, quint16 crc,
                          uchar algorithm, uchar language)
{
    QByteArray bytes;
    bytes.append(char(0x05)).append(char(0x81)).append(char(0x05)).append(char(address));
    bytes.append(char(0xFE)).append(char(0x04)).append(char(0x02));
    bytes += field(gb2312(model)) + field(gb2312(version)) + field(le16(crc));
    bytes += field(QByteArray(1, char(algorithm))) + field(QByteArray(1, char(language)));
    return bytes;
}

// Shared by every disturbance builder: type, VSQ, the cause byte 0x1F, address, function type 0xFE
// and a zero byte.
static QByteArray disturbanceHeader(uchar type, uchar vsq, uchar address)
{
    QByteArray bytes;
    bytes.append(char(type)).append(char(vsq)).append(char(0x1F)).append(char(address));
    bytes.append(char(0xFE)).append(char(0x00));
    return bytes;
}

QByteArray faultList(uchar address, const QList<Fault>& faults)
{
    // Here the VSQ carries the fault count instead of 0x81. Each fault adds 10 bytes: FAN, a zero,
    // milliseconds, minute, hour, day, month, and the year counted from 2000, so 2026 is sent as
    // 26.
    QByteArray bytes = disturbanceHeader(23, uchar(faults.size()), address);
    for (const Fault& f : faults) {
        bytes += le16(f.fan);
        bytes.append('\0');
        bytes += le16(quint16(f.milliseconds));
        bytes.append(char(f.minute)).append(char(f.hour)).append(char(f.day)).append(char(f.month));
        bytes.append(char(f.year - 2000));
    }
    return bytes;
}

QByteArray faultSelected(uchar address, quint16 fan, quint16 nof, uchar channels, quint16 elements,
                         quint16 interval, uchar hour, uchar minute, quint16 milliseconds)
{
    QByteArray bytes = disturbanceHeader(26, 0x81, address);
    bytes.append('\0').append(char(0x01));
    bytes += le16(fan) + le16(nof);
    bytes.append(char(channels));
    bytes += le16(elements) + le16(interval) + le16(milliseconds);
    bytes.append(char(minute)).append(char(hour));
    return bytes;
}

QByteArray channelReady(uchar address, quint16 fan, uchar acc, float primary, float secondary, float reference)
{
    QByteArray bytes = disturbanceHeader(27, 0x81, address);
    bytes.append('\0').append(char(0x01));
    bytes += le16(fan);
    bytes.append(char(acc));
    return bytes + leFloat(primary) + leFloat(secondary) + leFloat(reference);
}

QByteArray tagsReady(uchar address, quint16 fan)
{
    QByteArray bytes = disturbanceHeader(28, 0x81, address);
    bytes.append('\0').append('\0');
    return bytes + le16(fan);
}

QByteArray tags(uchar address, const QList<Tag>& list)
{
    QByteArray bytes = disturbanceHeader(29, 0x81, address);
    bytes.append('\0').append('\0').append(char(list.size()));
    for (const Tag& tag : list) {
        bytes += le16(tag.position);
        bytes.append('\0').append(char(tag.channel)).append(char(tag.state));
    }
    return bytes;
}

QByteArray tagsEnd(uchar address, quint16 fan)
{
    QByteArray bytes = disturbanceHeader(31, 0x81, address);
    bytes.append(char(0x28)).append(char(0x01));
    bytes += le16(fan);
    return bytes.append('\0');
}

QByteArray channelValues(uchar address, quint16 fan, uchar acc, const QList<qint16>& values)
{
    QByteArray bytes = disturbanceHeader(30, 0x81, address);
    bytes.append('\0').append(char(0x01));
    bytes += le16(fan);
    bytes.append(char(acc));
    // The element count is followed by a 16-bit zero. Each sample then takes two little-endian
    // bytes and keeps its bits through the unsigned cast, so -1 is sent as FF FF.
    bytes += le16(quint16(values.size())) + le16(0);
    for (qint16 value : values)
        bytes += le16(quint16(value));
    return bytes;
}

QByteArray channelEnd(uchar address, quint16 fan, uchar acc)
{
    QByteArray bytes = disturbanceHeader(31, 0x81, address);
    bytes.append(char(0x25)).append(char(0x01));
    bytes += le16(fan);
    return bytes.append(char(acc));
}

// Picks the length from the type in byte 0. Known short requests have fixed sizes. 0x15 takes 8
// plus 3 per name, so 2 names make 14. 0x0A is measured by walking its items. While a header or
// descriptor is missing, or the length exceeds the buffer, the result is 0.
int requestLength(const QByteArray& buffer)
{
    if (buffer.isEmpty())
        return 0;
    int length = buffer.size(); // anything unknown: what came
    switch (uchar(buffer.at(0))) {
    case 0x06: length = 13; break;
    case 0x07: length = 7; break;
    case 0x14: length = 8; break;
    case 0x18:
    case 0x19: length = 11; break;
    case 0x15:
        if (buffer.size() < 8)
            return 0;
        length = 8 + 3 * uchar(buffer.at(7));
        break;
    case 0x0A: {
        if (buffer.size() < 8)
            return 0;
        length = 8;
        for (int i = 0, n = uchar(buffer.at(7)); i < n; ++i) {
            if (buffer.size() < length + 6)
                return 0;
            // Each descriptor's size and number bytes give its data length, so the check above
            // makes sure all six descriptor bytes are present before they are read.
            length += 6 + uchar(buffer.at(length + 4)) * uchar(buffer.at(length + 5));
        }
        break;
    }
    default: break;
    }
    return length <= buffer.size() ? length : 0;
}

} // namespace PeerAsdu
