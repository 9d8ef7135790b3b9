/*
 * Each test fills the first setting group of the scripted relay with word points, then connects
 * and uploads a PageFixture. It opens an editor in one of two ways: with a kind button through
 * edit, or with the button of a New Value cell through clickCell. Inside the dialog, helpers read
 * the CheckTableView model: Qt::UserRole holds the checks and Qt::UserRole+1 the cells that may
 * take one. toggle double-clicks cells, the driver presses OK or Cancel, and newValues reads back
 * the column. The G_controlWord template tables are shared globals: init clears them, and each
 * test fills them before its editor opens.
 */
#include "CheckTableView.h"
#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "LEDDelegate.h"
#include "Patience.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"
#include "UserInput.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The control-word editors of a settings page: the rows come from the
// scripted relay, the captions from the template tables; the test ticks
// cells and presses OK, and checks what the New Values became.

using Point = ScriptedRelay::SettingPoint;

namespace {

// For example, numbered("Row ", 3) gives "Row 0", "Row 1", "Row 2", counting from zero.
QStringList numbered(const QString& prefix, int count)
{
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << prefix + QString::number(i);
    return captions;
}

CheckTableView* matrixOf(QWidget* dialog)
{
    return dialog->findChild<CheckTableView*>();
}

void toggle(QWidget* dialog, int row, int column)
{
    // The cell is scrolled into view first because visualRect of a cell out of sight would give a
    // point that misses it; in the test's use, the double-click flips the cell's check.
    CheckTableView* view = matrixOf(dialog);
    const QModelIndex cell = view->model()->index(row, column);
    view->scrollTo(cell);
    doubleClick(view->viewport(), view->visualRect(cell).center());
}

// "row,column" of every cell whose role is true.
QStringList cellsWith(QWidget* dialog, int role)
{
    // Cells are listed row by row, left to right, so expected lists must be sorted the same way.
    QStringList cells;
    const QAbstractItemModel* model = matrixOf(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data(role).toBool())
                cells << QStringLiteral("%1,%2").arg(row).arg(column);
        }
    }
    return cells;
}

QStringList captionsOf(QWidget* dialog, Qt::Orientation orientation)
{
    QStringList captions;
    const QAbstractItemModel* model = matrixOf(dialog)->model();
    const int count = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int i = 0; i < count; ++i)
        captions << model->headerData(i, orientation).toString();
    return captions;
}

// One text per table row in row order, including rows of other kinds such as plain(), which shows
// as "5".
QStringList newValues(const PageFixture& f)
{
    QStringList texts;
    for (int row = 0; row < f.model()->rowCount(); ++row)
        texts << f.newValueCell(row).data().toString();
    return texts;
}

// Entries follow on from firstEntry, and each row is named after the unit, counting from 1. For
// example, words("BO", {a, b}, 2) gives entries 2 and 3, named "BO 1" and "BO 2".
QList<Point> words(const QString& unit, const QList<quint32>& values, uchar firstEntry = 1)
{
    QList<Point> points;
    for (int i = 0; i < values.size(); ++i)
        points << wordPoint(uchar(firstEntry + i), QStringLiteral("%1 %2").arg(unit).arg(i + 1), unit, values.at(i), 2, 0,
                            65535);
    return points;
}

// A row whose unit is not a control-word kind; tests put it next to word rows to show that it is
// left as it was.
Point plain(uchar entry)
{
    return wordPoint(entry, QStringLiteral("Time"), QStringLiteral("s"), 5, 2, 0, 10);
}

} // namespace

class TestControlWordEditors : public QObject
{
    Q_OBJECT

private:
    bool prepare(PageFixture& f, const QList<Point>& points)
    {
        // This replaces the whole first group. The && skips the upload when the connect fails.
        f.bench.relay.settingGroups[0] = points;
        return f.connect() && f.upload();
    }

