/*
 * Tests YaBanViewWidget, a page whose single LINKS tab holds a three-column table of link names,
 * their on/off states and an action button, against a relay on a RelayBench. Fixture builds the
 * bench, the page and a SignalRecorder of the page's signals, and seeds the relay's points under
 * key 14 with three entries. Then connect() attaches the page and upload() clicks Upload and waits
 * for one more doneLoading. The tests check the two read frames an upload sends and the rows they
 * fill. They also check the confirm-code prompt, driven by ModalDriver, that comes before each
 * switch frame and the re-upload after it, and how a refused, unanswered, stopped or stale switch
 * ends. The remaining tests cover the first column layout and saving to a workbook, while cleanup
 * resets shared globals after each test.
 */
#include "BoolButtonDelegate.h"
#include "BoolTextDelegate.h"
#include "DeviceState.h"
#include "FileHelpers.h"
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "Patience.h"
#include "SignalRecorder.h"
#include "StatusGroupModel.h"
#include "Translations.h"
#include "UserInput.h"
#include "WorkbookDump.h"
#include "YaBanViewWidget.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The two frames every upload is expected to send, compared in this order as the text hexFrames
// produces.
const QString kReadNames = QStringLiteral("15 81 2A 03 FE F1 06 01 0E 00 0A");
const QString kReadStates = QStringLiteral("15 81 2A 03 FE F1 07 01 0E 00 01");

// Builds the expected switch request for an entry and a value, each written as two hex digits into
// the template, so switchFrame(5, 1) fills in 05 and 01. The text is round-tripped through hex()
// and hexText() so it takes the same form hexFrames gives for real requests.
QString switchFrame(int entry, int value)
{
    return hexText(hex(QStringLiteral("0A 81 28 03 FE FA 07 01 0E %1 01 09 01 01 %2")
                           .arg(entry, 2, 16, QLatin1Char('0'))
                           .arg(value, 2, 16, QLatin1Char('0'))));
}

struct Fixture
{
    RelayBench bench;
    YaBanViewWidget page;
    // Declared after page, so it is built once the page exists and destroyed before it.
    SignalRecorder busy{&page};

    Fixture()
    {
        // Entries 1, 2 and 5 leave a gap, so tests can tell device entry numbers from row
        // positions; their last fields 2, 1, 2 read back as true, false, true in the upload test.
        bench.relay.points[14] = {{1, QStringLiteral("Main protection"), {}, 1, 2},
                                  {2, QStringLiteral("Back-up protection"), {}, 1, 1},
                                  {5, QStringLiteral("Remote control"), {}, 1, 2}};
    }
    bool connect()
    {
        // A fixed size, so the widths firstLayout computes from the viewport are the same on each
        // run.
        page.resize(1000, 500);
        // The window must be exposed before the relay connects, and false from either step makes
        // the caller's QVERIFY fail.
        if (!switchToWindow(&page) || !bench.connectRelay())
            return false;
        // Attached only after the relay connected; connectionAddedOnce checks that a second attach
        // adds nothing.
        bench.attach(page);
        return true;
    }
    QTableView* view() const { return page.linkView(); }
    int doneCount() const { return busy.texts("doneLoading").size(); }
    bool upload()
    {
        // Taken before the click, so the wait is for a new doneLoading and not one already
        // recorded.
        const int done = doneCount();
        click(buttonIn(&page, "upload"));
        // False if no new doneLoading arrives within kPatienceMs.
        return QTest::qWaitFor([&] { return doneCount() > done; }, kPatienceMs);
    }
    // Clicks the Action button of a row, as painted.
    void clickAction(int row)
    {
        // Forces the delegate to paint the current rows first, so the click lands on the button
        // drawn at the centre of the Action cell.
        view()->viewport()->repaint();
        const QRect cell = view()->visualRect(view()->model()->index(row, 2));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
};

} // namespace

class TestYaBanViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The save test expects proposed file names inside this folder.
        QVERIFY(ensurePathExists(dataDirPath()));
    }

    void cleanup()
    {
        resetGlobals();
    }

    void pageAtStart()
    {
        YaBanViewWidget page;
        auto* tabs = page.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("LINKS"));
        QTableView* view = page.linkView();
        QStringList headers;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            headers << view->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Name", "Status", "Action"}));
        QHeaderView* header = view->horizontalHeader();
        QCOMPARE(header->minimumSectionSize(), 100);
        QCOMPARE(header->sectionSize(0), 480);
        QCOMPARE(header->sectionSize(1), 120);
        QCOMPARE(header->sectionSize(2), 120);
        QCOMPARE(view->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
        QVERIFY(view->alternatingRowColors());
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(qobject_cast<BoolTextDelegate*>(view->itemDelegateForColumn(1)));
        QVERIFY(qobject_cast<BoolButtonDelegate*>(view->itemDelegateForColumn(2)));
        // True before any states have arrived; firstLayout shows the first answered upload
        // clearing it.
        QVERIFY(page.layoutPending);
        QCOMPARE(buttonIn(&page, "upload")->text(), QStringLiteral("Upload"));
        QCOMPARE(buttonIn(&page, "save")->text(), QStringLiteral("Save"));
    }

    void upload()
    {
        Fixture f;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({kReadNames, kReadStates}));
        QCOMPARE(columnTexts(f.view(), 0), QStringList({"Main protection", "Back-up protection", "Remote control"}));
        QCOMPARE(columnTexts(f.view(), 1), QStringList({"true", "false", "true"}));
        QCOMPARE(columnTexts(f.view(), 2), QStringList({"Operate", "Operate", "Operate"}));
        QList<int> entries;
        // The ids come from column 2 and are 1, 2, 5, the entry numbers seeded in Fixture, not the
        // row numbers.
        for (int row = 0; row < 3; ++row)
            entries << f.view()->model()->index(row, 2).data(StatusGroupModel::IoaRole).toInt();
        QCOMPARE(entries, QList<int>({1, 2, 5}));
        // One upload shows one busy message with its text and a 15000 value, and ends with exactly
        // one doneLoading.
        QCOMPARE(f.busy.texts("loading"), QStringList({"loading(Uploading...;15000)"}));
        QCOMPARE(f.busy.texts("doneLoading").size(), 1);
    }

    void fewerNamesThanStates()
    {
        // Names and states meet by position: a state without a name has none.
        Fixture f;
        // Only two names against three states, so the third row gets an empty name but still has a
        // state.
        f.bench.relay.records.linkNames = QStringList{"First", "Second"};
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        QCOMPARE(columnTexts(f.view(), 0), QStringList({"First", "Second", ""}));
        QCOMPARE(columnTexts(f.view(), 1).size(), 3);
    }

    // Each state, what it shows and what its switch sends.
    void switchLink_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("sent");
        // Only state 1 reads as disabled and every other value as enabled; the value sent is
        // always the opposite, 2 to enable and 1 to disable.
        QTest::newRow("state 0 counts as enabled") << 0 << true << 1;
        QTest::newRow("state 1 is disabled") << 1 << false << 2;
        QTest::newRow("state 2 is enabled") << 2 << true << 1;
        QTest::newRow("state 3 counts as enabled") << 3 << true << 1;
    }

    void switchLink()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, sent);
        Fixture f;
        // Row 2 holds entry 5, so the switch frame expected below is switchFrame(5, sent).
        f.bench.relay.points[14][2].value = float(state);
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        QCOMPARE(f.view()->model()->index(2, 1).data().toBool(), enabled);
        // The state as a text with its icon, and the button offering the other one.
        const PaintedCell status = paintedCell(f.view(), f.view()->model()->index(2, 1));
        QCOMPARE(status.texts, QStringList{enabled ? "Enable" : "Disable"});
        QVERIFY(status.shows(enabled ? QStringLiteral(":/icon/check.png") : QStringLiteral(":/icon/close.png")));
        const PaintedCell action = paintedCell(f.view(), f.view()->model()->index(2, 2));
        QCOMPARE(action.texts, QStringList{enabled ? "Disable" : "Enable"});
        QVERIFY(action.shows(enabled ? QStringLiteral(":/icon/close.png") : QStringLiteral(":/icon/check.png")));
        // Cleared so that only the switch frame and the upload that follows it are compared below.
        f.bench.clearRequests();

        ModalDriver dialogs;
        // The scripted answers are the confirm code 37, then OK on the result message.
        dialogs.code("37").ok();
        const int done = f.doneCount();
        f.clickAction(2);
        QVERIFY(dialogs.waitDone());
        QVERIFY(QTest::qWaitFor([&] { return f.doneCount() > done; }, kPatienceMs));
        QCOMPARE(dialogs.lines(), QStringList({"code|Please enter the operation confirm code",
                                               ModalDriver::message("LINKS", "LINK MODIFY OK", 3, "success")}));
        // A successful switch is followed by a full upload, names then states.
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({switchFrame(5, sent), kReadNames, kReadStates}));
        QCOMPARE(f.busy.texts("updateStatusMessage"), QStringList({"updateStatusMessage(LINK MODIFY OK)"}));
        // mid(1) skips the busy message of the first upload.
        QCOMPARE(f.busy.texts("loading").mid(1),
                 QStringList({"loading(Executing...;15000)", "loading(Uploading...;15000)"}));
        // Uploaded again: the device's new state.
        QCOMPARE(f.view()->model()->index(2, 1).data().toBool(), sent == 2);
    }

    void switchRefused()
    {
        Fixture f;
        // The relay refuses entry 2, which is row 1, the row clicked below.
        f.bench.relay.records.refusedLinks << 2;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.bench.clearRequests();
        ModalDriver dialogs;
        dialogs.code("37").ok();
        const int done = f.doneCount();
        f.clickAction(1);
        QVERIFY(dialogs.waitDone());
        QVERIFY(QTest::qWaitFor([&] { return f.doneCount() > done; }, kPatienceMs));
        // Only the second dialog line, the failure message, is checked here.
        QCOMPARE(dialogs.lines().value(1), ModalDriver::message("LINKS", "Operation Failed", 10, "failure"));
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({switchFrame(2, 2), kReadNames, kReadStates}));
        QCOMPARE(f.busy.texts("updateStatusMessage"), QStringList({"updateStatusMessage(Operation Failed)"}));
        // The re-upload after the refusal shows the same states as before the switch.
        QCOMPARE(columnTexts(f.view(), 1), QStringList({"true", "false", "true"}));
    }

    void switchUnanswered()
    {
        Fixture f;
        // The relay gives no answer to writes under this key, so the switch never completes.
        f.bench.relay.records.silentWrites << RecordsScript::writeKey(14, 0x07);
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.bench.clearRequests();
        ModalDriver dialogs;
        // Only the code is answered, since no result message is expected.
        dialogs.code("37");
        f.clickAction(0);
        QVERIFY(dialogs.waitDone());
        QCOMPARE(waitForRequests(f.bench, 1), QStringList({switchFrame(1, 1)}));
        // A short pause so that a late doneLoading or busy change would show up in the checks
        // below.
        QTest::qWait(100);
        QCOMPARE(f.busy.texts("loading").last(), QStringLiteral("loading(Executing...;15000)"));
        // Still the one doneLoading from the first upload: the switch has not finished, and the
        // table keeps its old states.
        QCOMPARE(f.doneCount(), 1);
        QCOMPARE(columnTexts(f.view(), 1), QStringList({"true", "false", "true"}));
    }

    // The code comes before the connection test; either ends the switch.
    void switchStopped_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");
        const QString prompt = QStringLiteral("code|Please enter the operation confirm code");
        QTest::newRow("not connected")
            << false << QStringList{"code:37", "ok"}
            << QStringList{prompt, ModalDriver::message("Not connected",
                                                        "Not connected to the device yet. Please connect first.",
                                                        10, "warning")};
        QTest::newRow("code cancelled") << true << QStringList{"cancel"} << QStringList{prompt};
    }

    void switchStopped()
    {
        QFETCH(bool, connected);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        Fixture f;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        // Set after the upload, so a row exists to click while the page counts as not connected.
        f.page.setConnected(connected);
        f.bench.clearRequests();
        ModalDriver dialogs;
        dialogs.script(steps);
        f.clickAction(0);
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(), lines);
        // Waits for anything queued to reach the relay before checking that no request was sent.
        QVERIFY(f.bench.drain());
        QVERIFY(f.bench.requests().isEmpty());
        // Only the first upload's busy message: a stopped switch never shows Executing.
        QCOMPARE(f.busy.texts("loading").size(), 1);
    }

    // The table changes while the code prompt is open: the switch is
    // dropped rather than sent for whatever the clicked row holds now.
    void tableChangedDuringThePrompt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("table emptied") << "clear" << QStringList();
        QTest::newRow("same table uploaded again") << "upload" << QStringList({kReadNames, kReadStates});
        QTest::newRow("another link in the row") << "other" << QStringList({kReadNames, kReadStates});
    }

    void tableChangedDuringThePrompt()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, frames);
        Fixture f;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.bench.clearRequests();
        ModalDriver dialogs;
        // Runs while the code prompt is open: the table is changed first, then the code is typed
        // into the same prompt.
        dialogs.then([&](QWidget* prompt) {
            if (change == QLatin1String("clear")) {
                f.page.clearAllTable();
            } else {
                if (change == QLatin1String("other"))
                    f.bench.relay.update([](ScriptedRelay& relay) { relay.points[14].removeFirst(); });
                QVERIFY(f.upload());
            }
            ModalDriver::typeCode("37")(prompt);
        });
        f.clickAction(1);
        QVERIFY(dialogs.waitDone());
        QVERIFY(f.bench.drain());
        QCOMPARE(dialogs.lines(), QStringList({"code|Please enter the operation confirm code"}));
        // Only the frames of the re-upload, if any; no switch frame is sent for the clicked row.
        QCOMPARE(hexFrames(f.bench.requests()), frames);
        QVERIFY(!f.busy.texts("loading").contains(QStringLiteral("loading(Executing...;15000)")));
    }

    void uploadNotConnected()
    {
        Fixture f;
        // Shown but never connected, so Upload meets the not-connected warning.
        f.page.show();
        ModalDriver dialogs;
        dialogs.ok();
        click(buttonIn(&f.page, "upload"));
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.lines(),
                 QStringList({ModalDriver::message(
                     "Not connected", "Not connected to the device yet. Please connect first.", 10, "warning")}));
        // The warning comes before any busy message is shown.
        QVERIFY(f.busy.texts("loading").isEmpty());
    }

    void firstLayout()
    {
        Fixture f;
        QVERIFY(f.connect());
        QHeaderView* header = f.view()->horizontalHeader();
        // The layout as the states answer leaves it, before the page's timer.
        QList<QHeaderView::ResizeMode> modes;
        QList<int> widths;
        int viewport = 0;
        QObject watch; // after what the slot writes to, so it goes first
        QObject::connect(&f.page, &YaBanViewWidget::doneLoading, &watch, [&] {
            modes = {header->sectionResizeMode(0), header->sectionResizeMode(1), header->sectionResizeMode(2)};
            widths = {header->sectionSize(0), header->sectionSize(1), header->sectionSize(2)};
            viewport = header->viewport()->width();
        });
        // A width set by hand before the first answer, which the first layout replaces with 120.
        header->resizeSection(1, 300);
        QVERIFY(f.upload());
        QCOMPARE(modes, QList<QHeaderView::ResizeMode>({QHeaderView::Stretch, QHeaderView::Interactive,
                                                         QHeaderView::Interactive}));
        // Column 0 stretches over what the two 120-wide columns leave, so a 1000-wide viewport
        // would give 760.
        QCOMPARE(widths, QList<int>({viewport - 240, 120, 120}));
        QVERIFY(!f.page.layoutPending);
        // 10 ms later every column is the user's again.
        QTRY_COMPARE_WITH_TIMEOUT(header->sectionResizeMode(0), QHeaderView::Interactive, kPatienceMs);
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(header->sectionSize(1), 120);
        QCOMPARE(header->sectionSize(2), 120);

        // Later answers leave the user's widths alone.
        header->resizeSection(1, 200);
        QVERIFY(f.upload());
        QCOMPARE(modes.first(), QHeaderView::Interactive);
        QCOMPARE(header->sectionSize(1), 200);

        // A new connection lays out again.
        f.page.layoutPending = true;
        QVERIFY(f.upload());
        QCOMPARE(modes.first(), QHeaderView::Stretch);
        QCOMPARE(widths.mid(1), QList<int>({120, 120}));
    }

    void connectionAddedOnce()
    {
        Fixture f;
        QVERIFY(f.connect());
        // A second attach on the same page; a single upload still sends one pair of reads and ends
        // once.
        f.bench.attach(f.page);
        QVERIFY(f.upload());
        QVERIFY(f.bench.drain());
        QCOMPARE(hexFrames(f.bench.requests()), QStringList({kReadNames, kReadStates}));
        QCOMPARE(f.doneCount(), 1);
    }

    void clearAndModel()
    {
        Fixture f;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.page.clearAllTable();
        QCOMPARE(f.view()->model()->rowCount(), 0);
        QStandardItemModel other(2, 3);
        // The view takes the given model in place of its own.
        f.page.setLinkModel(&other);
        QCOMPARE(f.view()->model(), &other);
        // Reset before the local model is destroyed at the end of the test.
        f.page.setLinkModel(nullptr);
    }

    void save()
    {
        // Russian, so the tab title and the Enable and Disable texts in the workbook are
        // translated strings.
        LanguageScope scope(QStringLiteral("ru"));
        setDeviceModel(QStringLiteral("ZR301"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("links")); // typed without an extension
        FolderCatcher folders;
        Fixture f;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        const QString tabText = f.page.findChild<QTabWidget*>()->tabText(0);
        QVERIFY(tabText != QLatin1String("LINKS"));

        ModalDriver dialogs;
        dialogs.file(path).ok();
        click(buttonIn(&f.page, "save"));
        QVERIFY(dialogs.waitDone());
        const auto tr = [](const char* text) { return QCoreApplication::translate("YaBanViewWidget", text); };
        // The file typed without an extension is saved with .xlsx added.
        QCOMPARE(dialogs.lines(), savedDialogLines("YaBanViewWidget", path + ".xlsx"));
        // The proposed name begins with the data folder, the tab title and the device model.
        QVERIFY(dialogs.proposedFiles().value(0).startsWith(dataDirPath() + "/" + tabText + "_ZR301_"));
        // After saving, the folder holding the file is opened once.
        QCOMPARE(folders.opened, QList<QUrl>({QUrl::fromLocalFile(dir.path())}));

        const WorkbookDump book = readSavedWithExtension(path);
        QVERIFY2(book.ok, qPrintable(book.error));
        // Row 1 holds the tab title and device model; the links start in row 3, with their states
        // as translated texts.
        QCOMPARE(book.value("A1").toString(), tabText);
        QCOMPARE(book.value("B1").toString(), QStringLiteral("ZR301"));
        QCOMPARE(book.value("A3").toString(), QStringLiteral("Main protection"));
        QCOMPARE(book.value("B3").toString(), tr("Enable"));
        QCOMPARE(book.value("B4").toString(), tr("Disable"));
        // The button column is left out.
        QVERIFY(book.value("C2").isNull());
        QVERIFY(book.value("C3").isNull());
    }

    void saveCancelledOrFailed()
    {
        YaBanViewWidget page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        // Covers both a cancelled file dialog and a save that fails.
        verifySaveCancelledOrFailed(buttonIn(&page, "save"));
    }
};

ZEVO_GUI_TEST_MAIN(TestYaBanViewWidget)
#include "tst_yabanviewwidget.moc"
