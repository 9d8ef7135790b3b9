/*
 * Turns parsed answers into Qt signals. Read answers are first checked for items, then flattened
 * by itemLists into entry numbers and decoded value texts, and the KOD of the first item decides
 * which signal carries them. Reports and setting ranges parse those texts further, while the
 * disturbance-data handlers read raw ASDU bytes at fixed offsets. Tag answers depend on call
 * order: handleFaultRecordSelection resets a counter shared by every object, and each
 * handleTagData call moves that counter through original states, modified states and end.
 */
#include "IEC103MessageDispatcher.h"

#include "DeviceTime.h"
#include "IEC103Bytes.h"

#include <QDate>
#include <QDebug>
#include <QTime>

#include <cstring>

namespace {

using namespace iec103;

// These are the KOD values the handlers tell apart; any other KOD on the first item is logged and
// the answer is dropped.
constexpr uchar kKodValue = 1;
constexpr uchar kKodRange = 3;
constexpr uchar kKodPrecision = 5;
constexpr uchar kKodFactor = 6;
constexpr uchar kKodUnit = 9;
constexpr uchar kKodName = 10;

// The GDD type that decodeUnsigned renders; its gddSize sets the write-back width in
// handleSettingData.
constexpr uchar kGddUnsigned = 3;

// The tag answers of one fault record come in three phases: original
// states, modified states, end. One counter serves every engine object.
int tagPhaseCounter = 0;

// Parallel lists: position i of indexes and of values describes the same item.
struct ItemLists
{
    QStringList indexes;
    QStringList values;
};

// Every item in frame order, whatever its own group or KOD.
ItemLists itemLists(const ParsedAsdu& parsed)
{
    ItemLists lists;
    lists.indexes.reserve(parsed.items.size());
    lists.values.reserve(parsed.items.size());
    for (const AsduItem& item : parsed.items) {
        lists.indexes << QString::number(item.entry);
        lists.values << IEC103MessageDispatcher::decodeItemValues(item);
    }
    return lists;
}

// Logs the raw bytes in hex when the parse failed or produced no items; every handler that reads
// items calls this first.
bool hasValidItems(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (parsed.valid && !parsed.items.isEmpty())
        return true;
    qWarning().noquote() << "Invalid asdu, hex:" << IEC103MessageDispatcher::toHexString(asdu);
    return false;
}

void noSuchKod()
{
    qWarning() << "No such kod.";
}

void tooShort(const char* text, const QByteArray& asdu)
{
    qWarning().noquote() << text << IEC103MessageDispatcher::toHexString(asdu);
}

// A local date and time from the device's fields, as text; empty when they
// do not form one.
QString timeText(int year, int month, int day, int hour, int minute, int milliseconds)
{
    // The milliseconds argument also carries the seconds: 61500 gives second 61, which QTime
    // rejects, so the result is empty.
    const QDate date(year, month, day);
    const QTime time(hour, minute, milliseconds / 1000, milliseconds % 1000);
    if (!date.isValid() || !time.isValid())
        return {};
    return deviceTimeText(date, time);
}

// The first field of a report record text as the device's wall clock (UTC
// as a plain container, so no daylight-saving gap of this PC can refuse it).
QDateTime reportTime(const QString& text)
{
    QDate date;
    QTime time;
    if (!parseDeviceTime(text, &date, &time))
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// One accepted report record while a page is decoded.
struct ReportEntry
{
    uchar entry = 0;
    QDateTime time;
    bool occurred = false;
    QString phase;
    float value = 0;
    QString unit;
    // In seconds, read back from the three-decimal text that decodeReportRecord writes.
    float relativeTime = 0;
};

} // namespace

// --- generic reads ---

void IEC103MessageDispatcher::handleProtectData(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    // An answer with no items, cot read-valid and rii 7 still emits empty name lists;
    // hasValidItems below then logs the empty answer and returns.
    if (parsed.items.isEmpty() && parsed.cot == kCotReadValid && parsed.rii == 7)
        emit protectNameReady({}, {});
    if (!hasValidItems(asdu, parsed))
        return;
    const ItemLists lists = itemLists(parsed);
    // The first item's KOD stands for the whole answer, even though the lists hold every item.
    switch (parsed.items.first().kod) {
    case kKodValue: emit protectValueReady(lists.indexes, lists.values); break;
    case kKodFactor: emit protectFactorReady(lists.indexes, lists.values); break;
    case kKodUnit: emit protectUnitReady(lists.indexes, lists.values); break;
    case kKodName: emit protectNameReady(lists.indexes, lists.values); break;
    default: noSuchKod(); break;
    }
}

void IEC103MessageDispatcher::handleYaoCeDescriptions(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    // Same rule as in handleProtectData, but here the empty answer is matched by rii 0x80.
    if (parsed.items.isEmpty() && parsed.cot == kCotReadValid && parsed.rii == 0x80)
        emit yaoCeNameReady({});
    if (!hasValidItems(asdu, parsed))
        return;
    const QStringList values = itemLists(parsed).values;
    switch (parsed.items.first().kod) {
    case kKodUnit: emit yaoCeUnitReady(values); break;
    case kKodName: emit yaoCeNameReady(values); break;
    case kKodFactor: emit yaoCeFactorReady(values); break;
    default: noSuchKod(); break;
    }
}

void IEC103MessageDispatcher::handleYaoXinNames(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName)
        emit yaoXinNameReady(itemLists(parsed).values);
    else
        noSuchKod();
}

