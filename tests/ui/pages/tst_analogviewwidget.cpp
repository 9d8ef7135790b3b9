/*
 * Tests the page that shows protection, measured and pulse values in three tabs, driven by a timer
 * and a scripted relay. Fixture shows the page, connects a RelayBench and counts timer ticks with
 * a spy; tests attach the bench, then compare table rows and the exact request frames the relay
 * received. Templates come from the global G_protectConfigs, G_analogueConfigs and G_pulseConfigs
 * lists, which cleanup empties after every test. The pulse tab runs a freeze, read and unfreeze
 * cycle per tick, and tests check that already-sent requests finish after polling stops. Saving a
 * table is answered through ModalDriver and read back with WorkbookDump.
 */
#include "AnalogViewWidget.h"
#include "Patience.h"

#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileHelpers.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "LogCapture.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "PeerAsdu.h"
#include "RelayBench.h"
#include "WorkbookDump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using Point = ScriptedRelay::Point;

Q_DECLARE_METATYPE(QList<Analogue>)
Q_DECLARE_METATYPE(QList<Point>)
Q_DECLARE_METATYPE(QList<PeerAsdu::Item>)

namespace {

// Poll interval used by Fixture by default, in place of the page's own 3000 ms, so tests see many
// ticks quickly.
constexpr int kFastPollMs = 100;
// Time left for answers already in flight to arrive once polling has stopped.
constexpr int kQuietMs = 300;

// Indexes of the page's tabs, in the order construction() checks: PROT VAL, MEA VAL, PULS VAL.
enum Tab { Protect, Measure, Pulses };

// The requests the page sends, as the relay receives them (address 3).
const QByteArray kProtectRead = hex("15 81 2A 03 FE F1 07 01 06 00 01");
const QByteArray kInterrogation = hex("07 81 09 03 FE 00 04");
// kFreeze, kPulseRead and kUnfreeze form one pulse cycle, sent in that order. Tests count each
// frame by exact byte match.
const QByteArray kFreeze = hex("0A 81 28 03 FE FA 06 01 00 05 01 03 01 01 01");
const QByteArray kPulseRead = hex("15 81 2A 03 FE F1 07 01 0A 00 01");
const QByteArray kUnfreeze = hex("0A 81 28 03 FE FA 08 01 00 05 01 03 01 01 00");

// cc2 is the factor and multiply chooses multiplying or dividing by it. For example, 1.5 with
// factor 10 shows 15.000 when multiplying and 0.150 when dividing; dividing by 0 leaves the raw
// value.
Analogue analogue(const QString& name, const QString& unit, double cc2, bool multiply)
{
    Analogue a;
    a.name = name;
    a.unit = unit;
    a.cc2 = cc2;
    a.useMultiply = multiply;
    return a;
}

// One item whose GDD size does not fit its type: a float of two bytes.
PeerAsdu::Item shortFloat(uchar entry)
{
    // Uses group 7, the measured-value group in rowsFromAnswerAndTemplate, with the entry the
    // caller gives. Rows built from such an item show "-" as their value.
    PeerAsdu::Item item;
    item.group = 7;
    item.entry = entry;
    item.kod = 1;
    item.type = 7;
    item.size = 2;
    item.number = 1;
    item.data = QByteArray("\x00\x40", 2);
    return item;
}

// count 0 gives an empty list. Used to compare whole request sequences, not just counts.
QList<QByteArray> repeated(const QByteArray& frame, int count)
{
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i)
        frames << frame;
    return frames;
}

// Counts frames that are byte-for-byte equal to frame.
int countOf(const QList<QByteArray>& frames, const QByteArray& frame)
{
    return int(std::count(frames.begin(), frames.end(), frame));
}

// The page on a relay link, shown; the poll interval shortened unless given.
struct Fixture
{
    // ok becomes false if the relay link or the window exposure fails; every test checks it first.
    // The page is not attached to the bench here, so the early ticks have no link to send on.
    explicit Fixture(int pollMs = kFastPollMs)
        : page(nullptr, pollMs)
    {
        ok = bench.connectRelay();
        page.show();
        ok = ok && QTest::qWaitForWindowExposed(&page, kPatienceMs);
        // The spy is made only after the page exists and is shown, so ticks counts timeouts from
        // this point on.
        ticks = std::make_unique<QSignalSpy>(timer(), &QTimer::timeout);
    }

