/*
 * Tests exportTableToXlsx by exporting item models through a QTableView into files in a temporary
 * directory. Each file is read back as a WorkbookDump, whose cell values, cell types, fonts,
 * column widths and sheet names are compared with the expected layout. That layout puts a title in
 * row 1 (the sheet name in A1, the model text in B1), the horizontal headers in row 2 and the data
 * from row 3 on, with skipped model columns closing up to the left. ValueModel supplies arbitrary
 * cell values, while the device models check the texts they produce. The last tests cover a failed
 * export and the replacement of an existing file.
 */
#include "AnalogGroupModel.h"
#include "FileSizeLimit.h"
#include "ReportGroupModel.h"
#include "StatusGroupModel.h"
#include "TableExport.h"
#include "WorkbookDump.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A model whose cells hold exactly the given values under the display role.
class ValueModel : public QAbstractTableModel
{
public:
    // Each inner list is one row; a row shorter than the header list leaves its last cells empty
    // instead of reading past its end.
    ValueModel(const QStringList& headers, const QList<QVariantList>& rows)
        : m_headers(headers)
        , m_rows(rows)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_headers.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Any role but display, or a column past this row's values, gives an invalid QVariant.
        if (role != Qt::DisplayRole || index.column() >= m_rows.at(index.row()).size())
            return {};
        return m_rows.at(index.row()).at(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return m_headers.value(section);
        return {};
    }

private:
    QStringList m_headers;
    QList<QVariantList> m_rows;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array instead of failing the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width Excel shows: the file stores it with less than one character
// of padding added.
bool hasWidth(const WorkbookDump& dump, const QString& column, double width)
{
    // A column with no stored width reads as -1 and so never matches; for a width of 12, a stored
    // 12.7 passes and 13 fails.
    const double stored = dump.widths.value(column, -1);
    return stored >= width && stored < width + 1.0;
}

// Lists the stored widths as column=width pairs in key order, joined by commas, for use in failure
// messages.
QString widthText(const WorkbookDump& dump)
{
    QStringList texts;
    for (auto it = dump.widths.constBegin(); it != dump.widths.constEnd(); ++it)
        texts << it.key() + "=" + QString::number(it.value());
    return texts.join(", ");
}

} // namespace

class TestTableExport : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves the whole test object; QTemporaryDir removes it on
    // destruction by default.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Exports the model and reads the file back with openpyxl.
    WorkbookDump exported(QAbstractItemModel* model, const QSet<int>& skipped = {}, int boolColumn = -1,
                          const QString& sheetName = QStringLiteral("Values"))
    {
        QTableView view;
        view.setModel(model);
        const QString file = path("export.xlsx");
        // Removing the previous export first keeps a failed export from reading back an earlier
        // test's file.
        QFile::remove(file);
        // ZR301 is the model text written to B1, and Enable and Disable are the texts for the
        // boolean column; a boolColumn of -1 treats no column as boolean.
        if (!exportTableToXlsx(&view, file, skipped, sheetName, QStringLiteral("ZR301"), boolColumn,
                               QStringLiteral("Enable"), QStringLiteral("Disable"))) {
            WorkbookDump failed;
            failed.error = QStringLiteral("export failed");
            return failed;
        }
        return WorkbookDump::read(file);
    }

