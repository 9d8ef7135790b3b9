/*
 * Drives a settings page through its Save and Open buttons, checking the workbooks Save writes and
 * how Open handles workbooks that a Python process builds with openpyxl. Each test makes its own
 * PageFixture and loads a relay setting group through prepare. It queues answers for the modal
 * dialogs on the fixture's driver, clicks a button, then compares the recorded dialog lines with
 * prebuilt message strings. The table's new-value column is read back both as text and as red
 * background. Several tests end by checking that the recorded relay requests are still empty after
 * Open, Save or a refused Download.
 */
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileSizeLimit.h"
#include "GuiTestMain.h"
#include "Patience.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"
#include "WorkbookDump.h"

#include <QColor>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Save and Open of a settings page: workbooks written by the page are read
// back with openpyxl; the workbooks it opens are made by openpyxl.

namespace {

using M = ModalDriver;
// The same invalid-settings text is titled Open when Open loads bad values and Error when Download
// refuses them, so the two strings are kept apart.
const QString kInvalidOnOpen =
    M::message("Open", "There are invalid new settings in the table. Please re-enter.", 10, "failure");
const QString kInvalidOnDownload =
    M::message("Error", "There are invalid new settings in the table. Please re-enter.", 10, "failure");
const QString kModified =
    M::message("Save", "The new settings have been modified. Please download them before saving.", 10, "failure");
const QString kOpened = M::message("Open", "Open success.", 3, "success");
const QString kNamesDiffer = M::message("Open", "Setting names do not match.", 10, "failure");

// A settings workbook as Save lays it out: title row, header row, then one
// row per entry of rows (Name, Value, Unit, Precision), numbers as numeric
// cells and texts as text cells.
bool makeWorkbook(const QString& path, const QVariantList& rows)
{
    // Rows travel as JSON on stdin, so a C++ number stays a number and a string stays a string.
    // This is how the "numeric cells" row gets numeric cells while the others get text cells.
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(rows)).toJson(QJsonDocument::Compact);
    // The title row carries the sheet title and the device model that prepare and initTestCase
    // give the page, as in a workbook that Save writes.
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "book = openpyxl.Workbook()\n"
        "sheet = book.active\n"
        "sheet.title = 'PROT SET'\n"
        "sheet.append(['PROT SET', 'ZR301'])\n"
        "sheet.append(['Name', 'Value', 'Unit', 'Precision', 'Value Range'])\n"
        "for row in json.loads(sys.stdin.read()):\n"
        "    sheet.append(row)\n"
        "book.save(sys.argv[1])\n");
    QProcess python;
    // The script runs through -c with the target path as its only argument. If the interpreter
    // cannot start within kPatienceMs, the workbook counts as not made.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForStarted(kPatienceMs))
        return false;
    python.write(json);
    // Closing stdin ends sys.stdin.read() in the script; without it the script would wait for
    // input until the timeout.
    python.closeWriteChannel();
    // Success needs both a timely finish and exit code 0, so a missing openpyxl module or a failed
    // save makes the caller's QVERIFY fail.
    return python.waitForFinished(kPatienceMs) && python.exitCode() == 0;
}

// Takes away the upper bound of a point so that a very large value is not marked red by range
// alone; floatBeyondSinglePrecision relies on this.
ScriptedRelay::SettingPoint infiniteMaximum(ScriptedRelay::SettingPoint point)
{
    point.max = std::numeric_limits<float>::infinity();
    return point;
}

// Four rows whose saved forms differ: I>1 shows two decimals, T>1 a plain integer, Mode its
// NF_MODE text and Word four hex digits. The expected workbook cells in saveAndOpenAgain show
// this.
QList<ScriptedRelay::SettingPoint> standardGroup()
{
    return {floatPoint(1, "I>1", "A", 5, 0, 100, 2), wordPoint(2, "T>1", "s", 300, 2, 0, 5000),
            wordPoint(3, "Mode", "NF_MODE", 0, 2, 0, 3), wordPoint(4, "Word", "BO", 1, 2, 0, 65535)};
}

// Display text of each row's new-value cell, in row order.
QStringList newValueTexts(const PageFixture& f)
{
    QStringList texts;
    for (int row = 0; row < f.model()->rowCount(); ++row)
        texts << f.newValueCell(row).data().toString();
    return texts;
}

