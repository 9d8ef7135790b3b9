/*
 * Drives CheckTableModel and ExclusiveCheckTableModel through their public calls and checks what
 * they report through data, flags, headerData and the dataChanged and modelReset signals. Each
 * test sets a size with setTableSize first, because every other call is measured against that
 * size. Checks are then set through setData on kCheckedRole, setRowValue or setColumnCheckedRows,
 * and limited with setColumnEnabledRows or setAllowedColumns. The helpers in the anonymous
 * namespace read a row back as its checked columns and turn a dataChanged spy into the single
 * cells it named. This lets tests compare both the final state and the exact order of
 * notifications.
 */
#include "CheckTableModel.h"
#include "ExclusiveCheckTableModel.h"
#include "LogCapture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Flags expected for a cell that can be checked: selectable and enabled, without
// Qt::ItemIsUserCheckable or editable flags. A cell that cannot be checked reports 0.
constexpr int kCheckable = int(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
// Roles on which both models answer the checked state and whether a cell may be checked; every
// test reads and writes through these two numbers.
const int kCheckedRole = Qt::UserRole;
const int kCheckableRole = Qt::UserRole + 1;

// The checked columns of a row, in column order.
QList<int> checkedColumns(const QAbstractItemModel& model, int row)
{
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column) {
        // toBool() on an invalid QVariant is false, so any cell the model gives no answer for
        // counts as unchecked.
        if (model.data(model.index(row, column), kCheckedRole).toBool())
            columns.append(column);
    }
    return columns;
}

// The cells named by a spy on dataChanged, as (row, column) pairs.
QList<QPair<int, int>> changedCells(const QSignalSpy& spy)
{
    QList<QPair<int, int>> cells;
    for (const QList<QVariant>& arguments : spy) {
        // Arguments 0 and 1 of dataChanged are the top-left and bottom-right indexes; argument 2,
        // the role list, is not looked at here.
        const QModelIndex from = arguments.at(0).toModelIndex();
        const QModelIndex to = arguments.at(1).toModelIndex();
        // A signal spanning more than one cell is recorded as (-1, -1), so a test expecting
        // single-cell updates fails if a model batches them.
        if (from == to)
            cells.append({from.row(), from.column()});
        else
            cells.append({-1, -1});
    }
    return cells;
}

using Cells = QList<QPair<int, int>>;

} // namespace

// Each private slot is one test; a slot named X_data supplies rows of arguments to the slot X,
// which reads them with QFETCH.
class TestCheckTableModels : public QObject
{
    Q_OBJECT

private slots:
    void tableSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("columnCount");

