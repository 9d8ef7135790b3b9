#include "GuiTestMain.h"
#include "LogCapture.h"
#include "MainWindowFixture.h"
#include "Patience.h"
#include "SingleInstanceGuard.h"
#include "Translations.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

// The restart through which a new language, font family or font size takes
// effect: a stand-in program records what the new copy would see (the
// single-instance name free, its arguments); a restart that cannot start
// leaves this copy running and holding the name again.

class TestMainWindowRestart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_key;
    QString m_out;

    // What the settings file holds, as the new copy reads it.
    static QVariant stored(const QString& key)
    {
        QSettings file(SettingsManager::instance()->fileName(), QSettings::IniFormat);
        return file.value(key);
    }

    QStringList standInRecord() const
    {
        QFile file(m_out);
        if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, kPatienceMs)
            || !file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    // The window as main leaves it, holding the guard of the name.
    std::unique_ptr<MainWindow> makeWindow(const QString& program = QStringLiteral(RESTART_STANDIN))
    {
        auto window = std::make_unique<MainWindow>();
        auto* guard = new SingleInstanceGuard(m_key);
        if (!guard->isPrimary())
            return nullptr;
        window->setSingleInstanceGuard(guard, m_key);
        window->setRestartProgram(program);
        window->show();
        return window;
    }

    // Runs the event loop the way main does, with the trigger from inside it;
    // a restart ends it.
    static int runUntilExit(QAction* action)
    {
        QTimer::singleShot(0, action, &QAction::trigger);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(kPatienceMs);
        return QCoreApplication::exec();
    }

private slots:
    void initTestCase()
    {
        MainWindowFixture::prepareWorkingFolder();
        QVERIFY(m_dir.isValid());
        m_key = QStringLiteral("zevo-test-restart-%1").arg(QCoreApplication::applicationPid());
        m_out = m_dir.filePath("standin.txt");
        qputenv("ZEVO_STANDIN_OUT", m_out.toLocal8Bit());
        qputenv("ZEVO_STANDIN_KEY", m_key.toLocal8Bit());
    }

    void init()
    {
        MainWindowFixture::resetSettings();
        QFile::remove(m_out);
    }

    void languageRestartsWithTheNameFree()
    {
        auto window = makeWindow();
        QVERIFY(window);
        window->resize(900, 650);
        window->findChild<QAction*>("usbAction")->trigger();
        DialogUser user;
        user.then(DialogUser::pressOk);
        LogCapture log;
        QCOMPARE(runUntilExit(window->findChild<QAction*>("russianAction")), 0);
        // The size the window had as it was left.
        const QSize size = window->size();

        QCOMPARE(user.titles(), QStringList{"Restart Required"});
        const QStringList record = standInRecord();
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.first(), QStringLiteral("name free"));
        // Not the program's own name among them.
        QCOMPARE(record.mid(1), QCoreApplication::arguments().mid(1));
        QCOMPARE(stored("Application/Language").toString(), QStringLiteral("Russian"));
        // Geometry and dock state, as a close stores them.
        QVERIFY(!stored("MainWindow/Geometry").toByteArray().isEmpty());
        QVERIFY(!stored("MainWindow/State").toByteArray().isEmpty());
        QVERIFY(log.contains(QtInfoMsg, "Language changed to: Russian"));
        QVERIFY(log.contains(QtInfoMsg, "Restarting application..."));

        MainWindow next;
        next.show();
        QCOMPARE(next.size(), size);
        QVERIFY(next.toolsDock()->isVisible());
    }

    void fontFamilyIsStoredFromItsData()
    {
        // Under the Chinese translation the menu shows a translated name.
        LanguageScope zh("zh");
        auto window = makeWindow();
        QVERIFY(window);
        QAction* simSun = nullptr;
        for (QAction* action : window->findChild<QMenu*>("fontFamilyMenu")->actions()) {
            if (action->data().toString() == QLatin1String("SimSun"))
                simSun = action;
        }
        QVERIFY(simSun);
        QVERIFY(simSun->text() != QLatin1String("SimSun"));
        DialogUser user;
        user.then(DialogUser::pressOk);
        LogCapture log;
        QCOMPARE(runUntilExit(simSun), 0);
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(stored("Application/Font").toString(), QStringLiteral("SimSun"));
        QVERIFY(log.contains(QtInfoMsg, "Font changed to: SimSun"));
        QCOMPARE(standInRecord().value(0), QStringLiteral("name free"));
    }

    void fontSizeIsStored()
    {
        auto window = makeWindow();
        QVERIFY(window);
        DialogUser user;
        user.then([](QWidget* dialog) {
            dialog->findChild<QSpinBox*>()->setValue(14);
            DialogUser::pressOk(dialog);
        });
        user.then(DialogUser::pressOk);
        QCOMPARE(runUntilExit(window->findChild<QAction*>("fontSizeAction")), 0);
        QCOMPARE(user.seen.size(), 2);
        QVERIFY(user.seen[1].text.startsWith("The font size will take effect after restart. Restart now?"));
        QCOMPARE(stored("Application/FontSize").toInt(), 14);
        QCOMPARE(standInRecord().value(0), QStringLiteral("name free"));
    }

    void failedRestartKeepsRunningAndTheName()
    {
        auto window = makeWindow(m_dir.filePath("no-such-program"));
        QVERIFY(window);
        DialogUser user;
        user.then(DialogUser::pressOk);
        LogCapture log;
        window->findChild<QAction*>("englishAction")->setEnabled(true);
        window->findChild<QAction*>("chineseAction")->trigger();
        QVERIFY(log.contains(QtWarningMsg, "Failed to restart application."));
        QVERIFY(!log.contains(QtInfoMsg, "Restarting application..."));
        // The value is stored for the next start all the same.
        QCOMPARE(stored("Application/Language").toString(), QStringLiteral("Chinese"));
        QVERIFY(window->isVisible());

        // This copy holds the name again, and a second start brings it to the front.
        window->hide();
        SingleInstanceGuard second(m_key);
        QVERIFY(!second.isPrimary());
        QVERIFY(QTest::qWaitFor([&] { return window->isVisible(); }, kPatienceMs));
    }
};

ZEVO_GUI_TEST_MAIN(TestMainWindowRestart)
#include "tst_mainwindowrestart.moc"
