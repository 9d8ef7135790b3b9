/*
 * Answers one request frame at a time for the scripted relay. answers() checks the common address
 * in byte 3, lets answerRecords and then answerFaultRecord claim the request, and otherwise
 * dispatches on the type byte to identification, general interrogation, disturbance orders,
 * generic reads and generic writes. responder() wraps answers() and answerDelayMs() into the
 * RelayPeer callback. Writes change the relay's own state (selected and active setting group,
 * report type, group 14 values), so later reads see them. All of this runs under m_mutex, which
 * answers(), answerDelayMs() and update() take.
 */
#include "ScriptedRelay.h"

#include <QMutexLocker>

using namespace PeerAsdu;

namespace {
// KOD numbers that answerRead uses to pick an item's value, factor, unit or name.
constexpr uchar kKodValue = 1;
constexpr uchar kKodFactor = 6;
constexpr uchar kKodUnit = 9;
constexpr uchar kKodName = 10;
} // namespace

ScriptedRelay::ScriptedRelay()
{
    // The second name in group 6 is not ASCII. Points in 0xF1 and 0xF4 start at value 0.
    points[6] = {{1, QStringLiteral("Ia"), QStringLiteral("A"), 1.0f, 1.5f},
                 {2, QString::fromUtf8("保护电压"), QStringLiteral("kV"), 0.5f, 230.25f}};
    points[7] = {{1, QStringLiteral("Ua"), QStringLiteral("V"), 1.0f, 57.5f}, {2, QStringLiteral("f"), QStringLiteral("Hz"), 1.0f, 50.0f}};
    points[0xF1] = {{1, QStringLiteral("Ua"), QStringLiteral("V"), 0.01f, 0}, {2, QStringLiteral("f"), QStringLiteral("Hz"), 1.0f, 0}};
    points[0xF4] = {{1, QStringLiteral("Wp"), QStringLiteral("kWh"), 0.1f, 0}};
    points[10] = {{1, QStringLiteral("Wp"), QStringLiteral("kWh"), 1, 2500}, {2, QStringLiteral("Wq"), QStringLiteral("kvarh"), 1, 1250}};
    // Group 14 values are sent as double points by answerRead, and a group 14 write overwrites
    // them.
    points[14] = {{1, QStringLiteral("L1"), {}, 1, 1}, {2, QStringLiteral("L2"), {}, 1, 2}};
    // Pairs of entry and double-point state, sent as group 8 items at the head of every GI answer.
    binaryInputs = {{1, 2}, {2, 1}, {5, 2}};
    // The keys of settingGroups are the only groups a write to group 0 entry 3 can make active;
    // writing 3 here is refused with 0x29.
    settingGroups[1] = {{1, QStringLiteral("I>1"), QStringLiteral("A"), 2, 0.5f, 100.0f, 0.01f, 5.0f}};
    settingGroups[2] = {{1, QStringLiteral("I>1"), QStringLiteral("A"), 2, 0.5f, 100.0f, 0.01f, 7.5f},
                        {2, QStringLiteral("T>1"), QStringLiteral("s"), 3, 0.0f, 60.0f, 0.001f, 0.25f}};
    // The only report record; answerRead lists it for a group 17 read with RII 6.
    ReportRecord trip;
    trip.year = 2026;
    trip.month = 12;
    trip.day = 14;
    trip.hour = 15;
    trip.minute = 40;
    trip.milliseconds = 20384;
    trip.phase = 3;
    trip.valueInt = 12;
    trip.valueHundredths = 34;
    trip.unit = "kV";
    trip.relativeMs = 123;
    reports = {trip};
}

// The lambda keeps this, so the relay must outlive the responder. Example with delay 100 and gapMs
// 40, two answers and a scheduled drop: (answer1, 100), (answer2, 40), (drop, 40). With no
// answers, the drop takes the delay. takeLinkDrop runs after answers(), so a drop scheduled while
// answering this request applies to it.
RelayPeer::Responder ScriptedRelay::responder(int gapMs)
{
    return [this, gapMs](const QByteArray& request) {
        QList<PeerReply> replies;
        const int delayMs = answerDelayMs(request);
        for (const QByteArray& answer : answers(request))
            replies << PeerReply{answer, replies.isEmpty() ? delayMs : gapMs};
        if (takeLinkDrop())
            replies << PeerReply{QByteArray(), replies.isEmpty() ? delayMs : gapMs, 1, 0, true};
        return replies;
    };
}

