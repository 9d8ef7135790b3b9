/*
 * Exercises the fault-record page with Qt Test. The areas covered are the tab frame and its empty
 * tabs, the list dialog reached by Upload, the whole transfer of a record from a scripted relay,
 * opening saved records, and how each of these fails. Many tests build a Fixture whose bench links
 * the page to a scripted relay peer. They queue the user's answers to modal dialogs in advance
 * through a ModalDriver, trigger an upload, then wait and compare the requests sent, the recorder
 * texts, the progress values and the files written to the wave folder. AnswerWatch counts reply
 * bytes across the peer's thread so a test can wait until a scripted fault has fully reached the
 * engine. init and cleanup clear the FaultRecord folder and the stored wave-folder setting, so
 * each test starts with no files and no remembered folder.
 */
#include "DfrFixture.h"
#include "Patience.h"

#include "DFRListModel.h"
#include "FileSizeLimit.h"
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "MarkupTexts.h"
#include "ComtradePlotWidget.h"
#include "SettingsManager.h"

#include <QAbstractItemModelTester>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

using namespace dfr;

// Registering the two enums lets them serve as QTest data columns read back with QFETCH.
Q_DECLARE_METATYPE(FaultRecordScript::Step)
Q_DECLARE_METATYPE(FaultRecordScript::Fault)

namespace {

// Renders an icon at 32 pixels into an image so two icons can be compared by their pixels.
QImage iconImage32(const char* path)
{
    return QIcon(QString::fromLatin1(path)).pixmap(32).toImage();
}

// Full path of the .cfg that uploading list row 1 is expected to save in the wave folder.
QString pickedCfg()
{
    return waveDir() + QStringLiteral("/ZR301@[7]@20270203-040506-007.cfg");
}

// The three file names of that record, in the sorted order that waveFiles() is compared against.
QStringList pickedTriple()
{
    return {QStringLiteral("ZR301@[7]@20270203-040506-007.cfg"), QStringLiteral("ZR301@[7]@20270203-040506-007.dat"),
            QStringLiteral("ZR301@[7]@20270203-040506-007.hdr")};
}

// Turns expected percentages into the texts the fixture logs for progress, e.g. {10, 15} gives
// "progressChange(10)" and "progressChange(15)".
QStringList progressTexts(const QList<int>& values)
{
    QStringList texts;
    for (int value : values)
        texts << QStringLiteral("progressChange(%1)").arg(value);
    return texts;
}

// Path of a named file under the COMTRADE_FIXTURES folder given to the build.
QString fixture(const QString& name)
{
    return QStringLiteral(COMTRADE_FIXTURES "/") + name;
}

// A fixture triple copied under the base name into dir; its .cfg path.
QString copyTriple(const QString& name, const QString& dir, const QString& base)
{
    // A suffix the fixture lacks is skipped, so a fixture without a .dat or .hdr yields fewer
    // files; copy results are not checked.
    for (const char* suffix : {".cfg", ".dat", ".hdr"}) {
        const QString from = fixture(name + QLatin1String(suffix));
        if (QFile::exists(from))
            QFile::copy(from, dir + "/" + base + QLatin1String(suffix));
    }
    // The .cfg path is returned even if no .cfg was copied, so callers that expect one must verify
    // it themselves.
    return dir + "/" + base + QStringLiteral(".cfg");
}

// Follows the relay's answers to the end of a scripted fault: its responder
// is wrapped to count the bytes it writes and to note when the fault has
// struck, and a slot queued after the engine's counts what the link
// delivered to the engine.
class AnswerWatch
{
public:
    // Must be built before the upload starts, since only replies produced after the responder is
    // replaced are counted.
    explicit AnswerWatch(Fixture& f)
    {
        // The current responder is captured by value so the wrapper can still produce the scripted
        // replies and only adds counting.
        const RelayPeer::Responder answers = f.bench.relay.responder();
        ScriptedRelay* relay = &f.bench.relay; // outlives the peer's thread
        // A copy of the shared pointer keeps Shared alive for the peer's thread even after this
        // watch is destroyed.
        const std::shared_ptr<Shared> shared = m_shared;
        f.bench.peer.setResponder([answers, relay, shared](const QByteArray& request) {
            const QList<PeerReply> replies = answers(request);
            bool struck = false;
            // The fault counts as struck once a fault is scripted and its step has gone back to
            // NoStep; reading it after answers() runs means it reflects the reply just produced.
            relay->update([&](ScriptedRelay& r) {
                struck = r.faultRecord.fault != FaultRecordScript::NoFault
                         && r.faultRecord.faultStep == FaultRecordScript::NoStep;
            });
            // waitForFault reads these fields on the test's thread while this lambda runs on the
            // peer's, hence the lock.
            QMutexLocker lock(&shared->mutex);
            for (const PeerReply& reply : replies)
                shared->written += reply.bytes.size();
            // Once set, struck stays set, so later replies cannot hide a fault that already
            // happened.
            shared->struck = shared->struck || struck;
            return replies;
        });
        // Bytes arriving on the link are added to m_taken; tying the connection to m_context ends
        // it when the watch is destroyed.
        ConnectionInterface* link = f.bench.manager.connection(f.bench.linkId());
        QObject::connect(link, &ConnectionInterface::dataReceived, &m_context,
                         [this](const QString&, const QByteArray& data) { m_taken += data.size(); });
    }

    // Until the fault has struck and the engine has every byte written before and with it.
    bool waitForFault()
    {
        // qWaitFor keeps processing events, which lets the queued dataReceived slot run and
        // m_taken catch up with the bytes written.
        return QTest::qWaitFor(
            [this] {
                QMutexLocker lock(&m_shared->mutex);
                // Equal counts mean the engine has received every byte the peer wrote, including
                // the reply that carried the fault, if there was one.
                return m_shared->struck && m_taken == m_shared->written;
            },
            kPatienceMs);
    }

private:
    // State written on the peer's thread and read on the test's thread, always under its mutex.
    struct Shared
    {
        QMutex mutex;
        // Total bytes of every reply the wrapped responder returned.
        qint64 written = 0;
        bool struck = false;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>(); // also the peer's thread's
    // Bytes the link delivered; only the slot and waitForFault touch it.
    qint64 m_taken = 0;
    QObject m_context; // last: its slot goes before what it writes to
};

// Yields null while the current tab is still an empty tab, which is why tests poll it with a
// timeout after an upload.
ComtradePlotWidget* viewerOf(DFRViewWidget& page)
{
    auto* tabs = page.findChild<QTabWidget*>();
    return qobject_cast<ComtradePlotWidget*>(tabs->currentWidget());
}

// The .hdr path is made by dropping the last four characters and appending ".hdr", e.g. "/w/a.cfg"
// gives "/w/a.hdr".
QString hdrText(const QString& cfg)
{
    return QString::fromUtf8(fileBytes(cfg.left(cfg.size() - 4) + QStringLiteral(".hdr")));
}

} // namespace

// Each private slot is one Qt Test case; rows from a matching _data slot run it once each.
class TestDFRViewWidget : public QObject
{
    Q_OBJECT

