/*
 * Tests XlsxReader, which loads an .xlsx workbook from a path or from bytes, lists its sheets,
 * keeps one selected and reads cells by 1-based row and column as a QVariant. Fixture workbooks
 * cover well-formed files and damaged or oversized ones; loading is all or nothing, and any failed
 * open leaves the reader empty, with index -1 and null reads. Cell types must map to QString,
 * double or bool, or to a null QVariant when the cell holds no value. Limits bounds file size,
 * entry count, part sizes, sheets and cells, and the tests push each bound to one below and
 * exactly at what a fixture needs.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QTest>

namespace {

QString fixture(const QString& name)
{
    // FIXTURE_DIR has to expand to a string literal, since it is joined to "/" by literal
    // concatenation.
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

} // namespace

// addColumn and QFETCH need Limits registered as a metatype to carry it as test data.
Q_DECLARE_METATYPE(XlsxReader::Limits)

class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    // A workbook with no sheets still loads; every defect in the zip, a part or its XML, a part
    // past the size limit or a missing file refuses the whole workbook.
    void loadsOnlyWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loaded");

        QTest::newRow("written by openpyxl") << "openpyxl.xlsx" << true;
        QTest::newRow("shared strings and rich text") << "excel_like.xlsx" << true;
        QTest::newRow("cell references at and beyond the sheet's end") << "bounds.xlsx" << true;
        QTest::newRow("part names in another case") << "case.xlsx" << true;
        QTest::newRow("no sheets") << "no_sheets.xlsx" << true;
        QTest::newRow("text file") << "text.xlsx" << false;
        QTest::newRow("empty file") << "empty.xlsx" << false;
        QTest::newRow("truncated zip") << "truncated.xlsx" << false;
        QTest::newRow("zip without a workbook") << "no_workbook.xlsx" << false;
        QTest::newRow("sheet XML cut off") << "broken_xml.xlsx" << false;
        QTest::newRow("document type declaration with entities") << "doctype.xlsx" << false;
        QTest::newRow("part larger than the limit") << "bomb.xlsx" << false;
        QTest::newRow("declared size smaller than the content") << "lying_size.xlsx" << false;
        QTest::newRow("sheet part missing") << "missing_sheet.xlsx" << false;
        QTest::newRow("CRC does not match") << "bad_crc.xlsx" << false;
        QTest::newRow("no such file") << "absent.xlsx" << false;
    }

    void loadsOnlyWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(bool, loaded);
        XlsxReader reader;
        QCOMPARE(reader.open(fixture(file)), loaded);
        QCOMPARE(reader.isLoaded(), loaded);
        // A refused workbook must look like no workbook at all: no names, index -1, null reads and
        // no sheet to select.
        if (!loaded) {
            QVERIFY(reader.sheetNames().isEmpty());
            QCOMPARE(reader.currentSheetIndex(), -1);
            QVERIFY(reader.currentSheetName().isEmpty());
            QVERIFY(reader.read(1, 1).isNull());
            QVERIFY(!reader.selectSheet(0));
        }
    }

    // Loaded but empty: nothing can be selected by index or name, and reads stay null.
    void workbookWithoutSheets()
    {
        XlsxReader reader;
        QVERIFY(reader.open(fixture("no_sheets.xlsx")));
        QVERIFY(reader.sheetNames().isEmpty());
        QCOMPARE(reader.currentSheetIndex(), -1);
        QVERIFY(!reader.selectSheet(0));
        QVERIFY(!reader.selectSheet(QString("Sheet1")));
        QVERIFY(reader.read(1, 1).isNull());
    }

    // The earlier, valid workbook must not stay readable after the failed open; openData then
    // loads from bytes in memory, showing the reader is usable again.
    void aFailedOpenForgetsTheWorkbookBefore()
    {
        XlsxReader reader;
        QVERIFY(reader.open(fixture("openpyxl.xlsx")));
        QVERIFY(!reader.open(fixture("truncated.xlsx")));
        QVERIFY(!reader.isLoaded());
        QVERIFY(reader.sheetNames().isEmpty());
        QVERIFY(reader.read(1, 1).isNull());

        QFile file(fixture("excel_like.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(reader.openData(file.readAll()));
        QCOMPARE(reader.sheetNames(), QStringList({"Strings", "Prefixed"}));
    }

    // Sheets come in workbook order, and name lookup is exact and case-sensitive ("first" and
    // "Sheet3" fail); a failed selection by name or index leaves the current sheet as it was.
    void sheetsInWorkbookOrderAndSelection()
    {
        XlsxReader reader;
        QVERIFY(reader.open(fixture("openpyxl.xlsx")));
        QCOMPARE(reader.sheetNames(), QStringList({"First", "Second", "Sheet 3"}));
        // The sheet saved as active is selected after opening.
        QCOMPARE(reader.currentSheetName(), QString("Second"));
        QCOMPARE(reader.currentSheetIndex(), 1);
        QCOMPARE(reader.read(2, 2).toString(), QString("second sheet"));

        QVERIFY(!reader.selectSheet(QString("first")));
        QVERIFY(!reader.selectSheet(QString("Sheet3")));
        QCOMPARE(reader.currentSheetName(), QString("Second"));
        QVERIFY(reader.selectSheet(QString("Sheet 3")));
        QCOMPARE(reader.currentSheetIndex(), 2);
        QCOMPARE(reader.read(1, 1).toString(), QString("third"));

        QVERIFY(reader.selectSheet(0));
        QCOMPARE(reader.currentSheetName(), QString("First"));
        QCOMPARE(reader.read(1, 1).toString(), QString("hello"));
        QVERIFY(!reader.selectSheet(3));
        QVERIFY(!reader.selectSheet(-1));
        QCOMPARE(reader.currentSheetName(), QString("First"));
    }

    void cellValues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("type"); // QMetaType::UnknownType: no value
        QTest::addColumn<QString>("text");

        const int none = QMetaType::UnknownType;
        const int text = QMetaType::QString;
        const int number = QMetaType::Double;
        const int flag = QMetaType::Bool;

        QTest::newRow("inline string") << "openpyxl.xlsx" << "First" << 1 << 1 << text << "hello";
        // The text compared is QVariant::toString of the double, so 0.001 and 1000 must come back
        // as exactly those values, not as strings.
        QTest::newRow("0.001 keeps its text") << "openpyxl.xlsx" << "First" << 1 << 2 << number << "0.001";
        QTest::newRow("1000 keeps its text") << "openpyxl.xlsx" << "First" << 1 << 3 << number << "1000";
        QTest::newRow("1.5") << "openpyxl.xlsx" << "First" << 1 << 4 << number << "1.5";
        QTest::newRow("true") << "openpyxl.xlsx" << "First" << 1 << 5 << flag << "true";
        QTest::newRow("false") << "openpyxl.xlsx" << "First" << 1 << 6 << flag << "false";
        // No cached result means no value: the read is null, not an empty string.
        QTest::newRow("formula without a cached result") << "openpyxl.xlsx" << "First" << 1 << 7 << none << "";
        QTest::newRow("blanks kept") << "openpyxl.xlsx" << "First" << 2 << 1 << text << "  padded  ";
        QTest::newRow("styled empty cell") << "openpyxl.xlsx" << "First" << 2 << 2 << none << "";
        QTest::newRow("non-ASCII text") << "openpyxl.xlsx" << "First" << 2 << 3 << text
                                                << QString::fromUtf8("电流 Ia");
        QTest::newRow("negative") << "openpyxl.xlsx" << "First" << 3 << 1 << number << "-42";
        // 0.00001 read back as a double shows as "1e-05" through toString.
        QTest::newRow("exponent") << "openpyxl.xlsx" << "First" << 3 << 2 << number << "1e-05";
        QTest::newRow("large integer") << "openpyxl.xlsx" << "First" << 3 << 3 << number << "123456789";
        // Indexes are 1-based; row 0, column 0 and cells never written read as null.
        QTest::newRow("never written") << "openpyxl.xlsx" << "First" << 9 << 9 << none << "";
        QTest::newRow("row 0") << "openpyxl.xlsx" << "First" << 0 << 1 << none << "";
        QTest::newRow("column 0") << "openpyxl.xlsx" << "First" << 1 << 0 << none << "";

        QTest::newRow("shared string") << "excel_like.xlsx" << "Strings" << 1 << 1 << text << "plain";
        QTest::newRow("rich text runs joined") << "excel_like.xlsx" << "Strings" << 1 << 2 << text << "Analogue";
        QTest::newRow("runs keep their blanks") << "excel_like.xlsx" << "Strings" << 1 << 3 << text << " two runs ";
        QTest::newRow("phonetic hint left out") << "excel_like.xlsx" << "Strings" << 1 << 4 << text
                                                << QString::fromUtf8("漢字");
        // Unlike an absent cell, an empty shared string gives a QString-typed value with empty
        // text.
        QTest::newRow("empty shared string is a value") << "excel_like.xlsx" << "Strings" << 1 << 5 << text << "";
        QTest::newRow("entities") << "excel_like.xlsx" << "Strings" << 1 << 6 << text << "a & b <c>";
        // A cell without a reference takes the column after the previous cell, so after an
        // explicit reference at column 5 the next unreferenced cell is column 6.
        QTest::newRow("no reference, first cell") << "excel_like.xlsx" << "Strings" << 2 << 1 << text << "plain";
        QTest::newRow("no reference, next cell") << "excel_like.xlsx" << "Strings" << 2 << 2 << number << "2";
        QTest::newRow("referenced after a gap") << "excel_like.xlsx" << "Strings" << 2 << 5 << number << "5";
        QTest::newRow("no reference after the gap") << "excel_like.xlsx" << "Strings" << 2 << 6 << number << "6";
        QTest::newRow("formula string result") << "excel_like.xlsx" << "Strings" << 3 << 1 << text << "xy";
        QTest::newRow("boolean 1") << "excel_like.xlsx" << "Strings" << 3 << 2 << flag << "true";
        QTest::newRow("boolean 0") << "excel_like.xlsx" << "Strings" << 3 << 3 << flag << "false";
        // An error value is read as its text.
        QTest::newRow("error value") << "excel_like.xlsx" << "Strings" << 3 << 4 << text << "#DIV/0!";
        QTest::newRow("formula number result") << "excel_like.xlsx" << "Strings" << 3 << 5 << number << "2";
        QTest::newRow("formula empty text result") << "excel_like.xlsx" << "Strings" << 3 << 6 << text << "";
        QTest::newRow("styled, no value") << "excel_like.xlsx" << "Strings" << 4 << 1 << none << "";
        // A shared-string type without an index, and an index past the table, both read as null
        // rather than failing the load.
        QTest::newRow("shared type, no value") << "excel_like.xlsx" << "Strings" << 4 << 2 << none << "";
        QTest::newRow("formula, no cached value") << "excel_like.xlsx" << "Strings" << 4 << 3 << none << "";
        QTest::newRow("shared index beyond the table") << "excel_like.xlsx" << "Strings" << 4 << 4 << none << "";
        QTest::newRow("inline rich text") << "excel_like.xlsx" << "Strings" << 4 << 5 << text << "inline";
        // Stored numbers in exponent form or with surrounding blanks are read as doubles,
        // "-2.5E+2" becoming -250.
        QTest::newRow("1E-3") << "excel_like.xlsx" << "Strings" << 5 << 1 << number << "0.001";
        QTest::newRow("1000 stored") << "excel_like.xlsx" << "Strings" << 5 << 2 << number << "1000";
        QTest::newRow("0.001 stored") << "excel_like.xlsx" << "Strings" << 5 << 3 << number << "0.001";
        QTest::newRow("-2.5E+2") << "excel_like.xlsx" << "Strings" << 5 << 4 << number << "-250";
        QTest::newRow("number in blanks") << "excel_like.xlsx" << "Strings" << 5 << 5 << number << "7";
        QTest::newRow("row 6 absent") << "excel_like.xlsx" << "Strings" << 6 << 2 << none << "";
        QTest::newRow("row after a gap") << "excel_like.xlsx" << "Strings" << 7 << 2 << text << "Analogue";
        // Elements with a namespace prefix are read like unprefixed ones, including the column
        // counting without references.
        QTest::newRow("prefixed elements") << "excel_like.xlsx" << "Prefixed" << 2 << 3 << text << "prefixed";
        QTest::newRow("prefixed, no reference") << "excel_like.xlsx" << "Prefixed" << 2 << 4 << number << "3";

        QTest::newRow("first shared string") << "shared_bounds.xlsx" << "Data" << 1 << 1 << text << "first";
        QTest::newRow("last shared string") << "shared_bounds.xlsx" << "Data" << 1 << 2 << text << "last";
        // Indexes 0 and the last are valid; one past the last and a negative index give null.
        QTest::newRow("shared index one past the last") << "shared_bounds.xlsx" << "Data" << 1 << 3 << none << "";
        QTest::newRow("negative shared index") << "shared_bounds.xlsx" << "Data" << 1 << 4 << none << "";

        QTest::newRow("found in another case") << "case.xlsx" << "Data" << 1 << 1 << text << "found";

        QTest::newRow("A1") << "bounds.xlsx" << "Data" << 1 << 1 << number << "1";
        // The sheet ends at column 16384 (XFD) and row 1048576; one beyond either reads null.
        QTest::newRow("XFD1, the last column") << "bounds.xlsx" << "Data" << 1 << 16384 << number << "2";
        QTest::newRow("XFD1048576, the last cell") << "bounds.xlsx" << "Data" << 1048576 << 16384 << number << "10";
        QTest::newRow("beyond the last column") << "bounds.xlsx" << "Data" << 1 << 16385 << none << "";
        QTest::newRow("beyond the last row") << "bounds.xlsx" << "Data" << 1048577 << 1 << none << "";
        // Badly formed references, cells following them and a row number too large for the sheet
        // leave their cells null while the workbook still loads.
        QTest::newRow("A0, a1, 1A, B refused") << "bounds.xlsx" << "Data" << 1 << 2 << none << "";
        QTest::newRow("no reference after XFD") << "bounds.xlsx" << "Data" << 1 << 3 << none << "";
        QTest::newRow("row number overflow") << "bounds.xlsx" << "Data" << 2 << 2 << none << "";
    }

    void cellValues()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, type);
        QFETCH(QString, text);
        XlsxReader reader;
        QVERIFY(reader.open(fixture(file)));
        QVERIFY(reader.selectSheet(sheet));
        const QVariant value = reader.read(row, column);
        // Three checks: the exact metatype, null exactly when no type is expected, and the text
        // through toString.
        QCOMPARE(value.userType(), type);
        QCOMPARE(value.isNull(), type == QMetaType::UnknownType);
        QCOMPARE(value.toString(), text);
    }

    void countsAndSizesAreBounded_data()
    {
        QTest::addColumn<XlsxReader::Limits>("limits");
        QTest::addColumn<bool>("loaded");

        // excel_like.xlsx: 3132 bytes, 9 entries, 2 sheets, 25 cells with a
        // value; the parts it reads hold 3219 bytes, the largest 1132.
        const XlsxReader::Limits defaults;
        // Each pair below starts from the defaults, so only the one bound tested is tight.
        QTest::newRow("defaults") << defaults << true;
        XlsxReader::Limits limits = defaults;
        // One byte short of the file's 3132 refuses it; 3132 loads, so every bound accepts a value
        // equal to it.
        limits.maxFileSize = 3131;
        QTest::newRow("file size") << limits << false;
        limits.maxFileSize = 3132;
        QTest::newRow("file size, just enough") << limits << true;
        limits = defaults;
        limits.maxEntries = 8;
        QTest::newRow("entries") << limits << false;
        limits.maxEntries = 9;
        QTest::newRow("entries, just enough") << limits << true;
        limits = defaults;
        limits.maxPartSize = 1131;
        QTest::newRow("part size") << limits << false;
        limits.maxPartSize = 1132;
        QTest::newRow("part size, just enough") << limits << true;
        limits = defaults;
        limits.maxTotalSize = 3218;
        QTest::newRow("total size") << limits << false;
        limits.maxTotalSize = 3219;
        QTest::newRow("total size, just enough") << limits << true;
        limits = defaults;
        limits.maxSheets = 1;
        QTest::newRow("sheets") << limits << false;
        limits.maxSheets = 2;
        QTest::newRow("sheets, just enough") << limits << true;
        limits = defaults;
        limits.maxCells = 24;
        QTest::newRow("cells") << limits << false;
        limits.maxCells = 25;
        QTest::newRow("cells, just enough") << limits << true;
    }

    void countsAndSizesAreBounded()
    {
        QFETCH(XlsxReader::Limits, limits);
        QFETCH(bool, loaded);
        // The reader takes the limits at construction; only open's result is checked.
        XlsxReader reader(limits);
        QCOMPARE(reader.open(fixture("excel_like.xlsx")), loaded);
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
