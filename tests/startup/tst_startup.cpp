#include "GuiTestMain.h"
#include "MainWindow.h"
#include "Patience.h"
#include "SettingsManager.h"
#include "SingleInstanceGuard.h"
#include "StaleSocket.h"
#include "Startup.h"
#include "ZevoResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <unistd.h>

// Start-up, the program run as a child process in a folder of its own
// (its settings file beside it, its log below its working folder): the
// language, font family and size it reads, corrects and stores, a second
// start that only knocks at the running copy, and the copies of other users
// that do not; the interface language through the start-up's own steps,
// and through the program's own start-up run by a probe.

namespace {

// One copy of the program (or of another executable) in a folder of its
// own, its working folder too.
class Program
{
public:
    explicit Program(const QString& executable = QStringLiteral(ZEVO_PROGRAM))
    {
        m_exe = m_dir.filePath(QFileInfo(executable).fileName());
        QFile::copy(executable, m_exe);
    }
    ~Program()
    {
        for (QProcess* process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(kPatienceMs))
                    process->kill();
                process->waitForFinished(kPatienceMs);
            }
            delete process;
        }
    }

    bool isValid() const { return m_dir.isValid() && QFile::exists(m_exe); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The settings file before the start; nothing but 127.0.0.1 is ever entered.
    void configure(const QMap<QString, QVariant>& values)
    {
        QSettings file(path(QStringLiteral("config.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            file.setValue(it.key(), it.value());
    }

    QProcess* start(const QString& locale = QStringLiteral("en_US.UTF-8"), const QProcessEnvironment& extra = {})
    {
        auto* process = new QProcess;
        m_processes << process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(extra);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(m_dir.path());
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(m_exe, QStringList());
        return process;
    }

    QString log() const
    {
        QFile file(path(QStringLiteral("logs/app.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Running, its main window up, its settings written back.
    bool waitUntilUp(QProcess* process, int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor(
            [&] {
                return process->state() == QProcess::Running && log().contains(QStringLiteral("Using font family:"))
                       && stored(QStringLiteral("Application/FontSize")).isValid();
            },
            timeoutMs);
    }

    QVariant stored(const QString& key) const
    {
        QSettings file(path(QStringLiteral("config.ini")), QSettings::IniFormat);
        return file.value(key);
    }

private:
    QTemporaryDir m_dir{QCoreApplication::applicationDirPath() + QStringLiteral("/run-XXXXXX")};
    QString m_exe;
    QList<QProcess*> m_processes;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

private slots:
    void initTestCase()
    {
        // A temporary folder of this run for the single-instance names of
        // the copies it starts (and for theirs, since they inherit it): a
        // copy the user runs, or another tree's tests, neither blocks nor
        // is blocked by them.
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), m_temp.path());
        // The log the log viewer of this process's window opens.
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        QDir().mkpath(QStringLiteral("logs"));
        QFile log(QStringLiteral("logs/app.log"));
        QVERIFY(log.open(QIODevice::Append));
    }

    void firstStart()
    {
        Program program;
        QVERIFY(program.isValid());
        QVERIFY(!QFile::exists(program.path("config.ini")));
        QProcess* process = program.start(QStringLiteral("ru_RU.UTF-8"));
        QVERIFY(program.waitUntilUp(process));
        // The system's language, the default family and size, all written.
        QCOMPARE(program.stored("Application/Language").toString(), QStringLiteral("Russian"));
        QCOMPARE(program.stored("Application/Font").toString(), QStringLiteral("Microsoft YaHei UI"));
        QCOMPARE(program.stored("Application/FontSize").toInt(), 11);
        const QString log = program.log();
        QVERIFY(log.contains("[Debug] [Thread:0x"));
        QVERIFY(log.contains("VERSION: 0.1.0"));
        QVERIFY(log.contains("COMMIT: "));
        QVERIFY(log.contains("Data path " + program.path("data")));
        QVERIFY(log.contains("[Info]"));
        QVERIFY(log.contains("Using font family: Microsoft YaHei UI , font size: 11"));
        QVERIFY(!log.contains("Load qss failed"));
        QVERIFY(QDir(program.path("data")).exists());
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("English and more words") << "Application/Language" << QVariant("English (United States)")
                                                << QVariant("English") << "";
        QTest::newRow("unknown language kept") << "Application/Language" << QVariant("Klingon") << QVariant("Klingon")
                                               << "";
        QTest::newRow("size 5") << "Application/FontSize" << QVariant(5) << QVariant(8) << "";
        QTest::newRow("size 40") << "Application/FontSize" << QVariant(40) << QVariant(40) << "";
        QTest::newRow("size not a number") << "Application/FontSize" << QVariant("big") << QVariant(8) << "";
        QTest::newRow("family in other case") << "Application/Font" << QVariant("arial")
                                              << QVariant("Microsoft YaHei UI") << "No such font family: arial";
        QTest::newRow("family kept") << "Application/Font" << QVariant("Courier New") << QVariant("Courier New") << "";
    }

    void storedValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QFETCH(QString, warning);
        Program program;
        QVERIFY(program.isValid());
        program.configure({{key, value}});
        QProcess* process = program.start();
        QVERIFY(program.waitUntilUp(process));
        // Written back once the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(program.stored(key).toString(), expected.toString(), kPatienceMs);
        const QString log = program.log();
        if (!warning.isEmpty()) {
            QVERIFY(log.contains("[Warning] [Thread:0x"));
            QVERIFY(log.contains(warning));
            QVERIFY(log.contains("Using default font family instead."));
        } else {
            QVERIFY(!log.contains("No such font family:"));
        }
        if (key == QLatin1String("Application/FontSize"))
            QVERIFY(log.contains(QStringLiteral(", font size: %1").arg(expected.toInt())));
    }

    void secondStartOnlyKnocks()
    {
        Program program;
        QVERIFY(program.isValid());
        program.configure({});
        QProcess* first = program.start();
        QVERIFY(program.waitUntilUp(first));

        QProcess* second = program.start();
        QVERIFY(second->waitForFinished(kPatienceMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(program.log().contains("Another instance is already running."));
        QCOMPARE(program.log().count("Using font family:"), 1);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // Copies of other users hold names of their own (and an older copy the
    // bare name); a copy of this user that crashed left its socket behind.
    // None of them keeps the program from starting.
    void otherUsersCopiesDoNotBlock()
    {
        const QString base = QString::fromLatin1(MainWindow::kInstanceKey);
        SingleInstanceGuard otherUser{SingleInstanceGuard::userKey(base, quint64(::getuid()) + 1)};
        QVERIFY(otherUser.isPrimary());
        SingleInstanceGuard bare{base};
        QVERIFY(bare.isPrimary());
        // Copies ended by the tests before leave theirs as well.
        const QString socket = QDir::tempPath() + QLatin1Char('/') + SingleInstanceGuard::userKey(base);
        QFile::remove(socket);
        QVERIFY(leaveStaleSocket(socket));

        Program program;
        QVERIFY(program.isValid());
        program.configure({});
        QProcess* process = program.start();
        QVERIFY(program.waitUntilUp(process));
        QVERIFY(!program.log().contains("Another instance is already running."));
        QVERIFY(!program.log().contains("SingleInstanceGuard"));
    }

    void interfaceLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deviceMenu");
        QTest::addColumn<QString>("cancel"); // one of Qt's own texts
        const QString english = QStringLiteral("ZEVO Online Debugging Software V0.1.0");
        const QString chinese = QString::fromUtf8("ZEVO 在线调试软件 V0.1.0");
        QTest::newRow("English") << "English" << english << "Device(&D)" << "Cancel";
        QTest::newRow("Russian") << "Russian" << QString::fromUtf8("Онлайн-отладчик ZEVO V0.1.0")
                                 << QString::fromUtf8("Устройство(&D)") << QString::fromUtf8("Отмена");
        QTest::newRow("Chinese") << "Chinese" << chinese << QString::fromUtf8("装置(&D)") << QString::fromUtf8("取消");
        QTest::newRow("Russian and more words") << "Russian (Russia)" << QString::fromUtf8("Онлайн-отладчик ZEVO V0.1.0")
                                                << QString::fromUtf8("Устройство(&D)") << QString::fromUtf8("Отмена");
        QTest::newRow("unknown name") << "Klingon" << chinese << QString::fromUtf8("装置(&D)")
                                      << QString::fromUtf8("取消");
    }

    // The stored language through the start-up's own steps: the translators
    // it installs, then the main window built as main builds it.
    void interfaceLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(QString, deviceMenu);
        QFETCH(QString, cancel);
        initZevoResources();
        SettingsManager::instance()->setValue("Connection/LastIP", "127.0.0.1");
        SettingsManager::instance()->setValue("Application/Language", stored);
        QTranslator appTranslator;
        QTranslator qtTranslator;
        installTranslators(appTranslator, qtTranslator);
        MainWindow window;
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.menuBar()->actions().first()->text(), deviceMenu);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    void interfaceLanguageOfTheProgram_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deviceMenu");
        QTest::addColumn<QString>("cancel"); // one of Qt's own texts
        QTest::newRow("Russian") << "Russian" << QString::fromUtf8("Онлайн-отладчик ZEVO V0.1.0")
                                 << QString::fromUtf8("Устройство(&D)") << QString::fromUtf8("Отмена");
        QTest::newRow("English") << "English" << "ZEVO Online Debugging Software V0.1.0" << "Device(&D)" << "Cancel";
    }

    // The stored language through the program's own start-up: a probe runs
    // it and reports the texts of the main window it shows.
    void interfaceLanguageOfTheProgram()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(QString, deviceMenu);
        QFETCH(QString, cancel);
        Program probe{QStringLiteral(STARTUP_PROBE)};
        QVERIFY(probe.isValid());
        probe.configure({{"Application/Language", stored}});
        const QString out = probe.path(QStringLiteral("texts.txt"));
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ZEVO_PROBE_OUT"), out);
        // The system's language is neither of the two.
        QProcess* process = probe.start(QStringLiteral("zh_CN.UTF-8"), extra);
        QVERIFY(process->waitForFinished(kPatienceMs));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, process->readAll().constData());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList texts = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(texts, QStringList({title, deviceMenu, cancel}));
        QCOMPARE(probe.stored("Application/Language").toString(), stored);
        QVERIFY(probe.log().contains("Using font family:"));
    }

    void secondStartBringsTheWindowToTheFront()
    {
        // This process plays the running copy, wired as main wires it.
        initZevoResources();
        SettingsManager::instance()->setValue("Connection/LastIP", "127.0.0.1");
        SingleInstanceGuard guard{SingleInstanceGuard::userKey(QString::fromLatin1(MainWindow::kInstanceKey))};
        QVERIFY(guard.isPrimary());
        MainWindow window;
        connectSecondInstance(&guard, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
        window.hide();

        Program program;
        QVERIFY(program.isValid());
        program.configure({});
        QProcess* second = program.start();
        QVERIFY(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, kPatienceMs));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(program.log().contains("Another instance is already running."));
        QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }, kPatienceMs));
        QVERIFY(QTest::qWaitForWindowActive(&window, kPatienceMs));
    }
};

ZEVO_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
