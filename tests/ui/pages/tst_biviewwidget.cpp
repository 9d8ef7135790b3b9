/*
 * Tests the binary-input page against a scripted relay. The page has a display tab, filled from
 * interrogation and spontaneous answers, and a name tab, which uploads names from the relay and
 * downloads edited ones in two write steps. Each test builds a Fixture, which attaches the page to
 * a RelayBench, and then compares the requests the relay recorded, as hex text, with frames built
 * by the helpers here. ModalDriver answers the dialogs queued before a button press, and
 * SignalRecorder logs the busy-display signals that tests wait on. Global device settings are set
 * in init and reset in cleanup, so every test starts from three names, one model and language 1.
 */
#include "BIViewWidget.h"
#include "AnalogViewWidget.h"
#include "BoolTextDelegate.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileHelpers.h"
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "Patience.h"
#include "SignalRecorder.h"
#include "Translations.h"
#include "UserInput.h"
#include "WorkbookDump.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

using Inputs = QList<QPair<uchar, uchar>>; // entry, double point

// Exact request texts as hexFrames renders them. Tests compare recorded requests against these
// verbatim, so any change to how the page lays out a frame must be mirrored here.
const QString kInterrogation = QStringLiteral("07 81 09 03 FE 00 04");
// In an upload, kReadNames follows the language write and kReadInputDescriptions follows the
// names; uploadNames waits on the second one to know an upload is over.
const QString kReadNames = QStringLiteral("15 81 2A 03 FE F1 01 01 31 00 0A");
const QString kReadInputDescriptions = QStringLiteral("15 81 2A 03 FE F1 00 01 F2 00 0A");

QString languageFrame(int language)
{
    // The language is pasted after a literal 0, so only one-digit values make one byte: 1 gives
    // "01", 2 gives "02". The text goes through hex and back, so it takes the same form as the
    // recorded frames.
    return hexText(hex(QStringLiteral("0A 81 28 03 FE FA 00 01 00 31 01 03 01 01 0%1").arg(language)));
}

// A name write: the header for the step, then the fields given as hex, one
// item each, entries from 1.
QString nameFrame(bool confirmStep, int width, const QStringList& fields)
{
    // The two steps differ only in the two header bytes chosen here. The item count follows as two
    // hex digits, so three fields give "03".
    QString text = QStringLiteral("0A 81 28 03 FE %1 %2 %3")
                       .arg(confirmStep ? "F9" : "FA", confirmStep ? "01" : "02")
                       .arg(fields.size(), 2, 16, QLatin1Char('0'));
    // Each item adds six bytes before its field, so a request is 8 + fields × (6 + width) bytes.
    // For example, two fields of width 10 give 8 + 2 × 16 = 40, the length nameFrames checks.
    for (int k = 0; k < fields.size(); ++k)
        text += QStringLiteral(" 31 %1 0A 01 %2 01 ").arg(k + 1, 2, 16, QLatin1Char('0')).arg(width, 2, 16, QLatin1Char('0')) +
                fields.at(k);
    return hexText(hex(text));
}

void setInputNames(const QStringList& names)
{
    // Replaces the global name list, so nothing from an earlier test remains. The first name
    // belongs to entry 1, the next to entry 2, and the display never shows more rows than there
    // are names.
    G_digitalConfigs.clear();
    for (const QString& name : names)
        G_digitalConfigs << Digital{name};
}

// The entry of each row, top to bottom.
QList<int> shownEntries(const QTableView* view)
{
    QList<int> entries;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        entries << view->model()->index(row, 0).data(Qt::UserRole + 1).toInt();
    return entries;
}

// Returns a clock that is already running, so a member initialiser can start timing at its own
// point in construction.
QElapsedTimer startedClock()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}

// Members are built in declaration order. The bench comes first, so it outlives the page attached
// to it, and the clock is started just before the page, whose poll timer starts while the page is
// built.
struct Fixture
{
    // Tests pass 40 to 100 ms to get many ticks quickly; the default keeps the page's own
    // interval.
    explicit Fixture(int pollMs = BIViewWidget::kPollIntervalMs)
        : page(nullptr, pollMs)
    {
    }

    RelayBench bench;
    QElapsedTimer created = startedClock(); // just before the page and its poll timer
    BIViewWidget page;
    // Records the page's busy-display signals as text such as "loading(Uploading...;15000)", which
    // tests count and compare.
    SignalRecorder busy{&page};

    bool connect()
    {
        page.resize(900, 600);
        // Fails if switching to the page's window or connecting the relay fails; attach runs only
        // after both succeed.
        if (!switchToWindow(&page) || !bench.connectRelay())
            return false;
        bench.attach(page);
        return true;
    }
    QWidget* tab(int index) const { return page.tabWidget()->widget(index); }
    void press(int tabIndex, const char* name)
    {
        // Clicks the tab only when it is not current, so pressing on the current tab sends no
        // extra tab click. The button is then looked up by object name inside that tab's page.
        if (page.tabWidget()->currentIndex() != tabIndex)
            clickTab(page.tabWidget(), tabIndex);
        click(buttonIn(tab(tabIndex), name));
    }
    // Counts accumulate over the fixture's life, so callers read this before an action and then
    // wait for it to grow.
    int doneCount() const { return busy.texts("doneLoading").size(); }
    bool waitDone(int count) const
    {
        // False if the count is not reached within kPatienceMs.
        return QTest::qWaitFor([&] { return doneCount() >= count; }, kPatienceMs);
    }
    // The user types a new name into a row, as with a double click.
    void typeName(int row, const QString& name)
    {
        if (page.tabWidget()->currentIndex() != BIViewWidget::kNameTab)
            clickTab(page.tabWidget(), BIViewWidget::kNameTab);
        QTableView* view = page.nameView();
        // Column 1 holds the editable new name, and a double click at the centre of its cell opens
        // the editor.
        const QRect rect = view->visualRect(view->model()->index(row, 1));
        doubleClick(view->viewport(), rect.center());
        QLineEdit* editor = nullptr;
        // The delegate's line edit is a child of the viewport. The last visible one is taken, so
        // an editor that is only hidden is passed over.
        for (QLineEdit* open : view->viewport()->findChildren<QLineEdit*>()) {
            if (open->isVisible())
                editor = open;
        }
        QVERIFY(editor);
        // Selecting all first makes the typed text replace the current name instead of adding to
        // it.
        editor->selectAll();
        typeText(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a moment later.
        const QPointer<QLineEdit> open(editor);
        // QPointer reads null once the view deletes the editor, so either deletion or hiding
        // counts as committed.
        QTRY_VERIFY_WITH_TIMEOUT(!open || !open->isVisible(), kPatienceMs);
    }
    // Uploads the names the relay keeps; true once shown and the read of
    // the input descriptions that follows them has reached the relay.
    bool uploadNames()
    {
        ModalDriver dialogs;
        // One ok is queued for the "Upload successful" message that a successful upload shows.
        dialogs.ok();
        const int done = doneCount();
        // Both counts are taken before the press, because earlier uploads on the same fixture
        // leave their frames and signals behind.
        const int reads = hexFrames(bench.requests()).count(kReadInputDescriptions);
        press(BIViewWidget::kNameTab, "upload");
        // All three conditions must hold. The description read is checked last because it follows
        // the names in the upload.
        return waitDone(done + 1) && dialogs.waitDone() && QTest::qWaitFor([&] {
                   return hexFrames(bench.requests()).count(kReadInputDescriptions) > reads;
               }, kPatienceMs);
    }
};

} // namespace

class TestBIViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Save proposes files inside the data directory, so it must exist before any test saves.
        QVERIFY(ensurePathExists(dataDirPath()));
    }

    void init()
    {
        // The defaults for every test; tests that need other names or another language set them
        // before building their Fixture.
        setInputNames({"BI one", "BI two", "BI three"});
        setDeviceModel(QStringLiteral("ZR301"));
        setDeviceLanguage(1);
    }

    void cleanup()
    {
        // Clears the device settings changed by the test, so the next init starts fresh.
        resetGlobals();
        G_digitalConfigs.clear();
    }

    void tabsAtStart()
    {
        // Built without a fixture, so the checks see the page as constructed, never connected and
        // with polling off.
        BIViewWidget page;
        QTabWidget* tabs = page.tabWidget();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("BI DISPLAY"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("BI NAME"));
        QCOMPARE(page.displayView()->model()->columnCount(), 2);
        QCOMPARE(page.nameView()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("New Name"));
        for (QTableView* view : {page.displayView(), page.nameView()}) {
            QVERIFY(view->alternatingRowColors());
            QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
            QCOMPARE(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        }
        // The state column is drawn by BoolTextDelegate, whose painting the states test checks.
        QVERIFY(qobject_cast<BoolTextDelegate*>(page.displayView()->itemDelegateForColumn(1)));
        // Names can be edited by a double click or by moving the current cell; typeName relies on
        // the double click.
        QVERIFY(page.nameView()->editTriggers() & QAbstractItemView::DoubleClicked);
        QVERIFY(page.nameView()->editTriggers() & QAbstractItemView::CurrentChanged);
        QCOMPARE(buttonIn(tabs->widget(0), "save")->text(), QStringLiteral("Save"));
        QCOMPARE(buttonIn(tabs->widget(1), "upload")->text(), QStringLiteral("Upload"));
        QCOMPARE(buttonIn(tabs->widget(1), "download")->text(), QStringLiteral("Download"));
        QVERIFY(!page.isPollingEnabled());
    }

    // What one interrogation answer shows.
    void states_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QStringList>("shownNames");
        QTest::addColumn<QStringList>("shownStates");

        // A double point of 1 shows "false", and any other value, 0 and 3 included, shows "true".
        QTest::newRow("states 0 to 3")
            << QStringList{"a", "b", "c", "d"} << Inputs{{1, 0}, {2, 1}, {3, 2}, {4, 3}}
            << QStringList{"a", "b", "c", "d"} << QStringList{"true", "false", "true", "true"};
        // Three names allow three rows, so entries 4 and 5 are dropped.
        QTest::newRow("three names, five states")
            << QStringList{"a", "b", "c"} << Inputs{{1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 2}}
            << QStringList{"a", "b", "c"} << QStringList{"false", "true", "false"};
        // Entry 2 is not reported, so entry 4 takes the free third row, with no name.
        QTest::newRow("first, last and beyond")
            << QStringList{"a", "b", "c"} << Inputs{{1, 2}, {3, 2}, {4, 1}} << QStringList{"a", "c", ""}
            << QStringList{"true", "true", "false"};
        // Entry 0 has no name and shows blank, yet it still takes the one row that one name
        // allows.
        QTest::newRow("entry 0") << QStringList{"a"} << Inputs{{0, 2}} << QStringList{""} << QStringList{"true"};
        // With no names, no row is shown, even though an input is reported.
        QTest::newRow("no names") << QStringList{} << Inputs{{1, 2}} << QStringList{} << QStringList{};
    }

    void states()
    {
        QFETCH(QStringList, names);
        QFETCH(Inputs, inputs);
        QFETCH(QStringList, shownNames);
        QFETCH(QStringList, shownStates);
        setInputNames(names);
        // A 50 ms poll sends the first interrogation soon after polling starts.
        Fixture f(50);
        f.bench.relay.binaryInputs = inputs;
        QVERIFY(f.connect());
        f.page.setPollingEnabled(true);
        QVERIFY(f.bench.peer.waitForReceived(1));
        // Waits for the names and then reads the states at once, since both come from the same
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(columnTexts(f.page.displayView(), 0), shownNames, kPatienceMs);
        QCOMPARE(columnTexts(f.page.displayView(), 1), shownStates);
        QCOMPARE(hexFrames(f.bench.requests()).first(), kInterrogation);
        // Polling never shows the busy display.
        QVERIFY(f.busy.texts("loading").isEmpty());
        // Rows never exceed names, hence both bounds. Every data row sends its inputs in entry
        // order, so row k carries the entry of input k.
        for (int row = 0; row < inputs.size() && row < shownNames.size(); ++row)
            QCOMPARE(f.page.displayView()->model()->index(row, 0).data(Qt::UserRole + 1).toInt(),
                     int(inputs.at(row).first));
        // An input at rest (double point 1) reads "0" without an icon, any
        // other "1" with the warning icon.
        for (int row = 0; row < shownStates.size(); ++row) {
            const bool active = shownStates.at(row) == QLatin1String("true");
            const PaintedCell painted = paintedCell(f.page.displayView(), f.page.displayView()->model()->index(row, 1));
            QCOMPARE(painted.texts, QStringList{active ? "1" : "0"});
            QCOMPARE(painted.shows(QStringLiteral(":/icon/warning2.png")), active);
            QCOMPARE(painted.images.size(), active ? 1 : 0);
        }
    }

    // The poll sends only while connected, polling and on "BI DISPLAY".
    void pollConditions_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("polling");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("sends");
        QTest::newRow("all on") << true << true << 0 << true;
        QTest::newRow("BI NAME current") << true << true << 1 << false;
        QTest::newRow("not connected") << false << true << 0 << false;
        QTest::newRow("polling off") << true << false << 0 << false;
    }

    void pollConditions()
    {
        QFETCH(bool, connected);
        QFETCH(bool, polling);
        QFETCH(int, tab);
        QFETCH(bool, sends);
        // A 40 ms tick makes the five ticks awaited below arrive quickly.
        Fixture f(40);
        QVERIFY(f.connect());
        if (tab != 0)
            clickTab(f.page.tabWidget(), tab);
        // The timer ticks in every row, including with polling off, so this count is the number of
        // chances the page had to send.
        QSignalSpy ticks(f.page.findChild<QTimer*>(), &QTimer::timeout);
        f.page.setConnected(connected);
        f.page.setPollingEnabled(polling);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 5, kPatienceMs);
        // Ticks after this send nothing, so the count read next bounds the requests the page made.
        f.page.setPollingEnabled(false);
        const int polled = ticks.size();
        if (sends)
            QVERIFY(f.bench.peer.waitForReceived(polled));
        QVERIFY(f.bench.drain());
        const QStringList frames = hexFrames(f.bench.requests());
        // One interrogation per tick when the conditions hold, and no request of any kind
        // otherwise.
        QCOMPARE(frames.size(), sends ? polled : 0);
        QCOMPARE(QSet<QString>(frames.begin(), frames.end()), sends ? QSet<QString>({kInterrogation}) : QSet<QString>());
    }

    void silentDevice()
    {
        // One request per tick, answered or not, none repeated or queued; the
        // table keeps the last states until a disconnect empties it.
        Fixture f(100);
        // Entry 1 is active (2) and entry 2 at rest (1), which the last check expects to survive
        // the silence.
        f.bench.relay.binaryInputs = {{1, 2}, {2, 1}};
        QVERIFY(f.connect());
        QSignalSpy ticks(f.page.findChild<QTimer*>(), &QTimer::timeout);
        f.page.setPollingEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(f.page.displayView()->model()->rowCount(), 2, kPatienceMs);
        // From here on the relay leaves every interrogation unanswered.
        f.bench.relay.update([](ScriptedRelay& relay) { relay.records.silentInterrogation = true; });
        const int answered = ticks.size();
        // Six unanswered ticks give the page room to repeat or queue a request, if it did so.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= answered + 6, kPatienceMs);
        f.page.setPollingEnabled(false);
        const int polled = ticks.size();
        QVERIFY(f.bench.peer.waitForReceived(polled));
        QVERIFY(f.bench.drain());
        // Exactly one request per tick, the unanswered ticks included.
        QCOMPARE(f.bench.requests().size(), polled);
        QCOMPARE(columnTexts(f.page.displayView(), 1), QStringList({"true", "false"}));
        f.page.setConnected(false);
        QCOMPARE(f.page.displayView()->model()->rowCount(), 0);
    }

    // Ticks measured from the page's construction, when its timer starts:
    // a tick that came late moves the next one no earlier.
    void realPollInterval()
    {
        QList<qint64> ticks; // before the fixture, whose page's timer writes to it
        Fixture f;
        QTimer* timer = f.page.findChild<QTimer*>();
        // The default poll interval, which the 5 % bound below is worked from.
        QCOMPARE(timer->interval(), 3000);
        // The page is the connection context, so the lambda is dropped with the page, before the
        // clock and list it uses.
        connect(timer, &QTimer::timeout, &f.page, [&] { ticks << f.created.elapsed(); });
        QVERIFY(f.connect());
        f.page.setPollingEnabled(true);
        // Two interrogations take at least two intervals, about six seconds.
        QVERIFY(f.bench.peer.waitForReceived(2));
        QCOMPARE(hexFrames(f.bench.requests()).mid(0, 2), QStringList({kInterrogation, kInterrogation}));
        // A coarse timer keeps within 5 % of its interval.
        for (int i = 0; i < ticks.size(); ++i)
            QVERIFY2(ticks.at(i) >= (i + 1) * 2850, qPrintable(QString::number(ticks.at(i))));
        // With 3000 ms, tick i, counted from 0, may come no earlier than (i + 1) × 2850 ms after
        // the clock started: 2850 ms and 5700 ms for the first two. At least two ticks must have
        // been recorded.
        QVERIFY(ticks.size() >= 2);
    }

    // States arrive without this page asking (polling off); each answer
    // sets the rows of the entries it carries, in entry order, and leaves
    // the others.
    void answerSetsItsEntries_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<bool>("withMeasuredValue");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("entries");

        // The first answer shows entries 1 and 2 at rest and 5 active. Entry 2 turns active, and
        // the other rows keep their states.
        QTest::newRow("a spontaneous change of one input")
            << 0x01 << Inputs{{2, 2}} << false << QStringList{"BI one|false", "BI two|true", "BI five|true"}
            << QList<int>{1, 2, 5};
        // Entry 3, between 2 and 5, is inserted at its place in entry order.
        QTest::newRow("a new input between those shown")
            << 0x01 << Inputs{{3, 1}} << false
            << QStringList{"BI one|false", "BI two|false", "BI three|false", "BI five|true"} << QList<int>{1, 2, 3, 5};
        // No binary input comes with this answer, so every row stays as it was.
        QTest::newRow("a cyclic answer with measured values only")
            << 0x02 << Inputs{} << true << QStringList{"BI one|false", "BI two|false", "BI five|true"}
            << QList<int>{1, 2, 5};
        // All three shown entries arrive out of order; the rows stay sorted by entry with the new
        // states.
        QTest::newRow("an interrogation answer with every input")
            << 0x09 << Inputs{{5, 1}, {1, 2}, {2, 2}} << true << QStringList{"BI one|true", "BI two|true", "BI five|false"}
            << QList<int>{1, 2, 5};
        // One row per name at most: a sixth entry finds no room.
        QTest::newRow("more inputs than names")
            << 0x09 << Inputs{{3, 2}, {4, 2}, {6, 2}} << false
            << QStringList{"BI one|false", "BI two|false", "BI three|true", "BI four|true", "BI five|true"}
            << QList<int>{1, 2, 3, 4, 5};
    }

    void answerSetsItsEntries()
    {
        QFETCH(int, cause);
        QFETCH(Inputs, inputs);
        QFETCH(bool, withMeasuredValue);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, entries);
        // Five names, so up to five rows.
        setInputNames({"BI one", "BI two", "BI three", "BI four", "BI five"});
        Fixture f;
        QVERIFY(f.connect());
        // The tester checks every model signal the two answers cause.
        QAbstractItemModelTester tester(f.page.displayView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts answers the dispatcher has handled; the test waits for two.
        QSignalSpy answers(&f.bench.engine, &IEC103MessageDispatcher::yaoXinValuesReady);
        using PeerAsdu::doublePoint;
        // An interrogation answer (cause 0x09, as in the data rows) with entries 1, 2 and 5 sets
        // the starting table. A measured value comes along with it.
        f.bench.peer.send(PeerAsdu::generic(0x09, ScriptedRelay::kAddress, 0x00, 0x04,
                                            {doublePoint(8, 1, 1, 1), doublePoint(8, 2, 1, 1),
                                             doublePoint(8, 5, 1, 2), PeerAsdu::real(7, 1, 1, 57.5f)}));
        QTRY_COMPARE_WITH_TIMEOUT(tableTexts(f.page.displayView()),
                     QStringList({"BI one|false", "BI two|false", "BI five|true"}), kPatienceMs);

        QList<PeerAsdu::Item> items;
        for (const auto& input : inputs)
            items << doublePoint(8, input.first, 1, input.second);
        if (withMeasuredValue)
            items << PeerAsdu::real(7, 1, 1, 12.5f);
        // The cause comes from the data row, so spontaneous, cyclic and interrogation answers all
        // go through the same path.
        f.bench.peer.send(PeerAsdu::generic(uchar(cause), ScriptedRelay::kAddress, 0x00, 0x00, items));
        // Waiting for the second emission ensures the tested answer was handled, even one that
        // carries no binary input.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, kPatienceMs);
        QCOMPARE(tableTexts(f.page.displayView()), rows);
        QCOMPARE(shownEntries(f.page.displayView()), entries);
        // Polling is off, so the page sends nothing.
        QVERIFY(f.bench.requests().isEmpty());
    }

    // Three names, so three rows at most. A row of an entry without a name
    // gives way to a named entry, whether an earlier answer or the same one
    // brought it.
    void unnamedEntriesGiveWayToNamedOnes_data()
    {
        QTest::addColumn<QList<Inputs>>("answers");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("entries");

        // Each named entry once: entries 1 and 3 are active and entry 2 is at rest.
        const Inputs all{{1, 2}, {2, 1}, {3, 2}};
        const QStringList named{"BI one|true", "BI two|false", "BI three|true"};
        QTest::newRow("a spontaneous unnamed entry, then the interrogation")
            << QList<Inputs>{{{7, 2}}, all} << named << QList<int>{1, 2, 3};
        // Entries 0 and 9 have no names and fill two of the three rows with entry 1. The
        // interrogation then brings 2 and 3, which take the unnamed rows.
        QTest::newRow("two unnamed entries fill the table, then the interrogation")
            << QList<Inputs>{{{0, 2}, {9, 2}, {1, 1}}, all} << named << QList<int>{1, 2, 3};
        QTest::newRow("an unnamed entry first in the same answer")
            << QList<Inputs>{{{0, 2}, {1, 2}, {2, 1}, {3, 2}}} << named << QList<int>{1, 2, 3};
        // Only two named entries are known yet, so unnamed entry 9 takes the third row.
        QTest::newRow("an unnamed entry takes a free row")
            << QList<Inputs>{{{9, 2}, {1, 2}, {2, 1}}} << QStringList{"BI one|true", "BI two|false", "|true"}
            << QList<int>{1, 2, 9};
        // The second answer brings entry 3, and entry 9's row goes to it.
        QTest::newRow("then gives it up to the last named one")
            << QList<Inputs>{{{9, 2}, {1, 2}, {2, 1}}, {{9, 1}, {3, 2}}} << named << QList<int>{1, 2, 3};
        // Entry 7 comes before entry 8 in the full table: the named entry
        // takes the row of 8, which the answer leaves out, and 7 keeps its row.
        QTest::newRow("the unnamed row the answer leaves out gives way")
            << QList<Inputs>{{{1, 2}, {7, 2}, {8, 2}}, {{2, 1}, {7, 1}}}
            << QStringList{"BI one|true", "BI two|false", "|false"} << QList<int>{1, 2, 7};
        // Entry 1 comes twice in one answer, and its second state, 2, is the one shown.
        QTest::newRow("the same entry twice: the last state holds")
            << QList<Inputs>{{{1, 1}, {2, 1}, {1, 2}, {3, 2}}} << named << QList<int>{1, 2, 3};
        // The table is already full of named entries, so entry 8 is dropped.
        QTest::newRow("an unnamed entry finds no room in a full table")
            << QList<Inputs>{all, {{8, 2}}} << named << QList<int>{1, 2, 3};
    }

    void unnamedEntriesGiveWayToNamedOnes()
    {
        QFETCH(QList<Inputs>, answers);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, entries);
        setInputNames({"BI one", "BI two", "BI three"});
        Fixture f;
        QVERIFY(f.connect());
        QAbstractItemModelTester tester(f.page.displayView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy answered(&f.bench.engine, &IEC103MessageDispatcher::yaoXinValuesReady);
        for (const Inputs& inputs : answers) {
            QList<PeerAsdu::Item> items;
            for (const auto& input : inputs)
                items << PeerAsdu::doublePoint(8, input.first, 1, input.second);
            f.bench.peer.send(PeerAsdu::generic(0x01, ScriptedRelay::kAddress, 0x00, 0x00, items));
            // Each answer is awaited before the next one is sent, so the table sees them one at a
            // time, in list order.
            const int count = answered.size() + 1;
            QTRY_COMPARE_WITH_TIMEOUT(answered.size(), count, kPatienceMs);
        }
        QCOMPARE(tableTexts(f.page.displayView()), rows);
        QCOMPARE(shownEntries(f.page.displayView()), entries);
    }

    // Whatever the order of the interrogation answer, and with unnamed
    // entries before or between the named ones, the three named inputs take
    // the three rows in entry order, at the first poll and at the next.
    void namedInputsShowInEveryOrder_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::newRow("0, 1, 2, 3") << Inputs{{0, 2}, {1, 2}, {2, 1}, {3, 2}};
        QTest::newRow("5, 4, 3, 2, 1") << Inputs{{5, 2}, {4, 2}, {3, 2}, {2, 1}, {1, 2}};
        QTest::newRow("1, 7, 2, 8, 3") << Inputs{{1, 2}, {7, 2}, {2, 1}, {8, 2}, {3, 2}};
    }

    void namedInputsShowInEveryOrder()
    {
        QFETCH(Inputs, inputs);
        setInputNames({"In1", "In2", "In3"});
        // A 50 ms poll brings the second answer soon after the first.
        Fixture f(50);
        f.bench.relay.binaryInputs = inputs;
        QVERIFY(f.connect());
        QAbstractItemModelTester tester(f.page.displayView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy answers(&f.bench.engine, &IEC103MessageDispatcher::yaoXinValuesReady);
        f.page.setPollingEnabled(true);
        // The same rows are checked after the first and the second answer, so a repeated answer
        // must leave them unchanged.
        for (int poll = 1; poll <= 2; ++poll) {
            QTRY_VERIFY_WITH_TIMEOUT(answers.size() >= poll, kPatienceMs);
            QCOMPARE(tableTexts(f.page.displayView()), QStringList({"In1|true", "In2|false", "In3|true"}));
            QCOMPARE(shownEntries(f.page.displayView()), QList<int>({1, 2, 3}));
        }
        f.page.setPollingEnabled(false);
    }

    // The device answers the interrogation in several ASDUs: neither the
    // binary inputs nor the measured values, which the same answers
    // refresh, lose a row at any poll.
    void splitInterrogationKeepsBothTables_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QList<int>>("split");
        QTest::addColumn<QStringList>("rows");

        const QStringList six{"BI one|true", "BI two|false", "BI three|true", "BI four|false", "BI five|true",
                              "BI six|false"};
        // Going by the row names, the split lists how many binary inputs each leading ASDU
        // carries, and an empty list sends everything in one ASDU.
        QTest::newRow("binary inputs, then measured values")
            << Inputs{{1, 2}, {2, 1}, {3, 2}} << QList<int>{3} << QStringList(six.mid(0, 3));
        QTest::newRow("inputs 1 to 3, then 4 to 6, then measured values")
            << Inputs{{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}} << QList<int>{3, 3} << six;
        QTest::newRow("one ASDU") << Inputs{{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}} << QList<int>() << six;
    }

    void splitInterrogationKeepsBothTables()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QList<int>, split);
        QFETCH(QStringList, rows);
        // Six names, so all six inputs can take a row.
        setInputNames({"BI one", "BI two", "BI three", "BI four", "BI five", "BI six"});
        Fixture f(100);
        f.bench.relay.binaryInputs = inputs;
        f.bench.relay.interrogationSplit = split;
        // The analog page is attached to the same bench, so it gets the same answers. Its own
        // polling is off, so only the binary-input page sends.
        AnalogViewWidget measurements;
        QVERIFY(f.connect());
        f.bench.attach(measurements);
        measurements.setPollingEnabled(false);
        // The measured values table sits on the second tab of the analog page.
        QTableView* measured = measurements.findChild<QTabWidget*>()->widget(1)->findChild<QTableView*>();

        // Every change of either table, as the row count it left.
        QList<int> stateCounts;
        QList<int> measuredCounts;
        // Serves as the connection context, so the lambdas are disconnected when it is destroyed,
        // before the lists and tables they touch.
        QObject watch;
        QAbstractItemModel* states = f.page.displayView()->model();
        const auto countStates = [&] { stateCounts << states->rowCount(); };
        // Resets, removals and insertions each record the row count they left behind.
        connect(states, &QAbstractItemModel::modelReset, &watch, countStates);
        connect(states, &QAbstractItemModel::rowsRemoved, &watch, countStates);
        connect(states, &QAbstractItemModel::rowsInserted, &watch, countStates);
        connect(measured->model(), &QAbstractItemModel::modelReset, &watch,
                [&] { measuredCounts << measured->model()->rowCount(); });

        f.page.setPollingEnabled(true);
        // Five refreshes of the measured table mean at least five answered polls, across which
        // rows could have been lost.
        QVERIFY(QTest::qWaitFor([&] { return measuredCounts.size() >= 5; }, kPatienceMs));
        f.page.setPollingEnabled(false);
        // Lets answers still in flight land before the checks.
        QTest::qWait(300);
        QCOMPARE(tableTexts(f.page.displayView()), rows);
        QCOMPARE(tableTexts(measured), QStringList({"|57.500|", "|50.000|"}));
        // Rows were only ever added, never taken away.
        QVERIFY(!stateCounts.isEmpty());
        // A sorted list means the count only grew or held, so no change removed rows.
        QVERIFY(std::is_sorted(stateCounts.begin(), stateCounts.end()));
        QCOMPARE(stateCounts.last(), rows.size());
        // Every reset of the measured table left both of its rows.
        QCOMPARE(QSet<int>(measuredCounts.begin(), measuredCounts.end()), QSet<int>({2}));
        const QStringList frames = hexFrames(f.bench.requests());
        QCOMPARE(QSet<QString>(frames.begin(), frames.end()), QSet<QString>({kInterrogation}));
        // Each measured refresh needed an interrogation of its own.
        QVERIFY(frames.size() >= measuredCounts.size());
    }

    // A name typed without an extension, and the proposed name (whose time
    // has dots, but no extension) accepted as it stands: both are saved with
    // the filter's ".xlsx".
    void saveStates_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed without an extension") << true;
        QTest::newRow("the proposed name") << false;
    }

    void saveStates()
    {
        QFETCH(bool, typed);
        // With the Chinese UI the tab text is translated, and both the proposed file name and the
        // sheet use it.
        LanguageScope scope(QStringLiteral("zh"));
        QVERIFY(ensurePathExists(dataDirPath()));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Records the folders the page asks to open after saving, instead of opening them.
        FolderCatcher folders;
        Fixture f;
        QVERIFY(f.connect());
        // Emitting the dispatcher's signal directly fills two rows without a poll; their states
        // save as "0" and "1".
        f.bench.engine.yaoXinValuesReady({"1", "2"}, {"1", "2"});
        const QString tabText = f.page.tabWidget()->tabText(0);
        QVERIFY(tabText != QLatin1String("BI DISPLAY"));

        // The first queued answer is for the file dialog: either a typed path or acceptance of the
        // proposed one. The second ok closes the saved message.
        ModalDriver dialogs;
        if (typed)
            dialogs.file(dir.filePath(QStringLiteral("states")));
        else
            dialogs.ok();
        dialogs.ok();
        f.press(0, "save");
        QVERIFY(dialogs.waitDone());
        const QString proposed = dialogs.proposedFiles().value(0);
        // The proposal is data directory / tab text _ model _ and a time.
        QVERIFY(proposed.startsWith(dataDirPath() + "/" + tabText + "_ZR301_"));
        const QString path = typed ? dir.filePath(QStringLiteral("states")) : proposed;
        // Either way ".xlsx" is appended to the name, and the message names the full file.
        QCOMPARE(dialogs.lines(), savedDialogLines("BIViewWidget", path + ".xlsx"));
        QCOMPARE(folders.opened, QList<QUrl>({QUrl::fromLocalFile(QFileInfo(path).absolutePath())}));
        const WorkbookDump book = readSavedWithExtension(path);
        // The proposed file lands in the data directory, not the temporary one, so it is removed
        // by hand. The removal comes before the asserts, so a failed check leaves no file behind.
        if (!typed)
            QFile::remove(path + ".xlsx");
        QVERIFY2(book.ok, qPrintable(book.error));
        // Row 1 holds the tab text and model; the data rows start at row 3.
        QCOMPARE(book.value("A1").toString(), tabText);
        QCOMPARE(book.value("B1").toString(), QStringLiteral("ZR301"));
        QCOMPARE(book.value("A3").toString(), QStringLiteral("BI one"));
        QCOMPARE(book.value("B3").toString(), QStringLiteral("0"));
        QCOMPARE(book.value("B4").toString(), QStringLiteral("1"));
    }

    void saveCancelledOrFailed()
    {
        BIViewWidget page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        // The shared helper drives the cancelled and failed save cases on an unconnected page.
        verifySaveCancelledOrFailed(buttonIn(page.tabWidget()->widget(0), "save"));
    }

    void uploadNames_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English") << 1 << QStringList{"Start", "Stop"};
        QTest::newRow("Russian") << 2 << QStringList{"Пуск", "Стоп", "Вход 3"};
        // The relay holds no names, which ends the upload early.
        QTest::newRow("no names") << 1 << QStringList{};
    }

    void uploadNames()
    {
        QFETCH(int, language);
        QFETCH(QStringList, names);
        setDeviceLanguage(language);
        Fixture f;
        f.bench.relay.records.inputNames = names;
        f.bench.relay.points[0xF2] = {{1, QStringLiteral("device BI"), {}, 1, 0}};
        QVERIFY(f.connect());
        ModalDriver dialogs;
        // A success message appears only when names arrive, so the ok is queued only then.
        if (!names.isEmpty())
            dialogs.ok();
        QSignalSpy descriptions(&f.bench.engine, &IEC103MessageDispatcher::yaoXinNameReady);
        f.press(BIViewWidget::kNameTab, "upload");
        // Without names the upload stops after the name read, with two requests: the language
        // write and the read. With names, the description read makes three.
        const int expected = names.isEmpty() ? 2 : 3;
        QCOMPARE(waitForRequests(f.bench, expected),
                 QStringList({languageFrame(language), kReadNames, kReadInputDescriptions}).mid(0, expected));
        QVERIFY(dialogs.waitDone());
        // The answer to the description read, when one went out, is in.
        if (!names.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(descriptions.size(), 1, kPatienceMs);
        QVERIFY(f.bench.drain());
        QCOMPARE(f.bench.requests().size(), expected);
        // Exactly one language write went out, carrying the device language.
        QCOMPARE(f.bench.relay.recordsSeen().languages, QList<uchar>({uchar(language)}));
        QCOMPARE(columnTexts(f.page.nameView(), 0), names);
        // After an upload both columns hold the device's names, so unedited rows download
        // unchanged.
        QCOMPARE(columnTexts(f.page.nameView(), 1), names);
        // The busy display was started once, with the 15000 shown in its text.
        QCOMPARE(f.busy.texts("loading"), QStringList({"loading(Uploading...;15000)"}));
        if (names.isEmpty()) {
            // An answer without names: the busy display is left to its time-out.
            QVERIFY(f.busy.texts("doneLoading").isEmpty());
            QVERIFY(dialogs.lines().isEmpty());
        } else {
            QCOMPARE(f.busy.texts("doneLoading").size(), 1);
            QCOMPARE(dialogs.lines(), QStringList({ModalDriver::message("Upload", "Upload successful", 3, "success")}));
        }
        // The binary input descriptions of group 0xF2 change nothing here.
        QCOMPARE(columnTexts(f.page.displayView(), 0), QStringList());
    }

    // Downloads: every field byte for byte, the two steps, and the names
    // read back.
    void nameFrames_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("deviceNames");
        QTest::addColumn<QStringList>("typed"); // per row, "" leaves the row
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("readBack");

        // Each field is width bytes long: ten letters fill one, and three letters are padded with
        // seven blanks. Each request is 8 + 2 × 16 = 40 bytes.
        QTest::newRow("English: ten letters fill a field, three have seven blanks")
            << 1 << QStringList{"a", "b"} << QStringList{"ABCDEFGHIJ", "Abc"} << 10
            << QStringList{"41 42 43 44 45 46 47 48 49 4A", "41 62 63 20 20 20 20 20 20 20"} << 8 + 2 * 16
            << QStringList{"ABCDEFGHIJ", "Abc"};
        // The untyped middle row sends the name the device already holds, padded. Each request is
        // 8 + 3 × 16 = 56 bytes.
        QTest::newRow("English: three names")
            << 1 << QStringList{"x", "y", "z"} << QStringList{"In 1", "", "In3"} << 10
            << QStringList{"49 6E 20 31 20 20 20 20 20 20", "79 20 20 20 20 20 20 20 20 20",
                           "49 6E 33 20 20 20 20 20 20 20"}
            << 56 << QStringList{"In 1", "y", "In3"};
        // Russian uses 20-byte fields. Each Cyrillic letter takes two bytes, so ten letters fill
        // the field, and the request is 8 + 26 = 34 bytes.
        QTest::newRow("Russian: ten Cyrillic letters fill a field")
            << 2 << QStringList{"a"} << QStringList{"АБВГДЕЖЗИЙ"} << 20
            << QStringList{"A7 A1 A7 A2 A7 A3 A7 A4 A7 A5 A7 A6 A7 A8 A7 A9 A7 AA A7 AB"} << 8 + 26
            << QStringList{"АБВГДЕЖЗИЙ"};
        // Latin letters take one byte each even in a Russian field. The request is 8 + 3 × 26 = 86
        // bytes.
        QTest::newRow("Russian: three names")
            << 2 << QStringList{"a", "b", "c"} << QStringList{"Пуск", "Stop", "Вход"} << 20
            << QStringList{"A7 B1 A7 E5 A7 E3 A7 DC 20 20 20 20 20 20 20 20 20 20 20 20",
                           "53 74 6F 70 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20",
                           "A7 A3 A7 E7 A7 E0 A7 D5 20 20 20 20 20 20 20 20 20 20 20 20"}
            << 86 << QStringList{"Пуск", "Stop", "Вход"};
        // Latin then Cyrillic in a 10-byte field: the sixth letter would be
        // cut in half, so the field ends before it, with a blank.
        QTest::newRow("English: mixed name at the cut")
            << 1 << QStringList{"a"} << QStringList{"AБВГДЕ"} << 10
            << QStringList{"41 A7 A2 A7 A3 A7 A4 A7 A5 20"} << 8 + 16 << QStringList{"AБВГД"};
        // A and B plus four two-byte letters make exactly 10 bytes, so nothing is cut.
        QTest::newRow("English: a Cyrillic letter ends exactly at the cut")
            << 1 << QStringList{"a"} << QStringList{"ABБВГД"} << 10
            << QStringList{"41 42 A7 A2 A7 A3 A7 A4 A7 A5"} << 8 + 16 << QStringList{"ABБВГД"};
    }

    void nameFrames()
    {
        QFETCH(int, language);
        QFETCH(QStringList, deviceNames);
        QFETCH(QStringList, typed);
        QFETCH(int, width);
        QFETCH(QStringList, fields);
        QFETCH(int, length);
        QFETCH(QStringList, readBack);
        setDeviceLanguage(language);
        Fixture f;
        f.bench.relay.records.inputNames = deviceNames;
        QVERIFY(f.connect());
        // Uploading first fills the name table, giving the typed edits rows to go into.
        QVERIFY(f.uploadNames());
        for (int row = 0; row < typed.size(); ++row) {
            if (!typed.at(row).isEmpty())
                f.typeName(row, typed.at(row));
        }
        // Clearing here leaves only the download's frames and those of the upload that follows it.
        f.bench.clearRequests();

        ModalDriver dialogs;
        // The queue holds the confirm code, an ok for the download message and an ok for the
        // message of the upload that follows.
        dialogs.code("37").ok().ok();
        const int done = f.doneCount();
        f.press(BIViewWidget::kNameTab, "download");
        QVERIFY(dialogs.waitDone());
        // Two more doneLoading signals, one for the download and one for the upload that follows
        // it.
        QVERIFY(f.waitDone(done + 2));
        QCOMPARE(dialogs.lines(),
                 QStringList({"code|Please enter the operation confirm code",
                              ModalDriver::message("Download", "Download successful", 3, "success"),
                              ModalDriver::message("Upload", "Upload successful", 3, "success")}));
        const QStringList frames = waitForRequests(f.bench, 6);
        // The language write comes first, then the confirm and execute writes with the same
        // fields. Then a full upload reads the names back.
        QCOMPARE(frames, QStringList({languageFrame(language), nameFrame(true, width, fields),
                                      nameFrame(false, width, fields), languageFrame(language), kReadNames,
                                      kReadInputDescriptions}));
        // The raw request size matches the byte count worked out in the data row.
        QCOMPARE(f.bench.requests().at(1).size(), length);
        QCOMPARE(f.bench.requests().at(2).size(), length);
        // The relay stored the fields: the table shows what it holds now.
        QCOMPARE(columnTexts(f.page.nameView(), 0), readBack);
        // mid(1) skips the busy display of the first upload.
        QCOMPARE(f.busy.texts("loading").mid(1),
                 QStringList({"loading(Downloading...;15000)", "loading(Uploading...;15000)"}));
    }

    void downloadEmptyTable()
    {
        // Nothing to check: the code is asked and the writes carry no item.
        Fixture f;
        QVERIFY(f.connect());
        // A write the relay leaves unanswered ends the flow, so exactly two requests follow.
        f.bench.relay.update(
            [](ScriptedRelay& relay) { relay.records.silentWrites << RecordsScript::writeKey(49, 0x01); });
        ModalDriver dialogs;
        dialogs.code("37");
        f.press(BIViewWidget::kNameTab, "download");
        QVERIFY(dialogs.waitDone());
        // The second frame is what nameFrame gives for no fields: the confirm header with an item
        // count of zero.
        QCOMPARE(waitForRequests(f.bench, 2), QStringList({languageFrame(1), "0A 81 28 03 FE F9 01 00"}));
    }

    // What stops a download before anything is sent.
    void downloadRefused_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");

        const QString tooLong = ModalDriver::message(
            "Download", "Failed to change BI name.\nThe new name exceeds 10 characters.\nPlease try again.", 10,
            "failure");
        const QString unsupported = ModalDriver::message(
            "Download", "Failed to change BI name.\nThe new name contains unsupported characters.\nPlease try again.",
            10, "failure");
        const QString prompt = QStringLiteral("code|Please enter the operation confirm code");
        // The length check fails before the confirm code is asked, so the only line shown is the
        // failure.
        QTest::newRow("eleven letters") << 1 << true << "ABCDEFGHIJK" << QStringList{"ok"} << QStringList{tooLong};
        QTest::newRow("a dollar sign") << 1 << true << "A$B" << QStringList{"ok"} << QStringList{unsupported};
        // Chinese characters in a name are refused while the device language is Russian.
        QTest::newRow("a Chinese name") << 2 << true << "开入" << QStringList{"ok"} << QStringList{unsupported};
        // A Chinese device language is refused whatever the table holds.
        QTest::newRow("Chinese device language")
            << 0 << true << "" << QStringList{"ok"}
            << QStringList{ModalDriver::message(
                   "Error", "Unable to modify BI name when the device language is set to Chinese.", 10, "failure")};
        QTest::newRow("code cancelled") << 1 << true << "" << QStringList{"cancel"} << QStringList{prompt};
        // A wrong code brings an error, which the queued ok closes.
        QTest::newRow("the password is not the confirm code")
            << 1 << true << "" << QStringList{"wrong:71", "ok"}
            << QStringList{prompt, ModalDriver::message("Code Verification", "Incorrect code, please try again!",
                                                        10, "failure")};
        // The code is accepted before the connection is checked, so the warning comes second.
        QTest::newRow("not connected")
            << 1 << false << "" << QStringList{"code:37", "ok"}
            << QStringList{prompt, ModalDriver::message("Not connected",
                                                        "Not connected to the device yet. Please connect first.",
                                                        10, "warning")};
    }

    void downloadRefused()
    {
        QFETCH(int, language);
        QFETCH(bool, connected);
        QFETCH(QString, typed);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        // The upload runs under language 1. The language under test is set after it, so only the
        // download sees it.
        setDeviceLanguage(1);
        Fixture f;
        f.bench.relay.records.inputNames = QStringList{"In1", "In2"};
        QVERIFY(f.connect());
        QVERIFY(f.uploadNames());
        // Types into the second row.
        if (!typed.isEmpty())
            f.typeName(1, typed);
        setDeviceLanguage(language);
        if (!connected)
            f.page.setConnected(false); // which empties the tables too
        f.bench.clearRequests();

        ModalDriver dialogs;
        dialogs.script(steps);
        f.press(BIViewWidget::kNameTab, "download");
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(), lines);
        QVERIFY(f.bench.drain());
        QVERIFY(f.bench.requests().isEmpty());
        // The one busy display came from the upload; a refused download starts none.
        QCOMPARE(f.busy.texts("loading").size(), 1);
    }

    void uploadRefused_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("Chinese") << 0
                                 << ModalDriver::message(
                                        "Error", "Unable to modify BI name when the device language is set to Chinese.",
                                        10, "failure");
        QTest::newRow("not connected")
            << 1
            << ModalDriver::message("Not connected", "Not connected to the device yet. Please connect first.", 10,
                                    "warning");
    }

    void uploadRefused()
    {
        QFETCH(int, language);
        QFETCH(QString, line);
        setDeviceLanguage(language);
        Fixture f;
        QVERIFY(f.connect());
        // Chinese is refused before the connection is looked at.
        f.page.setConnected(language == 0);
        ModalDriver dialogs;
        dialogs.ok();
        f.press(BIViewWidget::kNameTab, "upload");
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(), QStringList({line}));
        QVERIFY(f.bench.drain());
        QVERIFY(f.bench.requests().isEmpty());
        // The refusal comes before the busy display is shown.
        QVERIFY(f.busy.texts("loading").isEmpty());
    }

    // The device refuses a step: "Download failed", and the names it holds
    // are read again, so the edits are gone.
    void downloadFailed_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("writes");
        // A refused confirm step ends the download after the first write.
        QTest::newRow("write with confirmation refused") << int(RecordsScript::NameWrite::RefuseConfirm) << 1;
        // A refused execute step comes after both writes.
        QTest::newRow("write with execution refused") << int(RecordsScript::NameWrite::RefuseExecute) << 2;
    }

    void downloadFailed()
    {
        QFETCH(int, refusal);
        QFETCH(int, writes);
        Fixture f;
        f.bench.relay.records.inputNames = QStringList{"In1", "In2"};
        f.bench.relay.records.nameWrite = RecordsScript::NameWrite(refusal);
        QVERIFY(f.connect());
        QVERIFY(f.uploadNames());
        f.typeName(0, QStringLiteral("Changed"));
        QCOMPARE(columnTexts(f.page.nameView(), 1), QStringList({"Changed", "In2"}));

        ModalDriver dialogs;
        // The queue holds the code, an ok for the failure message and an ok for the success
        // message of the upload that follows.
        dialogs.code("37").ok().ok();
        f.press(BIViewWidget::kNameTab, "download");
        QVERIFY(dialogs.waitDone());
        // Skips the code prompt.
        QCOMPARE(dialogs.lines().mid(1),
                 QStringList({ModalDriver::message("Download", "Download failed", 10, "failure"),
                              ModalDriver::message("Upload", "Upload successful", 3, "success")}));
        QCOMPARE(f.bench.relay.recordsSeen().nameWrites.size(), writes);
        // The upload after the failure restores the device's names in the edited column.
        QTRY_COMPARE_WITH_TIMEOUT(columnTexts(f.page.nameView(), 1), QStringList({"In1", "In2"}), kPatienceMs);
        QStringList stored;
        // update hands the relay to the lambda, so the names it stores are read from the relay
        // itself.
        f.bench.relay.update([&](ScriptedRelay& relay) { stored = relay.records.inputNames; });
        QCOMPARE(stored, QStringList({"In1", "In2"}));
    }

    void silentFlowStartsAfresh()
    {
        // The language write gets no answer: the busy display is left to its
        // time-out, and the next click starts from the top.
        Fixture f;
        f.bench.relay.records.inputNames = QStringList{"In1"};
        // The relay starts with the language write left unanswered.
        f.bench.relay.records.silentWrites << RecordsScript::writeKey(0, 0x00);
        QVERIFY(f.connect());
        ModalDriver code;
        code.code("37");
        f.press(BIViewWidget::kNameTab, "download");
        QVERIFY(code.waitDone());
        QCOMPARE(waitForRequests(f.bench, 1), QStringList({languageFrame(1)}));
        // The relay has taken the write (and left it unanswered) before its
        // silence ends.
        QTRY_COMPARE_WITH_TIMEOUT(f.bench.relay.recordsSeen().languages.size(), 1, kPatienceMs);
        // A short wait gives a late answer or a next step time to show, before the checks confirm
        // that none did.
        QTest::qWait(100);
        QCOMPARE(f.busy.texts("loading"), QStringList({"loading(Downloading...;15000)"}));
        QVERIFY(f.busy.texts("doneLoading").isEmpty());

        f.bench.relay.update([](ScriptedRelay& relay) { relay.records.silentWrites.clear(); });
        // The upload sends a language write of its own. The stalled download is not resumed, so no
        // name write appears.
        QVERIFY(f.uploadNames());
        QCOMPARE(hexFrames(f.bench.requests()),
                 QStringList({languageFrame(1), languageFrame(1), kReadNames, kReadInputDescriptions}));
        QCOMPARE(columnTexts(f.page.nameView(), 0), QStringList({"In1"}));
    }

    void connectingEmptiesBothTables()
    {
        Fixture f;
        f.bench.relay.records.inputNames = QStringList{"In1"};
        QVERIFY(f.connect());
        QVERIFY(f.uploadNames());
        // Fills one display row directly from the dispatcher.
        f.bench.engine.yaoXinValuesReady({"1"}, {"2"});
        QCOMPARE(f.page.displayView()->model()->rowCount(), 1);
        // Setting connected again, while already connected, still empties both tables.
        f.page.setConnected(true);
        QCOMPARE(f.page.displayView()->model()->rowCount(), 0);
        QCOMPARE(f.page.nameView()->model()->rowCount(), 0);
    }

    void nameField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("field");
        // An empty name gives a field of blanks only.
        QTest::newRow("empty") << "" << 10 << "20 20 20 20 20 20 20 20 20 20";
        // Two two-byte letters take four of five bytes. The third would not fit, so a blank fills
        // the last byte.
        QTest::newRow("Cyrillic, odd width") << "АБВ" << 5 << "A7 A1 A7 A2 20";
        // The name is cut at the field width of 20 bytes.
        QTest::newRow("longer than any field") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << 20
                                              << "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54";
        // Chinese characters take two bytes here as well: the third is left out, and a blank fills
        // the fifth byte.
        QTest::newRow("Chinese at the cut") << "开入量" << 5 << "BF AA C8 EB 20";
    }

    void nameField()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QString, field);
        // nameField is static, so it is tested without a page.
        QCOMPARE(hexText(BIViewWidget::nameField(name, width)), field);
    }
};

ZEVO_GUI_TEST_MAIN(TestBIViewWidget)
#include "tst_biviewwidget.moc"
