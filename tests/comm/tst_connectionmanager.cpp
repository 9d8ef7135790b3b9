/*
 * Exercises ConnectionManager with real TCP links accepted by one local TcpServer, and with a
 * serial link to a RelayPeer. Each link runs in its own thread, sends by id reach the peer, an
 * unknown id only warns on send, and removing, replacing or destroying stops links. acceptLink is
 * the shared path: it has a peer connect, takes the descriptor the server emits, and wraps it in a
 * new TcpConnection that the case then hands to the manager. The server starts listening once, in
 * initTestCase, and serves every case.
 */
#include "ConnectionManager.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "SerialConnection.h"
#include "TcpConnection.h"
#include "TcpServer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

class TestConnectionManager : public QObject
{
    Q_OBJECT

private:
    // Listening on port 0 lets the OS pick the port, which acceptLink reads through serverPort()
    // each time.
    TcpServer m_server;

    // A new TCP link from the given peer; not yet handed to a manager.
    TcpConnection* acceptLink(RelayPeer& peer, qintptr* descriptor = nullptr)
    {
        // The spy exists before the peer connects, so the descriptor signal cannot be missed.
        QSignalSpy descriptors(&m_server, &TcpServer::nextDescriptor);
        peer.connectTo(m_server.serverPort());
        // A timeout gives nullptr, so the caller's QVERIFY fails instead of a null link being
        // used.
        if (!descriptors.wait(kPatienceMs))
            return nullptr;
        const qintptr d = descriptors.first().first().value<qintptr>();
        if (descriptor)
            *descriptor = d;
        // The link is created in the test thread; once it is added, links[i]->thread() shows it
        // has moved to its own thread.
        return new TcpConnection(d);
    }

private slots:
    void initTestCase()
    {
        m_server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(m_server.startListening(0));
    }

