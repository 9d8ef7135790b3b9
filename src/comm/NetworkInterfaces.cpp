/*
 * Copies the system's interface list into plain structs, so code that takes a
 * NetworkInterfaceLister can be handed other lists.
 */
#include "NetworkInterfaces.h"

#include <QNetworkInterface>

QList<NetworkInterfaceInfo> systemNetworkInterfaces()
{
    QList<NetworkInterfaceInfo> result;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // Down and loopback interfaces are kept too; filtering is left to usable().
    for (const QNetworkInterface& iface : interfaces) {
        NetworkInterfaceInfo info;
        info.name = iface.name();
        info.up = iface.flags().testFlag(QNetworkInterface::IsUp);
        info.running = iface.flags().testFlag(QNetworkInterface::IsRunning);
        info.loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries)
            info.entries.append({entry.ip(), entry.netmask(), entry.broadcast()});
        result.append(info);
    }
    return result;
}
