#pragma once

#include "ConnectionInterface.h"

#include <QTcpSocket>

// Device link over a TCP socket that the device opened to our server. Each
// burst of received bytes is one dataReceived; the engine reassembles ASDUs.
class TcpConnection : public ConnectionInterface
{
    Q_OBJECT
public:
    static constexpr int kGatherGapMs = 10;
    // A peer that never pauses must not hold the worker: a burst is delivered
    // at this size or after this long, and gathering goes on from the event loop.
    static constexpr int kMaxBurstBytes = 256 * 1024;
    static constexpr int kMaxBurstMs = 200;
    // stop() lets queued frames leave while the peer takes them: a peer that
    // takes nothing for kCloseWaitMs is given up, and the flush ends after
    // kCloseBoundMs in all, however the peer drains.
    static constexpr int kCloseWaitMs = 3000;
    static constexpr int kCloseBoundMs = 10000;

    explicit TcpConnection(qintptr socketDescriptor, QObject* parent = nullptr);
    ~TcpConnection() override;

    void setBurstLimits(int maxBytes, int maxMs);
    // For tests: a longer gap than the default, so a loaded machine cannot split a burst.
    void setGatherGap(int ms) { m_gatherGapMs = ms; }
    void setCloseLimits(int waitMs, int boundMs)
    {
        m_closeWaitMs = waitMs;
        m_closeBoundMs = boundMs;
    }

public slots:
    void start() override;
    void sendData(QByteArray data) override;
    void stop() override;
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError socketError);

private:
    QTcpSocket m_socket;
    qintptr m_descriptor;
    QString m_peerAddress;
    bool m_readPending = false;

    int m_gatherGapMs = kGatherGapMs;
    int m_maxBurstBytes = kMaxBurstBytes;
    int m_maxBurstMs = kMaxBurstMs;
    int m_closeWaitMs = kCloseWaitMs;
    int m_closeBoundMs = kCloseBoundMs;
};
