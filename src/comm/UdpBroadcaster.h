#pragma once

#include "NetworkInterfaces.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>

class QUdpSocket;

// Announces the program by UDP so that a device connects back to our TCP
// server: every second, alternately the hello and the fixed block, to each
// target, until stopped or the auto-stop time has run out.
class UdpBroadcaster : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 1032;
    static constexpr int kIntervalMs = 1000;
    static constexpr int kAutoStopMs = 15000;

    static QByteArray defaultHello();
    static QByteArray block();

    explicit UdpBroadcaster(QObject* parent = nullptr);

    void setTargetAddress(const QString& address);
    void setHello(const QByteArray& hello);
    void setTimeout(int ms);
    void setPort(quint16 port);
    void setInterval(int ms);
    // For tests: the local port to bind and the interface list to bind on.
    void setLocalPort(quint16 port) { m_localPort = port; }
    void setInterfaceLister(NetworkInterfaceLister lister) { m_interfaces = std::move(lister); }

    QList<QHostAddress> targets() const { return m_targets; }
    bool isBroadcastMode() const { return m_broadcast; }
    bool isRunning() const { return m_sendTimer.isActive(); }

    void start();
    void stop();

signals:
    void dataSent(QByteArray data);
    void timeout();

public slots:
    void sendDatagram();
    void handleTimeout();
    void bind();

private:
    QUdpSocket* bindSocket(const QHostAddress& local);
    void clearSockets();

    QList<QPair<QUdpSocket*, QHostAddress>> m_sockets;
    QTimer m_sendTimer;
    QTimer m_stopTimer;
    quint16 m_port = kPort;
    QByteArray m_hello;
    QByteArray m_block;
    int m_sendCount = 0;
    QList<QHostAddress> m_targets;
    bool m_broadcast = true;
    int m_autoStopMs = kAutoStopMs;
    quint16 m_localPort = kPort;
    NetworkInterfaceLister m_interfaces = systemNetworkInterfaces;
};
