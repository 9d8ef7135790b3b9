#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include "Patience.h"

#include <functional>

class PeerCore;

// One frame as the peer saw it, with the time since the peer was created.
struct PeerFrame
{
    QByteArray bytes;
    qint64 atMs = 0;
    quint16 senderPort = 0; // of a datagram
};

// One write of the peer: after delayMs, the bytes in splitParts pieces gapMs apart.
struct PeerReply
{
    QByteArray bytes;
    int delayMs = 0;
    int splitParts = 1;
    int gapMs = 0;
    bool dropLink = false; // then closes the link
};

// Plays the relay over real sockets and pseudo-terminals, from a thread of
// its own so that a test blocked in the program still gets its answers.
// It answers from literal bytes and whatever responder the test installs.
class RelayPeer : public QObject
{
    Q_OBJECT
public:
    // Given one request, what to write back (nothing: stay silent).
    using Responder = std::function<QList<PeerReply>(const QByteArray& request)>;
    // Length of the first whole frame in the buffer, 0 while incomplete.
    using Framer = std::function<int(const QByteArray& buffer)>;

    static QByteArray serialProbe();

    explicit RelayPeer(QObject* parent = nullptr);
    ~RelayPeer() override;

    // UDP: hears datagrams on 127.0.0.1:port.
    bool listenAnnouncements(quint16 port = 1032);
    QList<PeerFrame> announcements() const;
    // Connect back to 127.0.0.1:port at the first hello heard; once, or
    // again: at each hello heard while no link is up.
    void setConnectBackOnHello(const QByteArray& hello, quint16 port, bool again = false);

    // TCP: connects to 127.0.0.1:port.
    void connectTo(quint16 port);
    // The address in 127/8 the peer connects from (a second host on
    // loopback); false, and nothing changes, for any other address.
    bool setLocalAddress(const QHostAddress& address);
    bool isLinkUp() const;

    // Serial: starts a socat pty pair, opens the peer's end raw and returns
    // the path of the program's end (empty on failure).
    QString openSerial();
    // What the peer writes when it receives the probe; empty: no answer.
    void setProbeReply(const QByteArray& reply);

    void setResponder(Responder responder);
    void setFramer(Framer framer);
    void setSilent(bool silent);

    // Unprompted writes on the current link.
    void send(const QByteArray& bytes);
    void sendReplies(const QList<PeerReply>& replies);
    // A slow reader: takes nothing off the TCP link for ms, so the
    // program's writes back up.
    void pauseReading(int ms);
    // Closes the link as a device that goes away would; reset: a TCP reset
    // instead of an orderly close.
    void dropLink(bool reset = false);

    QList<PeerFrame> received() const;
    void clearReceived();
    // Spins the caller's event loop until count frames were received.
    bool waitForReceived(int count, int timeoutMs = kPatienceMs) const;
    bool waitForAnnouncements(int count, int timeoutMs = kPatienceMs) const;
    bool waitForLink(bool up, int timeoutMs = kPatienceMs) const;

signals:
    void announcementReceived(QByteArray datagram);
    void frameReceived(QByteArray frame);
    void linkUp();
    void linkDown();

private:
    friend class PeerCore;
    void record(QList<PeerFrame>& list, const QByteArray& bytes, quint16 senderPort = 0);

    QThread m_thread;
    PeerCore* m_core = nullptr;
    mutable QMutex m_mutex;
    QList<PeerFrame> m_received;
    QList<PeerFrame> m_announcements;
    bool m_linkUp = false;
};

Q_DECLARE_METATYPE(PeerReply)
