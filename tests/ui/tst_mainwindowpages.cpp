/*
 * Drives the main window end to end, clicking navigation-bar buttons and the pages' own buttons
 * while a scripted relay answers over TCP, and checks the frames it receives, the pages' tables
 * and the dialogs that appear. Each test builds a MainWindowFixture, which owns the window, the
 * scripted relay (`relay`) and the logged requests (`peer`, `requests`, marks). Modal dialogs are
 * answered by a DialogUser, whose queued steps run in order, one per dialog seen. The helpers in
 * the anonymous namespace and the private static helpers find pages, tables and buttons by name or
 * position and count matching frames. Templates and recorded wave files are removed after every
 * test, so each one starts without them.
 */
#include "AnalogViewWidget.h"
#include "BIViewWidget.h"
#include "BOControlWidget.h"
#include "DfrFixture.h"
#include "FixedPorts.h"
#include "GuiTestMain.h"
#include "IEC103MessageDispatcher.h"
#include "LoadingDialog.h"
#include "LoadingLabel.h"
#include "MainWindowFixture.h"
#include "NavigationBar.h"
#include "PageTestKit.h"
#include "Patience.h"
#include "ReportViewWidget.h"
#include "SettingViewWidget.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"
#include "SettingsWidget.h"
#include "YaBanViewWidget.h"

#include <QAction>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// Every page reached as the user reaches it, through the main window's
// navigation bar, end to end against the scripted relay over TCP: what
// each page asks of the relay and shows, which page polls when, what the
// template's configuration rebuilds, how connecting and disconnecting
// reset the pages, and the busy dialog the pages' busy signals drive.

namespace {

using P = ScriptedRelay::Point;

// Compared byte for byte with the logged requests; countOf counts it, and waitForRequest
// predicates match it exactly.
const QByteArray kInterrogation = QByteArray::fromHex("07 81 09 03 FE 00 04");
// Its position in the request log splits that log: nothing after it, up to the moment the
// configuration is ready, may be an interrogation.
const QByteArray kProtectDesc = QByteArray::fromHex("15 81 2A 03 FE F1 00 01 04 00 0A");

// The DEVICE_FIXTURES macro must expand to a string literal, because it is pasted next to "/"
// inside QStringLiteral; "template.xlsx" becomes that folder followed by "/template.xlsx".
QString fixture(const char* name)
{
    return QStringLiteral(DEVICE_FIXTURES "/") + QLatin1String(name);
}

// Counts exact equality only, so each duplicate counts once, and an empty list gives 0.
int countOf(const QList<QByteArray>& frames, const QByteArray& frame)
{
    return int(std::count(frames.begin(), frames.end(), frame));
}

// The measured-values page's read of the protection values (group 6, values).
bool isProtectValuesRead(const QByteArray& frame)
{
    // Matches on the length and three fixed byte positions only, leaving the other bytes free; the
    // size test runs first, so indexes 8 and 10 are read only on frames of exactly 11 bytes.
    return frame.size() == 11 && uchar(frame[0]) == 0x15 && uchar(frame[8]) == 0x06 && uchar(frame[10]) == 0x01;
}

// Counts top-level rows only, and needs the view to have a model set.
int rows(QAbstractItemView* view)
{
    return view->model()->rowCount();
}

// Labels in tab order, so comparisons also check the order of the tabs.
QStringList tabTexts(QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Counts only buttons that would show whenever the page shows, so buttons the page hides are left
// out, and the order is that of findChildren.
QStringList buttonTexts(BOControlWidget* page)
{
    QStringList texts;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(page))
            texts << button->text();
    }
    return texts;
}

QTableView* measureTable(AnalogViewWidget* page)
{
    // Relies on the page's first QTabWidget holding the measurement table somewhere inside its
    // second tab (index 1).
    return page->findChild<QTabWidget*>()->widget(1)->findChild<QTableView*>();
}

QTableView* reportTable(ReportViewWidget* page)
{
    // The reset and upload checks use the trip table only.
    return page->tableView(Report::Trip);
}

} // namespace

class TestMainWindowPages : public QObject
{
    Q_OBJECT

private:
    // qobject_cast gives null when the named page is not of type Page, so callers that use the
    // result straight away must name the right type.
    template <class Page>
    static Page* page(MainWindowFixture& f, const char* name)
    {
        return qobject_cast<Page*>(f.window->page(QLatin1String(name)));
    }

