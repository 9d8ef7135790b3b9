#include "ConnectionManager.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "SerialConnection.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSerialPort>
#include <QTest>

namespace {
const QByteArray kProbeReply = QByteArray::fromHex("FD E1 59 45 53");
const QByteArray kRequest = QByteArray::fromHex("14 81 05 01 FE 04 01 00");
const QByteArray kAnswer = QByteArray::fromHex("05 81 03 01 FE 04 02 41 42 43");
} // namespace

class TestSerialConnection : public QObject
{
    Q_OBJECT

private:
    // A link on a fresh pty pair, registered with the manager and established.
    struct Linked
    {
        RelayPeer peer;
        QString port;
        ConnectionManager manager;
        QPointer<SerialConnection> link;
        std::unique_ptr<LinkRecorder> recorder;
        QString id;
    };

    // The read time-out is the patience unless a test waits it out: the
    // peer's answers come within it even on a loaded machine.
    static std::unique_ptr<Linked> connectLink(int readTimeoutMs = kPatienceMs, bool establish = true)
    {
        auto l = std::make_unique<Linked>();
        l->port = l->peer.openSerial();
        if (l->port.isEmpty())
            return nullptr;
        if (!establish)
            l->peer.setProbeReply({});
        l->link = new SerialConnection(l->port, 19200, readTimeoutMs);
        l->recorder = std::make_unique<LinkRecorder>(l->link);
        l->id = serialConnectionId(l->port);
        l->manager.addConnection(l->id, l->link);
        return l;
    }

    // What the link's port holds unread, asked in the link's thread.
    static qint64 unreadBytes(SerialConnection* link)
    {
        qint64 bytes = -1;
        QMetaObject::invokeMethod(
            link,
            [link, &bytes] {
                if (const auto* port = link->findChild<QSerialPort*>())
                    bytes = port->bytesAvailable();
            },
            Qt::BlockingQueuedConnection);
        return bytes;
    }

private slots:
    void probeEstablishesLink()
    {
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        QVERIFY(l->recorder->waitFor("peerAddrReady"));

        QCOMPARE(l->peer.received().size(), 1);
        QCOMPARE(l->peer.received().first().bytes.toHex(' ').toUpper(),
                 QByteArray("EC B6 7B 1A 2F 14 3B 06 8B BE"));
        QCOMPARE(SerialConnection::probe(), RelayPeer::serialProbe());
        QCOMPARE(l->recorder->names(),
                 QStringList({"dataSent", "dataReceived", "connected", "peerAddrReady"}));
        const auto events = l->recorder->events();
        QCOMPARE(events[0].type, l->port);
        QCOMPARE(events[1].data, kProbeReply);
        QCOMPARE(events[3].type, l->port);
    }

    void openFailure()
    {
        LogCapture log;
        ConnectionManager manager;
        const QString port = QStringLiteral("/nonexistent/ttyZEVO");
        auto* link = new SerialConnection(port, 38400, 3000);
        LinkRecorder recorder(link);
        manager.addConnection(serialConnectionId(port), link);

        QVERIFY(recorder.waitFor("disconnected"));
        QCOMPARE(recorder.names(), QStringList({"openError", "errorOccurred", "disconnected"}));
        QCOMPARE(recorder.events()[1].type, port);
        QCOMPARE(recorder.events()[1].data, QByteArray("Failed to open port /nonexistent/ttyZEVO"));
        QVERIFY(log.contains(QtWarningMsg, "Failed to open port /nonexistent/ttyZEVO"));
        QTRY_VERIFY_WITH_TIMEOUT(manager.connectionIds().isEmpty(), kPatienceMs);
        QVERIFY(log.contains(QtDebugMsg, "Remaining connections: 0 ()"));
    }

    void probeWithoutAnswerTimesOut_data()
    {
        QTest::addColumn<int>("connectTimeoutMs");
        QTest::newRow("short") << 300;
        QTest::newRow("real") << SerialConnection::kConnectTimeoutMs;
    }

