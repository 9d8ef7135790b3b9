#include "ConnectionManager.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "TcpConnection.h"
#include "TcpServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QByteArray kAsduA = QByteArray::fromHex("0A 81 2A 01 FE F1 00 01 04 00 0A");
const QByteArray kAsduB = QByteArray::fromHex("0A 81 2A 01 FE F1 00 02");
constexpr int kFrameBytes = 1024 * 1024;

int totalBytes(const QList<PeerFrame>& frames)
{
    int n = 0;
    for (const PeerFrame& frame : frames)
        n += frame.bytes.size();
    return n;
}

int totalBytes(const QList<QByteArray>& chunks)
{
    int n = 0;
    for (const QByteArray& chunk : chunks)
        n += chunk.size();
    return n;
}

// Holds the event loop of a link's thread from when it gets there until
// release() or the end of the scope.
class HeldThread
{
public:
    explicit HeldThread(QObject* context)
    {
        QMetaObject::invokeMethod(
            context, [entered = m_entered, go = m_go] {
                entered->release();
                go->acquire();
            },
            Qt::QueuedConnection);
    }
    ~HeldThread() { release(); }
    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;

    bool waitHeld() { return m_entered->tryAcquire(1, kPatienceMs); }
    void release()
    {
        if (!std::exchange(m_released, true))
            m_go->release();
    }

private:
    std::shared_ptr<QSemaphore> m_entered = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_go = std::make_shared<QSemaphore>();
    bool m_released = false;
};

using SteadyClock = std::chrono::steady_clock;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

int socketQueue(int fd, unsigned long request)
{
    int bytes = -1;
    return ::ioctl(fd, request, &bytes) == 0 ? bytes : -1;
}

// Reads a raw socket in its own thread at its own pace: up to budget bytes
// every periodMs, until the link closes or it has read limit bytes in all,
// when it stops reading. Notes the time of every read that brought bytes.
class Drainer
{
public:
    Drainer(int fd, int budget, int periodMs, qint64 limit = std::numeric_limits<qint64>::max())
        : m_periodMs(periodMs)
        , m_limit(limit)
        , m_thread([this, fd, budget] { run(fd, budget); })
    {
    }
    ~Drainer()
    {
        m_quit = true;
        m_thread.join();
    }
    Drainer(const Drainer&) = delete;
    Drainer& operator=(const Drainer&) = delete;

    qint64 total() const { return m_total; }
    // From now on every 10 ms, as fast as the budget lets it.
    void hurry() { m_periodMs = 10; }
    bool ended() const { return m_ended; }
    // Whether bytes came in a read after fromMs and before toMs (steadyMs).
    bool readBetween(qint64 fromMs, qint64 toMs) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::any_of(m_reads.begin(), m_reads.end(), [&](qint64 at) { return at > fromMs && at < toMs; });
    }

private:
    void run(int fd, int budget)
    {
        std::vector<char> buffer(static_cast<size_t>(budget));
        while (!m_quit && !m_ended) {
            for (int slept = 0; slept < m_periodMs && !m_quit; slept += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int room = int(qMin<qint64>(budget, m_limit - m_total));
            int taken = 0;
            while (taken < room) {
                const ssize_t n = ::recv(fd, buffer.data(), size_t(room - taken), MSG_DONTWAIT);
                if (n > 0) {
                    taken += int(n);
                    continue;
                }
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    m_ended = true;
                break;
            }
            if (taken > 0) {
                m_total += taken;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_reads.push_back(steadyMs());
            }
        }
    }

    std::atomic<int> m_periodMs;
    const qint64 m_limit;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_ended{false};
    std::atomic<qint64> m_total{0};
    mutable std::mutex m_mutex;
    std::vector<qint64> m_reads;
    std::thread m_thread;
};
} // namespace

class TestTcpConnection : public QObject
{
    Q_OBJECT

private:
    // The peer connected to our server, its descriptor adopted by a link
    // that runs under the manager.
    struct Linked
    {
        TcpServer server;
        RelayPeer peer;
        ConnectionManager manager;
        QPointer<TcpConnection> link;
        std::unique_ptr<LinkRecorder> recorder;
        QString id;
    };

