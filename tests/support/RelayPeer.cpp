/*
 * Runs a simulated relay on its own thread so tests can drive it synchronously. RelayPeer is the
 * facade: each setter or action hops into that thread through runIn and waits there. The received
 * frames, announcements and link flag live in the facade behind its mutex, so any thread can read
 * them. PeerCore owns the link, which is either a TCP socket (opened directly or on a matching UDP
 * hello) or one end of a socat pty pair. Bytes it reads are buffered, cut by the framer, recorded,
 * and answered with timed writes that keep their order.
 */
#include "RelayPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

// Lives in the peer's thread and owns every socket and the pty.
class PeerCore : public QObject
{
public:
    explicit PeerCore(RelayPeer* facade)
        : m_facade(facade)
    {
        // Every recorded frame and every scheduled write is timed from this clock.
        m_clock.start();
    }

    ~PeerCore() override { closeLink(); }

    bool listenAnnouncements(quint16 port)
    {
        m_udp = new QUdpSocket(this);
        // ShareAddress and ReuseAddressHint let the port be bound alongside other sockets.
        if (!m_udp->bind(QHostAddress::LocalHost, port,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            qWarning("Relay peer: port %u is in use (%s)", unsigned(port), qPrintable(m_udp->errorString()));
            return false;
        }
        connect(m_udp, &QUdpSocket::readyRead, this, [this] { readAnnouncements(); });
        return true;
    }

    void connectTo(quint16 port)
    {
        // Only one link exists at a time: any TCP, pty or socat link is torn down first.
        closeLink();
        m_tcp = new QTcpSocket(this);
        connect(m_tcp, &QTcpSocket::connected, this, [this] { setLinkUp(true); });
        connect(m_tcp, &QTcpSocket::readyRead, this, [this] { onBytes(m_tcp->readAll()); });
        connect(m_tcp, &QTcpSocket::disconnected, this, [this] { setLinkUp(false); });
        if (!localAddress.isNull())
            m_tcp->bind(localAddress);
        // Returns at once; the link flag turns up only when connected fires.
        m_tcp->connectToHost(QHostAddress::LocalHost, port);
    }

    QString openSerial()
    {
        closeLink();
        m_ptyDir.reset(new QTemporaryDir);
        const QString peerLink = m_ptyDir->filePath(QStringLiteral("peer"));
        const QString progLink = m_ptyDir->filePath(QStringLiteral("prog"));
        m_socat = new QProcess(this);
        m_socat->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Under timeout, so a crashed test leaves nothing running.
        m_socat->start(QStringLiteral("timeout"),
                       {QStringLiteral("600"), QStringLiteral("socat"),
                        QStringLiteral("pty,rawer,link=") + peerLink,
                        QStringLiteral("pty,rawer,link=") + progLink});
        // Blocks the core thread, and through runIn the caller, until socat has made both pty
        // links or kPatienceMs passes. An empty path means failure.
        if (!m_socat->waitForStarted(kPatienceMs))
            return {};
        QDeadlineTimer deadline(kPatienceMs);
        while (!(QFileInfo::exists(peerLink) && QFileInfo::exists(progLink))) {
            if (deadline.hasExpired())
                return {};
            QThread::msleep(10);
        }
        const QString peerPath = QFileInfo(peerLink).symLinkTarget();
        const QString progPath = QFileInfo(progLink).symLinkTarget();

        m_fd = ::open(peerPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return {};
        termios tio{};
        tcgetattr(m_fd, &tio);
        // Sets raw mode on the peer's end too, so no byte is translated or held back for a line.
        cfmakeraw(&tio);
        tcsetattr(m_fd, TCSANOW, &tio);
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPty(); });
        // A pty link counts as up as soon as it is opened, since there is no connect handshake to
        // wait for.
        setLinkUp(true);
        return progPath;
    }

    void setConnectBackOnHello(const QByteArray& hello, quint16 port, bool again)
    {
        m_connectBackHello = hello;
        m_connectBackPort = port;
        m_connectBackAgain = again;
    }