    QTabWidget* tabs() { return page.findChild<QTabWidget*>(); }
    QTableView* table(int tab) { return tabs()->widget(tab)->findChild<QTableView*>(); }
    // Only a direct child timer is taken, so timers inside child widgets are never picked up.
    QTimer* timer() { return page.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }
    void showTab(int tab) { clickTab(tabs(), tab); }
    void pressSave(int tab) { click(tabs()->widget(tab)->findChild<QPushButton*>()); }
    // Rows are compared as tableTexts gives them, one "name|value|unit" string per row.
    bool waitForRows(int tab, const QStringList& rows, int timeoutMs = kPatienceMs)
    {
        return QTest::qWaitFor([&] { return tableTexts(table(tab)) == rows; }, timeoutMs);
    }
    bool waitForTicks(int count, int timeoutMs = kPatienceMs)
    {
        return QTest::qWaitFor([&] { return ticks->count() >= count; }, timeoutMs);
    }
    bool waitForFrames(const QByteArray& frame, int count, int timeoutMs = kPatienceMs)
    {
        return QTest::qWaitFor([&] { return countOf(bench.requests(), frame) >= count; }, timeoutMs);
    }
    // Until every frame the page has sent so far has reached the relay.
    bool drain() { return bench.drain(); }
    // The page's requests the relay received, in order.
    QList<QByteArray> requests() const { return bench.requests(); }
    // Until every freeze sent has come to the given step of its cycle.
    bool waitForCyclesAt(const QByteArray& step)
    {
        // True once the count of step frames has caught up with the count of kFreeze frames, so
        // every freeze sent has reached that step.
        return QTest::qWaitFor([&] { return countOf(requests(), step) >= countOf(requests(), kFreeze); }, kPatienceMs);
    }

    // Members are built in the order declared and destroyed in reverse. The page is built after
    // bench and destroyed before it, and ticks needs the page's timer, so it is created in the
    // constructor body.
    bool ok = false;
    RelayBench bench;
    AnalogViewWidget page;
    std::unique_ptr<QSignalSpy> ticks;
    ModalDriver user;
};

// Stops the poll until what was sent has arrived, forgets it, and polls
// again: the requests from here on belong to the ticks from here on.
bool restartPolling(Fixture& f)
{
    // If drain fails, this returns false with polling still switched off and the old requests
    // still recorded.
    f.page.setPollingEnabled(false);
    if (!f.drain())
        return false;
    f.bench.clearRequests();
    f.page.setPollingEnabled(true);
    return true;
}

// The page's poll stops after its next tick: that tick's request is the only one.
void pollOnce(Fixture& f)
{
    // Qt calls slots in the order they were connected. The page's own timeout handling was
    // connected first, so this tick still sends its request before polling is switched off. The
    // connection stays in place for the rest of the test.
    QObject::connect(f.timer(), &QTimer::timeout, &f.page, [&f] { f.page.setPollingEnabled(false); });
}

// The relay's default values, as the page shows them without a template.
const QStringList kMeasuredRows{"|57.500|", "|50.000|"};
// Values are shown with three decimals and, without a template, with empty name and unit columns.
const QStringList kProtectRows{"|1.500|", "|230.250|"};
const QStringList kPulseRows{"|2.500|", "|1.250|"};

} // namespace

class TestAnalogViewWidget : public QObject
{
    Q_OBJECT

private slots:
    // FolderCatcher records folders the page asks to open. The device model ZR301 shows up in
    // workbook cell B1 and in the proposed file name.
    void init()
    {
        m_folders = std::make_unique<FolderCatcher>();
        setDeviceModel(QStringLiteral("ZR301"));
    }

    // Emptying the three template lists keeps one test's templates from shaping the next test's
    // rows.
    void cleanup()
    {
        m_folders.reset();
        G_protectConfigs.clear();
        G_analogueConfigs.clear();
        G_pulseConfigs.clear();
        resetGlobals();
    }