    static qintptr acceptOne(TcpServer& server, RelayPeer& peer)
    {
        QSignalSpy descriptors(&server, &TcpServer::nextDescriptor);
        peer.connectTo(server.serverPort());
        if (!descriptors.wait(kPatienceMs))
            return -1;
        return descriptors.first().first().value<qintptr>();
    }

    static std::unique_ptr<Linked> connectLink()
    {
        auto l = std::make_unique<Linked>();
        l->server.setListenAddress(QHostAddress::LocalHost);
        if (!l->server.startListening(0))
            return nullptr;
        const qintptr descriptor = acceptOne(l->server, l->peer);
        if (descriptor < 0)
            return nullptr;
        l->link = new TcpConnection(descriptor);
        l->recorder = std::make_unique<LinkRecorder>(l->link);
        l->id = tcpConnectionId(descriptor);
        l->manager.addConnection(l->id, l->link);
        if (!l->recorder->waitFor("peerAddrReady"))
            return nullptr;
        return l;
    }

    // A link whose peer is a raw socket of the test's own, written to and
    // read from directly; the buffers given (bytes) are set on either side.
    struct RawLinked
    {
        ~RawLinked()
        {
            manager.stopAllConnections();
            if (client >= 0)
                ::close(client);
        }
        int client = -1;
        int descriptor = -1;
        ConnectionManager manager;
        QPointer<TcpConnection> link;
        std::unique_ptr<LinkRecorder> recorder;
        QString id;
    };

    static std::unique_ptr<RawLinked> connectRaw(int linkSendBuffer = 0, int peerReceiveBuffer = 0)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            return nullptr;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
            ::close(listener);
            return nullptr;
        }
        auto l = std::make_unique<RawLinked>();
        l->client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (peerReceiveBuffer > 0)
            ::setsockopt(l->client, SOL_SOCKET, SO_RCVBUF, &peerReceiveBuffer, sizeof peerReceiveBuffer);
        const bool connected = ::connect(l->client, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        l->descriptor = connected ? ::accept(listener, nullptr, nullptr) : -1;
        ::close(listener);
        if (l->descriptor < 0)
            return nullptr;
        if (linkSendBuffer > 0)
            ::setsockopt(l->descriptor, SOL_SOCKET, SO_SNDBUF, &linkSendBuffer, sizeof linkSendBuffer);
        l->link = new TcpConnection(l->descriptor);
        l->recorder = std::make_unique<LinkRecorder>(l->link);
        l->id = tcpConnectionId(l->descriptor);
        l->manager.addConnection(l->id, l->link);
        if (!l->recorder->waitFor("peerAddrReady"))
            return nullptr;
        return l;
    }

    // Written whole, synchronously, by the raw peer.
    static bool writeAll(int fd, const QByteArray& bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR)
                return false;
            done += qMax<ssize_t>(0, n);
        }
        return true;
    }

    // True once the link's socket took every byte the raw peer wrote: the
    // peer's side has all of them acknowledged, and none waits unread in
    // the link's. Looked at every millisecond, so the moment is seen at once.
    static bool waitTaken(const RawLinked& l)
    {
        QElapsedTimer waited;
        waited.start();
        while (socketQueue(l.client, SIOCOUTQ) != 0 || socketQueue(l.descriptor, FIONREAD) != 0) {
            if (waited.elapsed() > kPatienceMs)
                return false;
            QThread::msleep(1);
        }
        return true;
    }

    // Frames of 1 MiB queued on the link until it has taken all of them.
    template <class Link>
    static bool queueFrames(Link& l, int count)
    {
        const QByteArray frame(kFrameBytes, 'x');
        for (int i = 0; i < count; ++i)
            l.manager.sendData(l.id, frame);
        return l.recorder->waitFor("dataSent", count);
    }

