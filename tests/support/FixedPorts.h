#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

#include <initializer_list>

// "port N is in use" for the first of the fixed ports that cannot be bound
// on 127.0.0.1 now, empty when all of them can: another program on this
// machine (a running copy of this one, a device simulator) may hold one.
// Each port is bound exclusively, so one held with address sharing (the
// way the program and the peer share UDP 1032) counts as in use too; the
// check holds none of them afterwards. Use it as
//   const QByteArray busy = fixedPortsInUse({1048}, {1032});
//   QVERIFY2(busy.isEmpty(), busy.constData());
inline QByteArray fixedPortsInUse(std::initializer_list<quint16> tcpPorts, std::initializer_list<quint16> udpPorts = {})
{
    const auto busy = [](quint16 port) { return QByteArray("port ") + QByteArray::number(port) + " is in use"; };
    for (quint16 port : tcpPorts) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, port))
            return busy(port);
    }
    for (quint16 port : udpPorts) {
        QUdpSocket socket;
        if (!socket.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress))
            return busy(port);
    }
    return {};
}
