/*
 * Drives the report view page against a scripted relay reached over TCP. Each test seeds the
 * relay's answer pages, keyed by report type and page index, then connects a Fixture and clicks
 * buttons on the tabs. It then checks the frames the page sent, the selections the relay took, the
 * table contents, the paging controls and the busy signals the page emitted. Fixture::connect must
 * succeed before press or the wait helpers are used, since it attaches the page to the bench and
 * empties the tables. Dialogs are answered by a ModalDriver that is set up before the click that
 * opens them.
 */
#include "BoolTextDelegate.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileHelpers.h"
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "Patience.h"
#include "ReportGroupModel.h"
#include "ReportViewWidget.h"
#include "SignalRecorder.h"
#include "Translations.h"
#include "WorkbookDump.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using PeerAsdu::Item;
using PeerAsdu::ReportRecord;

namespace {

// Count of record names that init installs as "Rec 0" to "Rec 119". Any entry of this number or
// above has no name, which reportCells relies on to get an empty Name cell.
constexpr int kRecordNames = 120;

// count reports whose name entries count up from firstEntry; report i
// occurred when i is even, at minute i % 60.
QList<Item> reportItems(int count, int firstEntry = 0)
{
    // For example, reportItems(3, 118) gives entries 118, 119 and 120. They fall at minutes 0, 1
    // and 2, are occurred, not occurred and occurred, and have relative times of 123, 124 and 125
    // ms. The fixed value fields are what reportCells expects to be rendered as "12.34 kV" and
    // "ABC".
    QList<Item> items;
    for (int i = 0; i < count; ++i) {
        ReportRecord record;
        record.year = 2026;
        record.month = 12;
        record.day = 14;
        record.hour = 15;
        // The minute wraps every 60 reports, so any count still yields a valid time.
        record.minute = i % 60;
        record.milliseconds = 20384;
        record.occurred = i % 2 == 0;
        record.phase = 7;
        record.valueInt = 12;
        record.valueHundredths = 34;
        record.unit = "kV";
        record.relativeMs = quint32(123 + i);
        // The entry is cast to a byte, so firstEntry + i above 255 wraps around.
        items << PeerAsdu::report(uchar(firstEntry + i), record);
    }
    return items;
}

QString selectFrame(int type, int index)
{
    // The type and page index are filled in as two lowercase hex digits each, so type 3 with index
    // 10 becomes "03" and "0a". The text is parsed by hex and printed by hexText before it is
    // compared with hexFrames output.
    return hexText(hex(QStringLiteral("0A 81 28 03 FE F9 6B 01 11 %1 01 03 01 01 %2")
                           .arg(type, 2, 16, QLatin1Char('0'))
                           .arg(index, 2, 16, QLatin1Char('0'))));
}

// The request that follows every page selection in the expected frame lists.
const QString kReadFrame = QStringLiteral("15 81 2A 03 FE F4 06 01 11 00 0A");
// The single request a confirmed clear sends, whichever tab it was started from.
const QString kClearFrame = QStringLiteral("0A 81 28 03 FE F9 6D 01 11 FF 01 09 01 01 02");

// The vertical header carries the running row number across pages, so the first row of page 2
// reads "101".
QString rowHeader(QTableView* view, int row)
{
    return view->model()->headerData(row, Qt::Vertical).toString();
}

// The page connected to the scripted relay over TCP, shown as the main
// window shows its pages.
struct Fixture
{
    // Owns the scripted relay, the peer and the request log, all of which are checked after the
    // clicks.
    RelayBench bench;
    ReportViewWidget page;
    // Records the page's signals by name; texts(name) returns formatted emissions such as
    // "loading(Uploading...;15000)".
    SignalRecorder busy{&page};

