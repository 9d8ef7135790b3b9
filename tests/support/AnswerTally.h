#pragma once

#include "Patience.h"
#include "RelayPeer.h"

#include <QTest>

#include <atomic>

// What a peer wrote back and what of it reached the engine, so that a test
// can wait until every answer (and any stray one) was taken. Declare it
// before the peer: the peer's thread counts into it until the peer ends.
class AnswerTally
{
public:
    // The peer answers each request with what responder gives, counted.
    void respond(RelayPeer& peer, const RelayPeer::Responder& responder)
    {
        peer.setResponder([this, responder](const QByteArray& request) {
            const QList<PeerReply> replies = responder(request);
            for (const PeerReply& reply : replies)
                m_written += reply.bytes.size();
            ++m_answered;
            return replies;
        });
    }
    // Bytes the peer wrote unprompted.
    void wrote(qint64 bytes) { m_written += bytes; }
    // Bytes the engine took.
    void took(qint64 bytes) { m_taken += bytes; }

    // Until the peer answered requests requests and the engine took every byte it wrote.
    bool waitTaken(int requests) const
    {
        return QTest::qWaitFor([&] { return m_answered >= requests && m_taken >= m_written; }, kPatienceMs);
    }

private:
    std::atomic<int> m_answered{0};
    std::atomic<qint64> m_written{0};
    qint64 m_taken = 0;
};