// Only generic reads of at least 11 bytes can be delayed. The key comes from the raw bytes 8
// (group) and 10 (KOD): group 7, KOD 1 gives 0x0701. Reads that are not listed get 0.
int ScriptedRelay::answerDelayMs(const QByteArray& request)
{
    QMutexLocker lock(&m_mutex);
    if (request.size() < 11 || uchar(request.at(0)) != 0x15)
        return 0;
    return lateReadsMs.value(readKey(uchar(request.at(8)), uchar(request.at(10))), 0);
}

// The order matters: the records script and the stepwise fault record come before the ordinary
// answers, so either can override them.
QList<QByteArray> ScriptedRelay::answers(const QByteArray& request)
{
    QMutexLocker lock(&m_mutex);
    // Frames shorter than 4 bytes, or for another address, get silence.
    if (request.size() < 4 || uchar(request.at(3)) != address)
        return {};
    QList<QByteArray> recordAnswers;
    if (answerRecords(request, &recordAnswers))
        return recordAnswers;
    QList<QByteArray> scripted;
    if (answerFaultRecord(request, &scripted))
        return scripted;
    const uchar type = uchar(request.at(0));
    // Identification is answered only to a frame of exactly 8 bytes.
    if (type == 0x14 && request.size() == 8)
        return {identification(address, model, version, crc, 2, 1)};
    // GI items go in order: binary inputs, group 7 points, then the extras. Example: 5 items with
    // interrogationSplit {2, 3} give ASDUs of 2 and 3 items, then a last ASDU with none. The last
    // ASDU is always sent.
    if (type == 0x07 && request.size() == 7) {
        QList<Item> items;
        for (const auto& input : qAsConst(binaryInputs))
            items << doublePoint(8, input.first, kKodValue, input.second);
        for (const Point& point : points.value(7))
            items << real(7, point.entry, kKodValue, point.value);
        items << interrogationExtras;
        QList<QByteArray> parts;
        for (const int count : qAsConst(interrogationSplit)) {
            parts << generic(0x09, address, 0x00, 0x04, items.mid(0, count));
            items = items.mid(count);
        }
        return parts << generic(0x09, address, 0x00, 0x04, items);
    }
    // answerDisturbance checks the frame length itself.
    if (type == 0x18 || type == 0x19)
        return answerDisturbance(request);
    // Generic frames carry INF in byte 5 and RII in byte 6. Only the first item decides the
    // answer.
    if (request.size() < 8)
        return {};
    QList<Item> items;
    if (!readItems(request, &items) || items.isEmpty())
        return {};
    const uchar inf = uchar(request.at(5));
    const uchar rii = uchar(request.at(6));
    if (type == 0x15) {
        // answerRecords passes silent reads on with false, so they are silenced here.
        if (silentReads.contains(readKey(items.first().group, items.first().kod)))
            return {};
        return answerRead(request, rii, items.first());
    }
    // Only writes whose cause byte 2 is 0x28 are answered.
    if (type == 0x0A && uchar(request.at(2)) == 0x28)
        return answerWrite(request, inf, rii, items);
    return {};
}

// A known group with an empty list answers with no items. So does a KOD other than value, factor,
// unit or name. Groups not in points get silence.
QList<QByteArray> ScriptedRelay::answerRead(const QByteArray& request, uchar rii, const Item& what)
{
    const uchar inf = uchar(request.at(5));
    const auto answer = [&](const QList<Item>& items) { return QList<QByteArray>{generic(0x2A, address, inf, rii, items)}; };
    switch (what.group) {
    case 0:
        if (what.entry == 3)
            return answerActiveGroupRead(inf, rii);
        return {};
    case 3:
        // Groups 4 and 5 always answer one fixed name at entry 1.
        return answer(settingItems(what.kod));
    case 4:
    case 5:
        return answer({text(what.group, 1, kKodName, QStringLiteral("desc"))});
    case 17:
        // Reports are numbered from 1 in list order, and only RII 6 is answered.
        if (rii == 6) {
            QList<Item> items;
            uchar entry = 1;
            for (const ReportRecord& record : qAsConst(reports))
                items << report(entry++, record);
            return answer(items);
        }
        return {};
    default:
        break;
    }
    if (!points.contains(what.group))
        return {};
    QList<Item> items;
    for (const Point& point : points.value(what.group)) {
        switch (what.kod) {
        case kKodName: items << text(what.group, point.entry, kKodName, point.name); break;
        case kKodUnit: items << text(what.group, point.entry, kKodUnit, point.unit); break;
        case kKodFactor: items << real(what.group, point.entry, kKodFactor, point.factor); break;
        case kKodValue:
            // The value is cut to a byte, so 2.0 goes out as 2.
            if (what.group == 14)
                items << doublePoint(14, point.entry, kKodValue, uchar(point.value));
            else
                items << real(what.group, point.entry, kKodValue, point.value);
            break;
        default: break;
        }
    }
    return answer(items);
}

