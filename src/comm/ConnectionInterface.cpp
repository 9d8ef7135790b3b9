/*
 * The base start and stop only log the thread they run in, which shows whether the link has been
 * moved to its worker.
 */
#include "ConnectionInterface.h"

#include <QDebug>
#include <QThread>

void ConnectionInterface::start()
{
    qDebug().noquote() << "Starting connection in thread" << currentThreadText();
}

void ConnectionInterface::stop()
{
    qDebug().noquote() << "Stopping connection in thread" << currentThreadText();
}

QString ConnectionInterface::currentThreadText()
{
    return QStringLiteral("0x%1").arg(quintptr(QThread::currentThreadId()), 0, 16);
}
