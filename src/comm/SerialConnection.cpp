/*
 * Runs one serial device link in its worker thread with blocking reads. start opens the port and
 * writes a fixed probe. Each sendData first keeps any unrequested bytes, writes the frame and then
 * calls onReadyRead, which gathers the reply until a byte limit, a time limit or a quiet gap ends
 * it. The first non-empty reply marks the link established and stops the connect timer, whose
 * timeout otherwise reports failure. Port errors and stop end the link with disconnected.
 */
#include "SerialConnection.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaEnum>

#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

template <typename Handle>
bool portHungUp(Handle handle)
{
#ifdef Q_OS_UNIX
    pollfd fd{handle, POLLIN, 0};
    // Polls without waiting: a hang-up, an error or an invalid descriptor counts as hung up;
    // anything else, and every non-Unix system, counts as not.
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    Q_UNUSED(handle);
    return false;
#endif
}

} // namespace

QByteArray SerialConnection::probe()
{
    // Fixed bytes written right after the port opens; any reply to them establishes the link.
    return QByteArray::fromHex("EC B6 7B 1A 2F 14 3B 06 8B BE");
}

SerialConnection::SerialConnection(const QString& portName, int baudRate, int readTimeoutMs,
                                   QObject* parent)
    : ConnectionInterface(parent)
    , m_port(this)
    , m_portName(portName)
    , m_baudRate(baudRate)
    , m_readTimeoutMs(readTimeoutMs)
    , m_connectTimer(this)
{
    // Single-shot, so the connect timeout fires at most once per start; the timer and the port
    // both have this object as parent, so moving the link to its thread moves them too.
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &SerialConnection::handleConnectTimeout);
}

SerialConnection::~SerialConnection()
{
    qDebug().noquote() << "Serial connection" << m_portName << "destructed.";
}

void SerialConnection::setReplyLimits(int maxBytes, int maxMs)
{
    // Stored unchecked; a byte limit of zero or less makes each gather end at once, with only the
    // unsolicited bytes.
    m_maxReplyBytes = maxBytes;
    m_maxReplyMs = maxMs;
}

void SerialConnection::start()
{
    // The timer starts before the port is opened, so it covers opening, the probe and the wait for
    // its reply.
    m_connectTimer.start(m_connectTimeoutMs);
    ConnectionInterface::start();

    m_port.setPortName(m_portName);
    m_port.setBaudRate(m_baudRate, QSerialPort::AllDirections);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    if (m_port.open(QIODevice::ReadWrite)) {
        // Sending the probe blocks this thread in onReadyRead for up to the read timeout plus the
        // gathering that follows.
        sendData(probe());
        // UniqueConnection keeps a repeated start from connecting the error slot twice.
        connect(&m_port, &QSerialPort::errorOccurred, this, &SerialConnection::onPortError,
                Qt::UniqueConnection);
        qInfo().noquote() << "Serial port opened:" << m_portName;
        return;
    }

    // Stopped so the timeout cannot report this failed link a second time.
    m_connectTimer.stop();
    emit openError();
    emit errorOccurred(m_portName, QStringLiteral("Failed to open port ") + m_portName);
    qWarning().noquote() << "Failed to open port" << m_portName;
    emit disconnected();
}

void SerialConnection::sendData(QByteArray data)
{
    if (!m_port.isOpen()) {
        qWarning() << "Unable to send data, connection has been closed.";
        return;
    }
    // Bytes the device sent on its own are reported with this request's reply.
    m_unsolicited += m_port.readAll();
    const qint64 written = m_port.write(data);
    m_port.flush();
    // When nothing was written, the kept bytes stay in m_unsolicited for the next request's reply.
    if (written <= 0)
        return;
    emit dataSent(m_portName, data);
    // No readyRead connection exists; the reply is read here, within the same call.
    onReadyRead();
}

void SerialConnection::onReadyRead()
{
    // The reply may have come in while the write was flushed.
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(m_readTimeoutMs))
        return;

    // The reply starts with the kept unsolicited bytes, which are cleared so they are reported
    // only once.
    QByteArray buffer = std::exchange(m_unsolicited, QByteArray());
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        // Reads at most what is left under the byte limit: with a limit of 256 and 10 kept bytes,
        // up to 246 more.
        buffer += m_port.read(qMax<qint64>(0, m_maxReplyBytes - buffer.size()));
        if (buffer.size() >= m_maxReplyBytes || elapsed.elapsed() >= m_maxReplyMs)
            break;
        // Between chunks it waits at most m_gatherGapMs; a longer pause ends the reply, while
        // pieces arriving closer together than that are joined into one.
        if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(m_gatherGapMs))
            break;
    }
    // Nothing kept and nothing read reports nothing and leaves the link unestablished.
    if (buffer.isEmpty())
        return;

    emit dataReceived(m_portName, buffer);
    // Only the first reply emits connected and the port name as the peer address.
    if (!m_established) {
        m_established = true;
        m_connectTimer.stop();
        emit connected();
        emit peerAddrReady(m_portName);
        qDebug() << "Serial connection established.";
    }
}

void SerialConnection::handleConnectTimeout()
{
    // A timeout already queued when the first reply arrived is ignored.
    if (m_established)
        return;
    qWarning() << "Connection timeout.";
    emit errorOccurred(m_portName, QStringLiteral("Connection timeout"));
    // disconnected is emitted before the port closes.
    emit disconnected();
    m_port.close();
}

void SerialConnection::onPortError(QSerialPort::SerialPortError error)
{
    // waitForReadyRead sets TimeoutError each time it waits in vain, so these errors are not
    // reported.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    const QString text = QStringLiteral("Serial error [%1]: %2").arg(m_portName, m_port.errorString());
    emit errorOccurred(m_portName, text);
    qWarning().noquote() << QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error) << text;
    // A port whose device went away can report its hang-up as a read error
    // at every turn of the event loop; it is gone like a resource error.
    const bool hungUp = error == QSerialPort::ReadError && portHungUp(m_port.handle());
    // Permission and resource errors end the link but leave the port open; only a hang-up closes
    // it here.
    if (error == QSerialPort::PermissionError || error == QSerialPort::ResourceError || hungUp) {
        if (hungUp)
            m_port.close();
        m_established = false;
        emit disconnected();
    }
}

void SerialConnection::stop()
{
    ConnectionInterface::stop();
    // Stopped here so the timer is not left registered with a finished thread.
    m_connectTimer.stop();
    if (m_port.isOpen()) {
        m_port.close();
        // Only an established link reports disconnected here, so stopping one that never replied
        // emits nothing.
        if (m_established)
            emit disconnected();
        m_established = false;
        qDebug() << "Serial connection closed.";
    }
}
