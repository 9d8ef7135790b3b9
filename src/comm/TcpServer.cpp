#include "TcpServer.h"

#include <QDebug>
#include <QTcpSocket>

TcpServer::TcpServer(QObject* parent)
    : QTcpServer(parent)
{
    qRegisterMetaType<qintptr>("qintptr");
}

bool TcpServer::startListening(quint16 port)
{
    stopListening();
    if (!listen(m_listenAddress, port)) {
        qWarning().noquote() << "Server start failed:" << errorString();
        return false;
    }
    qInfo() << "Server listening on port" << serverPort();
    return true;
}

void TcpServer::stopListening()
{
    if (isListening()) {
        close();
        qInfo() << "Server stopped listening.";
    } else {
        qInfo() << "Server was not listening.";
    }
}

void TcpServer::closeDescriptor(qintptr descriptor)
{
    QTcpSocket socket;
    if (socket.setSocketDescriptor(descriptor))
        socket.abort();
}

void TcpServer::incomingConnection(qintptr descriptor)
{
    emit nextDescriptor(descriptor);
}
