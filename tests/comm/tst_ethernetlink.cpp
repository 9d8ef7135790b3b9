/*
 * Tests the Ethernet path to a relay end to end on the fixed ports. A UdpBroadcaster announces to
 * a RelayPeer on UDP 1032, the peer connects back to a TcpServer on 1048, and the accepted
 * descriptor becomes a TcpConnection registered with a ConnectionManager. The first test checks
 * that the established link stops both the announcer and the server and then carries a request and
 * its reply. The other two check that announcements alternate and which local port they leave
 * from. initTestCase fails the whole run at once when a fixed port is already held.
 */
#include "ConnectionManager.h"
#include "FixedPorts.h"
#include "LinkRecorder.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "TcpConnection.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"

#include <QPointer>
#include <QTest>

// The whole way a relay on Ethernet is reached, on the real ports: the
// announcement on 1032, the device's connection back to 1048, the adopted link.
class TestEthernetLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An empty result means every port is free; otherwise it is the message QVERIFY2 shows.
        const QByteArray busy = fixedPortsInUse({1048}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
    }

    void deviceConnectsBackAfterTheHello()
    {
        RelayPeer peer;
        QVERIFY(peer.listenAnnouncements(UdpBroadcaster::kPort));
        // Once the peer hears exactly the default hello, it opens a TCP connection to 1048.
        peer.setConnectBackOnHello(UdpBroadcaster::defaultHello(), 1048);
        peer.setResponder([](const QByteArray& request) -> QList<PeerReply> {
            // Each reply is the request prefixed with "re:", so "hello relay" comes back as
            // "re:hello relay".
            return {PeerReply{"re:" + request}};
        });

        TcpServer server;
        server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(server.startListening(1048));
        ConnectionManager manager;
        UdpBroadcaster announcer;
        // The peer holds port 1032 on this host, so our socket sends from
        // another port; sendsFromTheRealLocalPort covers the local side.
        announcer.setInterfaceLister([] { return QList<NetworkInterfaceInfo>{}; });
        // Port 0 lets the system choose a free local port.
        announcer.setLocalPort(0);
        announcer.setTargetAddress("127.0.0.1");
        // The hello at once, the next tick only after the patience: the link
        // is up long before, however slowly the device connects back.
        announcer.setInterval(kPatienceMs);

        QPointer<TcpConnection> link;
        std::unique_ptr<LinkRecorder> recorder;
        QString id;
        // Dies first: the handlers below use the locals above.
        QObject scope;
        connect(&server, &TcpServer::nextDescriptor, &scope, [&](qintptr descriptor) {
            // Only the first descriptor becomes the link; any later one is closed so a single link
            // is ever adopted.
            if (link) {
                TcpServer::closeDescriptor(descriptor);
                return;
            }
            link = new TcpConnection(descriptor);
            recorder = std::make_unique<LinkRecorder>(link);
            id = tcpConnectionId(descriptor);
            // The handlers capture the locals by reference, so the scope object must be destroyed
            // before those locals.
            connect(link, &ConnectionInterface::connected, &scope, [&] {
                announcer.stop();
                server.stopListening();
            });
            manager.addConnection(id, link);
        });

        announcer.start();
        // The first datagram goes out at once instead of waiting one interval.
        announcer.sendDatagram();
        QTRY_VERIFY_WITH_TIMEOUT(recorder && recorder->count("connected") == 1, kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!announcer.isRunning(), kPatienceMs);
        QVERIFY(!server.isListening());
        // With the interval as long as the patience, the link came up before any second tick.
        QCOMPARE(peer.announcements().size(), 1);
        QCOMPARE(peer.announcements().first().bytes, UdpBroadcaster::defaultHello());

        manager.sendData(id, QByteArray("hello relay"));
        QVERIFY(recorder->waitFor("dataReceived"));
        QCOMPARE(recorder->data("dataReceived").first(), QByteArray("re:hello relay"));
    }

    void announcementsAlternateOnTheRealPort()
    {
        RelayPeer peer;
        QVERIFY(peer.listenAnnouncements(UdpBroadcaster::kPort));
        UdpBroadcaster announcer;
        announcer.setInterfaceLister([] { return QList<NetworkInterfaceInfo>{}; });
        announcer.setLocalPort(0);
        announcer.setInterval(100);
        announcer.setTargetAddress("127.0.0.1");
        announcer.start();
        QVERIFY(peer.waitForAnnouncements(4));
        announcer.stop();
        const QList<PeerFrame> heard = peer.announcements();
        for (int i = 0; i < 4; ++i) {
            // Even positions hold the 20-byte hello and odd positions the 41-byte block.
            QCOMPARE(heard[i].bytes.size(), i % 2 == 0 ? 20 : 41);
            QCOMPARE(heard[i].bytes, i % 2 == 0 ? UdpBroadcaster::defaultHello() : UdpBroadcaster::block());
        }
    }

    void sendsFromTheRealLocalPort()
    {
        RelayPeer peer;
        // The peer takes 1033, which leaves 1032 free for the announcer to bind as its sending
        // port.
        QVERIFY(peer.listenAnnouncements(1033));
        UdpBroadcaster announcer;
        NetworkInterfaceInfo wired;
        wired.name = "eth0";
        wired.up = wired.running = true;
        wired.entries.append({QHostAddress::LocalHost, QHostAddress("255.0.0.0"), QHostAddress("127.255.255.255")});
        // One wired interface that is up and running, with a loopback entry, so the announcer
        // sends through it.
        announcer.setInterfaceLister([wired] { return QList<NetworkInterfaceInfo>{wired}; });
        announcer.setPort(1033);
        announcer.setTargetAddress("127.0.0.1");
        announcer.sendDatagram();
        QVERIFY(peer.waitForAnnouncements(1));
        for (const PeerFrame& datagram : peer.announcements())
            QCOMPARE(datagram.senderPort, UdpBroadcaster::kPort);
    }
};

QTEST_GUILESS_MAIN(TestEthernetLink)
#include "tst_ethernetlink.moc"