    // Clicks the page's button in the navigation bar; true once the stack shows it.
    static bool show(MainWindowFixture& f, const char* name)
    {
        // The same index is used for pageNames and for the bar's buttons, so the bar must list its
        // buttons in the order of pageNames.
        const int index = f.window->pageNames().indexOf(QLatin1String(name));
        QTest::mouseClick(f.window->navigationBar()->pageButtons().at(index), Qt::LeftButton);
        // Both the stack's index and the window's own page name must agree, so a click that moved
        // only one of them fails.
        return f.window->pageStack()->currentIndex() == index && f.window->currentPageName() == QLatin1String(name);
    }

    static bool connectAndConfigure(MainWindowFixture& f)
    {
        // A fixed size before show gives the pages the same layout in every run.
        f.window->resize(1100, 700);
        f.window->show();
        // Short-circuits: the wait for the configuration runs only if the TCP connect succeeded.
        return f.connectTcp() && f.waitForConfiguration();
    }

    static QAction* action(MainWindowFixture& f, const char* name)
    {
        // Looked up by object name, so the action must carry exactly that name.
        return f.window->findChild<QAction*>(QLatin1String(name));
    }

    // "Close Connection", the reconnect question declined.
    static bool closeConnection(MainWindowFixture& f)
    {
        DialogUser user;
        // The first dialog after the trigger is the reconnect question, and Cancel declines it.
        user.then(DialogUser::pressCancel);
        action(f, "closeConnectionAction")->trigger();
        // Three waits in order: the question seen, the window disconnected, then no modal widget
        // left, so the next step starts with no dialog still open.
        return user.waitForSeen(1) && QTest::qWaitFor([&] { return !f.window->isConnected(); }, kPatienceMs)
               && QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kPatienceMs);
    }

    static bool anyRequest(const MainWindowFixture& f, bool (*match)(const QByteArray&))
    {
        // A snapshot of the log as it stands now; frames that arrive later are not seen.
        const QList<QByteArray> frames = f.requests();
        return std::any_of(frames.cbegin(), frames.cend(), match);
    }

    // Later waveFiles() counts start from an empty folder.
    static void clearWaveFolder() { QDir(dfr::waveDir()).removeRecursively(); }

