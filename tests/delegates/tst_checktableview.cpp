/*
 * Tests CheckTableView over CheckTableModel and ExclusiveCheckTableModel with real mouse, key and
 * context-menu events. Results are checked through the checked role, the selection model and the
 * painted output. The CheckTable helper fixes the section sizes, then shows and activates the
 * view. Every test builds a model, wraps it in CheckTable and passes ready() before sending input.
 * Painting is judged from a grabbed viewport image or from a PaintRecorder: one pixel near a
 * cell's corner is sampled, pixels of the icons' solid colours are counted, or the delegate's
 * drawn pixmaps are compared.
 */
#include "CheckTableModel.h"
#include "CheckTableView.h"
#include "ExclusiveCheckTableModel.h"
#include "GuiTestMain.h"
#include "IconCheckDelegate.h"
#include "PaintRecorder.h"
#include "Patience.h"
#include "UserInput.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The role that carries a cell's check flag, both when reading and when writing it.
const int kCheckedRole = Qt::UserRole;
// The two stripe backgrounds that the stripe tests expect.
const QColor kGrey(230, 230, 230);
const QColor kWhite(Qt::white);
// The solid colours of the check and the cross icons.
const QColor kCheckGreen(46, 158, 62);
const QColor kCrossRed(208, 48, 48);
// Two distinct highlight colours, so a grab shows which colour group painted a selected cell.
const QColor kActiveHighlight(20, 60, 200);
const QColor kInactiveHighlight(200, 60, 20);

using Cell = QPair<int, int>;
using Cells = QList<Cell>;

// Scans row by row, so the result is sorted as the Cells literals are: checks at (1,1) and (0,0)
// come back as {{0,0},{1,1}}.
Cells checkedCells(const QAbstractItemModel& model)
{
    Cells cells;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.data(model.index(row, column), kCheckedRole).toBool())
                cells.append({row, column});
        }
    }
    return cells;
}

// Both ends of the rectangle are included, and a colour must match exactly to count.
int pixelsOf(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

// A check table as a control-word editor shows it.
class CheckTable
{
public:
    // stripeMode goes straight to the view's setModel. Fixed 32 by 28 cells keep rect() stable.
    // The window is made active so that shortcuts and the active colour group apply.
    CheckTable(QAbstractItemModel* model, int stripeMode)
    {
        view.setModel(model, stripeMode);
        view.horizontalHeader()->setMinimumSectionSize(1);
        view.horizontalHeader()->setDefaultSectionSize(32);
        view.verticalHeader()->setDefaultSectionSize(28);
        view.resize(700, 400);
        view.show();
        QApplication::setActiveWindow(&view);
    }

    // Waits up to kPatienceMs. Every test checks this before it sends input.
    bool ready() { return QTest::qWaitForWindowActive(&view, kPatienceMs); }

    // In viewport coordinates, as the clicks and the viewport grab use.
    QRect rect(int row, int column) const { return view.visualRect(view.model()->index(row, column)); }

    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect(row, column).center());
    }

    // The first click is plain, so it replaces the selection, and later clicks add with Ctrl. An
    // empty list clicks nothing and leaves the current selection.
    void select(const Cells& cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            click(cells.at(i).first, cells.at(i).second, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }

    // Sorted, so comparisons do not depend on the order the selection model reports.
    Cells selectedCells() const
    {
        Cells cells;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            cells.append({index.row(), index.column()});
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    QImage grab() { return view.viewport()->grab().toImage(); }

    // A pixel inside the cell, clear of the grid and the icon.
    QColor background(const QImage& image, int row, int column) const
    {
        // One pixel in from the top-left corner, to clear the grid line. This relies on the icon
        // being drawn away from the corner.
        return image.pixelColor(rect(row, column).topLeft() + QPoint(1, 1));
    }

    CheckTableView view;
};

} // namespace

class TestCheckTableView : public QObject
{
    Q_OBJECT

private slots:
    // Column 2 is enabled in row 1 only, so (0,2) cannot be checked and (1,2) can.
    void doubleClickToggles()
    {
        CheckTableModel model;
        model.setTableSize(2, 3);
        model.setColumnEnabledRows(2, {1});
        CheckTable table(&model, 0);
        QVERIFY(table.ready());

        // Two double-clicks on the same cell check it and then uncheck it.
        doubleClick(table.view.viewport(), table.rect(0, 1).center());
        QCOMPARE(checkedCells(model), (Cells{{0, 1}}));
        doubleClick(table.view.viewport(), table.rect(0, 1).center());
        QCOMPARE(checkedCells(model), Cells());

        // The cell that cannot be checked neither reacts nor gets selected.
        doubleClick(table.view.viewport(), table.rect(0, 2).center());
        QCOMPARE(checkedCells(model), Cells());
        table.click(0, 2);
        // The test uses contains rather than equality, because the click on a disabled cell may
        // leave an earlier selection in place.
        QVERIFY(!table.selectedCells().contains(Cell{0, 2}));
        table.click(1, 2);
        QCOMPARE(table.selectedCells(), (Cells{{1, 2}}));
        doubleClick(table.view.viewport(), table.rect(1, 2).center());
        QCOMPARE(checkedCells(model), (Cells{{1, 2}}));
    }

