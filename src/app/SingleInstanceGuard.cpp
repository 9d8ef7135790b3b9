#include "SingleInstanceGuard.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString SingleInstanceGuard::userKey(const QString& base, quint64 userId)
{
    return base + QStringLiteral("-u%1").arg(userId);
}

QString SingleInstanceGuard::userKey(const QString& base)
{
#ifdef Q_OS_UNIX
    return userKey(base, quint64(::getuid()));
#else
    // Named pipes are seen by every session; the user's name stands in for the id.
    return base + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#endif
}

SingleInstanceGuard::SingleInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent)
    , m_key(key)
{
    {
        // Connecting is the knock; the running copy reads nothing from it.
        QLocalSocket probe;
        probe.connectToServer(m_key, QIODevice::ReadWrite);
        if (probe.waitForConnected(kProbeTimeoutMs))
            return;
    }

    // A name left behind by a copy that crashed.
    QLocalServer::removeServer(m_key);
    m_server = new QLocalServer(this);
    if (!m_server->listen(m_key)) {
        qWarning().noquote() << "SingleInstanceGuard: Failed to start server:" << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::handleNewConnection);
    m_primary = true;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_key);
    }
}

void SingleInstanceGuard::handleNewConnection()
{
    if (QLocalSocket* socket = m_server->nextPendingConnection())
        socket->deleteLater();
    emit secondInstanceStarted();
}
