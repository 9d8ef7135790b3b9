/*
 * End-to-end tests send requests built by IEC103MessageDispatcher through a ConnectionManager to a
 * ScriptedRelay peer, then compare the engine's signals, recorded as text, with the texts each
 * step expects. A Session holds one link's tally, relay, peer, manager, engine and recorders.
 * tcpSession and serialSession create and wire a Session, and exchange sends one request, waits
 * for the expected number of signals, then waits until every byte written back has been taken.
 * requestTable feeds both the TCP and the pty runs. The later slots replace the responder to
 * split, merge, readdress or corrupt answers, or drop the link.
 */
#include "AnswerTally.h"
#include "ConnectionManager.h"
#include "IEC103MessageDispatcher.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "Patience.h"
#include "PeerAsdu.h"
#include "RelayPeer.h"
#include "ScriptedRelay.h"
#include "SerialConnection.h"
#include "SignalRecorder.h"
#include "TcpConnection.h"
#include "TcpServer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// Requests built by the engine go through the connection manager to the
// scripted relay, over TCP and over a pty; its answers come back as the
// engine's signals. The main window's wiring is played here: TCP blocks
// are a stream, serial blocks whole ASDUs.
using Build = std::function<QByteArray(IEC103MessageDispatcher&)>;

// An empty expected list means the request draws no signal, so exchange waits only for the bytes
// to be taken.
struct Step
{
    Build build;
    QStringList expected;
};
// Declared as metatypes so that a QTest data column can hold a list of steps.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(QList<Step>)

using D = IEC103MessageDispatcher;

namespace {

// Sessions live behind unique_ptr because the lambdas wired in attachTcp and serialSession keep
// raw pointers to the session and its engine.
struct Session
{
    // Every answer counted, so that an exchange ends once every byte of it
    // (and of any stray one) was taken.
    AnswerTally tally; // before the peer, whose thread counts into it
    // Number of requests sent; waitTaken passes it to the tally.
    int sent = 0;
    ScriptedRelay relay; // before the peer, whose thread answers from it until it ends
    RelayPeer peer;
    ConnectionManager manager;
    IEC103MessageDispatcher engine;
    // Built in the constructor, after the engine it watches exists.
    std::unique_ptr<SignalRecorder> recorder;
    // Replaced each time a link is attached, as when the dead-link test reconnects.
    std::unique_ptr<LinkRecorder> link;
    // Key under which the link is registered with the manager; send addresses requests by it.
    QString id;

    Session() { recorder = std::make_unique<SignalRecorder>(&engine); }

    // The responder is installed through the tally, so the answers it writes are counted.
    void respond(const RelayPeer::Responder& responder) { tally.respond(peer, responder); }
    // An unprompted write of the peer.
    void push(const QByteArray& bytes)
    {
        // The tally learns the byte count before the write, so waitTaken also covers bytes sent
        // without a request.
        tally.wrote(bytes.size());
        peer.send(bytes);
    }
    void send(const QByteArray& request)
    {
        ++sent;
        manager.sendData(id, request);
    }
    // The engine takes what the link received.
    void take(const QByteArray& data, bool serial)
    {
        // The bytes are counted as taken before the engine processes them.
        tally.took(data.size());
        engine.processData(data, serial);
    }
    bool waitTaken() const { return tally.waitTaken(sent); }

    // Sends the request and returns the signals of everything the peer wrote back.
    QStringList exchange(const QByteArray& request, int count)
    {
        // Cleared first, so only this exchange's signals come back.
        recorder->clear();
        send(request);
        // With a count of 0 no signal is awaited, and the exchange relies only on waitTaken.
        if (count > 0)
            recorder->waitForCount(count, kPatienceMs);
        // The returned sentinel text matches no expected list, so the caller's QCOMPARE fails and
        // names the cause.
        if (!waitTaken())
            return {QStringLiteral("the answer was not taken whole")};
        return recorder->texts();
    }
};

} // namespace

// One server listens for the whole test case; each TCP session connects its peer to it.
class TestIec103EndToEnd : public QObject
{
    Q_OBJECT

private:
    TcpServer m_server;