private slots:
    void adoptsTheDescriptor()
    {
        LogCapture log;
        auto l = connectLink();
        QVERIFY(l);
        QCOMPARE(l->recorder->names(), QStringList({"connected", "peerAddrReady"}));
        QCOMPARE(l->recorder->events()[1].type, QString("127.0.0.1"));
        QVERIFY(l->id.startsWith("TCP-"));
        QCOMPARE(l->manager.connectionIds(), QStringList{l->id});
        QVERIFY(log.contains(QtInfoMsg, "TCP connection started: 127.0.0.1"));
        QVERIFY(log.contains(QtDebugMsg, "Tcp connection established."));
    }

    void burstsAreGathered_data()
    {
        QTest::addColumn<int>("gatherGapMs");
        QTest::addColumn<QList<PeerReply>>("writes");
        // Each write 50 ms after the link took the one before off its
        // socket, five times the 10 ms a link gathers within by default: a
        // link that waited ten times too long would join them.
        QTest::addColumn<bool>("apart");
        QTest::addColumn<QList<QByteArray>>("chunks");
        const int real = TcpConnection::kGatherGapMs;
        QTest::newRow("two asdus in one write")
            << real << QList<PeerReply>{{kAsduA + kAsduB}} << false << QList<QByteArray>{kAsduA + kAsduB};
        // A gap longer than the default, so that a busy machine cannot split the burst.
        QTest::newRow("pieces closer than the gap")
            << 300 << QList<PeerReply>{{kAsduA, 0, 4, 20}} << false << QList<QByteArray>{kAsduA};
        QTest::newRow("one asdu split by a longer gap")
            << real << QList<PeerReply>{{kAsduA.left(5)}, {kAsduA.mid(5)}} << true
            << QList<QByteArray>{kAsduA.left(5), kAsduA.mid(5)};
        QTest::newRow("two writes far apart")
            << real << QList<PeerReply>{{kAsduA}, {kAsduB}} << true << QList<QByteArray>{kAsduA, kAsduB};
    }

    void burstsAreGathered()
    {
        QFETCH(int, gatherGapMs);
        QFETCH(QList<PeerReply>, writes);
        QFETCH(bool, apart);
        QFETCH(QList<QByteArray>, chunks);
        std::unique_ptr<Linked> linked;
        std::unique_ptr<RawLinked> raw;
        LinkRecorder* recorder = nullptr;
        if (apart) {
            raw = connectRaw();
            QVERIFY(raw);
            QCOMPARE(gatherGapMs, TcpConnection::kGatherGapMs); // the link's own
            recorder = raw->recorder.get();
            for (int i = 0; i < writes.size(); ++i) {
                if (i > 0)
                    QThread::msleep(50);
                QVERIFY(writeAll(raw->client, writes.at(i).bytes));
                QVERIFY(waitTaken(*raw));
            }
        } else {
            linked = connectLink();
            QVERIFY(linked);
            linked->link->setGatherGap(gatherGapMs);
            recorder = linked->recorder.get();
            linked->peer.sendReplies(writes);
        }
        // Once every byte written came, no further chunk can follow.
        const int written = totalBytes(chunks);
        QVERIFY(QTest::qWaitFor([&] { return totalBytes(recorder->data("dataReceived")) >= written; }, kPatienceMs));
        QCOMPARE(recorder->data("dataReceived"), chunks);
        for (const auto& event : recorder->events()) {
            if (event.name == "dataReceived")
                QCOMPARE(event.type, QString("TCP"));
        }
    }

    void framesReachThePeer()
    {
        auto l = connectLink();
        QVERIFY(l);
        l->manager.sendData(l->id, kAsduA);
        l->manager.sendData(l->id, QByteArray());
        QVERIFY(l->recorder->waitFor("dataSent", 2));
        QCOMPARE(l->recorder->data("dataSent"), (QList<QByteArray>{kAsduA, QByteArray()}));
        QVERIFY(l->peer.waitForReceived(1));
        QCOMPARE(l->peer.received().first().bytes, kAsduA);
    }

    void peerCloseEndsTheLink()
    {
        LogCapture log;
        auto l = connectLink();
        QVERIFY(l);
        l->peer.dropLink();
        QVERIFY(l->recorder->waitFor("disconnected"));
        QTRY_VERIFY_WITH_TIMEOUT(l->manager.connectionIds().isEmpty(), kPatienceMs);
        QVERIFY(l->link.isNull());
        QVERIFY(log.contains(QtInfoMsg, "TCP connection disconnected."));
        QCOMPARE(l->recorder->count("disconnected"), 1);
    }

    void failedWriteIsNotReportedAsSent()
    {
        auto l = connectLink();
        QVERIFY(l);
        // Hold the worker so the reset is noticed only by the write itself:
        // the write is queued before the worker goes on.
        HeldThread worker(l->link);
        QVERIFY(worker.waitHeld());
        l->peer.dropLink(true);
        l->manager.sendData(l->id, kAsduA);
        worker.release();
        QVERIFY(l->recorder->waitFor("errorOccurred"));
        QVERIFY(l->recorder->data("errorOccurred").first().startsWith("Failed to send data"));
        QCOMPARE(l->recorder->count("dataSent"), 0);
        QVERIFY(l->recorder->waitFor("disconnected"));
        QTRY_VERIFY_WITH_TIMEOUT(l->manager.connectionIds().isEmpty(), kPatienceMs);
    }

    void framesQueuedBeforeStopAreFlushed()
    {
        auto l = connectLink();
        QVERIFY(l);
        // More than the socket buffers hold while the peer does not read.
        l->peer.pauseReading(500);
        const QByteArray frame(1024 * 1024, 'x');
        for (int i = 0; i < 16; ++i)
            l->manager.sendData(l->id, frame);
        l->manager.removeConnection(l->id);
        QVERIFY(l->link.isNull());
        QVERIFY(QTest::qWaitFor([&] { return totalBytes(l->peer.received()) >= 16 * frame.size(); }, kPatienceMs));
        QCOMPARE(totalBytes(l->peer.received()), 16 * frame.size());
        QVERIFY(l->peer.waitForLink(false));
    }

    // A peer that takes nothing while the link stops: the frames still queued
    // are given up after one wait, and the removal ends. The bound on the
    // whole flush is lifted, so only that wait can end it.
    void aPeerThatTakesNothingIsGivenUp()
    {
        LogCapture log;
        auto l = connectLink();
        QVERIFY(l);
        l->link->setCloseLimits(TcpConnection::kCloseWaitMs, 10 * kPatienceMs);
        l->peer.pauseReading(10 * kPatienceMs);
        QVERIFY(queueFrames(*l, 16));
        QElapsedTimer stopping;
        stopping.start();
        l->manager.removeConnection(l->id);
        const qint64 stopMs = stopping.elapsed();
        QVERIFY(l->link.isNull());
        QVERIFY2(stopMs < 20000, qPrintable(QStringLiteral("the removal took %1 ms").arg(stopMs)));
        QVERIFY(totalBytes(l->peer.received()) < 16 * kFrameBytes);
        QVERIFY(log.contains(QtWarningMsg, "bytes unsent."));
    }

    // A peer that takes part of the queue while the link stops, then nothing
    // more: the rest is given up one wait after it stalled, long before the
    // bound on the whole flush, which is raised here.
    void aPeerThatStallsMidwayIsGivenUp()
    {
        LogCapture log;
        auto l = connectRaw(16 * 1024, 64 * 1024);
        QVERIFY(l);
        l->link->setCloseLimits(TcpConnection::kCloseWaitMs, 3 * kPatienceMs);
        QVERIFY(queueFrames(*l, 16));
        // Its first read comes once the link is stopping.
        Drainer peer(l->client, 256 * 1024, 500, kFrameBytes);
        const qint64 stopAt = steadyMs();
        l->manager.removeConnection(l->id);
        const qint64 stoppedAt = steadyMs();
        QVERIFY(l->link.isNull());
        QVERIFY2(stoppedAt - stopAt < kPatienceMs, qPrintable(QStringLiteral("%1 ms").arg(stoppedAt - stopAt)));
        QVERIFY(peer.readBetween(stopAt, stoppedAt));
        QCOMPARE(peer.total(), qint64(kFrameBytes));
        QVERIFY(log.contains(QtWarningMsg, "bytes unsent."));
    }

    // A peer that drains slowly but steadily, for longer than one wait:
    // every queued byte reaches it before the link closes.
    void aSlowSteadyPeerGetsEverything()
    {
        LogCapture log;
        auto l = connectRaw(16 * 1024, 64 * 1024);
        QVERIFY(l);
        l->link->setCloseLimits(TcpConnection::kCloseWaitMs, 10 * kPatienceMs);
        Drainer peer(l->client, 32 * 1024, 40); // about 800 KiB/s
        QVERIFY(queueFrames(*l, 4));
        QElapsedTimer stopping;
        stopping.start();
        l->manager.removeConnection(l->id);
        const qint64 stopMs = stopping.elapsed();
        QVERIFY(l->link.isNull());
        QVERIFY(QTest::qWaitFor([&] { return peer.ended(); }, kPatienceMs));
        QCOMPARE(peer.total(), 4 * kFrameBytes);
        // The drain outlasted one wait, so a flush cut at the first would show.
        QVERIFY2(stopMs > TcpConnection::kCloseWaitMs, qPrintable(QStringLiteral("%1 ms").arg(stopMs)));
        QVERIFY(!log.contains(QtWarningMsg, "bytes unsent."));
    }

    // A peer that takes a little every second never stalls a whole wait
    // (16 MiB would take it two minutes), yet the flush ends within its
    // bound (10 s; checked with a generous limit), and the rest is given up.
    void aTricklingPeerIsGivenUpWithinTheBound()
    {
        LogCapture log;
        auto l = connectRaw(16 * 1024, 256 * 1024);
        QVERIFY(l);
        Drainer peer(l->client, 128 * 1024, 1000);
        QVERIFY(queueFrames(*l, 16));
        const qint64 stopAt = steadyMs();
        l->manager.removeConnection(l->id);
        const qint64 stoppedAt = steadyMs();
        QVERIFY(l->link.isNull());
        QVERIFY2(stoppedAt - stopAt < 30000, qPrintable(QStringLiteral("%1 ms").arg(stoppedAt - stopAt)));
        // It kept taking bytes past the first wait: the bound ended the flush.
        QVERIFY(peer.readBetween(stopAt + TcpConnection::kCloseWaitMs, stoppedAt));
        peer.hurry();
        QVERIFY(QTest::qWaitFor([&] { return peer.ended(); }, kPatienceMs));
        QVERIFY(peer.total() < 16 * kFrameBytes);
        QVERIFY(log.contains(QtWarningMsg, "bytes unsent."));
    }

    void endlessStreamDoesNotHoldTheWorker()
    {
        auto l = connectLink();
        QVERIFY(l);
        // 1 KiB every 2 ms for 6 s: the peer never pauses for 10 ms. The
        // frame is sent once the stream is coming in, seconds before its end.
        constexpr int kWrites = 3000;
        QList<PeerReply> stream;
        for (int i = 0; i < kWrites; ++i)
            stream << PeerReply{QByteArray(1024, char('a' + i % 26)), i == 0 ? 0 : 2};
        l->peer.sendReplies(stream);
        QVERIFY(l->recorder->waitFor("dataReceived"));
        l->manager.sendData(l->id, kAsduA);

        const auto receivedBytes = [&] {
            int n = 0;
            for (const QByteArray& chunk : l->recorder->data("dataReceived"))
                n += chunk.size();
            return n;
        };
        QVERIFY(QTest::qWaitFor([&] { return receivedBytes() == kWrites * 1024; }, kPatienceMs));
        for (const QByteArray& chunk : l->recorder->data("dataReceived"))
            QVERIFY(chunk.size() <= TcpConnection::kMaxBurstBytes);
        // The frame went out while the stream was still coming in.
        const QStringList names = l->recorder->names();
        QVERIFY(names.contains("dataSent"));
        QVERIFY2(names.indexOf("dataSent") < names.lastIndexOf("dataReceived"),
                 "the worker was held until the stream ended");
    }

    void badDescriptorFails()
    {
        ConnectionManager manager;
        auto* link = new TcpConnection(-1);
        LinkRecorder recorder(link);
        manager.addConnection(tcpConnectionId(-1), link);
        QVERIFY(recorder.waitFor("disconnected"));
        QCOMPARE(recorder.names(), QStringList({"errorOccurred", "disconnected"}));
        QCOMPARE(recorder.events()[0].type, QString("TCP"));
        QCOMPARE(recorder.events()[0].data, QByteArray("Failed to set socket descriptor"));
        QTRY_VERIFY_WITH_TIMEOUT(manager.connectionIds().isEmpty(), kPatienceMs);
    }

    void serverListening()
    {
        LogCapture log;
        TcpServer server;
        server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(server.startListening(0));
        const quint16 port = server.serverPort();
        QVERIFY(log.contains(QtInfoMsg, QStringLiteral("Server listening on port %1").arg(port)));

        // A port in use elsewhere.
        TcpServer other;
        other.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(!other.startListening(port));
        QVERIFY(log.contains(QtWarningMsg, "Server start failed:"));
        QVERIFY(!other.isListening());

        // Listening again first stops.
        log.clear();
        QVERIFY(server.startListening(0));
        QCOMPARE(log.messages(QtInfoMsg).first(), QString("Server stopped listening."));

        log.clear();
        server.stopListening();
        server.stopListening();
        QCOMPARE(log.messages(QtInfoMsg),
                 QStringList({"Server stopped listening.", "Server was not listening."}));
    }

    void peerAddressOfDescriptor_data()
    {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("from");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << "127.0.0.1";
        QTest::newRow("second host") << "127.0.0.1" << "127.0.0.2";
    }

    void peerAddressOfDescriptor()
    {
        QFETCH(QString, listen);
        QFETCH(QString, from);
        TcpServer server;
        server.setListenAddress(QHostAddress(listen));
        QVERIFY(server.startListening(0));
        RelayPeer peer;
        QVERIFY(peer.setLocalAddress(QHostAddress(from)));
        const qintptr descriptor = acceptOne(server, peer);
        QVERIFY(descriptor >= 0);
        const QHostAddress address = TcpServer::peerAddress(descriptor);
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
        QCOMPARE(address.toString(), from);
        // Reading the address leaves the connection to whoever adopts it.
        QVERIFY(peer.waitForLink(true));
        TcpServer::closeDescriptor(descriptor);
        QVERIFY(peer.waitForLink(false));
    }

    void peerAddressOfMappedPeer()
    {
        // A dual-stack socket sees an IPv4 peer as ::ffff:a.b.c.d; kept on
        // loopback by listening on the mapped 127.0.0.1.
        const int listener = ::socket(AF_INET6, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        const int off = 0;
        QCOMPARE(::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off), 0);
        sockaddr_in6 local{};
        local.sin6_family = AF_INET6;
        QCOMPARE(::inet_pton(AF_INET6, "::ffff:127.0.0.1", &local.sin6_addr), 1);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        QCOMPARE(::listen(listener, 1), 0);
        socklen_t length = sizeof local;
        QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length), 0);

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, ntohs(local.sin6_port));
        QVERIFY(client.waitForConnected(kPatienceMs));
        const int accepted = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        QVERIFY(accepted >= 0);
        const QHostAddress address = TcpServer::peerAddress(accepted);
        ::close(accepted);
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
        QCOMPARE(address.toString(), QString("127.0.0.1"));
    }

    void peerAddressOfNoConnection()
    {
        QVERIFY(TcpServer::peerAddress(-1).isNull());
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        QVERIFY(TcpServer::peerAddress(listening.socketDescriptor()).isNull());
    }

    void unservedDescriptorIsClosed()
    {
        TcpServer server;
        server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(server.startListening(0));
        RelayPeer peer;
        const qintptr descriptor = acceptOne(server, peer);
        QVERIFY(descriptor >= 0);
        QVERIFY(peer.waitForLink(true));
        TcpServer::closeDescriptor(descriptor);
        QVERIFY(peer.waitForLink(false));
    }
};

QTEST_GUILESS_MAIN(TestTcpConnection)
#include "tst_tcpconnection.moc"