    void probeWithoutAnswerTimesOut()
    {
        QFETCH(int, connectTimeoutMs);
        LogCapture log;
        RelayPeer peer;
        const QString port = peer.openSerial();
        QVERIFY(!port.isEmpty());
        peer.setProbeReply({});
        ConnectionManager manager;
        // A read time-out shorter than the connect time-out, as the main window has.
        auto* link = new SerialConnection(port, 19200, qMin(3000, connectTimeoutMs / 2));
        link->setConnectTimeout(connectTimeoutMs);
        LinkRecorder recorder(link);
        QElapsedTimer elapsed;
        elapsed.start();
        manager.addConnection(serialConnectionId(port), link);

        QVERIFY(recorder.waitFor("disconnected", 1, connectTimeoutMs + kPatienceMs));
        // A coarse timer may fire up to 5 % early.
        QVERIFY(elapsed.elapsed() >= connectTimeoutMs * 94 / 100);
        QCOMPARE(recorder.names(), QStringList({"dataSent", "errorOccurred", "disconnected"}));
        QCOMPARE(recorder.events()[1].data, QByteArray("Connection timeout"));
        QVERIFY(log.contains(QtWarningMsg, "Connection timeout."));
        QTRY_VERIFY_WITH_TIMEOUT(manager.connectionIds().isEmpty(), kPatienceMs);
        // The probe went out once: no retry before the time-out.
        QVERIFY(peer.waitForReceived(1));
        QCOMPARE(peer.received().size(), 1);
    }

    void replyGathering_data()
    {
        QTest::addColumn<int>("gatherGapMs"); // 0: the link's own
        QTest::addColumn<int>("maxReplyBytes");
        QTest::addColumn<int>("tailAfterMs"); // 0: the reply in pieces 30 ms apart
        QTest::addColumn<int>("firstChunk");
        // A gap no busy machine can reach between pieces 30 ms apart; the
        // reply is cut at its size, so the link need not wait the gap out.
        QTest::newRow("pieces closer than the gap make one reply")
            << kPatienceMs << int(kAnswer.size()) << 0 << 10;
        // The tail 500 ms after the head, five times the 100 ms a link
        // gathers within by default: a link that waited ten times too long
        // would join them.
        QTest::newRow("a longer gap ends the reply") << 0 << SerialConnection::kMaxReplyBytes << 500 << 5;
    }

    void replyGathering()
    {
        QFETCH(int, gatherGapMs);
        QFETCH(int, maxReplyBytes);
        QFETCH(int, tailAfterMs);
        QFETCH(int, firstChunk);
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        // Set while the link is idle: the request queued after them carries them over.
        if (gatherGapMs > 0)
            l->link->setGatherGap(gatherGapMs);
        // No reply ends on its time alone.
        l->link->setReplyLimits(maxReplyBytes, 2 * kPatienceMs);
        l->peer.setResponder([tailAfterMs](const QByteArray& request) -> QList<PeerReply> {
            if (request != kRequest)
                return {};
            if (tailAfterMs > 0)
                return {PeerReply{kAnswer.left(5)}, PeerReply{kAnswer.mid(5), tailAfterMs}};
            return {PeerReply{kAnswer, 0, 2, 30}};
        });

        l->manager.sendData(l->id, kRequest);
        QVERIFY(l->recorder->waitFor("dataReceived", 2));
        QCOMPARE(l->recorder->data("dataReceived").at(1), kAnswer.left(firstChunk));
        QCOMPARE(l->recorder->data("dataSent").last(), kRequest);
        // A tail that came after the reply ended waits in the port for the next request.
        if (firstChunk < kAnswer.size())
            QVERIFY(QTest::qWaitFor([&] { return unreadBytes(l->link) == kAnswer.size() - firstChunk; }, kPatienceMs));
    }

    void bytesLeftFromAReplyComeWithTheNextOne()
    {
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        l->peer.setResponder([](const QByteArray&) -> QList<PeerReply> { return {PeerReply{kAnswer.left(5)}}; });
        l->manager.sendData(l->id, kRequest);
        QVERIFY(l->recorder->waitFor("dataReceived", 2));
        // The tail comes after the link ended the first reply, and waits in
        // the port when the next request leaves.
        l->peer.send(kAnswer.mid(5));
        QVERIFY(QTest::qWaitFor([&] { return unreadBytes(l->link) == kAnswer.size() - 5; }, kPatienceMs));
        l->manager.sendData(l->id, kRequest);
        QVERIFY(l->recorder->waitFor("dataReceived", 3));
        // The tail that came late, then the first half of the second answer.
        QCOMPARE(l->recorder->data("dataReceived").last(), kAnswer.mid(5) + kAnswer.left(5));
    }

    void replyIsReadWithoutWaitingTheReadTimeout()
    {
        // Bytes the device sent on its own wait for the next reply and do not
        // cut it short; the reply itself is read as soon as it is complete.
        // A read time-out longer than any wait for the answer.
        const int readTimeoutMs = 2 * kPatienceMs;
        auto l = connectLink(readTimeoutMs);
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        l->peer.setResponder([](const QByteArray&) -> QList<PeerReply> {
            return {PeerReply{kAnswer, 300}};
        });
        const QByteArray unsolicited = QByteArray::fromHex("AA BB");
        l->peer.send(unsolicited);
        QVERIFY(QTest::qWaitFor([&] { return unreadBytes(l->link) == unsolicited.size(); }, kPatienceMs));

        QElapsedTimer elapsed;
        elapsed.start();
        l->manager.sendData(l->id, kRequest);
        QVERIFY(l->recorder->waitFor("dataReceived", 2));
        QCOMPARE(l->recorder->data("dataReceived").last(), unsolicited + kAnswer);
        QVERIFY2(elapsed.elapsed() < readTimeoutMs, "waited for the full read time-out");
    }

