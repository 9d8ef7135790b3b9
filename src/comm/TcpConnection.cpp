#include "TcpConnection.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaEnum>

TcpConnection::TcpConnection(qintptr socketDescriptor, QObject* parent)
    : ConnectionInterface(parent)
    , m_socket(this)
    , m_descriptor(socketDescriptor)
{
}

TcpConnection::~TcpConnection()
{
    qDebug().noquote() << "TCP connection" << m_peerAddress << "destructed.";
}

void TcpConnection::setBurstLimits(int maxBytes, int maxMs)
{
    m_maxBurstBytes = maxBytes;
    m_maxBurstMs = maxMs;
}

void TcpConnection::start()
{
    ConnectionInterface::start();

    if (!m_socket.setSocketDescriptor(m_descriptor, QAbstractSocket::ConnectedState,
                                      QIODevice::ReadWrite)) {
        emit errorOccurred(QStringLiteral("TCP"), QStringLiteral("Failed to set socket descriptor"));
        emit disconnected();
        return;
    }
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        emit errorOccurred(QStringLiteral("TCP"), QStringLiteral("TCP connection failed to establish."));
        qWarning() << "TCP connection failed to establish.";
        emit disconnected();
        return;
    }

    const QString peer = m_socket.peerAddress().toString();
    emit connected();
    emit peerAddrReady(peer);
    qDebug() << "Tcp connection established.";
    connect(&m_socket, &QTcpSocket::readyRead, this, &TcpConnection::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TcpConnection::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TcpConnection::onError);
    m_peerAddress = peer;
    qInfo().noquote() << "TCP connection started:" << m_peerAddress;
    // Bytes that came with the connection raise no further readyRead.
    if (m_socket.bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TcpConnection::onReadyRead, Qt::QueuedConnection);
}

void TcpConnection::onReadyRead()
{
    m_readPending = false;
    QByteArray buffer;
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        buffer += m_socket.read(qMax<qint64>(0, m_maxBurstBytes - buffer.size()));
        if (buffer.size() >= m_maxBurstBytes || elapsed.elapsed() >= m_maxBurstMs)
            break;
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(m_gatherGapMs))
            break;
    }
    if (!buffer.isEmpty())
        emit dataReceived(QStringLiteral("TCP"), buffer);

    // Cut short by the limits: go on from the event loop, so queued sends run in between.
    if (m_socket.bytesAvailable() > 0 && !m_readPending) {
        m_readPending = true;
        QMetaObject::invokeMethod(this, &TcpConnection::onReadyRead, Qt::QueuedConnection);
    }
}

void TcpConnection::sendData(QByteArray data)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    const qint64 written = m_socket.write(data);
    if (written == data.size())
        m_socket.flush();
    // A write the socket refused, or one that ended the connection, did not go out.
    if (written != data.size() || m_socket.state() != QAbstractSocket::ConnectedState) {
        emit errorOccurred(QStringLiteral("TCP"),
                           QStringLiteral("Failed to send data: %1").arg(m_socket.errorString()));
        return;
    }
    emit dataSent(QStringLiteral("TCP"), data);
}

void TcpConnection::onDisconnected()
{
    emit disconnected();
    qInfo() << "TCP connection disconnected.";
}

void TcpConnection::onError(QAbstractSocket::SocketError socketError)
{
    if (socketError == QAbstractSocket::SocketTimeoutError)
        return;
    qWarning().noquote() << "Socket error:"
                         << QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(socketError)
                         << m_socket.errorString();
}

void TcpConnection::stop()
{
    ConnectionInterface::stop();
    m_socket.disconnectFromHost();
    qDebug() << "Tcp connection disconnected from host.";
    // Frames queued before stop() leave before the socket closes: the close
    // completes once they are written, which needs this thread's help. A
    // slow peer gets them while it keeps taking bytes; one that takes
    // nothing for a while, or is not done within the bound, is dropped.
    QElapsedTimer flushing;
    flushing.start();
    while (m_socket.state() != QAbstractSocket::UnconnectedState) {
        const qint64 left = m_socket.bytesToWrite();
        const qint64 remainingMs = m_closeBoundMs - flushing.elapsed();
        if (remainingMs <= 0)
            break;
        if (m_socket.waitForDisconnected(int(qMin<qint64>(m_closeWaitMs, remainingMs)))
            || m_socket.bytesToWrite() >= left)
            break;
    }
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        qWarning().noquote() << "TCP connection" << m_peerAddress << "closed with" << m_socket.bytesToWrite()
                             << "bytes unsent.";
    // The link is deleted from another thread once this one ends: release the socket here.
    m_socket.abort();
}
