#pragma once

#include "ConnectionManager.h"
#include "SerialConnection.h"
#include "TcpConnection.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UpgradeSession.h"

#include <QPointer>
#include <QStringList>

// A session on a real link, wired as the upgrade window wires it: its own
// server on 1064 and announcer with the upgrade hello, or a serial link with
// address 253; frames out through the manager, replies in from the link.
class UpgradeLinkRig : public QObject
{
public:
    UpgradeLinkRig()
    {
        server.setListenAddress(QHostAddress::LocalHost);
        // The peer holds port 1032 on this host: send from another port.
        announcer.setInterfaceLister([] { return QList<NetworkInterfaceInfo>{}; });
        announcer.setLocalPort(0);
        announcer.setInterval(100);
        connect(&session, &UpgradeSession::frameReady, this,
                [this](const QByteArray& frame) { manager.sendData(id, frame); });
        connect(&session, &UpgradeSession::logLine, this, [this](const QString& line) { log << line; });
        connect(&session, &UpgradeSession::progressChanged, this, [this](int value) { progress << value; });
        connect(&server, &TcpServer::nextDescriptor, this, [this](qintptr descriptor) { adopt(descriptor); });
    }

    bool startEthernet(const QString& address)
    {
        session.setDeviceAddress(address.section(QLatin1Char('.'), -1).toInt());
        if (!server.startListening(Upgrade::kListenPort))
            return false;
        announcer.setTargetAddress(address);
        announcer.setHello(buildUdpHello(session.deviceAddress()));
        announcer.start();
        return true;
    }

    // A server on a free port of 127.0.0.1 without an announcer, for a peer
    // told where to connect; 0 when it cannot listen.
    quint16 startDirect(int address)
    {
        session.setDeviceAddress(address);
        return server.startListening(0) ? server.serverPort() : 0;
    }

    void startSerial(const QString& port, int readTimeoutMs = Upgrade::kSerialReadTimeoutMs)
    {
        session.setDeviceAddress(Upgrade::kSerialAddress);
        const QString linkId = serialConnectionId(port);
        auto* serial = new SerialConnection(port, 115200, readTimeoutMs);
        connect(serial, &ConnectionInterface::connected, this,
                [this, linkId, serial] { onConnected(ConnectionType::Serial, linkId, serial); });
        manager.addConnection(linkId, serial);
    }

    int replies() const { return log.filter(QStringLiteral(" Received (")).size(); }

    UpgradeSession session;
    ConnectionManager manager;
    TcpServer server;
    UdpBroadcaster announcer;
    QString id;
    QPointer<ConnectionInterface> link;
    QStringList log;
    QList<int> progress;

private:
    void adopt(qintptr descriptor)
    {
        if (link) {
            TcpServer::closeDescriptor(descriptor);
            return;
        }
        const QString linkId = tcpConnectionId(descriptor);
        auto* tcp = new TcpConnection(descriptor);
        link = tcp;
        connect(tcp, &ConnectionInterface::connected, this,
                [this, linkId, tcp] { onConnected(ConnectionType::Tcp, linkId, tcp); });
        manager.addConnection(linkId, tcp);
    }

    void onConnected(ConnectionType type, const QString& linkId, ConnectionInterface* connection)
    {
        session.linkUp(type);
        if (type == ConnectionType::Tcp) {
            announcer.stop();
            server.stopListening();
        }
        id = linkId;
        link = connection;
        connect(connection, &ConnectionInterface::dataReceived, &session, &UpgradeSession::handleReply);
        connect(connection, &ConnectionInterface::disconnected, &session, &UpgradeSession::reset);
    }
};
