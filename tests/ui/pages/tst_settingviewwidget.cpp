/*
 * Drives one settings page against a bench that links it to a scripted relay, by clicking its
 * buttons, answering its dialogs through a driver scripted before each click, and comparing the
 * frames the relay got with hex texts. Each test builds a PageFixture, seeds the relay's point
 * groups, connects, and usually uploads before it acts, since Download is disabled and refused
 * until an upload has filled the table. Data functions feed points, edits and expected texts to
 * their tests through QFETCH, and the helpers at the top shape points and read the model back.
 * Responders set on the peer delay, hold, replace or silence chosen replies to probe time-outs and
 * late answers.
 */
#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "Patience.h"
#include "PeerAsdu.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>

// A settings category page against the scripted relay over TCP: upload,
// download, the active group, what the page shows and the frames the relay
// received, byte for byte.

using Point = ScriptedRelay::SettingPoint;
using Points = QList<Point>;
// Registers the relay's point type and its list with the meta-type system, which QTest::addColumn
// and QFETCH need in order to carry them in the data rows below.
Q_DECLARE_METATYPE(Point)
Q_DECLARE_METATYPE(Points)

namespace {

using M = ModalDriver;
// Expected dialog lines in the form the driver records: the two prompts are given as literal
// texts, the messages are built through M::message from a title, a text, a number and a kind.
const QString kCodePrompt = QStringLiteral("code|Please enter the operation confirm code");
const QString kGroupDialog = QStringLiteral("dialog|Enter Setting Group|Group:");
const QString kInvalid =
    M::message("Error", "There are invalid new settings in the table. Please re-enter.", 10, "failure");
const QString kUploaded = M::message("Upload", "Upload successful", 3, "success");
const QString kDownloaded = M::message("Download", "Download successful", 3, "success");
const QString kDownloadFailed = M::message("Download", "Download failed", 10, "failure");
const QString kNothingToDownload =
    M::message("Download", "There are no settings to download. Please upload them first.", 10, "failure");
const QString kNotConnected =
    M::message("Not connected", "Not connected to the device yet. Please connect first.", 10, "warning");
// The two notes of reading the active group; their title keeps them apart from the category
// upload's kUploaded, whose text is almost the same.
const QString kActiveRead = M::message("Upload Active Group", "Upload Successful", 3, "success");
const QString kActiveReadFailed = M::message("Upload Active Group", "Upload Failed", 10, "failure");

// Each of these four helpers takes the point by value and returns the changed copy, so a wrapped
// call can sit inline in a Points list, as in malformed(wordPoint(...)).
Point withPrecisionText(Point point, const QString& text)
{
    point.precisionText = text;
    return point;
}

Point malformed(Point point)
{
    point.malformedRange = true;
    return point;
}

Point withoutValue(Point point)
{
    point.noValue = true;
    return point;
}

Point valueOnly(Point point)
{
    point.valueOnly = true;
    return point;
}

// Walks the settings of the model's group in table order and collects each type, for comparison
// with a data row's kinds column written with Setting::Float and the like.
QList<int> kindsOf(const SettingsGroupModel* model)
{
    QList<int> kinds;
    for (const Setting& setting : model->settingsGroup().settings())
        kinds << setting.type();
    return kinds;
}

// Same walk as kindsOf, collecting each setting's ioa; the fewer-values row, for instance, expects
// {1, 2, 1} here.
QList<int> entriesOf(const SettingsGroupModel* model)
{
    QList<int> entries;
    for (const Setting& setting : model->settingsGroup().settings())
        entries << setting.ioa();
    return entries;
}

// Lists the control-word buttons in this fixed order; isVisibleTo(&page) tells whether each would
// show once the page is shown, so the result does not depend on the page being on screen.
QStringList visibleWordButtons(const SettingViewWidget& page)
{
    QStringList names;
    for (const char* name : {"biButton", "boButton", "ledButton", "funcButton", "commButton"}) {
        if (page.findChild<QPushButton*>(QLatin1String(name))->isVisibleTo(&page))
            names << QLatin1String(name);
    }
    return names;
}

// The edits of a case: "row=text".
void applyEdits(PageFixture& f, const QStringList& edits)
{
    // Each edit is split at its first '=': the part before is read with toInt, so a row that is
    // not a number becomes 0, and section(sep, 1) runs to the last section, so a text containing
    // '=' stays whole. "0=1.5" types 1.5 into row 0.
    for (const QString& edit : edits) {
        const int row = edit.section(QLatin1Char('='), 0, 0).toInt();
        typeIntoCell(f.table(), f.newValueCell(row), edit.section(QLatin1Char('='), 1));
    }
}

// Builds count float points at consecutive entries from firstEntry, named F0, F1 and so on, each
// valued 1 in [0, 10] with 2 decimals; fillers(30, 1) covers entries 1 to 30, so a point appended
// after them lands in row 30. The entry is a uchar and wraps past 255.
Points fillers(int count, uchar firstEntry)
{
    Points points;
    for (int i = 0; i < count; ++i)
        points << floatPoint(uchar(firstEntry + i), QStringLiteral("F%1").arg(i), QStringLiteral("A"), 1, 0, 10, 2);
    return points;
}

// Download pressed and refused with the one note given: nothing sent,
// shown busy or written. A code prompt, were it asked, is cancelled rather
// than left open.
void expectDownloadRefused(PageFixture& f, const QString& note)
{
    // Only requests sent from here on are compared, and the cancel is queued before the click so
    // that a code prompt, if one appears, closes at once.
    f.bench.clearRequests();
    f.dialogs.cancel();
    click(f.button("downloadButton"));
    // Exactly one dialog is awaited; had a prompt come before the note, the recorded lines would
    // hold two entries and the comparison below would fail.
    QVERIFY(f.dialogs.waitForSeen(1));
    // The bench is drained before the checks that no request, busy text or relay write followed
    // the refusal.
    QVERIFY(f.bench.drain());
    QCOMPARE(f.dialogs.lines(), QStringList{note});
    QCOMPARE(f.requests(), QStringList());
    QCOMPARE(f.busy.texts("loading"), QStringList());
    QCOMPARE(f.bench.relay.settingWrites().size(), 0);
}

} // namespace

class TestSettingViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The English locale fixes the number format of the expected texts, such as 5.00 with a
        // point; the NF_MODE map gives the texts a Mode row shows, value 1 appearing as 1:On.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        G_nfMaps.insert(QStringLiteral("NF_MODE"), {QStringLiteral("0:Off"), QStringLiteral("1:On")});
    }

    void uploadAssemblesRows_data()
    {
        // Each row names the points the relay holds for group 0, the table texts after an upload
        // with the cells of a row joined by '|', the model's types and entries, and the
        // control-word buttons that show.
        QTest::addColumn<Points>("points");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<QStringList>("buttons");

        // Short names for the Setting types keep each kinds list on one line.
        const int F = Setting::Float, I = Setting::Integer, E = Setting::EnumType, B = Setting::Bitmask;
        // A float with 2 decimals gives a Float row shown as 5.00 with step 0.01; a word with unit
        // s gives an Integer; NF_MODE gives an enum shown as 1:On; BI, LED, LED1 and DO1 give
        // Bitmask rows in four hex digits over [0000, FFFF] with an empty unit; NFBI gives an
        // enum. Of these, BI and LED bring buttons.
        QTest::newRow("kinds by decimals and unit")
            << Points{floatPoint(1, "I>1", "A", 5, 0.5f, 100, 2), wordPoint(2, "T>1", "s", 300, 2, 0, 1000),
                      wordPoint(3, "Mode", "NF_MODE", 1, 2, 0, 1), wordPoint(4, "Inputs", "BI", 0x80, 2, 0, 65535),
                      wordPoint(5, "Lamps", "LED", 3, 2, 0, 65535), wordPoint(6, "Lamp 1", "LED1", 1, 2, 0, 65535),
                      wordPoint(7, "Out 1", "DO1", 2, 2, 0, 65535), wordPoint(8, "Trip", "NFBI", 0, 2, 0, 1)}
            << QStringList{"I>1|5.00|5.00|A|0.01|[0.50, 100.00]", "T>1|300|300|s|1|[0, 1000]",
                           "Mode|1:On|1:On||1|[0, 1]",   "Inputs|0080|0080||1|[0000, FFFF]",
                           "Lamps|0003|0003||1|[0000, FFFF]", "Lamp 1|0001|0001||1|[0000, FFFF]",
                           "Out 1|0002|0002||1|[0000, FFFF]", "Trip|0|0||1|[0, 1]"}
            << QList<int>{F, I, E, B, B, B, B, E} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
            << QStringList{"biButton", "ledButton"};
        // BO, FUNC and COMM words show their buttons in the order visibleWordButtons reads them,
        // while lower-case bo is no control word and stays an Integer that shows its unit.
        QTest::newRow("sheet kinds show their buttons")
            << Points{wordPoint(1, "W1", "BO", 1, 2, 0, 65535), wordPoint(2, "W2", "FUNC", 1, 2, 0, 65535),
                      wordPoint(3, "W3", "COMM", 1, 2, 0, 65535), wordPoint(4, "W4", "bo", 1, 2, 0, 65535)}
            << QStringList{"W1|0001|0001||1|[0000, FFFF]", "W2|0001|0001||1|[0000, FFFF]",
                           "W3|0001|0001||1|[0000, FFFF]", "W4|1|1|bo|1|[0, 65535]"}
            << QList<int>{B, B, B, I} << QList<int>{1, 2, 3, 4} << QStringList{"boButton", "funcButton", "commButton"};
        // LED1 and LED2 are Bitmask rows, yet with no LED row present no button shows and the
        // control-word box stays hidden.
        QTest::newRow("LED1 and LED2 rows without an LED row")
            << Points{wordPoint(1, "Lamp 1", "LED1", 1, 2, 0, 65535), wordPoint(2, "Lamp 2", "LED2", 2, 2, 0, 65535)}
            << QStringList{"Lamp 1|0001|0001||1|[0000, FFFF]", "Lamp 2|0002|0002||1|[0000, FFFF]"}
            << QList<int>{B, B} << QList<int>{1, 2} << QStringList();
        // The precision text overrides the decimals: 5,2 gives two decimals, while 2, 5,2,1 and
        // 5,x give Integer rows; P5 has no text and keeps its 3 decimals, shown as 7.000 with step
        // 0.001.
        QTest::newRow("precision texts")
            << Points{withPrecisionText(floatPoint(1, "P1", "A", 7, 0, 10, 0), "5,2"),
                      withPrecisionText(floatPoint(2, "P2", "A", 7, 0, 10, 0), "2"),
                      withPrecisionText(floatPoint(3, "P3", "A", 7, 0, 10, 0), "5,2,1"),
                      withPrecisionText(floatPoint(4, "P4", "A", 7, 0, 10, 0), "5,x"),
                      floatPoint(5, "P5", "A", 7, 0, 10, 3)}
            << QStringList{"P1|7.00|7.00|A|0.01|[0.00, 10.00]", "P2|7|7|A|1|[0, 10]", "P3|7|7|A|1|[0, 10]",
                           "P4|7|7|A|1|[0, 10]", "P5|7.000|7.000|A|0.001|[0.000, 10.000]"}
            << QList<int>{F, I, I, I, F} << QList<int>{1, 2, 3, 4, 5} << QStringList();
        // The malformed row B falls back to [0, 99999999], while A and C on either side keep their
        // own bounds.
        QTest::newRow("a malformed range gives its own row the open bounds")
            << Points{wordPoint(1, "A", "s", 1, 2, 0, 5), malformed(wordPoint(2, "B", "s", 1, 2, 0, 6)),
                      wordPoint(3, "C", "s", 1, 2, 0, 7)}
            << QStringList{"A|1|1|s|1|[0, 5]", "B|1|1|s|1|[0, 99999999]", "C|1|1|s|1|[0, 7]"}
            << QList<int>{I, I, I} << QList<int>{1, 2, 3} << QStringList();
        // C has a name but no value: it shows 0, and the model gives it entry 1 rather than 3.
        QTest::newRow("fewer values than names")
            << Points{wordPoint(1, "A", "s", 4, 2, 0, 5), wordPoint(2, "B", "s", 5, 2, 0, 6),
                      withoutValue(wordPoint(3, "C", "s", 6, 2, 0, 7))}
            << QStringList{"A|4|4|s|1|[0, 5]", "B|5|5|s|1|[0, 6]", "C|0|0|s|1|[0, 7]"} << QList<int>{I, I, I}
            << QList<int>{1, 2, 1} << QStringList();
        // D and E come as values alone: nameless rows with an empty unit, step 0.1 and [1.0, 1.0],
        // shown in one decimal, so 3.75 appears as 3.8.
        QTest::newRow("more values than names")
            << Points{wordPoint(1, "A", "s", 4, 2, 0, 5), wordPoint(2, "B", "s", 5, 2, 0, 6),
                      wordPoint(3, "C", "s", 6, 2, 0, 7), valueOnly(floatPoint(4, "D", "A", 2.5f, 0, 5, 2)),
                      valueOnly(floatPoint(5, "E", "A", 3.75f, 0, 5, 2))}
            << QStringList{"A|4|4|s|1|[0, 5]", "B|5|5|s|1|[0, 6]", "C|6|6|s|1|[0, 7]", "|2.5|2.5||0.1|[1.0, 1.0]",
                           "|3.8|3.8||0.1|[1.0, 1.0]"}
            << QList<int>{I, I, I, F, F} << QList<int>{1, 2, 3, 4, 5} << QStringList();
    }

    void uploadAssemblesRows()
    {
        QFETCH(Points, points);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, entries);
        QFETCH(QStringList, buttons);

        // Seeds group 0, uploads, and checks the upload frames, the table texts, the model's kinds
        // and entries and the visible buttons.
        PageFixture f;
        f.bench.relay.settingGroups[0] = points;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        QCOMPARE(f.requests(), uploadRequests(0));
        QCOMPARE(tableTexts(f.table()), rows);
        QCOMPARE(kindsOf(f.model()), kinds);
        QCOMPARE(entriesOf(f.model()), entries);
        QCOMPARE(visibleWordButtons(f.page), buttons);
        // The control-word box shows exactly when at least one of its buttons does.
        QCOMPARE(f.page.findChild<QGroupBox*>(QStringLiteral("controlWordBox"))->isVisibleTo(&f.page),
                 !buttons.isEmpty());
    }

    // The real busy time-out: an answer a second late still completes the upload.
    void uploadBusyAndNote()
    {
        // Device page 99 without protection; the read keyed readKey(3, 1) answers 1000 ms late,
        // well inside the 20000 ms the progress text reports.
        PageFixture f(99, false);
        f.bench.relay.settingGroups[99] = {floatPoint(1, "I>1", "A", 5, 0, 10, 2)};
        f.bench.relay.lateReadsMs[ScriptedRelay::readKey(3, 1)] = 1000;
        QVERIFY(f.connect());
        // Before any upload the table is empty, so Download is disabled.
        QVERIFY(!f.button("downloadButton")->isEnabled());
        QStringList enabledDuringNote;
        // The note's handler records which of the three buttons are enabled while the note is
        // open; the expected empty list shows none of them is until the note has been handled.
        f.dialogs.then(M::inspect(
            [&](QWidget*) {
                for (const char* name : {"downloadButton", "saveButton", "openButton"}) {
                    if (f.button(QLatin1String(name))->isEnabled())
                        enabledDuringNote << QLatin1String(name);
                }
            },
            M::pressOk()));
        click(f.button("uploadButton"));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines(), QStringList{kUploaded});
        QCOMPARE(enabledDuringNote, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(f.button("downloadButton")->isEnabled(), kPatienceMs);
        QVERIFY(f.button("saveButton")->isEnabled());
        QVERIFY(f.button("openButton")->isEnabled());
        // After the upload the first column can be resized by hand.
        QCOMPARE(f.table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(f.requests(), uploadRequests(99));
        // The upload uses a progress busy carrying its 20000 ms, five steps of 20 up to 100, a
        // single doneLoading and no plain loading busy.
        QCOMPARE(f.busy.texts("progressLoading"), QStringList{"progressLoading(Uploading...;20000)"});
        QCOMPARE(f.busy.texts("progressChange"),
                 (QStringList{"progressChange(20)", "progressChange(40)", "progressChange(60)", "progressChange(80)",
                              "progressChange(100)"}));
        QCOMPARE(f.busy.texts("doneLoading"), QStringList{"doneLoading()"});
        QCOMPARE(f.busy.texts("loading"), QStringList());
    }

    void uploadTimesOut()
    {
        // A 1000 ms busy time-out against a reply 2000 ms late: the upload ends with no note, no
        // rows, no doneLoading and Download still disabled.
        SettingViewTimes times;
        times.uploadMs = 1000;
        PageFixture f(0, true, times);
        f.bench.relay.settingGroups[0] = {floatPoint(1, "I>1", "A", 5, 0, 10, 2)};
        f.bench.relay.lateReadsMs[ScriptedRelay::readKey(3, 1)] = 2000;
        QVERIFY(f.connect());
        // Records the engine's signals so the test can tell when the late values have arrived.
        SignalRecorder engine(&f.bench.engine);
        click(f.button("uploadButton"));
        // The six frames of the upload are awaited before the late reply.
        QVERIFY(f.waitForRequests(6));
        // The late values have come, and the page has dropped them.
        QVERIFY(QTest::qWaitFor([&] { return !engine.texts(QStringLiteral("settingValueReady")).isEmpty(); },
                                kPatienceMs));
        QCOMPARE(f.dialogs.lines(), QStringList());
        QCOMPARE(f.model()->rowCount(), 0);
        // Nothing further was sent after the late values came in.
        QCOMPARE(f.requests(), uploadRequests(0));
        QCOMPARE(f.busy.texts("progressLoading"), QStringList{"progressLoading(Uploading...;1000)"});
        QCOMPARE(f.busy.texts("doneLoading"), QStringList());
        QVERIFY(!f.button("downloadButton")->isEnabled());

        // A later upload starts afresh.
        f.bench.relay.update([](ScriptedRelay& relay) { relay.lateReadsMs.clear(); });
        QVERIFY(f.upload());
        QCOMPARE(f.model()->rowCount(), 1);
    }

    // Only the page that started a chain drives it, even with the same group.
    void otherPagesStayOut()
    {
        PageFixture f(0, true);
        // Two pages built directly, one on group 90 and one on 99; their recorders catch any busy
        // signal that would reach them.
        SettingViewWidget ledPage(90, false);
        SettingViewWidget devicePage(99, false);
        SignalRecorder ledBusy(&ledPage);
        SignalRecorder deviceBusy(&devicePage);
        f.bench.relay.settingGroups[90] = {floatPoint(1, "L1", "A", 5, 0, 10, 2)};
        QVERIFY(f.connect());
        // Both extra pages are attached to the same bench as the main page.
        f.bench.attach(ledPage);
        f.bench.attach(devicePage);
        f.bench.attach(f.page); // a second call connects nothing twice
        // Switching the main page to 90 gives it the LED page's group, so the group number alone
        // cannot tell the pages apart.
        f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"))->setValue(90);
        QCOMPARE(f.page.settingGroup(), uchar(90));

        QVERIFY(f.upload());
        QCOMPARE(f.requests(), uploadRequests(90));
        QCOMPARE(f.model()->rowCount(), 1);

        // Group 90 is above 9: no group dialog; the write goes to 90.
        f.bench.clearRequests();
        // Code 37, then OK on the download note and on the note of the re-upload.
        f.dialogs.code("37").ok().ok();
        click(f.button("downloadButton"));
        QVERIFY(f.dialogs.waitForSeen(3));
        QCOMPARE(f.dialogs.lines(), (QStringList{kCodePrompt, kDownloaded, kUploaded}));
        const QStringList requests = f.requests();
        // Nine frames: the group select, whose last byte 5A is 90 in hex, the two writes, then the
        // six frames of the re-upload.
        QCOMPARE(requests.size(), 9);
        QCOMPARE(requests.first(), QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 5A"));
        QCOMPARE(requests.mid(3), uploadRequests(90));

        // Neither other page received rows or any busy signal from the main page's chain.
        QCOMPARE(ledPage.findChild<QTableView*>()->model()->rowCount(), 0);
        QCOMPARE(devicePage.findChild<QTableView*>()->model()->rowCount(), 0);
        for (const SignalRecorder* recorder : {&ledBusy, &deviceBusy}) {
            for (const char* name : {"loading", "progressLoading", "progressChange", "doneLoading"})
                QCOMPARE(recorder->texts(QLatin1String(name)), QStringList());
        }
    }

    void downloadFrames_data()
    {
        // Each row gives the page's group and protection, the points, the edits as row=text, the
        // group chosen in the group dialog or -1 when none is shown, the item part of the two
        // write frames, and the Value column after the re-upload. items begins with the count byte
        // the test also reads to expect two relay writes per item.
        QTest::addColumn<uchar>("group");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<Points>("points");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("chosenGroup");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("valuesAfter");

        // Row 0 becomes 1.5 and row 1 becomes 300; both items are written, then the re-upload
        // shows 1.50 and 300.
        QTest::newRow("float and integer rows")
            << uchar(0) << true
            << Points{floatPoint(5, "I>1", "A", 1, 0, 10, 2), wordPoint(6, "T>1", "s", 200, 2, 0, 1000)}
            << QStringList{"0=1.5", "1=300"} << 0 << "02 | 03 05 01 06 04 01 00 00 C0 3F | 03 06 01 03 02 01 2C 01"
            << QStringList{"1.50", "300"};
        // Choosing 2 in the dialog sends the select frame ending 02 and re-uploads group 2.
        QTest::newRow("another group from the dialog")
            << uchar(0) << true << Points{wordPoint(1, "T>1", "s", 200, 2, 0, 1000)} << QStringList{"0=301"} << 2
            << "01 | 03 01 01 03 02 01 2D 01" << QStringList{"301"};
        // -1 in two bytes goes out as FF FF, and the re-upload shows it as 65535.
        QTest::newRow("-1 in width 2") << uchar(0) << true << Points{wordPoint(1, "Offset", "s", 5, 2, -10, 10)}
                                       << QStringList{"0=-1"} << 0 << "01 | 03 01 01 03 02 01 FF FF"
                                       << QStringList{"65535"};
        // Width 1 puts one value byte on the wire: 200 is C8.
        QTest::newRow("width 1") << uchar(0) << true << Points{wordPoint(1, "N", "", 5, 1, 0, 255)}
                                 << QStringList{"0=200"} << 0 << "01 | 03 01 01 03 01 01 C8" << QStringList{"200"};
        // Width 4: 70000 is 0x00011170, sent low byte first as 70 11 01 00.
        QTest::newRow("width 4") << uchar(0) << true << Points{wordPoint(7, "Count", "", 5, 4, 0, 100000)}
                                 << QStringList{"0=70000"} << 0 << "01 | 03 07 01 03 04 01 70 11 01 00"
                                 << QStringList{"70000"};
        // With no edits all three rows are still written, the enum by its number and the control
        // word 0x1234 low byte first.
        QTest::newRow("unchanged rows are written too")
            << uchar(0) << true
            << Points{floatPoint(1, "A", "A", 2.5f, 0, 10, 2), wordPoint(2, "Mode", "NF_MODE", 1, 2, 0, 1),
                      wordPoint(3, "Word", "BO", 0x1234, 2, 0, 65535)}
            << QStringList() << 0
            << "03 | 03 01 01 06 04 01 00 00 20 40 | 03 02 01 03 02 01 01 00 | 03 03 01 03 02 01 34 12"
            << QStringList{"2.50", "1:On", "1234"};
        // The device's float as it came, whatever the decimals shown.
        QTest::newRow("untouched floats go out as received")
            << uchar(0) << true
            << Points{floatPoint(1, "I>1", "A", 1234.567f, 0, 10000, 2), floatPoint(2, "I>2", "A", 1.0f / 3, 0, 1, 3),
                      floatPoint(3, "I>3", "A", -103.217316f, -1000, 0, 1)}
            << QStringList() << 0
            << "03 | 03 01 01 06 04 01 25 52 9A 44 | 03 02 01 06 04 01 AB AA AA 3E | 03 03 01 06 04 01 44 6F CE C2"
            << QStringList{"1234.57", "0.333", "-103.2"};
        // Row C, which came without a value, is left out: the count is 02 although the table holds
        // three rows.
        QTest::newRow("rows without an entry from the device are not written")
            << uchar(0) << true
            << Points{wordPoint(1, "A", "s", 4, 2, 0, 5), wordPoint(2, "B", "s", 5, 2, 0, 6),
                      withoutValue(wordPoint(3, "C", "s", 6, 2, 0, 7))}
            << QStringList{"0=3"} << 0 << "02 | 03 01 01 03 02 01 03 00 | 03 02 01 03 02 01 05 00"
            << QStringList{"3", "5", "0"};
        // Page 99 without protection: no group dialog (-1), the target stays 99, no re-upload
        // follows, so valuesAfter is empty, and a restart busy comes after the download.
        QTest::newRow("device settings, no group dialog, restart")
            << uchar(99) << false << Points{floatPoint(1, "Addr", "", 1, 0, 10, 1)} << QStringList{"0=2.5"} << -1
            << "01 | 03 01 01 06 04 01 00 00 20 40" << QStringList();
    }

    void downloadFrames()
    {
        QFETCH(uchar, group);
        QFETCH(bool, protection);
        QFETCH(Points, points);
        QFETCH(QStringList, edits);
        QFETCH(int, chosenGroup);
        QFETCH(QString, items);
        QFETCH(QStringList, valuesAfter);

        PageFixture f(group, protection);
        f.bench.relay.settingGroups[group] = points;
        // target is the group the write goes to: the chosen one, or the page's own when no dialog
        // is shown. It is given the same points so that the re-upload finds rows.
        const uchar target = chosenGroup < 0 ? group : uchar(chosenGroup);
        f.bench.relay.settingGroups[target] = points;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        applyEdits(f, edits);
        QSpinBox* groupSpinBox = f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"));
        // The dialog offers 0, whatever group the page is on.
        if (chosenGroup >= 0)
            groupSpinBox->setValue(5);
        // Only the download's own frames and busy signals are compared from here.
        f.bench.clearRequests();
        f.busy.clear();

        // Scripted before the click: the code, then, when a dialog is expected, a check that it
        // offers 0 before the choice, then OK on each note.
        f.dialogs.code("37");
        if (chosenGroup >= 0) {
            f.dialogs.then(M::inspect([](QWidget* dialog) { QCOMPARE(dialog->findChild<QSpinBox*>()->value(), 0); },
                                      M::chooseGroup(chosenGroup)));
        }
        f.dialogs.ok().ok();
        click(f.button("downloadButton"));
        // A protection page with the group dialog shows four dialogs: code, group, download note,
        // upload note. Without the group dialog there is one fewer, and page 99, having no upload
        // note, shows the code prompt and download note alone.
        const int notes = protection ? 4 : 3;
        QVERIFY(f.dialogs.waitForSeen(chosenGroup >= 0 ? notes : notes - 1));
        QStringList expectedNotes{kCodePrompt};
        if (chosenGroup >= 0)
            expectedNotes << kGroupDialog;
        expectedNotes << kDownloaded;
        if (protection)
            expectedNotes << kUploaded;
        QCOMPARE(f.dialogs.lines(), expectedNotes);

        // The select frame ends with the target as two upper-case hex digits, 99 giving 63 and 2
        // giving 02.
        const QString select =
            QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 %1").arg(target, 2, 16, QLatin1Char('0')).toUpper();
        // The same items go out twice, first under F9 and then under FA; the relay's writes are
        // checked below to follow that order.
        QStringList expected{select, hexText(hex("0A 81 28 03 FE F9 01 " + items)),
                             hexText(hex("0A 81 28 03 FE FA 02 " + items))};
        if (protection)
            expected << uploadRequests(target);
        // QTRY is needed as the re-upload's frames come after the notes have been handled.
        QTRY_COMPARE_WITH_TIMEOUT(f.requests(), expected, kPatienceMs);
        // Both the page and its spin box move to the target group.
        QCOMPARE(f.page.settingGroup(), target);
        QCOMPARE(groupSpinBox->value(), int(target));
        // The relay read every item of both steps by its own GDD.
        const QList<ScriptedRelay::SettingWrite> writes = f.bench.relay.settingWrites();
        // Two writes per item: hex(items).at(0) is the count byte, so 02 gives 4 writes.
        QCOMPARE(writes.size(), 2 * int(uchar(hex(items).at(0))));
        for (const ScriptedRelay::SettingWrite& write : writes)
            QVERIFY(write.readable);
        QCOMPARE(writes.first().inf, uchar(0xF9));
        QCOMPARE(writes.last().inf, uchar(0xFA));

        if (protection) {
            // Protection: the Values come from the re-upload, a single download busy runs at 30000
            // ms, and doneLoading fires for the download and the re-upload.
            QStringList values;
            for (int row = 0; row < f.model()->rowCount(); ++row)
                values << f.model()->index(row, SettingsGroupModel::ValueColumn).data().toString();
            QCOMPARE(values, valuesAfter);
            QCOMPARE(f.busy.texts("loading"), QStringList{"loading(Downloading...;30000)"});
        } else {
            // Page 99: the restart busy follows at 15000 ms, and the relay now holds the written
            // 2.5.
            QTRY_COMPARE_WITH_TIMEOUT(f.busy.texts("loading"),
                         (QStringList{"loading(Downloading...;30000)", "loading(Restarting...;15000)"}), kPatienceMs);
            QCOMPARE(f.bench.relay.settingGroups.value(99).first().value, 2.5f);
        }
        QCOMPARE(f.busy.texts("doneLoading").size(), protection ? 2 : 1);
    }

    void downloadRefusedBeforeTheCode_data()
    {
        // The point of each row sits at entry 50 after 30 fillers and becomes invalid through the
        // edit, or through its width alone when the edit is empty.
        QTest::addColumn<Point>("point");
        QTest::addColumn<QString>("edit");

        // FFFF is above the word's maximum of 255.
        QTest::newRow("red control word") << wordPoint(50, "Word", "BO", 1, 2, 0, 255) << "FFFF";
        QTest::newRow("beyond width 2") << malformed(wordPoint(50, "Count", "s", 1, 2, 0, 0)) << "70000";
        // -32769 is above the point's minimum yet below -32768, the least value two signed bytes
        // hold.
        QTest::newRow("below width 2") << wordPoint(50, "Count", "s", 1, 2, -40000, 10) << "-32769";
        // Widths 5 and 8 are refused with no edit at all.
        QTest::newRow("width 5") << wordPoint(50, "Count", "s", 1, 5, 0, 10) << "";
        QTest::newRow("width 8") << wordPoint(50, "Count", "s", 1, 8, 0, 10) << "";
        // In range, but the write would leave it out.
        QTest::newRow("edited row without an entry") << withoutValue(wordPoint(50, "Count", "s", 1, 2, 0, 10))
                                                     << "3";
    }

    // Refused like a red cell: before the code prompt, scrolled to the row.
    void downloadRefusedBeforeTheCode()
    {
        QFETCH(Point, point);
        QFETCH(QString, edit);
        PageFixture f(0, true);
        // Thirty fillers put the tested point in row 30, out of view once the table is scrolled to
        // the top.
        f.bench.relay.settingGroups[0] = fillers(30, 1) << point;
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        if (!edit.isEmpty())
            typeIntoCell(f.table(), f.newValueCell(30), edit);
        f.table()->scrollToTop();
        QVERIFY(!isCellVisible(f.table(), f.newValueCell(30)));
        expectDownloadRefused(f, kInvalid);
        // The refusal has scrolled row 30 into view.
        QVERIFY(isCellVisible(f.table(), f.newValueCell(30)));
    }

    // After an upload that failed or is still running, the table is empty
    // while Download stays enabled: nothing is written, nothing restarted.
    void downloadWithNothingToWrite_data()
    {
        QTest::addColumn<uchar>("group");
        QTest::addColumn<int>("uploadMs");
        // With 20000 ms the second upload is still pending during the short wait; with 1500 ms it
        // has timed out by the 2000 ms wait.
        QTest::newRow("protection, upload unanswered") << uchar(0) << 20000;
        QTest::newRow("protection, upload timed out") << uchar(0) << 1500;
        QTest::newRow("device settings, upload unanswered") << uchar(99) << 20000;
    }

    void downloadWithNothingToWrite()
    {
        QFETCH(uchar, group);
        QFETCH(int, uploadMs);
        SettingViewTimes times;
        times.uploadMs = uploadMs;
        // Group 0 is set up as a protection page and group 99 as a device page.
        PageFixture f(group, group == 0, times);
        f.bench.relay.settingGroups[group] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        QVERIFY(f.connect());
        // A first upload fills the table and enables Download; the read of the second upload is
        // then silenced.
        QVERIFY(f.upload());
        f.bench.relay.update([](ScriptedRelay& relay) { relay.silentReads << ScriptedRelay::readKey(3, 1); });
        f.bench.clearRequests();
        click(f.button("uploadButton"));
        QVERIFY(f.waitForRequests(6));
        QCOMPARE(f.requests(), uploadRequests(group));
        // Waits past the time-out (1500 + 500 ms), or just 100 ms while the 20000 ms busy still
        // runs.
        QTest::qWait(uploadMs < 20000 ? uploadMs + 500 : 100);
        // The second upload has cleared the table, yet Download stays enabled from the first.
        QCOMPARE(f.model()->rowCount(), 0);
        QVERIFY(f.button("downloadButton")->isEnabled());
        f.busy.clear();
        expectDownloadRefused(f, kNothingToDownload);
    }

    // Rows in the table, but none of them with an entry of the device (an
    // answer of values without their entries): there is nothing to write,
    // so nothing is asked, sent or restarted.
    void downloadOfRowsWithoutEntries()
    {
        PageFixture f;
        f.bench.relay.settingGroups[0] = {wordPoint(1, "A", "s", 4, 2, 0, 5), wordPoint(2, "B", "s", 5, 2, 0, 6)};
        // The values read is silenced before connecting, so the relay sends nothing for it.
        f.bench.relay.silentReads << ScriptedRelay::readKey(3, 1);
        QVERIFY(f.connect());
        f.bench.clearRequests();
        f.dialogs.ok();
        click(f.button("uploadButton"));
        QVERIFY(f.waitForRequests(6));
        QCOMPARE(f.requests(), uploadRequests(0));
        // Emitted by the test in place of the silenced reply, with an empty second argument beside
        // the values 4 and 5; the table then shows both rows.
        emit f.bench.engine.settingValueReady(0, {}, {"4", "5"}, 2);
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines(), QStringList{kUploaded});
        QCOMPARE(tableTexts(f.table()), QStringList({"A|4|4|s|1|[0, 5]", "B|5|5|s|1|[0, 6]"}));
        QVERIFY(f.button("downloadButton")->isEnabled());
        f.dialogs.clear();
        f.busy.clear();
        expectDownloadRefused(f, kNothingToDownload);
    }

    // A second upload, of another group, shows the control-word buttons of
    // that group alone; none while it runs.
    void secondUploadShowsItsOwnButtons_data()
    {
        QTest::addColumn<Points>("second");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("another kind") << Points{wordPoint(1, "W", "FUNC", 1, 2, 0, 65535)}
                                      << QStringList{"funcButton"};
        QTest::newRow("no control word") << Points{wordPoint(1, "T>1", "s", 200, 2, 0, 1000)} << QStringList();
    }

    void secondUploadShowsItsOwnButtons()
    {
        QFETCH(Points, second);
        QFETCH(QStringList, buttons);
        PageFixture f(0, true);
        // Group 1 holds a BO and an LED word, so its upload shows both buttons.
        f.bench.relay.settingGroups[1] = {wordPoint(1, "Outputs", "BO", 1, 2, 0, 65535),
                                          wordPoint(2, "Lamps", "LED", 2, 2, 0, 65535)};
        f.bench.relay.settingGroups[2] = second;
        QVERIFY(f.connect());
        auto* groupSpinBox = f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"));
        auto* box = f.page.findChild<QGroupBox*>(QStringLiteral("controlWordBox"));
        groupSpinBox->setValue(1);
        QVERIFY(f.upload());
        QCOMPARE(visibleWordButtons(f.page), (QStringList{"boButton", "ledButton"}));

        groupSpinBox->setValue(2);
        f.bench.clearRequests();
        f.dialogs.ok();
        click(f.button("uploadButton"));
        // Checked straight after the click while the second upload runs: the first group's buttons
        // and the box are already hidden.
        QCOMPARE(visibleWordButtons(f.page), QStringList());
        QVERIFY(!box->isVisibleTo(&f.page));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines(), QStringList{kUploaded});
        QCOMPARE(f.requests(), uploadRequests(2));
        QCOMPARE(visibleWordButtons(f.page), buttons);
        QCOMPARE(box->isVisibleTo(&f.page), !buttons.isEmpty());
    }

    // What the device answers to each step, on the protection page (which
    // uploads again) and on another page (which asks for the restart).
    void downloadDeviceAnswers_data()
    {
        // confirm and execute are the relay's answers to the F9 and FA writes; requestCount counts
        // the select frame, each write sent, and six more for a re-upload.
        QTest::addColumn<uchar>("group");
        QTest::addColumn<int>("confirm");
        QTest::addColumn<int>("execute");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<int>("requestCount");
        QTest::addColumn<QStringList>("loading");
        QTest::addColumn<QString>("newValue");

        using A = ScriptedRelay::WriteAnswer;
        const QStringList downloading{"loading(Downloading...;30000)"};
        const QStringList restarting{"loading(Downloading...;30000)", "loading(Restarting...;15000)"};
        // A refusal at either step shows the failure note and, on protection, re-uploads, which
        // puts back 200; a refused confirmation sends no FA write, hence 8 rather than 9.
        QTest::newRow("confirmation refused") << uchar(0) << int(A::Refuse) << int(A::Accept)
                                              << QStringList{kDownloadFailed, kUploaded} << 8 << downloading << "200";
        QTest::newRow("execution refused") << uchar(0) << int(A::Accept) << int(A::Refuse)
                                           << QStringList{kDownloadFailed, kUploaded} << 9 << downloading << "200";
        // With no answer there is no note and no doneLoading, and the edited 250 stays.
        QTest::newRow("execution unanswered") << uchar(0) << int(A::Accept) << int(A::Silent) << QStringList() << 3
                                              << downloading << "250";
        QTest::newRow("confirmation unanswered") << uchar(0) << int(A::Silent) << int(A::Accept) << QStringList()
                                                 << 2 << downloading << "250";
        // Acknowledged as if executed: the execution write never went out.
        QTest::newRow("confirmation acknowledged") << uchar(0) << int(A::Acknowledge) << int(A::Accept)
                                                   << QStringList() << 2 << downloading << "250";
        // On page 99 a refusal still brings the restart busy but no re-upload, so 250 remains; an
        // acknowledged confirmation brings no restart.
        QTest::newRow("device settings, confirmation refused")
            << uchar(99) << int(A::Refuse) << int(A::Accept) << QStringList{kDownloadFailed} << 2 << restarting
            << "250";
        QTest::newRow("device settings, execution refused")
            << uchar(99) << int(A::Accept) << int(A::Refuse) << QStringList{kDownloadFailed} << 3 << restarting
            << "250";
        QTest::newRow("device settings, confirmation acknowledged")
            << uchar(99) << int(A::Acknowledge) << int(A::Accept) << QStringList() << 2 << downloading << "250";
    }

    void downloadDeviceAnswers()
    {
        QFETCH(uchar, group);
        QFETCH(int, confirm);
        QFETCH(int, execute);
        QFETCH(QStringList, notes);
        QFETCH(int, requestCount);
        QFETCH(QStringList, loading);
        QFETCH(QString, newValue);

        const bool protection = group == 0;
        PageFixture f(group, protection);
        f.bench.relay.settingGroups[group] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        // The edit 250 tells a re-upload, which puts back 200, apart from none.
        typeIntoCell(f.table(), f.newValueCell(0), QStringLiteral("250"));
        // Set after the upload so the upload itself is answered normally.
        f.bench.relay.update([&](ScriptedRelay& relay) {
            relay.confirmAnswer = ScriptedRelay::WriteAnswer(confirm);
            relay.executeAnswer = ScriptedRelay::WriteAnswer(execute);
        });
        f.bench.clearRequests();
        f.busy.clear();

        // Protection pages ask for the group after the code; page 99 does not.
        QStringList prompts{kCodePrompt};
        f.dialogs.code("37");
        if (protection) {
            prompts << kGroupDialog;
            f.dialogs.group(0);
        }
        f.dialogs.ok().ok();
        click(f.button("downloadButton"));
        QVERIFY(f.dialogs.waitForSeen(prompts.size() + notes.size()));
        QVERIFY(f.waitForRequests(requestCount));
        // Nothing more: no further write, note or upload, nor one on its way.
        QTest::qWait(notes.isEmpty() ? 1000 : 200);
        QVERIFY(f.bench.drain());
        QCOMPARE(f.dialogs.lines(), prompts + notes);
        QCOMPARE(f.requests().size(), requestCount);
        QCOMPARE(f.busy.texts("loading"), loading);
        // doneLoading comes once per finished busy: none when the device stays silent, two on
        // protection for the download and the re-upload, one otherwise.
        QCOMPARE(f.busy.texts("doneLoading").size(), notes.isEmpty() ? 0 : protection ? 2 : 1);
        // Only the protection page's re-upload replaces the New Value.
        QCOMPARE(f.newValueCell(0).data().toString(), newValue);
    }

    // A confirmation that arrives after the busy time-out writes nothing.
    void lateConfirmationWritesNothing()
    {
        SettingViewTimes times;
        // A 1000 ms download busy against a confirmation held back 2000 ms.
        times.downloadMs = 1000;
        PageFixture f(99, false, times);
        f.bench.relay.settingGroups[99] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        const RelayPeer::Responder answers = f.bench.relay.responder();
        // Wraps the relay's responder: replies to any request whose byte 5 is F9 are delayed 2000
        // ms, and the size check keeps short requests from being read past their end.
        f.bench.peer.setResponder([answers](const QByteArray& request) {
            QList<PeerReply> replies = answers(request);
            if (request.size() > 5 && uchar(request.at(5)) == 0xF9) {
                for (PeerReply& reply : replies)
                    reply.delayMs = 2000;
            }
            return replies;
        });
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.bench.clearRequests();
        SignalRecorder engine(&f.bench.engine);
        // The code alone is scripted: page 99 shows no group dialog, and no note follows the
        // time-out.
        f.dialogs.code("37");
        click(f.button("downloadButton"));
        // The select frame and the F9 write.
        QVERIFY(f.waitForRequests(2));
        // The confirmation has come, late; the page writes nothing on it.
        QVERIFY(QTest::qWaitFor(
            [&] { return !engine.texts(QStringLiteral("settingDownloadCheckReady")).isEmpty(); }, kPatienceMs));
        QVERIFY(f.bench.drain());
        QCOMPARE(f.requests().size(), 2);
        QCOMPARE(f.dialogs.lines(), QStringList{kCodePrompt});
        QCOMPARE(f.busy.texts("loading"), QStringList{"loading(Downloading...;1000)"});
    }

    void promptsCancelled_data()
    {
        // steps is the script the dialog driver follows; seen is what it must have recorded.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("seen");

        QTest::newRow("code prompt cancelled") << QStringList{"cancel"} << QStringList{kCodePrompt};
        // A wrong code brings the failure message, and OK on it ends the download with no second
        // prompt.
        QTest::newRow("wrong code, then cancelled")
            << QStringList{"wrong:73", "ok"}
            << QStringList{kCodePrompt,
                           M::message("Code Verification", "Incorrect code, please try again!", 10, "failure")};
        QTest::newRow("group dialog cancelled") << QStringList{"code:37", "cancel"}
                                                << QStringList{kCodePrompt, kGroupDialog};
    }

    // A cancelled prompt ends the download with no message and sends nothing.
    void promptsCancelled()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, seen);
        PageFixture f(0, true);
        f.bench.relay.settingGroups[0] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        f.bench.clearRequests();
        f.busy.clear();
        f.dialogs.script(steps);
        click(f.button("downloadButton"));
        QVERIFY(f.dialogs.waitDone());
        QVERIFY(f.bench.drain());
        QCOMPARE(f.dialogs.lines(), seen);
        QCOMPARE(f.requests(), QStringList());
        QCOMPARE(f.busy.texts("loading"), QStringList());
    }

    // A protection group above 9 set in the spin box goes out without the dialog.
    void protectionGroupAboveNine()
    {
        PageFixture f(0, true);
        f.bench.relay.settingGroups[12] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        QVERIFY(f.connect());
        f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"))->setValue(12);
        QVERIFY(f.upload());
        QCOMPARE(f.requests(), uploadRequests(12));
        f.bench.clearRequests();
        f.dialogs.code("37").ok().ok();
        click(f.button("downloadButton"));
        QVERIFY(f.dialogs.waitForSeen(3));
        QCOMPARE(f.dialogs.lines(), (QStringList{kCodePrompt, kDownloaded, kUploaded}));
        // The select frame ends 0C, which is 12 in hex.
        QCOMPARE(f.requests().first(), QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 0C"));
    }

    void notConnected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("upload") << "uploadButton";
        QTest::newRow("upload active group") << "uploadActiveGroupButton";
    }

    void notConnected()
    {
        QFETCH(QString, button);
        PageFixture f(0, true);
        // Shown but never connected.
        f.page.show();
        f.dialogs.ok();
        click(f.button(button));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines(), QStringList{kNotConnected});
        QCOMPARE(f.busy.texts("loading"), QStringList());
        QCOMPARE(f.busy.texts("progressLoading"), QStringList());
    }

    void switchActiveGroupNotConnected()
    {
        PageFixture f(0, true);
        f.page.show();
        // The code is asked before the connection is checked, so the code prompt precedes the
        // not-connected note.
        f.dialogs.code("37").ok();
        click(f.button("switchActiveGroupButton"));
        QVERIFY(f.dialogs.waitDone());
        QCOMPARE(f.dialogs.lines(), (QStringList{kCodePrompt, kNotConnected}));
    }

    // A second read after one of group 4: a failed one keeps the 4.
    void activeGroupRead_data()
    {
        // cause is set as the relay's activeGroupCause: with 0x2A, groups 0 to 7 are read and
        // shown, while 0x2B, groups 8 and 200, and a non-numeric answer fail and leave the 4 of
        // the first read.
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("answer"); // in place of the relay's, when given
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("shown");

        QTest::newRow("read") << 0x2A << 2 << QString() << kActiveRead << 2;
        QTest::newRow("group 0") << 0x2A << 0 << QString() << kActiveRead << 0;
        QTest::newRow("group 7") << 0x2A << 7 << QString() << kActiveRead << 7;
        QTest::newRow("invalid data") << 0x2B << 2 << QString() << kActiveReadFailed << 4;
        QTest::newRow("group 8") << 0x2A << 8 << QString() << kActiveReadFailed << 4;
        QTest::newRow("group 200") << 0x2A << 200 << QString() << kActiveReadFailed << 4;
        QTest::newRow("a text, not a number") << 0x2A << 2 << "0A 81 2A 03 FE F1 12 01 00 03 01 01 01 01 41"
                                              << kActiveReadFailed << 4;
    }

    void activeGroupRead()
    {
        QFETCH(int, cause);
        QFETCH(int, active);
        QFETCH(QString, answer);
        QFETCH(QString, note);
        QFETCH(int, shown);
        PageFixture f(0, true);
        // The first read puts 4 into the spin box that each case starts from.
        f.bench.relay.setActiveSettingGroup(4);
        QVERIFY(f.connect());
        QSpinBox* activeGroup = f.page.findChild<QSpinBox*>(QStringLiteral("activeGroupSpinBox"));
        f.dialogs.ok();
        click(f.button("uploadActiveGroupButton"));
        QVERIFY(f.dialogs.waitDone());
        QCOMPARE(f.dialogs.lines(), QStringList{kActiveRead});
        QCOMPARE(activeGroup->value(), 4);
        f.dialogs.clear();
        f.bench.clearRequests();
        f.busy.clear();

        f.bench.relay.update([&](ScriptedRelay& relay) { relay.activeGroupCause = uchar(cause); });
        f.bench.relay.setActiveSettingGroup(uchar(active));
        // When an answer is given, it replaces every reply of the peer.
        if (!answer.isEmpty())
            f.bench.peer.setResponder([answer](const QByteArray&) { return QList<PeerReply>{{hex(answer), 0}}; });
        f.dialogs.ok();
        click(f.button("uploadActiveGroupButton"));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines(), QStringList{note});
        QCOMPARE(activeGroup->value(), shown);
        // A single read frame; its busy is a plain loading at 30000 ms, ended once.
        QCOMPARE(f.requests(), QStringList{"15 81 2A 03 FE F1 12 01 00 03 01"});
        QCOMPARE(f.busy.texts("loading"), QStringList{"loading(Uploading...;30000)"});
        QCOMPARE(f.busy.texts("doneLoading"), QStringList{"doneLoading()"});
    }

    void activeGroupSwitch_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("answered"); // the group the answer names in place of the chosen one, when not -1
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("shown");

        // The note of a refused switch; each refused case then reads the active group, which the
        // relay holds as 1.
        const QString refused = M::message(
            "Switch Active Group", "Failed to switch the active group, which has not been set before.", 10, "failure");
        // Choosing 3 writes a frame ending 03, and the spin box shows 3.
        QTest::newRow("switched") << 3 << -1
                                  << QStringList{M::message("Switch Active Group", "Switch active group successful", 3,
                                                            "success")}
                                  << QStringList{"0A 81 28 03 FE FA 1E 01 00 03 01 03 01 01 03"} << 3;
        // The test gives settings to group 3 alone; choosing 5 expects the refusal, then the read
        // frame, and shows 1.
        QTest::newRow("refused, then read")
            << 5 << -1 << QStringList{refused, kActiveRead}
            << QStringList{"0A 81 28 03 FE FA 1E 01 00 03 01 03 01 01 05", "15 81 2A 03 FE F1 12 01 00 03 01"} << 1;
        // No group the spin box could show: a failure, and the device is asked.
        QTest::newRow("answer names group 9")
            << 3 << 9 << QStringList{refused, kActiveRead}
            << QStringList{"0A 81 28 03 FE FA 1E 01 00 03 01 03 01 01 03", "15 81 2A 03 FE F1 12 01 00 03 01"} << 1;
    }

    void activeGroupSwitch()
    {
        QFETCH(int, chosen);
        QFETCH(int, answered);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, requests);
        QFETCH(int, shown);
        PageFixture f(0, true);
        f.bench.relay.settingGroups[3] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        f.bench.relay.setActiveSettingGroup(1);
        // When answered is given, the reply to a request with 1E at byte 6 is replaced by a
        // generic answer naming that group; every other request gets the relay's replies.
        if (answered >= 0) {
            const RelayPeer::Responder answers = f.bench.relay.responder();
            const QByteArray switched = PeerAsdu::generic(0x28, ScriptedRelay::kAddress, 0xFA, 0x1E,
                                                          {PeerAsdu::unsignedValue(0, 3, 1, quint32(answered), 1)});
            f.bench.peer.setResponder([answers, switched](const QByteArray& request) {
                if (request.size() > 6 && uchar(request.at(6)) == 0x1E)
                    return QList<PeerReply>{{switched, 0}};
                return answers(request);
            });
        }
        QVERIFY(f.connect());
        // Code 37, the chosen group, then OK on each note.
        f.dialogs.code("37").group(chosen).ok().ok();
        click(f.button("switchActiveGroupButton"));
        QVERIFY(f.dialogs.waitForSeen(2 + notes.size()));
        QCOMPARE(f.dialogs.lines(), QStringList({kCodePrompt, kGroupDialog}) + notes);
        QTRY_COMPARE_WITH_TIMEOUT(f.requests(), requests, kPatienceMs);
        QCOMPARE(f.page.findChild<QSpinBox*>(QStringLiteral("activeGroupSpinBox"))->value(), shown);
        // The first busy is the download one at 30000 ms.
        QCOMPARE(f.busy.texts("loading").first(), QStringLiteral("loading(Downloading...;30000)"));
    }

    // A connect or disconnect ends the running chain: a late answer of the
    // link before drives nothing.
    void setConnectedEndsTheChain_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("state");
        // A download chain whose link is dropped or restarted, and an upload chain whose link is
        // restarted.
        QTest::newRow("download, disconnected") << "downloadButton" << false;
        QTest::newRow("download, connected again") << "downloadButton" << true;
        QTest::newRow("upload, connected again") << "uploadButton" << true;
    }

    void setConnectedEndsTheChain()
    {
        QFETCH(QString, button);
        QFETCH(bool, state);
        PageFixture f(99, false);
        f.bench.relay.settingGroups[99] = {wordPoint(1, "T>1", "s", 200, 2, 0, 1000)};
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        // The group confirmation comes late: held until the test lets it go.
        struct Held
        {
            QMutex mutex;
            QList<PeerReply> replies;
        };
        const auto held = std::make_shared<Held>(); // shared with the peer's thread
        const RelayPeer::Responder answers = f.bench.relay.responder();
        // Holds back the relay's replies to the frame with FA at byte 5 and 05 at byte 6, the
        // group select, which both upload and download send first; the final request list holds it
        // alone.
        f.bench.peer.setResponder([answers, held](const QByteArray& request) {
            QList<PeerReply> replies = answers(request);
            if (request.size() > 6 && uchar(request.at(5)) == 0xFA && uchar(request.at(6)) == 0x05) {
                QMutexLocker lock(&held->mutex);
                held->replies << replies;
                return QList<PeerReply>();
            }
            return replies;
        });
        f.bench.clearRequests();
        f.busy.clear();
        SignalRecorder engine(&f.bench.engine);
        const bool download = button == QLatin1String("downloadButton");
        if (download)
            f.dialogs.code("37");
        click(f.button(button));
        // The select frame is out; wait until its replies have been held.
        QVERIFY(f.waitForRequests(1));
        QVERIFY(QTest::qWaitFor(
            [&] {
                QMutexLocker lock(&held->mutex);
                return !held->replies.isEmpty();
            },
            kPatienceMs));
        // The link state changes while the chain waits on the select answer.
        f.page.setConnected(state);
        QList<PeerReply> late;
        {
            // The replies are copied under the lock and sent outside it.
            QMutexLocker lock(&held->mutex);
            late = held->replies;
        }
        f.bench.peer.sendReplies(late);
        // The late answer does reach the engine, so any silence after it is the page's doing.
        QVERIFY(QTest::qWaitFor([&] { return !engine.texts(QStringLiteral("settingGroupCheckReady")).isEmpty(); },
                                kPatienceMs));
        // Nothing follows the late confirmation.
        QVERIFY(f.bench.drain());
        // Only the select frame, ending 63, which is 99 in hex.
        QCOMPARE(f.requests(), QStringList{"0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 63"});
        QCOMPARE(f.dialogs.lines(), download ? QStringList{kCodePrompt} : QStringList());
        QCOMPARE(f.busy.texts("doneLoading"), QStringList());
        QCOMPARE(f.busy.texts("progressChange"), QStringList());
        QCOMPARE(f.model()->rowCount(), 0);
    }

    void setConnectedClears_data()
    {
        QTest::addColumn<bool>("state");
        QTest::newRow("connected") << true;
        QTest::newRow("disconnected") << false;
    }

    void setConnectedClears()
    {
        QFETCH(bool, state);
        PageFixture f(0, true);
        f.bench.relay.settingGroups[0] = {wordPoint(1, "Word", "BO", 1, 2, 0, 65535)};
        QVERIFY(f.connect());
        QVERIFY(f.upload());
        // Save is enabled only once the upload is complete; waiting for it makes sure the page is
        // fully loaded before the switch.
        QTRY_VERIFY_WITH_TIMEOUT(f.button("saveButton")->isEnabled(), kPatienceMs);
        QVERIFY(f.page.findChild<QGroupBox*>(QStringLiteral("controlWordBox"))->isVisible());
        // A group chosen before the switch must survive it.
        f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"))->setValue(4);

        // Either state clears the table, disables the three buttons, hides the control words, and
        // leaves Upload enabled and the group spin box at 4.
        f.page.setConnected(state);
        QCOMPARE(f.model()->rowCount(), 0);
        for (const char* name : {"downloadButton", "saveButton", "openButton"})
            QVERIFY(!f.button(QLatin1String(name))->isEnabled());
        QVERIFY(f.button("uploadButton")->isEnabled());
        QVERIFY(!f.page.findChild<QGroupBox*>(QStringLiteral("controlWordBox"))->isVisible());
        QCOMPARE(visibleWordButtons(f.page), QStringList());
        QCOMPARE(f.page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"))->value(), 4);
    }

    void spinBoxes_data()
    {
        QTest::addColumn<uchar>("group");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("readOnly");
        // A protection page chooses its group by hand up to 90; the device and LED pages show
        // their fixed group read-only, with a maximum of 99.
        QTest::newRow("protection") << uchar(0) << true << 90 << false;
        QTest::newRow("device") << uchar(99) << false << 99 << true;
        QTest::newRow("LED") << uchar(90) << false << 99 << true;
    }

    void spinBoxes()
    {
        QFETCH(uchar, group);
        QFETCH(bool, protection);
        QFETCH(int, maximum);
        QFETCH(bool, readOnly);
        // Built alone, with no bench or connection.
        SettingViewWidget page(group, protection);
        auto* spinBox = page.findChild<QSpinBox*>(QStringLiteral("groupSpinBox"));
        QCOMPARE(spinBox->value(), int(group));
        QCOMPARE(spinBox->maximum(), maximum);
        QCOMPARE(spinBox->isReadOnly(), readOnly);
        auto* active = page.findChild<QSpinBox*>(QStringLiteral("activeGroupSpinBox"));
        // Only protection pages have the active-group spin box and its read button.
        QCOMPARE(active != nullptr, protection);
        QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("uploadActiveGroupButton")) != nullptr, protection);
        if (active) {
            // The active group starts at -1, its minimum, with 7 as its maximum, and cannot be
            // edited.
            QCOMPARE(active->value(), -1);
            QCOMPARE(active->minimum(), -1);
            QCOMPARE(active->maximum(), 7);
            QVERIFY(active->isReadOnly());
        }
    }
};

// Supplies main for this QObject test class; the moc include after it is needed because a Q_OBJECT
// class is declared in this .cpp file.
ZEVO_GUI_TEST_MAIN(TestSettingViewWidget)
#include "tst_settingviewwidget.moc"
