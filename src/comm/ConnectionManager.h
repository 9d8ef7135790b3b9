#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class ConnectionInterface;
class QThread;

// Owns the device links under text ids and runs each in a worker thread of
// its own. Every request frame leaves the program through sendData.
class ConnectionManager : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionManager(QObject* parent = nullptr);
    ~ConnectionManager() override;

    // Takes ownership of the link and starts its thread. A link already
    // registered under the id is stopped and deleted first.
    void addConnection(const QString& id, ConnectionInterface* connection);
    // Blocks until the link's stop() has run after everything queued before,
    // then joins its thread and deletes it. Unknown ids do nothing.
    void removeConnection(const QString& id);
    void stopAllConnections();
    // Queues one frame into the link's thread; unknown ids are logged.
    void sendData(const QString& id, const QByteArray& frame);

    QStringList connectionIds() const;
    ConnectionInterface* connection(const QString& id) const;

signals:
    void received(QString id, QByteArray data);

private:
    struct Entry
    {
        QThread* thread = nullptr;
        ConnectionInterface* connection = nullptr;
        quint64 serial = 0; // tells a replaced link's late signals from the current one's
    };

    static void shutDown(const Entry& entry);
    void logRemaining() const;

    QMap<QString, Entry> m_connections;
    quint64 m_nextSerial = 1;
};
