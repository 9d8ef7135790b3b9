#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Kind of an established device link.
enum class ConnectionType { Serial = 0, Tcp = 1 };

// Ids under which the links are registered with the connection manager.
inline QString tcpConnectionId(qintptr descriptor) { return QStringLiteral("TCP-%1").arg(descriptor); }
inline QString serialConnectionId(const QString& portName) { return QStringLiteral("Serial-%1").arg(portName); }

// One device link. Lives in a worker thread of its own; the GUI side reaches
// it only through queued calls and its signals.
class ConnectionInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConnectionInterface() override = default;

signals:
    // type is "TCP" for a TCP link and the port name for a serial link.
    void dataSent(QString type, QByteArray data);
    void dataReceived(QString type, QByteArray data);
    void errorOccurred(QString type, QString error);
    void connected();
    void disconnected();
    void peerAddrReady(QString);

public slots:
    virtual void sendData(QByteArray data) = 0;
    virtual void start();
    virtual void stop();

protected:
    static QString currentThreadText();
};

Q_DECLARE_METATYPE(ConnectionInterface*)
Q_DECLARE_METATYPE(ConnectionType)