    static void clearWaveFolder()
    {
        // waveDir() lies under this FaultRecord folder, so removing it also removes every saved
        // record.
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord")).removeRecursively();
    }

    // The list dialog's row 1 (FAN 7), the whole record, its files.
    static bool uploadWhole(Fixture& f, ListSeen* seen = nullptr)
    {
        // The pick is queued before the upload because the list dialog is modal. The result is
        // false if progress never completes or three files are not written within the patience
        // time.
        f.user.then(pickRow(1, seen));
        f.upload();
        return f.waitForProgressDone() && QTest::qWaitFor([] { return waveFiles().size() == 3; }, kPatienceMs);
    }

private slots:
    // Clearing before each test keeps files left by an earlier run from satisfying the waveFiles()
    // checks.
    void init() { clearWaveFolder(); }
    void cleanup()
    {
        clearWaveFolder();
        // Removing the stored folder makes the next open dialog start again from the wave folder.
        SettingsManager::instance()->remove(QStringLiteral("DFR/WaveDir"));
    }

    // --- the frame ---

    void frameHasClosableMovableTabsAndANewTabButton()
    {
        // A fresh page has a single tab titled "Tab".
        DFRViewWidget page;
        page.show();
        // The page must be exposed for mouse clicks on its buttons to be delivered.
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        auto* tabs = page.findChild<QTabWidget*>();
        QVERIFY(tabs);
        QVERIFY(tabs->tabsClosable());
        QVERIFY(tabs->isMovable());
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tab"));

        QWidget* corner = tabs->cornerWidget(Qt::TopRightCorner);
        QVERIFY(corner);
        auto* layout = qobject_cast<QHBoxLayout*>(corner->layout());
        QVERIFY(layout);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 4, 4));
        QCOMPARE(layout->spacing(), 2);
        auto* plus = corner->findChild<QToolButton*>();
        QVERIFY(plus);
        QCOMPARE(plus->text(), QStringLiteral("+"));
        QCOMPARE(plus->toolTip(), QStringLiteral("New Tab"));
        QVERIFY(plus->autoRaise());
        QCOMPARE(plus->cursor().shape(), Qt::PointingHandCursor);
        // Each declaration is looked for as a substring, so their order and any other rules in the
        // style sheet do not matter.
        for (const char* declaration : {"font-weight: bold;", "padding: 4px 4px;", "margin-left: 4px;",
                                        "border: 1px solid #ccc;", "border-radius: 2px;", "background: #f2f2f2;",
                                        "QToolButton:hover { background: #e0e0e0; }"})
            QVERIFY2(plus->styleSheet().contains(QLatin1String(declaration)), declaration);