    void dropLink(bool reset)
    {
        if (reset && m_tcp && m_tcp->state() == QAbstractSocket::ConnectedState) {
            // Linger on with a zero timeout makes the close that follows reset the connection
            // instead of ending it normally.
            const linger hard{1, 0};
            ::setsockopt(int(m_tcp->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        closeLink();
    }

    void pauseReading(int ms)
    {
        if (!m_tcp)
            return;
        // Caps the socket's read buffer at one byte for ms milliseconds, then lifts the cap (0
        // means unlimited) and passes on whatever the socket holds.
        m_tcp->setReadBufferSize(1);
        QTimer::singleShot(ms, this, [this] {
            // The link may have been closed or replaced during the pause.
            if (!m_tcp)
                return;
            m_tcp->setReadBufferSize(0);
            onBytes(m_tcp->readAll());
        });
    }

    void write(const QList<PeerReply>& replies)
    {
        // Pieces go out in order, each after the delays before it.
        qint64 at = 0;
        for (const PeerReply& reply : replies) {
            // Delays add up across replies, so each one counts from the previous reply's last
            // piece, not from now.
            at += reply.delayMs;
            // A reply is cut into no more pieces than it has bytes and never fewer than one, and
            // the last piece takes the remainder. Ten bytes with splitParts 3, delayMs 5 and gapMs
            // 2 go out as 3, 3 and 4 bytes at 5, 7 and 9 ms.
            const int parts = qMax(1, qMin(reply.splitParts, reply.bytes.size()));
            const int step = reply.bytes.size() / parts;
            for (int i = 0; i < parts; ++i) {
                const int from = i * step;
                const int len = (i == parts - 1) ? reply.bytes.size() - from : step;
                const QByteArray piece = reply.bytes.mid(from, len);
                if (i > 0)
                    at += reply.gapMs;
                schedule(at, piece);
            }
            if (reply.dropLink)
                scheduleDrop(at);
        }
    }

    // Sent only on a pty link, in answer to serialProbe(). An empty value leaves the probe
    // unanswered.
    QByteArray probeReply = QByteArray::fromHex("FD E1 59 45 53");
    RelayPeer::Responder responder;
    RelayPeer::Framer framer;
    // A silent peer still records and signals every frame but answers nothing.
    bool silent = false;
    QHostAddress localAddress;
    QElapsedTimer m_clock;

private:
    void schedule(qint64 atMs, const QByteArray& piece)
    {
        // Keep the order of writes even when several are due at once.
        const qint64 due = qMax(m_clock.elapsed() + atMs, m_lastDue);
        m_lastDue = due;
        const qint64 wait = qMax<qint64>(0, due - m_clock.elapsed());
        // Writes inline only when nothing is queued, so an immediate piece cannot overtake earlier
        // timed ones.
        if (wait == 0 && m_pending == 0) {
            writeRaw(piece);
            return;
        }
        ++m_pending;
        QTimer::singleShot(int(wait), Qt::PreciseTimer, this, [this, piece] {
            --m_pending;
            writeRaw(piece);
        });
    }

    void scheduleDrop(qint64 atMs)
    {
        // Never from inside the read that brought the request.
        const qint64 due = qMax(m_clock.elapsed() + atMs, m_lastDue);
        m_lastDue = due;
        ++m_pending;
        // Always goes through a timer, even with zero wait, because closeLink clears the buffer
        // and deletes the socket that onBytes may still be using.
        QTimer::singleShot(int(qMax<qint64>(0, due - m_clock.elapsed())), Qt::PreciseTimer, this, [this] {
            --m_pending;
            closeLink();
        });
    }

    void writeRaw(const QByteArray& bytes)
    {
        // TCP is used when connected and the pty otherwise; with neither, the bytes are dropped.
        if (m_tcp && m_tcp->state() == QAbstractSocket::ConnectedState) {
            m_tcp->write(bytes);
            m_tcp->flush();
        } else if (m_fd >= 0) {
            // A program slow to read holds the write back, it does not cut it.
            int done = 0;
            QDeadlineTimer deadline(kPatienceMs);
            while (done < bytes.size() && !deadline.hasExpired()) {
                // Retries partial writes, EAGAIN, EINTR and zero-byte writes every millisecond
                // until everything is out or the deadline passes. Any other error gives up on the
                // rest.
                const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n > 0)
                    done += int(n);
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    break;
                else
                    QThread::msleep(1);
            }
        }
    }

    void readAnnouncements()
    {
        while (m_udp->hasPendingDatagrams()) {
            QByteArray datagram(int(m_udp->pendingDatagramSize()), Qt::Uninitialized);
            quint16 senderPort = 0;
            m_udp->readDatagram(datagram.data(), datagram.size(), nullptr, &senderPort);
            // Each datagram is recorded with its sender port before any connect-back.
            m_facade->record(m_facade->m_announcements, datagram, senderPort);
            emit m_facade->announcementReceived(datagram);
            const bool linkBusy = m_tcp && m_tcp->state() != QAbstractSocket::UnconnectedState;
            // A one-shot connect-back clears its port when it fires. A repeating one skips hellos
            // while a TCP link is connecting or up, so that link is not replaced.
            if (m_connectBackPort != 0 && datagram == m_connectBackHello && !(m_connectBackAgain && linkBusy)) {
                const quint16 port = m_connectBackPort;
                if (!m_connectBackAgain)
                    m_connectBackPort = 0;
                connectTo(port);
            }
        }
    }

    void readPty()
    {
        char chunk[4096];
        QByteArray bytes;
        for (;;) {
            // Reads until the pty has no more data (EAGAIN). A read of zero or any other error
            // means the far end has closed.
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n > 0) {
                bytes.append(chunk, int(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            // The other end is gone.
            if (!bytes.isEmpty())
                onBytes(bytes);
            // Bytes read before the close have already been framed above.
            closeLink();
            return;
        }
        if (!bytes.isEmpty())
            onBytes(bytes);
    }

    void onBytes(const QByteArray& bytes)
    {
        m_buffer += bytes;
        for (;;) {
            // Without a framer, everything buffered is one frame. A result of 0 or less, or one
            // past the buffer's end, keeps the bytes for the next read. Several whole frames in
            // one read are handled in turn.
            const int len = framer ? framer(m_buffer) : m_buffer.size();
            if (len <= 0 || len > m_buffer.size())
                break;
            const QByteArray frame = m_buffer.left(len);
            m_buffer.remove(0, len);
            onFrame(frame);
        }
    }

    void onFrame(const QByteArray& frame)
    {
        // Recorded and signalled before the silent check, so tests see frames even from a silent
        // peer.
        m_facade->record(m_facade->m_received, frame);
        emit m_facade->frameReceived(frame);
        if (silent)
            return;
        // The probe is recognised only on a pty link; over TCP the same bytes go to the responder.
        if (m_fd >= 0 && frame == RelayPeer::serialProbe()) {
            if (!probeReply.isEmpty())
                write({PeerReply{probeReply}});
            return;
        }
        if (responder)
            write(responder(frame));
    }

    void setLinkUp(bool up)
    {
        {
            // The mutex covers only the flag, and the signals go out after it is released. A
            // repeated state emits nothing.
            QMutexLocker lock(&m_facade->m_mutex);
            if (m_facade->m_linkUp == up)
                return;
            m_facade->m_linkUp = up;
        }
        if (up)
            emit m_facade->linkUp();
        else
            emit m_facade->linkDown();
    }

    void closeLink()
    {
        if (m_tcp) {
            // Disconnecting first keeps abort's disconnected signal from re-entering setLinkUp.
            // deleteLater is used because this can run from the socket's own signal.
            m_tcp->disconnect(this);
            m_tcp->abort();
            m_tcp->deleteLater();
            m_tcp = nullptr;
        }
        if (m_notifier) {
            delete m_notifier;
            m_notifier = nullptr;
        }
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_socat) {
            // timeout passes SIGTERM on to socat; a SIGKILL would orphan it.
            m_socat->terminate();
            // Waits up to kPatienceMs for the exit and kills only if socat hangs.
            if (!m_socat->waitForFinished(kPatienceMs))
                m_socat->kill();
            delete m_socat;
            m_socat = nullptr;
        }
        m_ptyDir.reset();
        // A half-received frame never carries over into the next link.
        m_buffer.clear();
        setLinkUp(false);
    }

    RelayPeer* m_facade;
    QUdpSocket* m_udp = nullptr;
    QTcpSocket* m_tcp = nullptr;
    QProcess* m_socat = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<QTemporaryDir> m_ptyDir;
    int m_fd = -1;
    QByteArray m_buffer;
    QByteArray m_connectBackHello;
    quint16 m_connectBackPort = 0;
    bool m_connectBackAgain = false;
    // The latest due time handed out, which keeps writes and drops in order.
    qint64 m_lastDue = 0;
    // Timers not yet fired; while any remain, nothing is written inline.
    int m_pending = 0;
};

namespace {

template <typename F>
void runIn(QObject* core, F&& f)
{
    // BlockingQueuedConnection makes the caller wait until f has run in the core's thread, which
    // is what lets every facade lambda capture locals by reference. Calling it from the core's own
    // thread would deadlock.
    QMetaObject::invokeMethod(core, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

// Keeps the calling thread's event loop running, up to 10 ms at a time with 1 ms sleeps, so
// signals queued to the caller's objects are delivered while it waits.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace

QByteArray RelayPeer::serialProbe()
{
    return QByteArray::fromHex("EC B6 7B 1A 2F 14 3B 06 8B BE");
}

RelayPeer::RelayPeer(QObject* parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("relay-peer"));
    m_thread.start();
    // The core is created without a parent and then moved, since a QObject with a parent cannot
    // change thread.
    m_core = new PeerCore(this);
    m_core->moveToThread(&m_thread);
}

RelayPeer::~RelayPeer()
{
    // The core, and with it its sockets, is deleted inside its own thread before that thread is
    // stopped.
    runIn(m_core, [this] { delete m_core; });
    m_thread.quit();
    m_thread.wait();
}

bool RelayPeer::listenAnnouncements(quint16 port)
{
    bool ok = false;
    runIn(m_core, [&] { ok = m_core->listenAnnouncements(port); });
    return ok;
}

QList<PeerFrame> RelayPeer::announcements() const
{
    QMutexLocker lock(&m_mutex);
    return m_announcements;
}

void RelayPeer::setConnectBackOnHello(const QByteArray& hello, quint16 port, bool again)
{
    runIn(m_core, [&] { m_core->setConnectBackOnHello(hello, port, again); });
}

void RelayPeer::connectTo(quint16 port)
{
    runIn(m_core, [&] { m_core->connectTo(port); });
}

bool RelayPeer::setLocalAddress(const QHostAddress& address)
{
    if (!address.isInSubnet(QHostAddress::LocalHost, 8))
        return false;
    runIn(m_core, [&] { m_core->localAddress = address; });
    return true;
}

bool RelayPeer::isLinkUp() const
{
    QMutexLocker lock(&m_mutex);
    return m_linkUp;
}

QString RelayPeer::openSerial()
{
    QString path;
    runIn(m_core, [&] { path = m_core->openSerial(); });
    return path;
}

void RelayPeer::setProbeReply(const QByteArray& reply)
{
    runIn(m_core, [&] { m_core->probeReply = reply; });
}

void RelayPeer::setResponder(Responder responder)
{
    runIn(m_core, [&] { m_core->responder = std::move(responder); });
}

void RelayPeer::setFramer(Framer framer)
{
    runIn(m_core, [&] { m_core->framer = std::move(framer); });
}

void RelayPeer::setSilent(bool silent)
{
    runIn(m_core, [&] { m_core->silent = silent; });
}

void RelayPeer::send(const QByteArray& bytes)
{
    sendReplies({PeerReply{bytes}});
}

void RelayPeer::sendReplies(const QList<PeerReply>& replies)
{
    runIn(m_core, [&] { m_core->write(replies); });
}

void RelayPeer::pauseReading(int ms)
{
    runIn(m_core, [&] { m_core->pauseReading(ms); });
}

void RelayPeer::dropLink(bool reset)
{
    runIn(m_core, [&] { m_core->dropLink(reset); });
}

QList<PeerFrame> RelayPeer::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

void RelayPeer::clearReceived()
{
    QMutexLocker lock(&m_mutex);
    m_received.clear();
}

bool RelayPeer::waitForReceived(int count, int timeoutMs) const
{
    // Counts frames since the last clearReceived, not since this call.
    return spinUntil([&] { return received().size() >= count; }, timeoutMs);
}

bool RelayPeer::waitForAnnouncements(int count, int timeoutMs) const
{
    return spinUntil([&] { return announcements().size() >= count; }, timeoutMs);
}

bool RelayPeer::waitForLink(bool up, int timeoutMs) const
{
    return spinUntil([&] { return isLinkUp() == up; }, timeoutMs);
}

void RelayPeer::record(QList<PeerFrame>& list, const QByteArray& bytes, quint16 senderPort)
{
    QMutexLocker lock(&m_mutex);
    // Called from the core's thread; the timestamp is the core clock's elapsed time.
    list.append({bytes, m_core->m_clock.elapsed(), senderPort});
}
