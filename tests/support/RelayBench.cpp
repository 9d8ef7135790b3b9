#include "RelayBench.h"

#include "LinkRecorder.h"
#include "PeerAsdu.h"
#include "TcpConnection.h"

#include <QSignalSpy>

RelayBench::RelayBench()
{
    peer.setFramer(&PeerAsdu::requestLength);
    peer.setResponder(relay.responder());
    m_server.setListenAddress(QHostAddress::LocalHost);
}

RelayBench::~RelayBench()
{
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
    m_linkId = id;
    return true;
}

QList<QByteArray> RelayBench::requests() const
{
    QList<QByteArray> frames;
    for (const PeerFrame& frame : peer.received())
        frames << frame.bytes;
    return frames;
}
