#include "ConnectionManager.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "TcpConnection.h"
#include "TcpServer.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QByteArray kAsduA = QByteArray::fromHex("0A 81 2A 01 FE F1 00 01 04 00 0A");
const QByteArray kAsduB = QByteArray::fromHex("0A 81 2A 01 FE F1 00 02");

int totalBytes(const QList<PeerFrame>& frames)
{
    int n = 0;
    for (const PeerFrame& frame : frames)
        n += frame.bytes.size();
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
        QTest::addColumn<bool>("apart"); // each write after the link passed on the one before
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
        auto l = connectLink();
        QVERIFY(l);
        l->link->setGatherGap(gatherGapMs);
        if (apart) {
            for (int i = 0; i < writes.size(); ++i) {
                l->peer.sendReplies({writes.at(i)});
                QVERIFY(l->recorder->waitFor("dataReceived", i + 1));
            }
        } else {
            l->peer.sendReplies(writes);
        }
        // The chunks expected hold every byte written: no further one can follow.
        QVERIFY(l->recorder->waitFor("dataReceived", chunks.size()));
        QCOMPARE(l->recorder->data("dataReceived"), chunks);
        for (const auto& event : l->recorder->events()) {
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
    // are given up after a while, and the removal ends.
    void aPeerThatTakesNothingIsGivenUp()
    {
        auto l = connectLink();
        QVERIFY(l);
        l->peer.pauseReading(10 * kPatienceMs);
        const QByteArray frame(1024 * 1024, 'x');
        for (int i = 0; i < 16; ++i)
            l->manager.sendData(l->id, frame);
        l->manager.removeConnection(l->id);
        QVERIFY(l->link.isNull());
        QVERIFY(totalBytes(l->peer.received()) < 16 * frame.size());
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