    // Built without a bench, so this checks the defaults: a 3000 ms active timer, the measured tab
    // current, and three empty three-column tables.
    void construction()
    {
        AnalogViewWidget page;
        QTabWidget* tabs = page.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("PROT VAL"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("MEA VAL"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("PULS VAL"));
        QCOMPARE(tabs->currentIndex(), 1);
        QTimer* timer = page.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 3000);
        for (int tab = 0; tab < 3; ++tab) {
            auto* table = tabs->widget(tab)->findChild<QTableView*>();
            QCOMPARE(table->model()->columnCount(), 3);
            QCOMPARE(table->model()->rowCount(), 0);
            QVERIFY(table->alternatingRowColors());
            QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
            auto* save = tabs->widget(tab)->findChild<QPushButton*>();
            QCOMPARE(save->text(), QStringLiteral("Save"));
        }
    }

    // Worked examples from these rows. "template shorter" gives 57.5 × 2 = 115.000 for Ua, while
    // the second value has no template and shows "|50.000|". "names by position" gives entries 5,
    // 9 and 12 the names A, B and C, leaving D unused. For pulses without a template, 2500 / 1000
    // = 2.500.
    void rowsFromAnswerAndTemplate_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<Analogue>>("templates");
        QTest::addColumn<QList<Point>>("points");
        QTest::addColumn<QList<PeerAsdu::Item>>("extras");
        QTest::addColumn<QStringList>("rows");
        const QList<Point> measured{{1, {}, {}, 1, 57.5f}, {2, {}, {}, 1, 50.0f}};
        const QList<Point> one{{1, {}, {}, 1, 1.5f}};
        const QList<PeerAsdu::Item> none;