// value is the first data byte, or 0 without data. Writes with INF 0xF9 are answered with cause
// 0x2C, others with 0x28, and the items are echoed unchanged.
QList<QByteArray> ScriptedRelay::answerWrite(const QByteArray& request, uchar inf, uchar rii, const QList<Item>& items)
{
    Q_UNUSED(request);
    const Item& first = items.first();
    const uchar value = first.data.isEmpty() ? 0 : uchar(first.data.at(0));
    // Writes with confirmation are confirmed, the others acknowledged, as they came.
    const auto echo = [&](uchar cot) { return QList<QByteArray>{generic(cot, address, inf, rii, items)}; };
    const uchar done = inf == 0xF9 ? 0x2C : 0x28;
    switch (first.group) {
    case 0:
        if (first.entry == 5)
            return answerPulseWrite(inf, rii, items);
        if (first.entry == 6 || first.entry == 16)
            return answerDeviceAction(inf, rii, items);
        // answerFaultRecord reads the stored selection to serve group 80 values.
        if (first.entry == 2)
            m_selectedSettingGroup = value;
        if (first.entry == 3) {
            // Example: writing group 3 when only 1 and 2 exist echoes 0x29 and leaves the active
            // group as it was.
            if (!settingGroups.contains(value))
                return echo(0x29);
            m_activeSettingGroup = value;
        }
        return echo(done);
    case 3:
        return answerSettingWrite(inf, rii, items);
    case 11:
        return answerBinaryOutput(inf, rii, items);
    case 14:
        // operator[] makes an empty group 14 when none exists, so the write is refused.
        for (Point& point : points[14]) {
            if (point.entry == first.entry) {
                point.value = value;
                return echo(0x28);
            }
        }
        return echo(0x29);
    case 17:
        // Only RII 0x6B stores the report type; other group 17 writes are just echoed.
        if (rii == 0x6B)
            m_reportType = first.entry;
        return echo(done);
    default:
        return {};
    }
}

// Only 11-byte frames are answered. The fan is little-endian in bytes 8 and 9, so bytes 02 01 give
// 0x0102. The channel is byte 10. When faultRecord.stepwise is set, answerFaultRecord claims these
// frames first.
QList<QByteArray> ScriptedRelay::answerDisturbance(const QByteArray& request)
{
    if (request.size() != 11)
        return {};
    const uchar order = uchar(request.at(6));
    const quint16 fan = quint16(uchar(request.at(8)) | uchar(request.at(9)) << 8);
    const uchar acc = uchar(request.at(10));
    if (uchar(request.at(0)) == 0x19)
        return {}; // acknowledgements get no answer
    switch (order) {
    case 0x18: {
        Fault first;
        first.fan = 1;
        first.year = 2026;
        first.month = 12;
        first.day = 14;
        first.hour = 15;
        first.minute = 40;
        first.milliseconds = 20384;
        Fault second;
        second.fan = kFan;
        second.year = 2027;
        second.month = 2;
        second.day = 3;
        second.hour = 4;
        second.minute = 5;
        second.milliseconds = 6007;
        return {faultList(address, {first, second})};
    }
    case 0x01:
        // Echoes the fan that was asked for, whatever it is.
        return {faultSelected(address, fan, 7, 3, 600, 1000, 4, 5, 6007)};
    case 0x02:
        return {tagsReady(address, fan)};
    case 0x10:
        // Three ASDUs for one request: two of tags, then the end.
        return {tags(address, {{0, 1, 1}, {0, 2, 0}}), tags(address, {{120, 2, 1}}), tagsEnd(address, fan)};
    case 0x08:
        return {channelReady(address, fan, acc, 110.0f, 100.0f, 0.25f),
                channelValues(address, fan, acc, {100, -100, 32767, -32768}), channelEnd(address, fan, acc)};
    default:
        return {};
    }
}
