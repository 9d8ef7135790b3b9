/*
 * Lets RecordsScript override parts of the relay before its other answers: report pages picked by
 * the last report selection, binary input and link names, and refusal or silence for some writes.
 * Every generic write with cause 0x28 is first logged in m_recordsSeen, answered or not, and
 * recordsSeen() returns a copy under the lock. Executed name writes are stored in
 * records.inputNames, so a later name read returns them.
 */
#include "ScriptedRelay.h"

#include <QMutexLocker>
#include <QTextCodec>

using namespace PeerAsdu;

namespace {

// kCotWrite checks a request's cause, and kCotWriteAck is the answer's cause; both are 0x28.
constexpr uchar kCotWrite = 0x28;
constexpr uchar kCotWriteAck = 0x28;
constexpr uchar kCotWriteNak = 0x29;
constexpr uchar kCotReadValid = 0x2A;
constexpr uchar kCotWriteConfirmed = 0x2C;
constexpr uchar kInfWriteConfirm = 0xF9;
constexpr uchar kKodName = 10;

constexpr uchar kReportGroup = 17;
constexpr uchar kReportPageRii = 0x6B;
constexpr uchar kReportClearRii = 0x6D;
constexpr uchar kReportReadRii = 6;
constexpr uchar kInputNameGroup = 49;
constexpr uchar kLinkGroup = 14;

// Entries are numbered from 1 in list order.
QList<Item> names(uchar group, const QStringList& list)
{
    QList<Item> items;
    uchar entry = 1;
    for (const QString& name : list)
        items << text(group, entry++, kKodName, name);
    return items;
}

// A name field as the device keeps it: GB2312, the padding blanks dropped.
QString storedName(const QByteArray& field)
{
    QByteArray bytes = field;
    // Only trailing blanks and NULs go, so "AB  " plus two NULs becomes "AB"; inner ones stay.
    while (bytes.endsWith(' ') || bytes.endsWith('\0'))
        bytes.chop(1);
    return QTextCodec::codecForName("GB2312")->toUnicode(bytes);
}

} // namespace

RecordsSeen ScriptedRelay::recordsSeen()
{
    QMutexLocker lock(&m_mutex);
    return m_recordsSeen;
}

// Runs first, under the relay's lock: true when it answered the request
// (an empty list: silence); false leaves it to the relay's other answers.
bool ScriptedRelay::answerRecords(const QByteArray& request, QList<QByteArray>* out)
{
    const uchar type = uchar(request.at(0));
    // true leaves out empty, so answers() returns silence; false leaves the GI to the ordinary
    // answer.
    if (type == 0x07)
        return records.silentInterrogation;
    QList<Item> items;
    if (request.size() < 8 || !readItems(request, &items) || items.isEmpty())
        return false;
    const uchar inf = uchar(request.at(5));
    const uchar rii = uchar(request.at(6));
    const Item& first = items.first();
    const auto answer = [&](uchar cot, const QList<Item>& answerItems) {
        *out = {generic(cot, address, inf, rii, answerItems)};
        return true;
    };

    if (type == 0x15) {
        // Silent reads go back to answers(), which silences them.
        if (silentReads.contains(readKey(first.group, first.kod)))
            return false;
        if (first.group == kReportGroup && rii == kReportReadRii && !records.reportPages.isEmpty()) {
            const auto& selections = m_recordsSeen.reportSelections;
            // The page is keyed by the last selection, or 0 when none was made. A missing key
            // answers with no items.
            const quint16 key = selections.isEmpty()
                                    ? 0
                                    : RecordsScript::pageKey(selections.last().first, selections.last().second);
            return answer(kCotReadValid, records.reportPages.value(key));
        }
        if (first.group == kInputNameGroup && first.kod == kKodName)
            return answer(kCotReadValid, names(kInputNameGroup, records.inputNames));
        if (first.group == kLinkGroup && first.kod == kKodName && records.linkNames)
            return answer(kCotReadValid, names(kLinkGroup, *records.linkNames));
        return false;
    }
    if (type != 0x0A || uchar(request.at(2)) != kCotWrite)
        return false;

    // Logging comes before the silence check, so silenced writes are still recorded.
    const uchar value = first.data.isEmpty() ? 0 : uchar(first.data.at(0));
    if (first.group == kReportGroup && rii == kReportPageRii)
        m_recordsSeen.reportSelections << qMakePair(first.entry, value);
    if (first.group == kReportGroup && rii == kReportClearRii)
        ++m_recordsSeen.reportClears;
    if (first.group == 0 && first.entry == 49)
        m_recordsSeen.languages << value;
    if (first.group == kInputNameGroup)
        m_recordsSeen.nameWrites << RecordsSeen::NameWrite{inf, items};
    if (first.group == kLinkGroup)
        m_recordsSeen.linkSwitches << qMakePair(first.entry, value);
    // Silence is keyed by group and RII.
    if (records.silentWrites.contains(RecordsScript::writeKey(first.group, rii))) {
        out->clear();
        return true;
    }

    if (first.group == kReportGroup && rii == kReportClearRii)
        return answer(records.refuseReportClear ? kCotWriteNak : kCotWriteConfirmed, items);
    if (first.group == kInputNameGroup) {
        using NameWrite = RecordsScript::NameWrite;
        // The confirm step (INF 0xF9) is answered 0x2C unless RefuseConfirm; only the execute step
        // can be refused by RefuseExecute or applied.
        if (inf == kInfWriteConfirm)
            return answer(records.nameWrite == NameWrite::RefuseConfirm ? kCotWriteNak : kCotWriteConfirmed, items);
        if (records.nameWrite == NameWrite::RefuseExecute)
            return answer(kCotWriteNak, items);
        for (const Item& item : qAsConst(items)) {
            if (item.group != kInputNameGroup || item.entry == 0)
                continue;
            // The list grows with empty names. Example: writing entry 4 into two names adds two,
            // so index 2 is empty and index 3 takes the name.
            while (records.inputNames.size() < item.entry)
                records.inputNames << QString();
            records.inputNames[item.entry - 1] = storedName(item.data);
        }
        return answer(kCotWriteAck, items);
    }
    // A refused link is refused only if group 14 has that entry. Otherwise false lets answerWrite
    // answer it.
    if (first.group == kLinkGroup && records.refusedLinks.contains(first.entry)) {
        for (const Point& point : points.value(kLinkGroup)) {
            if (point.entry == first.entry)
                return answer(kCotWriteNak, items);
        }
    }
    return false;
}