    bool connect()
    {
        // The page is shown and exposed before the relay is connected, so that clicks and painting
        // reach a visible widget.
        page.resize(1280, 720);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page, kPatienceMs) || !bench.connectRelay())
            return false;
        bench.attach(page);
        // Empties the tables after attaching, so row counts only reflect answers that arrive in
        // the test itself.
        page.clearAllTable();
        return true;
    }
    QTabWidget* tabs() const { return page.findChild<QTabWidget*>(); }
    // Report type n lives in tab n - 1; tabsAtStart pins the order as trip, supervision, SOE and
    // records.
    QWidget* tab(int type) const { return tabs()->widget(type - 1); }
    QAbstractButton* button(int type, const char* name) const { return buttonIn(tab(type), name); }
    QString pageLabel(int type) const { return buttonIn<QLabel>(tab(type), "pageLabel")->text(); }
    QTableView* view(int type) const { return page.tableView(Report::ReportType(type)); }
    // Until the relay has taken count page selections, answered or not.
    bool waitForSelections(int count)
    {
        // Counts the selections the relay has taken whether or not it answered them, so this also
        // works while the relay is kept silent.
        return QTest::qWaitFor([&] { return bench.relay.recordsSeen().reportSelections.size() >= count; },
                               kPatienceMs);
    }

    // Clicks a button of the type's tab, the tab made current first.
    void press(int type, const char* name)
    {
        // The tab is switched only when it is not already current, so repeated presses on one tab
        // click nothing extra.
        if (tabs()->currentIndex() != type - 1)
            clickTab(tabs(), type - 1);
        click(button(type, name));
    }
    // Until the page ended its busy display count times.
    bool waitDone(int count = 1) const
    {
        // The count is cumulative over the fixture's life: the second answered click waits with
        // waitDone(2).
        return QTest::qWaitFor([&] { return busy.texts("doneLoading").size() >= count; }, kPatienceMs);
    }
};

} // namespace

class TestReportViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Save proposes its file under this directory, and the save test builds the expected
        // prefix from it.
        QVERIFY(ensurePathExists(dataDirPath()));
    }

    void init()
    {
        // The report tables resolve names by entry index into this global list, so it is rebuilt
        // identically before every test.
        G_recordConfigs.clear();
        for (int i = 0; i < kRecordNames; ++i)
            G_recordConfigs << Record{QStringLiteral("Rec %1").arg(i)};
        // These three values make up the proposed file name in save, and the model is also written
        // to cell B1 of the workbook.
        setDeviceModel(QStringLiteral("ZR301"));
        setDeviceVersion(QStringLiteral("V2.10"));
        setDeviceCrc(QStringLiteral("BEEF"));
    }

    void cleanup()
    {
        // Cleanup restores the globals that init and the tests changed, so no state leaks into the
        // next test.
        resetGlobals();
        G_recordConfigs.clear();
    }

    void tabsAtStart()
    {
        // The tab layout is checked with no connection, since none of it depends on the relay.
        ReportViewWidget page;
        auto* tabs = page.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 4);
        const QStringList texts = {"TRIP RPT", "SUPERV RPT", "SOE RPT", "OPR RCD"};
        const QList<QStringList> columns = {
            {"Name", "Status", "Absolute Time", "Relative Time", "Action Value", "Phase"},
            {"Name", "Status", "Absolute Time"},
            {"Name", "Status", "Absolute Time"},
            {"Name", "Absolute Time"}};
        // Widths start at column 1, because column 0 stretches and so has no fixed size.
        const QList<QList<int>> widths = {{150, 240, 150, 240, 150}, {150, 240}, {150, 240}, {240}};
        for (int type = 1; type <= 4; ++type) {
            QCOMPARE(tabs->tabText(type - 1), texts.at(type - 1));
            QTableView* view = page.tableView(Report::ReportType(type));
            QStringList headers;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                headers << view->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headers, columns.at(type - 1));
            QHeaderView* header = view->horizontalHeader();
            QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
            for (int c = 1; c < headers.size(); ++c)
                QCOMPARE(header->sectionSize(c), widths.at(type - 1).at(c - 1));
            QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
            QVERIFY(view->alternatingRowColors());
            // Status is painted as "Occurred" / "Disappeared"; records have none.
            QCOMPARE(qobject_cast<BoolTextDelegate*>(view->itemDelegateForColumn(1)) != nullptr, type != 4);

            QWidget* tab = tabs->widget(type - 1);
            // A fresh page is on page 1: Previous starts disabled while Next starts enabled.
            QVERIFY(!buttonIn(tab, "prevPage")->isEnabled());
            QVERIFY(buttonIn(tab, "nextPage")->isEnabled());
            QCOMPARE(buttonIn(tab, "prevPage")->toolTip(), QStringLiteral("Previous Page"));
            QCOMPARE(buttonIn(tab, "nextPage")->toolTip(), QStringLiteral("Next Page"));
            QCOMPARE(buttonIn<QLabel>(tab, "pageLabel")->text(), QStringLiteral("1"));
            QStringList buttons;
            for (const char* name : {"upload", "save", "clear"})
                buttons << buttonIn(tab, name)->text();
            QCOMPARE(buttons, QStringList({"Upload", "Save", "CLR RPT"}));
        }
    }

    // One page of each size, for a trip and an operation tab.
    void uploadPage_data()
    {
        // A full page is 100 reports. Next stays enabled only after a full page, so 99 reports or
        // none disable it.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("nextEnabled");
        QTest::newRow("trip, full page") << 1 << 100 << true;
        QTest::newRow("trip, one short") << 1 << 99 << false;
        QTest::newRow("trip, empty") << 1 << 0 << false;
        QTest::newRow("SOE, full page") << 3 << 100 << true;
        QTest::newRow("records, one short") << 4 << 99 << false;
        QTest::newRow("records, empty") << 4 << 0 << false;
    }

    void uploadPage()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(bool, nextEnabled);
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(uchar(type), 0)] = reportItems(count);
        QVERIFY(f.connect());
        ModalDriver dialogs;
        // An empty answer opens a "no data" message, so its OK is queued before the click that
        // causes it.
        if (count == 0)
            dialogs.ok();

        f.press(type, "upload");
        QVERIFY(f.waitDone());
        QVERIFY(dialogs.waitDone());

        // One upload sends a selection of page index 0 for the tab's type and then a read.
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({selectFrame(type, 0), kReadFrame}));
        QCOMPARE(f.bench.relay.recordsSeen().reportSelections, (QList<QPair<uchar, uchar>>{{uchar(type), 0}}));
        QCOMPARE(f.view(type)->model()->rowCount(), count);
        QCOMPARE(f.button(type, "nextPage")->isEnabled(), nextEnabled);
        QVERIFY(!f.button(type, "prevPage")->isEnabled());
        QCOMPARE(f.pageLabel(type), QStringLiteral("1"));
        // The busy display is started with a 15000 time-out and is ended once the answer arrives.
        QCOMPARE(f.busy.texts("loading"), QStringList({"loading(Uploading...;15000)"}));
        QCOMPARE(f.busy.texts("doneLoading"), QStringList({"doneLoading()"}));
        QCOMPARE(dialogs.lines(),
                 count == 0 ? QStringList({ModalDriver::message("RECORDS", "There is no data on the current page", 5,
                                                                "check")})
                            : QStringList());
        // An empty table has no row headers or sizing left to check.
        if (count == 0)
            return;
        QCOMPARE(rowHeader(f.view(type), 0), QStringLiteral("1"));
        // On page 1 the row headers run from 1 to count.
        QCOMPARE(rowHeader(f.view(type), count - 1), QString::number(count));
        // From the first filled page on every column is the user's to size.
        QHeaderView* header = f.view(type)->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            QCOMPARE(header->sectionResizeMode(c), QHeaderView::Interactive);
        QCOMPARE(f.view(type)->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    }

    void reportCells()
    {
        Fixture f;
        // Entries 118, 119 and 120 are used, so the third entry falls past the name list.
        QList<Item> items = reportItems(3, kRecordNames - 2); // the last two names, then one beyond
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = items;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(4, 0)] = items;
        QVERIFY(f.connect());

        f.press(1, "upload");
        QVERIFY(f.waitDone());
        QTableView* trip = f.view(1);
        QCOMPARE(trip->model()->rowCount(), 3);
        // The first report is at minute 0 with 20384 ms, read as 20.384 s. Its relative 123 ms
        // reads "0.123 s", and 12 with 34 hundredths reads "12.34 kV". The model gives Status as
        // "true", and only the delegate paints it as a word.
        const QStringList first = {cellText(trip, 0, 0), cellText(trip, 0, 1), cellText(trip, 0, 2),
                                   cellText(trip, 0, 3), cellText(trip, 0, 4), cellText(trip, 0, 5)};
        QCOMPARE(first, QStringList({"Rec 118", "true", "2026-12-14 15:00:20.384", "0.123 s", "12.34 kV", "ABC"}));
        QCOMPARE(cellText(trip, 1, 0), QStringLiteral("Rec 119"));
        QCOMPARE(cellText(trip, 1, 1), QStringLiteral("false"));
        QCOMPARE(cellText(trip, 1, 2), QStringLiteral("2026-12-14 15:01:20.384"));
        QCOMPARE(cellText(trip, 2, 0), QString()); // an entry beyond the name list
        // Status reads as words, without icons.
        for (int row = 0; row < 2; ++row) {
            // paintedCell captures what the delegate actually drew for the cell, which is checked
            // apart from the model text.
            const PaintedCell status = paintedCell(trip, trip->model()->index(row, 1));
            QCOMPARE(status.texts, QStringList{row == 0 ? "Occurred" : "Disappeared"});
            QVERIFY(status.images.isEmpty());
        }

        f.press(4, "upload");
        // The records upload is the second busy display to end in this fixture.
        QVERIFY(f.waitDone(2));
        QTableView* records = f.view(4);
        // The records table has no Status column, so the time moves up to column 1.
        QCOMPARE(cellText(records, 0, 0), QStringLiteral("Rec 118"));
        QCOMPARE(cellText(records, 0, 1), QStringLiteral("2026-12-14 15:00:20.384"));
        // The trip table keeps its page.
        QCOMPARE(trip->model()->rowCount(), 3);
    }

    // Next and Previous from a fresh page: the index sent, the page label,
    // Previous and the row numbers.
    void paging_data()
    {
        // indexes lists the page index each click is expected to select, in order. page is the
        // final page number, and firstRow is (page - 1) * 100 + 1.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("firstRow");
        // Next with no prior Upload still moves from page 1 and selects index 1.
        QTest::newRow("Next before any Upload") << QStringList{"nextPage"} << QList<int>{1} << 2 << "101";
        QTest::newRow("page 3 numbered from 201")
            << QStringList{"upload", "nextPage", "nextPage"} << QList<int>{0, 1, 2} << 3 << "201";
        QTest::newRow("back to page 2")
            << QStringList{"upload", "nextPage", "nextPage", "prevPage"} << QList<int>{0, 1, 2, 1} << 2 << "101";
        QTest::newRow("back to page 1") << QStringList{"nextPage", "prevPage"} << QList<int>{1, 0} << 1 << "1";
        // Upload always selects index 0 and puts the tab back on page 1, whatever page it was on.
        QTest::newRow("Upload returns to page 1")
            << QStringList{"nextPage", "nextPage", "upload"} << QList<int>{1, 2, 0} << 1 << "1";
    }

    void paging()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, indexes);
        QFETCH(int, page);
        QFETCH(QString, firstRow);
        Fixture f;
        // Indexes 0 to 2 each get 100 reports whose first entry equals the index, so a page's
        // first Name shows which index was answered.
        for (int index = 0; index < 3; ++index)
            f.bench.relay.records.reportPages[RecordsScript::pageKey(2, uchar(index))] = reportItems(100, index);
        QVERIFY(f.connect());

        QStringList expected;
        for (int i = 0; i < clicks.size(); ++i) {
            f.press(2, clicks.at(i).toLatin1().constData());
            // Every click here is answered, so the i-th click ends the i-th busy display.
            QVERIFY(f.waitDone(i + 1));
            expected << selectFrame(2, indexes.at(i)) << kReadFrame;
        }
        QCOMPARE(hexFrames(f.bench.requests()), expected);
        QCOMPARE(f.page.currentPage(Report::Supervision), page);
        QCOMPARE(f.pageLabel(2), QString::number(page));
        QCOMPARE(f.button(2, "prevPage")->isEnabled(), page != 1);
        QCOMPARE(f.view(2)->model()->rowCount(), 100);
        QCOMPARE(rowHeader(f.view(2), 0), firstRow);
        // The page's first report is the one of its index.
        QCOMPARE(cellText(f.view(2), 0, 0), QStringLiteral("Rec %1").arg(indexes.last()));
        // The other tabs' labels are rewritten, and stay at their pages.
        for (int type : {1, 3, 4})
            QCOMPARE(f.pageLabel(type), QStringLiteral("1"));
    }

    void pastTheLastPage()
    {
        // Past the device's last page the number stays advanced and the table
        // empty; Previous brings the user back.
        Fixture f;
        // Only index 0 is seeded, so Next to index 1 gets an empty page and the no-data message
        // whose OK is queued here.
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(100);
        QVERIFY(f.connect());
        ModalDriver dialogs;
        dialogs.ok();
        f.press(1, "upload");
        QVERIFY(f.waitDone(1));
        f.press(1, "nextPage");
        QVERIFY(f.waitDone(2));
        QVERIFY(dialogs.waitDone());
        QCOMPARE(f.pageLabel(1), QStringLiteral("2"));
        QCOMPARE(f.view(1)->model()->rowCount(), 0);
        // The empty page disables Next while the label stays at 2, and Previous remains enabled to
        // lead back.
        QVERIFY(!f.button(1, "nextPage")->isEnabled());
        QVERIFY(f.button(1, "prevPage")->isEnabled());
        QCOMPARE(dialogs.lines().size(), 1);

        f.press(1, "prevPage");
        QVERIFY(f.waitDone(3));
        QCOMPARE(f.pageLabel(1), QStringLiteral("1"));
        QCOMPARE(f.view(1)->model()->rowCount(), 100);
        QVERIFY(f.button(1, "nextPage")->isEnabled());
        QVERIFY(!f.button(1, "prevPage")->isEnabled());
    }

    // Page 256 is the last the index byte can name: Next is disabled there,
    // however the pages before it were answered.
    void lastPage_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("full page 256") << true;
        QTest::newRow("page 256 unanswered") << false;
    }

    void lastPage()
    {
        QFETCH(bool, answered);
        Fixture f;
        // Indexes 254 and 255 are pages 255 and 256, the only pages answered in full.
        for (int index : {254, 255})
            f.bench.relay.records.reportPages[RecordsScript::pageKey(1, uchar(index))] = reportItems(100);
        // Pages 2 to 254 are not answered, so Next stays as it was.
        f.bench.relay.records.silentWrites << RecordsScript::writeKey(17, 0x6B);
        QVERIFY(f.connect());
        // These 253 clicks move from page 2 to page 254. Each one sends a selection that the relay
        // drops, so the label advances with no table answer.
        for (int page = 2; page <= 254; ++page)
            f.press(1, "nextPage");
        // The relay drops them silently, so the test waits on the peer's received count instead of
        // on done signals.
        QVERIFY(f.bench.peer.waitForReceived(253));
        // The relay has taken the last of them, silent still.
        QVERIFY(f.waitForSelections(253));
        QCOMPARE(f.pageLabel(1), QStringLiteral("254"));

        // Lifting the silence lets the selections of pages 255 and 256 be answered.
        if (answered)
            f.bench.relay.update([](ScriptedRelay& relay) { relay.records.silentWrites.clear(); });
        // Page 255 is index 254; its full answer keeps Next enabled.
        f.press(1, "nextPage");
        if (answered) {
            QVERIFY(f.waitDone(1));
            QVERIFY(f.button(1, "nextPage")->isEnabled());
        }
        // Page 256 is index 255, the highest value the index byte can hold.
        f.press(1, "nextPage");
        if (answered)
            QVERIFY(f.waitDone(2));
        else
            QVERIFY(f.bench.peer.waitForReceived(255));
        QCOMPARE(f.pageLabel(1), QStringLiteral("256"));
        QVERIFY(!f.button(1, "nextPage")->isEnabled());
        if (answered) {
            QCOMPARE(f.view(1)->model()->rowCount(), 100);
            // 255 full pages come before page 256, so its rows are numbered from 25501 to 25600.
            QCOMPARE(rowHeader(f.view(1), 0), QStringLiteral("25501"));
            QCOMPARE(rowHeader(f.view(1), 99), QStringLiteral("25600"));
        }

        // Neither a click nor the slot itself goes past it.
        f.bench.clearRequests();
        f.press(1, "nextPage");
        f.page.onNextReport(Report::Trip);
        QVERIFY(f.bench.drain());
        QCOMPARE(f.bench.requests().size(), 0);
        QCOMPARE(f.page.currentPage(Report::Trip), 256);

        QVERIFY(f.waitForSelections(255));
        // There were no uploads, so the selections are indexes 1 to 255 in click order and index 0
        // never appears.
        QList<uchar> indexes;
        for (const auto& selection : f.bench.relay.recordsSeen().reportSelections)
            indexes << selection.second;
        QCOMPARE(indexes.size(), 255);
        for (int i = 0; i < indexes.size(); ++i)
            QCOMPARE(int(indexes.at(i)), i + 1);

        // Previous leads back down.
        f.press(1, "prevPage");
        QVERIFY(f.bench.waitForRequests(1));
        QCOMPARE(hexFrames(f.bench.requests()).first(), selectFrame(1, 254));
        QCOMPARE(f.pageLabel(1), QStringLiteral("255"));
    }

    void answerReplacesTable()
    {
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(100);
        QVERIFY(f.connect());
        f.press(1, "upload");
        QVERIFY(f.waitDone(1));
        // The relay script is changed while it is running, so the second upload gets five reports
        // starting at "Rec 7".
        f.bench.relay.update(
            [](ScriptedRelay& relay) { relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(5, 7); });
        f.press(1, "upload");
        QVERIFY(f.waitDone(2));
        // The answer replaces the 100 earlier rows rather than being added to them.
        QCOMPARE(f.view(1)->model()->rowCount(), 5);
        QCOMPARE(cellText(f.view(1), 0, 0), QStringLiteral("Rec 7"));
    }

    void answerOfUnknownType()
    {
        // A confirmation for type 7 makes the engine report the page as type 7:
        // no table changes and the busy display ends.
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(4);
        QVERIFY(f.connect());
        f.press(1, "upload");
        QVERIFY(f.waitDone(1));

        f.bench.clearRequests();
        PeerAsdu::Item seven = PeerAsdu::unsignedValue(17, 7, 1, 0, 1);
        // The peer pushes this confirmation unasked. The page answers it with a read alone and
        // then ends a busy display.
        f.bench.peer.send(PeerAsdu::generic(0x2C, ScriptedRelay::kAddress, 0xF9, 0x6B, {seven}));
        QVERIFY(f.waitDone(2));
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({kReadFrame}));
        QCOMPARE(f.view(1)->model()->rowCount(), 4);
        for (int type = 2; type <= 4; ++type)
            QCOMPARE(f.view(type)->model()->rowCount(), 0);
        // Next was already disabled by the four-report answer and stays that way; the trip page
        // number does not move.
        QVERIFY(!f.button(1, "nextPage")->isEnabled());
        QCOMPARE(f.page.currentPage(Report::Trip), 1);
    }

    void connectionAddedOnce()
    {
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(2);
        QVERIFY(f.connect());
        // Attaching twice more must not duplicate connections: one click still yields a single
        // selection and read and a single done signal.
        f.bench.attach(f.page);
        f.bench.attach(f.page);
        f.press(1, "upload");
        QVERIFY(f.waitDone(1));
        QVERIFY(f.bench.drain());
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({selectFrame(1, 0), kReadFrame}));
        QCOMPARE(f.busy.texts("doneLoading").size(), 1);
    }

    void silentDevice()
    {
        // No answer: the busy display is left to its time-out; the next
        // click starts afresh.
        Fixture f;
        f.bench.relay.records.silentWrites << RecordsScript::writeKey(17, 0x6B);
        QVERIFY(f.connect());
        f.press(3, "upload");
        f.press(3, "nextPage");
        // waitForRequests returns the first two frames once the bench has logged them.
        QCOMPARE(waitForRequests(f.bench, 2), QStringList({selectFrame(3, 0), selectFrame(3, 1)}));
        // The short wait gives any stray done signal the chance to arrive before the check that
        // none came.
        QTest::qWait(100);
        QCOMPARE(f.busy.texts("loading"),
                 QStringList({"loading(Uploading...;15000)", "loading(Uploading...;15000)"}));
        QVERIFY(f.busy.texts("doneLoading").isEmpty());
        // Next advances the label and remains enabled even though no answer came.
        QCOMPARE(f.pageLabel(3), QStringLiteral("2"));
        QVERIFY(f.button(3, "nextPage")->isEnabled());
    }

    void connectingClearsTablesOnly()
    {
        Fixture f;
        // Only index 1 is seeded, and Next from a fresh page selects it.
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 1)] = reportItems(100);
        QVERIFY(f.connect());
        f.press(1, "nextPage");
        QVERIFY(f.waitDone(1));
        QCOMPARE(f.view(1)->model()->rowCount(), 100);
        // What the main window does on a disconnect.
        f.page.setConnected(false);
        f.page.clearAllTable();
        QCOMPARE(f.view(1)->model()->rowCount(), 0);
        // Clearing the tables empties their rows but keeps the page number and both paging buttons
        // as they were.
        QCOMPARE(f.pageLabel(1), QStringLiteral("2"));
        QVERIFY(f.button(1, "prevPage")->isEnabled());
        QVERIFY(f.button(1, "nextPage")->isEnabled());
    }

    // Every paging button asks for the connection first; Previous from page 2.
    void notConnected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::newRow("Upload") << "upload" << 1;
        QTest::newRow("Next") << "nextPage" << 1;
        QTest::newRow("Previous") << "prevPage" << 2;
    }

    void notConnected()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 1)] = reportItems(100);
        QVERIFY(f.connect());
        // Page 2 is reached with a connected Next before the connection is dropped, so that
        // Previous can be clicked.
        if (page == 2) {
            f.press(1, "nextPage");
            QVERIFY(f.waitDone(1));
            QVERIFY(f.button(1, "prevPage")->isEnabled());
        }
        // Only the page's flag is changed; the bench is left untouched, so a frame that was sent
        // would still appear in its log.
        f.page.setConnected(false);
        f.bench.clearRequests();
        // Recordings are emptied so that the loading check covers only the refused click.
        f.busy.clear();
        ModalDriver dialogs;
        dialogs.ok();
        f.press(1, button.toLatin1().constData());
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(),
                 QStringList({ModalDriver::message(
                     "Not connected", "Not connected to the device yet. Please connect first.", 10, "warning")}));
        QVERIFY(f.bench.drain());
        QVERIFY(f.bench.requests().isEmpty());
        // A refused click leaves the page number exactly where it was.
        QCOMPARE(f.pageLabel(1), QString::number(page));
        QCOMPARE(f.page.currentPage(Report::Trip), page);
        QVERIFY(f.busy.texts("loading").isEmpty());
    }

    // Clearing: the password, then the connection, then the question.
    void clearReports_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("steps"); // "code:<typed>", "ok" or "cancel", one per dialog
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("sent");

        // The prompt as ModalDriver lines it: the field name, then the prompt text.
        const QString prompt = QStringLiteral("code|Please enter the password");
        const QString question = ModalDriver::message(
            "CLR RPT",
            "Do you want to clear all category event reports? (including trip report, supervising report, SOE "
            "report, operation record)",
            10, "about");
        const QString wrong = ModalDriver::message("Code Verification", "Incorrect code, please try again!", 10,
                                                   "failure");
        // A confirmed clear shows the prompt, then the question, then a success message once the
        // relay accepts.
        QTest::newRow("confirmed")
            << 1 << true << false << QStringList{"code:71", "ok", "ok"}
            << QStringList{prompt, question, ModalDriver::message("CLR RPT", "Clear Successful.", 3, "success")}
            << true;
        QTest::newRow("refused, from the records tab")
            << 4 << true << true << QStringList{"code:71", "ok", "ok"}
            << QStringList{prompt, question, ModalDriver::message("CLR RPT", "Clear Failed.", 10, "failure")}
            << true;
        QTest::newRow("question declined") << 2 << true << false << QStringList{"code:71", "cancel"}
                                           << QStringList{prompt, question} << false;
        // A wrong code ends at the failure message without ever asking the question.
        QTest::newRow("the confirm code is not the password")
            << 1 << true << false << QStringList{"wrong:37", "ok"} << QStringList{prompt, wrong}
            << false;
        QTest::newRow("prompt cancelled") << 3 << true << false << QStringList{"cancel"} << QStringList{prompt}
                                          << false;
        // The password is asked for before the connection is checked, so the warning comes second.
        QTest::newRow("not connected")
            << 1 << false << false << QStringList{"code:71", "ok"}
            << QStringList{prompt, ModalDriver::message("Not connected",
                                                        "Not connected to the device yet. Please connect first.",
                                                        10, "warning")}
            << false;
    }

    void clearReports()
    {
        QFETCH(int, tab);
        QFETCH(bool, connected);
        QFETCH(bool, refused);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        QFETCH(bool, sent);
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(1, 0)] = reportItems(3);
        // When set, the relay answers the clear negatively, which the page shows as "Clear
        // Failed.".
        f.bench.relay.records.refuseReportClear = refused;
        QVERIFY(f.connect());
        f.press(1, "upload");
        QVERIFY(f.waitDone(1));
        f.bench.clearRequests();
        // The upload ran while connected; only the page's flag follows the row from here on.
        f.page.setConnected(connected);

        ModalDriver dialogs;
        dialogs.script(steps);
        f.press(tab, "clear");
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(), lines);
        QVERIFY(f.bench.drain());
        QCOMPARE(hexFrames(f.bench.requests()), sent ? QStringList({kClearFrame}) : QStringList());
        QCOMPARE(f.bench.relay.recordsSeen().reportClears, sent ? 1 : 0);
        if (sent) {
            QCOMPARE(f.busy.texts("loading").last(), QStringLiteral("loading(Clearing...;15000)"));
            // Two busy displays end in total: the upload's and the clear's.
            QCOMPARE(f.busy.texts("doneLoading").size(), 2);
            QCOMPARE(f.busy.texts("updateStatusMessage"),
                     QStringList({refused ? "updateStatusMessage(Clear Failed.)"
                                          : "updateStatusMessage(Clear Successful.)"}));
        } else {
            // Without a clear request, the upload's is the only busy display.
            QCOMPARE(f.busy.texts("loading").size(), 1);
            QVERIFY(f.busy.texts("updateStatusMessage").isEmpty());
        }
        // The shown table stays until the next upload.
        QCOMPARE(f.view(1)->model()->rowCount(), 3);
        QVERIFY(f.busy.texts("progressLoading").isEmpty());
    }

    // Saving the current tab, in the interface language.
    void save_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("type");
        QTest::newRow("trip, English") << "en" << 1;
        QTest::newRow("supervision, Chinese") << "zh" << 2;
        QTest::newRow("records, Russian") << "ru" << 4;
    }

    void save()
    {
        QFETCH(QString, language);
        QFETCH(int, type);
        // The interface language stays switched for the scope's lifetime, so tab texts and cell
        // words come out translated.
        LanguageScope scope(language);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The path is typed without an extension; the page appends ".xlsx" to it, as the dialog
        // lines show.
        const QString path = dir.filePath(QStringLiteral("reports")); // typed without an extension
        FolderCatcher folders;
        Fixture f;
        f.bench.relay.records.reportPages[RecordsScript::pageKey(uchar(type), 0)] = reportItems(2);
        QVERIFY(f.connect());
        f.press(type, "upload");
        QVERIFY(f.waitDone(1));

        const auto tr = [](const char* text) { return QCoreApplication::translate("ReportViewWidget", text); };
        const QString tabText = f.tabs()->tabText(type - 1);
        // Outside English the tab text must differ from the English label, which shows the tab
        // really is translated.
        if (language != QLatin1String("en"))
            QVERIFY(tabText != QLatin1String(type == 2 ? "SUPERV RPT" : "OPR RCD"));
        ModalDriver dialogs;
        // The file dialog is answered with the path, then the saved message is confirmed.
        dialogs.file(path).ok();
        f.press(type, "save");
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(), savedDialogLines("ReportViewWidget", path + ".xlsx"));
        // The proposed name begins with the tab text, model, version and crc joined by
        // underscores, followed by more text.
        const QString proposed = QDir(dataDirPath()).filePath(tabText + "_ZR301_V2.10_BEEF_");
        QVERIFY2(dialogs.proposedFiles().value(0).startsWith(proposed), qPrintable(dialogs.proposedFiles().value(0)));
        // After saving, the folder holding the file is opened exactly once.
        QCOMPARE(folders.opened, QList<QUrl>({QUrl::fromLocalFile(dir.path())}));

        const WorkbookDump book = readSavedWithExtension(path);
        QVERIFY2(book.ok, qPrintable(book.error));
        // Row 1 holds the tab text and the model, row 2 holds the headers, and the reports start
        // at row 3.
        QCOMPARE(book.value("A1").toString(), tabText);
        QCOMPARE(book.value("B1").toString(), QStringLiteral("ZR301"));
        const QString name = QCoreApplication::translate("ReportGroupModel", "Name");
        QCOMPARE(book.value("A2").toString(), name);
        QCOMPARE(book.value("A3").toString(), QStringLiteral("Rec 0"));
        // Records have no Status column, so the time sits in column B and C2 is empty.
        if (type == 4) {
            QCOMPARE(book.value("B3").toString(), QStringLiteral("2026-12-14 15:00:20.384"));
            QVERIFY(book.value("C2").isNull());
        } else {
            QCOMPARE(book.value("B3").toString(), tr("Occurred"));
            QCOMPARE(book.value("B4").toString(), tr("Disappeared"));
            QCOMPARE(book.value("C3").toString(), QStringLiteral("2026-12-14 15:00:20.384"));
        }
    }

    void saveCancelledOrFailed()
    {
        ReportViewWidget page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        // No connection is needed, since the shared helper only drives the save button of the
        // first tab.
        verifySaveCancelledOrFailed(buttonIn(page.findChild<QTabWidget*>()->widget(0), "save"));
    }
};

// Runs the test class under a GUI application, with the generated moc included after it.
ZEVO_GUI_TEST_MAIN(TestReportViewWidget)
#include "tst_reportviewwidget.moc"
