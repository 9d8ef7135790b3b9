/*
 * Drives DeviceConfiguration's template load end to end against a scripted relay. A local TCP
 * server accepts the relay peer, and connectRelay wires the resulting connection into a connection
 * manager and the dispatcher. Each test then loads one model and checks the progress signals, the
 * global tables left behind and the reads the peer received. The relay can stay silent on a read,
 * answer late or return an empty list, which drives each step's time-out and skip paths. Other
 * slots emit the dispatcher's signals by hand with no device, to fix how answers are taken by
 * position, and init clears the global tables before every slot.
 */
#include "AnswerTally.h"
#include "ConnectionManager.h"
#include "DeviceConfiguration.h"
#include "DeviceTemplates.h"
#include "IEC103MessageDispatcher.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "TemplateTexts.h"
#include "RelayPeer.h"
#include "ScriptedRelay.h"
#include "SignalRecorder.h"
#include "TcpConnection.h"
#include "TcpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The template upload against the scripted relay over TCP: the relay
// answers the chain of name requests (or stays silent, answers empty or
// late), and the tables, the progress and the end are checked.

using RelaySetup = std::function<void(ScriptedRelay&)>;
using TableTexts = QMap<QString, QStringList>;
// Registering both types lets them serve as QTest data columns.
Q_DECLARE_METATYPE(RelaySetup)
Q_DECLARE_METATYPE(TableTexts)

