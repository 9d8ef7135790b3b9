#pragma once

#include "ConnectionInterface.h"

#include <QSerialPort>
#include <QTimer>

// Device link over a serial port. Strict request and reply: the port is read
// only right after each write, blocking the worker until the reply is in.
class SerialConnection : public ConnectionInterface
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kGatherGapMs = 100;
    // A device that never pauses must not hold the worker: a reply is cut at
    // this size or after this long, and the rest is read after the next write.
    static constexpr int kMaxReplyBytes = 64 * 1024;
    static constexpr int kMaxReplyMs = 5000;

    // The probe sent when the port opens.
    static QByteArray probe();

    SerialConnection(const QString& portName, int baudRate, int readTimeoutMs,
                     QObject* parent = nullptr);
    ~SerialConnection() override;

    // For tests: shorter waits than the defaults above.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setReplyLimits(int maxBytes, int maxMs);
    void setGatherGap(int ms) { m_gatherGapMs = ms; }

signals:
    void openError();

public slots:
    void start() override;
    void sendData(QByteArray data) override;
    void stop() override;
    void onReadyRead();
    void handleConnectTimeout();

private slots:
    void onPortError(QSerialPort::SerialPortError error);

private:
    QSerialPort m_port;
    QString m_portName;
    int m_baudRate;
    int m_readTimeoutMs;
    bool m_established = false;
    QByteArray m_unsolicited;
    QTimer m_connectTimer;

    int m_connectTimeoutMs = kConnectTimeoutMs;
    int m_gatherGapMs = kGatherGapMs;
    int m_maxReplyBytes = kMaxReplyBytes;
    int m_maxReplyMs = kMaxReplyMs;
};
