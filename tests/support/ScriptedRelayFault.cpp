/*
 * Runs the fault-record upload as a script when faultRecord.stepwise is set. Per-upload state
 * lives in m_faultProgress: the channel being sent, how many of its values went out, how many tag
 * answers were given, and whether a link drop is pending. Each step's answer goes through deliver,
 * which can apply the one scripted fault at the chosen step and channel. Apart from the
 * disturbance orders, it serves the analog and digital name reads, the group 3 values while group
 * 80 is selected, and a group 80 selection that is meant to fail.
 */
#include "ScriptedRelay.h"

#include <QMutexLocker>

// The fault record answered step by step (FaultRecordScript): each request
// of the upload gets the one answer that belongs to it. The caller of
// answerFaultRecord holds the lock; false leaves the request to the
// ordinary answers.

using namespace PeerAsdu;

namespace {

constexpr uchar kKodValue = 1;
constexpr uchar kKodName = 10;
constexpr uchar kCotReadValid = 0x2A;
constexpr uchar kDcParameterGroup = 80;

using Step = FaultRecordScript::Step;

// Flips every bit, so 0x0F becomes 0xF0, and the answer keeps its length but not its contents.
QByteArray inverted(const QByteArray& bytes)
{
    QByteArray garbled = bytes;
    for (char& byte : garbled)
        byte = char(~uchar(byte));
    return garbled;
}

} // namespace

// Reads and clears the flag under the lock, so a drop is reported once. responder calls it after
// answers() has released the lock.
bool ScriptedRelay::takeLinkDrop()
{
    QMutexLocker lock(&m_mutex);
    const bool drop = m_faultProgress.dropLink;
    m_faultProgress.dropLink = false;
    return drop;
}

