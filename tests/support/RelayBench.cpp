/*
 * Wires a scripted relay to the program's own connection stack over loopback and lets tests see
 * what reached the relay. The peer frames incoming bytes with PeerAsdu::requestLength and answers
 * through the scripted relay. connectRelay must succeed before drain, because drain sends on the
 * stored link id. The barrier frames that drain sends are kept out of requests().
 */
#include "RelayBench.h"

#include "LinkRecorder.h"
#include "PeerAsdu.h"
#include "TcpConnection.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

RelayBench::RelayBench()
{
    peer.setFramer(&PeerAsdu::requestLength);
    peer.setResponder(relay.responder());
    m_server.setListenAddress(QHostAddress::LocalHost);
}

RelayBench::~RelayBench()
{
    // Stops the links while the recorder that watches one of them still exists.
    manager.stopAllConnections();
    delete m_recorder;
}

bool RelayBench::connectRelay(int timeoutMs)
{
    if (!m_server.isListening() && !m_server.startListening(0))
        return false;
    QSignalSpy descriptors(&m_server, &TcpServer::nextDescriptor);
    peer.connectTo(m_server.serverPort());
    if (!descriptors.wait(timeoutMs))
        return false;
    const qintptr descriptor = descriptors.first().first().value<qintptr>();
    auto* link = new TcpConnection(descriptor);
    // A repeated connect discards the previous link's recorder.
    delete m_recorder;
    m_recorder = new LinkRecorder(link);
    engine.setAddress(relay.address);
    IEC103MessageDispatcher* target = &engine;
    QObject::connect(link, &ConnectionInterface::dataReceived, &engine,
                     [target](const QString&, const QByteArray& data) { target->processData(data, false); });
    const QString id = tcpConnectionId(descriptor);
    manager.addConnection(id, link);
    if (!m_recorder->waitFor(QStringLiteral("connected"), 1, timeoutMs))
        return false;
    // Set only after the link reports connected, so isConnected stays false after any failure.
    m_linkId = id;
    return true;
}

QByteArray RelayBench::barrier()
{
    // A general interrogation of address 4.
    return QByteArray::fromHex("07 81 09 04 FE 00 04");
}

QList<QByteArray> RelayBench::requests() const
{
    QList<QByteArray> frames;
    for (const PeerFrame& frame : peer.received()) {
        if (frame.bytes != barrier())
            frames << frame.bytes;
    }
    return frames;
}

bool RelayBench::waitForRequests(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return requests().size() >= count; }, timeoutMs);
}

bool RelayBench::drain(int timeoutMs)
{
    const auto barriers = [this] {
        const QList<PeerFrame> frames = peer.received();
        return std::count_if(frames.begin(), frames.end(), [](const PeerFrame& f) { return f.bytes == barrier(); });
    };
    // Earlier barriers stay in the received list, so the wait compares counts instead of looking
    // for any barrier at all.
    const auto before = barriers();
    manager.sendData(m_linkId, barrier());
    return QTest::qWaitFor([&] { return barriers() > before; }, timeoutMs);
}