    // Opens the editor with the button and runs the action on it; false
    // when no editor came.
    bool edit(PageFixture& f, const QString& button, const ModalDriver::Step& action)
    {
        // The step is queued before the click because the editor is modal, so the driver must
        // already be waiting for it when it opens.
        f.dialogs.then(action);
        click(f.button(button));
        return f.dialogs.waitForSeen(1);
    }

private slots:
    void init()
    {
        // Number texts then do not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        G_controlWordColumnHeaders.clear();
        G_controlWordRowHeaders.clear();
        G_controlWordColumnHeadersForExtended.clear();
        G_controlWordKeyListExtended = defaultControlWordKeyListExtended();
    }

    // Three columns of 20 rows: two words per column, and every word of
    // every column is written.
    void columnLayoutOfTwoWords()
    {
        // With 20 rows, each column takes two words: row r is bit r % 16 of word r / 16 of that
        // column.
        G_controlWordColumnHeaders["BO"] = QStringList{"Out A", "Out B", "Out C"};
        G_controlWordRowHeaders["BO"] = numbered(QStringLiteral("Row "), 20);
        PageFixture f;
        QVERIFY(prepare(f, QList<Point>{plain(1)} << words("BO", {0, 0, 0x0001, 0, 0, 0x0008}, 2)));

        QStringList before;
        QVERIFY(edit(f, "boButton", ModalDriver::inspect(
                                        [&](QWidget* dialog) {
                                            QCOMPARE(dialog->windowTitle(), QStringLiteral("BO Control Word"));
                                            QCOMPARE(dialog->size(), QSize(800, 600));
                                            QCOMPARE(captionsOf(dialog, Qt::Horizontal),
                                                     (QStringList{"Out A", "Out B", "Out C"}));
                                            QCOMPARE(captionsOf(dialog, Qt::Vertical), numbered("Row ", 20));
                                            before = cellsWith(dialog, Qt::UserRole);
                                            toggle(dialog, 17, 1);
                                            toggle(dialog, 0, 2);
                                        },
                                        ModalDriver::pressOk())));
        QCOMPARE(f.dialogs.lines().first(), QStringLiteral("dialog|BO Control Word|"));
        // Column 1 is rows 3 and 4 of the table; row 19 of column 2 is bit 3 of its second word.
        QCOMPARE(before, (QStringList{"0,1", "19,2"}));
        // Column 1 gains row 17, which is bit 1 of its second word, giving 0002. Column 2 gains
        // row 0, giving 0001 in its first word. The plain row stays 5.
        QCOMPARE(newValues(f), (QStringList{"5", "0000", "0000", "0001", "0002", "0001", "0008"}));
    }

    void columnMasks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<QString>("written");

