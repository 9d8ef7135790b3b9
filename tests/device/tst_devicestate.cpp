/*
 * Checks the global device state accessors: their defaults before anything writes them, that
 * resetGlobals restores them and logs a debug line, the fallback names for language and COMTRADE
 * algorithm codes, and EnumList lookups plus its conversion to an item model. The first slot
 * depends on running before any other slot writes the globals, because QTest runs private slots in
 * declaration order.
 */
#include "DeviceState.h"
#include "EnumList.h"
#include "LogCapture.h"

#include <QStandardItemModel>
#include <QTest>

class TestDeviceState : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has written the state yet.
    void defaultsBeforeTheFirstAnswer()
    {
        QVERIFY(deviceModel().isEmpty());
        QVERIFY(deviceVersion().isEmpty());
        QVERIFY(deviceCrc().isEmpty());
        QCOMPARE(deviceLanguage(), 1);
        QCOMPARE(comtradeAlgorithm(), 1);
    }

    // The setters store even out-of-range codes (7 and -3), and the G_deviceModel global reads
    // back the same value as the accessor. resetGlobals must then bring every field back to what
    // the first slot checks: empty strings, and 1 for both codes.
    void resetRestoresTheDefaults()
    {
        setDeviceModel("ZV-301");
        setDeviceVersion("V2.01");
        setDeviceCrc("1A2B");
        setDeviceLanguage(7); // stored unchecked
        setComtradeAlgorithm(-3);
        QCOMPARE(deviceModel(), QString("ZV-301"));
        QCOMPARE(G_deviceModel, QString("ZV-301"));
        QCOMPARE(deviceVersion(), QString("V2.01"));
        QCOMPARE(deviceCrc(), QString("1A2B"));
        QCOMPARE(deviceLanguage(), 7);
        QCOMPARE(comtradeAlgorithm(), -3);

        // The capture must exist before resetGlobals runs, or its debug line is not recorded.
        LogCapture log;
        resetGlobals();
        QVERIFY(log.contains(QtDebugMsg, "Reset all global variables to their default values."));
        QVERIFY(deviceModel().isEmpty());
        QVERIFY(deviceVersion().isEmpty());
        QVERIFY(deviceCrc().isEmpty());
        QCOMPARE(deviceLanguage(), 1);
        QCOMPARE(comtradeAlgorithm(), 1);
    }

    // Codes 0 to 2 map to their own names. Any other code, here 3 and -1, falls back to English,
    // which is also the name of code 1.
    void languageNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Chinese";
        QTest::newRow("1") << 1 << "English";
        QTest::newRow("2") << 2 << "Russian";
        QTest::newRow("3") << 3 << "English";
        QTest::newRow("-1") << -1 << "English";
    }

    void languageNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(languageName(code), name);
    }

    // Eight codes have names of their own. Gaps (0, 3, 7), codes past 10 and negative codes all
    // fall back to ALGO_DFT, which is the name of code 1.
    void comtradeAlgorithmNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "ALGO_DFT";
        QTest::newRow("2") << 2 << "ALGO_90DEG";
        QTest::newRow("4") << 4 << "ALGO_DCFILTERING";
        QTest::newRow("5") << 5 << "ALGO_DCFILTERING_DFT";
        QTest::newRow("6") << 6 << "ALGO_DCFILTERING_90DEG";
        QTest::newRow("8") << 8 << "ALGO_DCFILTERING4";
        QTest::newRow("9") << 9 << "ALGO_DCFILTERING4_DFT";
        QTest::newRow("10") << 10 << "ALGO_DCFILTERING4_90DEG";
        QTest::newRow("0") << 0 << "ALGO_DFT";
        QTest::newRow("3") << 3 << "ALGO_DFT";
        QTest::newRow("7") << 7 << "ALGO_DFT";
        QTest::newRow("11") << 11 << "ALGO_DFT";
        QTest::newRow("-1") << -1 << "ALGO_DFT";
    }

    void comtradeAlgorithmNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(comtradeAlgorithmName(code), name);
    }

    // For a duplicate value, nameOf keeps the first name (1 gives On, not Again). An unknown value
    // gives an empty string, and valueOf is case sensitive and returns -1 when no name matches.
    // toModel still makes one row per add call, duplicates included, and parents the model to the
    // given owner. Each row holds the name as display text and the value under Qt::UserRole.
    void enumList()
    {
        EnumList list("Modes");
        list.add(0, "Off");
        list.add(1, "On");
        list.add(1, "Again");
        QCOMPARE(list.name(), QString("Modes"));
        QCOMPARE(list.nameOf(1), QString("On"));
        QVERIFY(list.nameOf(5).isEmpty());
        QCOMPARE(list.valueOf("Off"), 0);
        QCOMPARE(list.valueOf("off"), -1);

        QObject owner;
        QStandardItemModel* model = list.toModel(&owner);
        QCOMPARE(model->parent(), &owner);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QString("On"));
        QCOMPARE(model->data(model->index(1, 0), Qt::UserRole), QVariant(1));
    }
};

QTEST_GUILESS_MAIN(TestDeviceState)
#include "tst_devicestate.moc"