// Rows whose new-value cell is painted red, in ascending order. A cell without background data
// fails canConvert and is skipped.
QList<int> redRows(const PageFixture& f)
{
    QList<int> rows;
    for (int row = 0; row < f.model()->rowCount(); ++row) {
        const QVariant background = f.newValueCell(row).data(Qt::BackgroundRole);
        if (background.canConvert<QColor>() && qvariant_cast<QColor>(background) == QColor(Qt::red))
            rows << row;
    }
    return rows;
}

} // namespace

// Slots share only the temporary folder and the folder catcher; each builds its own PageFixture,
// so page state never leaks between tests or data rows.
class TestSettingViewWorkbook : public QObject
{
    Q_OBJECT

private:
    // The title becomes the sheet name, the title cell and the start of the suggested file name.
    // The upload is skipped if connect fails. Requests are cleared either way, so later request
    // checks see only what the test itself caused.
    bool prepare(PageFixture& f, const QList<ScriptedRelay::SettingPoint>& points = standardGroup())
    {
        f.page.setTitle(QStringLiteral("PROT SET"));
        f.bench.relay.settingGroups[0] = points;
        const bool uploaded = f.connect() && f.upload();
        f.bench.clearRequests();
        return uploaded;
    }

    // Clicks Open and picks the file; the driver answers the note.
    void open(PageFixture& f, const QString& path)
    {
        // Two answers are queued: the file dialog, then the OK on the result message. This is why
        // two seen dialogs are awaited.
        f.dialogs.then(ModalDriver::fillFile(path)).then(ModalDriver::pressOk());
        click(f.button(QStringLiteral("openButton")));
        QVERIFY(f.dialogs.waitForSeen(2));
    }

    // Files are named per test or per data tag, so the shared folder never holds two workbooks
    // that one test could mistake for its own.
    QTemporaryDir m_dir;
    FolderCatcher m_folders;

private slots:
    void initTestCase()
    {
        // A fixed English locale makes formatted values such as 5.00 and the parsing of comma and
        // point inputs comparable with literal texts.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Gives the Mode row's NF_MODE unit its texts 0:Off and 1:On. Mode's range reaches 3, but
        // only 0 and 1 have texts.
        G_nfMaps.insert(QStringLiteral("NF_MODE"), {QStringLiteral("0:Off"), QStringLiteral("1:On")});
        QVERIFY(m_dir.isValid());
        // The model ends up in cell B1 of saved workbooks and in the suggested file name after the
        // title.
        setDeviceModel(QStringLiteral("ZR301"));
    }

