#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileSizeLimit.h"
#include "GuiTestMain.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"
#include "WorkbookDump.h"

#include <QColor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFile>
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

const QString kInvalidOnOpen = QStringLiteral("Open: There are invalid new settings in the table. Please re-enter.");
const QString kSaved = QStringLiteral(
    "Save: The file was saved successfully. Do you want to open the folder containing the file?\n%1");

// A settings workbook as Save lays it out: title row, header row, then one
// row per entry of rows (Name, Value, Unit, Precision), numbers as numeric
// cells and texts as text cells.
bool makeWorkbook(const QString& path, const QVariantList& rows)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(rows)).toJson(QJsonDocument::Compact);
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
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForStarted())
        return false;
    python.write(json);
    python.closeWriteChannel();
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

ScriptedRelay::SettingPoint infiniteMaximum(ScriptedRelay::SettingPoint point)
{
    point.max = std::numeric_limits<float>::infinity();
    return point;
}

QList<ScriptedRelay::SettingPoint> standardGroup()
{
    return {floatPoint(1, "I>1", "A", 5, 0, 100, 2), wordPoint(2, "T>1", "s", 300, 2, 0, 5000),
            wordPoint(3, "Mode", "NF_MODE", 0, 2, 0, 3), wordPoint(4, "Word", "BO", 1, 2, 0, 65535)};
}

QStringList newValueTexts(const PageFixture& f)
{
    QStringList texts;
    for (int row = 0; row < f.model()->rowCount(); ++row)
        texts << f.newValueCell(row).data().toString();
    return texts;
}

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

