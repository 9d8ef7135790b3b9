#pragma once

#include "ConnectionManager.h"
#include "Patience.h"
#include "IEC103MessageDispatcher.h"
#include "RelayPeer.h"
#include "ScriptedRelay.h"
#include "TcpServer.h"

#include <QString>

class LinkRecorder;

// Plays the main window's part for a page under test: the scripted relay
// connects over TCP on 127.0.0.1 to a server of its own, the link runs under
// a connection manager, and its data feed an engine with the relay's
// address, as a stream, like the main window does.
class RelayBench
{
public:
    RelayBench();
    ~RelayBench();
    RelayBench(const RelayBench&) = delete;
    RelayBench& operator=(const RelayBench&) = delete;

    // Connects the relay; false when the link did not come up in time.
    bool connectRelay(int timeoutMs = kPatienceMs);
    bool isConnected() const { return !m_linkId.isEmpty(); }

    // What the main window does on a connect: the flag, then the connection.
    template <class Page>
    void attach(Page& page)
    {
        page.setConnected(true);
        page.setConnection(&manager, m_linkId, &engine);
    }

    QString linkId() const { return m_linkId; }
    // The requests the relay received since the last clear, in order; the
    // barriers of drain() left out.
    QList<QByteArray> requests() const;
    void clearRequests() { peer.clearReceived(); }
    // Spins until the relay has received count requests since the last clear.
    bool waitForRequests(int count, int timeoutMs = kPatienceMs) const;
    // Until every frame sent on the link so far has reached the relay: a
    // barrier sent after them, a request for an address the relay does not
    // have, which it leaves unanswered, has come.
    bool drain(int timeoutMs = kPatienceMs);
    static QByteArray barrier();

    ScriptedRelay relay; // before the peer, whose thread answers from it until it ends
    RelayPeer peer;
    ConnectionManager manager;
    IEC103MessageDispatcher engine;

private:
    TcpServer m_server;
    LinkRecorder* m_recorder = nullptr;
    QString m_linkId;
};