        QTest::newRow("template longer than the answer")
            << int(Measure) << QList<Analogue>{analogue("Ua", "V", 1, true), analogue("f", "Hz", 1, true),
                                               analogue("P", "MW", 1, true)}
            << measured << none << QStringList{"Ua|57.500|V", "f|50.000|Hz"};
        QTest::newRow("template shorter: factor 1, multiply")
            << int(Measure) << QList<Analogue>{analogue("Ua", "V", 2, true)} << measured << none
            << QStringList{"Ua|115.000|V", "|50.000|"};
        QTest::newRow("no template") << int(Protect) << QList<Analogue>() << one << none << QStringList{"|1.500|"};
        QTest::newRow("multiply by 10") << int(Protect) << QList<Analogue>{analogue("I>", "A", 10, true)} << one
                                        << none << QStringList{"I>|15.000|A"};
        QTest::newRow("divide by 10") << int(Protect) << QList<Analogue>{analogue("I>", "A", 10, false)} << one
                                      << none << QStringList{"I>|0.150|A"};
        QTest::newRow("divide by 0 leaves the raw value")
            << int(Measure) << QList<Analogue>{analogue("Ua", "V", 0, false)} << measured.mid(0, 1) << none
            << QStringList{"Ua|57.500|V"};
        QTest::newRow("multiply by 0") << int(Measure) << QList<Analogue>{analogue("Ua", "V", 0, true)}
                                       << measured.mid(0, 1) << none << QStringList{"Ua|0.000|V"};
        QTest::newRow("names by position, not entry number")
            << int(Measure)
            << QList<Analogue>{analogue("A", "V", 1, true), analogue("B", "A", 1, true), analogue("C", "Hz", 1, true),
                               analogue("D", "W", 1, true)}
            << QList<Point>{{5, {}, {}, 1, 1}, {9, {}, {}, 1, 2}, {12, {}, {}, 1, 3}} << none
            << QStringList{"A|1.000|V", "B|2.000|A", "C|3.000|Hz"};
        QTest::newRow("undecodable value shows no number")
            << int(Measure) << QList<Analogue>{analogue("Ua", "V", 1, true), analogue("f", "Hz", 1, true)}
            << measured.mid(0, 1) << QList<PeerAsdu::Item>{shortFloat(2)} << QStringList{"Ua|57.500|V", "f|-|Hz"};
        QTest::newRow("undecodable value, divide by 0")
            << int(Measure) << QList<Analogue>{analogue("f", "Hz", 0, false)} << QList<Point>()
            << QList<PeerAsdu::Item>{shortFloat(2)} << QStringList{"f|-|Hz"};
        QTest::newRow("pulses without template: divide by 1000")
            << int(Pulses) << QList<Analogue>() << QList<Point>{{1, {}, {}, 1, 2500}} << none
            << QStringList{"|2.500|"};
        QTest::newRow("pulses: template divides, the rest by 1000")
            << int(Pulses) << QList<Analogue>{analogue("Wp", "kWh", 10, true)}
            << QList<Point>{{1, {}, {}, 1, 2500}, {2, {}, {}, 1, 1250}} << none
            << QStringList{"Wp|250.000|kWh", "|1.250|"};
        QTest::newRow("pulses: factor 0") << int(Pulses) << QList<Analogue>{analogue("Wp", "kWh", 0, true)}
                                          << QList<Point>{{1, {}, {}, 1, 2500}} << none
                                          << QStringList{"Wp|2500.000|kWh"};
    }

    void rowsFromAnswerAndTemplate()
    {
        QFETCH(int, tab);
        QFETCH(QList<Analogue>, templates);
        QFETCH(QList<Point>, points);
        QFETCH(QList<PeerAsdu::Item>, extras);
        QFETCH(QStringList, rows);
        // Maps the tab index to the relay's point group (6, 7, 10) and to the first request that
        // tab's poll sends.
        const uchar groups[] = {6, 7, 10};
        const QByteArray firstRequest[] = {kProtectRead, kInterrogation, kFreeze};
        Fixture f;
        QVERIFY(f.ok);
        f.bench.relay.points[groups[tab]] = points;
        f.bench.relay.interrogationExtras = extras;
        // Only name, unit and cc2 are copied, so the multiply flag is lost. The "template divides"
        // row shows that 2500 with factor 10 comes out as 250.000.
        if (tab == Pulses) {
            for (const Analogue& a : qAsConst(templates)) {
                Pulse p;
                p.name = a.name;
                p.unit = a.unit;
                p.cc2 = a.cc2;
                G_pulseConfigs << p;
            }
        } else {
            (tab == Protect ? G_protectConfigs : G_analogueConfigs) = templates;
        }

        // The tab is chosen before attaching, so the first request that reaches the relay belongs
        // to this tab.
        f.showTab(tab);
        QCOMPARE(f.tabs()->currentIndex(), tab);
        f.bench.attach(f.page);
        QVERIFY2(f.waitForRows(tab, rows), qPrintable(tableTexts(f.table(tab)).join(", ")));
        QCOMPARE(f.bench.requests().first(), firstRequest[tab]);
        // Only the current tab is polled, so the other two tables stay empty.
        for (int other = 0; other < 3; ++other) {
            if (other != tab)
                QCOMPARE(f.table(other)->model()->rowCount(), 0);
        }
    }

    // Nothing leaves before the main window has marked the link connected,
    // or while it keeps the page from polling.
    void pollsOnlyWhileConnectedAndEnabled()
    {
        // Having a connection without setConnected(true) sends nothing for 3 ticks. Being
        // connected with polling off sends nothing up to tick 6.
        Fixture f;
        QVERIFY(f.ok);
        f.page.setConnection(&f.bench.manager, f.bench.linkId(), &f.bench.engine);
        QVERIFY(f.waitForTicks(3));
        f.page.setConnected(true);
        f.page.setPollingEnabled(false);
        QVERIFY(f.waitForTicks(6));
        QVERIFY(f.drain());
        QVERIFY(f.requests().isEmpty());

        // Every tick after enabling sends one interrogation, so sent is the number of
        // interrogations to expect.
        const int enabledAt = f.ticks->count();
        f.page.setPollingEnabled(true);
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        QCOMPARE(f.bench.requests().first(), kInterrogation);

        f.page.setConnected(false);
        const int sent = f.ticks->count() - enabledAt;
        QVERIFY(f.waitForFrames(kInterrogation, sent));
        QVERIFY(f.waitForTicks(f.ticks->count() + 3));
        QVERIFY(f.drain());
        // The ticks after setConnected(false) add no requests: exactly the sent interrogations and
        // nothing else.
        QCOMPARE(f.requests(), repeated(kInterrogation, sent));
    }

    // A silent relay: exactly one request per tick, none repeated or
    // queued, and the tables keep their rows.
    void silentRelayGetsOneRequestPerTick()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        f.bench.peer.setSilent(true);
        // Restarting the poll makes the recorded requests line up with the ticks counted from
        // before.
        QVERIFY(restartPolling(f));
        const int before = f.ticks->count();

        QVERIFY(f.waitForTicks(before + 6));
        f.page.setPollingEnabled(false);
        const int ticks = f.ticks->count() - before;
        QVERIFY(f.waitForFrames(kInterrogation, ticks));
        QVERIFY(f.drain());

        const QList<QByteArray> requests = f.requests();
        QCOMPARE(requests.size(), ticks);
        QCOMPARE(countOf(requests, kInterrogation), ticks);
        QCOMPARE(tableTexts(f.table(Measure)), kMeasuredRows);
        // The relay's receive times never go backwards, so no frame reached it out of order.
        const QList<PeerFrame> frames = f.bench.peer.received();
        for (int i = 1; i < frames.size(); ++i)
            QVERIFY(frames.at(i).atMs >= frames.at(i - 1).atMs);
    }

    // The system's own interval: the first request leaves 3000 ms after
    // construction, not before.
    void realPollInterval()
    {
        RelayBench bench;
        QVERIFY(bench.connectRelay());
        QElapsedTimer clock;
        QList<qint64> ticks; // before the page, whose timer writes to it
        clock.start();
        AnalogViewWidget page;
        // Nothing runs the event loop before the page is attached and the
        // ticks are watched, so the first tick sends; the poll stops there.
        QTimer* timer = page.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(timer->interval(), AnalogViewWidget::kPollIntervalMs);
        connect(timer, &QTimer::timeout, &page, [&] {
            ticks << clock.elapsed();
            timer->stop();
        });
        bench.attach(page);
        page.show();
        QVERIFY(bench.peer.waitForReceived(1));
        QCOMPARE(bench.requests(), QList<QByteArray>{kInterrogation});
        QCOMPARE(ticks.size(), 1);
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY2(ticks.first() >= AnalogViewWidget::kPollIntervalMs * 95 / 100, qPrintable(QString::number(ticks.first())));
    }

    void pulseCycleRunsFreezeReadUnfreeze()
    {
        // A 600 ms interval, longer than the default, for this cycle test.
        Fixture f(600);
        QVERIFY(f.ok);
        f.showTab(Pulses);
        f.bench.attach(f.page);
        // One freeze: a second tick could come before the first cycle's read.
        pollOnce(f);
        QVERIFY(f.waitForFrames(kUnfreeze, 1));
        f.page.setPollingEnabled(false);
        QVERIFY(f.waitForRows(Pulses, kPulseRows));
        QCOMPARE(f.requests().mid(0, 3), (QList<QByteArray>{kFreeze, kPulseRead, kUnfreeze}));
    }

    // The read answer arrives after the user went to another tab: the cycle
    // still ends with its unfreeze and fills the pulse table.
    void pulseCycleEndsAfterTabChange()
    {
        // The read is answered 600 ms late while ticks come every 250 ms, so the tab change
        // happens while a read is still pending. More freezes may be sent before it is answered.
        Fixture f(250);
        QVERIFY(f.ok);
        f.bench.relay.lateReadsMs[ScriptedRelay::readKey(10, 1)] = 600;
        f.showTab(Pulses);
        f.bench.attach(f.page);
        QVERIFY(f.waitForFrames(kPulseRead, 1));
        f.showTab(Measure);
        QVERIFY(f.waitForFrames(kUnfreeze, 1));
        QVERIFY(f.waitForRows(Pulses, kPulseRows));
        QVERIFY(f.waitForFrames(kInterrogation, 1));
        f.page.setPollingEnabled(false);
        // The freezes sent before the tab changed run their cycles on.
        QVERIFY(f.drain());
        // Waits until every freeze has its read. The comparisons below check the first cycle's
        // order and that reads equal freezes.
        QVERIFY(f.waitForCyclesAt(kPulseRead));

        const QList<QByteArray> requests = f.requests();
        const int read = requests.indexOf(kPulseRead);
        QVERIFY(requests.indexOf(kFreeze) < read);
        QVERIFY(read < requests.indexOf(kUnfreeze));
        QVERIFY(countOf(requests, kInterrogation) >= 1);
        QCOMPARE(countOf(requests, kPulseRead), countOf(requests, kFreeze));
    }

    // While freezes go unacknowledged, each tick sends only a freeze. The 9000 set on the relay
    // never reaches the table, which keeps the old rows.
    void unacknowledgedFreezeReadsNothing()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.showTab(Pulses);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(Pulses, kPulseRows));
        // A cycle still under way must end before the relay changes, or its
        // read would bring the new values.
        f.page.setPollingEnabled(false);
        QVERIFY(f.drain());
        QVERIFY(f.waitForCyclesAt(kUnfreeze));
        f.bench.relay.update([](ScriptedRelay& r) {
            r.pulseFreezeAnswered = false;
            r.points[10] = {{1, {}, {}, 1, 9000}};
        });
        QVERIFY(restartPolling(f));
        const int before = f.ticks->count();

        QVERIFY(f.waitForTicks(before + 4));
        f.page.setPollingEnabled(false);
        const int ticks = f.ticks->count() - before;
        QVERIFY(f.waitForFrames(kFreeze, ticks));
        QVERIFY(f.drain());
        QCOMPARE(f.requests(), repeated(kFreeze, ticks));
        QCOMPARE(tableTexts(f.table(Pulses)), kPulseRows);
    }

    // Switching the poll off (another page shown, the template loading) or
    // a disconnect stops the requests, not the answers to those sent: a
    // late protection read still fills its table, a freeze acknowledged
    // afterwards still runs its read and unfreeze.
    void answersToSentRequestsStillShown_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("protection values, polling off") << int(Protect) << false;
        QTest::newRow("protection values, disconnected") << int(Protect) << true;
        QTest::newRow("pulse cycle, polling off") << int(Pulses) << false;
        QTest::newRow("pulse cycle, disconnected") << int(Pulses) << true;
    }

    void answersToSentRequestsStillShown()
    {
        QFETCH(int, tab);
        QFETCH(bool, disconnect);
        Fixture f(250);
        QVERIFY(f.ok);
        // The protection read answers 600 ms late, and freezes go unanswered until the test sends
        // acknowledgements itself once requests have stopped.
        f.bench.relay.lateReadsMs[ScriptedRelay::readKey(6, 1)] = 600;
        f.bench.relay.pulseFreezeAnswered = false;
        f.showTab(tab);
        const int attachedAt = f.ticks->count();
        f.bench.attach(f.page);
        QVERIFY(f.waitForFrames(tab == Protect ? kProtectRead : kFreeze, 1));
        if (disconnect)
            f.page.setConnected(false);
        else
            f.page.setPollingEnabled(false);
        const int sent = f.ticks->count() - attachedAt;
        if (tab == Pulses) {
            QVERIFY(f.waitForFrames(kFreeze, sent));
            // One acknowledgement per freeze sent. Each one must lead to a read and an unfreeze,
            // giving 3 × sent requests.
            const QByteArray ack = PeerAsdu::generic(0x28, ScriptedRelay::kAddress, 0xFA, 0x06,
                                                     {PeerAsdu::unsignedValue(0, 5, 1, 1, 1)});
            for (int i = 0; i < sent; ++i)
                f.bench.peer.send(ack);
        }

        QVERIFY(f.waitForRows(tab, tab == Protect ? kProtectRows : kPulseRows));
        QVERIFY(f.waitForFrames(tab == Protect ? kProtectRead : kUnfreeze, sent));
        QVERIFY(f.waitForTicks(f.ticks->count() + 3));
        QVERIFY(f.drain());
        const QList<QByteArray> requests = f.requests();
        if (tab == Protect) {
            QCOMPARE(requests, repeated(kProtectRead, sent));
        } else {
            QCOMPARE(requests.size(), 3 * sent);
            QCOMPARE(countOf(requests, kFreeze), sent);
            QCOMPARE(countOf(requests, kPulseRead), sent);
            QCOMPARE(countOf(requests, kUnfreeze), sent);
        }
    }

    // Every interrogation answer with measured values replaces them, whoever
    // asked; one with binary inputs only, or without items, leaves them.
    void everyInterrogationAnswerReplacesMeasuredValues()
    {
        // Polling is off and the protection tab is shown, so the interrogations below come only
        // from the test. The measured table is updated anyway, while the protection table stays
        // empty.
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        f.page.setPollingEnabled(false);
        f.showTab(Protect);
        const auto interrogate = [&] {
            f.bench.manager.sendData(f.bench.linkId(), f.bench.engine.buildGeneralInterrogationCommand());
        };

        interrogate();
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        f.bench.relay.update([](ScriptedRelay& r) { r.points[7] = {{3, {}, {}, 1, 12.5f}}; });
        interrogate();
        QVERIFY(f.waitForRows(Measure, {"|12.500|"}));

        // The engine refuses an answer without items, and says so.
        LogCapture log;
        f.bench.peer.send(PeerAsdu::generic(0x09, ScriptedRelay::kAddress, 0x00, 0x04, {}));
        QVERIFY(log.waitFor(QtWarningMsg, QStringLiteral("Invalid asdu, hex:")));
        QCOMPARE(tableTexts(f.table(Measure)), QStringList{"|12.500|"});

        // The engine still reports an answer that has binary inputs only, with an empty list as
        // its second argument. The table keeps "|12.500|".
        QSignalSpy inputsOnly(&f.bench.engine, &IEC103MessageDispatcher::yaoCeValuesReady);
        f.bench.relay.update([](ScriptedRelay& r) { r.points[7].clear(); });
        interrogate();
        QTRY_COMPARE_WITH_TIMEOUT(inputsOnly.size(), 1, kPatienceMs);
        QCOMPARE(inputsOnly.first().at(1).toStringList(), QStringList());
        QCOMPARE(tableTexts(f.table(Measure)), QStringList{"|12.500|"});
        QCOMPARE(f.bench.requests(), (QList<QByteArray>{kInterrogation, kInterrogation, kInterrogation}));
        QCOMPARE(f.table(Protect)->model()->rowCount(), 0);
    }

    // The device answers the interrogation with its binary inputs in one
    // ASDU and the measured values in the next: the table keeps its rows
    // at every poll.
    void splitInterrogationKeepsMeasuredValues()
    {
        Fixture f;
        QVERIFY(f.ok);
        // Splits the answer after the binary inputs, so they come in one ASDU and the measured
        // values in the next.
        f.bench.relay.interrogationSplit = {int(f.bench.relay.binaryInputs.size())};
        QList<int> counts;
        QObject watch;
        QAbstractItemModel* model = f.table(Measure)->model();
        // Records the row count at every model reset. Every reset must have 2 rows (the set {2}
        // below), and at least 5 resets are awaited.
        connect(model, &QAbstractItemModel::modelReset, &watch, [&] { counts << model->rowCount(); });
        f.bench.attach(f.page);
        QVERIFY(QTest::qWaitFor([&] { return counts.count(2) >= 5; }, kPatienceMs));
        f.page.setPollingEnabled(false);
        QTest::qWait(kQuietMs);
        QCOMPARE(tableTexts(f.table(Measure)), kMeasuredRows);
        QCOMPARE(QSet<int>(counts.begin(), counts.end()), QSet<int>({2}));
        const QList<QByteArray> requests = f.requests();
        QCOMPARE(requests, repeated(kInterrogation, requests.size()));
    }

    void clearAllTableEmptiesEveryTable()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        f.showTab(Protect);
        QVERIFY(f.waitForRows(Protect, kProtectRows));
        f.page.setPollingEnabled(false);
        QTest::qWait(kQuietMs);
        f.page.clearAllTable();
        for (int tab = 0; tab < 3; ++tab)
            QCOMPARE(f.table(tab)->model()->rowCount(), 0);
    }

    void saveTableAsWorkbook_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("rows");
        // Without an extension, ".xlsx" is added to the name; an extension in capitals is kept as
        // typed.
        QTest::newRow("without extension") << int(Protect) << "prot" << "prot.xlsx" << kProtectRows;
        QTest::newRow(".xlsx") << int(Measure) << "mea.xlsx" << "mea.xlsx" << kMeasuredRows;
        // The name the dialog gives is the name written.
        QTest::newRow(".XLSX in capitals") << int(Pulses) << "puls.XLSX" << "puls.XLSX" << kPulseRows;
    }

    void saveTableAsWorkbook()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QStringList, rows);
        // The save dialog proposes a folder under dataDirPath(), so that folder must exist first.
        QVERIFY(ensurePathExists(dataDirPath()));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Fixture f;
        QVERIFY(f.ok);
        f.showTab(tab);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(tab, rows));
        f.page.setPollingEnabled(false);
        QTest::qWait(kQuietMs);

        // Queued answers: the file dialog gets this path, then the question that follows is
        // answered OK, which opens the folder.
        f.user.file(dir.filePath(typed)).ok();
        f.pressSave(tab);
        QVERIFY(f.user.waitDone());

        const QString tabText = f.tabs()->tabText(tab);
        const QString path = dir.filePath(saved);
        QCOMPARE(f.user.lines(), savedDialogLines("AnalogViewWidget", path));
        const ModalDriver::Seen files = f.user.seen().at(0);
        QCOMPARE(files.folder, dataDirPath());
        // Only the prefix is checked: the data folder, the tab text and "_ZR301_".
        QVERIFY2(files.proposed.startsWith(dataDirPath() + "/" + tabText + QStringLiteral("_ZR301_")),
                 qPrintable(files.proposed));
        QCOMPARE(m_folders->opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});

        const WorkbookDump book = WorkbookDump::read(path);
        QVERIFY2(book.ok, qPrintable(book.error));
        // Layout: A1 holds the tab text and B1 the model, row 2 holds the headers, and values
        // start in row 3. With two rows, B3 and B4 hold the values and B5 does not exist.
        QCOMPARE(book.value("A1").toString(), tabText);
        QCOMPARE(book.value("B1").toString(), QStringLiteral("ZR301"));
        QCOMPARE(book.value("A2").toString(), QStringLiteral("Name"));
        QCOMPARE(book.value("B2").toString(), QStringLiteral("Value"));
        QCOMPARE(book.value("C2").toString(), QStringLiteral("Unit"));
        for (int r = 0; r < rows.size(); ++r) {
            const QString value = rows.at(r).section(QLatin1Char('|'), 1, 1);
            QCOMPARE(book.value(QStringLiteral("B%1").arg(r + 3)).toDouble(), value.toDouble());
        }
        QVERIFY(!book.cells.contains(QStringLiteral("B%1").arg(rows.size() + 3)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
    }

    void saveCancelledOrDeclined_data()
    {
        QTest::addColumn<bool>("cancelFileDialog");
        QTest::newRow("file dialog cancelled") << true;
        QTest::newRow("folder question declined") << false;
    }

    void saveCancelledOrDeclined()
    {
        QFETCH(bool, cancelFileDialog);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("mea.xlsx"));
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        // Cancelling the file dialog shows one dialog and writes nothing. Declining the folder
        // question shows two dialogs, leaves the file written, and opens no folder.
        if (cancelFileDialog)
            f.user.cancel();
        else
            f.user.file(path).cancel();

        f.pressSave(Measure);
        QVERIFY(f.user.waitDone());
        QTest::qWait(kQuietMs);
        QCOMPARE(f.user.seen().size(), cancelFileDialog ? 1 : 2);
        QCOMPARE(QFile::exists(path), !cancelFileDialog);
        QVERIFY(m_folders->opened.isEmpty());
    }

    void saveFailureIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder that cannot exist: its parent is a file.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        QVERIFY(f.waitForRows(Measure, kMeasuredRows));
        f.user.file(blocker + QStringLiteral("/mea.xlsx")).ok();

        f.pressSave(Measure);
        QVERIFY(f.user.waitDone());
        QCOMPARE(f.user.lines().value(1),
                 ModalDriver::message(
                     "Save", "Failed to save the file. Please check if the file is currently open or in use.", 10,
                     "failure"));
        QCOMPARE(f.user.seen().size(), 2);
        QVERIFY(m_folders->opened.isEmpty());
    }

    // The Save buttons are wired by the first connection; from then on they
    // work connected or not.
    void saveWorksOnlyAfterFirstConnection()
    {
        // Before any setConnection, clicking Save shows no dialog.
        AnalogViewWidget page(nullptr, kFastPollMs);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        ModalDriver user;
        QTabWidget* tabs = page.findChild<QTabWidget*>();
        click(tabs->widget(Measure)->findChild<QPushButton*>());
        QTest::qWait(kQuietMs);
        QVERIFY(user.seen().isEmpty());

        RelayBench bench;
        QVERIFY(bench.connectRelay());
        page.setConnection(&bench.manager, bench.linkId(), &bench.engine);
        // A second setConnection must not wire Save twice: one click brings up exactly one file
        // dialog.
        page.setConnection(&bench.manager, bench.linkId(), &bench.engine);
        user.cancel();
        click(tabs->widget(Measure)->findChild<QPushButton*>());
        QVERIFY(user.waitDone());
        QTest::qWait(kQuietMs);
        QCOMPARE(user.lines(), QStringList{"file|Save Excel File|Excel Files (*.xlsx)"});
    }

private:
    std::unique_ptr<FolderCatcher> m_folders;
};

// Supplies main() for this test class.
ZEVO_GUI_TEST_MAIN(TestAnalogViewWidget)
#include "tst_analogviewwidget.moc"
