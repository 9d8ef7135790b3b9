#include "ScriptedRelay.h"

using namespace PeerAsdu;

// Reset (group 0 entry 6) and factory reset (entry 16): the write comes
// back with cause 0x28 when accepted, 0x29 when refused.
QList<QByteArray> ScriptedRelay::answerDeviceAction(uchar inf, uchar rii, const QList<Item>& items)
{
    if (!actionsAnswered)
        return {};
    const bool accepted = items.first().entry == 6 ? resetAccepted : factoryResetAccepted;
    return {generic(accepted ? 0x28 : 0x29, address, inf, rii, items)};
}