    void saveAndOpenAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("with the extension") << "round.xlsx";
        // Typed without an extension: the check after the save proves that .xlsx was added and
        // that no bare file was written.
        QTest::newRow("without: the filter's is added") << "round-bare";
    }

    void saveAndOpenAgain()
    {
        QFETCH(QString, typed);
        PageFixture f;
        QVERIFY(prepare(f));
        // completeBaseName turns "round.xlsx" into "round" and leaves "round-bare" as it is, so
        // both rows expect <dir>/<base>.xlsx.
        const QString path = m_dir.filePath(QFileInfo(typed).completeBaseName() + QStringLiteral(".xlsx"));
        m_folders.opened.clear();
        // Before the path is filled in, the dialog's title and its preselected name (title, model,
        // then an underscore) are checked.
        f.dialogs.then(ModalDriver::inspect(
                           [](QWidget* dialog) {
                               QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Excel File"));
                               QVERIFY(qobject_cast<QFileDialog*>(dialog)->selectedFiles().first().contains(
                                   QStringLiteral("PROT SET_ZR301_")));
                           },
                           ModalDriver::fillFile(m_dir.filePath(typed))))
            .then(ModalDriver::pressOk());
        click(f.button(QStringLiteral("saveButton")));
        QVERIFY(f.dialogs.waitForSeen(2));
        QCOMPARE(f.dialogs.lines(), savedDialogLines("SettingViewWidget", path));
        // After a successful save the page asks to open the folder that holds the file; the check
        // waits up to kPatienceMs.
        QTRY_COMPARE_WITH_TIMEOUT(m_folders.opened, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())}, kPatienceMs);

        if (m_dir.filePath(typed) != path)
            QVERIFY(!QFile::exists(m_dir.filePath(typed)));
        const WorkbookDump dump = WorkbookDump::read(path);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"PROT SET"});
        // Row 1 holds the title and model with C1 empty, row 2 the header, and then one row per
        // point. A value follows its precision, for example 5 with 0.01 shows as 5.00. Mode shows
        // its text and no unit, and Word shows four hex digits with a hex range.
        const QStringList expected{"PROT SET", "ZR301", "",
                                   "Name", "Value", "Unit", "Precision", "Value Range",
                                   "I>1", "5.00", "A", "0.01", "[0.00, 100.00]",
                                   "T>1", "300", "s", "1", "[0, 5000]",
                                   "Mode", "0:Off", "", "1", "[0, 3]",
                                   "Word", "0001", "", "1", "[0000, FFFF]"};
        QStringList cells;
        for (const char* reference : {"A1", "B1", "C1"})
            cells << dump.value(QLatin1String(reference)).toString();
        for (int row = 2; row <= 6; ++row) {
            for (const char* column : {"A", "B", "C", "D", "E"})
                cells << dump.value(QLatin1String(column) + QString::number(row)).toString();
        }
        QCOMPARE(cells, expected);
        // No column exists beyond Value Range.
        QVERIFY(!dump.cells.contains(QStringLiteral("F2")));

        f.dialogs.clear();
        open(f, path);
        QCOMPARE(f.dialogs.lines(), (QStringList{"file|Open Excel File|Excel Files (*.xlsx)", kOpened}));
        // Reopening the file just saved brings back the uploaded values, so no row counts as
        // modified.
        QCOMPARE(f.model()->firstModifiedIndex(), QModelIndex());
        QCOMPARE(newValueTexts(f), (QStringList{"5.00", "300", "0:Off", "0001"}));
    }

    void saveRefusedWhileModified()
    {
        PageFixture f;
        // Thirty-one points in total, so row 30 lies below the visible part of the table.
        QVERIFY(prepare(f, QList<ScriptedRelay::SettingPoint>() << floatPoint(1, "I>1", "A", 5, 0, 100, 2)
                               << [] {
                                      QList<ScriptedRelay::SettingPoint> rest;
                                      for (int i = 0; i < 30; ++i)
                                          rest << wordPoint(uchar(2 + i), QStringLiteral("W%1").arg(i), "s", 1, 2, 0, 9);
                                      return rest;
                                  }()));
        // Typing into the last row makes it modified. Scrolling back to the top then lets the
        // final visibility check prove that the refused Save scrolled to that row.
        typeIntoCell(f.table(), f.newValueCell(30), QStringLiteral("4"));
        f.table()->scrollToTop();
        f.dialogs.then(ModalDriver::pressOk());
        click(f.button(QStringLiteral("saveButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QTest::qWait(100);
        QCOMPARE(f.dialogs.lines(), QStringList{kModified});
        QVERIFY(isCellVisible(f.table(), f.newValueCell(30)));
    }

    // A cancelled file dialog ends Save or Open with no message.
    void fileDialogCancelled_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        QTest::newRow("Save") << "saveButton" << "file|Save Excel File|Excel Files (*.xlsx)";
        QTest::newRow("Open") << "openButton" << "file|Open Excel File|Excel Files (*.xlsx)";
    }

    void fileDialogCancelled()
    {
        QFETCH(QString, button);
        QFETCH(QString, line);
        PageFixture f;
        QVERIFY(prepare(f));
        const QStringList before = newValueTexts(f);
        // The file dialog is rejected. Only its own line may appear, with no message afterwards,
        // and the values must stay as they were.
        f.dialogs.cancel();
        click(f.button(button));
        QVERIFY(f.dialogs.waitDone());
        // Gives any late message time to show, so that the one-line comparison would catch it.
        QTest::qWait(200);
        QCOMPARE(f.dialogs.lines(), QStringList{line});
        QCOMPARE(newValueTexts(f), before);
    }

    // A failed write leaves the earlier file whole and says so.
    void saveFails()
    {
        PageFixture f;
        QVERIFY(prepare(f));
        const QString path = m_dir.filePath(QStringLiteral("full.xlsx"));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        f.dialogs.then(ModalDriver::fillFile(path)).then(ModalDriver::pressOk()).then(ModalDriver::pressOk());
        {
            // The write is made to fail only while this object lives. The scope closes before the
            // earlier file is read back.
            FileSizeLimit limit(1000);
            QVERIFY(limit.isSet());
            click(f.button(QStringLiteral("saveButton")));
            QVERIFY(f.dialogs.waitForSeen(3));
        }
        QCOMPARE(f.dialogs.seen().at(1).kind, QStringLiteral("message"));
        QVERIFY(f.dialogs.seen().at(1).text.endsWith(
            QStringLiteral("full.xlsx already exists.\nDo you want to replace it?")));
        QCOMPARE(f.dialogs.lines().at(2),
                 M::message("Save", "Failed to save the file. Please check if the file is currently open or in use.",
                            10, "failure"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The failed save left the earlier bytes in place.
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    void openTexts_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("newValues");
        QTest::addColumn<QList<int>>("red");

        // The uploaded values, which a refused Open keeps.
        const QStringList unchanged{"5.00", "300", "0:Off", "0001"};
        // Row helper: Name, Value, an empty Unit and Precision.
        const auto row = [](const QVariant& name, const QVariant& value, const QVariant& precision) {
            return QVariant(QVariantList{name, value, QString(), precision});
        };
        // Both separators are accepted. "1,25" in the float row shows 1.25, "1.234" in the integer
        // row shows 1234, and "3: label" keeps only 3 because 3 has no NF_MODE text.
        QTest::newRow("comma and point")
            << QVariantList{row("I>1", "1,25", "0.01"), row("T>1", "1.234", "1"), row("Mode", "3: label", "1"),
                            row("Word", "00FF", "1")}
            << kOpened << QStringList{"1.25", "1234", "3", "00FF"} << QList<int>();
        QTest::newRow("point and comma")
            << QVariantList{row("I>1", "1.25", "0.01"), row("T>1", "1,234", "1"), row("Mode", "1:On", "1"),
                            row("Word", "ff", "1")}
            << kOpened << QStringList{"1.25", "1234", "1:On", "00FF"} << QList<int>();
        // Numeric cells work too. Numeric 10 in the control word shows as 0010, not 000A.
        QTest::newRow("numeric cells")
            << QVariantList{row("I>1", 1.5, 0.01), row("T>1", 42, 1), row("Mode", 1, 1), row("Word", 10, 1)}
            << kOpened << QStringList{"1.50", "42", "1:On", "0010"} << QList<int>();
        QTest::newRow("text that does not convert")
            << QVariantList{row("I>1", "abc", "0.01"), row("T>1", "300", "1"), row("Mode", "0", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"abc", "300", "0:Off", "0001"} << QList<int>{0};
        // Each failing case puts the text in the cell as written and turns exactly the listed rows
        // red.
        QTest::newRow("nan and inf")
            << QVariantList{row("I>1", "nan", "0.01"), row("T>1", "inf", "1"), row("Mode", "0", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"nan", "inf", "0:Off", "0001"} << QList<int>{0, 1};
        QTest::newRow("enumeration and control word that do not convert")
            << QVariantList{row("I>1", "5", "0.01"), row("T>1", "300", "1"), row("Mode", "x: label", "1"),
                            row("Word", "00FG", "1")}
            << kInvalidOnOpen << QStringList{"5.00", "300", "x: label", "00FG"} << QList<int>{2, 3};
        QTest::newRow("negative enumeration")
            << QVariantList{row("I>1", "5", "0.01"), row("T>1", "300", "1"), row("Mode", "-3", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"5.00", "300", "-3", "0001"} << QList<int>{2};
        QTest::newRow("negative control word")
            << QVariantList{row("I>1", "5", "0.01"), row("T>1", "300", "1"), row("Mode", "0", "1"),
                            row("Word", "-1", "1")}
            << kInvalidOnOpen << QStringList{"5.00", "300", "0:Off", "-1"} << QList<int>{3};
        QTest::newRow("empty value")
            << QVariantList{row("I>1", QString(), "0.01"), row("T>1", "300", "1"), row("Mode", "0", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"", "300", "0:Off", "0001"} << QList<int>{0};
        // Each name-mismatch case, including a blank name that stops the rows early, leaves every
        // value unchanged and no row red.
        QTest::newRow("a name differs")
            << QVariantList{row("I>1", "1", "0.01"), row("T>2", "1", "1"), row("Mode", "1", "1"),
                            row("Word", "1", "1")}
            << kNamesDiffer << unchanged << QList<int>();
        QTest::newRow("one row more")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row("Mode", "1", "1"),
                            row("Word", "1", "1"), row("Extra", "1", "1")}
            << kNamesDiffer << unchanged << QList<int>();
        QTest::newRow("one row less")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row("Mode", "1", "1")}
            << kNamesDiffer << unchanged << QList<int>();
        QTest::newRow("an empty name ends the rows")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row(QString(), "1", "1"),
                            row("Word", "1", "1")}
            << kNamesDiffer << unchanged << QList<int>();
    }

    void openTexts()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, note);
        QFETCH(QStringList, newValues);
        QFETCH(QList<int>, red);

        PageFixture f;
        QVERIFY(prepare(f));
        // One workbook per data tag, so no row reads another row's file.
        const QString path = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
        QVERIFY(makeWorkbook(path, rows));
        open(f, path);
        QCOMPARE(f.dialogs.lines().at(1), note);
        QCOMPARE(newValueTexts(f), newValues);
        QCOMPARE(redRows(f), red);

        // What Open loaded is only New Values: a red one is refused before
        // the code prompt, a changed one refuses Save.
        f.dialogs.clear();
        f.dialogs.ok();
        // Red rows must stop Download before the code prompt. Changed but valid values must stop
        // Save. Unchanged values need no click. In every case no request reaches the relay.
        if (!red.isEmpty()) {
            click(f.button(QStringLiteral("downloadButton")));
            QVERIFY(f.dialogs.waitForSeen(1));
            QCOMPARE(f.dialogs.lines().first(), kInvalidOnDownload);
        } else if (newValues != QStringList{"5.00", "300", "0:Off", "0001"}) {
            click(f.button(QStringLiteral("saveButton")));
            QVERIFY(f.dialogs.waitForSeen(1));
            QCOMPARE(f.dialogs.lines().first(), kModified);
        }
        QCOMPARE(f.requests(), QStringList());
    }

    void openNotAWorkbook()
    {
        PageFixture f;
        QVERIFY(prepare(f));
        const QString path = m_dir.filePath(QStringLiteral("broken.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes start like a zip archive but are no workbook. Open must fail and leave nothing
        // modified.
        file.write("PK not really");
        file.close();
        open(f, path);
        QCOMPARE(f.dialogs.lines().at(1),
                 M::message("Open", "Failed to open the file. Please check if the file is currently open or in use.",
                            10, "failure"));
        QCOMPARE(f.model()->firstModifiedIndex(), QModelIndex());
    }

    // A value beyond the single-precision range in a row without an upper
    // bound is not red, and the write frame cannot carry it.
    void floatBeyondSinglePrecision()
    {
        PageFixture f;
        // With no upper bound, 1e39 is not red even though it exceeds the largest single-precision
        // float. Download must still refuse it and send nothing.
        QVERIFY(prepare(f, {infiniteMaximum(floatPoint(1, "I>1", "A", 5, 0, 100, 2))}));
        const QString path = m_dir.filePath(QStringLiteral("huge.xlsx"));
        QVERIFY(makeWorkbook(path, QVariantList{QVariant(QVariantList{"I>1", "1e39", "A", "0.01"})}));
        open(f, path);
        QCOMPARE(f.dialogs.lines().at(1), kOpened);
        QCOMPARE(redRows(f), QList<int>());
        f.dialogs.clear();
        f.dialogs.ok();
        click(f.button(QStringLiteral("downloadButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines().first(), kInvalidOnDownload);
        QCOMPARE(f.requests(), QStringList());
    }
};

ZEVO_GUI_TEST_MAIN(TestSettingViewWorkbook)
#include "tst_settingviewworkbook.moc"
