/*
 * Tests the process-wide settings store, which is backed by one INI file next to the test binary.
 * A key that is absent returns the caller's default, writes reach the disk on sync(), and values
 * round-trip through both the store and a plain QSettings reader. The two security codes are read
 * from the store on every call. QTest runs the slots in declaration order, so the cases share
 * state: initTestCase deletes the file, later cases build on values that earlier ones wrote, and
 * cleanupTestCase removes the file again.
 */
#include "SettingsManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTest>

// The settings store on "config.ini" beside this test binary, in a folder
// of its own; the first case runs before any "config.ini" exists.

namespace {

QString configPath()
{
    // This is the one file every case reads or deletes, and firstStartWithoutFile checks that it
    // matches the store's fileName().
    return QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
}

QString fileText()
{
    QFile file(configPath());
    // A missing or unreadable file gives an empty string, so the contains() checks fail instead of
    // passing on stale text.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestSettingsManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Any file left by an earlier run is removed, because the first case needs a clean start;
        // QFile::remove on a missing file only returns false.
        QFile::remove(configPath());
        QVERIFY(!QFile::exists(configPath()));
    }

    void cleanupTestCase() { QFile::remove(configPath()); }

    // A first start: every reader gets its default, and what start-up
    // writes back lands in a new file.
    void firstStartWithoutFile()
    {
        SettingsManager* store = SettingsManager::instance();
        QCOMPARE(store->fileName(), configPath());
        QCOMPARE(store->value(QStringLiteral("Application/Font"), QStringLiteral("Microsoft YaHei UI")).toString(),
                 QStringLiteral("Microsoft YaHei UI"));
        QCOMPARE(store->value(QStringLiteral("Application/FontSize"), 11).toInt(), 11);
        QCOMPARE(store->value(QStringLiteral("Connection/LastIP"), QStringLiteral("192.168.1.2")).toString(),
                 QStringLiteral("192.168.1.2"));
        QCOMPARE(store->value(QStringLiteral("Connection/ConnectionType"), true).toBool(), true);
        // Reading with defaults must not create the file; only the setValue and sync below may.
        QVERIFY(!QFile::exists(configPath()));

        store->setValue(QStringLiteral("Application/Language"), QStringLiteral("English"));
        store->setValue(QStringLiteral("Application/Font"), QStringLiteral("Microsoft YaHei UI"));
        store->setValue(QStringLiteral("Application/FontSize"), 11);
        // sync() forces the write now, so the existence check does not race a later flush.
        store->sync();
        QVERIFY(QFile::exists(configPath()));
        const QString text = fileText();
        QVERIFY(text.contains(QLatin1String("[Application]")));
        QVERIFY(text.contains(QLatin1String("Language=English")));
        QVERIFY(text.contains(QLatin1String("Font=Microsoft YaHei UI")));
        QVERIFY(text.contains(QLatin1String("FontSize=11")));
    }

    void oneStore()
    {
        // Every case takes the store from instance(), which is why values written by one case are
        // visible in the next.
        QCOMPARE(SettingsManager::instance(), SettingsManager::instance());
    }

    void absentKeyGivesTheCallersDefault_data()
    {
        QTest::addColumn<QVariant>("defaultValue");
        QTest::newRow("locale language") << QVariant(QStringLiteral("Chinese"));
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("number") << QVariant(38400);
        QTest::newRow("boolean") << QVariant(false);
        QTest::newRow("none") << QVariant();
    }

    void absentKeyGivesTheCallersDefault()
    {
        QFETCH(QVariant, defaultValue);
        SettingsManager* store = SettingsManager::instance();
        const QVariant value = store->value(QStringLiteral("Absent/Key"), defaultValue);
        QCOMPARE(value, defaultValue);
        // Validity is checked on its own so that the "none" row must get back an invalid QVariant,
        // not merely one that compares equal.
        QCOMPARE(value.isValid(), defaultValue.isValid());
    }

    // Values come back as written, in the file's text form.
    void valuesRoundTrip()
    {
        SettingsManager* store = SettingsManager::instance();
        // The bytes include a zero and 0xff, which the INI text form must encode and decode
        // without loss.
        const QByteArray geometry("\x01\x02\x00\xff", 4);
        store->setValue(QStringLiteral("MainWindow/Geometry"), geometry);
        store->setValue(QStringLiteral("Connection/ConnectionType"), false);
        store->setValue(QStringLiteral("Connection/LastBaudRate"), QStringLiteral("38400"));
        store->sync();
        QCOMPARE(store->value(QStringLiteral("MainWindow/Geometry")).toByteArray(), geometry);
        QCOMPARE(store->value(QStringLiteral("Connection/ConnectionType"), true).toBool(), false);
        QVERIFY(fileText().contains(QLatin1String("ConnectionType=false")));

        // A separate QSettings in IniFormat must read the same file and get the same values.
        QSettings reader(configPath(), QSettings::IniFormat);
        QCOMPARE(reader.value(QStringLiteral("MainWindow/Geometry")).toByteArray(), geometry);
        QCOMPARE(reader.value(QStringLiteral("Connection/LastBaudRate")).toString(), QStringLiteral("38400"));

        // Once the key is removed the caller's default comes back: 19200 here, not the 38400
        // written above.
        store->remove(QStringLiteral("Connection/LastBaudRate"));
        QCOMPARE(store->value(QStringLiteral("Connection/LastBaudRate"), QStringLiteral("19200")).toString(),
                 QStringLiteral("19200"));
    }

    // The two codes: defaults, and read anew at each call, also after the
    // file was edited by hand.
    void codes()
    {
        SettingsManager* store = SettingsManager::instance();
        // With no Security keys in the file, the static getters return their built-in defaults.
        QCOMPARE(SettingsManager::confirmCode(), QStringLiteral("37"));
        QCOMPARE(SettingsManager::password(), QStringLiteral("71"));
        store->setValue(QStringLiteral("Security/ConfirmCode"), QStringLiteral("52"));
        // The getter sees the new value before any sync, so it reads through the same store.
        QCOMPARE(SettingsManager::confirmCode(), QStringLiteral("52"));
        store->sync();

        {
            QSettings editor(configPath(), QSettings::IniFormat);
            editor.setValue(QStringLiteral("Security/Password"), QStringLiteral("09"));
            editor.sync();
        }
        // This sync pulls in the hand edit, while the ConfirmCode set through the store survives
        // beside it.
        store->sync();
        QCOMPARE(SettingsManager::password(), QStringLiteral("09"));
        QCOMPARE(SettingsManager::confirmCode(), QStringLiteral("52"));

        store->remove(QStringLiteral("Security/ConfirmCode"));
        store->remove(QStringLiteral("Security/Password"));
        // With both keys removed, the getters fall back to their defaults again.
        QCOMPARE(SettingsManager::confirmCode(), QStringLiteral("37"));
        QCOMPARE(SettingsManager::password(), QStringLiteral("71"));
    }
};

// QTEST_GUILESS_MAIN creates the QCoreApplication that applicationDirPath() in configPath() needs.
QTEST_GUILESS_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