    void eachLinkRunsInAThreadOfItsOwn()
    {
        // Written from the links' threads: declared before the manager, so
        // they outlive the links it stops and joins.
        std::atomic<QThread*> startedIn[2] = {nullptr, nullptr};
        std::atomic<QThread*> sentIn[2] = {nullptr, nullptr};
        RelayPeer peerA, peerB;
        ConnectionManager manager;
        // Guarded pointers let later checks tell whether the manager has already deleted a link.
        QPointer<TcpConnection> links[2];
        RelayPeer* peers[2] = {&peerA, &peerB};
        for (int i = 0; i < 2; ++i) {
            links[i] = acceptLink(*peers[i]);
            QVERIFY(links[i]);
            // With a direct connection the lambda runs in the emitting thread, which is what
            // records the link's thread; a queued one would record the test thread instead.
            connect(links[i], &ConnectionInterface::connected, links[i],
                    [&startedIn, i] { startedIn[i] = QThread::currentThread(); }, Qt::DirectConnection);
            connect(links[i], &ConnectionInterface::dataSent, links[i],
                    [&sentIn, i] { sentIn[i] = QThread::currentThread(); }, Qt::DirectConnection);
            manager.addConnection(QStringLiteral("link-%1").arg(i), links[i]);
        }
        for (int i = 0; i < 2; ++i)
            manager.sendData(QStringLiteral("link-%1").arg(i), QByteArray("frame"));
        QVERIFY(peerA.waitForReceived(1));
        QVERIFY(peerB.waitForReceived(1));
        // dataSent comes after the write, so the peer may see the bytes first.
        QVERIFY(QTest::qWaitFor([&] { return sentIn[0] && sentIn[1]; }, kPatienceMs));

        QVERIFY(startedIn[0] && startedIn[1]);
        // Two links must not share a thread.
        QVERIFY(startedIn[0] != startedIn[1]);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(startedIn[i] != QThread::currentThread());
            // Sending runs in the same thread as starting, and that thread owns the link object.
            QCOMPARE(sentIn[i].load(), startedIn[i].load());
            QCOMPARE(links[i]->thread(), startedIn[i].load());
        }
        // Ids are listed in the order they were added.
        QCOMPARE(manager.connectionIds(), QStringList({"link-0", "link-1"}));
    }

    void logsTheRemainingIds()
    {
        LogCapture log;
        RelayPeer peer;
        ConnectionManager manager;
        TcpConnection* link = acceptLink(peer);
        QVERIFY(link);
        manager.addConnection("TCP-7", link);
        // The log gives the count first, then each id in quotes.
        QVERIFY(log.contains(QtDebugMsg, "Remaining connections: 1 (\"TCP-7\")"));
        manager.removeConnection("TCP-7");
        QVERIFY(log.contains(QtDebugMsg, "Remaining connections: 0 ()"));
    }

    void unknownIdsChangeNothing()
    {
        LogCapture log;
        ConnectionManager manager;
        manager.removeConnection("nope");
        manager.stopAllConnections();
        // Removing an unknown id and stopping with no links are silent; only sendData warns.
        QVERIFY(log.messages().isEmpty());

        manager.sendData("nope", QByteArray("x"));
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"No such connection: nope"});
        QVERIFY(!manager.connection("nope"));
    }

    void frameAfterRemovalIsDropped()
    {
        LogCapture log;
        RelayPeer peer;
        ConnectionManager manager;
        TcpConnection* link = acceptLink(peer);
        QVERIFY(link);
        manager.addConnection("TCP-1", link);
        manager.removeConnection("TCP-1");
        manager.sendData("TCP-1", QByteArray("late"));
        QVERIFY(log.contains(QtWarningMsg, "No such connection: TCP-1"));
        // The peer reads all the link wrote before it sees the link end.
        QVERIFY(peer.waitForLink(false));
        // The empty read shows the send after removal never reached the link.
        QVERIFY(peer.received().isEmpty());
    }

    void replacedLinkCannotRemoveItsSuccessor()
    {
        RelayPeer peerA, peerB;
        ConnectionManager manager;
        QPointer<TcpConnection> first = acceptLink(peerA);
        QVERIFY(first);
        LinkRecorder firstRecorder(first);
        manager.addConnection("TCP-x", first);
        QVERIFY(firstRecorder.waitFor("connected"));

        QPointer<TcpConnection> second = acceptLink(peerB);
        QVERIFY(second);
        manager.addConnection("TCP-x", second);
        // The first link was stopped, joined and deleted before the second started.
        QVERIFY(first.isNull());
        QVERIFY(peerA.waitForLink(false));

        // Its late disconnected reaches the manager after the second was registered.
        QTRY_COMPARE_WITH_TIMEOUT(firstRecorder.count("disconnected"), 1, kPatienceMs);
        // The manager's share of that signal was queued with the recorder's.
        QCoreApplication::sendPostedEvents();
        // There is still one id, mapped to the second link, so the first link's late signal did
        // not remove its successor's entry.
        QCOMPARE(manager.connectionIds(), QStringList{"TCP-x"});
        QVERIFY(!second.isNull());
        QCOMPARE(manager.connection("TCP-x"), second.data());
        manager.sendData("TCP-x", QByteArray("still here"));
        QVERIFY(peerB.waitForReceived(1));
    }

    void framesSentBeforeRemovalReachTheDevice()
    {
        RelayPeer peer;
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        peer.setResponder([](const QByteArray& request) -> QList<PeerReply> {
            // Each request is answered with its own bytes behind a "re:" prefix.
            return {PeerReply{"re:" + request, 20}};
        });
        ConnectionManager manager;
        // Every request is answered: each send reads its reply however slowly it comes.
        auto* link = new SerialConnection(port, 19200, kPatienceMs);
        LinkRecorder recorder(link);
        manager.addConnection(serialConnectionId(port), link);
        QVERIFY(recorder.waitFor("connected"));

        for (const char* frame : {"one", "two", "three"})
            manager.sendData(serialConnectionId(port), QByteArray(frame));
        manager.removeConnection(serialConnectionId(port));

        QStringList frames;
        for (const PeerFrame& frame : peer.received())
            frames << QString::fromLatin1(frame.bytes);
        // The first frame the peer received came before these three sends, so it is skipped.
        QCOMPARE(frames.mid(1), QStringList({"one", "two", "three"}));
        // Each send read its reply before stop() ran.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.data("dataReceived").size(), 4, kPatienceMs);
        QCOMPARE(recorder.data("dataReceived").last(), QByteArray("re:three"));
    }

    void destroyingTheManagerStopsEveryLink()
    {
        RelayPeer peerA, peerB;
        auto manager = std::make_unique<ConnectionManager>();
        QPointer<TcpConnection> a = acceptLink(peerA);
        QPointer<TcpConnection> b = acceptLink(peerB);
        QVERIFY(a && b);
        manager->addConnection("a", a);
        manager->addConnection("b", b);
        QVERIFY(peerA.waitForLink(true) && peerB.waitForLink(true));
        // Destroying the manager nulls both guarded pointers and closes both peers, so its
        // destructor stops and deletes every link.
        manager.reset();
        QVERIFY(a.isNull() && b.isNull());
        QVERIFY(peerA.waitForLink(false));
        QVERIFY(peerB.waitForLink(false));
    }
};

QTEST_GUILESS_MAIN(TestConnectionManager)
#include "tst_connectionmanager.moc"
