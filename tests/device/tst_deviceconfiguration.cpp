/*
 * Tests for DeviceConfiguration and the global template tables that it fills and resets. init
 * clears the tables before every test, so each test starts from the defaults. Most tests then
 * either build a temporary folder tree and call findConfigFile, or point loadFromXlsx at a fixture
 * workbook. They check the returned path, the progressUpdated and loadConfigFileError signals, the
 * captured log messages and the tables that result. The dump test fills the tables by hand and
 * compares the exact debug lines of dumpTemplates.
 */
#include "DeviceConfiguration.h"
#include "DeviceTemplates.h"
#include "LogCapture.h"
#include "TemplateTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// FIXTURE_DIR is a string literal macro, joined to "/" at compile time, so the fixture name is
// appended to that folder.
QString fixture(const QString& name)
{
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

// Creates an empty file together with any missing parent folders, and returns false if either step
// fails; opening for writing creates the file, and QFile closes it when it goes out of scope.
bool touch(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Each emission the spy recorded is a list of signal arguments, and its first argument is taken as
// the progress value; for example, three emissions give {10, 20, 30}.
QList<int> progressValues(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toInt();
    return values;
}

using StringListMap = QMap<QString, QStringList>;

} // namespace

class TestDeviceConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so tables filled by one test cannot leak into
    // the next.
    void init()
    {
        DeviceConfiguration::clearTemplates();
    }

    // These three lists are expected to hold values after the reset in init, unlike the tables,
    // which start empty.
    void tablesStartAtTheirDefaults()
    {
        QCOMPARE(G_controlWordSheets, QStringList({"BO", "BI", "LED", "FUNC", "COMM"}));
        QCOMPARE(G_settingsPageToShow, QStringList({"Device", "System", "Factory"}));
        QCOMPARE(G_controlWordKeyListExtended, QStringList({"DO", "LED"}));
    }

    void clearTemplatesRestoresTheDefaults()
    {
        // Every table gets an entry and both lists with defaults are changed, so the checks below
        // can tell a table that was emptied from a list that was set back to its defaults.
        G_protectConfigs.append({"p", "", 1, true});
        G_analogueConfigs.append({"a", "", 1, true});
        G_digitalConfigs.append(Digital{"d"});
        G_relayConfigs.append(Relay{"r1", "r2"});
        G_pulseConfigs.append({"u", "", 1});
        G_recordConfigs.append(Record{"c"});
        G_controlWordColumnHeaders.insert("BO", {"x"});
        G_controlWordRowHeaders.insert("BO", {"y"});
        G_nfMaps.insert("NF1", {"0:Off"});
        G_settingsPageToShow = QStringList{"Device"};
        G_controlWordKeyListExtended.clear();
        G_controlWordColumnHeadersForExtended.insert("LED1", {"Red"});

        LogCapture log;
        DeviceConfiguration::clearTemplates();
        QVERIFY(log.contains(QtDebugMsg, "Clearing old device template configurations."));
        QVERIFY(G_protectConfigs.isEmpty());
        QVERIFY(G_analogueConfigs.isEmpty());
        QVERIFY(G_digitalConfigs.isEmpty());
        QVERIFY(G_relayConfigs.isEmpty());
        QVERIFY(G_pulseConfigs.isEmpty());
        QVERIFY(G_recordConfigs.isEmpty());
        QVERIFY(G_controlWordColumnHeaders.isEmpty());
        QVERIFY(G_controlWordRowHeaders.isEmpty());
        QVERIFY(G_nfMaps.isEmpty());
        QVERIFY(G_controlWordColumnHeadersForExtended.isEmpty());
        // Lists with defaults come back to them instead of being emptied, and the sheet list stays
        // as it was.
        QCOMPARE(G_settingsPageToShow, QStringList({"Device", "System", "Factory"}));
        QCOMPARE(G_controlWordKeyListExtended, QStringList({"DO", "LED"}));
        QCOMPARE(G_controlWordSheets, QStringList({"BO", "BI", "LED", "FUNC", "COMM"}));
    }

    // Each row names the files to create, the device's model, version and language, the expected
    // file and whether a warning is expected. Read together, the rows give the search order inside
    // xlsx/<model>/: model_version_language, then model_version_Chinese, then model_language, then
    // model_Chinese.
    void findConfigFile_data()
    {
        QTest::addColumn<QStringList>("files"); // below the base directory
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("found"); // below the base directory, or empty
        QTest::addColumn<bool>("refused"); // a warning about a device text

        const QString all = "xlsx/ZV/ZV_V1_English.xlsx";
        const QString versionChinese = "xlsx/ZV/ZV_V1_Chinese.xlsx";
        const QString language = "xlsx/ZV/ZV_English.xlsx";
        const QString chinese = "xlsx/ZV/ZV_Chinese.xlsx";

        QTest::newRow("version and language first")
            << QStringList{all, versionChinese, language, chinese} << "ZV" << "V1" << "English" << all << false;
        QTest::newRow("version in Chinese before language alone")
            << QStringList{versionChinese, language, chinese} << "ZV" << "V1" << "English" << versionChinese << false;
        QTest::newRow("language without version")
            << QStringList{language, chinese} << "ZV" << "V1" << "English" << language << false;
        QTest::newRow("model alone") << QStringList{chinese} << "ZV" << "V1" << "English" << chinese << false;
        // English is not a fallback language: with only English files present, a Russian device
        // finds nothing, while Chinese files would have been used.
        QTest::newRow("Russian device, English files only")
            << QStringList{all, language} << "ZV" << "V1" << "Russian" << "" << false;
        QTest::newRow("Chinese device") << QStringList{versionChinese, chinese} << "ZV" << "V1" << "Chinese"
                                        << versionChinese << false;
        // The file must sit in a folder named after the model directly below xlsx, and the version
        // must match exactly.
        QTest::newRow("another version only")
            << QStringList{"xlsx/ZV/ZV_V2_English.xlsx"} << "ZV" << "V1" << "English" << "" << false;
        QTest::newRow("in another model's folder")
            << QStringList{"xlsx/ZX/ZV_V1_English.xlsx"} << "ZV" << "V1" << "English" << "" << false;
        QTest::newRow("beside the folder") << QStringList{"xlsx/ZV_V1_English.xlsx"} << "ZV" << "V1" << "English"
                                           << "" << false;
        QTest::newRow("nothing") << QStringList{} << "ZV" << "V1" << "English" << "" << false;

        // A model that would lead out of the xlsx folder or is no file name
        // finds nothing, even where the unchecked path would hit a file.
        QTest::newRow("model ..") << QStringList{".._V1_English.xlsx"} << ".." << "V1" << "English" << "" << true;
        QTest::newRow("model ../outside") << QStringList{"outside/ZV.txt", "outside_V1_English.xlsx"}
                                          << "../outside" << "V1" << "English" << "" << true;
        QTest::newRow("model with a slash") << QStringList{"xlsx/a/b/a/b_V1_English.xlsx"} << "a/b" << "V1"
                                            << "English" << "" << true;
        QTest::newRow("model with a backslash") << QStringList{"xlsx/a\\b/a\\b_V1_English.xlsx"} << "a\\b" << "V1"
                                                << "English" << "" << true;
        QTest::newRow("empty model") << QStringList{"xlsx/_V1_English.xlsx"} << "" << "V1" << "English" << ""
                                     << true;
        QTest::newRow("reserved name") << QStringList{"xlsx/CON/CON_V1_English.xlsx"} << "CON" << "V1"
                                       << "English" << "" << true;
        // No files are made here; the row checks only that the 256-character model is refused and
        // finds nothing.
        QTest::newRow("name too long") << QStringList{} << QString(256, 'Z') << "V1" << "English" << "" << true;
        QTest::newRow("control character") << QStringList{"xlsx/Z\x01V/Z\x01V_Chinese.xlsx"} << "Z\x01V" << "V1"
                                           << "English" << "" << true;
        // A version that leads elsewhere is passed over; the names without
        // the version are still tried.
        QTest::newRow("version with a path")
            << QStringList{"xlsx/ZV/ZV_../keep", "xlsx/ZV/x_English.xlsx", language} << "ZV" << "../../x"
            << "English" << language << true;
    }

    void findConfigFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, language);
        QFETCH(QString, found);
        QFETCH(bool, refused);

        // Each row gets its own temporary base folder with an empty xlsx folder inside, so files
        // from one row never affect another.
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QVERIFY(QDir(base.path()).mkpath("xlsx"));
        for (const QString& file : qAsConst(files))
            QVERIFY2(touch(base.path() + "/" + file), qPrintable(file));

        LogCapture log;
        DeviceConfiguration configuration;
        configuration.setBaseDirectory(base.path());
        const QString path = configuration.findConfigFile(model, version, language);
        // An empty expected value means a null QString; otherwise the found path is the base path
        // and the relative name joined with "/".
        QCOMPARE(path, found.isEmpty() ? QString() : base.path() + "/" + found);
        // Some warning is logged exactly in the rows marked as refused.
        QCOMPARE(!log.messages(QtWarningMsg).isEmpty(), refused);
        // The device line is logged in every case, followed by either the found path or the
        // no-file message.
        QVERIFY(log.contains(QtDebugMsg, "device:"));
        if (!found.isEmpty())
            QVERIFY(log.contains(QtDebugMsg, "Found config file:"));
        else
            QVERIFY(log.contains(QtDebugMsg, "No valid config file found."));
    }

    // Without setBaseDirectory, the search starts in the application's own folder, so this test
    // writes there. The model name includes the process id to avoid clashing with files of other
    // runs. Only the Chinese file is created, so the English request falls back to it.
    void findConfigFileLooksBesideTheExecutable()
    {
        DeviceConfiguration configuration;
        QCOMPARE(configuration.baseDirectory(), QCoreApplication::applicationDirPath());

        const QString model = QStringLiteral("TestModel-%1").arg(QCoreApplication::applicationPid());
        const QString xlsxDir = QCoreApplication::applicationDirPath() + "/xlsx";
        const bool createdXlsx = !QFileInfo::exists(xlsxDir);
        const QString path = QStringLiteral("%1/%2/%2_Chinese.xlsx").arg(xlsxDir, model);
        QVERIFY(touch(path));
        const QString result = configuration.findConfigFile(model, "V1", "English");
        // Cleanup runs before the comparison, because a failing QCOMPARE returns from the function
        // and would leave the files behind.
        QDir(xlsxDir + "/" + model).removeRecursively();
        // The xlsx folder is removed only if this test created it, and rmdir removes it only when
        // it is empty.
        if (createdXlsx)
            QDir().rmdir(xlsxDir);
        QCOMPARE(result, path);
    }

    void loadsTheTemplateWorkbook()
    {
        LogCapture log;
        DeviceConfiguration configuration;
        QSignalSpy progress(&configuration, &DeviceConfiguration::progressUpdated);
        QSignalSpy error(&configuration, &DeviceConfiguration::loadConfigFileError);
        configuration.loadFromXlsx(fixture("template.xlsx"));

        // A successful load reports progress three times and emits no error.
        QCOMPARE(progressValues(progress), QList<int>({10, 20, 30}));
        QCOMPARE(error.count(), 0);
        QVERIFY(log.contains(QtDebugMsg, "Loading device template configurations from file:"));
        QVERIFY(log.contains(QtDebugMsg, "====== End of Configuration ======"));

        // "Sheet1" is the main sheet although "Cover" comes first.
        QVERIFY(G_protectConfigs.isEmpty());
        QCOMPARE(analogueTexts(G_analogueConfigs),
                 QStringList({"Ia|A|0.001|x", "Ib|A|2.5|x", "Ic|A|0|x", "Id|kV|0|x", "Ie|Hz|1000|x"}));
        QCOMPARE(digitalNames(), QStringList({"BI 1", "BI 2"}));
        QCOMPARE(relayTexts(), QStringList({"Trip|Close", "Alarm|"}));
        QCOMPARE(pulseTexts(G_pulseConfigs), QStringList({"Energy|kWh|500", "Reactive|kvarh|1000", "Bad|x|0"}));
        QCOMPARE(recordNames(), QStringList({"Overcurrent trip"}));

        // FUNC gets no key in either map, while BI and LED appear with empty lists where their
        // sheet gives no headers.
        QCOMPARE(G_controlWordColumnHeaders,
                 StringListMap({{"BO", {"Trip", "Close", "Alarm"}},
                                {"BI", {"Only column"}},
                                {"LED", {}},
                                {"COMM", {"1", "2.5", "Port"}}}));
        QCOMPARE(G_controlWordRowHeaders, StringListMap({{"BO", {"BO1", "BO2", "BO3"}},
                                                         {"BI", {}},
                                                         {"LED", {"LED1", "LED2"}},
                                                         {"COMM", {"Baud"}}}));
        QCOMPARE(G_nfMaps, StringListMap({{"NF1", {"0:Disabled", "1:Enabled"}},
                                          {"NF2", {"0:A"}},
                                          {"NF3", {"0:x"}}}));
        // The General sheet replaces these two lists rather than appending to their defaults.
        QCOMPARE(G_settingsPageToShow, QStringList({"Device", "Protection"}));
        QCOMPARE(G_controlWordKeyListExtended, QStringList({"DO", "LED1", "COMM1"}));
        QCOMPARE(G_controlWordColumnHeadersForExtended,
                 StringListMap({{"LED1", {"Red", "Green"}}, {"DO", {"DO1", "DO2"}}}));
    }

    // Loading appends to the tables and keeps NF maps that are already present, instead of
    // clearing them first.
    void readingOnlyAddsToTheLists()
    {
        G_digitalConfigs.append(Digital{"earlier"});
        G_nfMaps.insert("NF0", {"kept"});
        DeviceConfiguration configuration;
        configuration.loadFromXlsx(fixture("template.xlsx"));
        QCOMPARE(digitalNames(), QStringList({"earlier", "BI 1", "BI 2"}));
        QCOMPARE(G_nfMaps.value("NF0"), QStringList({"kept"}));
    }

    void firstSheetWithoutSheet1()
    {
        DeviceConfiguration configuration;
        QSignalSpy progress(&configuration, &DeviceConfiguration::progressUpdated);
        configuration.loadFromXlsx(fixture("first_sheet.xlsx"));
        QCOMPARE(progressValues(progress), QList<int>({10, 20, 30}));
        // The first sheet in workbook order, not the one saved as active.
        QCOMPARE(digitalNames(), QStringList({"FromMain"}));
        // "General" rows without further cells leave empty lists.
        QVERIFY(G_settingsPageToShow.isEmpty());
        QVERIFY(G_controlWordKeyListExtended.isEmpty());
        QVERIFY(G_controlWordColumnHeadersForExtended.isEmpty());
        // Missing sheets leave their tables alone.
        QVERIFY(G_controlWordColumnHeaders.isEmpty());
        QVERIFY(G_controlWordRowHeaders.isEmpty());
        QVERIFY(G_nfMaps.isEmpty());
    }

    void workbookWithoutSheets()
    {
        LogCapture log;
        DeviceConfiguration configuration;
        QSignalSpy progress(&configuration, &DeviceConfiguration::progressUpdated);
        QSignalSpy error(&configuration, &DeviceConfiguration::loadConfigFileError);
        // This fixture lives in another test folder, reached relative to FIXTURE_DIR.
        configuration.loadFromXlsx(QStringLiteral(FIXTURE_DIR "/../../xlsx/fixtures/no_sheets.xlsx"));
        // No main sheet to read; the other steps still run.
        QCOMPARE(progressValues(progress), QList<int>({10, 20, 30}));
        QCOMPARE(error.count(), 0);
        QVERIFY(G_digitalConfigs.isEmpty());
        // With no sheets to read, the settings pages keep their defaults and no warning is logged.
        QVERIFY(G_settingsPageToShow == defaultSettingsPagesToShow());
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
    }

    void workbookWrittenLikeASpreadsheetProgram()
    {
        DeviceConfiguration configuration;
        QSignalSpy progress(&configuration, &DeviceConfiguration::progressUpdated);
        configuration.loadFromXlsx(fixture("excel_like.xlsx"));
        QCOMPARE(progressValues(progress), QList<int>({10, 20, 30}));
        QCOMPARE(analogueTexts(G_analogueConfigs), QStringList({"Ia|A|0.001|x"}));
        QCOMPARE(pulseTexts(G_pulseConfigs), QStringList({"Energy|kWh|1000"}));
        // The expected digital name is the text "true", and the analogue factor is read from the
        // same text as in the main template.
        QCOMPARE(digitalNames(), QStringList({"true"}));
        QCOMPARE(recordNames(), QStringList({"Energy"}));
        QCOMPARE(G_nfMaps, StringListMap({{"NF1", {"0:Off", "1:On"}}}));
        // This workbook leaves the settings pages at their defaults.
        QCOMPARE(G_settingsPageToShow, QStringList({"Device", "System", "Factory"}));
    }

    void unreadableOrDamagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning");

        // A missing path, a folder or an unreadable file gives the first warning; a file that
        // opens but is no workbook gives the second.
        const QString locked = "Excel file is currently in use or locked.";
        const QString failed = "Failed to load the Excel file.";
        QTest::newRow("missing") << "missing" << locked;
        QTest::newRow("a folder") << "folder" << locked;
        // The superuser ignores permission bits, so the unreadable row would open the file and the
        // expected warning would not appear.
        if (geteuid() != 0) // the superuser reads any file
            QTest::newRow("no read permission") << "unreadable" << locked;
        QTest::newRow("text file named .xlsx") << "text" << failed;
        QTest::newRow("truncated workbook") << "truncated" << failed;
    }

    void unreadableOrDamagedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warning);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.path() + "/template.xlsx";
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "unreadable") {
            QVERIFY(QFile::copy(fixture("template.xlsx"), path));
            // Only owner write permission is kept, so the owner can no longer read the copy.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == "text") {
            path = fixture("not_a_workbook.xlsx");
        } else if (kind == "truncated") {
            QFile source(fixture("template.xlsx"));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QFile target(path);
            QVERIFY(target.open(QIODevice::WriteOnly));
            // Writing half the bytes of a valid workbook cuts off the end of its zip archive.
            target.write(source.read(source.size() / 2));
        }

        // An entry added before the load shows that a failed load leaves the tables exactly as
        // they were.
        G_digitalConfigs.append(Digital{"before"});
        LogCapture log;
        DeviceConfiguration configuration;
        QSignalSpy progress(&configuration, &DeviceConfiguration::progressUpdated);
        QSignalSpy error(&configuration, &DeviceConfiguration::loadConfigFileError);
        configuration.loadFromXlsx(path);

        // A failed load emits one error carrying the path it was given, logs only the matching
        // warning, reports no progress and never starts the table dump.
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).toString(), path);
        QCOMPARE(log.messages(QtWarningMsg), QStringList({warning}));
        QCOMPARE(progress.count(), 0);
        QVERIFY(!log.contains(QtDebugMsg, "========= Protect ========="));
        QCOMPARE(digitalNames(), QStringList({"before"}));
        QCOMPARE(G_settingsPageToShow, QStringList({"Device", "System", "Factory"}));
    }

    // The tables are filled by hand, so the expected lines depend only on the dump format.
    void dumpWritesEveryTable()
    {
        G_protectConfigs.append({"I>", "A", 0.5, true});
        // A factor of 1234567.0 prints as 1.23457e+06, the six-significant-digit general form.
        G_analogueConfigs.append({"Ua", "kV", 1234567.0, false});
        G_digitalConfigs.append(Digital{"BI 1"});
        G_relayConfigs.append(Relay{"Trip", ""});
        G_pulseConfigs.append({"Energy", "kWh", 1000.0});
        G_recordConfigs.append(Record{"Overcurrent"});
        G_controlWordColumnHeaders.insert("BO", {"Trip", "Close"});
        G_controlWordRowHeaders.insert("BO", {"BO1"});
        // NF2 is inserted before NF1, but the dump lists NF1 first because QMap keeps its keys in
        // sorted order.
        G_nfMaps.insert("NF2", {"0:A", "1:B"});
        G_nfMaps.insert("NF1", {"0:Off"});
        G_settingsPageToShow = QStringList{"Device"};
        G_controlWordColumnHeadersForExtended.insert("LED1", {"Red", "Green"});

        LogCapture log;
        DeviceConfiguration configuration;
        configuration.dumpTemplates();
        // The control word section walks all five names in G_controlWordSheets in order, printing
        // empty lists for sheets without headers. The extended keywords still show their defaults,
        // DO and LED, because this test never changes them.
        const QStringList expected{
            "========= Protect =========",
            "Analogue{name='I>', unit='A', cc2=0.5, useMultiply=true}",
            "========= Analogue =========",
            "Analogue{name='Ua', unit='kV', cc2=1.23457e+06, useMultiply=false}",
            "========= Digital =========",
            "Digital{name='BI 1'}",
            "========= Relay =========",
            "Relay{name1='Trip', name2=''}",
            "========= Pulse =========",
            "Pulse{name='Energy', unit='kWh', cc2=1000}",
            "========= Record =========",
            "Record{name='Overcurrent'}",
            "========= ControlWord Headers =========",
            "Sheet: BO",
            "  Columns: (\"Trip\", \"Close\")",
            "  Rows: (\"BO1\")",
            "Sheet: BI",
            "  Columns: ()",
            "  Rows: ()",
            "Sheet: LED",
            "  Columns: ()",
            "  Rows: ()",
            "Sheet: FUNC",
            "  Columns: ()",
            "  Rows: ()",
            "Sheet: COMM",
            "  Columns: ()",
            "  Rows: ()",
            "========= NF Maps =========",
            "Header: NF1 => Options: 0:Off",
            "Header: NF2 => Options: 0:A, 1:B",
            "====== General Configuration ======",
            "Settings Pages to Show (G_settingsPageToShow):",
            " - Device",
            "Extended Control Word Keywords (G_controlWordKeyListExtended):",
            " - DO",
            " - LED",
            "Column Headers for Extended Control Words (G_controlWordColumnHeadersForExtended):",
            "Keyword: \"LED1\"",
            "Column Headers: (\"Red\", \"Green\")",
            "====== End of Configuration ======",
        };
        QCOMPARE(log.messages(QtDebugMsg), expected);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationDirPath and applicationPid need.
QTEST_GUILESS_MAIN(TestDeviceConfiguration)
#include "tst_deviceconfiguration.moc"