        // With mask 0005 only rows 0 and 2 may be checked, so loading 0x0007 and pressing OK
        // writes 0005 and drops bit 1.
        QTest::newRow("mask 0005") << "Trip [0005]" << QStringList{"0,0", "2,0"} << quint32(0x0007) << "0005";
        QTest::newRow("mask 0 disables the column") << "Trip [0]" << QStringList() << quint32(0x0003) << "0000";
        QTest::newRow("no mask") << "Trip" << QStringList{"0,0", "1,0", "2,0", "3,0"} << quint32(0x0006) << "0006";
        // A bracket that does not end the caption is not read as a mask: all rows stay open and
        // the caption is shown whole.
        QTest::newRow("mask not at the end") << "Trip [3] x" << QStringList{"0,0", "1,0", "2,0", "3,0"}
                                             << quint32(0x0006) << "0006";
    }

    void columnMasks()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, enabled);
        QFETCH(quint32, word);
        QFETCH(QString, written);
        G_controlWordColumnHeaders["FUNC"] = QStringList{caption};
        G_controlWordRowHeaders["FUNC"] = QStringList{"A", "B", "C", "D"};
        PageFixture f;
        QVERIFY(prepare(f, words("FUNC", {word})));
        QStringList shownCaption;
        QStringList enabledCells;
        QVERIFY(edit(f, "funcButton", ModalDriver::inspect(
                                          [&](QWidget* dialog) {
                                              shownCaption = captionsOf(dialog, Qt::Horizontal);
                                              enabledCells = cellsWith(dialog, Qt::UserRole + 1);
                                          },
                                          ModalDriver::pressOk())));
        QCOMPARE(f.dialogs.lines().first(), QStringLiteral("dialog|FUNC Control Word|"));
        // The expected caption drops the bracket part only when the caption ends in "]".
        QCOMPARE(shownCaption, QStringList{caption.endsWith(QLatin1Char(']')) ? QStringLiteral("Trip") : caption});
        QCOMPARE(enabledCells, enabled);
        QCOMPARE(newValues(f), QStringList{written});
    }

    // A column without checks writes 0 into all of its words; Cancel writes nothing.
    void emptyColumnAndCancel()
    {
        // 18 rows give two words per column, so the four words are column 0's pair followed by
        // column 1's pair.
        G_controlWordColumnHeaders["COMM"] = QStringList{"Port 1", "Port 2"};
        G_controlWordRowHeaders["COMM"] = numbered(QStringLiteral("Bit "), 18);
        PageFixture f;
        QVERIFY(prepare(f, words("COMM", {0x0001, 0x0002, 0x0004, 0x0001})));
        QVERIFY(edit(f, "commButton", ModalDriver::pressCancel()));
        QCOMPARE(newValues(f), (QStringList{"0001", "0002", "0004", "0001"}));

        f.dialogs.clear();
        QVERIFY(edit(f, "commButton", ModalDriver::inspect(
                                          [](QWidget* dialog) {
                                              toggle(dialog, 0, 0);
                                              toggle(dialog, 17, 0);
                                          },
                                          ModalDriver::pressOk())));
        // Toggling row 0 clears 0x0001 and toggling row 17 clears bit 1 of the second word. Column
        // 0 is left with no check, so both its words become 0000 and column 1 stays as it was.
        QCOMPARE(newValues(f), (QStringList{"0000", "0000", "0004", "0001"}));
    }

    // The rows of a kind are taken in table order; a row of another kind
    // in between is never written.
    void rowsApart()
    {
        G_controlWordColumnHeaders["BO"] = QStringList{"Out A", "Out B"};
        G_controlWordRowHeaders["BO"] = numbered(QStringLiteral("Row "), 4);
        PageFixture f;
        // The BO rows are entries 1 and 3, with the plain row placed between them.
        QVERIFY(prepare(f, {wordPoint(1, "BO 1", "BO", 0x1, 2, 0, 65535), plain(2),
                            wordPoint(3, "BO 2", "BO", 0x2, 2, 0, 65535)}));
        QStringList before;
        QVERIFY(edit(f, "boButton", ModalDriver::inspect(
                                        [&](QWidget* dialog) {
                                            before = cellsWith(dialog, Qt::UserRole);
                                            toggle(dialog, 3, 1);
                                        },
                                        ModalDriver::pressOk())));
        // Four rows fit in one word, so each column has one word. The words 0x1 and 0x2 load as
        // row 0 of column 0 and row 1 of column 1.
        QCOMPARE(before, (QStringList{"0,0", "1,1"}));
        // Adding row 3 to column 1 gives 0x2 | 0x8 = 000A.
        QCOMPARE(newValues(f), (QStringList{"0001", "5", "000A"}));
    }

    void countMismatch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("settings");

        // Following the layout of the earlier tests: three columns of 20 rows need six words, and
        // one LED column of 16 rows needs one. BI has one word per row, so three rows need three
        // words.
        QTest::newRow("BO, 5 of 6") << "BO" << "boButton" << QStringList{"A", "B", "C"} << numbered("R", 20) << 5;
        QTest::newRow("LED, 2 of 1") << "LED" << "ledButton" << QStringList{"A"} << numbered("R", 16) << 2;
        QTest::newRow("BI, 2 rows for 3") << "BI" << "biButton" << numbered("In", 8) << QStringList{"a", "b", "c"}
                                          << 2;
        QTest::newRow("BI, 17 columns") << "BI" << "biButton" << numbered("In", 17) << QStringList{"a", "b"} << 4;
        QTest::newRow("BI, 17 columns, one word a row")
            << "BI" << "biButton" << numbered("In", 17) << QStringList{"a", "b"} << 2;
        QTest::newRow("no template") << "FUNC" << "funcButton" << QStringList() << QStringList() << 1;
    }

    void countMismatch()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(int, settings);
        if (!columns.isEmpty())
            G_controlWordColumnHeaders[kind] = columns;
        if (!rows.isEmpty())
            G_controlWordRowHeaders[kind] = rows;
        PageFixture f;
        QList<quint32> values;
        for (int i = 0; i < settings; ++i)
            values << 1;
        QVERIFY(prepare(f, words(kind, values)));
        // OK here dismisses the error note, which is the only modal that appears.
        QVERIFY(edit(f, button, ModalDriver::pressOk()));
        // Leaves time for any editor to open after the note.
        QTest::qWait(200);
        QCOMPARE(f.dialogs.lines(),
                 QStringList{ModalDriver::message("Error", "The number of control words does not match.", 10, "failure")});
        QStringList unchanged;
        for (int i = 0; i < settings; ++i)
            unchanged << QStringLiteral("0001");
        // No word changes when the counts do not match.
        QCOMPARE(newValues(f), unchanged);
    }

    // Rows of a mask may check several of its columns, rows without one a
    // single column; a column holds one check.
    void binaryInputs()
    {
        G_controlWordColumnHeaders["BI"] = numbered(QStringLiteral("In"), 8);
        G_controlWordRowHeaders["BI"] = QStringList{"Trip [3]", "Close", "Alarm"};
        PageFixture f;
        QVERIFY(prepare(f, words("BI", {0, 0, 0x0081})));
        QStringList loaded;
        QStringList allowedRow0;
        QStringList rowCaptions;
        int minimumRowHeight = 0;
        QVERIFY(edit(f, "biButton", ModalDriver::inspect(
                                        [&](QWidget* dialog) {
                                            QCOMPARE(dialog->windowTitle(), QStringLiteral("BI Control Word"));
                                            loaded = cellsWith(dialog, Qt::UserRole);
                                            rowCaptions = captionsOf(dialog, Qt::Vertical);
                                            minimumRowHeight = matrixOf(dialog)->verticalHeader()->minimumSectionSize();
                                            // Only row 0 carries a mask, so only its allowed cells
                                            // are collected.
                                            for (const QString& cell : cellsWith(dialog, Qt::UserRole + 1)) {
                                                if (cell.startsWith(QLatin1String("0,")))
                                                    allowedRow0 << cell;
                                            }
                                            toggle(dialog, 0, 0);
                                            toggle(dialog, 0, 1);
                                            toggle(dialog, 0, 5);
                                            toggle(dialog, 1, 2);
                                            toggle(dialog, 1, 3);
                                        },
                                        ModalDriver::pressOk())));
        // Column c stands for bit 7−c. Row 2 holds 0x0081 but shows only column 0, since a row
        // without a mask takes a single column.
        QCOMPARE(loaded, QStringList{"2,0"});
        QCOMPARE(rowCaptions, (QStringList{"Trip", "Close", "Alarm"}));
        QCOMPARE(allowedRow0, (QStringList{"0,0", "0,1"}));
        QCOMPARE(minimumRowHeight, 50);
        // Column 0 moved from row 2 to row 0; row 1 keeps its last check only.
        QCOMPARE(newValues(f), (QStringList{"00C0", "0010", "0000"}));
    }

    // The "..." button of a control-word cell picks the editor by the row's kind.
    void cellButtonPicksTheEditor_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("rows");

        // Kinds with row templates open the 800×600 sheet with those rows. The other units open a
        // 1200-wide editor showing either the pressed row only or every row of the unit.
        QTest::newRow("BO") << "BO" << "BO Control Word" << QSize(800, 600) << QStringList{"Row 0", "Row 1"};
        QTest::newRow("LED") << "LED" << "LED Control Word" << QSize(800, 600) << QStringList{"Row 0", "Row 1"};
        QTest::newRow("DO1, one row") << "DO1" << "Control Word" << QSize(1200, 160) << QStringList{"DO1 2"};
        QTest::newRow("LED2, every row of the kind") << "LED2" << "Control Word" << QSize(1200, 800)
                                                     << QStringList{"LED2 1", "LED2 2"};
        QTest::newRow("LED1") << "LED1" << "LED Control Word" << QSize(1200, 160) << QStringList{"LED1 2"};
    }

    void cellButtonPicksTheEditor()
    {
        QFETCH(QString, unit);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        QFETCH(QStringList, rows);
        for (const char* kind : {"BO", "LED"}) {
            G_controlWordColumnHeaders[kind] = QStringList{"Col A", "Col B"};
            G_controlWordRowHeaders[kind] = QStringList{"Row 0", "Row 1"};
        }
        // Extended captions are set for every unit, so which editor opens depends on the unit
        // alone.
        G_controlWordColumnHeadersForExtended[unit] = QStringList{"B15", "B14"};
        PageFixture f;
        // Two rows of the kind; the second one's button is pressed.
        QVERIFY(prepare(f, QList<Point>{plain(1)} << words(unit, {0x1, 0x2}, 2)));
        QStringList shownRows;
        QSize shownSize;
        f.dialogs.then(ModalDriver::inspect(
            [&](QWidget* dialog) {
                shownRows = captionsOf(dialog, Qt::Vertical);
                shownSize = dialog->size();
            },
            ModalDriver::pressCancel()));
        // Table row 2 is the second word row, because the plain row sits at row 0.
        clickCell(f.table(), f.newValueCell(2), 10);
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines().first(), "dialog|" + title + "|");
        QCOMPARE(shownRows, rows);
        QCOMPARE(shownSize, size);
    }

    // Single-row editors: the columns are the bits, column 0 the most
    // significant of the columns shown.
    void extendedRowEditors_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("written");

        // With three columns, column c is bit 2−c. Loading 0x0009 checks only column 2, since bit
        // 3 lies outside the columns. Toggling column 0 adds bit 2 and drops bit 3, giving 0005.
        QTest::newRow("DO1") << "DO1" << QStringList{"K1", "K2", "K3"} << QStringList{"K1", "K2", "K3"}
                             << QStringList{"0,2"} << "0005";
        QTest::newRow("LED1 colours cut") << "LED1" << QStringList{"Trip [yellow]", "Alarm [green]", "Run"}
                                          << QStringList{"Trip", "Alarm", "Run"} << QStringList{"0,2"} << "0005";
        QTest::newRow("no captions") << "DO2" << QStringList() << QStringList() << QStringList() << "0000";
    }

    void extendedRowEditors()
    {
        QFETCH(QString, unit);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, loaded);
        QFETCH(QString, written);
        if (!captions.isEmpty())
            G_controlWordColumnHeadersForExtended[unit] = captions;
        PageFixture f;
        QVERIFY(prepare(f, words(unit, {0x0009})));
        QStringList shownCaptions;
        QStringList loadedCells;
        f.dialogs.then(ModalDriver::inspect(
            [&](QWidget* dialog) {
                shownCaptions = captionsOf(dialog, Qt::Horizontal);
                loadedCells = cellsWith(dialog, Qt::UserRole);
                // LED1 is not toggled; it is expected to write 0001, keeping bit 0 and dropping
                // bit 3.
                if (!shownCaptions.isEmpty() && unit != QLatin1String("LED1"))
                    toggle(dialog, 0, 0);
            },
            ModalDriver::pressOk()));
        clickCell(f.table(), f.newValueCell(0), 10);
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(shownCaptions, shown);
        QCOMPARE(loadedCells, loaded);
        QCOMPARE(newValues(f), QStringList{unit == QLatin1String("LED1") ? QStringLiteral("0001") : written});
    }

    // Only a lower-case y makes an LED1 column yellow.
    void ledColours()
    {
        G_controlWordColumnHeadersForExtended["LED1"] = QStringList{"Trip [yellow]", "Alarm [Yellow]", "Run"};
        PageFixture f;
        QVERIFY(prepare(f, words("LED1", {0x0007})));
        QList<QColor> colours;
        f.dialogs.then(ModalDriver::inspect(
            [&](QWidget* dialog) {
                CheckTableView* view = matrixOf(dialog);
                // The dialog must be exposed before grab() will give pixels worth sampling.
                QVERIFY(QTest::qWaitForWindowExposed(dialog, kPatienceMs));
                const QImage image = view->viewport()->grab().toImage();
                for (int column = 0; column < 3; ++column) {
                    QVERIFY(qobject_cast<LEDDelegate*>(view->itemDelegateForColumn(column)));
                    const QPoint centre = view->visualRect(view->model()->index(0, column)).center();
                    // The sampled point is scaled by the device pixel ratio, because on high-DPI
                    // screens the grabbed image is larger than the widget.
                    colours << image.pixelColor(centre * image.devicePixelRatio());
                }
            },
            ModalDriver::pressOk()));
        clickCell(f.table(), f.newValueCell(0), 10);
        QVERIFY(f.dialogs.waitForSeen(1));
        // "[Yellow]" and a caption with no bracket both paint green; only the lower-case
        // "[yellow]" paints yellow.
        QCOMPARE(colours, (QList<QColor>{QColor(Qt::yellow), QColor(Qt::green), QColor(Qt::green)}));
        QCOMPARE(newValues(f), QStringList{"0007"});
    }

    // The LED sheet editor paints its first row as LEDs.
    void ledSheetEditor()
    {
        G_controlWordColumnHeaders["LED"] = QStringList{"L1", "L2"};
        G_controlWordRowHeaders["LED"] = QStringList{"Colour", "Flash"};
        PageFixture f;
        QVERIFY(prepare(f, words("LED", {0x0001, 0x0002})));
        f.dialogs.then(ModalDriver::inspect(
            [](QWidget* dialog) {
                CheckTableView* view = matrixOf(dialog);
                QVERIFY(qobject_cast<LEDDelegate*>(view->itemDelegateForRow(0)));
                QVERIFY(!qobject_cast<LEDDelegate*>(view->itemDelegateForRow(1)));
                QCOMPARE(view->horizontalHeader()->minimumSectionSize(), 80);
                toggle(dialog, 1, 0);
            },
            ModalDriver::pressOk()));
        click(f.button("ledButton"));
        QVERIFY(f.dialogs.waitForSeen(1));
        QCOMPARE(f.dialogs.lines().first(), QStringLiteral("dialog|LED Control Word|"));
        // Two rows fit in one word per column, so row 1 of column 0 adds bit 1 to 0x0001, giving
        // 0003.
        QCOMPARE(newValues(f), (QStringList{"0003", "0002"}));
    }

    // A word is the New Value truncated toward zero.
    void wordFromAFraction()
    {
        G_controlWordColumnHeaders["BO"] = QStringList{"Out"};
        G_controlWordRowHeaders["BO"] = QStringList{"R0", "R1"};
        PageFixture f;
        // The value 1.9 becomes word 1, which loads as row 0 only.
        QVERIFY(prepare(f, {floatPoint(1, "BO 1", "BO", 1.9f, 0, 65535, 0)}));
        QStringList loaded;
        QVERIFY(edit(f, "boButton",
                     ModalDriver::inspect([&](QWidget* dialog) { loaded = cellsWith(dialog, Qt::UserRole); },
                                           ModalDriver::pressCancel())));
        QCOMPARE(loaded, QStringList{"0,0"});
    }

    // Before an upload, or after a disconnect, a kind has no rows: nothing opens.
    void noRowsOfTheKind()
    {
        G_controlWordColumnHeaders["BO"] = QStringList{"Out"};
        G_controlWordRowHeaders["BO"] = QStringList{"R0"};
        PageFixture f;
        QVERIFY(prepare(f, words("BO", {1})));
        f.page.setConnected(true);
        f.page.onBO();
        f.page.onBI();
        f.page.onClickNewValueAtRow(0);
        f.page.onLED1(5);
        f.page.onControlWord(-1);
        // Leaves time for any editor to show before the log is checked as empty.
        QTest::qWait(100);
        QCOMPARE(f.dialogs.lines(), QStringList());
    }
};

ZEVO_GUI_TEST_MAIN(TestControlWordEditors)
#include "tst_controlwordeditors.moc"