        // A click on "+" adds a tab at the end and makes it current.
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Tab"));
    }

    // Only properties and layout are inspected here, so the page is never shown.
    void emptyTabOffersOpenAndUpload()
    {
        DFRViewWidget page;
        auto* tabs = page.findChild<QTabWidget*>();
        QWidget* tab = tabs->widget(0);
        QCOMPARE(tab->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
        QCOMPARE(tab->layout()->spacing(), 4);
        auto* bar = tab->findChild<QToolBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->actions().size(), 2);
        QCOMPARE(bar->actions().at(0)->text(), QStringLiteral("Open"));
        QCOMPARE(bar->actions().at(1)->text(), QStringLiteral("Upload"));
        // Icons are compared through their 32-pixel images.
        QCOMPARE(bar->actions().at(0)->icon().pixmap(32).toImage(),
                 QIcon(QStringLiteral(":/icon/open.png")).pixmap(32).toImage());
        QCOMPARE(bar->actions().at(1)->icon().pixmap(32).toImage(),
                 QIcon(QStringLiteral(":/icon/upload.png")).pixmap(32).toImage());
        auto* label = tab->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Please open the recording or upload the recording."));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }

    void closingTabs_data()
    {
        QTest::addColumn<int>("extraTabs");
        QTest::addColumn<int>("closed");
        QTest::addColumn<int>("left");
        // Closing the only tab still leaves one: a fresh empty tab takes its place, which the end
        // of the test checks.
        QTest::newRow("the last tab") << 0 << 0 << 1;
        QTest::newRow("one of two") << 1 << 0 << 1;
        // Three tabs with the middle one closed leave two.
        QTest::newRow("one of three") << 2 << 1 << 2;
    }

    void closingTabs()
    {
        QFETCH(int, extraTabs);
        QFETCH(int, closed);
        QFETCH(int, left);
        DFRViewWidget page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        auto* tabs = page.findChild<QTabWidget*>();
        for (int i = 0; i < extraTabs; ++i)
            page.addEmptyTab();
        // A QPointer shows when the closed widget is finally deleted.
        QPointer<QWidget> widget = tabs->widget(closed);
        // The close button of the tab, as the user presses it.
        auto* close = qobject_cast<QAbstractButton*>(tabs->tabBar()->tabButton(closed, QTabBar::RightSide));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(tabs->count(), left);
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->widget(i) != widget);
        QTRY_VERIFY_WITH_TIMEOUT(widget.isNull(), kPatienceMs); // deleted later
        // Only when the lone tab was closed is the remaining tab new, and it must be an empty tab
        // with its toolbar.
        if (extraTabs == 0) {
            QCOMPARE(tabs->tabText(0), QStringLiteral("Tab"));
            QVERIFY(tabs->widget(0)->findChild<QToolBar*>());
        }
    }

    void replaceTabRemovesAtOnceAndDeletesLater()
    {
        DFRViewWidget page;
        auto* tabs = page.findChild<QTabWidget*>();
        page.addEmptyTab();
        QPointer<QWidget> old = tabs->widget(0);
        auto* replacement = new QLabel(QStringLiteral("record"));
        // The replacement takes the same index, takes the given title and becomes current, while
        // the tab count stays the same.
        page.replaceTab(0, replacement, QStringLiteral("a.cfg"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->widget(0), replacement);
        QCOMPARE(tabs->tabText(0), QStringLiteral("a.cfg"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!old.isNull()); // the action that led here may still run
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), kPatienceMs);

        // Nothing happens for no widget or a tab that is not there.
        auto* stray = new QLabel;
        // Indexes past either end and a null widget are ignored, so the tabs keep their widgets
        // and titles.
        page.replaceTab(2, stray, QStringLiteral("x"));
        page.replaceTab(-1, stray, QStringLiteral("x"));
        page.replaceTab(1, nullptr, QStringLiteral("x"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Tab"));
        // The stray label was never put in a tab, so the test itself must delete it.
        delete stray;
    }

    // --- the list ---

    void uploadWhileNotConnectedWarns()
    {
        Fixture f;
        QVERIFY(f.ok);
        // The page is told it is offline even though the bench link exists, so only the page's own
        // check can stop the upload.
        f.page.setConnected(false);
        // Clearing the recorder leaves only what the upload itself records.
        f.recorder.clear();
        // Queues an OK for the warning that is expected.
        f.user.ok();
        f.upload();
        QVERIFY(f.user.waitForSeen(1));
        QVERIFY(f.user.waitDone());
        // Draining the bench first makes the empty request list below meaningful.
        QVERIFY(f.bench.drain());
        QCOMPARE(f.user.lines(), QStringList{ModalDriver::message(
                                     "Not connected", "Not connected to the device yet. Please connect first.", 10,
                                     "warning")});
        QVERIFY(f.bench.requests().isEmpty());
        // No busy display was started for the refused upload.
        QVERIFY(f.recorder.texts().isEmpty());
    }

    void listDialogShowsEntriesWithATime()
    {
        Fixture f;
        QVERIFY(f.ok);
        ListSeen seen;
        // With -1 no row is picked, so nothing is downloaded and the test only reads what the
        // dialog showed into seen.
        f.user.then(pickRow(-1, &seen));
        f.upload();
        QVERIFY(f.user.waitForSeen(1));
        QVERIFY(f.user.waitDone());
        QVERIFY(f.bench.drain());

        // The busy display starts for the list request and ends when the list arrives.
        QCOMPARE(f.recorder.texts(), QStringList({"loading(Uploading...;15000)", "doneLoading()"}));
        // Opening the list sends exactly one request, whose bytes are compared as they stand.
        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex("18 81 1F 03 FE 00 18 01 00 00 00")});
        QCOMPARE(seen.title, QStringLiteral("DFR"));
        QCOMPARE(seen.size, QSize(600, 360));
        QVERIFY(seen.modal);
        QVERIFY(!seen.helpButton);
        QVERIFY(seen.iconSet);
        QCOMPARE(seen.headers, QStringList({"Fault Number", "Fault Time", "Action"}));
        // The entry without a valid time is left out, without a gap.
        QCOMPARE(seen.rows, QStringList({"5|2027/01/03 04:05:01.000|Upload", "7|2027/02/03 04:05:06.007|Upload"}));
        QCOMPARE(seen.rowHeights, QList<int>({36, 36}));
        QCOMPARE(seen.actionWidth, 130);
        QVERIFY(waveFiles().isEmpty());
    }

    void anEmptyListShowsNoRows()
    {
        Fixture f;
        QVERIFY(f.ok);
        // The relay answers with an empty list.
        f.script([](FaultRecordScript& s) { s.list.clear(); });
        ListSeen seen;
        f.user.then(pickRow(-1, &seen));
        f.upload();
        QVERIFY(f.user.waitForSeen(1));
        QVERIFY(f.user.waitDone());
        QCOMPARE(seen.title, QStringLiteral("DFR"));
        QCOMPARE(seen.headers, QStringList({"Fault Number", "Fault Time", "Action"}));
        QVERIFY(seen.rows.isEmpty());
        QCOMPARE(f.recorder.texts(), QStringList({"loading(Uploading...;15000)", "doneLoading()"}));
    }

    void listsOfDifferentSizesAreOnlyLogged()
    {
        Fixture f;
        QVERIFY(f.ok);
        LogCapture log;
        // The engine's signal is emitted directly with two numbers but only one time.
        emit f.bench.engine.faultRecordListReady({"1", "2"}, {"2027/02/03 04:05:06.007"});
        // The wait gives a queued dialog time to appear, so the empty check below can fail.
        QTest::qWait(200);
        QVERIFY(f.user.seen().isEmpty());
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Mismatch in fault record list sizes.")));
        QVERIFY(f.recorder.texts().isEmpty());
    }

    void anUploadButtonWhileDisconnectedWarnsAndKeepsTheList()
    {
        Fixture f;
        QVERIFY(f.ok);
        // The link goes while the list is open: the button warns, the
        // dialog stays, and nothing is selected.
        bool listStayed = false;
        // Inside the list dialog the link is dropped and row 0's Upload is pressed, which must
        // only warn. The dialog's visibility is recorded, and then it is closed without a pick;
        // the queued OK answers the warning.
        f.user.then([&f, &listStayed](QWidget* dialog) {
               f.page.setConnected(false);
               pickRow(0)(dialog);
               listStayed = dialog->isVisible();
               pickRow(-1)(dialog);
           })
            .ok();
        f.upload();
        // Two modals are seen: the list and the warning raised from it.
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitDone());
        QCOMPARE(f.user.lines(),
                 (QStringList{"dialog|DFR|", ModalDriver::message("Not connected",
                                                                  "Not connected to the device yet. Please connect "
                                                                  "first.",
                                                                  10, "warning")}));
        QVERIFY(listStayed);
        // Only the list request reached the device.
        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex("18 81 1F 03 FE 00 18 01 00 00 00")});
    }

    // --- the whole record ---

    // The record's file name carries the device model; an "&" in it shows
    // on the tab as it is and makes no shortcut.
    void uploadedRecordOfAModelWithAnAmpersand_data()
    {
        QTest::addColumn<QString>("model");
        // One row per ampersand-bearing model name that MarkupTexts supplies.
        for (const QString& name : MarkupTexts::ampersandNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void uploadedRecordOfAModelWithAnAmpersand()
    {
        QFETCH(QString, model);
        Fixture f;
        QVERIFY(f.ok);
        // The model becomes the first part of the saved file name.
        setDeviceModel(model);
        QVERIFY(uploadWhole(f));
        const QString name = model + QStringLiteral("@[7]@20270203-040506-007.cfg");
        QVERIFY(waveFiles().contains(name));
        QTRY_VERIFY_WITH_TIMEOUT(viewerOf(f.page), kPatienceMs);
        auto* tabs = f.page.findChild<QTabWidget*>();
        // The tab text is escaped for display; shownOnButton turns it back into what the user
        // reads.
        QCOMPARE(MarkupTexts::shownOnButton(tabs->tabText(0)), name);
        QVERIFY(QKeySequence::mnemonic(tabs->tabText(0)).isEmpty());
    }

    void uploadsTheRecordAsTheIndependentWriterWritesIt_data()
    {
        // channelEnds are the progress values reached as each channel finishes, and dc marks rows
        // whose record has DC channels.
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<int>>("channelEnds");
        QTest::addColumn<bool>("dc");
        QTest::newRow("NOC 1") << 1 << QList<int>{95} << false;
        QTest::newRow("NOC 4") << 4 << QList<int>{50, 65, 80, 95} << true;
        QTest::newRow("NOC 7") << 7 << QList<int>{43, 52, 60, 69, 77, 86, 95} << true;
    }

    void uploadsTheRecordAsTheIndependentWriterWritesIt()
    {
        QFETCH(int, channels);
        QFETCH(QList<int>, channelEnds);
        QFETCH(bool, dc);
        const FaultRecordScript script = recordScript(channels);
        Fixture f(script);
        QVERIFY(f.ok);
        // A second hand-over adds no connection: every answer sends one request.
        f.bench.attach(f.page);
        ListSeen seen;
        LogCapture log;
        QVERIFY(uploadWhole(f, &seen));
        QCOMPARE(seen.rows.size(), 2);
        // The digital states are worked out once for the save.
        QVERIFY(!script.digitalNames.isEmpty());
        // One debug line per digital name shows the digital states are computed for the save and
        // not again.
        QCOMPARE(log.count(QtDebugMsg, QStringLiteral("Digital channel index:")), script.digitalNames.size());

        // For NOC 4 with dc the expected sequence is 10, 15, 20, 25, 30, 50, 65, 80, 95, 96, 97,
        // 98, 99, 100; without DC, 98 and 99 are absent.
        QList<int> progress{10, 15, 20, 25, 30};
        progress << channelEnds << 96 << 97;
        if (dc)
            progress << 98 << 99;
        progress << 100;
        QCOMPARE(f.progress(), progressTexts(progress));
        const QStringList busy = f.recorder.texts();
        // The list's busy display ends before the transfer's progress display begins.
        QCOMPARE(busy.mid(0, 3), QStringList({"loading(Uploading...;15000)", "doneLoading()",
                                              "progressLoading(Uploading...;600000)"}));
        // The FAN of every request is the one picked, not the answer's.
        QCOMPARE(f.bench.requests(), wholeUploadRequests(script, 7, dc));

        QCOMPARE(waveFiles(), pickedTriple());
        // After the save the wave folder is remembered as the folder for opening records.
        QCOMPARE(SettingsManager::instance()->value(QStringLiteral("DFR/WaveDir")).toString(), waveDir());
        QMap<QString, QString> parameters;
        if (dc)
            parameters = {{"DC1", "1,200,8"}, {"Uz2", "1e-05,0.5,-2"}};
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The script writer builds the expected record from the same script and list entry into
        // dir/out, and all three files must match byte for byte.
        const QString scripted = writeWithScript(expectedRecord(script, script.list.at(2), parameters), dir.path());
        QVERIFY(!scripted.isEmpty());
        QCOMPARE(QFileInfo(scripted).fileName(), pickedTriple().at(0));
        for (const QString& name : pickedTriple())
            QCOMPARE(fileBytes(waveDir() + "/" + name), fileBytes(dir.path() + "/out/" + name));
        // The record is opened in the tab it was uploaded from.
        auto* tabs = f.page.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(viewerOf(f.page), kPatienceMs);
        QCOMPARE(viewerOf(f.page)->recordTitle(), pickedCfg());
        QCOMPARE(MarkupTexts::shownOnButton(tabs->tabText(0)), pickedTriple().at(0));
        QCOMPARE(tabs->tabToolTip(0), pickedCfg());
        QCOMPARE(tabs->tabIcon(0).pixmap(32).toImage(), iconImage32(":/icon/comtrade.png"));
        // "DC1=" and "U=a" are stored as DC1 and Ua.
        if (channels >= 3) {
            // Channel lines are checked by substring so other fields on those lines are free.
            const QString cfg = QString::fromUtf8(fileBytes(pickedCfg()));
            QVERIFY(cfg.contains(QStringLiteral("\n2,DC1,C,XX,,")));
            QVERIFY(cfg.contains(QStringLiteral("\n3,Ua,A,XX,V,")));
        }
    }

    void recordShapesAreWrittenAsTheIndependentWriterWritesThem_data()
    {
        QTest::addColumn<FaultRecordScript>("script");
        FaultRecordScript fewerNames = recordScript(3, 40, 16);
        // Three channels are given only two names.
        fewerNames.analogNames = QStringList{"Ia", "Ib"};
        QTest::newRow("fewer names than channels") << fewerNames;
        FaultRecordScript shorter = recordScript(3, 40, 16);
        // The second channel is cut to 25 values.
        shorter.channels[1].values = shorter.channels[1].values.mid(0, 25);
        shorter.analogNames = QStringList{"Ia", "Ib", "Ic"};
        QTest::newRow("one channel shorter") << shorter;
        // Its place is kept: channel 3 keeps its name and factor.
        FaultRecordScript gap = recordScript(3, 40, 16);
        // The middle channel has no values at all.
        gap.channels[1].values.clear();
        gap.analogNames = QStringList{"Ia", "Ib", "Ic"};
        QTest::newRow("a channel without values") << gap;
        FaultRecordScript lastEmpty = recordScript(3, 40, 16);
        // The last channel has no values.
        lastEmpty.channels[2].values.clear();
        lastEmpty.analogNames = QStringList{"Ia", "Ib", "Ic"};
        QTest::newRow("the last channel without values") << lastEmpty;
    }

    void recordShapesAreWrittenAsTheIndependentWriterWritesThem()
    {
        QFETCH(FaultRecordScript, script);
        Fixture f(script);
        QVERIFY(f.ok);
        QVERIFY(uploadWhole(f));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scripted = writeWithScript(expectedRecord(script, script.list.at(2), {}), dir.path());
        QVERIFY(!scripted.isEmpty());
        for (const QString& name : pickedTriple())
            QCOMPARE(fileBytes(waveDir() + "/" + name), fileBytes(dir.path() + "/out/" + name));
        // Only the gap row checks that channel 3 keeps the name Ic and its factor.
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("a channel without values")) {
            const QString cfg = QString::fromUtf8(fileBytes(pickedCfg()));
            QVERIFY(cfg.contains(QStringLiteral("\n3,Ic,C,XX,A,33.3333,")));
        }
    }

    void dcParameters_data()
    {
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<QString>("section");
        // Values are taken three per DC channel, so six values fill DC1 and Uz2.
        QTest::newRow("six values") << QList<float>{1, 200, 8, 1e-5f, 0.5f, -2}
                                    << "[DCParameter]\nDC1=1,200,8\nUz2=1e-05,0.5,-2\n";
        // Five values leave the second triple incomplete, so only DC1 is written.
        QTest::newRow("five values") << QList<float>{1, 200, 8, 1e-5f, 0.5f} << "[DCParameter]\nDC1=1,200,8\n";
        // Two values fill no triple, so the .hdr has no DCParameter section.
        QTest::newRow("two values") << QList<float>{1, 200} << "";
    }

    // Channels Ia, DC1, Ua and Uz2: three values per DC channel in channel order.
    void dcParameters()
    {
        QFETCH(QList<float>, values);
        QFETCH(QString, section);
        FaultRecordScript script = recordScript(4, 20, 20);
        script.dcValues = values;
        Fixture f(script);
        QVERIFY(f.ok);
        QVERIFY(uploadWhole(f));
        // The .hdr always starts with the fixed DFR section; the DC section, if any, follows it.
        QCOMPARE(hdrText(pickedCfg()), QStringLiteral("[DFR]\nComtradeAlgorithm=DCFiltering4,DFT\n") + section);
    }

    void aNewRecordCarriesNoDcParametersOfTheLast()
    {
        Fixture f(recordScript(4, 20, 20));
        QVERIFY(f.ok);
        QVERIFY(uploadWhole(f));
        // The first record, which has DC channels, wrote a DC section.
        QVERIFY(hdrText(pickedCfg()).contains(QStringLiteral("[DCParameter]")));

        // The next record has no DC channel, so group 80 is not read.
        f.script([](FaultRecordScript& s) { s.analogNames = QStringList{"Ia", "Ib", "Ic", "Ua"}; });
        f.recorder.clear();
        f.bench.clearRequests();
        f.user.then(pickRow(0));
        f.upload();
        QVERIFY(f.waitForProgressDone());
        // Row 0 of the list is fault number 5, whose record is saved under this name.
        const QString second = waveDir() + QStringLiteral("/ZR301@[5]@20270103-040501-000.cfg");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(second), kPatienceMs);
        // No DC section is carried over from the previous record.
        QCOMPARE(hdrText(second), QStringLiteral("[DFR]\nComtradeAlgorithm=DCFiltering4,DFT\n"));
        // This specific request must be absent from everything sent for the second record.
        QVERIFY(!f.bench.requests().contains(hex("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 50")));
    }

    void answersOfOtherSettingGroupsAreIgnored()
    {
        Fixture f(recordScript(2, 20, 20));
        QVERIFY(f.ok);
        // The watch wraps the responder before any reply of the upload is produced.
        AnswerWatch answers(f);
        // The selection of the setting group gets no answer.
        f.script([](FaultRecordScript& s) { s.failAt(FaultRecordScript::GroupSelect, FaultRecordScript::Silent); });
        f.user.then(pickRow(1));
        f.upload();
        // The transfer reaches 97 and then stalls at the unanswered selection.
        QTRY_VERIFY_WITH_TIMEOUT(f.progress().contains(QStringLiteral("progressChange(97)")), kPatienceMs);
        // The page's selection of group 80 has gone unanswered; nothing follows.
        QVERIFY(answers.waitForFault());
        f.waitQuiet();
        // Meanwhile another page selects and reads setting group 2.
        f.recorder.clear();
        f.bench.clearRequests();
        SignalRecorder engine(&f.bench.engine);
        // This selection goes through the connection manager directly, not through the page.
        f.bench.manager.sendData(f.bench.linkId(), f.bench.engine.buildSelectSettingGroupCommand(2));
        QTRY_COMPARE_WITH_TIMEOUT(engine.texts(QStringLiteral("settingGroupCheckReady")), QStringList{"settingGroupCheckReady(2)"},
            kPatienceMs);
        f.bench.manager.sendData(f.bench.linkId(), f.bench.engine.buildReadSettingValuesRequest(2));
        QTRY_COMPARE_WITH_TIMEOUT(engine.texts(QStringLiteral("settingValueReady")).size(), 1, kPatienceMs);
        QVERIFY(engine.texts(QStringLiteral("settingValueReady")).first().startsWith("settingValueReady(2;"));
        QVERIFY(f.bench.drain());
        // The two requests are the ones just sent, so the page did not react to the answers for
        // group 2.
        QCOMPARE(f.bench.requests().size(), 2); // the page sent nothing
        // The page shows nothing and saves nothing for answers that are not its own.
        QVERIFY(f.recorder.texts().isEmpty());
        QVERIFY(waveFiles().isEmpty());
    }

    // --- invalid records ---

    void invalidRecordsAreRefused_data()
    {
        QTest::addColumn<FaultRecordScript>("script");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<bool>("logged");
        FaultRecordScript noChannels = recordScript(1, 20, 20);
        noChannels.channelCount = 0;
        // With zero channels progress jumps from 30 to 100, and nothing is logged.
        QTest::newRow("NOC 0") << noChannels << progressTexts({10, 15, 20, 25, 30, 100}) << false;
        FaultRecordScript noValues = recordScript(2, 20, 20);
        noValues.channels[0].values.clear();
        noValues.channels[1].values.clear();
        // When channels report no values the transfer runs through its later steps before being
        // refused, with a warning logged.
        QTest::newRow("no channel has a value") << noValues << progressTexts({10, 15, 20, 25, 30, 65, 95, 96, 97, 100})
                                                << true;
    }

    void invalidRecordsAreRefused()
    {
        QFETCH(FaultRecordScript, script);
        QFETCH(QStringList, progress);
        QFETCH(bool, logged);
        Fixture f(script);
        QVERIFY(f.ok);
        LogCapture log;
        // Row 1 is picked, then the warning is acknowledged.
        f.user.then(pickRow(1)).ok();
        f.upload();
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitDone());
        f.waitQuiet();
        // The second modal is the warning about invalid data.
        QCOMPARE(f.user.lines().value(1),
                 ModalDriver::message("Upload", "The recorded waveform data is invalid.", 10, "warning"));
        QCOMPARE(f.progress(), progress);
        QCOMPARE(log.contains(QtWarningMsg, QStringLiteral("Analog channel data does not exist!")), logged);
        QVERIFY(waveFiles().isEmpty());
        // The tab is still the empty one.
        QCOMPARE(f.tabText(), QStringLiteral("Tab"));
    }

    // --- faults during the transfer ---

    void aFaultAtAnyStepLeavesNoFileAndThePageReady_data()
    {
        QTest::addColumn<FaultRecordScript::Step>("step");
        QTest::addColumn<FaultRecordScript::Fault>("fault");
        QTest::addColumn<int>("channel");
        using S = FaultRecordScript;
        // Each step is paired with the channel at which its fault is placed; 2 for channel ready
        // and channel values, 1 for channel end, 0 elsewhere.
        const QList<QPair<S::Step, int>> steps{
            {S::List, 0},         {S::Selection, 0},     {S::DataReady, 0},     {S::OriginalTags, 0},
            {S::ChangedTags, 0},  {S::TagsEnd, 0},       {S::ChannelReady, 2},  {S::ChannelValues, 2},
            {S::ChannelEnd, 1},   {S::AnalogNames, 0},   {S::DigitalNames, 0},  {S::GroupSelect, 0},
            {S::GroupValues, 0}};
        // names is indexed by Step value, so its order must follow the enum's; entry 0 is never
        // used by these rows.
        const char* names[] = {"", "list", "selection", "data ready", "original tags", "changed tags", "tags end",
                               "channel ready", "channel values", "channel end", "analog names", "digital names",
                               "group select", "group values"};
        // Thirteen steps times three faults give thirty-nine rows, and the short cases add eleven
        // more.
        for (const auto& step : steps) {
            for (S::Fault fault : {S::Silent, S::DropLink, S::Garbled})
                QTest::addRow("%s, %s", names[step.first],
                              fault == S::Silent ? "silent" : fault == S::DropLink ? "dropped link" : "garbled")
                    << step.first << fault << step.second;
        }
        // Cut short where the engine takes the answer as it is and refuses it,
        // and where it waits for the rest of an ASDU 10 or 30 until the stream
        // time-out drops it.
        for (S::Step step : {S::List, S::Selection, S::OriginalTags, S::ChangedTags, S::TagsEnd, S::ChannelReady})
            QTest::addRow("%s, short", names[step]) << step << S::Short << 0;
        for (const auto& step : {qMakePair(S::ChannelValues, 2), qMakePair(S::AnalogNames, 0),
                                 qMakePair(S::DigitalNames, 0), qMakePair(S::GroupSelect, 0),
                                 qMakePair(S::GroupValues, 0)})
            QTest::addRow("%s, short", names[step.first]) << step.first << S::Short << step.second;
    }

    void aFaultAtAnyStepLeavesNoFileAndThePageReady()
    {
        QFETCH(FaultRecordScript::Step, step);
        QFETCH(FaultRecordScript::Fault, fault);
        QFETCH(int, channel);
        const FaultRecordScript script = recordScript(2, 30, 20);
        LogCapture log;
        Fixture f(script);
        QVERIFY(f.ok);
        // Shorter than the quiet wait below: a cut ASDU is dropped when the
        // next data come.
        f.bench.engine.setStreamTimeout(150);
        // The watch comes before the fault is scripted and the upload starts, so every reply byte
        // is counted.
        AnswerWatch answers(f);
        f.script([&](FaultRecordScript& s) { s.failAt(step, fault, channel); });
        // A fault in the list itself means the list dialog never appears, so no pick is queued.
        if (step != FaultRecordScript::List)
            f.user.then(pickRow(1));
        f.upload();
        // The fault has struck and its answer, if any, is in the engine.
        QVERIFY(answers.waitForFault());
        // A dropped link is confirmed by the fixture's disconnect count before checking the page.
        if (fault == FaultRecordScript::DropLink)
            QTRY_COMPARE_WITH_TIMEOUT(f.disconnects, 1, kPatienceMs);
        f.waitQuiet();

        QVERIFY(waveFiles().isEmpty());
        // Progress never completed, so no save was attempted.
        QVERIFY(!f.progressDone());
        // A link gone ends the busy display; otherwise it ends at its own
        // time-out. The list dialog ended that of the list.
        const int listShown = step == FaultRecordScript::List ? 0 : 1;
        // E.g. a silent list fault gives 0, while a dropped link after the list gives 1 + 1 = 2.
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")).size(),
                 listShown + (fault == FaultRecordScript::DropLink ? 1 : 0));
        QCOMPARE(f.tabText(), QStringLiteral("Tab"));

        // After a dropped link the bench must see the link down before reconnecting.
        if (fault == FaultRecordScript::DropLink) {
            QVERIFY(f.bench.peer.waitForLink(false));
            QVERIFY(f.connect());
        }
        f.recorder.clear();
        f.bench.clearRequests();
        // A clean upload afterwards must send the same requests as a fresh page, so the fault left
        // no state behind.
        QVERIFY(uploadWhole(f));
        QCOMPARE(f.bench.requests(), wholeUploadRequests(script, 7, true));
        QCOMPARE(waveFiles(), pickedTriple());
        using S = FaultRecordScript;
        // Only short answers at these steps leave a partial frame waiting, and the stream time-out
        // drops it with one warning; the others log none.
        const bool waited = fault == S::Short
            && QList<S::Step>{S::ChannelValues, S::AnalogNames, S::DigitalNames, S::GroupSelect, S::GroupValues}
                   .contains(step);
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Incomplete frame dropped:")), waited ? 1 : 0);
    }

    // --- opening a record ---

    void openShowsTheRecordInTheCurrentTab_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("base");
        QTest::newRow("a record of ours") << "ours" << "ours.cfg";
        // The .dat and .hdr are found by the last four characters replaced.
        QTest::newRow("a name not ending in .cfg") << "ours" << "ours.CFG";
        // The tab shows the file name as it is, with no shortcut.
        QTest::newRow("an \"&\" in the name") << "ours" << "M&N@[1]@20270203-040506-007.cfg";
        QTest::newRow("two of them") << "ours" << "A&B&C.cfg";
        QTest::newRow("a doubled one") << "ours" << "M&&N.cfg";
    }

    void openShowsTheRecordInTheCurrentTab()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, base);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The copy is named with the base's complete base name, e.g. "ours.CFG" is first copied as
        // ours.cfg and then renamed below.
        QString opened = copyTriple(fixtureName, dir.path(), QFileInfo(base).completeBaseName());
        if (!base.endsWith(QLatin1String(".cfg"))) {
            QVERIFY(QFile::rename(opened, dir.path() + "/" + base));
            opened = dir.path() + "/" + base;
        }
        // The wave folder must exist, since the open dialog is expected to start there.
        QVERIFY(QDir().mkpath(waveDir()));
        DFRViewWidget page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        auto* tabs = page.findChild<QTabWidget*>();
        // Three tabs with the middle one current show that only the current tab is replaced.
        page.addEmptyTab();
        page.addEmptyTab();
        tabs->setCurrentIndex(1);
        QPointer<QWidget> replaced = tabs->widget(1);
        ModalDriver user;
        // Queues the file choice that the open dialog will return.
        user.file(opened);
        tabAction(page, QStringLiteral("Open"))->trigger();
        QVERIFY(user.waitDone());

        QCOMPARE(user.lines(), QStringList{"file|DFR|cfg file (*.cfg)"});
        // With no stored folder the dialog starts in the wave folder.
        QCOMPARE(user.seen().at(0).folder, QDir(waveDir()).absolutePath());
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(viewerOf(page));
        QCOMPARE(viewerOf(page)->recordTitle(), opened);
        QCOMPARE(MarkupTexts::shownOnButton(tabs->tabText(1)), QFileInfo(opened).fileName());
        QVERIFY(QKeySequence::mnemonic(tabs->tabText(1)).isEmpty());
        QCOMPARE(tabs->tabToolTip(1), opened);
        QCOMPARE(tabs->tabIcon(1).pixmap(32).toImage(), iconImage32(":/icon/comtrade.png"));
        QTRY_VERIFY_WITH_TIMEOUT(replaced.isNull(), kPatienceMs);
        // The folder of the opened file is stored for the next open.
        QCOMPARE(SettingsManager::instance()->value(QStringLiteral("DFR/WaveDir")).toString(), dir.path());

        // The next opening starts in that folder.
        ModalDriver again;
        again.cancel();
        tabs->setCurrentIndex(0);
        tabAction(page, QStringLiteral("Open"))->trigger();
        QVERIFY(again.waitDone());
        QCOMPARE(again.seen().size(), 1);
        QCOMPARE(again.seen().at(0).folder, dir.path());
    }

    void aCancelledOpenChangesNothing()
    {
        // A stored folder is set so the dialog's starting folder can be seen to come from it.
        SettingsManager::instance()->setValue(QStringLiteral("DFR/WaveDir"), QStringLiteral("/tmp"));
        DFRViewWidget page;
        page.show();
        auto* tabs = page.findChild<QTabWidget*>();
        QPointer<QWidget> tab = tabs->widget(0);
        ModalDriver user;
        user.cancel();
        tabAction(page, QStringLiteral("Open"))->trigger();
        QVERIFY(user.waitDone());
        QCOMPARE(user.seen().size(), 1);
        QCOMPARE(user.seen().at(0).folder, QStringLiteral("/tmp"));
        // A short wait lets any deferred replacement happen before the tab is compared.
        QTest::qWait(100);
        QCOMPARE(tabs->widget(0), tab.data());
        QCOMPARE(SettingsManager::instance()->value(QStringLiteral("DFR/WaveDir")).toString(), QStringLiteral("/tmp"));
    }

    void aFailedOpenShowsTheReasonAndKeepsTheTab_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a binary data file") << "binary" << "Data file type BINARY is not supported.";
        QTest::newRow("no .dat") << "missing" << "The data file cannot be opened.";
    }

    void aFailedOpenShowsTheReasonAndKeepsTheTab()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The missing fixture has no files of its own, so the "ours" triple is copied under its
        // name and its .dat is removed.
        QString cfg = copyTriple(fixtureName, dir.path(), fixtureName);
        if (fixtureName == QLatin1String("missing")) {
            cfg = copyTriple(QStringLiteral("ours"), dir.path(), fixtureName);
            QVERIFY(QFile::remove(dir.path() + "/missing.dat"));
        }
        DFRViewWidget page;
        page.show();
        auto* tabs = page.findChild<QTabWidget*>();
        QPointer<QWidget> tab = tabs->widget(0);
        LogCapture log;
        ModalDriver user;
        // Choose the file, then acknowledge the error.
        user.file(cfg).ok();
        tabAction(page, QStringLiteral("Open"))->trigger();
        QVERIFY(user.waitForSeen(2));
        QVERIFY(user.waitDone());

        // The error text carries the loader's reason on its own line.
        QCOMPARE(user.lines().value(1),
                 ModalDriver::message("Error", "Failed to load COMTRADE data.\n" + reason, 10, "failure"));
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Failed to load COMTRADE data.")));
        QTest::qWait(100);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->widget(0), tab.data());
        // The folder is kept all the same.
        QCOMPARE(SettingsManager::instance()->value(QStringLiteral("DFR/WaveDir")).toString(), dir.path());
    }

    // --- saving ---

    void aWaveFolderThatCannotBeMadeIsAnError()
    {
        Fixture f;
        QVERIFY(f.ok);
        // A plain file is put where the wave folder should go, so creating the folder fails.
        QVERIFY(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord")));
        QFile blocker(waveDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        f.user.then(pickRow(1)).ok();
        f.upload();
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitDone());
        QCOMPARE(f.user.lines().value(1), ModalDriver::message("Error", "Unable to save wave files.", 10, "failure"));
        // Progress still completes; only the save fails.
        QVERIFY(f.progressDone());
        QVERIFY(QFileInfo(waveDir()).isFile());
        // The blocking file is all there is, so nothing else was created beside it.
        QCOMPARE(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord")).entryList(QDir::Files),
                 QStringList{"WaveFiles"});
        QCOMPARE(f.tabText(), QStringLiteral("Tab"));
    }

    void aWriteCutShortKeepsTheEarlierRecordWhole()
    {
        Fixture f(recordScript(2, 250, 100));
        QVERIFY(f.ok);
        QVERIFY(uploadWhole(f));
        QMap<QString, QByteArray> earlier;
        for (const QString& name : pickedTriple())
            earlier[name] = fileBytes(waveDir() + "/" + name);

        // The same record with other factors and values, saved while files
        // are limited to fewer bytes than its .dat holds: its .cfg would
        // fit.
        f.script([](FaultRecordScript& s) {
            // Doubling the reference and halving the values make the new record's bytes differ
            // from the saved ones.
            for (FaultRecordScript::Channel& c : s.channels) {
                c.reference *= 2;
                for (qint16& v : c.values)
                    v = qint16(v / 2);
            }
        });
        f.recorder.clear();
        f.user.then(pickRow(1)).ok();
        {
            // The limit holds only inside this block, so the file reads below are not affected by
            // it.
            FileSizeLimit limit(4000);
            QVERIFY(limit.isSet());
            f.upload();
            QVERIFY(f.user.waitForSeen(3));
            QVERIFY(f.user.waitDone());
        }
        // The third modal is the save error.
        QCOMPARE(f.user.lines().value(2), ModalDriver::message("Error", "Unable to save wave files.", 10, "failure"));
        QVERIFY(f.progressDone());
        // The earlier triple survives byte for byte.
        QCOMPARE(waveFiles(), pickedTriple());
        for (const QString& name : pickedTriple())
            QCOMPARE(fileBytes(waveDir() + "/" + name), earlier.value(name));
    }

    // A folder standing where the .hdr or the .cfg of the record goes: the
    // save fails, the earlier .dat (put in place first) and the rest of the
    // earlier record stay byte for byte, and nothing else is left in the
    // folder.
    void aFolderInPlaceOfAFileKeepsTheEarlierRecordWhole_data()
    {
        QTest::addColumn<int>("blocked"); // the entry of pickedTriple() that is a folder
        QTest::newRow("the .hdr") << 2;
        QTest::newRow("the .cfg") << 0;
    }

    void aFolderInPlaceOfAFileKeepsTheEarlierRecordWhole()
    {
        QFETCH(int, blocked);
        Fixture f(recordScript(2, 250, 100));
        QVERIFY(f.ok);
        QVERIFY(uploadWhole(f));
        const QString blockedName = pickedTriple().at(blocked);
        // One saved file is replaced by a folder of the same name.
        QVERIFY(QFile::remove(waveDir() + "/" + blockedName));
        QVERIFY(QDir(waveDir()).mkdir(blockedName));
        QMap<QString, QByteArray> earlier;
        for (const QString& name : waveFiles())
            earlier[name] = fileBytes(waveDir() + "/" + name);
        // The two remaining files are the earlier record as it now stands.
        QCOMPARE(earlier.size(), 2);

        f.script([](FaultRecordScript& s) {
            for (FaultRecordScript::Channel& c : s.channels) {
                for (qint16& v : c.values)
                    v = qint16(v / 2 + 1);
            }
        });
        f.recorder.clear();
        LogCapture log;
        f.user.then(pickRow(1)).ok();
        f.upload();
        QVERIFY(f.user.waitForSeen(3));
        QVERIFY(f.user.waitDone());
        QCOMPARE(f.user.lines().value(2), ModalDriver::message("Error", "Unable to save wave files.", 10, "failure"));
        QVERIFY(f.progressDone());
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Failed to open file for writing:")));
        QVERIFY(QFileInfo(waveDir() + "/" + blockedName).isDir());
        // waveFiles() lists only files, so the blocking folder does not appear; the same two files
        // remain, and nothing else.
        QCOMPARE(waveFiles(), QStringList(earlier.keys()));
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
            QCOMPARE(fileBytes(waveDir() + "/" + it.key()), it.value());
    }

    void writeFileWritesWholeOrReportsFailure()
    {
        DFRViewWidget page;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("note.txt"));
        LogCapture log;
        // false overwrites and true appends, e.g. "one\n" then an appended "two\n" gives
        // "one\ntwo\n".
        QVERIFY(page.writeFile(path, QStringLiteral("one\n"), false));
        QVERIFY(log.contains(QtInfoMsg, QStringLiteral("File content saved into file:")));
        QVERIFY(page.writeFile(path, QStringLiteral("two\n"), true));
        QCOMPARE(fileBytes(path), QByteArray("one\ntwo\n"));
        QVERIFY(page.writeFile(path, QStringLiteral("three\n"), false));
        QCOMPARE(fileBytes(path), QByteArray("three\n"));

        // Folders that do not exist are not created, so the write fails and is logged.
        QVERIFY(!page.writeFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x"), false));
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Failed to open file for writing:")));
        {
            FileSizeLimit limit(100);
            QVERIFY(limit.isSet());
            // 500 bytes cannot fit under a 100-byte limit.
            QVERIFY(!page.writeFile(path, QString(500, QLatin1Char('x')), false));
        }
        // The failed write leaves the earlier content as it was.
        QCOMPARE(fileBytes(path), QByteArray("three\n"));
        // Hidden files are listed too, so any leftover temporary file would appear here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"note.txt"});
    }

    void phaseOfChannel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phase");
        QTest::newRow("Ia") << "Ia" << "A";
        QTest::newRow("Ub") << "Ub" << "B";
        QTest::newRow("Uab") << "Uab" << "A";
        QTest::newRow("3I0") << "3I0" << "0";
        QTest::newRow("DC1") << "DC1" << "C";
        QTest::newRow("Iz1") << "Iz1" << "";
        QTest::newRow("Us") << "Us" << "B";
        QTest::newRow("It") << "It" << "C";
        QTest::newRow("Ix") << "Ix" << "0";
    }

    void phaseOfChannel()
    {
        QFETCH(QString, name);
        QFETCH(QString, phase);
        QCOMPARE(DFRViewWidget::phaseOfChannel(name), phase);
    }

    // --- the list model ---

    void listModel()
    {
        DFRListModel model;
        // The tester checks the model's consistency on every change and fails the test through
        // QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(), 0);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.appendRecord({"7", "2027/02/03 04:05:06.007"});
        model.appendRecord({"8", "2027/02/04 04:05:06.007"});
        QCOMPARE(inserted.size(), 2);
        // The second insert reports its first row as 1.
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("8"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("2027/02/04 04:05:06.007"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Upload"));
        // The model has no data for the edit role.
        QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fault Number"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fault Time"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Operation"));
        // Vertical headers count from 1, so row 1 shows 2.
        QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // Items can be selected but not edited.
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

// Runs the test class under the GUI test main; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
ZEVO_GUI_TEST_MAIN(TestDFRViewWidget)
#include "tst_dfrviewwidget.moc"
