/*
 * Checks DescRenameModel, a two-column table pairing each name given to setNames with an editable
 * new name. Column 1 is edited through setData with Qt::EditRole, each edit emitting one
 * dataChanged for that cell, and newNames returns the edited list. The background of a new name
 * marks its state: none while it equals the old name, yellow for a changed name that passes the
 * rules, red for one that fails them. validateNewNames applies the same rules to the whole list,
 * and both setNames and clear replace both lists.
 */
#include "DescRenameModel.h"

#include <QBrush>
#include <QSignalSpy>
#include <QTest>

class TestDescRenameModel : public QObject
{
    Q_OBJECT

private slots:
    void noRowIsMarkedAfterSetNames()
    {
        DescRenameModel model;
        model.setNames({"BI 1", "Trip", QString::fromUtf8("Вход 3")});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.newNames(), QStringList({"BI 1", "Trip", QString::fromUtf8("Вход 3")}));
        for (int row = 0; row < 3; ++row) {
            // Right after setNames every new name equals its old name, so no cell has a
            // background.
            QCOMPARE(model.data(model.index(row, 0), Qt::BackgroundRole), QVariant());
            QCOMPARE(model.data(model.index(row, 1), Qt::BackgroundRole), QVariant());
        }
    }

    void newNamesAreColoured_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QVariant>("background");

        const QVariant red = QBrush(Qt::red);
        const QVariant yellow = QBrush(Qt::yellow);
        // "Unchanged" means equal to the old name "BI 1"; such a cell gets no colour at all.
        QTest::newRow("unchanged") << "BI 1" << QVariant();
        QTest::newRow("changed") << "Door open" << yellow;
        // Names of up to ten characters pass; ASCII and Cyrillic letters, digits, blanks and the
        // punctuation in these rows are accepted.
        QTest::newRow("ten characters") << "0123456789" << yellow;
        QTest::newRow("Cyrillic, blank and digit") << QString::fromUtf8("Вход Ёё 3") << yellow;
        QTest::newRow("listed punctuation") << "a!@#%&*()_" << yellow;
        QTest::newRow("more punctuation") << "+-=;':\",.<" << yellow;
        // These names fail: empty, eleven characters, a slash, or characters outside the accepted
        // sets, such as Chinese or accented Latin letters.
        QTest::newRow("empty") << "" << red;
        QTest::newRow("eleven characters") << "01234567890" << red;
        QTest::newRow("slash") << "BI/1" << red;
        QTest::newRow("Chinese") << QString::fromUtf8("开入") << red;
        QTest::newRow("letter with accent") << QString::fromUtf8("Entrée") << red;
    }

    void newNamesAreColoured()
    {
        QFETCH(QString, newName);
        QFETCH(QVariant, background);
        DescRenameModel model;
        model.setNames({"BI 1", "BI 2"});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex cell = model.index(0, 1);
        QVERIFY(model.setData(cell, newName, Qt::EditRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), cell);
        QCOMPARE(changed.first().at(1).toModelIndex(), cell);
        // Only the edited cell is reported, naming the display and background roles.
        QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>({Qt::DisplayRole, Qt::BackgroundRole}));
        QCOMPARE(model.data(cell, Qt::BackgroundRole), background);
        QCOMPARE(model.data(cell, Qt::DisplayRole), QVariant(newName));
        QCOMPARE(model.data(cell, Qt::EditRole), QVariant(newName));
        QCOMPARE(model.data(model.index(0, 0)), QVariant("BI 1")); // the name stays
        QCOMPARE(model.newNames(), QStringList({newName, "BI 2"}));
    }

    void setDataTakesOnlyTheEditRoleOfNewNames()
    {
        DescRenameModel model;
        model.setNames({"BI 1", "BI 2"});
        const QModelIndex stale = model.index(1, 1);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Column 0 is read-only, only Qt::EditRole is taken, and an invalid index is refused.
        QVERIFY(!model.setData(model.index(0, 0), "x", Qt::EditRole));
        QVERIFY(!model.setData(model.index(0, 1), "x", Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), "x", Qt::EditRole));
        model.setNames({"only"});
        // After setNames shrinks the table to one row, an index to row 1 is stale and is refused.
        // None of the refusals sent a signal.
        QVERIFY(!model.setData(stale, "x", Qt::EditRole));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.newNames(), QStringList{"only"});
    }

    void flagsAndHeaders()
    {
        DescRenameModel model;
        model.setNames({"BI 1"});
        // 33 is Qt::ItemIsSelectable | Qt::ItemIsEnabled for the old name; 34 is
        // Qt::ItemIsEditable | Qt::ItemIsEnabled for the new name.
        QCOMPARE(int(model.flags(model.index(0, 0))), 33);
        QCOMPARE(int(model.flags(model.index(0, 1))), 34);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("New Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant());
        // Vertical headers number rows from 1, as strings.
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant("1"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole), QVariant());
        QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole), QVariant());
    }

    void clearEmptiesBothLists()
    {
        DescRenameModel model;
        model.setNames({"BI 1", "BI 2"});
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        // clear resets once and empties both the names and the new names.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.newNames().isEmpty());
    }

    void validateNewNames_data()
    {
        QTest::addColumn<QStringList>("newNames");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("tooLong"); // -1: left untouched

        QTest::newRow("empty list") << QStringList() << true << -1;
        QTest::newRow("all valid") << QStringList{"BI 1", QString::fromUtf8("Вход 2")} << true << -1;
        // tooLong is what validateNewNames writes to its flag: true when the first failing name is
        // too long, false when it fails for another reason, such as being empty or holding a
        // slash.
        QTest::newRow("second has 11 characters") << QStringList{"BI 1", "01234567890"} << false << 1;
        QTest::newRow("second is empty") << QStringList{"BI 1", ""} << false << 0;
        QTest::newRow("second has a slash") << QStringList{"BI 1", "a/b"} << false << 0;
        // Only the first failing name decides the flag, so "a/b" ahead of an 11-character name
        // gives false.
        QTest::newRow("first failure decides") << QStringList{"a/b", "01234567890"} << false << 0;
        // Length is checked before characters: "a/b/c/d/e/f" has 11 characters as well as slashes,
        // and counts as too long.
        QTest::newRow("too long before bad characters") << QStringList{"a/b/c/d/e/f", "a/b"} << false << 1;
    }

    void validateNewNames()
    {
        QFETCH(QStringList, newNames);
        QFETCH(bool, valid);
        QFETCH(int, tooLong);
        DescRenameModel model;
        QStringList names;
        for (int row = 0; row < newNames.size(); ++row)
            names << QStringLiteral("old");
        model.setNames(names);
        for (int row = 0; row < newNames.size(); ++row)
            QVERIFY(model.setData(model.index(row, 1), newNames.at(row)));
        // Starting the flag at both false and true shows whether validateNewNames wrote it or left
        // it.
        for (bool before : {false, true}) {
            bool flag = before;
            QCOMPARE(model.validateNewNames(&flag), valid);
            QCOMPARE(flag, tooLong == -1 ? before : tooLong == 1);
        }
        // A null flag pointer is accepted and gives the same result.
        QCOMPARE(model.validateNewNames(nullptr), valid);
    }
};

QTEST_GUILESS_MAIN(TestDescRenameModel)
#include "tst_descrenamemodel.moc"
