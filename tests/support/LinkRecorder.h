#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Patience.h"

class ConnectionInterface;

// Receives a link's signals in the test's thread, queued as the GUI thread
// would, and keeps them in the order they came.
class LinkRecorder : public QObject
{
public:
    struct Event
    {
        QString name;   // "dataSent", "dataReceived", "errorOccurred", "connected", "disconnected", "peerAddrReady", "openError"
        QString type;   // the link's type text, or the peer address / error text
        QByteArray data;
    };

    explicit LinkRecorder(ConnectionInterface* link, QObject* parent = nullptr);

    QList<Event> events() const { return m_events; }
    QStringList names() const;
    QList<QByteArray> data(const QString& name) const;
    int count(const QString& name) const;
    bool waitFor(const QString& name, int count = 1, int timeoutMs = kPatienceMs) const;

private:
    void add(const QString& name, const QString& type = {}, const QByteArray& data = {});
    QList<Event> m_events;
};