void IEC103MessageDispatcher::handleYaoKongNames(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName) {
        const ItemLists lists = itemLists(parsed);
        emit yaoKongNameReady(lists.indexes, lists.values);
    } else {
        noSuchKod();
    }
}

void IEC103MessageDispatcher::handlePulseDescriptions(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    const QStringList values = itemLists(parsed).values;
    switch (parsed.items.first().kod) {
    case kKodUnit: emit pulseUnitReady(values); break;
    case kKodName: emit pulseNameReady(values); break;
    case kKodFactor: emit pulseFactorReady(values); break;
    default: noSuchKod(); break;
    }
}

void IEC103MessageDispatcher::handleReportNames(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName)
        emit reportNameReady(itemLists(parsed).values);
    else
        noSuchKod();
}

void IEC103MessageDispatcher::handlePulseValues(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    // There is no KOD check here: every answer with items is emitted as values.
    const ItemLists lists = itemLists(parsed);
    emit pulseValueReady(lists.indexes, lists.values);
}

void IEC103MessageDispatcher::handleYaBanData(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    const ItemLists lists = itemLists(parsed);
    // Only the value and name KODs are handled; unit and factor answers are logged and dropped.
    switch (parsed.items.first().kod) {
    case kKodValue: emit yaBanValueReady(lists.indexes, lists.values); break;
    case kKodName: emit yaBanNameReady(lists.indexes, lists.values); break;
    default: noSuchKod(); break;
    }
}

void IEC103MessageDispatcher::handleKaiRuNames(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName) {
        const ItemLists lists = itemLists(parsed);
        emit deviceKaiRuNameReady(lists.indexes, lists.values);
    } else {
        noSuchKod();
    }
}

void IEC103MessageDispatcher::handleFaultRecordAnalogChannelNames(const QByteArray& asdu,
                                                                  const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName)
        emit faultRecordAnalogChannelNameReady(itemLists(parsed).values);
    else
        noSuchKod();
}

void IEC103MessageDispatcher::handleFaultRecordDigitalChannelNames(const QByteArray& asdu,
                                                                   const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod == kKodName)
        emit faultRecordDigitalChannelNameReady(itemLists(parsed).values);
    else
        noSuchKod();
}

void IEC103MessageDispatcher::handleActiveSettingGroup(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    if (parsed.items.first().kod != kKodValue) {
        noSuchKod();
        return;
    }
    // Invalid data, or a value that is no number, names no group: reported
    // like a refused switch.
    bool isNumber = false;
    // Uses the text of the first item only: 2 gives group 2. Invalid Data, or several elements
    // joined as 1, 2, fail toInt and give -1.
    const int group = decodeItemValues(parsed.items.first()).toInt(&isNumber);
    // A cot of read-invalid gives -1 even when the value parses.
    emit activeSettingGroupReady(parsed.cot == kCotReadInvalid || !isNumber ? -1 : group);
}