// Returns true when it claims the request, even with nothing appended, which means silence.
bool ScriptedRelay::answerFaultRecord(const QByteArray& request, QList<QByteArray>* answers)
{
    FaultRecordScript& script = faultRecord;
    FaultRecordScript::Progress& progress = m_faultProgress;
    if (!script.stepwise || request.size() < 8)
        return false;

    // The answer of a step, or what the scripted fault makes of it.
    const auto deliver = [&](Step step, int channel, const QByteArray& answer) {
        // faultChannel 0 strikes on any channel. Clearing faultStep makes the fault one-shot.
        // Example: with ChannelValues on channel 2, the values of channel 1 pass, the first values
        // ASDU of channel 2 is hit, and later ones pass.
        const bool strikes = script.faultStep == step && (script.faultChannel == 0 || script.faultChannel == channel);
        if (!strikes) {
            answers->append(answer);
            return true;
        }
        script.faultStep = FaultRecordScript::NoStep;
        switch (script.fault) {
        // DropLink appends no answer, only the pending drop.
        case FaultRecordScript::DropLink: progress.dropLink = true; break;
        case FaultRecordScript::Short: answers->append(answer.left(FaultRecordScript::kShortLength)); break;
        case FaultRecordScript::Garbled: answers->append(inverted(answer)); break;
        case FaultRecordScript::Silent:
        case FaultRecordScript::NoFault: break;
        }
        return true;
    };

    const uchar type = uchar(request.at(0));
    if ((type == 0x18 || type == 0x19) && request.size() == 11) {
        const uchar order = uchar(request.at(6));
        const quint16 fan = quint16(uchar(request.at(8)) | uchar(request.at(9)) << 8);
        const int acc = uchar(request.at(10));
        // Channels are 1-based. 0, or any number beyond the list, is claimed and answered with
        // silence.
        const bool known = acc >= 1 && acc <= script.channels.size();
        if (type == 0x19) {
            // Only an acknowledgement with order 0x44 for a known channel does anything: it
            // restarts that channel and sends its ready answer.
            if (order != 0x44 || !known)
                return true;
            progress.channel = acc;
            progress.sent = 0;
            const FaultRecordScript::Channel& c = script.channels.at(acc - 1);
            return deliver(FaultRecordScript::ChannelReady, acc,
                           channelReady(address, fan, uchar(acc), c.primary, c.secondary, c.reference));
        }
        switch (order) {
        case 0x18:
            return deliver(FaultRecordScript::List, 0, faultList(address, script.list));
        case 0x01: {
            // A selection resets all progress, so a new upload starts again from the first tag
            // answer and no channel. A negative channelCount means the real channel count. A
            // non-zero selectedFan replaces the fan that was asked for.
            progress = FaultRecordScript::Progress();
            const int noc = script.channelCount < 0 ? script.channels.size() : script.channelCount;
            const quint16 answered = script.selectedFan ? script.selectedFan : fan;
            return deliver(FaultRecordScript::Selection, 0,
                           faultSelected(address, answered, script.nof, uchar(noc), script.elements, script.interval,
                                         script.hour, script.minute, script.msecond));
        }
        case 0x02:
            return deliver(FaultRecordScript::DataReady, 0, tagsReady(address, fan));
        case 0x10: {
            // Successive requests get the original states (entries from 1), then the changes, then
            // the end, then silence. Example: originalStates {1, 0} gives tags at entries 1 and 2.
            const int answer = progress.tagAnswer++;
            if (answer == 0) {
                QList<Tag> originals;
                for (int k = 0; k < script.originalStates.size(); ++k)
                    originals << Tag{0, uchar(k + 1), script.originalStates.at(k)};
                return deliver(FaultRecordScript::OriginalTags, 0, tags(address, originals));
            }
            if (answer == 1)
                return deliver(FaultRecordScript::ChangedTags, 0, tags(address, script.changes));
            if (answer == 2)
                return deliver(FaultRecordScript::TagsEnd, 0, tagsEnd(address, fan));
            return true;
        }
        case 0x08: {
            if (!known)
                return true;
            // Moving to another channel restarts its count.
            if (progress.channel != acc) {
                progress.channel = acc;
                progress.sent = 0;
            }
            const QList<qint16>& values = script.channels.at(acc - 1).values;
            if (progress.sent >= values.size())
                return deliver(FaultRecordScript::ChannelEnd, acc, channelEnd(address, fan, uchar(acc)));
            // Example: 5 values, 2 per ASDU: 2, 2 and 1 are sent, then the channel end on every
            // later request. qMax sends one value at a time when valuesPerAsdu is 0 or less.
            const QList<qint16> chunk = values.mid(progress.sent, qMax(1, script.valuesPerAsdu));
            progress.sent += chunk.size();
            return deliver(FaultRecordScript::ChannelValues, acc, channelValues(address, fan, uchar(acc), chunk));
        }
        default:
            return true;
        }
    }

    QList<Item> items;
    // Frames that fail to parse go on to the ordinary answers.
    if (!readItems(request, &items) || items.isEmpty())
        return false;
    const Item& first = items.first();
    const uchar inf = uchar(request.at(5));
    const uchar rii = uchar(request.at(6));
    const auto names = [&](Step step, uchar group, const QStringList& list) {
        QList<Item> answer;
        for (int i = 0; i < list.size(); ++i)
            answer << text(group, uchar(i + 1), kKodName, list.at(i));
        return deliver(step, 0, generic(kCotReadValid, address, inf, rii, answer));
    };
    if (type == 0x15 && first.kod == kKodName && first.group == 16)
        return names(FaultRecordScript::AnalogNames, 16, script.analogNames);
    // Group 17 names need RII 2, so report reads with RII 6 pass.
    if (type == 0x15 && first.kod == kKodName && first.group == 17 && rii == 2)
        return names(FaultRecordScript::DigitalNames, 17, script.digitalNames);
    // The values are numbered from 1 in dcValues order.
    if (type == 0x15 && first.group == 3 && first.kod == kKodValue && m_selectedSettingGroup == kDcParameterGroup) {
        QList<Item> answer;
        for (int i = 0; i < script.dcValues.size(); ++i)
            answer << real(3, uchar(i + 1), kKodValue, script.dcValues.at(i));
        return deliver(FaultRecordScript::GroupValues, 0, generic(kCotReadValid, address, inf, rii, answer));
    }
    // The selection of group 80 takes the ordinary way unless it is to fail.
    const bool selects80 = type == 0x0A && first.group == 0 && first.entry == 2 && !first.data.isEmpty()
        && uchar(first.data.at(0)) == kDcParameterGroup;
    // Only a selection that the script sets to fail is claimed. It stores the selection here,
    // since answerWrite no longer sees it. Otherwise false lets answerWrite store it.
    if (selects80 && script.faultStep == FaultRecordScript::GroupSelect) {
        m_selectedSettingGroup = kDcParameterGroup;
        return deliver(FaultRecordScript::GroupSelect, 0, generic(0x28, address, inf, rii, items));
    }
    return false;
}
