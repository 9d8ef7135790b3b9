// A firmware download of a generated image (32 data bytes per line) against
// the upgrade peer answering at once over loopback TCP, through a real
// connection manager and TCP link. Each reply costs the link's gathering gap
// (TcpConnection::kGatherGapMs) before it is delivered; what the wall time
// holds beyond those gaps and the peer's own answer time is the program's
// share; a share of 5 % or more misses the target and exits 1. Not a test;
// scripts/bench.sh builds and runs it.
#include "ConnectionManager.h"
#include "SrecFile.h"
#include "TcpConnection.h"
#include "TcpServer.h"
#include "UpgradePeer.h"
#include "UpgradeSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QByteArray image(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + (i >> 9));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    // At most 2 MB (65538 lines of 32 bytes), so that a run stays short.
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int imageBytes = int(qBound(0.001, megabytes, 2.0) * 1024 * 1024) / 32 * 32;
    const QByteArray bytes = image(imageBytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.srec"));
    {
        QFile file(path);
        const QByteArray text = UpgradePeer::srecText(UpgradePeer::srecLines(bytes));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QElapsedTimer loadTimer;
    loadTimer.start();
    const SrecFile file = SrecFile::load(path);
    const qint64 loadNs = loadTimer.nsecsElapsed();
    if (!file.isValid()) {
        std::fprintf(stderr, "file refused: %s\n", qPrintable(file.reason()));
        return 1;
    }

    UpgradePeer peer(1);
    peer.loadImage(path);
    UpgradeSession session;
    session.setDeviceAddress(1);
    session.setLines(file.lines);
    ConnectionManager manager;
    TcpServer server;
    server.setListenAddress(QHostAddress::LocalHost);
    if (!server.startListening(0)) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }

    // When each frame was handed to the link, each reply reached the
    // session, and how long the session took to let the next frame go.
    QString id;
    QMutex writtenMutex;
    QList<qint64> writtenNs; // by the link's thread, once the frame is in the socket
    QList<qint64> sentNs;
    QList<qint64> repliedNs;
    qint64 untilFrameNs = 0;
    qint64 sessionNs = 0;
    qint64 logLines = 0;
    QEventLoop loop;
    QObject::connect(&session, &UpgradeSession::frameReady, [&](const QByteArray& frame) {
        sentNs << nowNs();
        if (repliedNs.size() == sentNs.size() - 1 && !repliedNs.isEmpty())
            untilFrameNs += sentNs.last() - repliedNs.last();
        manager.sendData(id, frame);
    });
    QObject::connect(&session, &UpgradeSession::logLine, [&logLines](const QString&) { ++logLines; });
    QObject::connect(&session, &UpgradeSession::downloadCompleted, &loop, &QEventLoop::quit);
    QObject::connect(&server, &TcpServer::nextDescriptor, [&](qintptr descriptor) {
        id = tcpConnectionId(descriptor);
        auto* link = new TcpConnection(descriptor);
        QObject::connect(
            link, &ConnectionInterface::dataSent, link,
            [&](const QString&, const QByteArray&) {
                QMutexLocker lock(&writtenMutex);
                writtenNs << nowNs();
            },
            Qt::DirectConnection);
        QObject::connect(link, &ConnectionInterface::connected, &loop, [&, link] {
            session.linkUp(ConnectionType::Tcp);
            QObject::connect(link, &ConnectionInterface::dataReceived, &session,
                             [&](const QString& source, const QByteArray& data) {
                                 repliedNs << nowNs();
                                 session.handleReply(source, data);
                                 sessionNs += nowNs() - repliedNs.last();
                             });
            QObject::connect(link, &ConnectionInterface::disconnected, &loop, [&] { loop.exit(1); });
            loop.quit();
        });
        manager.addConnection(id, link);
    });
    // Stopped once the link is up: a download may take longer than this.
    QTimer linkTimeout;
    linkTimeout.setSingleShot(true);
    QObject::connect(&linkTimeout, &QTimer::timeout, &loop, [&] { loop.exit(2); });
    linkTimeout.start(30000);
    peer.connectTo(server.serverPort());
    if (loop.exec() != 0) {
        std::fprintf(stderr, "no link\n");
        return 1;
    }
    linkTimeout.stop();

    QElapsedTimer wall;
    wall.start();
    session.startDownload();
    QTimer::singleShot(600000, &loop, [&] { loop.exit(2); });
    const int rc = loop.exec();
    const qint64 wallNs = wall.nsecsElapsed();
    const QList<qint64> peerNs = peer.frameTimesNs();
    QMutexLocker lock(&writtenMutex);
    if (rc != 0 || peer.receivedData() != bytes || !peer.problems().isEmpty() || peerNs.size() != sentNs.size()
        || repliedNs.size() != sentNs.size() || writtenNs.size() != sentNs.size()) {
        std::fprintf(stderr, "download failed (%d): %s\n", rc, qPrintable(peer.problems().join(QLatin1Char('\n'))));
        return 1;
    }

    const int lines = file.lines.size();
    const int replies = sentNs.size(); // the packets and the end of transmission
    const qint64 gapNs = qint64(TcpConnection::kGatherGapMs) * 1000000;
    // The peer's answer time runs from the frame in its socket to its answer.
    qint64 sendPathNs = 0;
    qint64 peerPathNs = 0;
    qint64 replyPathNs = 0;
    for (int i = 0; i < replies; ++i) {
        sendPathNs += writtenNs[i] - sentNs[i];
        peerPathNs += peerNs[i] - writtenNs[i];
        replyPathNs += repliedNs[i] - peerNs[i] - gapNs;
    }
    const double wallS = double(wallNs) / 1e9;
    const double gapsS = double(replies) * double(gapNs) / 1e9;
    const double peerS = double(peerPathNs + peer.answerNanoseconds()) / 1e9;
    const double programS = wallS - gapsS - peerS;
    const auto perReply = [replies](qint64 ns) { return double(ns) / 1e3 / replies; };
    std::printf("image %d bytes, %d lines of 32 data bytes, file read and checked in %.1f ms\n", bytes.size(), lines,
                double(loadNs) / 1e6);
    std::printf("download: %d replies, %.3f s wall, %.0f lines/s, %lld log lines\n", replies, wallS, lines / wallS,
                static_cast<long long>(logLines));
    std::printf("gathering gaps %d x %d ms = %.3f s, peer answers (from the frame in its socket) %.3f s\n", replies, TcpConnection::kGatherGapMs,
                gapsS, peerS);
    const double sharePercent = 100.0 * programS / wallS;
    const bool met = sharePercent < 5;
    std::printf("program beyond them: %.3f s = %.2f %% of wall time (target < 5 %%: %s)\n", programS, sharePercent,
                met ? "met" : "NOT met");
    std::printf("per reply: %.1f us from the session into the socket, %.1f us from the peer's answer to the "
                "session beyond the gap, %.1f us in the session until the next frame (%.1f us in all); "
                "the peer took %.1f us\n",
                perReply(sendPathNs), perReply(replyPathNs), double(untilFrameNs) / 1e3 / (replies - 1),
                perReply(sessionNs), perReply(peerPathNs + peer.answerNanoseconds()));
    return met ? 0 : 1;
}
