/*
 * Tests the ASDU parser widget and its table model through their public entry points. Text goes
 * into the hex input and is parsed by the Parse button, by parseInput() or by onDataChanged(); the
 * test then reads back the table rows, the header texts and the hex view. The AsduModel checks
 * stand alone and feed a hand-built ParsedAsdu through setItems(). On failing or blank input the
 * earlier table and hex view must stay as they were. ModalDriver records and answers any modal
 * dialog, and LogCapture collects warnings. Most cases first parse kTwoItems, so there is a table
 * that must survive.
 */
#include "AsduModel.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "Iec103AsduWidget.h"
#include "LogCapture.h"
#include "ModalDriver.h"
#include "Patience.h"
#include "ZevoResources.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

namespace {

// Every cell of the table, row by row, cells joined by "|".
QStringList tableRows(const QAbstractItemModel* model)
{
    QStringList rows;
    // Cells are read in display role, so an empty Raw Data cell leaves two bars side by side, as
    // in "01|02|01|03|00|01||Invalid Data".
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList headers(const QAbstractItemModel* model)
{
    QStringList texts;
    // One display-role text per column, in column order.
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
    return texts;
}

// This is the form in which toHexString writes bytes back: upper case with single blanks. It is
// split into three strings, the eight-byte head and then one item each, and the hex view breaks
// its lines at the same places.
const char* const kTwoItems = "0A 81 2A 01 FE F1 00 02"
                              " 01 0A 0A 03 01 01 05"
                              " 02 0B 01 07 04 01 00 00 80 3F";

} // namespace

class TestAsduParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void model();
    void cells_data();
    void cells();
    void layout();
    void inputForms_data();
    void inputForms();
    void blanksOnlyDoNothing();
    void parseErrorKeepsTable_data();
    void parseErrorKeepsTable();
    void noItems();
    void dataFromAFrameLog();
    void hexViewMenu();
};

void TestAsduParser::initTestCase()
{
    // Runs once before every other slot, so the resources are registered before the first widget
    // is built.
    initZevoResources();
}

