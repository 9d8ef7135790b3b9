/*
 * Sends the hello and the fixed block in turn, one per send-timer tick, to every target until
 * stop() or the single-shot stop timer ends the run. setTargetAddress picks the targets: one given
 * address, or the IPv4 broadcast address of each usable interface. bind() creates the sockets
 * lazily on the first tick of a run and pairs each socket with one target; stop() releases them.
 * setTargetAddress and bind() both read interfaces through the injectable lister.
 */
#include "UdpBroadcaster.h"

#include <QDebug>
#include <QUdpSocket>

namespace {

const QHostAddress kBroadcastAll(QHostAddress::Broadcast);

const NetworkAddressEntry* firstIpv4(const NetworkInterfaceInfo& iface)
{
    for (const NetworkAddressEntry& entry : iface.entries) {
        if (entry.ip.protocol() == QAbstractSocket::IPv4Protocol)
            return &entry;
    }
    return nullptr;
}

bool sameNetwork(const NetworkAddressEntry& entry, const QHostAddress& target)
{
    const quint32 mask = entry.netmask.toIPv4Address();
    return (entry.ip.toIPv4Address() & mask) == (target.toIPv4Address() & mask);
}

} // namespace

QByteArray UdpBroadcaster::defaultHello()
{
    QByteArray hello("I am KVMR of MORVA!!");
    hello[0] = char(0xFF);
    return hello;
}