namespace {

using Times = DeviceConfiguration::UploadTimes;

// These are the KOD values of the name, unit and factor reads, as readsOf prints them: "06/10",
// "06/9", "f1/6".
constexpr uchar kName = 10;
constexpr uchar kUnit = 9;
constexpr uchar kFactor = 6;

// The workbook fixture is filed under this model, version and language in initTestCase, and every
// load asks for them.
const QString kModel = QStringLiteral("ZR301");
const QString kVersion = QStringLiteral("V2.10");
const QString kLanguage = QStringLiteral("English");

// Shorter than the device's, yet seconds longer than any answer takes on a
// loaded machine: a step ends early only where the relay stays silent.
Times shortTimes()
{
    Times times;
    times.startDelayMs = 100;
    // Only the measured-value names and the report segments have time-outs of their own; every
    // other step ends after stepMs.
    times.measuredNamesMs = 1750;
    times.reportSegmentMs = 1500;
    times.stepMs = 2000;
    return times;
}

// This is the key that ScriptedRelay's silentReads and lateReadsMs are indexed by.
quint16 read(uchar group, uchar kod)
{
    return ScriptedRelay::readKey(group, kod);
}

// The device of these tests, with its own list for every step and two
// report names per segment.
void deviceLists(ScriptedRelay& relay, int segments = 3)
{
    using P = ScriptedRelay::Point;
    // Judged by the table each group ends up in: group 6 holds protection points, 0xF1 to 0xF4
    // hold measured values, binary inputs, binary outputs and pulses, and 0xE1 upward hold report
    // segments. The binary outputs skip index 3, so deviceTables expects the pairs "Open|Shut" and
    // "|Alarm".
    relay.points[6] = {P{1, "I>", "A", 1, 0}, P{2, "t>", "s", 1, 0}};
    relay.points[0xF1] = {P{1, "Ua", "V", 0.01f, 0}, P{2, "f", "Hz", 1, 0}, P{3, "P", "MW", 1000, 0}};
    relay.points[0xF2] = {P{1, "Input 1", {}, 1, 0}, P{2, "Input 2", {}, 1, 0}, P{3, "Input 3", {}, 1, 0}};
    relay.points[0xF3] = {P{1, "Open", {}, 1, 0}, P{2, "Shut", {}, 1, 0}, P{4, "Alarm", {}, 1, 0}};
    relay.points[0xF4] = {P{1, "Wp", "kWh", 0.1f, 0}, P{2, "Wq", "kvarh", 0.5f, 0}};
    // Segment s uses group 0xE0 + s, so three segments fill 0xE1 to 0xE3 with the names R1.1 to
    // R3.2.
    for (int s = 1; s <= segments; ++s)
        relay.points[uchar(0xE0 + s)] = {P{1, QStringLiteral("R%1.1").arg(s), {}, 1, 0},
                                         P{2, QStringLiteral("R%1.2").arg(s), {}, 1, 0}};
}

// The record table the chain should build: the two names of every segment, in segment order.
QStringList recordNames(int segments)
{
    QStringList names;
    for (int s = 1; s <= segments; ++s)
        names << QStringLiteral("R%1.1").arg(s) << QStringLiteral("R%1.2").arg(s);
    return names;
}

// Every key gets an empty list, so a comparison also fails when one table is missing rather than
// empty.
TableTexts emptyTables()
{
    TableTexts tables;
    for (const QString& name : {"protect", "analogue", "digital", "relay", "pulse", "record"})
        tables[name];
    return tables;
}

// Replaces whole tables by key; tables not named in replacements keep their value.
TableTexts merged(TableTexts tables, const TableTexts& replacements)
{
    for (auto it = replacements.constBegin(); it != replacements.constEnd(); ++it)
        tables[it.key()] = it.value();
    return tables;
}

// Reads the global configuration back as texts, in the same layout that deviceTables and
// workbookTables use.
TableTexts currentTables()
{
    TableTexts tables;
    tables["protect"] = analogueTexts(G_protectConfigs);
    tables["analogue"] = analogueTexts(G_analogueConfigs);
    tables["digital"] = digitalNames();
    tables["relay"] = relayTexts();
    tables["pulse"] = pulseTexts(G_pulseConfigs);
    tables["record"] = ::recordNames();
    return merged(emptyTables(), tables);
}

// What a full upload of deviceLists yields. The last field of a measured-value row becomes "/"
// only once uploaded factors were taken. Compare "Ua||1|x" when the factors are not answered with
// "Ua||0.01|/" when only the units are not answered.
TableTexts deviceTables(int segments = 3)
{
    return {{"protect", {"I>|A|1|x", "t>|s|1|x"}},
            {"analogue", {"Ua|V|0.01|/", "f|Hz|1|/", "P|MW|1000|/"}},
            {"digital", {"Input 1", "Input 2", "Input 3"}},
            {"relay", {"Open|Shut", "|Alarm"}},
            {"pulse", {"Wp|kWh|0.1", "Wq|kvarh|0.5"}},
            {"record", recordNames(segments)}};
}

// What the fixture workbook holds.
TableTexts workbookTables()
{
    // Tests that keep workbook tables compare against these texts, so they must match
    // template.xlsx as copied in initTestCase.
    return {{"protect", {}},
            {"analogue", {"Ia|A|0.001|x", "Ib|A|2.5|x", "Ic|A|0|x", "Id|kV|0|x", "Ie|Hz|1000|x"}},
            {"digital", {"BI 1", "BI 2"}},
            {"relay", {"Trip|Close", "Alarm|"}},
            {"pulse", {"Energy|kWh|500", "Reactive|kvarh|1000", "Bad|x|0"}},
            {"record", {"Overcurrent trip"}}};
}

// Takes the number between the parentheses of each recorded progressUpdated text; for example,
// "progressUpdated(38)" gives 38.
QList<int> progressOf(const SignalRecorder& recorder)
{
    QList<int> values;
    for (const QString& text : recorder.texts("progressUpdated"))
        values << text.mid(text.indexOf('(') + 1).chopped(1).toInt();
    return values;
}

// The fixed steps 32 to 75 come first, then 77 + 2s for each report segment s (79, 81 and 83 for
// three segments), then the final 100. The workbook's 10, 20 and 30 precede these only when a
// workbook is found.
QList<int> chainProgress(int segments)
{
    QList<int> values = {32, 38, 40, 45, 50, 55, 60, 65, 70, 75};
    for (int s = 1; s <= segments; ++s)
        values << 77 + 2 * s;
    return values << 100;
}

// The group and KOD of every generic read the peer received, as "F1/10".
QStringList readsOf(const RelayPeer& peer)
{
    QStringList reads;
    for (const PeerFrame& frame : peer.received()) {
        // Only frames of at least 11 bytes that start with 0x15 count. Byte 8 is printed as two
        // lowercase hex digits and byte 10 in decimal, which gives texts such as "f1/10".
        if (frame.bytes.size() >= 11 && uchar(frame.bytes.at(0)) == 0x15)
            reads << QStringLiteral("%1/%2")
                         .arg(uchar(frame.bytes.at(8)), 2, 16, QLatin1Char('0'))
                         .arg(uchar(frame.bytes.at(10)));
    }
    return reads;
}

QString fixture(const QString& name)
{
    // FIXTURE_DIR must expand to a string literal, because it is joined to the slash by literal
    // concatenation inside QStringLiteral.
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

// The engine with the receivers of its signals counted.
class CountedEngine : public IEC103MessageDispatcher
{
public:
    // The signals that have receivers, as "name: count", in name order.
    QStringList receiversBySignal() const
    {
        // QObject::receivers is protected, which is why this runs inside a subclass. Counts for
        // overloads that share one name are added together.
        QMap<QString, int> counts;
        const QMetaObject* meta = metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // receivers expects the signature with the "2" prefix that the SIGNAL macro adds.
            const int count = receivers(QByteArray("2") + method.methodSignature());
            if (count > 0)
                counts[QString::fromLatin1(method.name())] += count;
        }
        QStringList texts;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            texts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        return texts;
    }
};

// The engine signals the upload listens to, each once.
QStringList uploadReceivers()
{
    // Each signal name gets count 1, and the list is sorted so that it lines up with the map order
    // of receiversBySignal.
    QStringList texts;
    for (const char* name : {"protectNameReady", "protectUnitReady", "yaoCeNameReady", "yaoCeFactorReady",
                             "yaoCeUnitReady", "yaoXinNameReady", "yaoKongNameReady", "pulseNameReady",
                             "pulseFactorReady", "pulseUnitReady", "reportNameReady"})
        texts << QStringLiteral("%1: 1").arg(name);
    texts.sort();
    return texts;
}

// Only connectRelay builds a Session; it fills link and id and sets the engine's address and its
// feed from the link.
struct Session
{
    AnswerTally tally; // late answers included; before the peer, whose thread counts into it
    ScriptedRelay relay; // before the peer, whose thread answers from it until it ends
    RelayPeer peer;
    ConnectionManager manager;
    IEC103MessageDispatcher engine;
    std::unique_ptr<LinkRecorder> link;
    QString id;

    // Every answer goes through the tally, so waitTaken can compare the bytes sent with the bytes
    // the engine took.
    void respond(const RelayPeer::Responder& responder) { tally.respond(peer, responder); }
    // Until every request the peer received was answered and the engine
    // took every byte of the answers.
    bool waitTaken() const { return tally.waitTaken(peer.received().size()); }
};

} // namespace

class TestTemplateUpload : public QObject
{
    Q_OBJECT

private:
    TcpServer m_server;
    QTemporaryDir m_withWorkbook;
    QTemporaryDir m_withoutWorkbook;

