/*
 * Records every signal of one link as an Event, in the order they arrive. The constructor connects
 * each signal to add(), the queries read the list back by name or with its payloads, and waitFor
 * spins the event loop until enough events of a name have come.
 */
#include "LinkRecorder.h"

#include "ConnectionInterface.h"
#include "SerialConnection.h"

#include <QTest>

LinkRecorder::LinkRecorder(ConnectionInterface* link, QObject* parent)
    : QObject(parent)
{
    connect(link, &ConnectionInterface::dataSent, this,
            [this](const QString& type, const QByteArray& data) { add("dataSent", type, data); });
    connect(link, &ConnectionInterface::dataReceived, this,
            [this](const QString& type, const QByteArray& data) { add("dataReceived", type, data); });
    connect(link, &ConnectionInterface::errorOccurred, this,
            [this](const QString& type, const QString& error) { add("errorOccurred", type, error.toUtf8()); });
    connect(link, &ConnectionInterface::connected, this, [this] { add("connected"); });
    connect(link, &ConnectionInterface::disconnected, this, [this] { add("disconnected"); });
    connect(link, &ConnectionInterface::peerAddrReady, this,
            [this](const QString& address) { add("peerAddrReady", address); });
    // Only a serial link has openError; for any other link no such event can be recorded.
    if (auto* serial = qobject_cast<SerialConnection*>(link))
        connect(serial, &SerialConnection::openError, this, [this] { add("openError"); });
}

QStringList LinkRecorder::names() const
{
    QStringList result;
    for (const Event& event : m_events)
        result << event.name;
    return result;
}

QList<QByteArray> LinkRecorder::data(const QString& name) const
{
    QList<QByteArray> result;
    for (const Event& event : m_events) {
        if (event.name == name)
            result << event.data;
    }
    return result;
}

// Builds the whole name list on each call, and waitFor calls it on every poll.
int LinkRecorder::count(const QString& name) const
{
    return names().count(name);
}

// Counts are totals since the recorder was made, so a test waiting for a second event of a name
// passes count 2.
bool LinkRecorder::waitFor(const QString& name, int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return this->count(name) >= count; }, timeoutMs);
}

void LinkRecorder::add(const QString& name, const QString& type, const QByteArray& data)
{
    m_events.append({name, type, data});
}
