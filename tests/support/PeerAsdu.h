#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// The relay peer's own minimal IEC 60870-5-103 encoder, written from the
// ASDU layouts alone. It shares no code with the program's engine, so a
// fault there cannot cancel itself out in a test.
namespace PeerAsdu {

// One generic data item: group, entry, KOD, GDD (type, size, number), value bytes.
struct Item
{
    uchar group = 0;
    uchar entry = 0;
    uchar kod = 0;
    uchar type = 0;
    uchar size = 0;
    uchar number = 0;
    QByteArray data;
};

QByteArray le16(quint16 value);
QByteArray le32(quint32 value);
QByteArray leFloat(float value);
QByteArray gb2312(const QString& text);

Item text(uchar group, uchar entry, uchar kod, const QString& text);
Item real(uchar group, uchar entry, uchar kod, float value);
Item reals(uchar group, uchar entry, uchar kod, const QList<float>& values);
Item unsignedValue(uchar group, uchar entry, uchar kod, quint32 value, uchar size);
Item doublePoint(uchar group, uchar entry, uchar kod, uchar value);

struct ReportRecord
{
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, milliseconds = 0;
    bool occurred = true;
    uchar phase = 0;
    quint16 valueInt = 0;
    uchar valueHundredths = 0;
    QByteArray unit = QByteArray(2, '\0');
    quint32 relativeMs = 0;
};
Item report(uchar entry, const ReportRecord& record);

// ASDU 10 with VSQ 0x81 and function type 0xFE.
QByteArray generic(uchar cot, uchar address, uchar inf, uchar rii, const QList<Item>& items);
// The items of an ASDU 10 or the generic identifications of an ASDU 21,
// as the peer reads a request; false when it does not hold them all.
bool readItems(const QByteArray& asdu, QList<Item>* items);

// ASDU 5 with cause 5 and five length-prefixed fields.
QByteArray identification(uchar address, const QString& model, const QString& version, quint16 crc,
                          uchar algorithm, uchar language);

struct Fault
{
    quint16 fan = 0;
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, milliseconds = 0;
};
QByteArray faultList(uchar address, const QList<Fault>& faults);                 // ASDU 23
QByteArray faultSelected(uchar address, quint16 fan, quint16 nof, uchar channels, quint16 elements,
                         quint16 interval, uchar hour, uchar minute, quint16 milliseconds); // ASDU 26
QByteArray channelReady(uchar address, quint16 fan, uchar acc, float primary, float secondary,
                        float reference);                                        // ASDU 27
QByteArray tagsReady(uchar address, quint16 fan);                                // ASDU 28

struct Tag
{
    quint16 position = 0;
    uchar channel = 0;
    uchar state = 0;
};
QByteArray tags(uchar address, const QList<Tag>& tags);                          // ASDU 29
QByteArray tagsEnd(uchar address, quint16 fan);                                  // ASDU 31, order 0x28
QByteArray channelValues(uchar address, quint16 fan, uchar acc, const QList<qint16>& values); // ASDU 30
QByteArray channelEnd(uchar address, quint16 fan, uchar acc);                    // ASDU 31, order 0x25

// Framer for the program's requests: the length of the first whole request
// in the buffer, 0 while it is incomplete.
int requestLength(const QByteArray& buffer);

} // namespace PeerAsdu