    // Sets the peer's framing and responder, connects it to the server, and turns the descriptor
    // the server emits into a TcpConnection. It then registers that connection with the manager
    // under its id. Returns null when no descriptor arrives within kPatienceMs or the link
    // recorder never sees "connected".
    std::unique_ptr<Session> connectRelay()
    {
        auto s = std::make_unique<Session>();
        s->peer.setFramer(&PeerAsdu::requestLength);
        s->respond(s->relay.responder());
        QSignalSpy descriptors(&m_server, &TcpServer::nextDescriptor);
        s->peer.connectTo(m_server.serverPort());
        if (!descriptors.wait(kPatienceMs))
            return nullptr;
        const qintptr descriptor = descriptors.first().first().value<qintptr>();
        auto* link = new TcpConnection(descriptor);
        s->link = std::make_unique<LinkRecorder>(link);
        s->id = tcpConnectionId(descriptor);
        IEC103MessageDispatcher* engine = &s->engine;
        engine->setAddress(ScriptedRelay::kAddress);
        Session* session = s.get();
        // The lambda holds the raw Session pointer. Moving the unique_ptr out keeps the same
        // object, so the pointer stays valid for as long as the Session lives.
        connect(link, &ConnectionInterface::dataReceived, engine, [session](const QString&, const QByteArray& data) {
            // The tally counts the bytes before the engine parses them, so waitTaken also covers
            // answers that arrive after the end.
            session->tally.took(data.size());
            session->engine.processData(data, false);
        });
        s->manager.addConnection(s->id, link);
        return s->link->waitFor("connected") ? std::move(s) : nullptr;
    }

    // Points the configuration at the temporary base folder with or without the fixture workbook,
    // and at this session's manager, connection id and engine.
    std::unique_ptr<DeviceConfiguration> configuration(Session& s, bool withWorkbook, const Times& times)
    {
        auto config = std::make_unique<DeviceConfiguration>(nullptr, times);
        config->setBaseDirectory(withWorkbook ? m_withWorkbook.path() : m_withoutWorkbook.path());
        config->setConnection(&s.manager, s.id);
        config->setDispatcher(&s.engine);
        return config;
    }

    // Waits for the end and a while after it, so that a second end or a
    // late change would show.
    static bool waitForTheEnd(const SignalRecorder& recorder, int settleMs)
    {
        // Waits up to kPatienceMs for a deviceConfigurationReady, then settleMs more. Returns
        // false if none came or if more than one did.
        if (!QTest::qWaitFor([&] { return !recorder.texts("deviceConfigurationReady").isEmpty(); }, kPatienceMs))
            return false;
        QTest::qWait(settleMs);
        return recorder.texts("deviceConfigurationReady").size() == 1;
    }

    // Until the upload started: its first request went to a connection
    // that does not exist.
    static bool waitForTheStart(const LogCapture& log)
    {
        // Slots without a real connection use this warning as the sign that the start delay has
        // passed and the first request went out.
        return log.waitFor(QtWarningMsg, "No such connection:");
    }

private slots:
    void initTestCase()
    {
        // Port 0 lets the system pick a free port, which connectRelay reads back through
        // serverPort.
        m_server.setListenAddress(QHostAddress::LocalHost);
        QVERIFY(m_server.startListening(0));
        QVERIFY(m_withWorkbook.isValid() && m_withoutWorkbook.isValid());
        // Files the fixture as xlsx/<model>/<model>_<version>_<language>.xlsx under the base
        // folder, the same path the workbook-error slot builds.
        const QString folder = m_withWorkbook.filePath("xlsx/" + kModel);
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("%1_%2_%3.xlsx").arg(kModel, kVersion, kLanguage);
        QVERIFY(QFile::copy(fixture("template.xlsx"), folder + "/" + name));
    }

    // The templates are globals, so without this a table left by one row could make the next row
    // pass.
    void init() { DeviceConfiguration::clearTemplates(); }