private slots:
    // The tests write their files through path() into m_dir, so none can run without it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Mixes a double, an int and a numeric text with Cyrillic text that has to survive the round
    // trip; at three width units per character, the ten-letter name gives column A 30 and the
    // seven-character "230.000" gives B 21.
    void titleHeadersAndData()
    {
        ValueModel model({"Name", "Value", "Unit"},
                         {{"Ia", 1.5, "A"},
                          {"Frequency", 50, "Hz"},
                          {QString::fromUtf8("Напряжение"), "230.000", "kV"}});
        const WorkbookDump dump = exported(&model);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"Values"});
        // Row 1 holds only A1 and B1 even though there are three columns; rows 2 to 5 fill all
        // three.
        QCOMPARE(dump.references(), QStringList({"A1", "B1", "A2", "B2", "C2", "A3", "B3", "C3", "A4", "B4", "C4",
                                                 "A5", "B5", "C5"}));
        QCOMPARE(dump.value("A1"), QVariant("Values"));
        QCOMPARE(dump.value("B1"), QVariant("ZR301"));
        QCOMPARE(dump.value("A2"), QVariant("Name"));
        QCOMPARE(dump.value("B2"), QVariant("Value"));
        QCOMPARE(dump.value("C2"), QVariant("Unit"));
        QCOMPARE(dump.value("A3"), QVariant("Ia"));
        // Numbers from the model become numeric cells of type n.
        QCOMPARE(dump.value("B3").toDouble(), 1.5);
        QCOMPARE(dump.type("B3"), QString("n"));
        QCOMPARE(dump.value("B4").toDouble(), 50.0);
        QCOMPARE(dump.type("B4"), QString("n"));
        // A number the model gives as text stays text.
        QCOMPARE(dump.value("B5"), QVariant("230.000"));
        QCOMPARE(dump.type("B5"), QString("s"));
        QCOMPARE(dump.value("A5"), QVariant(QString::fromUtf8("Напряжение")));
        for (const QString& reference : dump.references())
            QVERIFY2(dump.cells.value(reference).font == "Arial", qPrintable(reference));
        // Three characters per character of the longest text: the Cyrillic
        // name, "Value" (longer than "1.5" and "50"), "Unit".
        QVERIFY2(hasWidth(dump, "A", 30) && hasWidth(dump, "B", 21) && hasWidth(dump, "C", 12),
                 qPrintable(widthText(dump)));
    }

    void aTableWithoutRowsGivesTitleAndHeaders()
    {
        // With no rows, the widths come from the headers alone: "Name" gives 4 × 3 = 12 and
        // "Status" gives 6 × 3 = 18.
        ValueModel model({"Name", "Status"}, {});
        const WorkbookDump dump = exported(&model);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.references(), QStringList({"A1", "B1", "A2", "B2"}));
        QVERIFY2(hasWidth(dump, "A", 12) && hasWidth(dump, "B", 18), qPrintable(widthText(dump)));
    }

    void aTableWithoutColumnsGivesTheTitleRow()
    {
        ValueModel model({}, {});
        const WorkbookDump dump = exported(&model);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        // The title row is written even with no columns, and no column gets a width.
        QCOMPARE(dump.references(), QStringList({"A1", "B1"}));
        QVERIFY(dump.widths.isEmpty());
    }

    void skippedColumnsTakeNoSheetColumn_data()
    {
        QTest::addColumn<QSet<int>>("skipped");
        QTest::addColumn<QStringList>("headers"); // of sheet columns A, B, ...
        QTest::addColumn<QStringList>("widths");

        QTest::newRow("none") << QSet<int>{} << QStringList{"Name", "Value", "Unit"} << QStringList{"A", "B", "C"};
        QTest::newRow("column 0") << QSet<int>{0} << QStringList{"Value", "Unit"} << QStringList{"A", "B"};
        QTest::newRow("the middle one") << QSet<int>{1} << QStringList{"Name", "Unit"} << QStringList{"A", "B"};
        QTest::newRow("all") << QSet<int>{0, 1, 2} << QStringList{} << QStringList{};
        // A skipped index outside the model is ignored, so all three columns stay.
        QTest::newRow("one that is not there") << QSet<int>{7} << QStringList{"Name", "Value", "Unit"}
                                               << QStringList{"A", "B", "C"};
    }

    // Headers and widths name sheet columns in order, so a skipped model column leaves no gap:
    // skipping column 1 puts Unit in B.
    void skippedColumnsTakeNoSheetColumn()
    {
        QFETCH(QSet<int>, skipped);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, widths);
        ValueModel model({"Name", "Value", "Unit"}, {{"Ia", 1.5, "A"}});
        const WorkbookDump dump = exported(&model, skipped);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QStringList written;
        // Reads row 2 across A to C and passes over absent cells, so the list shows which headers
        // were written and in what order.
        for (const QString& column : {"A", "B", "C"}) {
            if (dump.cells.contains(column + "2"))
                written << dump.value(column + "2").toString();
        }
        QCOMPARE(written, headers);
        QCOMPARE(dump.widths.keys(), widths);
        const QMap<QString, QString> data = {{"Name", "Ia"}, {"Value", "1.5"}, {"Unit", "A"}};
        // Row 3 of sheet column A + i must hold the data under the header written there; the
        // number 1.5 compares as the text "1.5".
        for (int i = 0; i < headers.size(); ++i)
            QCOMPARE(dump.value(QString(QChar('A' + i)) + "3").toString(), data.value(headers.at(i)));
    }

    void theBooleanColumnIsWrittenAsTwoTexts_data()
    {
        QTest::addColumn<int>("boolColumn");
        QTest::addColumn<QSet<int>>("skipped");
        QTest::addColumn<QStringList>("rowThree");
        QTest::addColumn<QStringList>("types");

        // With boolColumn 1, true becomes the text Enable of type s; with -1 it stays a boolean
        // cell of type b; when that column is skipped, only column A remains.
        QTest::newRow("as texts") << 1 << QSet<int>{} << QStringList{"BI 1", "Enable"} << QStringList{"s", "s"};
        QTest::newRow("no boolean column") << -1 << QSet<int>{} << QStringList{"BI 1", "true"} << QStringList{"s", "b"};
        QTest::newRow("skipped boolean column") << 1 << QSet<int>{1} << QStringList{"BI 1"} << QStringList{"s"};
    }

    void theBooleanColumnIsWrittenAsTwoTexts()
    {
        QFETCH(int, boolColumn);
        QFETCH(QSet<int>, skipped);
        QFETCH(QStringList, rowThree);
        QFETCH(QStringList, types);
        // With the action column hidden by default, the status model has two columns, name and
        // state, so column 1 is the state.
        StatusGroupModel model;
        model.setGroup(StatusGroup(QStringLiteral("Inputs"), {Status(QStringLiteral("BI 1"), true, 1, {}),
                                                             Status(QStringLiteral("BI 2"), false, 2, {})}));
        const WorkbookDump dump = exported(&model, skipped, boolColumn);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QStringList values;
        QStringList cellTypes;
        for (const QString& column : {"A", "B", "C"}) {
            if (!dump.cells.contains(column + "3"))
                continue;
            const QVariant value = dump.value(column + "3");
            // Boolean cells are turned into "true" or "false" so that one string list can hold
            // every expected value.
            values << (value.userType() == QMetaType::Bool ? (value.toBool() ? "true" : "false") : value.toString());
            cellTypes << dump.type(column + "3");
        }
        QCOMPARE(values, rowThree);
        QCOMPARE(cellTypes, types);
        if (boolColumn == 1 && skipped.isEmpty()) {
            // Row 4 is the second record, whose state is false.
            QCOMPARE(dump.value("B4"), QVariant("Disable"));
            // "Disable" is the longest text of the column.
            QVERIFY2(hasWidth(dump, "B", 21), qPrintable(widthText(dump)));
        }
    }

    void aNameColumnOfShortValuesIsTwelveWide()
    {
        // Every text here is at most four characters long, "Name", "BI", "Trip" and an empty one,
        // so the width is 4 × 3 = 12.
        ValueModel model({"Name"}, {{"BI"}, {"Trip"}, {""}});
        const WorkbookDump dump = exported(&model);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QVERIFY2(hasWidth(dump, "A", 12), qPrintable(widthText(dump)));
    }

    void valueTablesOfTheDevicePages()
    {
        // Pins the default locale so that the formatted value texts do not depend on the machine;
        // the system locale is set back at the end.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AnalogGroupModel analog;
        analog.setGroup(AnalogGroup(QStringLiteral("Measured"),
                                    {Analog(QStringLiteral("Ua"), QStringLiteral("V"), 1234.5, 1, true, 1, {})}));
        WorkbookDump dump = exported(&analog);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        // The analog model gives its value as formatted text, so the cell is a string rather than
        // a number.
        QCOMPARE(dump.value("B3"), QVariant("1234.500"));
        QCOMPARE(dump.type("B3"), QString("s"));

        ReportGroupModel reports(Report::Trip);
        reports.setGroup(ReportGroup(QStringLiteral("Trips"),
                                     {Report(QStringLiteral("Overcurrent"), Report::Trip, 1,
                                             QDateTime(QDate(2026, 12, 14), QTime(15, 40, 20, 384)), 0.02f, 0, false,
                                             QStringLiteral("A"), QStringLiteral("A"))}),
                         1);
        QTableView view;
        view.setModel(&reports);
        // Column 1 of the report table is the boolean one here, written as Occurred or
        // Disappeared.
        QVERIFY(exportTableToXlsx(&view, path("reports.xlsx"), {}, QStringLiteral("Trip Reports"),
                                  QStringLiteral("ZR301"), 1, QStringLiteral("Occurred"),
                                  QStringLiteral("Disappeared")));
        dump = WorkbookDump::read(path("reports.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"Trip Reports"});
        QCOMPARE(dump.value("B3"), QVariant("Disappeared"));
        // The time is written as text with milliseconds.
        QCOMPARE(dump.value("C3"), QVariant("2026-12-14 15:40:20.384"));
        QCOMPARE(dump.value("D3"), QVariant("0.02 s"));
        QVERIFY(dump.value("E3").isNull()); // no action value
        QCOMPARE(dump.value("F3"), QVariant("A"));
        QLocale::setDefault(QLocale::system());
    }

    void theSheetNameIsMadeValid()
    {
        ValueModel model({"Name"}, {{"x"}});
        // Contains /, [, ], :, ? and *, none of which Excel allows in a sheet name, and is longer
        // than the 31 characters Excel allows.
        const QString name = QStringLiteral("Binary Inputs / Outputs [all]: 2026?*");
        const WorkbookDump dump = exported(&model, {}, -1, name);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        // /, [, ] and : become underscores, and cutting the result to 31 characters drops the
        // trailing "2026?*".
        QCOMPARE(dump.sheets, QStringList{"Binary Inputs _ Outputs _all__ "});
        // The title keeps the text as given.
        QCOMPARE(dump.value("A1"), QVariant(name));
    }

    void widthsAreClampedToExcelsLargest()
    {
        // The 100-character header gives 300 and the 90-character value gives 270; both are above
        // 255, so both columns are set to 255.
        ValueModel model({QString(100, 'h'), "Name"}, {{"x", QString(90, 'v')}});
        const WorkbookDump dump = exported(&model);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QVERIFY2(hasWidth(dump, "A", 255) && hasWidth(dump, "B", 255), qPrintable(widthText(dump)));
    }

    void charactersXmlCannotCarryAreDropped()
    {
        // U+FFFE, U+FFFF, control characters such as U+0001 and U+0002, and a lone surrogate
        // cannot appear in XML 1.0 text, so each is removed from values, headers, the sheet name
        // and the model text.
        const QString bad = QString("Ia") + QChar(0xFFFE) + QChar(0x0001) + "b";
        ValueModel model({QString("Na") + QChar(0xFFFF) + "me"}, {{bad}});
        QTableView view;
        view.setModel(&model);
        QVERIFY(exportTableToXlsx(&view, path("chars.xlsx"), {}, QString("Sheet") + QChar(0x0002),
                                  QString("ZR") + QChar(0xDC00) + "301", -1, {}, {}));
        const WorkbookDump dump = WorkbookDump::read(path("chars.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"Sheet"});
        QCOMPARE(dump.value("A1"), QVariant("Sheet"));
        QCOMPARE(dump.value("B1"), QVariant("ZR301"));
        QCOMPARE(dump.value("A2"), QVariant("Name"));
        QCOMPARE(dump.value("A3"), QVariant("Iab"));
    }

    void withoutAModelNothingIsWritten()
    {
        const QString file = path("nothing.xlsx");
        // A null view and a view with no model both fail before any file is created.
        QVERIFY(!exportTableToXlsx(nullptr, file, {}, "S", "M", -1, {}, {}));
        QTableView view;
        QVERIFY(!exportTableToXlsx(&view, file, {}, "S", "M", -1, {}, {}));
        QVERIFY(!QFile::exists(file));
    }

    void aFailedSaveReturnsFalseAndLeavesTheEarlierFile()
    {
        ValueModel model({"Name"}, {{"earlier"}});
        QTableView view;
        view.setModel(&model);
        // Saving into a folder that does not exist fails.
        QVERIFY(!exportTableToXlsx(&view, path("no/such/folder/t.xlsx"), {}, "S", "M", -1, {}, {}));

        const QString file = path("kept.xlsx");
        QVERIFY(exportTableToXlsx(&view, file, {}, "S", "M", -1, {}, {}));
        const QByteArray earlier = contents(file);
        QList<QVariantList> rows;
        // Three hundred rows make a workbook that the test expects the 1024-byte limit below to
        // reject.
        for (int row = 0; row < 300; ++row)
            rows << QVariantList{QStringLiteral("row %1").arg(row)};
        ValueModel later({"Name"}, rows);
        view.setModel(&later);
        bool saved = true;
        {
            // The braces end the FileSizeLimit object's life before the checks that follow.
            FileSizeLimit limit(1024);
            QVERIFY(limit.isSet());
            saved = exportTableToXlsx(&view, file, {}, "S", "M", -1, {}, {});
        }
        QVERIFY(!saved);
        // The failed export left the earlier bytes unchanged rather than a partial file.
        QCOMPARE(contents(file), earlier);
        const WorkbookDump dump = WorkbookDump::read(file);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("A3"), QVariant("earlier"));
    }

    void anExportNeverWritesIntoTheEarlierFile()
    {
        // A reader that holds the earlier file open keeps its bytes: the
        // export is put in place by a rename, not written into the file.
        ValueModel model({"Name"}, {{"earlier"}});
        QTableView view;
        view.setModel(&model);
        const QString file = path("held.xlsx");
        QVERIFY(exportTableToXlsx(&view, file, {}, "S", "M", -1, {}, {}));
        const QByteArray earlier = contents(file);
        QFile held(file);
        // The handle is opened on the earlier file before the second export replaces it.
        QVERIFY(held.open(QIODevice::ReadOnly | QIODevice::Unbuffered));

        ValueModel later({"Name"}, {{"later"}});
        view.setModel(&later);
        QVERIFY(exportTableToXlsx(&view, file, {}, "S", "M", -1, {}, {}));
        // The open handle still reads the earlier bytes, while the path now gives the later
        // workbook.
        QCOMPARE(held.readAll(), earlier);
        const WorkbookDump dump = WorkbookDump::read(file);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("A3"), QVariant("later"));
    }
};

// QTEST_MAIN starts a QApplication, which QTableView needs.
QTEST_MAIN(TestTableExport)
#include "tst_tableexport.moc"