private slots:
    void initTestCase()
    {
        // Fails the whole run at once, with the returned text as the message, when the fixed ports
        // are taken.
        const QByteArray busy = fixedPortsInUse({1048}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
        // Runs once, before any test function.
        MainWindowFixture::prepareWorkingFolder();
    }
    void cleanup()
    {
        // Runs after every test function, so a template installed by one test never reaches the
        // next.
        MainWindowFixture::removeTemplates();
        clearWaveFolder();
    }

    // --- busy display ---

    // Each page's busy signals as the window's busy dialog, busy label and
    // status bar show them; the measured-values page has none.
    void busySignalsOfEveryPageReachTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        // One row per page name; "analog" is missing because the measured-values page has no busy
        // signals.
        for (const char* name : {"links", "settings", "bo", "bi", "report", "dfr"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void busySignalsOfEveryPageReachTheWindow()
    {
        QFETCH(QString, name);
        MainWindowFixture f;
        f.window->show();
        // Looked up by string, so a misspelt row name fails at QVERIFY(page) rather than later.
        QWidget* page = f.window->page(name);
        QVERIFY(page);
        LoadingDialog* busy = f.window->busyDialog();
        LoadingLabel* label = f.window->busyLabel();
        // Six fields joined by '|': visibility, text, bar, bar value, timer interval and label;
        // section('|', 4) on "shown|Reading...|no bar|0|7000|turning" yields "7000|turning".
        const auto state = [&] {
            return QStringLiteral("%1|%2|%3|%4|%5|%6")
                .arg(busy->isVisible() ? "shown" : "hidden", busy->text(),
                     busy->progressBar->isHidden() ? "no bar" : "bar")
                .arg(busy->progressBar->value())
                .arg(busy->busyTimer().interval())
                .arg(label->isAnimating() ? "turning" : "still");
        };

        // invokeMethod calls the page's signal by name through the meta-object; the checks right
        // after it expect the window to have reacted before the call returns.
        QVERIFY(QMetaObject::invokeMethod(page, "loading", Q_ARG(QString, "Reading..."), Q_ARG(int, 7000)));
        QCOMPARE(state().section('|', 0, 2), QStringLiteral("shown|Reading...|no bar"));
        QCOMPARE(state().section('|', 4), QStringLiteral("7000|turning"));
        QVERIFY(QMetaObject::invokeMethod(page, "doneLoading"));
        QCOMPARE(state().section('|', 0, 0), QStringLiteral("hidden"));
        QCOMPARE(state().section('|', 5), QStringLiteral("still"));

        // The one-argument form carries the page's default time-out.
        QVERIFY(QMetaObject::invokeMethod(page, "loading", Q_ARG(QString, "Waiting...")));
        QCOMPARE(state().section('|', 0, 1), QStringLiteral("shown|Waiting..."));
        // The default time-out the window receives is 15000 ms.
        QCOMPARE(busy->busyTimer().interval(), 15000);

        QVERIFY(QMetaObject::invokeMethod(page, "progressLoading", Q_ARG(QString, "Uploading..."), Q_ARG(int, 9000)));
        // The progress form starts the bar at 5 and keeps the given 9000 ms interval.
        QCOMPARE(state(), QStringLiteral("shown|Uploading...|bar|5|9000|turning"));
        QVERIFY(QMetaObject::invokeMethod(page, "progressChange", Q_ARG(int, 50)));
        QCOMPARE(state(), QStringLiteral("shown|Uploading...|bar|50|9000|turning"));
        // Reaching 100 closes the dialog and stops the label, with no separate doneLoading.
        QVERIFY(QMetaObject::invokeMethod(page, "progressChange", Q_ARG(int, 100)));
        QCOMPARE(state().section('|', 0, 0), QStringLiteral("hidden"));
        QCOMPARE(state().section('|', 5), QStringLiteral("still"));

        QVERIFY(QMetaObject::invokeMethod(page, "updateStatusMessage", Q_ARG(QString, "Page note")));
        QCOMPARE(f.window->statusBar()->currentMessage(), QStringLiteral("Page note"));
        // The message clears itself; QTRY polls for up to kPatienceMs for the empty status bar.
        QTRY_VERIFY_WITH_TIMEOUT(f.window->statusBar()->currentMessage().isEmpty(), kPatienceMs);
    }

    // --- settings ---

    void settingsFromTheNavigationBar()
    {
        // Removed again in cleanup.
        QVERIFY(MainWindowFixture::installTemplate(fixture("template.xlsx")));
        QStringList busySeen; // written from the window's signals
        MainWindowFixture f;
        // The relay's settings group 0 answers with this one point, which the table later shows as
        // "I>1" with value "5.00".
        f.relay.settingGroups[0] = {floatPoint(1, QStringLiteral("I>1"), QStringLiteral("A"), 5, 0.5f, 100, 2)};
        auto* settings = page<SettingsWidget>(f, "settings");
        f.window->resize(1100, 700);
        f.window->show();
        // Records the tabs at the moment the connection is made, before the configuration arrives;
        // the result is read through a pointer once connectTcp returns.
        const auto tabsAtConnected = f.atConnected([settings] { return tabTexts(settings->tabs()); });
        QVERIFY(f.connectTcp());
        // Connected, the template not loaded yet: protection settings only.
        QCOMPARE(*tabsAtConnected, QStringList{"PROT SET"});
        QVERIFY(f.waitForConfiguration());
        // The template's settings pages, once its configuration is ready.
        QCOMPARE(tabTexts(settings->tabs()), QStringList({"PROT SET", "DEV SET"}));
        QVERIFY(show(f, "settings"));
        QCOMPARE(f.window->pageStack()->currentWidget(), settings);
        QCOMPARE(settings->tabs()->currentWidget(), settings->protectionPage());

        // The page's busy signals drive the window's busy dialog.
        connect(settings, &SettingsWidget::progressChange, f.window.get(), [&](int value) {
            busySeen << QStringLiteral("%1 %2 %3")
                            .arg(f.window->busyDialog()->text())
                            .arg(f.window->busyDialog()->isVisible() ? "shown" : "hidden")
                            .arg(value);
        });

        SettingViewWidget* protection = settings->protectionPage();
        auto* table = protection->findChild<QTableView*>(QStringLiteral("settingsTable"));
        DialogUser user;
        user.then(DialogUser::pressOk);
        // Clearing first makes requests().first() the upload's opening frame.
        f.peer.clearReceived();
        QTest::mouseClick(protection->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Upload"));
        QVERIFY(user.seen[0].text.contains(QStringLiteral("Upload successful")));
        QCOMPARE(busySeen, QStringList({"Uploading... shown 20", "Uploading... shown 40", "Uploading... shown 60",
                                        "Uploading... shown 80", "Uploading... hidden 100"}));
        QCOMPARE(rows(table), 1);
        QCOMPARE(cellText(table, 0, SettingsGroupModel::NameColumn), QStringLiteral("I>1"));
        QCOMPARE(cellText(table, 0, SettingsGroupModel::ValueColumn), QStringLiteral("5.00"));
        // The exact frame the upload sends first, compared byte for byte.
        QCOMPARE(f.requests().first(), QByteArray::fromHex("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 00"));

        // A new value, downloaded with the confirm code into group 0 as offered.
        QVERIFY(typeIntoCell(table, table->model()->index(0, SettingsGroupModel::NewValueColumn), "7.25"));
        // Four dialogs are answered in order: the code, then three OK presses.
        user.then(DialogUser::typeCode(QStringLiteral("37")))
            .then(DialogUser::pressOk)
            .then(DialogUser::pressOk)
            .then(DialogUser::pressOk);
        QTest::mouseClick(protection->findChild<QPushButton*>(QStringLiteral("downloadButton")), Qt::LeftButton);
        // Five counts the earlier Upload dialog too, which is why titles().mid(1) skips it.
        QVERIFY(user.waitForSeen(5));
        // The closing "Upload" shows that the page reads the settings back after the download.
        QCOMPARE(user.titles().mid(1), QStringList({"Please enter the operation confirm code", "Enter Setting Group",
                                                    "Download", "Upload"}));
        QVERIFY(user.seen[3].text.contains(QStringLiteral("Download successful")));
        const QList<ScriptedRelay::SettingWrite> writes = f.relay.settingWrites();
        // One value edited yields two writes, in this order, each carrying the same entry and
        // value.
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].inf, uchar(0xF9));
        QCOMPARE(writes[1].inf, uchar(0xFA));
        for (const ScriptedRelay::SettingWrite& write : writes) {
            QCOMPARE(write.entry, uchar(1));
            QVERIFY(write.readable);
            QCOMPARE(write.value, 7.25);
        }
        // QTRY, because the new value appears only once the read-back after the download has been
        // answered.
        QTRY_COMPARE_WITH_TIMEOUT(cellText(table, 0, SettingsGroupModel::ValueColumn), QStringLiteral("7.25"),
            kPatienceMs);
        QVERIFY(QTest::qWaitFor([&] { return !f.window->busyDialog()->isVisible(); }, kPatienceMs));
        QVERIFY(f.window->isConnected());

        // Disconnected, the page drops back to protection settings, empty.
        QVERIFY(closeConnection(f));
        // Only the protection tab is left, as before the configuration.
        QCOMPARE(tabTexts(settings->tabs()), QStringList{"PROT SET"});
        QCOMPARE(rows(table), 0);
        QVERIFY(!protection->findChild<QPushButton*>(QStringLiteral("downloadButton"))->isEnabled());
    }

    // --- links, binary inputs, records ---

    void binaryInputsPollOnlyWhileShownAndRefreshTheMeasurements()
    {
        MainWindowFixture f;
        // Inputs 1, 2 and 5 in the answers, named by their entries.
        f.relay.binaryInputs = {{1, 2}, {2, 1}, {5, 2}};
        // Entries 1 to 5 all get names, but only 1, 2 and 5 are in the answers, so three rows
        // appear.
        for (uchar entry = 1; entry <= 5; ++entry)
            f.relay.points[0xF2] << P{entry, QStringLiteral("Input %1").arg(entry), {}, 1, 0};
        // Measured values shown as received.
        f.relay.points[0xF1][0].factor = 1;
        QVERIFY(connectAndConfigure(f));
        auto* analog = page<AnalogViewWidget>(f, "analog");
        auto* bi = page<BIViewWidget>(f, "bi");
        // The measured-values page on its protection values: its polls are
        // reads, so every interrogation comes from the binary-input page.
        clickTab(analog->findChild<QTabWidget*>(), 0);
        // The first mark, a protection read and 500 ms more, then a second mark; the frames
        // requestsBeforeLastMark returns must hold no interrogation.
        QVERIFY(f.markRequests());
        QVERIFY(f.waitForRequest(isProtectValuesRead));
        QTest::qWait(500);
        QVERIFY(f.markRequests());
        QCOMPARE(countOf(f.requestsBeforeLastMark(), kInterrogation), 0);
        // Stays empty because the binary-input page has not polled yet.
        QCOMPARE(rows(bi->displayView()), 0);

        QVERIFY(show(f, "bi"));
        // Showing the page is what turns its polling on.
        QVERIFY(bi->isPollingEnabled());
        QVERIFY(f.markRequests());
        QVERIFY(f.waitForRequest([](const QByteArray& frame) { return frame == kInterrogation; }));
        // QTRY, because the rows appear only once the interrogation is answered.
        QTRY_COMPARE_WITH_TIMEOUT(rows(bi->displayView()), 3, kPatienceMs);
        QCOMPARE(columnTexts(bi->displayView(), 0), QStringList({"Input 1", "Input 2", "Input 5"}));
        // The answers fill the measured values too, which poll nothing meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(columnTexts(measureTable(analog), 1).contains(QStringLiteral("57.500")), kPatienceMs);
        // The relay changes under the running test; only the interrogations polled by the
        // binary-input page can carry the new value to this table.
        f.relay.update([](ScriptedRelay& relay) { relay.points[7][0].value = 99.25f; });
        QTRY_VERIFY_WITH_TIMEOUT(columnTexts(measureTable(analog), 1).contains(QStringLiteral("99.250")), kPatienceMs);
        // While the binary-input page was shown, the log holds no protection read at all.
        QVERIFY(!anyRequest(f, isProtectValuesRead));

        // Another page shown: no more interrogations.
        QVERIFY(show(f, "links"));
        // Leaving the page turns its polling off at once.
        QVERIFY(!bi->isPollingEnabled());
        QVERIFY(f.markRequests());
        // For 3.5 s between the marks neither interrogations nor protection reads may appear, so
        // no page is polling then.
        QTest::qWait(3500);
        QVERIFY(f.markRequests());
        const QList<QByteArray> meanwhile = f.requestsBeforeLastMark();
        QCOMPARE(countOf(meanwhile, kInterrogation), 0);
        QVERIFY(std::none_of(meanwhile.cbegin(), meanwhile.cend(), isProtectValuesRead));
    }

    void connectingAndDisconnectingClearThePages()
    {
        MainWindowFixture f;
        f.relay.points[0xF2] = {P{1, "Input 1", {}, 1, 0}, P{2, "Input 2", {}, 1, 0}};
        f.relay.binaryInputs = {{1, 2}, {2, 1}};
        // The template uploaded up to the report names, which the relay's report uses.
        f.relay.points[0xF3] = {P{1, "BO 1", {}, 1, 0}};
        // The report's name comes from these points, so the report row reads "Trip report".
        f.relay.points[0xE1] = {P{1, "Idle", {}, 1, 0}, P{2, "Trip report", {}, 1, 0}};
        QVERIFY(connectAndConfigure(f));
        auto* analog = page<AnalogViewWidget>(f, "analog");
        auto* links = page<YaBanViewWidget>(f, "links");
        auto* bi = page<BIViewWidget>(f, "bi");
        auto* report = page<ReportViewWidget>(f, "report");
        // The measurements must have arrived before the other tables are filled.
        QTRY_VERIFY_WITH_TIMEOUT(rows(measureTable(analog)) > 0, kPatienceMs);

        // Each table filled from its page.
        QVERIFY(show(f, "links"));
        QTest::mouseClick(links->findChild<QPushButton*>(QStringLiteral("upload")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows(links->linkView()), 2, kPatienceMs);
        // The column width is checked only after the pending layout has run.
        QTRY_VERIFY_WITH_TIMEOUT(!links->layoutPending, kPatienceMs);
        QCOMPARE(links->linkView()->columnWidth(1), YaBanViewWidget::kStateColumnWidth);
        QVERIFY(show(f, "report"));
        QTest::mouseClick(report->findChild<QTabWidget*>()->widget(0)->findChild<QPushButton*>("upload"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows(reportTable(report)), 1, kPatienceMs);
        QCOMPARE(cellText(reportTable(report), 0, 0), QStringLiteral("Trip report"));
        QVERIFY(show(f, "bi"));
        // The binary-input page polls on show, and both inputs answer.
        QTRY_VERIFY_WITH_TIMEOUT(rows(bi->displayView()) == 2, kPatienceMs);

        // Disconnected: every table empty, the links laid out anew next time.
        QVERIFY(show(f, "links"));
        QVERIFY(closeConnection(f));
        // All four tables are emptied, including the measured-values table on a page that is not
        // shown.
        QCOMPARE(rows(measureTable(analog)), 0);
        QCOMPARE(rows(links->linkView()), 0);
        QVERIFY(links->layoutPending);
        QCOMPARE(rows(reportTable(report)), 0);
        QCOMPARE(rows(bi->displayView()), 0);

        // Stale answers while disconnected, then a connection: empty again.
        IEC103MessageDispatcher* engine = f.window->engine();
        // Signals raised on the engine while disconnected still reach the pages: links gains a
        // row, and its layout stops pending, so only connecting clears them again.
        emit engine->yaBanNameReady({"1"}, {"Late"});
        emit engine->yaBanValueReady({"1"}, {"2"});
        emit engine->yaoXinValuesReady({"1", "2"}, {"1", "2"});
        // Eight lists for one report row; the report table then holds one row.
        emit engine->reportReady(1, {"0"}, {"1"}, {"2026/12/14 15:40:20.384"}, {"0.1"}, {"A"}, {"1"}, {"A"});
        QCOMPARE(rows(links->linkView()), 1);
        QVERIFY(!links->layoutPending);
        QCOMPARE(rows(bi->displayView()), 2);
        QCOMPARE(rows(reportTable(report)), 1);
        // Captures every count at the moment the new connection is made, before any answer can
        // refill the tables.
        const auto atConnected = f.atConnected([links, bi, report, analog] {
            return QStringList{QString::number(rows(links->linkView())),
                               links->layoutPending ? QStringLiteral("layout pending") : QStringLiteral("laid out"),
                               QString::number(rows(bi->displayView())), QString::number(rows(reportTable(report))),
                               QString::number(rows(measureTable(analog)))};
        });
        // Reconnects through the same dialog a user would use.
        f.window->showConnectionDialog();
        f.pressConnect();
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        // All tables are empty and the links layout is pending again, right at connection.
        QCOMPARE(*atConnected, QStringList({"0", "layout pending", "0", "0", "0"}));
        QVERIFY(f.waitForConfiguration());

        // The pages were given the new link: the links page reads over it.
        QVERIFY(show(f, "links"));
        // With the log cleared, any frame seen next was sent over the new link.
        f.peer.clearReceived();
        QTest::mouseClick(links->findChild<QPushButton*>(QStringLiteral("upload")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows(links->linkView()), 2, kPatienceMs);
        QVERIFY(!f.requests().isEmpty());
    }

    // --- measured values, binary outputs ---

    void measurementsPollNotWhileTheTemplateLoads()
    {
        // The upload from the device waits longer than a poll interval.
        TemplateUploadTimes times = MainWindowFixture::shortTimes();
        // Longer than a poll interval, so a poll would fall inside the template upload if loading
        // did not hold it back.
        times.startDelayMs = 4000;
        MainWindowFixture f(times);
        // What the relay had received when the configuration became ready.
        auto atReady = std::make_shared<QList<QByteArray>>();
        connect(f.window->deviceConfiguration(), &DeviceConfiguration::deviceConfigurationReady, f.window.get(),
                [&f, atReady] { *atReady = f.requests(); });
        f.window->show();
        QVERIFY(f.connectTcp());
        // The busy dialog showing means the template upload has begun.
        QVERIFY(QTest::qWaitFor([&] { return f.window->busyDialog()->isVisible(); }, kPatienceMs));
        QVERIFY(f.waitForConfiguration());
        const QList<QByteArray> loading = *atReady;
        const int identified = loading.indexOf(kProtectDesc);
        QVERIFY(identified >= 0);
        // From the frame found at identified up to the moment the configuration was ready, no
        // interrogation was sent.
        QCOMPARE(countOf(loading.mid(identified), kInterrogation), 0);
        // Ready: the page shown polls again.
        QCOMPARE(f.window->currentPageName(), QStringLiteral("analog"));
        // The log must have grown past the snapshot at ready, so the interrogation found was sent
        // after loading.
        QVERIFY(f.waitForRequest(
            [&](const QByteArray& frame) { return frame == kInterrogation && f.requests().size() > loading.size(); }));
    }

    void binaryOutputsCarryTheTemplateNames()
    {
        QVERIFY(MainWindowFixture::installTemplate(fixture("template.xlsx")));
        TemplateUploadTimes times = MainWindowFixture::shortTimes();
        // A shorter delay than in the measurement test, long enough to see the buttons between
        // identification and configuration.
        times.startDelayMs = 1500;
        MainWindowFixture f(times);
        auto* bo = page<BOControlWidget>(f, "bo");
        // The buttons right after the identification was handled.
        auto atIdentified = std::make_shared<QStringList>();
        connect(f.window->engine(), &IEC103MessageDispatcher::deviceInfoReady, f.window.get(),
                [bo, atIdentified] { *atIdentified = buttonTexts(bo); });
        f.window->resize(1100, 700);
        f.window->show();
        // The page is shown before connecting, so its buttons change while visible.
        QVERIFY(show(f, "bo"));
        QVERIFY(f.connectTcp());
        // The workbook is read at once; the buttons wait for the configuration.
        QVERIFY(QTest::qWaitFor([&] { return f.window->busyDialog()->isVisible(); }, kPatienceMs));
        QVERIFY(QTest::qWaitFor([&] { return !atIdentified->isEmpty(); }, kPatienceMs));
        // At identification every button shows with its default name; after the configuration only
        // the template's three names remain visible.
        QCOMPARE(atIdentified->size(), BOControlWidget::kButtonCount);
        QCOMPARE(atIdentified->first(), QStringLiteral("BO 1"));
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(buttonTexts(bo), QStringList({"Trip", "Close", "Alarm"}));

        // "Close", the second of the first pair, after the confirm code.
        f.peer.clearReceived();
        DialogUser user;
        user.then(DialogUser::typeCode(QStringLiteral("37"))).then(DialogUser::pressOk);
        QPushButton* close = nullptr;
        // If several buttons say "Close", the last one found is used.
        for (QPushButton* button : bo->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Close"))
                close = button;
        }
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Two dialogs: the confirm code, then the result.
        QVERIFY(user.waitForSeen(2));
        QCOMPARE(user.seen[1].title, QStringLiteral("BO TEST"));
        QVERIFY(user.seen[1].text.contains(QStringLiteral("Operation Successful")));
        // Clearing before the click makes this the only frame sent, compared byte for byte.
        QCOMPARE(f.requests(), QList<QByteArray>{QByteArray::fromHex("0A 81 28 03 FE FA 11 01 0B 01 01 09 01 01 02")});
        QVERIFY(!f.window->busyDialog()->isVisible());
    }

    // --- fault records ---

    void faultRecordFromTheNavigationBar()
    {
        // Written from the window's signals and the dialog steps.
        QStringList busySeen;
        QString busyAtList;
        MainWindowFixture f;
        const FaultRecordScript script = dfr::recordScript(2, 30, 20);
        f.relay.faultRecord = script;
        QVERIFY(connectAndConfigure(f));
        auto* page = TestMainWindowPages::page<DFRViewWidget>(f, "dfr");
        QVERIFY(show(f, "dfr"));

        // The busy dialog as the page's busy signals leave it.
        connect(page, &DFRViewWidget::progressChange, f.window.get(), [&](int value) {
            // Only 10 and 100 are recorded, so busySeen ends with exactly two entries.
            if (value == 10 || value == 100)
                busySeen << QStringLiteral("%1 %2 %3 %4")
                                .arg(f.window->busyDialog()->isVisible() ? "shown" : "hidden")
                                .arg(f.window->busyDialog()->progressBar->isHidden() ? "no bar" : "bar")
                                .arg(f.window->busyDialog()->progressBar->value())
                                .arg(f.window->busyDialog()->busyTimer().interval());
        });
        DialogUser user;
        // Records whether the busy dialog was visible when the record list appeared, then picks
        // row 1.
        user.then([&](QWidget* dialog) {
            busyAtList = f.window->busyDialog()->isVisible() ? "shown" : "hidden";
            dfr::pickRow(1)(dialog);
        });
        QAction* upload = dfr::tabAction(*page, QStringLiteral("Upload"));
        QVERIFY(upload);
        upload->trigger();
        // The busy dialog shows as soon as the action triggers, with no bar yet.
        QVERIFY(f.window->busyDialog()->isVisible());
        QCOMPARE(f.window->busyDialog()->text(), QStringLiteral("Uploading..."));
        QVERIFY(!f.window->busyDialog()->progressBar->isVisible());
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("DFR"));
        // The busy dialog steps aside while the list dialog is open.
        QCOMPARE(busyAtList, QStringLiteral("hidden"));
        QVERIFY(QTest::qWaitFor([&] { return busySeen.size() == 2; }, kPatienceMs));
        // Both the bar and the 600000 ms time-out stay in place, and the dialog is hidden by the
        // time 100 is handled.
        QCOMPARE(busySeen, QStringList({"shown bar 10 600000", "hidden bar 100 600000"}));
        // The record stored and shown in the tab.
        QTRY_COMPARE_WITH_TIMEOUT(dfr::waveFiles().size(), 3, kPatienceMs);
        auto* tabs = page->findChild<QTabWidget*>();
        // The tab opened last is named after a stored file ending in ".cfg".
        QTRY_VERIFY_WITH_TIMEOUT(tabs->tabText(tabs->currentIndex()).endsWith(QStringLiteral(".cfg")), kPatienceMs);
        QVERIFY(dfr::waveFiles().contains(tabs->tabText(tabs->currentIndex())));
        QVERIFY(f.window->isEnabled());
        // No dialog beyond the list appeared.
        QCOMPARE(user.seen.size(), 1);
    }

    void droppingTheLinkDuringAnUploadEndsTheBusyDialog()
    {
        MainWindowFixture f;
        FaultRecordScript script = dfr::recordScript(2, 30, 20);
        // The relay drops the link while the channel values are being sent.
        script.failAt(FaultRecordScript::ChannelValues, FaultRecordScript::DropLink);
        f.relay.faultRecord = script;
        QVERIFY(connectAndConfigure(f));
        auto* page = TestMainWindowPages::page<DFRViewWidget>(f, "dfr");
        QVERIFY(show(f, "dfr"));

        QStringList atQuestion;
        DialogUser user;
        // Two dialogs: the list, where row 1 is picked, then the disconnect message, where the
        // state is recorded and Cancel pressed.
        user.then(dfr::pickRow(1)).then([&](QWidget* dialog) {
            atQuestion << (f.window->busyDialog()->isVisible() ? "busy shown" : "busy gone")
                       << (f.window->isEnabled() ? "window enabled" : "window disabled");
            DialogUser::pressCancel(dialog);
        });
        dfr::tabAction(*page, QStringLiteral("Upload"))->trigger();
        QVERIFY(user.waitForSeen(2));
        QCOMPARE(user.seen[1].title, QStringLiteral("Disconnected"));
        QVERIFY(user.seen[1].text.startsWith(QStringLiteral("The device is not connected.")));
        // By the time the disconnect message is shown, the busy dialog is already gone and the
        // window enabled.
        QCOMPARE(atQuestion, QStringList({"busy gone", "window enabled"}));
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kPatienceMs));
        QVERIFY(!f.window->isConnected());
        QVERIFY(!f.window->busyDialog()->isVisible());
        QVERIFY(!f.window->busyLabel()->isAnimating());
        // No file was stored from the broken upload.
        QVERIFY(dfr::waveFiles().isEmpty());
    }
};

// The macro supplies main; the moc include is needed because a Q_OBJECT class is declared in this
// .cpp file.
ZEVO_GUI_TEST_MAIN(TestMainWindowPages)
#include "tst_mainwindowpages.moc"