    void endlessReplyIsCut()
    {
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        l->link->setReplyLimits(SerialConnection::kMaxReplyBytes, 500);
        // Bytes every 20 ms for 30 s: the device never pauses for 100 ms,
        // and streams far longer than a loaded machine holds the link.
        constexpr int kPieces = 1500;
        constexpr int kHeldMs = kPieces * 20 / 2;
        l->peer.setResponder([](const QByteArray& request) -> QList<PeerReply> {
            if (request != kRequest)
                return {PeerReply{QByteArray("ok")}};
            QList<PeerReply> stream;
            for (int i = 0; i < kPieces; ++i)
                stream << PeerReply{QByteArray(8, char(i)), i == 0 ? 0 : 20};
            return stream;
        });
        QElapsedTimer elapsed;
        elapsed.start();
        l->manager.sendData(l->id, kRequest);
        l->manager.sendData(l->id, QByteArray("second"));
        QVERIFY(l->recorder->waitFor("dataSent", 3));
        QVERIFY2(elapsed.elapsed() < kHeldMs, "the worker was held by the stream");
        QVERIFY(l->recorder->data("dataReceived").at(1).size() < kPieces * 8);
    }

    void emptyFrameWritesNothing()
    {
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        const int before = l->recorder->events().size();
        l->manager.sendData(l->id, QByteArray());
        l->manager.sendData(l->id, kRequest);
        QVERIFY(l->peer.waitForReceived(2));
        // The request's report comes after anything the empty frame could cause.
        QVERIFY(l->recorder->waitFor("dataSent", 2));
        QCOMPARE(l->peer.received().size(), 2);
        QCOMPARE(l->recorder->events().size(), before + 1);
        QCOMPARE(l->recorder->names().last(), QString("dataSent"));
        // Ends the link's wait for an answer.
        l->peer.send(kAnswer);
        QVERIFY(l->recorder->waitFor("dataReceived", 2));
    }

    void stopEmitsDisconnectedOnlyWhenEstablished_data()
    {
        QTest::addColumn<bool>("established");
        QTest::addColumn<int>("disconnects");
        QTest::newRow("before establishment") << false << 0;
        QTest::newRow("after establishment") << true << 1;
    }

    void stopEmitsDisconnectedOnlyWhenEstablished()
    {
        QFETCH(bool, established);
        QFETCH(int, disconnects);
        // Without an answer the probe's read is waited out.
        auto l = connectLink(established ? kPatienceMs : 200, established);
        QVERIFY(l);
        if (established)
            QVERIFY(l->recorder->waitFor("connected"));
        else
            QVERIFY(l->recorder->waitFor("dataSent"));
        QTest::qWait(300);
        l->manager.removeConnection(l->id);
        QVERIFY(l->link.isNull());
        // The link's last signals were queued before its thread ended.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(l->recorder->count("disconnected"), disconnects);
    }

    void lostPortEndsTheLink()
    {
        LogCapture log;
        auto l = connectLink();
        QVERIFY(l);
        QVERIFY(l->recorder->waitFor("connected"));
        l->peer.dropLink();
        QVERIFY(l->recorder->waitFor("disconnected"));
        QVERIFY(l->recorder->count("errorOccurred") >= 1);
        QVERIFY(l->recorder->data("errorOccurred").first().startsWith(
            QStringLiteral("Serial error [%1]: ").arg(l->port).toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(l->manager.connectionIds().isEmpty(), kPatienceMs);
        // Reported once, not at every turn of the worker's event loop: the
        // worker has ended, nothing more can come.
        QCOMPARE(log.count(QtWarningMsg, "Serial error ["), 1);
    }

    void writeToClosedPortIsRefused()
    {
        LogCapture log;
        SerialConnection link(QStringLiteral("/dev/null"), 19200, 100);
        LinkRecorder recorder(&link);
        link.sendData(kRequest);
        QCoreApplication::processEvents();
        QVERIFY(recorder.events().isEmpty());
        QVERIFY(log.contains(QtWarningMsg, "Unable to send data, connection has been closed."));
    }
};

QTEST_GUILESS_MAIN(TestSerialConnection)
#include "tst_serialconnection.moc"