QByteArray UdpBroadcaster::block()
{
    return QByteArray::fromHex("FF 00 00 00 00 00 00 00 00 31 31"
                               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

UdpBroadcaster::UdpBroadcaster(QObject* parent)
    : QObject(parent)
    , m_sendTimer(this)
    , m_stopTimer(this)
    , m_hello(defaultHello())
    , m_block(block())
{
    m_sendTimer.setInterval(kIntervalMs);
    connect(&m_sendTimer, &QTimer::timeout, this, &UdpBroadcaster::sendDatagram);
    connect(&m_stopTimer, &QTimer::timeout, this, &UdpBroadcaster::handleTimeout);
}

void UdpBroadcaster::setTargetAddress(const QString& address)
{
    // Targets are rebuilt on each call, but the sockets of a running broadcast keep their old
    // targets until the next bind().
    m_targets.clear();
    if (!address.trimmed().isEmpty()) {
        m_broadcast = false;
        m_targets.append(QHostAddress(address.trimmed()));
        qDebug().noquote() << "Target address set to:" << address;
        return;
    }

    m_broadcast = true;
    const QList<NetworkInterfaceInfo> interfaces = m_interfaces();
    for (const NetworkInterfaceInfo& iface : interfaces) {
        if (!iface.usable())
            continue;
        for (const NetworkAddressEntry& entry : iface.entries) {
            if (entry.ip.protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast.isNull()) {
                m_targets.append(entry.broadcast);
                qDebug().noquote() << "Added broadcast address:" << entry.broadcast.toString();
            }
        }
    }
    // With no interface broadcast address the limited broadcast address is used, and bind()
    // matches it against the first IPv4 entry of every interface.
    if (m_targets.isEmpty()) {
        m_targets.append(kBroadcastAll);
        qWarning() << "No suitable broadcast address found, fallback to 255.255.255.255";
    }
}

void UdpBroadcaster::setHello(const QByteArray& hello)
{
    m_hello = hello;
}

void UdpBroadcaster::setTimeout(int ms)
{
    m_autoStopMs = ms;
}

void UdpBroadcaster::setPort(quint16 port)
{
    m_port = port;
}

void UdpBroadcaster::setInterval(int ms)
{
    m_sendTimer.setInterval(ms);
}

void UdpBroadcaster::start()
{
    // A second start() while running neither restarts the auto-stop time nor resets the
    // alternation.
    if (m_sendTimer.isActive())
        return;
    m_sendCount = 0;
    m_sendTimer.start();
    m_stopTimer.setSingleShot(true);
    m_stopTimer.start(m_autoStopMs);
    qDebug() << "Udp broadcaster start working.";
}

void UdpBroadcaster::stop()
{
    if (!m_sendTimer.isActive()) {
        qDebug() << "Udp broadcaster already stopped.";
        return;
    }
    m_sendTimer.stop();
    m_stopTimer.stop();
    clearSockets();
    qDebug() << "Udp broadcaster stop working.";
}

void UdpBroadcaster::sendDatagram()
{
    // Sockets are made on the first tick after start(), since stop() drops them; if every bind
    // fails the list stays empty and binding is tried again on the next tick.
    if (m_sockets.isEmpty())
        bind();

    // Even counts send the hello and odd ones the block; start() resets the count, so each run
    // begins with the hello.
    const QByteArray payload = (m_sendCount % 2 == 0) ? m_hello : m_block;
    for (const auto& pair : qAsConst(m_sockets)) {
        if (pair.first->writeDatagram(payload, pair.second, m_port) > 0) {
            // Emitted once per socket that accepted the datagram, so one tick may emit several
            // times or not at all.
            emit dataSent(payload);
            qDebug().noquote() << "Send UDP to" << pair.second.toString() << ":" << m_port;
        }
    }
    ++m_sendCount;
}

void UdpBroadcaster::handleTimeout()
{
    stop();
    emit timeout();
    qDebug().nospace() << "Udp broadcaster auto stopped due to timeout (" << m_autoStopMs << "ms).";
}

QUdpSocket* UdpBroadcaster::bindSocket(const QHostAddress& local)
{
    auto* socket = new QUdpSocket(this);
    if (socket->bind(local, m_localPort))
        return socket;
    // The event loop frees the failed socket later, and the caller moves on to the next interface.
    socket->deleteLater();
    return nullptr;
}

void UdpBroadcaster::bind()
{
    clearSockets();

    QList<NetworkInterfaceInfo> usable;
    const QList<NetworkInterfaceInfo> interfaces = m_interfaces();
    for (const NetworkInterfaceInfo& iface : interfaces) {
        if (iface.usable())
            usable.append(iface);
    }

    for (const QHostAddress& target : qAsConst(m_targets)) {
        bool bound = false;

        // Singlecast first tries the first usable interface named eth* or en* that has an IPv4
        // address, and binds only there.
        if (!m_broadcast) {
            for (const NetworkInterfaceInfo& iface : qAsConst(usable)) {
                if (!iface.name.startsWith(QLatin1String("eth")) && !iface.name.startsWith(QLatin1String("en")))
                    continue;
                const NetworkAddressEntry* entry = firstIpv4(iface);
                if (!entry)
                    continue;
                if (QUdpSocket* socket = bindSocket(entry->ip)) {
                    m_sockets.append({socket, target});
                    qDebug().noquote() << "[INFO] Bound singlecast to Ethernet interface"
                                       << entry->ip.toString() << "-> target:" << target.toString();
                    bound = true;
                    break;
                }
            }
        }

        // This pass runs even after the Ethernet bind above. On each usable interface it binds the
        // first matching IPv4 entry: the limited broadcast address matches any entry, a subnet
        // broadcast or unicast target only an entry on its network.
        for (const NetworkInterfaceInfo& iface : qAsConst(usable)) {
            const NetworkAddressEntry* match = nullptr;
            for (const NetworkAddressEntry& entry : iface.entries) {
                if (entry.ip.protocol() != QAbstractSocket::IPv4Protocol)
                    continue;
                if (target == kBroadcastAll || sameNetwork(entry, target)) {
                    match = &entry;
                    break;
                }
            }
            if (!match)
                continue;
            if (QUdpSocket* socket = bindSocket(match->ip)) {
                m_sockets.append({socket, target});
                qDebug().noquote() << "Bound socket on" << match->ip.toString()
                                   << "-> target:" << target.toString();
                bound = true;
            }
        }

        if (bound)
            continue;
        // A socket on all IPv4 addresses is the last resort, used only when no interface bind
        // worked; if that fails too, the target has no socket until the next bind().
        auto* socket = new QUdpSocket(this);
        if (socket->bind(QHostAddress::AnyIPv4, m_localPort)) {
            m_sockets.append({socket, target});
            qDebug().noquote() << "Fallback bind AnyIPv4 -> target:" << target.toString();
        } else {
            qWarning().noquote() << "Fallback bind failed for target" << target.toString()
                                 << ", Error:" << socket->errorString();
            socket->deleteLater();
        }
    }
}

void UdpBroadcaster::clearSockets()
{
    for (const auto& pair : qAsConst(m_sockets)) {
        pair.first->close();
        pair.first->deleteLater();
    }
    m_sockets.clear();
}
