/*
 * Listens for device connections and hands each accepted native descriptor out through
 * nextDescriptor, without building a socket for it; static helpers read a descriptor's peer
 * address or close one no receiver takes.
 */
#include "TcpServer.h"

#include <QDebug>
#include <QTcpSocket>

#include <sys/socket.h>

TcpServer::TcpServer(QObject* parent)
    : QTcpServer(parent)
{
    // Registered so that nextDescriptor can carry the descriptor over a queued connection to
    // another thread.
    qRegisterMetaType<qintptr>("qintptr");
}

bool TcpServer::startListening(quint16 port)
{
    // Closing first lets a second call move the server to another port.
    stopListening();
    if (!listen(m_listenAddress, port)) {
        qWarning().noquote() << "Server start failed:" << errorString();
        return false;
    }
    qInfo() << "Server listening on port" << serverPort();
    return true;
}

void TcpServer::stopListening()
{
    if (isListening()) {
        close();
        qInfo() << "Server stopped listening.";
    } else {
        qInfo() << "Server was not listening.";
    }
}

void TcpServer::closeDescriptor(qintptr descriptor)
{
    QTcpSocket socket;
    if (socket.setSocketDescriptor(descriptor))
        socket.abort();
}

QHostAddress TcpServer::peerAddress(qintptr descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QHostAddress();
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    // A dual-stack server sees IPv4 peers as mapped IPv6 addresses.
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : peer;
}

void TcpServer::incomingConnection(qintptr descriptor)
{
    emit nextDescriptor(descriptor);
}
