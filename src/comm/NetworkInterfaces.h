#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// What the announcer needs to know of the machine's network interfaces.
struct NetworkAddressEntry
{
    QHostAddress ip;
    QHostAddress netmask;
    QHostAddress broadcast;
};

struct NetworkInterfaceInfo
{
    QString name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    QList<NetworkAddressEntry> entries;

    // Up, running and not a loopback interface.
    bool usable() const { return up && running && !loopback; }
};

using NetworkInterfaceLister = std::function<QList<NetworkInterfaceInfo>()>;

// The interfaces as the system lists them, in its order.
QList<NetworkInterfaceInfo> systemNetworkInterfaces();