// --- general interrogation and spontaneous data ---

void IEC103MessageDispatcher::handleGenericValues(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    ItemLists binaryInputs;
    ItemLists measured;
    for (const AsduItem& item : parsed.items) {
        // Group 8 feeds the yaoXin lists and group 7 the yaoCe lists; items of any other group are
        // skipped.
        ItemLists* lists = item.group == 8 ? &binaryInputs : item.group == 7 ? &measured : nullptr;
        if (!lists)
            continue;
        lists->indexes << QString::number(item.entry);
        lists->values << decodeItemValues(item);
    }
    // Both signals are sent for every answer with items, with empty lists when no item of that
    // group arrived.
    emit yaoXinValuesReady(binaryInputs.indexes, binaryInputs.values);
    emit yaoCeValuesReady(measured.indexes, measured.values);
}

// --- settings ---

void IEC103MessageDispatcher::handleSettingData(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    if (!hasValidItems(asdu, parsed))
        return;
    const ItemLists lists = itemLists(parsed);
    // The last unsigned value decides the width the page writes back.
    uchar widthForUInt = 2;
    // Example: unsigned value items with gddSize 2 and then 4 give width 4; if there are none, the
    // width stays 2.
    for (const AsduItem& item : parsed.items) {
        if (item.kod == kKodValue && item.gddType == kGddUnsigned)
            widthForUInt = item.gddSize;
    }
    // The group is read from m_pendingSettingGroup, not from any byte of this answer.
    const uchar group = m_pendingSettingGroup;
    switch (parsed.items.first().kod) {
    case kKodName: emit settingNameReady(group, lists.indexes, lists.values); break;
    case kKodValue: emit settingValueReady(group, lists.indexes, lists.values, widthForUInt); break;
    case kKodUnit: emit settingUnitReady(group, lists.indexes, lists.values); break;
    case kKodPrecision: emit settingPrecisionReady(group, lists.indexes, lists.values); break;
    case kKodRange: {
        QStringList indexes;
        QStringList mins;
        QStringList maxs;
        for (int i = 0; i < lists.values.size(); ++i) {
            // A range item decoded as three elements, such as 0, 100, 1, splits into three parts;
            // the first two become min and max, and the third is not emitted.
            const QStringList parts = lists.values.at(i).split(QLatin1Char(','));
            if (parts.size() != 3) {
                qWarning().noquote() << "Invalid entry (skipped):" << lists.values.at(i);
                continue;
            }
            indexes << lists.indexes.at(i);
            mins << parts.at(0);
            maxs << parts.at(1);
        }
        emit settingRangeReady(group, indexes, mins, maxs);
        break;
    }
    default: noSuchKod(); break;
    }
}

// --- reports ---