    // F2 and a typed key would open an editor in a plain table view. Here neither an index widget
    // nor a toggle may appear.
    void noEditors()
    {
        CheckTableModel model;
        model.setTableSize(2, 3);
        CheckTable table(&model, 0);
        QVERIFY(table.ready());
        table.click(0, 0);
        QTest::keyClick(table.view.viewport(), Qt::Key_F2);
        QTest::keyClick(table.view.viewport(), Qt::Key_X);
        QVERIFY(!table.view.indexWidget(model.index(0, 0)));
        QCOMPARE(checkedCells(model), Cells());
    }

    void shortcuts_data()
    {
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<Cells>("before");
        QTest::addColumn<Cells>("selection");
        // shortcuts() sends this key with Ctrl held.
        QTest::addColumn<int>("key");
        QTest::addColumn<Cells>("after");

        QTest::newRow("check the selected cells")
            << false << Cells() << Cells{{0, 0}, {0, 1}, {2, 3}} << int(Qt::Key_E) << Cells{{0, 0}, {0, 1}, {2, 3}};
        // The table is 3 by 4, with column 2 enabled in row 1 only, so (2,2) stays unchecked.
        QTest::newRow("cells that cannot be checked stay")
            << false << Cells() << Cells{{0, 0}, {1, 2}, {2, 2}} << int(Qt::Key_E) << Cells{{0, 0}, {1, 2}};
        QTest::newRow("uncheck the selected cells")
            << false << Cells{{0, 0}, {0, 1}, {1, 1}} << Cells{{0, 1}, {1, 1}} << int(Qt::Key_U) << Cells{{0, 0}};
        // Of three cells selected in one column, only (2,1) stays checked in the exclusive model.
        QTest::newRow("exclusive column keeps one")
            << true << Cells() << Cells{{0, 1}, {1, 1}, {2, 1}} << int(Qt::Key_E) << Cells{{2, 1}};
        QTest::newRow("exclusive uncheck")
            << true << Cells{{0, 1}, {1, 2}} << Cells{{0, 1}, {1, 2}} << int(Qt::Key_U) << Cells();
    }