    // Answers back to back by default, as a device writes them: the engine
    // cuts them apart.
    std::unique_ptr<Session> tcpSession(int gapMs = 0)
    {
        // The framer and responder are set before connecting, so the first request is already
        // answered.
        auto s = std::make_unique<Session>();
        s->peer.setFramer(&PeerAsdu::requestLength);
        s->respond(s->relay.responder(gapMs));
        // The spy is made before connectTo so that the server's descriptor signal cannot be
        // missed.
        QSignalSpy descriptors(&m_server, &TcpServer::nextDescriptor);
        s->peer.connectTo(m_server.serverPort());
        if (!descriptors.wait(kPatienceMs))
            return nullptr;
        // The descriptor is the first argument of the first signal caught.
        attachTcp(*s, descriptors.first().first().value<qintptr>());
        // A null return makes the caller's QVERIFY(s) fail.
        return s->link->waitFor("connected") ? std::move(s) : nullptr;
    }

    // Wraps the accepted descriptor in a TcpConnection, gives the session a new recorder and id,
    // and registers the link only after its signals are wired. Blocks arrive with serial false, so
    // the engine treats them as a stream.
    static void attachTcp(Session& s, qintptr descriptor)
    {
        auto* link = new TcpConnection(descriptor);
        s.link = std::make_unique<LinkRecorder>(link);
        s.id = tcpConnectionId(descriptor);
        IEC103MessageDispatcher* engine = &s.engine;
        Session* session = &s;
        // The address is set on every connect, so the engine checks answers against the relay's
        // address.
        connect(link, &ConnectionInterface::connected, engine, [engine] { engine->setAddress(ScriptedRelay::kAddress); });
        connect(link, &ConnectionInterface::dataReceived, engine,
                [session](const QString&, const QByteArray& data) { session->take(data, false); });
        s.manager.addConnection(s.id, link);
    }

    static std::unique_ptr<Session> serialSession()
    {
        auto s = std::make_unique<Session>();
        const QString port = s->peer.openSerial();
        // An empty port name means the pty could not be opened.
        if (port.isEmpty())
            return nullptr;
        s->peer.setFramer(&PeerAsdu::requestLength);
        s->respond(s->relay.responder());
        auto* link = new SerialConnection(port, 19200, 3000);
        s->link = std::make_unique<LinkRecorder>(link);
        s->id = serialConnectionId(port);
        IEC103MessageDispatcher* engine = &s->engine;
        Session* session = s.get();
        // Like the main window: the probe's reply never reaches the engine.
        connect(link, &ConnectionInterface::connected, engine, [engine, session, link] {
            engine->setAddress(ScriptedRelay::kAddress);
            connect(link, &ConnectionInterface::dataReceived, engine,
                    [session](const QString&, const QByteArray& data) { session->take(data, true); });
        });
        s->manager.addConnection(s->id, link);
        return s->link->waitFor("connected") ? std::move(s) : nullptr;
    }

