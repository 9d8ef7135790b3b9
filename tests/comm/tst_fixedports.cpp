#include "FixedPorts.h"

#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

// The check the tests of the fixed ports make first, on ports the system
// hands out and on the fixed ports themselves, held the ways another
// program may hold them.

namespace {

enum class Holder { TcpListener, UdpShared, UdpExclusive };

struct Held
{
    QTcpServer server;
    QUdpSocket socket;
    quint16 port = 0;
};

bool hold(Held& held, Holder holder)
{
    switch (holder) {
    case Holder::TcpListener:
        if (!held.server.listen(QHostAddress::LocalHost, 0))
            return false;
        held.port = held.server.serverPort();
        return true;
    case Holder::UdpShared:
    case Holder::UdpExclusive: {
        const auto mode = holder == Holder::UdpShared ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                                      : QAbstractSocket::BindMode(QAbstractSocket::DontShareAddress);
        if (!held.socket.bind(QHostAddress::LocalHost, 0, mode))
            return false;
        held.port = held.socket.localPort();
        return true;
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Holder)

class TestFixedPorts : public QObject
{
    Q_OBJECT

private slots:
    void aHeldPortIsInUse_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::newRow("a TCP listener") << Holder::TcpListener;
        // A copy of the program or a device simulator shares UDP 1032.
        QTest::newRow("a UDP socket bound shared") << Holder::UdpShared;
        QTest::newRow("a UDP socket bound alone") << Holder::UdpExclusive;
    }

    void aHeldPortIsInUse()
    {
        QFETCH(Holder, holder);
        Held held;
        QVERIFY(hold(held, holder));
        const QByteArray expected = QByteArray("port ") + QByteArray::number(held.port) + " is in use";
        if (holder == Holder::TcpListener)
            QCOMPARE(fixedPortsInUse({held.port}), expected);
        else
            QCOMPARE(fixedPortsInUse({}, {held.port}), expected);
    }

    // The fixed ports as the main window's upgrade test checks them: each
    // one held alone, whatever its place in the list, is the one reported.
    void aHeldFixedPortIsReported_data()
    {
        QTest::addColumn<quint16>("port");
        QTest::addColumn<bool>("udp");
        QTest::newRow("1048 alone") << quint16(1048) << false;
        QTest::newRow("1064 alone") << quint16(1064) << false;
        QTest::newRow("1032 alone, bound shared") << quint16(1032) << true;
    }

    void aHeldFixedPortIsReported()
    {
        QFETCH(quint16, port);
        QFETCH(bool, udp);
        const QByteArray before = fixedPortsInUse({1048, 1064}, {1032});
        QVERIFY2(before.isEmpty(), before.constData());
        QTcpServer server;
        QUdpSocket socket;
        if (udp)
            QVERIFY(socket.bind(QHostAddress::LocalHost, port,
                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        else
            QVERIFY(server.listen(QHostAddress::LocalHost, port));
        QCOMPARE(fixedPortsInUse({1048, 1064}, {1032}), QByteArray("port ") + QByteArray::number(port) + " is in use");
    }

    // Free ports pass, and the check leaves them free: the test's own peer
    // binds them shared right after it.
    void freePortsPassAndStayFree()
    {
        quint16 tcpPort = 0;
        quint16 udpPort = 0;
        {
            Held tcp;
            Held udp;
            QVERIFY(hold(tcp, Holder::TcpListener));
            QVERIFY(hold(udp, Holder::UdpShared));
            tcpPort = tcp.port;
            udpPort = udp.port;
        }
        QCOMPARE(fixedPortsInUse({tcpPort}, {udpPort}), QByteArray());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, tcpPort));
        QUdpSocket first;
        QUdpSocket second;
        const auto shared = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
        QVERIFY(first.bind(QHostAddress::LocalHost, udpPort, shared));
        QVERIFY(second.bind(QHostAddress::LocalHost, udpPort, shared));
    }
};

QTEST_GUILESS_MAIN(TestFixedPorts)
#include "tst_fixedports.moc"
