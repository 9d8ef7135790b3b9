/*
 * Answers the scripted device's setting traffic from settingGroups, always for the group in
 * m_selectedSettingGroup. settingItems builds a setting read's items for one KOD,
 * answerActiveGroupRead reports m_activeSettingGroup, and answerSettingWrite decodes group 3
 * writes, logs them in m_settingWrites and, on an accepted execute, stores the values back into
 * the points, so a later read shows them. setActiveSettingGroup and settingWrites take m_mutex.
 */
#include "ScriptedRelay.h"

#include <QMutexLocker>

#include <cstring>

// The scripted device's setting groups: the answers to the setting reads,
// the active group, and the group 3 writes of the settings pages.

using namespace PeerAsdu;

namespace {

constexpr uchar kKodValue = 1;
constexpr uchar kKodRange = 3;
constexpr uchar kKodPrecision = 5;
constexpr uchar kKodUnit = 9;
constexpr uchar kKodName = 10;

constexpr uchar kGddUnsigned = 3;

Item settingItem(uchar entry, uchar kod, uchar type, uchar size, uchar number, const QByteArray& data)
{
    Item item;
    item.group = 3;
    item.entry = entry;
    item.kod = kod;
    item.type = type;
    item.size = size;
    item.number = number;
    item.data = data;
    return item;
}

// A point of width 0 goes out as a real; otherwise its word goes out as an unsigned of width
// bytes: leftJustified cuts le32's four bytes to width or pads them with zeros, so width 2 keeps
// the first two.
Item valueItem(const ScriptedRelay::SettingPoint& s)
{
    if (s.width == 0)
        return real(3, s.entry, kKodValue, s.value);
    QByteArray bytes = le32(s.word);
    bytes = bytes.leftJustified(s.width, '\0', true);
    return settingItem(s.entry, kKodValue, kGddUnsigned, s.width, 1, bytes);
}

// Three forms: precisionText as text, a single one-byte unsigned when precisionLead is negative,
// or two one-byte elements, lead then precision, so lead 0 and precision 2 send 00 02 with number
// 2.
Item precisionItem(const ScriptedRelay::SettingPoint& s)
{
    if (!s.precisionText.isEmpty())
        return text(3, s.entry, kKodPrecision, s.precisionText);
    if (s.precisionLead < 0)
        return unsignedValue(3, s.entry, kKodPrecision, s.precision, 1);
    QByteArray bytes;
    bytes.append(char(s.precisionLead)).append(char(s.precision));
    return settingItem(s.entry, kKodPrecision, kGddUnsigned, 1, 2, bytes);
}

// An item the way the device reads it: by its own GDD.
ScriptedRelay::SettingWrite readWrite(uchar inf, const Item& item)
{
    ScriptedRelay::SettingWrite write;
    write.inf = inf;
    write.entry = item.entry;
    write.type = item.type;
    write.size = item.size;
    write.data = item.data;
    // Only a single value element of group 3 whose data is exactly size bytes is decoded; anything
    // else returns with value and readable as SettingWrite sets them.
    if (item.group != 3 || item.kod != kKodValue || item.number != 1 || item.data.size() != item.size)
        return write;
    const auto* p = reinterpret_cast<const uchar*>(item.data.constData());
    if ((item.type == 6 || item.type == 7) && item.size == 4) {
        const quint32 bits = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        write.value = double(value);
        write.readable = true;
    } else if (item.type == kGddUnsigned && item.size >= 1 && item.size <= 4) {
        quint32 value = 0;
        // Bytes are taken low first: size 2 with data 34 12 gives 0x12, then 0x1234, which is
        // 4660.
        for (int i = item.size - 1; i >= 0; --i)
            value = value << 8 | p[i];
        write.value = double(value);
        write.readable = true;
    }
    return write;
}

} // namespace

QList<Item> ScriptedRelay::settingItems(uchar kod) const
{
    QList<Item> items;
    for (const SettingPoint& s : settingGroups.value(m_selectedSettingGroup)) {
        // A value read skips noValue points and every other KOD skips valueOnly points; a selected
        // group missing from settingGroups, or a KOD not listed below, yields no items.
        if (kod == kKodValue ? s.noValue : s.valueOnly)
            continue;
        switch (kod) {
        case kKodName: items << text(3, s.entry, kod, s.name); break;
        case kKodUnit: items << text(3, s.entry, kod, s.unit); break;
        case kKodPrecision: items << precisionItem(s); break;
        case kKodRange:
            items << (s.malformedRange ? reals(3, s.entry, kod, {s.min, s.max})
                                       : reals(3, s.entry, kod, {s.min, s.max, s.step}));
            break;
        case kKodValue: items << valueItem(s); break;
        default: break;
        }
    }
    return items;
}

QList<QByteArray> ScriptedRelay::answerActiveGroupRead(uchar inf, uchar rii)
{
    return {generic(activeGroupCause, address, inf, rii, {unsignedValue(0, 3, kKodValue, m_activeSettingGroup, 1)})};
}

void ScriptedRelay::setActiveSettingGroup(uchar group)
{
    QMutexLocker lock(&m_mutex);
    m_activeSettingGroup = group;
}

QList<ScriptedRelay::SettingWrite> ScriptedRelay::settingWrites()
{
    QMutexLocker lock(&m_mutex);
    return m_settingWrites;
}

// A write the device cannot read, or for a group it does not have, is refused.
QList<QByteArray> ScriptedRelay::answerSettingWrite(uchar inf, uchar rii, const QList<Item>& items)
{
    const bool confirmStep = inf == 0xF9;
    QList<SettingWrite> writes;
    // Readable needs the selected group to exist and every item to decode; an empty item list to
    // an existing group counts as readable.
    bool readable = settingGroups.contains(m_selectedSettingGroup);
    for (const Item& item : items) {
        writes << readWrite(inf, item);
        readable = readable && writes.last().readable;
    }
    // Every write is logged before the answer is chosen, so silent and refused writes still show
    // in settingWrites.
    m_settingWrites << writes;

    const WriteAnswer answer = confirmStep ? confirmAnswer : executeAnswer;
    if (answer == WriteAnswer::Silent)
        return {};
    // Acknowledge echoes the items with 0x28 without checking them or storing any value.
    if (answer == WriteAnswer::Acknowledge)
        return {generic(0x28, address, inf, rii, items)};
    const bool accepted = readable && answer == WriteAnswer::Accept;
    // Values are stored only on an accepted execute, into every point with the write's entry: as a
    // float for width 0, otherwise truncated to a quint32 word.
    if (accepted && !confirmStep) {
        QList<SettingPoint>& points = settingGroups[m_selectedSettingGroup];
        for (const SettingWrite& write : qAsConst(writes)) {
            for (SettingPoint& point : points) {
                if (point.entry != write.entry)
                    continue;
                if (point.width == 0)
                    point.value = float(write.value);
                else
                    point.word = quint32(write.value);
            }
        }
    }
    // Refused gives 0x29, an accepted confirm 0x2C, an accepted execute 0x28; each answer echoes
    // the written items.
    const uchar cot = !accepted ? 0x29 : confirmStep ? 0x2C : 0x28;
    return {generic(cot, address, inf, rii, items)};
}