class TestSettingViewWorkbook : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private:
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
        f.dialogs.then(DialogDriver::chooseFile(path)).then(DialogDriver::pressOk());
        clickButton(f.button(QStringLiteral("openButton")));
        QVERIFY(f.dialogs.waitForSeen(2));
    }

    QTemporaryDir m_dir;
    QList<QUrl> m_opened;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        G_nfMaps.insert(QStringLiteral("NF_MODE"), {QStringLiteral("0:Off"), QStringLiteral("1:On")});
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        QVERIFY(m_dir.isValid());
        setDeviceModel(QStringLiteral("ZR301"));
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void saveAndOpenAgain()
    {
        PageFixture f;
        QVERIFY(prepare(f));
        const QString path = m_dir.filePath(QStringLiteral("round.xlsx"));
        m_opened.clear();
        f.dialogs.then(DialogDriver::inspect(
                           [](QWidget* dialog) {
                               QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Excel File"));
                               QVERIFY(qobject_cast<QFileDialog*>(dialog)->selectedFiles().first().contains(
                                   QStringLiteral("PROT SET_ZR301_")));
                           },
                           DialogDriver::chooseFile(path)))
            .then(DialogDriver::pressOk());
        clickButton(f.button(QStringLiteral("saveButton")));
        QVERIFY(f.dialogs.waitForSeen(2));
        QCOMPARE(f.dialogs.seen().at(1), kSaved.arg(path));
        QTRY_COMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});

        const WorkbookDump dump = WorkbookDump::read(path);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"PROT SET"});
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
        QVERIFY(!dump.cells.contains(QStringLiteral("F2")));

        f.dialogs.clear();
        open(f, path);
        QCOMPARE(f.dialogs.seen().at(1), QStringLiteral("Open: Open success."));
        QCOMPARE(f.model()->firstModifiedIndex(), QModelIndex());
        QCOMPARE(newValueTexts(f), (QStringList{"5.00", "300", "0:Off", "0001"}));
    }

    void saveRefusedWhileModified()
    {
        PageFixture f;
        QVERIFY(prepare(f, QList<ScriptedRelay::SettingPoint>() << floatPoint(1, "I>1", "A", 5, 0, 100, 2)
                               << [] {
                                      QList<ScriptedRelay::SettingPoint> rest;
                                      for (int i = 0; i < 30; ++i)
                                          rest << wordPoint(uchar(2 + i), QStringLiteral("W%1").arg(i), "s", 1, 2, 0, 9);
                                      return rest;
                                  }()));
        typeIntoCell(f.table(), f.newValueCell(30), QStringLiteral("4"));
        f.table()->scrollToTop();
        f.dialogs.then(DialogDriver::pressOk());
        clickButton(f.button(QStringLiteral("saveButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QTest::qWait(100);
        QCOMPARE(f.dialogs.seen(),
                 QStringList{"Save: The new settings have been modified. Please download them before saving."});
        QVERIFY(isCellVisible(f.table(), f.newValueCell(30)));
    }

    void saveCancelled()
    {
        PageFixture f;
        QVERIFY(prepare(f));
        f.dialogs.then(DialogDriver::pressCancel());
        clickButton(f.button(QStringLiteral("saveButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QTest::qWait(200);
        QCOMPARE(f.dialogs.seen().size(), 1);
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
        f.dialogs.then(DialogDriver::chooseFile(path)).then(DialogDriver::pressOk()).then(DialogDriver::pressOk());
        {
            FileSizeLimit limit(1000);
            QVERIFY(limit.isSet());
            clickButton(f.button(QStringLiteral("saveButton")));
            QVERIFY(f.dialogs.waitForSeen(3));
        }
        QVERIFY(f.dialogs.seen().at(1).endsWith(QStringLiteral("full.xlsx already exists.\nDo you want to replace it?")));
        QCOMPARE(f.dialogs.seen().at(2),
                 QStringLiteral("Save: Failed to save the file. Please check if the file is currently open or in use."));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    void openTexts_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("newValues");
        QTest::addColumn<QList<int>>("red");

        const QStringList unchanged{"5.00", "300", "0:Off", "0001"};
        const auto row = [](const QVariant& name, const QVariant& value, const QVariant& precision) {
            return QVariant(QVariantList{name, value, QString(), precision});
        };
        QTest::newRow("comma and point")
            << QVariantList{row("I>1", "1,25", "0.01"), row("T>1", "1.234", "1"), row("Mode", "3: label", "1"),
                            row("Word", "00FF", "1")}
            << "Open: Open success." << QStringList{"1.25", "1234", "3", "00FF"} << QList<int>();
        QTest::newRow("point and comma")
            << QVariantList{row("I>1", "1.25", "0.01"), row("T>1", "1,234", "1"), row("Mode", "1:On", "1"),
                            row("Word", "ff", "1")}
            << "Open: Open success." << QStringList{"1.25", "1234", "1:On", "00FF"} << QList<int>();
        QTest::newRow("numeric cells")
            << QVariantList{row("I>1", 1.5, 0.01), row("T>1", 42, 1), row("Mode", 1, 1), row("Word", 10, 1)}
            << "Open: Open success." << QStringList{"1.50", "42", "1:On", "0010"} << QList<int>();
        QTest::newRow("text that does not convert")
            << QVariantList{row("I>1", "abc", "0.01"), row("T>1", "300", "1"), row("Mode", "0", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"abc", "300", "0:Off", "0001"} << QList<int>{0};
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
            << kInvalidOnOpen << QStringList{"5.00", "300", "nan", "0001"} << QList<int>{2};
        QTest::newRow("empty value")
            << QVariantList{row("I>1", QString(), "0.01"), row("T>1", "300", "1"), row("Mode", "0", "1"),
                            row("Word", "1", "1")}
            << kInvalidOnOpen << QStringList{"", "300", "0:Off", "0001"} << QList<int>{0};
        QTest::newRow("a name differs")
            << QVariantList{row("I>1", "1", "0.01"), row("T>2", "1", "1"), row("Mode", "1", "1"),
                            row("Word", "1", "1")}
            << "Open: Setting names do not match." << unchanged << QList<int>();
        QTest::newRow("one row more")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row("Mode", "1", "1"),
                            row("Word", "1", "1"), row("Extra", "1", "1")}
            << "Open: Setting names do not match." << unchanged << QList<int>();
        QTest::newRow("one row less")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row("Mode", "1", "1")}
            << "Open: Setting names do not match." << unchanged << QList<int>();
        QTest::newRow("an empty name ends the rows")
            << QVariantList{row("I>1", "1", "0.01"), row("T>1", "1", "1"), row(QString(), "1", "1"),
                            row("Word", "1", "1")}
            << "Open: Setting names do not match." << unchanged << QList<int>();
    }

    void openTexts()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, note);
        QFETCH(QStringList, newValues);
        QFETCH(QList<int>, red);

        PageFixture f;
        QVERIFY(prepare(f));
        const QString path = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
        QVERIFY(makeWorkbook(path, rows));
        open(f, path);
        QCOMPARE(f.dialogs.seen().at(1), note);
        QCOMPARE(newValueTexts(f), newValues);
        QCOMPARE(redRows(f), red);

        // What Open loaded is only New Values: a red one is refused before
        // the code prompt, a changed one refuses Save.
        f.dialogs.clear();
        if (!red.isEmpty()) {
            clickButton(f.button(QStringLiteral("downloadButton")));
            QVERIFY(f.dialogs.waitForSeen(1));
            QCOMPARE(f.dialogs.seen().first(),
                     QStringLiteral("Error: There are invalid new settings in the table. Please re-enter."));
        } else if (newValues != QStringList{"5.00", "300", "0:Off", "0001"}) {
            clickButton(f.button(QStringLiteral("saveButton")));
            QVERIFY(f.dialogs.waitForSeen(1));
            QCOMPARE(f.dialogs.seen().first(),
                     QStringLiteral("Save: The new settings have been modified. Please download them before saving."));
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
        file.write("PK not really");
        file.close();
        open(f, path);
        QCOMPARE(f.dialogs.seen().at(1),
                 QStringLiteral("Open: Failed to open the file. Please check if the file is currently open or in use."));
        QCOMPARE(f.model()->firstModifiedIndex(), QModelIndex());
    }

    void openCancelled()
    {
        PageFixture f;
        QVERIFY(prepare(f));
        f.dialogs.then(DialogDriver::inspect(
            [](QWidget* dialog) { QCOMPARE(dialog->windowTitle(), QStringLiteral("Open Excel File")); },
            DialogDriver::pressCancel()));
        clickButton(f.button(QStringLiteral("openButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QTest::qWait(200);
        QCOMPARE(f.dialogs.seen().size(), 1);
    }

    // A value beyond the single-precision range in a row without an upper
    // bound is not red, and the write frame cannot carry it.
    void floatBeyondSinglePrecision()
    {
        PageFixture f;
        QVERIFY(prepare(f, {infiniteMaximum(floatPoint(1, "I>1", "A", 5, 0, 100, 2))}));
        const QString path = m_dir.filePath(QStringLiteral("huge.xlsx"));
        QVERIFY(makeWorkbook(path, QVariantList{QVariant(QVariantList{"I>1", "1e39", "A", "0.01"})}));
        open(f, path);
        QCOMPARE(f.dialogs.seen().at(1), QStringLiteral("Open: Open success."));
        QCOMPARE(redRows(f), QList<int>());
        f.dialogs.clear();
        clickButton(f.button(QStringLiteral("downloadButton")));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.seen().first(),
                 QStringLiteral("Error: There are invalid new settings in the table. Please re-enter."));
        QCOMPARE(f.requests(), QStringList());
    }
};

ZEVO_GUI_TEST_MAIN(TestSettingViewWorkbook)
#include "tst_settingviewworkbook.moc"
