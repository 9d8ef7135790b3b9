#include "ScriptedRelay.h"

#include <QMutexLocker>

// What the measurement and binary output pages ask of the relay beyond
// plain reads: the pulse freeze and unfreeze (group 0 entry 5) and the
// binary output commands (group 11). Writes are acknowledged by echoing
// their items, as the relay does; the caller holds the lock.

using namespace PeerAsdu;

namespace {
constexpr uchar kCotWriteAck = 0x28;
constexpr uchar kCotWriteNak = 0x29;
constexpr uchar kFreeze = 1;
} // namespace

QList<QByteArray> ScriptedRelay::answerPulseWrite(uchar inf, uchar rii, const QList<Item>& items)
{
    const QByteArray& data = items.first().data;
    const bool freeze = !data.isEmpty() && uchar(data.at(0)) == kFreeze;
    if (freeze && !pulseFreezeAnswered)
        return {};
    return {generic(kCotWriteAck, address, inf, rii, items)};
}

QList<QByteArray> ScriptedRelay::answerBinaryOutput(uchar inf, uchar rii, const QList<Item>& items)
{
    const uchar entry = items.first().entry;
    if (silentBoEntries.contains(entry))
        return {};
    return {generic(boEntries.contains(entry) ? kCotWriteAck : kCotWriteNak, address, inf, rii, items)};
}

void ScriptedRelay::update(const std::function<void(ScriptedRelay&)>& change)
{
    QMutexLocker lock(&m_mutex);
    change(*this);
}
