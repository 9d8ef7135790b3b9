/*
 * Keeps each link with its worker thread and a serial number in a map keyed by id. addConnection
 * moves the link into a new thread, forwards its data as received(id, data) and removes it when it
 * reports disconnected. removeConnection and stopAllConnections both end in shutDown, which stops
 * the link in its own thread before joining the thread and deleting both.
 */
#include "ConnectionManager.h"

#include "ConnectionInterface.h"

#include <QDebug>
#include <QThread>

ConnectionManager::ConnectionManager(QObject* parent)
    : QObject(parent)
{
    // Registered so both types can travel through queued signals and invokeMethod across threads.
    qRegisterMetaType<ConnectionInterface*>("ConnectionInterface*");
    qRegisterMetaType<ConnectionType>("ConnectionType");
}

ConnectionManager::~ConnectionManager()
{
    stopAllConnections();
}

void ConnectionManager::addConnection(const QString& id, ConnectionInterface* connection)
{
    // Any link already under this id is shut down first, so at most one entry per id exists.
    removeConnection(id);

    Entry entry;
    entry.thread = new QThread;
    entry.connection = connection;
    entry.serial = m_nextSerial++;
    // Moved before the thread starts, so start runs in the worker once started fires.
    connection->moveToThread(entry.thread);

    const quint64 serial = entry.serial;
    connect(entry.thread, &QThread::started, connection, &ConnectionInterface::start);
    // The lambda has this as its context, so it runs in the manager's thread and tags the data
    // with the registration id rather than the link's own type text.
    connect(connection, &ConnectionInterface::dataReceived, this,
            [this, id](const QString&, const QByteArray& data) { emit received(id, data); });
    connect(connection, &ConnectionInterface::disconnected, this, [this, id, serial]() {
        // A link replaced under the same id may still report its end; only
        // the link that is registered now may remove the entry.
        const auto it = m_connections.constFind(id);
        // The first link under "TCP-5" has serial 1 and its replacement has serial 2; a late
        // disconnected from the first finds serial 2 and leaves the entry alone.
        if (it != m_connections.constEnd() && it->serial == serial)
            removeConnection(id);
    });

    m_connections.insert(id, entry);
    entry.thread->start(QThread::InheritPriority);
    logRemaining();
}

void ConnectionManager::removeConnection(const QString& id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    // The entry leaves the map before shutDown, so a disconnected emitted while stopping finds no
    // entry and cannot trigger a second removal.
    const Entry entry = it.value();
    m_connections.erase(it);
    shutDown(entry);
    logRemaining();
}

void ConnectionManager::stopAllConnections()
{
    // Works on a copy and clears the map first, for the same reason.
    const QMap<QString, Entry> entries = m_connections;
    m_connections.clear();
    for (const Entry& entry : entries)
        shutDown(entry);
}

void ConnectionManager::sendData(const QString& id, const QByteArray& frame)
{
    const auto it = m_connections.constFind(id);
    if (it == m_connections.constEnd()) {
        qWarning().noquote() << "No such connection:" << id;
        return;
    }
    // Called by name, so sendData must stay a slot; the frame is copied into the queued call and
    // written in the link's thread.
    QMetaObject::invokeMethod(it->connection, "sendData", Qt::QueuedConnection,
                              Q_ARG(QByteArray, frame));
}

QStringList ConnectionManager::connectionIds() const
{
    return m_connections.keys();
}

ConnectionInterface* ConnectionManager::connection(const QString& id) const
{
    // An unknown id yields a default Entry, so nullptr.
    return m_connections.value(id).connection;
}

void ConnectionManager::shutDown(const Entry& entry)
{
    // Blocks until stop has run in the link's thread; calling this from that thread itself would
    // deadlock.
    QMetaObject::invokeMethod(entry.connection, "stop", Qt::BlockingQueuedConnection);
    entry.thread->quit();
    // Joined before deleting, so neither the link nor its timers are destroyed while the thread
    // still runs.
    entry.thread->wait();
    delete entry.connection;
    delete entry.thread;
}

void ConnectionManager::logRemaining() const
{
    qDebug() << "Remaining connections:" << m_connections.size() << m_connections.keys();
}
