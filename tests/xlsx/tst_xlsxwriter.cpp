/*
 * Tests XlsxWriter, which gathers the cells of one sheet and saves them once as an .xlsx, each
 * file read back through WorkbookDump. The checks cover cell types and font, sheet names made
 * valid, characters XML cannot carry, text length, column widths and the sheet's edges. Saving is
 * tested for its failures: a write outside the sheet, a missing folder, a forced size limit, a
 * folder that takes no new file and a second save must all fail. In each case an earlier file at
 * the target must stay byte for byte as it was, with no temporary file left beside it.
 */
#include "FileSizeLimit.h"
#include "WorkbookDump.h"
#include "XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, so a missing file compares unequal to any
    // saved contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stored width as Excel shows it: the file holds the width plus the
// cell padding, less than one character more.
bool isShownWidth(double stored, double width)
{
    // For a width of 12, stored values from 12 up to but not including 13 pass.
    return stored >= width && stored < width + 1.0;
}

bool writeOneCell(const QString& path, const QString& text)
{
    XlsxWriter writer(QStringLiteral("Sheet"));
    // The save is not tried when the write fails, and the result is false either way.
    return writer.writeText(1, 1, text) && writer.save(path);
}

} // namespace

class TestXlsxWriter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cellsKeepTheirTypesAndTheFont()
    {
        XlsxWriter writer(QStringLiteral("Values"));
        QVERIFY(writer.isValid());
        QVERIFY(writer.write(1, 1, QStringLiteral("text")));
        // The value's type picks the cell type: int and double give "n", bool gives "b", a QString
        // gives "s" even when it looks like a number, as "12.5" in B2 does.
        QVERIFY(writer.write(1, 2, 42));
        QVERIFY(writer.write(1, 3, 2.5));
        QVERIFY(writer.write(1, 4, true));
        QVERIFY(writer.write(2, 1, QVariant()));
        QVERIFY(writer.write(2, 2, QStringLiteral("12.5")));
        QVERIFY(writer.write(2, 3, std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(writer.write(2, 4, -std::numeric_limits<double>::infinity()));
        QVERIFY(writer.writeText(3, 1, QString::fromUtf8("Напряжение 电压 \xF0\x9F\x94\x8C")));
        QVERIFY(writer.save(path("types.xlsx")));

        const WorkbookDump dump = WorkbookDump::read(path("types.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{"Values"});
        // A2 appears even though its value was a null QVariant: the writer still makes the cell.
        QCOMPARE(dump.references(), QStringList({"A1", "B1", "C1", "D1", "A2", "B2", "C2", "D2", "A3"}));
        QCOMPARE(dump.value("A1"), QVariant("text"));
        QCOMPARE(dump.type("A1"), QString("s"));
        QCOMPARE(dump.value("B1").toDouble(), 42.0);
        QCOMPARE(dump.type("B1"), QString("n"));
        QCOMPARE(dump.value("C1").toDouble(), 2.5);
        QCOMPARE(dump.type("C1"), QString("n"));
        QCOMPARE(dump.value("D1"), QVariant(true));
        QCOMPARE(dump.type("D1"), QString("b"));
        QVERIFY(dump.value("A2").isNull()); // blank, with the format
        QCOMPARE(dump.value("B2"), QVariant("12.5"));
        QCOMPARE(dump.type("B2"), QString("s"));
        // No number cell can hold these; their texts stand in.
        QCOMPARE(dump.value("C2"), QVariant("nan"));
        QCOMPARE(dump.type("C2"), QString("s"));
        QCOMPARE(dump.value("D2"), QVariant("-inf"));
        QCOMPARE(dump.value("A3"), QVariant(QString::fromUtf8("Напряжение 电压 \xF0\x9F\x94\x8C")));
        // Every cell, the blank one included, must carry the Arial font.
        for (const QString& reference : dump.references())
            QVERIFY2(dump.cells.value(reference).font == "Arial", qPrintable(reference));
    }

    void sheetNamesAreMadeValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("valid") << "Measured Values" << "Measured Values";
        // Each of the forbidden characters becomes "_", one for one.
        QTest::newRow("forbidden characters") << "a:b\\c/d?e*f[g]h" << "a_b_c_d_e_f_g_h";
        QTest::newRow("31 characters stay") << QString(31, 'x') << QString(31, 'x');
        QTest::newRow("longer than 31 characters") << QString(40, 'y') << QString(31, 'y');
        QTest::newRow("Cyrillic, longer than 31") << QString(35, QChar(0x0416)) << QString(31, QChar(0x0416));
        // Thirty letters plus a two-unit pair make 32 UTF-16 units; cutting at 31 would leave half
        // the pair, so the whole pair is dropped.
        QTest::newRow("pair cut at the limit") << QString(30, 'z') + QString::fromUtf8("\xF0\x9F\x94\x8C")
                                              << QString(30, 'z');
        QTest::newRow("apostrophes at the ends") << "'quoted'" << "quoted";
        QTest::newRow("apostrophe inside") << "it's" << "it's";
        // A name left empty, whether empty from the start or after apostrophes are stripped,
        // becomes "Sheet1".
        QTest::newRow("empty") << "" << "Sheet1";
        QTest::newRow("only forbidden characters") << "[]" << "__";
        QTest::newRow("only apostrophes") << "''" << "Sheet1";
        QTest::newRow("control character") << QString("BI\x01 names") << "BI names";
        // "history" gets "_" appended; a valid name otherwise passes unchanged.
        QTest::newRow("reserved name") << "history" << "history_";
    }

    // sheetName(), the saved workbook and the static validSheetName must give the same name.
    void sheetNamesAreMadeValid()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        XlsxWriter writer(name);
        QVERIFY(writer.isValid());
        QCOMPARE(writer.sheetName(), expected);
        QVERIFY(writer.writeText(1, 1, name));
        QVERIFY(writer.save(path("sheet.xlsx")));
        const WorkbookDump dump = WorkbookDump::read(path("sheet.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.sheets, QStringList{expected});
        QCOMPARE(XlsxWriter::validSheetName(name), expected);
    }

    void charactersXmlCannotCarryAreDropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // XML cannot carry C0 controls other than tab, line feed and carriage return, U+FFFE,
        // U+FFFF or an unpaired surrogate; each is dropped, and a whole pair is kept.
        QTest::newRow("start of heading") << QString("a\x01" "b") << "ab";
        QTest::newRow("unit separator") << QString("a\x1F" "b") << "ab";
        QTest::newRow("U+FFFE") << QString("a") + QChar(0xFFFE) + "b" << "ab";
        QTest::newRow("U+FFFF") << QString("a") + QChar(0xFFFF) + "b" << "ab";
        QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD83D) + "b" << "ab";
        QTest::newRow("lone low surrogate") << QString("a") + QChar(0xDC0C) + "b" << "ab";
        QTest::newRow("tab and line feed stay") << "a\tb\nc" << "a\tb\nc";
        QTest::newRow("pair stays") << QString::fromUtf8("a\xF0\x9F\x94\x8C") << QString::fromUtf8("a\xF0\x9F\x94\x8C");
    }

    void charactersXmlCannotCarryAreDropped()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(writeOneCell(path("chars.xlsx"), text));
        const WorkbookDump dump = WorkbookDump::read(path("chars.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("A1").toString(), expected);
        // The static xmlText must give the same text that the saved cell reads back as.
        QCOMPARE(XlsxWriter::xmlText(text), expected);
    }

    void aTextLongerThanACellHoldsIsCut()
    {
        QVERIFY(writeOneCell(path("long.xlsx"), QString(40000, 'w')));
        const WorkbookDump dump = WorkbookDump::read(path("long.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        // 40000 characters are cut to kMaxTextLength.
        QCOMPARE(dump.value("A1").toString(), QString(XlsxWriter::kMaxTextLength, 'w'));
    }

    void columnWidthsAreClamped_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("shown");

        QTest::newRow("12") << 12.0 << 12.0;
        QTest::newRow("30") << 30.0 << 30.0;
        QTest::newRow("Excel's largest") << 255.0 << 255.0;
        QTest::newRow("beyond the largest") << 300.0 << 255.0;
        // 3e9 is past the int range and still clamps to 255.
        QTest::newRow("far beyond") << 3e9 << 255.0;
    }

    void columnWidthsAreClamped()
    {
        QFETCH(double, width);
        QFETCH(double, shown);
        XlsxWriter writer(QStringLiteral("W"));
        QVERIFY(writer.writeText(1, 2, QStringLiteral("x")));
        // A width past the limit is clamped, not refused: the call still returns true.
        QVERIFY(writer.setColumnWidth(2, width));
        QVERIFY(writer.save(path("width.xlsx")));
        const WorkbookDump dump = WorkbookDump::read(path("width.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QVERIFY(dump.widths.contains("B"));
        QVERIFY2(isShownWidth(dump.widths.value("B"), shown), qPrintable(QString::number(dump.widths.value("B"))));
    }

    void aCellOutsideTheSheetFailsTheSave_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("row 0") << 0 << 1;
        QTest::newRow("below the last row") << XlsxWriter::kMaxRows + 1 << 1;
        QTest::newRow("column 0") << 1 << 0;
        QTest::newRow("right of the last column") << 1 << XlsxWriter::kMaxColumns + 1;
    }

    void aCellOutsideTheSheetFailsTheSave()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        const QString target = path("outside.xlsx");
        // Removed first so the exists check reflects this save alone.
        QFile::remove(target);
        XlsxWriter writer(QStringLiteral("S"));
        QVERIFY(writer.writeText(1, 1, QStringLiteral("fine")));
        // One write outside the sheet fails the whole writer: save fails and creates no file,
        // although A1 was valid.
        QVERIFY(!writer.writeText(row, column, QStringLiteral("outside")));
        QVERIFY(!writer.save(target));
        QVERIFY(!QFile::exists(target));
    }

    void theLastCellOfTheSheetIsWritten()
    {
        XlsxWriter writer(QStringLiteral("S"));
        // kMaxRows and kMaxColumns are themselves valid, giving XFD1048576.
        QVERIFY(writer.writeNumber(XlsxWriter::kMaxRows, XlsxWriter::kMaxColumns, 7));
        QVERIFY(writer.save(path("corner.xlsx")));
        const WorkbookDump dump = WorkbookDump::read(path("corner.xlsx"));
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("XFD1048576").toDouble(), 7.0);
    }

    void aSaveIntoAMissingFolderFails()
    {
        const QString target = path("missing/folder/table.xlsx");
        // The missing folders are not created; the save fails and leaves no file.
        QVERIFY(!writeOneCell(target, QStringLiteral("x")));
        QVERIFY(!QFile::exists(target));
    }

    void aSaveReplacesAnEarlierFile()
    {
        const QString target = path("replace.xlsx");
        QVERIFY(writeOneCell(target, QStringLiteral("first")));
        QVERIFY(writeOneCell(target, QStringLiteral("second")));
        const WorkbookDump dump = WorkbookDump::read(target);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("A1"), QVariant("second"));
        // Nothing of the temporary files stays beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({"replace*"}, QDir::Files | QDir::Hidden), QStringList{"replace.xlsx"});
    }

    void aFailedSaveLeavesTheEarlierFileWhole()
    {
        const QString target = path("earlier.xlsx");
        QVERIFY(writeOneCell(target, QStringLiteral("earlier")));
        const QByteArray earlier = contents(target);
        // The earlier file is larger than the 1024-byte limit below, so a save that wrote into it
        // could not leave it whole.
        QVERIFY(earlier.size() > 2048);

        XlsxWriter writer(QStringLiteral("Later"));
        for (int row = 1; row <= 200; ++row)
            QVERIFY(writer.writeText(row, 1, QStringLiteral("row %1").arg(row)));
        bool saved = true;
        {
            // The limit is held only inside this block, so the reads that follow are not subject
            // to it.
            FileSizeLimit limit(1024);
            QVERIFY(limit.isSet());
            saved = writer.save(target);
        }
        QVERIFY(!saved);
        QCOMPARE(contents(target), earlier);
        // The failed save left no temporary file under the target's name either; Hidden includes
        // dot-files.
        QCOMPARE(QDir(m_dir.path()).entryList({"earlier*"}, QDir::Files | QDir::Hidden), QStringList{"earlier.xlsx"});
    }

    void aSaveNeverWritesIntoTheEarlierFile()
    {
        // The earlier file as a reader that holds it open sees it: written
        // in place, its bytes would change under the reader.
        const QString target = path("held.xlsx");
        QVERIFY(writeOneCell(target, QStringLiteral("earlier")));
        const QByteArray earlier = contents(target);
        QFile held(target);
        // Unbuffered so readAll reads through the still-open handle after the save, not from a
        // buffer filled before it.
        QVERIFY(held.open(QIODevice::ReadOnly | QIODevice::Unbuffered));

        QVERIFY(writeOneCell(target, QStringLiteral("later")));
        // The held handle still sees the earlier bytes: the save gave the name a new file instead
        // of rewriting the old one.
        QCOMPARE(held.readAll(), earlier);
        const WorkbookDump dump = WorkbookDump::read(target);
        QVERIFY2(dump.ok, qPrintable(dump.error));
        QCOMPARE(dump.value("A1"), QVariant("later"));
    }

    void aFolderThatTakesNoNewFileKeepsTheEarlierFile()
    {
        // The workbook is built, but its temporary name cannot be created
        // beside the target; the earlier file itself stays writable.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("table.xlsx");
        QVERIFY(writeOneCell(target, QStringLiteral("earlier")));
        const QByteArray earlier = contents(target);
        const QFile::Permissions writable = QFile::permissions(dir.path());
        // Owner read and search only: no file can be created in the folder, while the earlier file
        // keeps its own permissions.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The guard restores the folder's permissions on every exit, including QSKIP and a failed
        // check, so QTemporaryDir can delete it.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), writable); });
        QFile probe(dir.filePath("probe"));
        // Some users, such as root on Unix, can still create files in a read-only folder; the case
        // cannot be produced then, so the test skips.
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("This user may create files in a read-only folder.");

        QVERIFY(!writeOneCell(target, QStringLiteral("later")));
        QCOMPARE(contents(target), earlier);
    }

    void aWriterSavesOnce()
    {
        // A writer saves at most once: after the first save, a second save and any further write
        // both fail, and "twice.xlsx" is never created.
        XlsxWriter writer(QStringLiteral("S"));
        QVERIFY(writer.writeText(1, 1, QStringLiteral("x")));
        QVERIFY(writer.save(path("once.xlsx")));
        QVERIFY(!writer.save(path("twice.xlsx")));
        QVERIFY(!writer.writeText(2, 1, QStringLiteral("late")));
        QVERIFY(!QFile::exists(path("twice.xlsx")));
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "tst_xlsxwriter.moc"