    // Each request is built from the session's own engine when its step runs, so it uses the
    // address set at connect and any state left by earlier steps.
    static void runSteps(Session& s, const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            const QByteArray request = step.build(s.engine);
            QCOMPARE(s.exchange(request, step.expected.size()), step.expected);
        }
    }

    // Every row is a list of steps run in order on one session, so later steps see earlier ones.
    // For example, switching the active group to 2 makes the next read report 2, and toggling link
    // 1 changes the next read of the link values.
    static void requestTable(bool withSerial)
    {
        QTest::addColumn<QList<Step>>("steps");
        const auto row = [](const char* name, const QList<Step>& steps) { QTest::newRow(name) << steps; };

        row("identification", {{[](D& d) { return d.buildDeviceInfoRequest(); }, {"deviceInfoReady(ZR301;V2.10;48879;2;1)"}}});
        row("general interrogation", {{[](D& d) { return d.buildGeneralInterrogationCommand(); },
                                       {"yaoXinValuesReady([1|2|5];[2|1|2])", "yaoCeValuesReady([1|2];[57.5|50])"}}});
        row("protection data", {
            {[](D& d) { return d.buildReadProtectNamesRequest(); }, {QString::fromUtf8("protectNameReady([1|2];[Ia|保护电压])")}},
            {[](D& d) { return d.buildReadProtectValuesRequest(); }, {"protectValueReady([1|2];[1.5|230.25])"}},
            {[](D& d) { return d.buildReadProtectUnitsRequest(); }, {"protectUnitReady([1|2];[A|kV])"}},
            {[](D& d) { return d.buildReadProtectFactorsRequest(); }, {"protectFactorReady([1|2];[1|0.5])"}},
            {[](D& d) { return d.buildReadProtectDescRequest(); }, {"protectDescReady()"}},
            {[](D& d) { return d.buildReadAlarmDescRequest(); }, {"alarmDescReady()"}}});
        row("measured value and pulse descriptions", {
            {[](D& d) { return d.buildReadYaoCeNamesRequest(); }, {"yaoCeNameReady([Ua|f])"}},
            {[](D& d) { return d.buildReadYaoCeUnitsRequest(); }, {"yaoCeUnitReady([V|Hz])"}},
            {[](D& d) { return d.buildReadYaoCeFactorsRequest(); }, {"yaoCeFactorReady([0.01|1])"}},
            {[](D& d) { return d.buildReadPulseNamesRequest(); }, {"pulseNameReady([Wp])"}},
            {[](D& d) { return d.buildReadPulseUnitsRequest(); }, {"pulseUnitReady([kWh])"}},
            {[](D& d) { return d.buildReadPulseFactorsRequest(); }, {"pulseFactorReady([0.1])"}}});
        row("settings of group 2", {
            {[](D& d) { return d.buildSelectSettingGroupCommand(2); }, {"settingGroupCheckReady(2)"}},
            {[](D& d) { return d.buildReadSettingNamesRequest(2); }, {"settingNameReady(2;[1|2];[I>1|T>1])"}},
            {[](D& d) { return d.buildReadSettingUnitsRequest(2); }, {"settingUnitReady(2;[1|2];[A|s])"}},
            {[](D& d) { return d.buildReadSettingPrecisionRequest(2); }, {"settingPrecisionReady(2;[1|2];[2|3])"}},
            {[](D& d) { return d.buildReadSettingRangesRequest(2); }, {"settingRangeReady(2;[1|2];[0.5|0];[ 100| 60])"}},
            {[](D& d) { return d.buildReadSettingValuesRequest(2); }, {"settingValueReady(2;[1|2];[7.5|0.25];2)"}}});
        row("active setting group", {
            {[](D& d) { return d.buildReadActiveSettingGroupRequest(); }, {"activeSettingGroupReady(1)"}},
            {[](D& d) { return d.buildSwitchActiveSettingGroupCommand(2); }, {"activeSettingGroupDownloadReady(2)"}},
            {[](D& d) { return d.buildReadActiveSettingGroupRequest(); }, {"activeSettingGroupReady(2)"}},
            {[](D& d) { return d.buildSwitchActiveSettingGroupCommand(9); }, {"activeSettingGroupDownloadReady(-1)"}}});
        row("links", {
            {[](D& d) { return d.buildReadYaBanNamesRequest(); }, {"yaBanNameReady([1|2];[L1|L2])"}},
            {[](D& d) { return d.buildReadYaBanValuesRequest(); }, {"yaBanValueReady([1|2];[1|2])"}},
            {[](D& d) { return d.buildYaBanToggleCommand(1, 2); }, {"yaBanToggleReady(1;true)"}},
            {[](D& d) { return d.buildReadYaBanValuesRequest(); }, {"yaBanValueReady([1|2];[2|2])"}},
            {[](D& d) { return d.buildYaBanToggleCommand(7, 1); }, {"yaBanToggleReady(7;false)"}}});
        row("binary outputs", {
            {[](D& d) { return d.buildBOControlCommand(2, 1); }, {"boControlReady(true)"}},
            {[](D& d) { return d.buildBOControlCommand(9, 1); }, {"boControlReady(false)"}}});
        // Pulse unfreeze and time sync expect no signal; their exchange ends once the tally is
        // satisfied.
        row("device commands", {
            {[](D& d) { return d.buildResetCommand(); }, {"actionResetReady(true)"}},
            {[](D& d) { return d.buildFactoryResetCommand(); }, {"actionFactoryResetReady(true)"}},
            {[](D& d) { return d.buildSetDeviceLanguageCommand("English"); }, {"deviceLanguageReady()"}},
            {[](D& d) { return d.buildPulseFreezeCommand(); }, {"pulseFreezed()"}},
            {[](D& d) { return d.buildPulseUnfreezeCommand(); }, {}},
            {[](D& d) { return d.buildTimeSyncCommand(QDateTime(QDate(2026, 12, 14), QTime(15, 40, 20, 250))); }, {}}});
        row("reports", {
            {[](D& d) { return d.buildReportPageSelectCommand(3, 0); }, {"reportCheckPageReady()"}},
            {[](D& d) { return d.buildReadReportPageRequest(); },
             {"reportReady(3;[1];[1];[2026/12/14 15:40:20.384];[0.123];[AB];[12.34];[kV])"}},
            {[](D& d) { return d.buildClearReportsCommand(); }, {"reportClearAllReady(true)"}}});
        row("fault record selection", {
            {[](D& d) { return d.buildFaultRecordListRequest(); },
             {"faultRecordListReady([1|258];[2026/12/14 15:40:20.384|2027/02/03 04:05:06.007])"}},
            {[](D& d) { return d.buildSelectFaultRecordCommand(ScriptedRelay::kFan); },
             {"faultRecordSelectionReady(1;258;7;3;600;1000;4;5;6007)"}},
            {[](D& d) { return d.buildRequestFaultRecordDataCommand(ScriptedRelay::kFan); },
             {"faultRecordDigitalChannelValueRequestReady()"}},
            {[](D& d) { return d.buildFaultRecordAckCommand(ScriptedRelay::kFan, 0); }, {}}});
        // Serial rows end here, before the multi-answer upload.
        if (withSerial)
            return;
        // Several answers to one request: over serial they would run into one block.
        row("fault record upload", {
            {[](D& d) { return d.buildSelectFaultRecordCommand(ScriptedRelay::kFan); },
             {"faultRecordSelectionReady(1;258;7;3;600;1000;4;5;6007)"}},
            {[](D& d) { return d.buildRequestFaultRecordTagsCommand(ScriptedRelay::kFan); },
             {"faultRecordDigitalChannelOriginalValueReady([1|0])",
              "faultRecordDigitalChannelModifiedValueReady([120];[2];[1])", "faultRecordDigitalChannelValueReady()"}},
            {[](D& d) { return d.buildFaultRecordAckCommand(ScriptedRelay::kFan, 0); }, {}},
            {[](D& d) { return d.buildRequestChannelCommand(ScriptedRelay::kFan, 3); },
             {"faultRecordAnalogChannelValueRequestReady(110;100;4)",
              "faultRecordAnalogChannelNewArrivedValueReady([100|-100|32767|-32768])", "faultRecordAnalogChannelValueReady()"}},
            {[](D& d) { return d.buildFaultRecordAckCommand(ScriptedRelay::kFan, 3); }, {}}});
    }