void IEC103MessageDispatcher::handleReports(const ParsedAsdu& parsed)
{
    // With no items, only a valid read-valid answer with rii 6 emits an empty report for the
    // current type; anything else is ignored.
    if (parsed.items.isEmpty()) {
        if (parsed.valid && parsed.cot == kCotReadValid && parsed.rii == 6)
            emit reportReady(m_reportType, {}, {}, {}, {}, {}, {}, {});
        return;
    }
    if (!parsed.valid)
        return;
    // A negative write answer is reported as a failed clear.
    if (parsed.cot == kCotWriteNak) {
        emit reportClearAllReady(false);
        return;
    }
    if (parsed.cot == kCotWriteConfirmed) {
        if (parsed.rii == 0x6B) {
            // The first item's entry becomes the report type for later reportReady signals,
            // including the empty one above.
            m_reportType = parsed.items.first().entry;
            emit reportCheckPageReady();
        } else if (parsed.rii == 0x6D) {
            emit reportClearAllReady(true);
        }
        return;
    }
    // Only read-valid answers carry records.
    if (parsed.cot != kCotReadValid)
        return;

    QList<ReportEntry> entries;
    for (const AsduItem& item : parsed.items) {
        // Only an item holding exactly one record splits into six parts. An item with several
        // records has its texts joined with commas and is skipped, and so is a decoder error text.
        const QStringList parts = decodeItemValues(item).split(QLatin1Char(','));
        if (parts.size() != 6)
            continue;
        // An entry whose date or time does not parse is dropped.
        const QDateTime time = reportTime(parts.at(0));
        if (!time.isValid())
            continue;
        ReportEntry entry;
        entry.entry = item.entry;
        entry.time = time;
        entry.occurred = parts.at(1) == QLatin1String("1");
        entry.phase = parts.at(2);
        entry.value = parts.at(3).toFloat();
        entry.unit = parts.at(4);
        entry.relativeTime = parts.at(5).toFloat();
        entries.append(entry);
    }

    // The texts are rebuilt from the entries: 230.50 becomes 230.5, a relative 1.500 becomes 1.5,
    // and the time goes back through deviceTimeText.
    QStringList nameIdx, status, absoluteTime, relativeTime, phases, values, units;
    for (const ReportEntry& entry : qAsConst(entries)) {
        nameIdx << QString::number(entry.entry);
        status << (entry.occurred ? QStringLiteral("1") : QStringLiteral("0"));
        absoluteTime << deviceTimeText(entry.time.date(), entry.time.time());
        relativeTime << QString::number(double(entry.relativeTime), 'g', 6);
        phases << entry.phase;
        values << QString::number(double(entry.value), 'g', 6);
        units << entry.unit;
    }
    emit reportReady(m_reportType, nameIdx, status, absoluteTime, relativeTime, phases, values, units);
}

// --- disturbance data ---

void IEC103MessageDispatcher::handleFaultRecordList(const QByteArray& asdu)
{
    // Byte 1 holds the record count; zero means an empty list.
    const int count = uchar(asdu.at(1));
    if (count == 0) {
        emit faultRecordListReady({}, {});
        return;
    }
    // Sixteen bytes hold the six leading bytes and one whole ten-byte record.
    if (asdu.size() < 16) {
        tooShort("Invalid data size for fault list parsing.", asdu);
        return;
    }
    QStringList fans;
    QStringList datetimes;
    const char* p = asdu.constData();
    // Only records that lie wholly within the ASDU.
    for (int i = 0, offset = 6; i < count && offset + 10 <= asdu.size(); ++i, offset += 10) {
        // Record layout: number in bytes 0–1, milliseconds in 3–4, minute in 5, hour in 6, day in
        // 7, month in 8, and the year less 2000 in 9. Example: a count of 3 in a 30-byte ASDU
        // reads only two records.
        const char* r = p + offset;
        fans << QString::number(u16le(r));
        // An impossible date or time gives an empty text, which keeps both lists the same length.
        datetimes << timeText(2000 + uchar(r[9]), uchar(r[8]), uchar(r[7]), uchar(r[6]), uchar(r[5]),
                              u16le(r + 3));
    }
    emit faultRecordListReady(fans, datetimes);
}

void IEC103MessageDispatcher::handleFaultRecordSelection(const QByteArray& asdu)
{
    // The fields read below reach up to byte 20.
    if (asdu.size() < 21) {
        tooShort("Invalid data length for SelectFaultRecord.", asdu);
        return;
    }
    // A new record: its tag answers start again with the original states.
    tagPhaseCounter = 0;
    const char* p = asdu.constData();
    // Fields are read at fixed offsets; bytes 20 and 19 are passed before the word at 17, so the
    // argument order is not the frame order.
    emit faultRecordSelectionReady(uchar(p[7]), u16le(p + 8), u16le(p + 10), uchar(p[12]), u16le(p + 13),
                                   u16le(p + 15), uchar(p[20]), uchar(p[19]), u16le(p + 17));
}

