#pragma once

#include <QHostAddress>
#include <QTcpServer>

// The local server the device connects to. It hands over nothing but the
// native descriptor; the receiver owns it from then on.
class TcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit TcpServer(QObject* parent = nullptr);

    // Where startListening listens; every local address unless set.
    void setListenAddress(const QHostAddress& address) { m_listenAddress = address; }

    bool startListening(quint16 port);
    void stopListening();

    // For a receiver that will not serve a descriptor: closes it, so the
    // device sees the connection end instead of an open but silent socket.
    static void closeDescriptor(qintptr descriptor);
    // The address the connection of a descriptor comes from, read before
    // any link adopts it; null when the descriptor is no connected socket.
    static QHostAddress peerAddress(qintptr descriptor);

signals:
    void nextDescriptor(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QHostAddress m_listenAddress{QHostAddress::Any};
};