private slots:
    void initTestCase()
    {
        // Port 0 lets the system choose a free port, which sessions read back through serverPort.
        m_server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(m_server.startListening(0));
    }

    void overTcp_data() { requestTable(false); }

    // Any warning logged during the row fails it, and the message lists the warnings.
    void overTcp()
    {
        QFETCH(QList<Step>, steps);
        LogCapture log;
        auto s = tcpSession();
        QVERIFY(s);
        runSteps(*s, steps);
        QVERIFY2(log.messages(QtWarningMsg).isEmpty(), qPrintable(log.messages(QtWarningMsg).join('\n')));
    }

    void overPty_data() { requestTable(true); }

    void overPty()
    {
        QFETCH(QList<Step>, steps);
        LogCapture log;
        auto s = serialSession();
        QVERIFY(s);
        runSteps(*s, steps);
        QVERIFY2(log.messages(QtWarningMsg).isEmpty(), qPrintable(log.messages(QtWarningMsg).join('\n')));
    }

    // clearReceived leaves only the two frames sent here. In the time sync frame, byte 3 is the
    // engine's address 03, and the time follows as 1A 4F = 20250 ms (20.250 s), then 28 = 40 min,
    // 0F = 15 h, 0E = 14, 0C = 12 and 1A = 26 for the year 2026.
    void theRelayHearsTheRequestsAsBuilt()
    {
        auto s = tcpSession();
        QVERIFY(s);
        s->peer.clearReceived();
        s->exchange(s->engine.buildTimeSyncCommand(QDateTime(QDate(2026, 12, 14), QTime(15, 40, 20, 250))), 0);
        s->exchange(s->engine.buildDeviceInfoRequest(), 1);
        const QList<PeerFrame> frames = s->peer.received();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).bytes, QByteArray::fromHex("06 81 08 03 FE 00 1A 4F 28 0F 0E 0C 1A"));
        QCOMPARE(frames.at(1).bytes, QByteArray::fromHex("14 81 05 03 FE 04 01 00"));
    }

    void anAnswerSplitAcrossWrites()
    {
        auto s = tcpSession();
        QVERIFY(s);
        // Pieces further apart than the link gathers: the engine gets them one
        // by one. Only answers whose length their bytes tell can be put together.
        s->respond([&](const QByteArray& request) {
            QList<PeerReply> replies;
            for (const QByteArray& answer : s->relay.answers(request)) {
                // Byte 0 of an answer is its type identification, as readsEveryField shows.
                const bool told = answer.at(0) == 0x0A || answer.at(0) == 0x1E;
                replies << PeerReply{answer, replies.isEmpty() ? 0 : 40, told ? 4 : 1, 30};
            }
            return replies;
        });
        // Both answers to the general interrogation must be put back together from their pieces.
        QCOMPARE(s->exchange(s->engine.buildGeneralInterrogationCommand(), 2),
                 QStringList({"yaoXinValuesReady([1|2|5];[2|1|2])", "yaoCeValuesReady([1|2];[57.5|50])"}));
        QCOMPARE(s->exchange(s->engine.buildRequestChannelCommand(ScriptedRelay::kFan, 1), 3),
                 QStringList({"faultRecordAnalogChannelValueRequestReady(110;100;4)",
                              "faultRecordAnalogChannelNewArrivedValueReady([100|-100|32767|-32768])",
                              "faultRecordAnalogChannelValueReady()"}));
    }

    // The first responder holds each answer set back and releases it with the next one;
    // std::exchange empties the store, so a third request would be held again.
    void twoAnswersInOneWrite()
    {
        LogCapture log;
        auto s = tcpSession();
        QVERIFY(s);
        // Whatever the relay answers to one request goes out with the answer to the next.
        QByteArray held;
        s->respond([&](const QByteArray& request) -> QList<PeerReply> {
            QByteArray answers;
            for (const QByteArray& answer : s->relay.answers(request))
                answers += answer;
            if (held.isEmpty()) {
                held = answers;
                return {};
            }
            return {PeerReply{std::exchange(held, QByteArray()) + answers}};
        });
        // Sent without waiting: its answers are held until the next request, and that exchange
        // then expects both signals.
        s->send(s->engine.buildReadProtectNamesRequest());
        QCOMPARE(s->exchange(s->engine.buildReadProtectValuesRequest(), 2),
                 QStringList({QString::fromUtf8("protectNameReady([1|2];[Ia|保护电压])"),
                              "protectValueReady([1|2];[1.5|230.25])"}));
        // The selection of a fault record with the answer to its data request.
        s->send(s->engine.buildSelectFaultRecordCommand(ScriptedRelay::kFan));
        QCOMPARE(s->exchange(s->engine.buildRequestFaultRecordDataCommand(ScriptedRelay::kFan), 2),
                 QStringList({"faultRecordSelectionReady(1;258;7;3;600;1000;4;5;6007)",
                              "faultRecordDigitalChannelValueRequestReady()"}));
        // Every answer to a request in one write: the channel ready, its
        // values and the channel end; the tags and the tag end.
        s->respond([&](const QByteArray& request) -> QList<PeerReply> {
            QByteArray answers;
            for (const QByteArray& answer : s->relay.answers(request))
                answers += answer;
            return answers.isEmpty() ? QList<PeerReply>() : QList<PeerReply>{PeerReply{answers}};
        });
        QCOMPARE(s->exchange(s->engine.buildRequestChannelCommand(ScriptedRelay::kFan, 2), 3),
                 QStringList({"faultRecordAnalogChannelValueRequestReady(110;100;4)",
                              "faultRecordAnalogChannelNewArrivedValueReady([100|-100|32767|-32768])",
                              "faultRecordAnalogChannelValueReady()"}));
        QCOMPARE(s->exchange(s->engine.buildSelectFaultRecordCommand(ScriptedRelay::kFan), 1),
                 QStringList{"faultRecordSelectionReady(1;258;7;3;600;1000;4;5;6007)"});
        QCOMPARE(s->exchange(s->engine.buildRequestFaultRecordTagsCommand(ScriptedRelay::kFan), 3),
                 QStringList({"faultRecordDigitalChannelOriginalValueReady([1|0])",
                              "faultRecordDigitalChannelModifiedValueReady([120];[2];[1])",
                              "faultRecordDigitalChannelValueReady()"}));
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
    }

    void aWrongCommonAddressIsDropped_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }

    // Every answer gets kAddress + 1 in byte 3, so the engine logs the mismatch and emits nothing,
    // except for identification. The relay's own responder is put back before the last exchange,
    // which must decode normally.
    void aWrongCommonAddressIsDropped()
    {
        QFETCH(bool, serial);
        LogCapture log;
        auto s = serial ? serialSession() : tcpSession();
        QVERIFY(s);
        s->respond([&](const QByteArray& request) {
            QList<PeerReply> replies;
            // The loop variable is a copy, so the bytes are changed only in the reply being built.
            for (QByteArray answer : s->relay.answers(request)) {
                answer[3] = char(ScriptedRelay::kAddress + 1);
                replies << PeerReply{answer};
            }
            return replies;
        });
        QCOMPARE(s->exchange(s->engine.buildReadProtectValuesRequest(), 0), QStringList());
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Unexpected addr: 0x04, expected: 0x03"});
        // Except the identification answer, which the device finder needs from any device.
        QCOMPARE(s->exchange(s->engine.buildDeviceInfoRequest(), 1), QStringList{"deviceInfoReady(ZR301;V2.10;48879;2;1)"});
        s->respond(s->relay.responder());
        QCOMPARE(s->exchange(s->engine.buildReadProtectValuesRequest(), 1), QStringList{"protectValueReady([1|2];[1.5|230.25])"});
    }

    void garbageIsDropped_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }

    void garbageIsDropped()
    {
        QFETCH(bool, serial);
        LogCapture log;
        auto s = serial ? serialSession() : tcpSession();
        QVERIFY(s);
        // Byte 3 of this block is EF, and the expected warning shows that the engine rejects the
        // block on its address.
        const QByteArray garbage = QByteArray::fromHex("DE AD BE EF 00 11 22 33 44 55 66 77");
        s->respond([&](const QByteArray&) { return QList<PeerReply>{PeerReply{garbage}}; });
        QCOMPARE(s->exchange(s->engine.buildGeneralInterrogationCommand(), 0), QStringList());
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Unexpected addr: 0xef, expected: 0x03"});
        // Short garbage alone on a pty is one (too short) ASDU.
        if (serial) {
            log.clear();
            s->respond([&](const QByteArray&) { return QList<PeerReply>{PeerReply{QByteArray::fromHex("0A 81 2A")}}; });
            QCOMPARE(s->exchange(s->engine.buildGeneralInterrogationCommand(), 0), QStringList());
            QCOMPARE(log.messages(QtWarningMsg), QStringList{"Frame too short to process: 0A 81 2A"});
        }
        // With the relay's own responder back, a clean decode shows that no garbage stayed
        // buffered in the engine.
        s->respond(s->relay.responder());
        QCOMPARE(s->exchange(s->engine.buildReadProtectUnitsRequest(), 1), QStringList{"protectUnitReady([1|2];[A|kV])"});
    }

    void aDeadLinksPartialAsduIsDiscarded()
    {
        LogCapture log;
        auto s = tcpSession();
        QVERIFY(s);
        // The link goes down in the middle of an answer.
        const QByteArray answer = s->relay.answers(s->engine.buildReadProtectNamesRequest()).first();
        // Half an answer is written with no request, and waitTaken makes sure the engine holds it
        // before the link drops.
        s->push(answer.left(answer.size() / 2));
        QVERIFY(s->waitTaken());
        s->peer.dropLink();
        QVERIFY(s->link->waitFor("disconnected"));
        // The manager must have dropped the dead link before a new one is attached under a new id.
        QTRY_VERIFY_WITH_TIMEOUT(s->manager.connectionIds().isEmpty(), kPatienceMs);

        // The next link on the same engine: its identification answer is whole.
        QSignalSpy descriptors(&m_server, &TcpServer::nextDescriptor);
        s->peer.connectTo(m_server.serverPort());
        QVERIFY(descriptors.wait(kPatienceMs));
        // Same session and engine; only the link is new. The identification must decode whole, so
        // the half answer cannot still be buffered.
        attachTcp(*s, descriptors.first().first().value<qintptr>());
        QVERIFY(s->link->waitFor("connected"));
        QCOMPARE(s->exchange(s->engine.buildDeviceInfoRequest(), 1), QStringList{"deviceInfoReady(ZR301;V2.10;48879;2;1)"});
        // Only the link's own note on the closed socket.
        for (const QString& warning : log.messages(QtWarningMsg))
            QVERIFY2(warning.startsWith("Socket error:"), qPrintable(warning));
    }
};

// The main function runs without a GUI application; the TCP and serial links need only the event
// loop.
QTEST_GUILESS_MAIN(TestIec103EndToEnd)
#include "tst_iec103endtoend.moc"