void IEC103MessageDispatcher::handleChannelTransmissionReady(const QByteArray& asdu)
{
    // Twenty-three bytes cover the third float, which starts at byte 19.
    if (asdu.size() < 23) {
        tooShort("Data too short for analog channel value parsing.", asdu);
        return;
    }
    const char* p = asdu.constData();
    const float primary = floatLe(p + 11);
    const float secondary = floatLe(p + 15);
    const float reference = floatLe(p + 19);
    // cc2 is the reciprocal of the third float, so 0.5 gives 2; a zero leaves cc2 at 0.
    float cc2 = 0;
    if (reference == 0.0f)
        qWarning() << "cc2 is zero, division by zero avoided.";
    else
        cc2 = 1.0f / reference;
    emit faultRecordAnalogChannelValueRequestReady(primary, secondary, cc2);
}

void IEC103MessageDispatcher::handleDigitalChannelValueRequest()
{
    emit faultRecordDigitalChannelValueRequestReady();
}

void IEC103MessageDispatcher::handleTagData(const QByteArray& asdu)
{
    // A rejected answer uses up its phase too.
    const int phase = tagPhaseCounter;
    // The counter cycles 0, 1, 2, 0, so the fourth answer after a selection starts again with
    // original states.
    tagPhaseCounter = (tagPhaseCounter + 1) % 3;

    if (asdu.size() < 9) {
        tooShort("Data too short for digital channel parsing", asdu);
        return;
    }
    // Phase 2 marks the end and reads no entries.
    if (phase == 2) {
        emit faultRecordDigitalChannelValueReady();
        return;
    }
    const int count = uchar(asdu.at(8));
    // Entries are five bytes each, starting at byte 9, so a count of 2 needs 19 bytes.
    if (asdu.size() < 9 + 5 * count) {
        tooShort("Data too short for digital channel parsing", asdu);
        return;
    }
    QStringList waveIds;
    QStringList digitalIds;
    QStringList states;
    const char* p = asdu.constData();
    for (int i = 0; i < count; ++i) {
        // The wave id is in bytes 0–1, the digital id in byte 3 and the state in byte 4; byte 2 is
        // not read.
        const char* e = p + 9 + 5 * i;
        waveIds << QString::number(u16le(e));
        digitalIds << QString::number(uchar(e[3]));
        states << QString::number(uchar(e[4]));
    }
    // Phase 0 sends only the states; phase 1 sends all three lists.
    if (phase == 0)
        emit faultRecordDigitalChannelOriginalValueReady(states);
    else
        emit faultRecordDigitalChannelModifiedValueReady(waveIds, digitalIds, states);
}

void IEC103MessageDispatcher::handleChannelData(const QByteArray& asdu)
{
    if (asdu.size() < 7) {
        tooShort("Frame too short to process:", asdu);
        return;
    }
    // Byte 6 selects the message: 0x25 ends the analog values, 0 carries values, and anything else
    // is logged and dropped.
    const uchar order = uchar(asdu.at(6));
    if (order == 0x25) {
        emit faultRecordAnalogChannelValueReady();
        return;
    }
    if (order != 0) {
        qWarning().noquote() << "Unknown analog channel message type:"
                             << QStringLiteral("0x%1").arg(order, 2, 16, QLatin1Char('0'));
        return;
    }
    // The value count is the word at byte 11. Frames shorter than 13 bytes count 0 and then fail
    // the 15-byte minimum below. Example: a count of 3 needs 21 bytes.
    const int count = asdu.size() >= 13 ? u16le(asdu.constData() + 11) : 0;
    const int expected = 15 + 2 * count;
    if (asdu.size() < expected) {
        qWarning().noquote() << "Data too short for expected analog values, expected size:" << expected
                             << toHexString(asdu);
        return;
    }
    QStringList values;
    values.reserve(count);
    const char* p = asdu.constData() + 15;
    for (int i = 0; i < count; ++i)
        values << QString::number(qint16(u16le(p + 2 * i)));
    emit faultRecordAnalogChannelNewArrivedValueReady(values);
}
