/*
 * Checks StatusGroupModel as a flat Qt table of status records. Each test builds a model, loads
 * the two records from inputs() through setGroup, and then reads back cells, headers and roles, or
 * counts the signals the model emits. Where a QAbstractItemModelTester is attached, it is built
 * before setShowAction and setGroup, so the resets and data changes those calls cause are checked
 * against the model's counts as they happen. setShowAction switches between two and three columns,
 * updateStates changes rows in place, and clear empties the model in one reset.
 */
#include "StatusGroupModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// Two records with ioa 11 and 12 and opposite states, so a test can tell the rows apart by state
// and by ioa as well as by name.
StatusGroup inputs()
{
    return StatusGroup(QStringLiteral("Binary inputs"),
                       {Status(QStringLiteral("BI 1"), true, 11, {}), Status(QStringLiteral("BI 2"), false, 12, {})});
}

} // namespace

// Lets a Status be stored in a QTest data column, which keeps its values in QVariant.
Q_DECLARE_METATYPE(Status)

class TestStatusGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void cellsAndHeaders_data()
    {
        QTest::addColumn<bool>("showAction");
        QTest::newRow("without the action column") << false;
        QTest::newRow("with the action column") << true;
    }

    void cellsAndHeaders()
    {
        QFETCH(bool, showAction);
        StatusGroupModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setShowAction(showAction);
        model.setGroup(inputs());

        QCOMPARE(model.rowCount(), 2);
        // Name and state columns are always there; the action column is added as a third one only
        // while it is shown.
        QCOMPARE(model.columnCount(), showAction ? 3 : 2);
        QCOMPARE(model.data(model.index(0, 0)), QVariant("BI 1"));
        QCOMPARE(model.data(model.index(0, 1)), QVariant(true));
        QCOMPARE(model.data(model.index(1, 1)), QVariant(false));
        // Pins the type as well as the value: the state cell holds a real bool, not a text.
        QCOMPARE(model.data(model.index(1, 1)).userType(), int(QMetaType::Bool));
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("Status"));
        // Vertical headers number the rows from 1 and give no tooltip.
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(1));
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole), QVariant());
        if (showAction) {
            QCOMPARE(model.data(model.index(1, 2)), QVariant("Operate"));
            QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant("Action"));
        } else {
            QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant());
        }
        // The ioa in every column there is.
        for (int column = 0; column < model.columnCount(); ++column) {
            QCOMPARE(model.data(model.index(0, column), StatusGroupModel::IoaRole), QVariant(11));
            // Row 1 is read through Qt::UserRole + 1 rather than IoaRole, so this check holds only
            // while IoaRole has that value.
            QCOMPARE(model.data(model.index(1, column), Qt::UserRole + 1), QVariant(12));
            // Roles other than display and the ioa role give an empty QVariant in every column.
            QCOMPARE(model.data(model.index(0, column), Qt::EditRole), QVariant());
            QCOMPARE(model.data(model.index(0, column), Qt::UserRole), QVariant());
        }
        // A flat table: a valid index used as a parent has no rows and no columns.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
    }

    void showingTheActionColumnResetsOnlyOnAChange()
    {
        StatusGroupModel model;
        model.setGroup(inputs());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QVERIFY(!model.showAction());
        // Setting the value the model already has emits no reset; the second true likewise adds
        // none, which leaves the count at one.
        model.setShowAction(false);
        QCOMPARE(reset.count(), 0);
        model.setShowAction(true);
        model.setShowAction(true);
        QCOMPARE(reset.count(), 1);
        QVERIFY(model.showAction());
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(), 2); // the records stay
        model.setShowAction(false);
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.columnCount(), 2);
    }

    // A new state for an input shown: every cell whose text changes lies in
    // a range the model signals, so a view repaints the state, not only
    // the name.
    void aChangedStateIsSignalledForEveryCellThatChanges_data()
    {
        QTest::addColumn<bool>("showAction");
        QTest::addColumn<Status>("update");
        QTest::newRow("the state") << false << Status(QStringLiteral("BI 1"), false, 11, {});
        QTest::newRow("the state, with the action column") << true << Status(QStringLiteral("BI 2"), true, 12, {});
        QTest::newRow("the state and the name") << false << Status(QStringLiteral("renamed"), false, 11, {});
    }

    void aChangedStateIsSignalledForEveryCellThatChanges()
    {
        QFETCH(bool, showAction);
        QFETCH(Status, update);
        StatusGroupModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setShowAction(showAction);
        model.setGroup(inputs());
        // Collects display values in row-major order, so position i is row i / columnCount and
        // column i % columnCount; with three columns, i = 4 is row 1, column 1.
        const auto cells = [&model] {
            QList<QVariant> all;
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int column = 0; column < model.columnCount(); ++column)
                    all << model.index(row, column).data();
            }
            return all;
        };
        const QList<QVariant> before = cells();
        // The spy starts after setGroup, so it records only the signals caused by updateStates.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.updateStates({update});
        const QList<QVariant> after = cells();
        QCOMPARE(model.rowCount(), 2);
        int changedCells = 0;
        for (int i = 0; i < after.size(); ++i) {
            if (before.at(i) == after.at(i))
                continue;
            ++changedCells;
            const int row = i / model.columnCount();
            const int column = i % model.columnCount();
            // A cell counts as signalled if it lies inside the topLeft-to-bottomRight rectangle of
            // any recorded dataChanged emission.
            const bool signalled = std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& args) {
                const QModelIndex from = args.at(0).toModelIndex();
                const QModelIndex to = args.at(1).toModelIndex();
                return row >= from.row() && row <= to.row() && column >= from.column() && column <= to.column();
            });
            QVERIFY2(signalled, qPrintable(QStringLiteral("cell (%1, %2) changed unsignalled").arg(row).arg(column)));
        }
        // Without this check, an update that changed nothing would let the loop above pass with no
        // cell tested.
        QVERIFY(changedCells > 0);
    }

    void clearEmptiesTheRecordsInAReset()
    {
        StatusGroupModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setGroup(inputs());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since no widget is created here.
QTEST_GUILESS_MAIN(TestStatusGroupModel)
#include "tst_statusgroupmodel.moc"