        QTest::newRow("3 x 5") << 3 << 5 << 3 << 5;
        // Zero or negative rows leave an empty table with zero columns as well, while zero or
        // negative columns keep the rows.
        QTest::newRow("no rows") << 0 << 5 << 0 << 0;
        QTest::newRow("negative rows") << -2 << 5 << 0 << 0;
        QTest::newRow("no columns") << 3 << 0 << 3 << 0;
        QTest::newRow("negative columns") << 3 << -1 << 3 << 0;
    }

    void tableSize()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, rowCount);
        QFETCH(int, columnCount);

        CheckTableModel plain;
        QSignalSpy reset(&plain, &QAbstractItemModel::modelReset);
        plain.setTableSize(rows, columns);
        // setTableSize resets the model exactly once, even when the size ends up empty.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(plain.rowCount(), rowCount);
        QCOMPARE(plain.columnCount(), columnCount);
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columnCount; ++c) {
                const QModelIndex cell = plain.index(r, c);
                // A fresh cell is unchecked but checkable, and has neither a tooltip nor display
                // text.
                QCOMPARE(plain.data(cell, kCheckedRole), QVariant(false));
                QCOMPARE(plain.data(cell, kCheckableRole), QVariant(true));
                QVERIFY(!plain.data(cell, Qt::ToolTipRole).isValid());
                QVERIFY(!plain.data(cell, Qt::DisplayRole).isValid());
                QCOMPARE(int(plain.flags(cell)), kCheckable);
            }
        }

        // The exclusive model takes the same sizes here; its refusal of widths past its column
        // limit is tested in exclusiveRefusesColumnsPastTheWord.
        ExclusiveCheckTableModel exclusive;
        exclusive.setTableSize(rows, columns);
        QCOMPARE(exclusive.rowCount(), rowCount);
        QCOMPARE(exclusive.columnCount(), columnCount);
    }

    void headers()
    {
        CheckTableModel plain;
        ExclusiveCheckTableModel exclusive;
        QList<QAbstractItemModel*> models{&plain, &exclusive};
        // setHeaders takes the horizontal labels first and the vertical ones second. Sections
        // outside those lists (horizontal 2, vertical 1, or -1) and ToolTipRole give invalid
        // values.
        plain.setHeaders({"BO1", "BO2"}, {"Trip"});
        exclusive.setHeaders({"BO1", "BO2"}, {"Trip"});
        for (QAbstractItemModel* model : models) {
            QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole), QVariant("BO2"));
            QCOMPARE(model->headerData(0, Qt::Vertical, Qt::DisplayRole), QVariant("Trip"));
            QVERIFY(!model->headerData(2, Qt::Horizontal, Qt::DisplayRole).isValid());
            QVERIFY(!model->headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
            QVERIFY(!model->headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
            QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        }
        // setHorizontalHeaders replaces only the column labels; the row label set earlier stays.
        exclusive.setHorizontalHeaders({"X"});
        QCOMPARE(exclusive.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant("X"));
        QCOMPARE(exclusive.headerData(0, Qt::Vertical, Qt::DisplayRole), QVariant("Trip"));
    }

    void rowValues_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<int>("value");

        // Bits map to columns from the most significant end of the word. With 4 columns, 0b1010
        // sets bits 3 and 1, which are columns 0 and 2, and rowValue packs them back the same way.
        QTest::newRow("16 columns, both ends") << 16 << 0x8001 << QList<int>{0, 15} << 0x8001;
        QTest::newRow("4 columns") << 4 << 0b1010 << QList<int>{0, 2} << 0b1010;
        // Only the low bits up to the column count are read: 0xF1 with 4 columns leaves 0b0001,
        // bit 0, which is column 3.
        QTest::newRow("4 columns ignore higher bits") << 4 << 0xF1 << QList<int>{3} << 0b0001;
        // The plain model's word holds 16 columns. With 20 columns, column c uses bit 15 - c, so
        // 0x0001 checks column 15.
        QTest::newRow("20 columns pack the first 16")
            << 20 << 0xFFFF << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << 0xFFFF;
        QTest::newRow("20 columns, column 15 is bit 0") << 20 << 0x0001 << QList<int>{15} << 0x0001;
        // -1 has every bit set, but rowValue reports only the 16 columns it covers, 0xFFFF, not a
        // negative number.
        QTest::newRow("negative word") << 16 << -1
                                       << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << 0xFFFF;
    }

    void rowValues()
    {
        QFETCH(int, columns);
        QFETCH(int, bits);
        QFETCH(QList<int>, checked);
        QFETCH(int, value);
        CheckTableModel model;
        model.setTableSize(2, columns);
        model.setRowValue(1, bits);
        QCOMPARE(checkedColumns(model, 1), checked);
        // Row 0 is a control: setting row 1 must leave it untouched.
        QCOMPARE(checkedColumns(model, 0), QList<int>());
        QCOMPARE(model.rowValue(1), value);
    }

    void columnsPastTheWordDoNotCount()
    {
        CheckTableModel model;
        model.setTableSize(1, 20);
        // Columns past the word can still be checked one by one through setData.
        for (int column = 16; column < 20; ++column)
            QVERIFY(model.setData(model.index(0, column), true, kCheckedRole));
        // They add nothing to rowValue, and setRowValue(0, 0) does not clear them either.
        QCOMPARE(model.rowValue(0), 0);
        model.setRowValue(0, 0);
        QCOMPARE(checkedColumns(model, 0), (QList<int>{16, 17, 18, 19}));
    }

    void rowValueSkipsCellsThatCannotBeChecked()
    {
        CheckTableModel model;
        model.setTableSize(2, 16);
        model.setData(model.index(0, 2), true, kCheckedRole);
        // Columns 2 and 5 become checkable only in row 1, so in row 0 they cannot change; column 2
        // there already holds a check.
        model.setColumnEnabledRows(2, {1});
        model.setColumnEnabledRows(5, {1});

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRowValue(0, 0xFFFF);
        QCOMPARE(checkedColumns(model, 0), (QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        // Of 16 columns, column 2 was already checked and column 5 cannot be checked. That leaves
        // 14 cells that change, each reported by its own dataChanged naming only kCheckedRole.
        QCOMPARE(changed.count(), 14);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{kCheckedRole});

        // A checked cell counts whether or not it can be checked.
        model.setRowValue(0, 0);
        QCOMPARE(checkedColumns(model, 0), QList<int>{2});
        // Column 2 packs to bit 15 - 2 = 13, which is 0x2000.
        QCOMPARE(model.rowValue(0), 0x2000);
    }

    void setRowValueReportsOnlyChanges()
    {
        CheckTableModel model;
        model.setTableSize(1, 4);
        model.setRowValue(0, 0b1000);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRowValue(0, 0b1001);
        // Going from 0b1000 to 0b1001 only adds bit 0, column 3; column 0 keeps its value and is
        // not reported.
        QCOMPARE(changedCells(changed), (Cells{{0, 3}}));
    }

    void rowsOutOfRange()
    {
        CheckTableModel plain;
        plain.setTableSize(2, 4);
        ExclusiveCheckTableModel exclusive;
        exclusive.setTableSize(2, 4);
        QSignalSpy plainChanged(&plain, &QAbstractItemModel::dataChanged);
        QSignalSpy exclusiveChanged(&exclusive, &QAbstractItemModel::dataChanged);
        // Row -1, the row one past the end and a row far past it are ignored by setRowValue and
        // read as 0 by rowValue, with no signal.
        for (int row : {-1, 2, 100}) {
            plain.setRowValue(row, 0xF);
            exclusive.setRowValue(row, 0xF);
            QCOMPARE(plain.rowValue(row), 0);
            QCOMPARE(exclusive.rowValue(row), 0);
        }
        QCOMPARE(plainChanged.count(), 0);
        QCOMPARE(exclusiveChanged.count(), 0);

        CheckTableModel noColumns;
        // With zero columns there is no bit to set and no column to read.
        noColumns.setTableSize(2, 0);
        noColumns.setRowValue(0, 0xF);
        QCOMPARE(noColumns.rowValue(0), 0);
        QVERIFY(noColumns.checkedRowsInColumn(0).isEmpty());
    }

    void columnEnabledRows()
    {
        CheckTableModel model;
        model.setTableSize(5, 3);
        model.setData(model.index(0, 1), true, kCheckedRole);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Rows 7 and -1 lie outside the 5 rows; of the listed rows, only 1 and 3 become checkable.
        model.setColumnEnabledRows(1, {1, 3, 7, -1});

        // The change arrives as one signal spanning the whole column, rows 0 to 4, with an empty
        // role list, meaning any role may have changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(4, 1));
        QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());

        const QList<bool> expected{false, true, false, true, false};
        for (int row = 0; row < 5; ++row) {
            const QModelIndex cell = model.index(row, 1);
            QCOMPARE(model.data(cell, kCheckableRole).toBool(), expected.at(row));
            // A cell that cannot be checked reports no flags and a fixed tooltip, while column 0
            // stays checkable in every row.
            QCOMPARE(int(model.flags(cell)), expected.at(row) ? kCheckable : 0);
            QCOMPARE(model.data(cell, Qt::ToolTipRole).toString(),
                     expected.at(row) ? QString() : QString("This cell cannot be checked"));
            QVERIFY(model.data(model.index(row, 0), kCheckableRole).toBool());
        }
        // The checked flag of the now disabled cell stays, and a cell that
        // cannot be checked refuses to change.
        QVERIFY(model.data(model.index(0, 1), kCheckedRole).toBool());
        // setData on a cell that cannot be checked returns false and leaves the check in place.
        QVERIFY(!model.setData(model.index(0, 1), false, kCheckedRole));
        QVERIFY(model.data(model.index(0, 1), kCheckedRole).toBool());

        changed.clear();
        // Columns 3 and -1 are outside the 3 columns, so nothing is reported.
        model.setColumnEnabledRows(3, {0});
        model.setColumnEnabledRows(-1, {0});
        QCOMPARE(changed.count(), 0);
    }

    void columnCheckedRows()
    {
        CheckTableModel model;
        model.setTableSize(4, 2);
        model.setColumnEnabledRows(0, {0, 1, 3});
        model.setData(model.index(1, 0), true, kCheckedRole);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setColumnCheckedRows(0, {0, 2, 3});
        // Row 1 clears, row 2 cannot be checked, rows 0 and 3 check.
        QCOMPARE(changedCells(changed), (Cells{{0, 0}, {1, 0}, {3, 0}}));
        // checkedRowsInColumn returns a set, so order does not matter; columns past the end or
        // negative give an empty set.
        QCOMPARE(model.checkedRowsInColumn(0), (QSet<int>{0, 3}));
        QVERIFY(model.checkedRowsInColumn(1).isEmpty());
        QVERIFY(model.checkedRowsInColumn(2).isEmpty());
        QVERIFY(model.checkedRowsInColumn(-1).isEmpty());

        changed.clear();
        // Column 5 is outside the 2 columns and is ignored.
        model.setColumnCheckedRows(5, {0});
        QCOMPARE(changed.count(), 0);
    }

    void plainSetData()
    {
        CheckTableModel model;
        model.setTableSize(2, 2);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex cell = model.index(1, 1);
        QVERIFY(model.setData(cell, true, kCheckedRole));
        // The plain model reports a setData even when the value is unchanged, so two identical
        // calls give two signals. The exclusive model does not, as
        // exclusiveClearTouchesNothingElse shows.
        QVERIFY(model.setData(cell, true, kCheckedRole));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(2).value<QVector<int>>(), QVector<int>{kCheckedRole});
        // Only kCheckedRole is writable; Qt::EditRole and kCheckableRole are refused and leave the
        // check as it was.
        QVERIFY(!model.setData(cell, false, Qt::EditRole));
        QVERIFY(!model.setData(cell, false, kCheckableRole));
        QVERIFY(model.data(cell, kCheckedRole).toBool());
        // With 2 columns, column 1 is bit 0, so the check at (1, 1) reads back as 0b01.
        QCOMPARE(model.rowValue(1), 0b01);
    }

    void foreignAndStaleIndexes()
    {
        CheckTableModel bigger;
        bigger.setTableSize(10, 10);
        CheckTableModel plain;
        plain.setTableSize(3, 3);
        // This index points at (2, 2) of a table later shrunk to 1 x 1, so it names a cell that no
        // longer exists.
        const QModelIndex stalePlain = plain.index(2, 2);
        plain.setTableSize(1, 1);
        ExclusiveCheckTableModel exclusive;
        exclusive.setTableSize(3, 3);
        const QModelIndex staleExclusive = exclusive.index(2, 2);
        exclusive.setTableSize(1, 1);

        // Each index here must be rejected: one from another model, a stale one from either model,
        // and an invalid one. Each is tried against both models, so an index of one model is also
        // foreign to the other.
        for (const QModelIndex& index : {bigger.index(9, 9), stalePlain, staleExclusive, QModelIndex()}) {
            for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&plain),
                                              static_cast<QAbstractItemModel*>(&exclusive)}) {
                QVERIFY(!model->data(index, kCheckedRole).isValid());
                QVERIFY(!model->data(index, kCheckableRole).isValid());
                QVERIFY(!model->data(index, Qt::ToolTipRole).isValid());
                QCOMPARE(int(model->flags(index)), 0);
                QVERIFY(!model->setData(index, true, kCheckedRole));
            }
        }
        // No rejected setData leaves a check behind.
        QCOMPARE(plain.rowValue(0), 0);
        QCOMPARE(exclusive.rowValue(0), 0);
    }

    void exclusiveCheckClearsColumnAndRow()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(3, 4);
        // Checking (2, 2) below clears (0, 2), because a column holds at most one check.
        model.setData(model.index(1, 0), true, kCheckedRole);
        model.setData(model.index(0, 2), true, kCheckedRole);
        model.setData(model.index(2, 2), true, kCheckedRole);
        QCOMPARE(checkedColumns(model, 0), QList<int>()); // (0, 2) gave way to (2, 2)

        // Restoring (0, 2) clears (2, 2), so the table holds (1, 0) and (0, 2) when the spy
        // starts.
        model.setData(model.index(0, 2), true, kCheckedRole);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Checking (1, 2) must clear (0, 2) in its column and (1, 0) in its row before it sets
        // itself.
        QVERIFY(model.setData(model.index(1, 2), true, kCheckedRole));
        // Other rows in row order, then the rest of the row, then the cell.
        QCOMPARE(changedCells(changed), (Cells{{0, 2}, {1, 0}, {1, 2}}));
        QCOMPARE(checkedColumns(model, 0), QList<int>());
        QCOMPARE(checkedColumns(model, 1), QList<int>{2});
        QCOMPARE(checkedColumns(model, 2), QList<int>());
    }

    void exclusiveAllowedColumns()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 4);
        model.setData(model.index(1, 1), true, kCheckedRole);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Row 0 may be checked only in columns 1 and 2, and rows absent from the map stay free.
        // The change is one dataChanged over the whole table, from (0, 0) to (1, 3), not a reset.
        model.setAllowedColumns({{0, {1, 2}}});
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 3));

        for (int column = 0; column < 4; ++column) {
            const bool allowed = column == 1 || column == 2;
            const QModelIndex cell = model.index(0, column);
            QCOMPARE(model.data(cell, kCheckableRole).toBool(), allowed);
            QCOMPARE(int(model.flags(cell)), allowed ? kCheckable : 0);
            QCOMPARE(model.data(cell, Qt::ToolTipRole).toString(),
                     allowed ? QString() : QString("This cell cannot be checked"));
            // Row 1 has no entry, so every column stays checkable there.
            QCOMPARE(int(model.flags(model.index(1, column))), kCheckable);
        }

        // A restricted row keeps several checks at once, but the column rule still holds: checking
        // (0, 1) clears the earlier check at (1, 1).
        model.setData(model.index(0, 1), true, kCheckedRole);
        model.setData(model.index(0, 2), true, kCheckedRole);
        QCOMPARE(checkedColumns(model, 0), (QList<int>{1, 2}));
        QCOMPARE(checkedColumns(model, 1), QList<int>()); // its column 1 gave way

        // The allowed columns survive a new size.
        model.setTableSize(2, 4);
        // Column 0 of row 0 is still not checkable after the resize.
        QVERIFY(!model.data(model.index(0, 0), kCheckableRole).toBool());
    }

    void exclusiveClearTouchesNothingElse()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 3);
        model.setAllowedColumns({{0, {0, 1}}});
        model.setData(model.index(0, 0), true, kCheckedRole);
        model.setData(model.index(0, 1), true, kCheckedRole);
        model.setData(model.index(1, 2), true, kCheckedRole);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Clearing a check clears only that cell; other rows and columns are left alone.
        QVERIFY(model.setData(model.index(0, 0), false, kCheckedRole));
        QCOMPARE(changedCells(changed), (Cells{{0, 0}}));
        QCOMPARE(checkedColumns(model, 0), QList<int>{1});
        QCOMPARE(checkedColumns(model, 1), QList<int>{2});

        // Asking for what the cell holds changes nothing.
        changed.clear();
        QVERIFY(model.setData(model.index(0, 0), false, kCheckedRole));
        QVERIFY(model.setData(model.index(1, 2), true, kCheckedRole));
        QCOMPARE(changed.count(), 0);

        // Qt::EditRole and an invalid index are refused with false.
        QVERIFY(!model.setData(model.index(0, 0), true, Qt::EditRole));
        QVERIFY(!model.setData(QModelIndex(), true, kCheckedRole));
    }

    void exclusiveRowValues_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<int>>("checked");

        // Before each case the row holds column 3 checked.
        QTest::newRow("free row keeps the most significant bit") << false << 0b0101 << QList<int>{1};
        // A free row keeps only the most significant set bit. For example, 0b1010 names columns 0
        // and 2 and checks only column 0, and the earlier check on column 3 is cleared.
        QTest::newRow("free row, bits 3 and 1") << false << 0b1010 << QList<int>{0};
        QTest::newRow("free row, no bits") << false << 0 << QList<int>();
        QTest::newRow("free row, higher bits ignored") << false << 0x10 << QList<int>();
        // Row 0 may use only columns 1 and 2, so bits for other columns are ignored. Column 3 is
        // not allowed and keeps its check, so 0b1111 yields columns 1, 2 and 3.
        QTest::newRow("restricted row takes its columns") << true << 0b1111 << QList<int>{1, 2, 3};
        QTest::newRow("restricted row clears its columns") << true << 0b0000 << QList<int>{3};
        // 0b0010 is bit 1, column 2: column 1 is cleared and column 3 still cannot change.
        QTest::newRow("restricted row, one column") << true << 0b0010 << QList<int>{2, 3};
    }

    void exclusiveRowValues()
    {
        QFETCH(bool, restricted);
        QFETCH(int, bits);
        QFETCH(QList<int>, checked);
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 4);
        model.setData(model.index(0, 3), true, kCheckedRole);
        // The restriction is applied after column 3 is checked, so that check survives in a
        // restricted row.
        if (restricted)
            model.setAllowedColumns({{0, {1, 2}}});
        model.setRowValue(0, bits);
        QCOMPARE(checkedColumns(model, 0), checked);
        // Rebuilds the expected word from the checked columns: with 4 columns, column c is bit 3 -
        // c, so {1, 2, 3} packs to 0b0111.
        int packed = 0;
        for (int column : checked)
            packed |= 1 << (3 - column);
        QCOMPARE(model.rowValue(0), packed);
    }

    void exclusiveRowValuesShareColumns()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 4);
        // setRowValue does not clear other rows in the same column, so both rows end up checked in
        // column 1. Only setData enforces the column rule, as the re-check of (0, 1) shows.
        model.setRowValue(0, 0b0100);
        model.setRowValue(1, 0b0100);
        QCOMPARE(checkedColumns(model, 0), QList<int>{1});
        QCOMPARE(checkedColumns(model, 1), QList<int>{1});
        model.setData(model.index(0, 1), false, kCheckedRole);
        model.setData(model.index(0, 1), true, kCheckedRole);
        QCOMPARE(checkedColumns(model, 1), QList<int>());
    }

    void exclusiveFullWord()
    {
        ExclusiveCheckTableModel model;
        // kMaxColumns is 32, a full int word.
        model.setTableSize(1, ExclusiveCheckTableModel::kMaxColumns);
        QCOMPARE(model.columnCount(), 32);
        // 0x80000001 names columns 0 and 31; a free row keeps only column 0, which reads back as
        // the top bit.
        model.setRowValue(0, int(0x80000001u));
        QCOMPARE(checkedColumns(model, 0), QList<int>{0});
        QCOMPARE(model.rowValue(0), int(0x80000000u));
        // Allowing both columns in row 0 lets both bits through.
        model.setAllowedColumns({{0, {0, 31}}});
        model.setRowValue(0, int(0x80000001u));
        QCOMPARE(checkedColumns(model, 0), (QList<int>{0, 31}));
        QCOMPARE(model.rowValue(0), int(0x80000001u));
    }

    void exclusiveRefusesColumnsPastTheWord()
    {
        ExclusiveCheckTableModel model;
        model.setTableSize(2, 3);
        LogCapture log;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // A table wider than 32 columns is refused: there is no reset, the old 2 x 3 size stays,
        // and a warning naming the 33 columns is logged.
        model.setTableSize(4, 33);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QVERIFY(log.contains(QtWarningMsg, "33 columns"));
        // The row still has 3 columns. -1 sets every bit, and the free row keeps the most
        // significant one, column 0, which packs to 0b100.
        model.setRowValue(0, -1);
        QCOMPARE(model.rowValue(0), 0b100);
    }
};

// Runs the slots without a GUI application object; the included moc file supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCheckTableModels)
#include "tst_checktablemodels.moc"