    // Each row gives the relay setup, whether the workbook is present, the expected progress, the
    // expected tables at the end, and reads that must never be sent.
    void uploadChain_data()
    {
        QTest::addColumn<RelaySetup>("setup");
        QTest::addColumn<bool>("withWorkbook");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<TableTexts>("tables");
        QTest::addColumn<QStringList>("notRequested");

        // Reading the workbook reports these, before any upload progress.
        const QList<int> fromWorkbook = {10, 20, 30};
        // Builds a full device whose single read, given by group and KOD, gets no answer.
        const auto silentAt = [](uchar group, uchar kod) {
            return RelaySetup([group, kod](ScriptedRelay& r) {
                deviceLists(r);
                r.silentReads << read(group, kod);
            });
        };
        // Gives the progress up to the silent step, followed by the 100 that the end reports.
        const auto steps = [](std::initializer_list<int> values) { return QList<int>(values) << 100; };

        QTest::newRow("whole chain, no workbook")
            << RelaySetup([](ScriptedRelay& r) { deviceLists(r); }) << false << chainProgress(3) << deviceTables()
            << QStringList();
        QTest::newRow("whole chain over the workbook")
            << RelaySetup([](ScriptedRelay& r) { deviceLists(r); }) << true << fromWorkbook + chainProgress(3)
            << deviceTables() << QStringList();
        QTest::newRow("fifteen report segments")
            << RelaySetup([](ScriptedRelay& r) { deviceLists(r, 15); }) << false << chainProgress(15)
            << deviceTables(15) << QStringList();
        // An empty protection name list means the unit read 06/9 is never sent. Progress 32 and 38
        // are missing (chainProgress(3).mid(2)), and the protect table stays empty.
        QTest::newRow("no protection names")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.points[6].clear();
               })
            << false << chainProgress(3).mid(2) << merged(deviceTables(), {{"protect", {}}})
            << QStringList{"06/9"};
        // An empty measured-value name list means the factor and unit reads are never sent and
        // progress 40, 45 and 50 are missing. The workbook's analogue rows stay while the other
        // tables come from the device.
        QTest::newRow("no measured-value names: the workbook's stay")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.points[0xF1].clear();
               })
            << true << fromWorkbook + QList<int>{32, 38} + chainProgress(3).mid(5)
            << merged(deviceTables(), {{"analogue", workbookTables().value("analogue")}})
            << QStringList({"f1/6", "f1/9"});
        // The measured-value names have their own time-out. When it runs out, the upload ends,
        // keeping the protection table already uploaded and the workbook's tables for the rest.
        QTest::newRow("measured-value names not answered")
            << silentAt(0xF1, kName) << true << fromWorkbook + steps({32, 38})
            << merged(workbookTables(), {{"protect", deviceTables().value("protect")}}) << QStringList();
        // An answer 300 ms after that time-out ends the upload the same way as no answer, and the
        // late answer must then change nothing.
        QTest::newRow("measured-value names after the time-out")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.lateReadsMs[read(0xF1, kName)] = shortTimes().measuredNamesMs + 300;
               })
            << true << fromWorkbook + steps({32, 38})
            << merged(workbookTables(), {{"protect", deviceTables().value("protect")}}) << QStringList();

        // Steps without a time-out of their own end after a bounded wait.
        QTest::newRow("protection names not answered")
            << silentAt(6, kName) << true << fromWorkbook + steps({}) << workbookTables() << QStringList();
        // With no workbook, names taken without units give rows with an empty unit and factor 1,
        // such as "I>||1|x".
        QTest::newRow("protection units not answered")
            << silentAt(6, kUnit) << false << steps({32})
            << merged(emptyTables(), {{"protect", {"I>||1|x", "t>||1|x"}}}) << QStringList();
        QTest::newRow("no protection names, measured-value names not answered")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.points[6].clear();
                   r.silentReads << read(0xF1, kName);
               })
            << false << steps({}) << emptyTables()
            << QStringList{"06/9"};
        // Names taken without factors give factor 1 and keep the "x" ending.
        QTest::newRow("measured-value factors not answered")
            << silentAt(0xF1, kFactor) << false << steps({32, 38, 40})
            << merged(emptyTables(), {{"protect", deviceTables().value("protect")},
                                     {"analogue", {"Ua||1|x", "f||1|x", "P||1|x"}}}) << QStringList();
        // The factors are kept and the units stay empty.
        QTest::newRow("measured-value units not answered")
            << silentAt(0xF1, kUnit) << false << steps({32, 38, 40, 45})
            << merged(emptyTables(), {{"protect", deviceTables().value("protect")},
                                     {"analogue", {"Ua||0.01|/", "f||1|/", "P||1000|/"}}}) << QStringList();
        // A silent step keeps the device's tables from the steps before it and the workbook's
        // tables from that step on.
        QTest::newRow("binary-input names not answered")
            << silentAt(0xF2, kName) << true << fromWorkbook + steps({32, 38, 40, 45, 50})
            << merged(workbookTables(), {{"protect", deviceTables().value("protect")},
                                         {"analogue", deviceTables().value("analogue")}}) << QStringList();
        QTest::newRow("binary-output names not answered")
            << silentAt(0xF3, kName) << true << fromWorkbook + steps({32, 38, 40, 45, 50, 55})
            << merged(deviceTables(), {{"relay", workbookTables().value("relay")},
                                       {"pulse", workbookTables().value("pulse")},
                                       {"record", workbookTables().value("record")}}) << QStringList();
        QTest::newRow("pulse names not answered")
            << silentAt(0xF4, kName) << true << fromWorkbook + steps({32, 38, 40, 45, 50, 55, 60})
            << merged(deviceTables(), {{"pulse", workbookTables().value("pulse")},
                                       {"record", workbookTables().value("record")}}) << QStringList();
        // Without a workbook, pulse names with no factor answer get factor 1000 and empty units.
        // The record table stays empty because the chain stopped before the segments.
        QTest::newRow("pulse factors not answered")
            << silentAt(0xF4, kFactor) << false << steps({32, 38, 40, 45, 50, 55, 60, 65})
            << merged(deviceTables(), {{"pulse", {"Wp||1000", "Wq||1000"}}, {"record", {}}}) << QStringList();
        QTest::newRow("pulse units not answered")
            << silentAt(0xF4, kUnit) << false << steps({32, 38, 40, 45, 50, 55, 60, 65, 70})
            << merged(deviceTables(), {{"pulse", {"Wp||0.1", "Wq||0.5"}}, {"record", {}}}) << QStringList();
        // A silent first segment ends the upload after 75 and leaves the workbook's record table
        // in place.
        QTest::newRow("first report segment not answered")
            << silentAt(0xE1, kName) << true << fromWorkbook + steps({32, 38, 40, 45, 50, 55, 60, 65, 70, 75})
            << merged(deviceTables(), {{"record", workbookTables().value("record")}}) << QStringList();
        // The engine passes on no answer without items for these lists.
        QTest::newRow("empty binary-input list")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.points[0xF2].clear();
               })
            << true << fromWorkbook + steps({32, 38, 40, 45, 50})
            << merged(workbookTables(), {{"protect", deviceTables().value("protect")},
                                         {"analogue", deviceTables().value("analogue")}}) << QStringList();
    }

    void uploadChain()
    {
        QFETCH(RelaySetup, setup);
        QFETCH(bool, withWorkbook);
        QFETCH(QList<int>, progress);
        QFETCH(TableTexts, tables);
        QFETCH(QStringList, notRequested);
        auto s = connectRelay();
        QVERIFY(s);
        setup(s->relay);
        const Times times = shortTimes();
        auto config = configuration(*s, withWorkbook, times);
        SignalRecorder recorder(config.get());
        config->load(kModel, kVersion, kLanguage);
        QVERIFY2(waitForTheEnd(recorder, 0), qPrintable(recorder.texts().join(' ')));
        // The reads are counted before waiting for outstanding answers, so any request sent after
        // the end shows up as a larger count.
        const int readsAtTheEnd = readsOf(s->peer).size();
        // Answers still to come, late ones included, change nothing.
        QVERIFY(s->waitTaken());
        QCOMPARE(recorder.texts("deviceConfigurationReady").size(), 1);
        // The end must be the last signal, with no progress after it.
        QCOMPARE(recorder.texts().last(), QString("deviceConfigurationReady()"));
        QCOMPARE(progressOf(recorder), progress);
        QVERIFY(recorder.texts("loadConfigFileError").isEmpty());
        QCOMPARE(currentTables(), tables);
        // No read may go out after the end, not even when late answers arrive.
        QCOMPARE(readsOf(s->peer).size(), readsAtTheEnd);
        // The steps an empty answer skips are never asked for.
        for (const QString& read : notRequested)
            QVERIFY2(!readsOf(s->peer).contains(read), qPrintable(readsOf(s->peer).join(' ')));
    }

    // With two segments the chain reads e1 and e2, then e3, for which the relay holds no points;
    // the list pins the whole request order. Each log line must appear exactly once. With no
    // workbook, the only warning is the missing file.
    void theChainsRequestsAndLog()
    {
        LogCapture log;
        auto s = connectRelay();
        QVERIFY(s);
        deviceLists(s->relay, 2);
        auto config = configuration(*s, false, shortTimes());
        SignalRecorder recorder(config.get());
        config->load(kModel, kVersion, kLanguage);
        QVERIFY(waitForTheEnd(recorder, 100));
        QCOMPARE(readsOf(s->peer), QStringList({"06/10", "06/9", "f1/10", "f1/6", "f1/9", "f2/10", "f3/10", "f4/10",
                                                 "f4/6", "f4/9", "e1/10", "e2/10", "e3/10"}));
        for (const QString& line : {"Setup connections for configurations...",
                                    "Loading device template configurations. Please wait...",
                                    "Uploading device template conifgurations from the device.",
                                    "Replace local protect names with uploaded names: (\"I>\", \"t>\")",
                                    "Replace local protect units with uploaded units: (\"A\", \"s\")",
                                    "Replace local analogue names with uploaded names:",
                                    "Replace local analogue factors with uploaded factors: (\"0.01\", \"1\", \"1000\")",
                                    "Replace local analogue units with uploaded units:",
                                    "Replace local digital names with uploaded names:",
                                    "Replace local relay names with uploaded names: (\"Open\", \"Shut\", \"Alarm\")",
                                    "Replace local pulse names with uploaded names:",
                                    "Replace local pulse factors with uploaded factors:",
                                    "Replace local pulse units with uploaded units:",
                                    "New report segment: 0xe1, names: R1.1, R1.2",
                                    "New report segment: 0xe2, names: R2.1, R2.2",
                                    "========= Protect =========",
                                    "Analogue{name='I>', unit='A', cc2=1, useMultiply=true}"})
            QVERIFY2(log.count(QtDebugMsg, line) == 1, qPrintable(line));
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Device template configuration file not found."});
        QVERIFY(log.contains(QtInfoMsg, "Attempting to upload device template configurations from the device."));
    }

    // With the workbook present, a silent binary-input name read makes the step time-out warning
    // the only warning logged.
    void aSilentStepIsLogged()
    {
        LogCapture log;
        auto s = connectRelay();
        QVERIFY(s);
        deviceLists(s->relay);
        s->relay.silentReads << read(0xF2, kName);
        auto config = configuration(*s, true, shortTimes());
        SignalRecorder recorder(config.get());
        config->load(kModel, kVersion, kLanguage);
        QVERIFY(waitForTheEnd(recorder, 0));
        QCOMPARE(log.messages(QtWarningMsg),
                 QStringList{"The device did not answer the template upload in time; the upload ends."});
    }

    // Three ways the workbook can fail: bytes that are not a zip, a file cut in half, and a folder
    // at the file's path.
    void aWorkbookErrorStillRunsTheChain_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: a folder in the workbook's place
        QTest::addColumn<QString>("warning");

        QFile good(fixture("template.xlsx"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray workbook = good.readAll();
        QTest::newRow("not a workbook") << QByteArray("not a zip file\n") << "Failed to load the Excel file.";
        QTest::newRow("cut short") << workbook.left(workbook.size() / 2) << "Failed to load the Excel file.";
        QTest::newRow("unreadable") << QByteArray() << "Excel file is currently in use or locked.";
    }

    void aWorkbookErrorStillRunsTheChain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);
        LogCapture log;
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString folder = base.filePath("xlsx/" + kModel);
        const QString path = folder + QStringLiteral("/%1_%2_%3.xlsx").arg(kModel, kVersion, kLanguage);
        // A null array creates a folder named like the workbook, so the path exists but cannot be
        // opened as a file.
        if (bytes.isNull()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }

        auto s = connectRelay();
        QVERIFY(s);
        deviceLists(s->relay);
        // Built by hand rather than through configuration(), because the base folder is this
        // slot's own temporary directory.
        auto config = std::make_unique<DeviceConfiguration>(nullptr, shortTimes());
        config->setBaseDirectory(base.path());
        config->setConnection(&s->manager, s->id);
        config->setDispatcher(&s->engine);
        SignalRecorder recorder(config.get());
        config->load(kModel, kVersion, kLanguage);
        QVERIFY2(waitForTheEnd(recorder, 0), qPrintable(recorder.texts().join(' ')));
        // The error comes first and carries the workbook path. The full upload still runs without
        // the workbook progress 10, 20 and 30, and fills every table from the device.
        QCOMPARE(recorder.texts().first(), QStringLiteral("loadConfigFileError(%1)").arg(path));
        QCOMPARE(recorder.texts("loadConfigFileError").size(), 1);
        QCOMPARE(progressOf(recorder), chainProgress(3));
        QCOMPARE(recorder.texts().last(), QString("deviceConfigurationReady()"));
        QCOMPARE(currentTables(), deviceTables());
        QVERIFY(log.contains(QtWarningMsg, warning));
        QVERIFY(log.contains(QtDebugMsg, "Completed loading device template configurations from file."));
    }

    // lateRead is the read the relay answers 300 ms late; reloadAt is the progress value at which
    // the second load starts.
    void aSecondLoadStopsTheFirstChain_data()
    {
        QTest::addColumn<quint16>("lateRead");
        QTest::addColumn<int>("reloadAt"); // progress value; 0: before the upload starts

        QTest::newRow("before the upload starts") << quint16(0) << 0;
        QTest::newRow("while the measured-value factors are late") << read(0xF1, kFactor) << 40;
        QTest::newRow("while a report segment is late") << read(0xE2, kName) << 79;
    }

    void aSecondLoadStopsTheFirstChain()
    {
        QFETCH(quint16, lateRead);
        QFETCH(int, reloadAt);
        auto s = connectRelay();
        QVERIFY(s);
        deviceLists(s->relay);
        // The late answer comes while the second load still waits for its
        // start: only a stopped chain keeps it out. Before the upload, the
        // second load comes a second before the first start is due.
        Times times = shortTimes();
        times.startDelayMs = 2000;
        if (lateRead)
            s->relay.lateReadsMs[lateRead] = 300;
        auto config = configuration(*s, false, times);
        SignalRecorder recorder(config.get());
        config->load(kModel, kVersion, kLanguage);
        // A progress value waits until that step was reported. Zero waits half the 2000 ms start
        // delay, so the second load comes before the first chain sends anything.
        if (reloadAt)
            QTRY_VERIFY_WITH_TIMEOUT(progressOf(recorder).contains(reloadAt), kPatienceMs);
        else
            QTest::qWait(times.startDelayMs / 2);

        // Clearing the recorder and the peer's frames first limits the checks to the second load.
        recorder.clear();
        s->peer.clearReceived();
        config->load(kModel, kVersion, kLanguage);
        // The 1500 ms settle leaves time for the late answer, and for a second end or extra reads
        // to show if the first chain kept going.
        QVERIFY2(waitForTheEnd(recorder, 1500), qPrintable(recorder.texts().join(' ')));
        QCOMPARE(progressOf(recorder), chainProgress(3));
        QCOMPARE(currentTables(), deviceTables());
        // The second load alone sends each of these reads once, so a second count here would come
        // from the first chain.
        QCOMPARE(readsOf(s->peer).count("06/10"), 1);
        QCOMPARE(readsOf(s->peer).count("e1/10"), 1);
    }

    // Each pair takes two consecutive indexes, the odd one for name1 and the even one for name2,
    // and a gap leaves its half empty. For example, 1, 2, 4 with A, B, C gives "A|B" and "|C". The
    // later rows fix the output for indexes that are not numbers, repeat, go down, start at 0 or
    // outnumber the names.
    void relayPairs_data()
    {
        QTest::addColumn<QStringList>("indexes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("pairs");

        QTest::newRow("an entry missing") << QStringList{"1", "2", "4"} << QStringList{"A", "B", "C"}
                                          << QStringList{"A|B", "|C"};
        QTest::newRow("odd count") << QStringList{"1", "2", "3"} << QStringList{"A", "B", "C"}
                                   << QStringList{"A|B", "C|"};
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("first entries missing") << QStringList{"3"} << QStringList{"C"} << QStringList{"|", "C|"};
        QTest::newRow("last index not a number") << QStringList{"1", "x"} << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("index not a number stops the walk") << QStringList{"1", "x", "3"} << QStringList{"A", "B", "C"}
                                                          << QStringList{"A|", "|"};
        QTest::newRow("repeated index") << QStringList{"1", "1", "2"} << QStringList{"A", "B", "C"}
                                        << QStringList{"A|"};
        QTest::newRow("descending indexes") << QStringList{"2", "1"} << QStringList{"A", "B"} << QStringList{"|"};
        QTest::newRow("index 0") << QStringList{"0", "2"} << QStringList{"A", "B"} << QStringList{"|"};
        QTest::newRow("names shorter than indexes") << QStringList{"1", "2"} << QStringList{"A"} << QStringList{"A|"};
    }

    void relayPairs()
    {
        QFETCH(QStringList, indexes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, pairs);
        QStringList texts;
        // relayPairs is called as a static member, so no connection or upload is involved.
        for (const Relay& relay : DeviceConfiguration::relayPairs(indexes, names))
            texts << relay.name1 + "|" + relay.name2;
        QCOMPARE(texts, pairs);
    }

    // With no device, the engine's signals are emitted by hand in chain order. A 60 s step
    // time-out keeps any step from ending on its own while they are sent.
    void answersTakenByPosition()
    {
        // The engine's signals without a device: every step by hand.
        LogCapture log;
        ConnectionManager manager;
        IEC103MessageDispatcher engine;
        Times times = shortTimes();
        times.stepMs = 60000;
        DeviceConfiguration config(nullptr, times);
        config.setBaseDirectory(m_withWorkbook.path());
        config.setConnection(&manager, "TCP-0");
        config.setDispatcher(&engine);
        SignalRecorder recorder(&config);
        config.load(kModel, kVersion, kLanguage);
        QVERIFY(waitForTheStart(log));
        // Only one request has gone out so far, because the chain waits on one step at a time.
        QCOMPARE(log.count(QtWarningMsg, "No such connection:"), 1);

        // An answer the chain does not wait for changes nothing.
        emit engine.yaoXinNameReady({"stray"});
        QCOMPARE(currentTables(), workbookTables());
        // Two protection names but a single unit, so P2 ends with an empty unit.
        emit engine.protectNameReady({"1", "2"}, {"P1", "P2"});
        // This pulse answer arrives while the protection units are awaited; the empty pulse table
        // at the end shows it was not taken.
        emit engine.pulseNameReady({"stray"});
        emit engine.protectUnitReady({"1"}, {"A"});
        emit engine.yaoCeNameReady({"U1", "U2", "U3"});
        // "abc" and the missing third factor both end as factor 0.
        emit engine.yaoCeFactorReady({"0.5", "abc"});
        // The fourth unit has no name to go to and is dropped.
        emit engine.yaoCeUnitReady({"V", "kV", "A", "surplus"});
        emit engine.yaoXinNameReady({});
        emit engine.yaoKongNameReady({}, {});
        emit engine.pulseNameReady({});
        emit engine.pulseFactorReady({});
        emit engine.pulseUnitReady({});
        // Report names add up over segments: R1 gives progress 79, and R2 and R3 give 81. No third
        // segment answers, so the 1500 ms segment time-out, not the 60 s step, ends the upload.
        emit engine.reportNameReady({"R1"});
        emit engine.reportNameReady({"R2", "R3"});
        QVERIFY(waitForTheEnd(recorder, 0));
        QCOMPARE(progressOf(recorder), QList<int>({10, 20, 30, 32, 38, 40, 45, 50, 55, 60, 65, 70, 75, 79, 81, 100}));
        QCOMPARE(currentTables(), (TableTexts{{"protect", {"P1|A|1|x", "P2||1|x"}},
                                             {"analogue", {"U1|V|0.5|/", "U2|kV|0|/", "U3|A|0|/"}},
                                             {"digital", {}},
                                             {"relay", {}},
                                             {"pulse", {}},
                                             {"record", {"R1", "R2", "R3"}}}));
        // Disconnected at the end.
        emit engine.reportNameReady({"late"});
        // Three records remain, which shows the late name was not taken.
        QCOMPARE(G_recordConfigs.size(), 3);
    }

    // Checks that the configuration connects each of the upload's eleven signals exactly once,
    // from load until the upload ends, and disconnects all of them at the end.
    void theEngineIsConnectedOnlyWhileAnUploadRuns()
    {
        LogCapture log;
        ConnectionManager manager;
        CountedEngine engine;
        const Times times = shortTimes();
        DeviceConfiguration config(nullptr, times);
        config.setBaseDirectory(m_withoutWorkbook.path());
        config.setConnection(&manager, "TCP-0");
        config.setDispatcher(&engine);
        SignalRecorder recorder(&config);
        QCOMPARE(engine.receiversBySignal(), QStringList());

        // The signals are connected at load already, before the start delay has passed.
        config.load(kModel, kVersion, kLanguage);
        QCOMPARE(engine.receiversBySignal(), uploadReceivers());
        // Loads before and during the upload connect nothing twice.
        config.load(kModel, kVersion, kLanguage);
        QCOMPARE(engine.receiversBySignal(), uploadReceivers());
        QVERIFY(waitForTheStart(log));
        config.load(kModel, kVersion, kLanguage);
        QCOMPARE(engine.receiversBySignal(), uploadReceivers());

        // Nobody answers: the upload ends after its bounded wait.
        QVERIFY(waitForTheEnd(recorder, 0));
        QCOMPARE(engine.receiversBySignal(), QStringList());
        // A new load after the end connects them again.
        config.load(kModel, kVersion, kLanguage);
        QCOMPARE(engine.receiversBySignal(), uploadReceivers());
    }

    // Empty protection and measured-value answers skip straight on, so the first progress is 55.
    // Output indexes 1 and 2 make the single pair "O1|O2". The pulse factors "2.5" and "nan" give
    // 2.5 and 0, and the third pulse, which has no factor, also gets 0. Only W1 gets the single
    // unit.
    void pulseFactorsByPosition()
    {
        LogCapture log;
        ConnectionManager manager;
        IEC103MessageDispatcher engine;
        Times times = shortTimes();
        times.stepMs = 60000;
        DeviceConfiguration config(nullptr, times);
        config.setBaseDirectory(m_withoutWorkbook.path());
        config.setConnection(&manager, "TCP-0");
        config.setDispatcher(&engine);
        SignalRecorder recorder(&config);
        config.load(kModel, kVersion, kLanguage);
        QVERIFY(waitForTheStart(log));
        emit engine.protectNameReady({}, {});
        emit engine.yaoCeNameReady({});
        emit engine.yaoXinNameReady({"I1"});
        emit engine.yaoKongNameReady({"1", "2"}, {"O1", "O2"});
        emit engine.pulseNameReady({"W1", "W2", "W3"});
        emit engine.pulseFactorReady({"2.5", "nan"});
        emit engine.pulseUnitReady({"kWh"});
        emit engine.reportNameReady({});
        QVERIFY(waitForTheEnd(recorder, 0));
        QCOMPARE(progressOf(recorder), QList<int>({55, 60, 65, 70, 75, 79, 100}));
        QCOMPARE(currentTables(), (TableTexts{{"protect", {}},
                                             {"analogue", {}},
                                             {"digital", {"I1"}},
                                             {"relay", {"O1|O2"}},
                                             {"pulse", {"W1|kWh|2.5", "W2||0", "W3||0"}},
                                             {"record", {}}}));
    }

    // Without setConnection the upload never starts: only the workbook's progress is reported, no
    // end comes, and the workbook's tables stay.
    void withoutAConnectionManagerTheUploadNeverStarts()
    {
        IEC103MessageDispatcher engine;
        // A step short enough to wait out twice.
        Times times = shortTimes();
        times.stepMs = 400;
        DeviceConfiguration config(nullptr, times);
        config.setBaseDirectory(m_withWorkbook.path());
        config.setDispatcher(&engine);
        SignalRecorder recorder(&config);
        config.load(kModel, kVersion, kLanguage);
        // 100 + 2 × 400 = 900 ms, long enough for two step time-outs to have ended a chain that
        // had started.
        QTest::qWait(times.startDelayMs + 2 * times.stepMs);
        QCOMPARE(recorder.texts(), QStringList({"progressUpdated(10)", "progressUpdated(20)", "progressUpdated(30)"}));
        QCOMPARE(currentTables(), workbookTables());
    }

    // These defaults are the times that theRealTimes measures.
    void theTimesDefaultToTheDevicesWaits()
    {
        const Times times;
        QCOMPARE(times.startDelayMs, 2000);
        QCOMPARE(times.measuredNamesMs, 4000);
        QCOMPARE(times.reportSegmentMs, 3000);
        QCOMPARE(times.stepMs, 5000);
    }

    // firstAfterMs is the time from load to the first progress. endAfterMs is the time from
    // lastProgress's step to the end, or from load when lastProgress is 0.
    void theRealTimes_data()
    {
        QTest::addColumn<RelaySetup>("setup");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<int>("firstAfterMs"); // the first progress, after load
        QTest::addColumn<int>("lastProgress");
        QTest::addColumn<int>("endAfterMs"); // after lastProgress, or after load without one

        // After the 2000 ms start, segment 15 reports 77 + 2 × 15 = 107, and the 3000 ms segment
        // time-out follows it.
        QTest::newRow("whole chain: 3000 ms after the last segment")
            << RelaySetup([](ScriptedRelay& r) { deviceLists(r, 15); }) << chainProgress(15) << 2000 << 107 << 3000;
        // Progress 32 and 38 follow the 2000 ms start, and the silent names read then waits its
        // own 4000 ms.
        QTest::newRow("measured-value names not answered: 4000 ms after the protection units")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.silentReads << read(0xF1, kName);
               })
            << QList<int>{32, 38, 100} << 2000 << 38 << 4000;
        // No progress comes before the end. The 2000 ms start plus a 5000 ms step puts both the
        // only progress, 100, and the end at 7000 ms from load.
        QTest::newRow("protection names not answered: 2000 ms, then 5000 ms")
            << RelaySetup([](ScriptedRelay& r) {
                   deviceLists(r);
                   r.silentReads << read(6, kName);
               })
            << QList<int>{100} << 7000 << 0 << 7000;
    }

    void theRealTimes()
    {
        QFETCH(RelaySetup, setup);
        QFETCH(QList<int>, progress);
        QFETCH(int, firstAfterMs);
        QFETCH(int, lastProgress);
        QFETCH(int, endAfterMs);
        auto s = connectRelay();
        QVERIFY(s);
        setup(s->relay);
        auto config = configuration(*s, false, Times());
        QElapsedTimer clock;
        QMap<int, qint64> progressAt;
        qint64 readyAt = -1;
        QObject scope; // dies before the times it writes
        // Both slots write elapsed times from the clock started just before load.
        connect(config.get(), &DeviceConfiguration::progressUpdated, &scope,
                [&](int percent) { progressAt.insert(percent, clock.elapsed()); });
        connect(config.get(), &DeviceConfiguration::deviceConfigurationReady, &scope, [&] { readyAt = clock.elapsed(); });
        SignalRecorder recorder(config.get());
        clock.start();
        config->load(kModel, kVersion, kLanguage);
        QVERIFY(waitForTheEnd(recorder, 0));
        QCOMPARE(progressOf(recorder), progress);
        // Which timer ran shows in the time it took; the margins only allow
        // for timers firing a little early and for a busy machine.
        const auto notEarly = [](qint64 measured, int ms) { return measured >= ms * 95 / 100; };
        const auto notLate = [](qint64 measured, int ms) { return measured < ms * 3 / 2; };
        const auto isAbout = [&](qint64 measured, int ms) { return notEarly(measured, ms) && notLate(measured, ms); };
        const auto took = [](qint64 measured, int ms) {
            return QStringLiteral("took %1 ms, expected %2 ms").arg(measured).arg(ms);
        };
        const qint64 first = progressAt.value(progress.first());
        QVERIFY2(isAbout(first, firstAfterMs), qPrintable(took(first, firstAfterMs)));
        // The timer starts in the request that comes just before lastProgress,
        // and after the progress before it: the end is timed from the one for
        // its lower bound and from the other for its upper bound, so the time
        // the request takes to go out on a busy machine counts for neither.
        const int index = progress.indexOf(lastProgress);
        QVERIFY(!lastProgress || index > 0);
        // Without lastProgress, both bounds are measured from the clock's start at load.
        const qint64 notBefore = lastProgress ? progressAt.value(progress.at(index - 1)) : 0;
        const qint64 notAfter = lastProgress ? progressAt.value(lastProgress) : 0;
        const qint64 longest = readyAt - notBefore;
        const qint64 shortest = readyAt - notAfter;
        QVERIFY2(notEarly(longest, endAfterMs), qPrintable(took(longest, endAfterMs)));
        QVERIFY2(notLate(shortest, endAfterMs), qPrintable(took(shortest, endAfterMs)));
    }
};

QTEST_GUILESS_MAIN(TestTemplateUpload)
#include "tst_templateupload.moc"