void TestAsduParser::model()
{
    AsduModel model;
    QCOMPARE(model.rowCount(), 0);
    // The model has eight columns even with no rows, so the header shows before any parse.
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(headers(&model),
             (QStringList{"Group", "Index", "KOD", "Type", "Width", "Count", "Raw Data", "Parsed Value"}));
    // An invalid QVariant comes back for a column past the last one, for the vertical header, and
    // for a role other than display, such as a tool tip.
    QVERIFY(!model.headerData(8, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    ParsedAsdu asdu;
    asdu.valid = true;
    AsduItem item;
    item.group = 1;
    item.data = hex("05");
    item.gddType = 3;
    item.gddSize = 1;
    item.gddNumber = 1;
    asdu.items << item;
    // setItems takes the whole ParsedAsdu. One item with width 1 and count 1 gives one row.
    model.setItems(asdu);
    QCOMPARE(model.rowCount(), 1);
    // The group is shown as two upper-case hex digits, so 1 gives "01".
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("01"));
    // Only display role is served. There is no edit role, no column 8 and no editable flag, which
    // matches the table's NoEditTriggers.
    QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
    QVERIFY(!model.index(0, 8).data().isValid());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestAsduParser::cells_data()
{
    // Each row pairs an ASDU in hex with all the rows the table must show, cells joined by '|' as
    // tableRows() builds them.
    QTest::addColumn<QString>("asdu");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("group 01, KOD 0A, a float")
        << kTwoItems
        << QStringList{"01|0A|0A|03|01|01|05|5", "02|0B|01|07|04|01|00 00 80 3F|1"};
    // Width 1 and count 3 take three data bytes. The three parsed values are listed, joined by ",
    // ".
    QTest::newRow("three elements, single blanks")
        << "0A 81 2A 01 FE F1 00 01 FF 10 01 03 01 03 01 02 03" << QStringList{"FF|10|01|03|01|03|01 02 03|1, 2, 3"};
    // Width 0 takes no data bytes, so Raw Data is empty and each of the count elements reads
    // "Invalid Data". The count-2 row lists it twice.
    QTest::newRow("width 0, count 1") << "0A 81 2A 01 FE F1 00 01 01 02 01 03 00 01"
                                      << QStringList{"01|02|01|03|00|01||Invalid Data"};
    QTest::newRow("width 0, count 2") << "0A 81 2A 01 FE F1 00 01 01 02 01 03 00 02"
                                      << QStringList{"01|02|01|03|00|02||Invalid Data, Invalid Data"};
    // The four data bytes show as "AB". The two zero bytes add nothing to the parsed text.
    QTest::newRow("text") << "0A 81 2A 01 FE F1 00 01 03 04 0A 01 04 01 41 42 00 00"
                          << QStringList{"03|04|0A|01|04|01|41 42 00 00|AB"};
    // Bytes after the last item are ignored, not rejected: the row matches the one with nothing
    // after it.
    QTest::newRow("bytes after the last item") << "0A 81 2A 01 FE F1 00 01 01 0A 0A 03 01 01 05 EE EE"
                                               << QStringList{"01|0A|0A|03|01|01|05|5"};
}

void TestAsduParser::cells()
{
    QFETCH(QString, asdu);
    QFETCH(QStringList, rows);

    Iec103AsduWidget widget;
    widget.hexInput()->setText(asdu);
    // Parsing goes through a mouse click on the button, the way a user parses.
    QTest::mouseClick(widget.parseButton(), Qt::LeftButton);
    QCOMPARE(tableRows(widget.itemTable()->model()), rows);
    // A button parse keeps the text as typed. Only onDataChanged writes normalized hex into the
    // input.
    QCOMPARE(widget.hexInput()->text(), asdu); // left as typed
}

void TestAsduParser::layout()
{
    Iec103AsduWidget widget;
    QCOMPARE(widget.windowTitle(), QStringLiteral("IEC 60870-5-103 ASDU Parser"));
    QCOMPARE(widget.hexInput()->placeholderText(), QStringLiteral("Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ..."));
    QCOMPARE(widget.parseButton()->text(), QStringLiteral("Parse"));
    QTableView* table = widget.itemTable();
    QVERIFY(table->alternatingRowColors());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(widget.hexView()->isReadOnly());
    QCOMPARE(widget.hexView()->minimumWidth(), 200);
    QCOMPARE(widget.hexView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The table and the hex view share one horizontal splitter, with the table at index 0.
    auto* splitter = qobject_cast<QSplitter*>(table->parentWidget());
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->widget(0), table);
    QCOMPARE(splitter->widget(1), widget.hexView());

    // Return in the input parses nothing.
    widget.show();
    // The window is shown and exposed first, so the key press reaches a focused line edit.
    QVERIFY(QTest::qWaitForWindowExposed(&widget, kPatienceMs));
    widget.hexInput()->setText(kTwoItems);
    widget.hexInput()->setFocus();
    QTest::keyClick(widget.hexInput(), Qt::Key_Return);
    QCOMPARE(widget.itemTable()->model()->rowCount(), 0);
}

void TestAsduParser::inputForms_data()
{
    // Every input is kTwoItems written another way: in any case, with no blanks, or with tabs,
    // runs of blanks or blanks at both ends. All of them must give the same table.
    QTest::addColumn<QString>("input");
    QTest::newRow("upper case, single blanks") << kTwoItems;
    QTest::newRow("upper case without blanks") << QString(kTwoItems).remove(' ');
    QTest::newRow("lower case with blanks") << QString(kTwoItems).toLower();
    QTest::newRow("lower case, tabs and runs of blanks")
        << "  0a 81\t2a 01   fe f1 00 02 01 0a 0a 03 01 01 05\t02 0b 01 07 04 01 00 00 80 3f  ";
    QTest::newRow("mixed case") << "0a812A01Fef10002010A0a0301010502 0b0107040100 00803F";
}

void TestAsduParser::inputForms()
{
    QFETCH(QString, input);
    Iec103AsduWidget widget;
    widget.hexInput()->setText(input);
    widget.parseInput();
    QCOMPARE(tableRows(widget.itemTable()->model()),
             (QStringList{"01|0A|0A|03|01|01|05|5", "02|0B|01|07|04|01|00 00 80 3F|1"}));
    // The hex view is rebuilt from the parsed bytes, not copied from the input. It is upper case
    // with single blanks, shows the eight-byte head and then one item per line, and ends each line
    // with a newline.
    QCOMPARE(widget.hexView()->toPlainText(), QStringLiteral("0A 81 2A 01 FE F1 00 02\n"
                                                             "01 0A 0A 03 01 01 05\n"
                                                             "02 0B 01 07 04 01 00 00 80 3F\n"));
}

void TestAsduParser::blanksOnlyDoNothing()
{
    Iec103AsduWidget widget;
    widget.hexInput()->setText(kTwoItems);
    widget.parseInput();
    // A snapshot taken after a good parse, compared with the view at the end.
    const QString hexView = widget.hexView()->toPlainText();

    ModalDriver dialogs;
    LogCapture capture;
    // Empty, blank-only and tab-only inputs are each clicked in turn. None of them may open a
    // dialog, log a warning or clear the two rows.
    for (const QString& blanks : {QString(), QStringLiteral("   "), QStringLiteral(" \t  ")}) {
        widget.hexInput()->setText(blanks);
        QTest::mouseClick(widget.parseButton(), Qt::LeftButton);
    }
    // A short wait gives any queued dialog or warning time to appear before the checks.
    QTest::qWait(50);
    QVERIFY(dialogs.seen().isEmpty());
    QVERIFY(capture.messages(QtWarningMsg).isEmpty());
    QCOMPARE(widget.itemTable()->model()->rowCount(), 2);
    QCOMPARE(widget.hexView()->toPlainText(), hexView);
}

void TestAsduParser::parseErrorKeepsTable_data()
{
    QTest::addColumn<QString>("input");
    // Each input fails in its own way: seven bytes are shorter than the head, one item header is
    // cut off, the second item is one byte short of its width of 4, and one input has no hex digit
    // at all.
    QTest::newRow("seven bytes") << "0A 81 2A 01 FE F1 00";
    QTest::newRow("item header cut") << "0A 81 2A 01 FE F1 00 01 01 0A 0A 03 01";
    QTest::newRow("item data cut") << "0A 81 2A 01 FE F1 00 02 01 0A 0A 03 01 01 05 02 0B 01 07 04 01 00 00 80";
    QTest::newRow("no hex digit") << "zz";
}

void TestAsduParser::parseErrorKeepsTable()
{
    QFETCH(QString, input);
    Iec103AsduWidget widget;
    widget.hexInput()->setText(kTwoItems);
    widget.parseInput();
    const QStringList rows = tableRows(widget.itemTable()->model());
    const QString hexView = widget.hexView()->toPlainText();

    ModalDriver dialogs;
    // The driver is armed before the click, so the modal error is answered instead of blocking the
    // test.
    dialogs.ok();
    widget.hexInput()->setText(input);
    QTest::mouseClick(widget.parseButton(), Qt::LeftButton);
    // Exactly one dialog must appear, with the lines ModalDriver::message builds from this title
    // and text.
    QCOMPARE(dialogs.lines(),
             QStringList{ModalDriver::message(
                 "Parse Error", "Failed to parse the ASDU. Please check the hex format and length.", 10, "failure")});
    QCOMPARE(tableRows(widget.itemTable()->model()), rows);
    QCOMPARE(widget.hexView()->toPlainText(), hexView);
    // The rejected input stays in the line edit so it can be corrected.
    QCOMPARE(widget.hexInput()->text(), input);
}

void TestAsduParser::noItems()
{
    Iec103AsduWidget widget;
    widget.hexInput()->setText(kTwoItems);
    widget.parseInput();
    ModalDriver dialogs;
    // A head with nothing after it parses without an error. The table empties but keeps its eight
    // columns, and the hex view has one line.
    widget.hexInput()->setText(QStringLiteral("0A 81 2A 01 FE F1 00 00"));
    widget.parseInput();
    QVERIFY(dialogs.seen().isEmpty());
    QCOMPARE(widget.itemTable()->model()->rowCount(), 0);
    QCOMPARE(widget.itemTable()->model()->columnCount(), 8);
    QCOMPARE(widget.hexView()->toPlainText(), QStringLiteral("0A 81 2A 01 FE F1 00 00\n"));
}

void TestAsduParser::dataFromAFrameLog()
{
    Iec103AsduWidget widget;
    // toHexString gives upper-case bytes separated by single blanks, and an empty string for no
    // bytes.
    QCOMPARE(widget.toHexString(QByteArray()), QString());
    QCOMPARE(widget.toHexString(hex("0a")), QStringLiteral("0A"));

    // onDataChanged replaces whatever was typed with the bytes' hex and then parses it.
    widget.hexInput()->setText(QStringLiteral("something typed"));
    widget.onDataChanged(hex(kTwoItems));
    QCOMPARE(widget.hexInput()->text(), QString(kTwoItems));
    QCOMPARE(tableRows(widget.itemTable()->model()).size(), 2);

    // A selection that is no ASDU: its hex in the input, the error, the
    // table as before.
    ModalDriver dialogs;
    // The error dialog is answered with cancel, and the call still returns normally.
    dialogs.cancel();
    widget.onDataChanged(hex("ab cd"));
    QCOMPARE(widget.hexInput()->text(), QStringLiteral("AB CD"));
    QCOMPARE(dialogs.seen().size(), 1);
    QCOMPARE(tableRows(widget.itemTable()->model()).size(), 2);
}

void TestAsduParser::hexViewMenu()
{
    Iec103AsduWidget widget;
    // The widget is shown at a known size, so the request point falls inside the hex view.
    widget.resize(700, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget, kPatienceMs));
    widget.onDataChanged(hex(kTwoItems));

    // The signal is emitted directly, in place of a right click, so the widget's own handler
    // builds and pops up the menu.
    emit widget.hexView()->customContextMenuRequested(QPoint(10, 10));
    QMenu* menu = nullptr;
    // The popup appears asynchronously, so the check is retried until it is the active popup.
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, kPatienceMs);
    // The menu is parented to the widget, not to the hex view, and its actions are too.
    QCOMPARE(menu->parent(), &widget);
    const auto actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Select All"));
    QCOMPARE(actions.at(0)->shortcut(), QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Copy"));
    QCOMPARE(actions.at(1)->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(actions.at(0)->parent(), &widget);
    // The menu opens at the request point mapped from the viewport to the screen. One pixel of
    // slack covers rounding.
    QVERIFY(qAbs(menu->pos().x() - widget.hexView()->viewport()->mapToGlobal(QPoint(10, 10)).x()) <= 1);
    // Once hidden, the menu must be deleted. The QPointer turns null when that happens.
    QPointer<QMenu> shown = menu;
    menu->hide();
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), kPatienceMs);

    // The actions belong to the widget, so they still work after the menu is gone. Select All
    // selects the whole text.
    actions.at(0)->trigger();
    QCOMPARE(widget.hexView()->textCursor().selectedText().size(), widget.hexView()->toPlainText().size());
    // The clipboard is cleared first, so the text found there must come from the Copy action.
    QApplication::clipboard()->clear();
    actions.at(1)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), widget.hexView()->toPlainText());
}

ZEVO_GUI_TEST_MAIN(TestAsduParser)
#include "tst_asduparser.moc"