    void shortcuts()
    {
        QFETCH(bool, exclusive);
        QFETCH(Cells, before);
        QFETCH(Cells, selection);
        QFETCH(int, key);
        QFETCH(Cells, after);

        CheckTableModel plain;
        plain.setTableSize(3, 4);
        plain.setColumnEnabledRows(2, {1});
        ExclusiveCheckTableModel exclusiveModel;
        exclusiveModel.setTableSize(3, 4);
        // The earlier checks go through setData, so they obey the chosen model's own rules.
        QAbstractItemModel* model = exclusive ? static_cast<QAbstractItemModel*>(&exclusiveModel) : &plain;
        for (const Cell& cell : before)
            model->setData(model->index(cell.first, cell.second), true, kCheckedRole);

        CheckTable table(model, 1);
        QVERIFY(table.ready());
        table.select(selection);
        // Sent to the view itself, not to its viewport.
        QTest::keyClick(&table.view, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(checkedCells(*model), after);
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<Cells>("after");

        // Check marks the selected (0,0) and (0,1), and (1,1), which was already checked, stays
        // checked. Uncheck clears (0,0), and the unselected (1,1) keeps its check.
        QTest::newRow("check") << 0 << Cells{{0, 0}, {0, 1}, {1, 1}};
        QTest::newRow("uncheck") << 1 << Cells{{1, 1}};
    }

    void contextMenu()
    {
        QFETCH(int, action);
        QFETCH(Cells, after);
        CheckTableModel model;
        model.setTableSize(2, 3);
        model.setData(model.index(1, 1), true, kCheckedRole);
        model.setData(model.index(0, 0), true, kCheckedRole);
        CheckTable table(&model, 0);
        QVERIFY(table.ready());
        table.select({{0, 0}, {0, 1}});

        QStringList texts;
        QStringList shortcuts;
        bool icons = true;
        QObject menuWatch; // after what it writes to: a menu that never came drops it
        // A zero timer fires from inside the menu's event loop, where it reads the open popup's
        // entries and clicks one of them. A failing QVERIFY here returns only from the lambda, and
        // the comparisons after sendEvent then fail on the empty lists.
        QTimer::singleShot(0, &menuWatch, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* entry : menu->actions()) {
                texts.append(entry->text());
                shortcuts.append(entry->shortcut().toString());
                icons = icons && !entry->icon().isNull();
            }
            // value() returns null for an index out of range, and the QVERIFY below catches that.
            QAction* chosen = menu->actions().value(action);
            QVERIFY(chosen);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        });
        const QPoint pos = table.rect(0, 1).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table.view.viewport()->mapToGlobal(pos));
        // The checks below need the handler to return only after the menu was closed by the
        // timer's click.
        QApplication::sendEvent(table.view.viewport(), &event);

        QCOMPARE(texts, (QStringList{"Check", "Uncheck"}));
        QCOMPARE(shortcuts, (QStringList{"Ctrl+E", "Ctrl+U"}));
        QVERIFY(icons);
        QCOMPARE(checkedCells(model), after);
    }

    // With no model, checking and unchecking must do nothing and must leave the view without a
    // model.
    void checkSelectedWithoutAModel()
    {
        CheckTableView view;
        view.show();
        view.checkSelected(true);
        view.checkSelected(false);
        QVERIFY(!view.model());
    }

    void stripes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("byRow");
        // Holds one entry per row when byRow is set, and one entry per column otherwise.
        QTest::addColumn<QList<bool>>("white"); // per row or column

        const bool w = true;
        const bool g = false;
        // Mode 0 uses bands of four rows, grey first: rows 0-3 grey, rows 4-7 white, row 8 grey.
        QTest::newRow("rows in bands of four") << 0 << 9 << 2 << true << QList<bool>{g, g, g, g, w, w, w, w, g};
        // Mode 1 counts bands of four columns from the right, grey first. With 16 columns, columns
        // 12-15 are grey and 8-11 white. With ten columns, 6-9 are grey, 2-5 white and 0-1 grey.
        QTest::newRow("columns from the right")
            << 1 << 1 << 16 << false << QList<bool>{w, w, w, w, g, g, g, g, w, w, w, w, g, g, g, g};
        QTest::newRow("ten columns from the right")
            << 1 << 1 << 10 << false << QList<bool>{g, g, w, w, w, w, g, g, g, g};
        // Any mode other than 0 or 1 paints every cell grey.
        QTest::newRow("other mode is grey") << 2 << 6 << 6 << true << QList<bool>{g, g, g, g, g, g};
    }

    void stripes()
    {
        QFETCH(int, mode);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, byRow);
        QFETCH(QList<bool>, white);
        CheckTableModel model;
        model.setTableSize(rows, columns);
        CheckTable table(&model, mode);
        table.view.resize(800, 400);
        QVERIFY(table.ready());
        const QImage image = table.grab();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool expected = white.at(byRow ? row : column);
                QCOMPARE(table.background(image, row, column), expected ? kWhite : kGrey);
            }
        }
    }

    // (0,2) is flagged as checked, but column 2 is enabled in row 1 only.
    void icons()
    {
        CheckTableModel model;
        model.setTableSize(2, 3);
        model.setData(model.index(0, 0), true, kCheckedRole);
        model.setData(model.index(0, 2), true, kCheckedRole);
        model.setColumnEnabledRows(2, {1});
        CheckTable table(&model, 0);
        QVERIFY(table.ready());
        const QImage image = table.grab();

        const auto count = [&](int row, int column, const QColor& colour) {
            return pixelsOf(image, table.rect(row, column), colour);
        };
        // More than ten pixels shows that an icon was drawn, not a stray pixel of that colour.
        QVERIFY(count(0, 0, kCheckGreen) > 10); // checked
        QCOMPARE(count(0, 0, kCrossRed), 0);
        QCOMPARE(count(0, 1, kCheckGreen), 0); // unchecked: background only
        QCOMPARE(count(0, 1, kCrossRed), 0);
        QVERIFY(count(0, 2, kCrossRed) > 10); // cannot be checked, whatever its flag
        QCOMPARE(count(0, 2, kCheckGreen), 0);

        // The icon sits in the middle of the cell.
        const QRect cell = table.rect(0, 0);
        // A 17 by 17 square from the centre minus 8 to the centre plus 8. Every green pixel of the
        // cell must fall inside it.
        const QRect middle(cell.center() - QPoint(8, 8), QSize(17, 17));
        QCOMPARE(count(0, 0, kCheckGreen), pixelsOf(image, middle, kCheckGreen));
    }

    void exclusiveCellsNotAllowed()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 4);
        // Row 0 allows only columns 1 and 2, so the check on (1,3) stands.
        model.setAllowedColumns({{0, {1, 2}}});
        model.setData(model.index(0, 1), true, kCheckedRole);
        model.setData(model.index(1, 3), true, kCheckedRole);
        CheckTable table(&model, 1);
        QVERIFY(table.ready());
        const QImage image = table.grab();
        const auto count = [&](int row, int column, const QColor& colour) {
            return pixelsOf(image, table.rect(row, column), colour);
        };
        // Row 0 allows columns 1 and 2 only; row 1 has no entry and allows all.
        for (int column = 0; column < 4; ++column) {
            const bool allowed = column == 1 || column == 2;
            // The cross is present exactly when the column is not allowed. Allowed columns must
            // have no red pixels at all.
            QCOMPARE(count(0, column, kCrossRed) > 10, !allowed);
            if (allowed)
                QCOMPARE(count(0, column, kCrossRed), 0);
            QCOMPARE(count(1, column, kCrossRed), 0);
        }
        QVERIFY(count(0, 1, kCheckGreen) > 10);
        QCOMPARE(count(0, 2, kCheckGreen), 0);
        QVERIFY(count(1, 3, kCheckGreen) > 10);
    }

    void selectedCheckIcon()
    {
        CheckTableModel model;
        model.setTableSize(1, 2);
        model.setData(model.index(0, 0), true, kCheckedRole);
        model.setData(model.index(0, 1), true, kCheckedRole);
        CheckTable table(&model, 0);
        QVERIFY(table.ready());
        table.click(0, 1);
        QCOMPARE(table.selectedCells(), (Cells{{0, 1}}));

        // The Normal and Selected pixmaps must differ, or the two cells could not be told apart.
        const QIcon icon(QStringLiteral(":/icon/check.png"));
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage selected =
            icon.pixmap(16, 16, QIcon::Selected).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(normal != selected);
        // The recorder has the viewport's size, so its records share the coordinates of rect().
        PaintRecorder recorder(table.view.viewport()->size());
        table.view.viewport()->render(&recorder);
        const auto imagesIn = [&](int row, int column) {
            QList<QImage> images;
            for (const PaintRecorder::Pixmap& pixmap : recorder.pixmapsIn(table.rect(row, column)))
                images.append(pixmap.image.convertToFormat(QImage::Format_ARGB32));
            return images;
        };
        // Each cell must receive exactly one pixmap. Images are converted to ARGB32 so that the
        // comparison does not depend on image format.
        QCOMPARE(imagesIn(0, 0), QList<QImage>{normal});
        QCOMPARE(imagesIn(0, 1), QList<QImage>{selected});
    }

    // The view paints its enabled cells with the active colour group even
    // while its window is inactive; the highlight follows the group it set.
    void selectedCellsAreHighlighted_data()
    {
        QTest::addColumn<bool>("inactiveWindow");

        QTest::newRow("active window") << false;
        QTest::newRow("inactive window") << true;
    }

    void selectedCellsAreHighlighted()
    {
        QFETCH(bool, inactiveWindow);
        CheckTableModel model;
        model.setTableSize(2, 2);
        CheckTable table(&model, 0);
        QPalette palette = table.view.palette();
        palette.setColor(QPalette::Active, QPalette::Highlight, kActiveHighlight);
        palette.setColor(QPalette::Inactive, QPalette::Highlight, kInactiveHighlight);
        table.view.setPalette(palette);
        QVERIFY(table.ready());
        table.click(1, 1);
        // switchToWindow activates other, which leaves the table's window inactive.
        QWidget other;
        if (inactiveWindow)
            QVERIFY(switchToWindow(&other));
        QCOMPARE(table.view.isActiveWindow(), !inactiveWindow);

        const QImage image = table.grab();
        // A selected cell takes the active highlight even while the window is inactive. The
        // unselected (0,0) keeps its mode 0 grey.
        QCOMPARE(table.background(image, 1, 1), kActiveHighlight);
        QCOMPARE(table.background(image, 0, 0), kGrey);
    }

    // In mode 1, with two columns, column 1 would be grey in every row. White at (4,1) shows that
    // mode 0 took over with the second model, and the double-click shows that input reaches only
    // that model.
    void anotherModelGetsItsOwnStripes()
    {
        CheckTableModel first;
        first.setTableSize(5, 2);
        CheckTableModel second;
        second.setTableSize(5, 2);
        CheckTable table(&first, 1);
        QVERIFY(table.ready());
        table.view.setModel(&second, 0);
        // Lets the view repaint with the new model before the grab.
        QApplication::processEvents();
        const QImage image = table.grab();
        QCOMPARE(table.background(image, 4, 1), kWhite);
        QCOMPARE(table.background(image, 0, 1), kGrey);
        doubleClick(table.view.viewport(), table.rect(4, 0).center());
        QCOMPARE(checkedCells(second), (Cells{{4, 0}}));
        QCOMPARE(checkedCells(first), Cells());
    }
};

ZEVO_GUI_TEST_MAIN(TestCheckTableView)
#include "tst_checktableview.moc"
