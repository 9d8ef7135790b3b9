/*
 * Starts the application. runZevo creates the QApplication, lets the caller adjust it, then loads
 * resources and the log handler, and returns 0 when another instance of the same user already
 * runs. The primary instance applies the style sheet and makes the data directory. It installs
 * translators and the font from stored settings, writing the normalized values back. It then shows
 * the main window, hands it the guard and opens the connection dialog 100 ms later.
 */
#include "Startup.h"

#include "BuildInfo.h"
#include "FileHelpers.h"
#include "LogHandler.h"
#include "MainWindow.h"
#include "SettingsManager.h"
#include "SingleInstanceGuard.h"
#include "ZevoResources.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {

const char* const kDefaultFontFamily = kFontFamilies[0];
constexpr int kDefaultFontSize = 11;
constexpr int kMinimumFontSize = 8;

// Only "English" and "Russian" have their own codes; any other name, including an unknown one,
// loads the Chinese translations.
QString translationCode(const QString& language)
{
    if (language == QLatin1String("English"))
        return QStringLiteral("en");
    if (language == QLatin1String("Russian"))
        return QStringLiteral("ru");
    return QStringLiteral("zh");
}

} // namespace

bool applyStyleSheet()
{
    QFile file(QStringLiteral(":/qss/style.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Load qss failed";
        return false;
    }
    const QByteArray content = file.readAll();
    // Only the bytes before the first NUL are used; a file without one is used whole.
    const int end = content.indexOf('\0');
    qApp->setStyleSheet(QString::fromUtf8(end < 0 ? content : content.left(end)));
    return true;
}

void ensureDataDirectory()
{
    const QString path = dataDirPath();
    qDebug().noquote() << "Data path" << path;
    ensurePathExists(path);
}

QString installTranslators(QTranslator& appTranslator, QTranslator& qtTranslator)
{
    SettingsManager* settings = SettingsManager::instance();
    // A stored language wins over the system one. Only the text before the first space is kept and
    // written back.
    const QString language =
        settings->value(QStringLiteral("Application/Language"), QLocale::languageToString(QLocale::system().language()))
            .toString()
            .section(QLatin1Char(' '), 0, 0);
    settings->setValue(QStringLiteral("Application/Language"), language);

    const QString code = translationCode(language);
    // A translation that fails to load is not installed and leaves the untranslated texts.
    if (appTranslator.load(QStringLiteral(":/translations/app_%1.qm").arg(code)))
        QCoreApplication::installTranslator(&appTranslator);
    if (qtTranslator.load(QStringLiteral(":/translations/qt_%1.qm").arg(code)))
        QCoreApplication::installTranslator(&qtTranslator);
    return language;
}

void applyApplicationFont()
{
    SettingsManager* settings = SettingsManager::instance();
    QString family = settings->value(QStringLiteral("Application/Font"), QLatin1String(kDefaultFontFamily)).toString();
    bool known = false;
    // The family must equal one of kFontFamilies exactly; any other falls back to the first of
    // them.
    for (const char* candidate : kFontFamilies)
        known = known || family == QLatin1String(candidate);
    if (!known) {
        qWarning().noquote() << "No such font family:" << family;
        qInfo() << "Using default font family instead.";
        family = QLatin1String(kDefaultFontFamily);
    }
    int size = settings->value(QStringLiteral("Application/FontSize"), kDefaultFontSize).toInt();
    settings->setValue(QStringLiteral("Application/Font"), family);
    // Sizes below 8 are raised to 8, e.g. a stored 6, or a non-numeric value read as 0, both
    // become 8 and are stored so.
    size = qMax(size, kMinimumFontSize);
    settings->setValue(QStringLiteral("Application/FontSize"), size);
    QApplication::setFont(QFont(family, size));
    qInfo().noquote() << "Using font family:" << family << ", font size:" << size;
}

void connectSecondInstance(SingleInstanceGuard* guard, MainWindow* window)
{
    QObject::connect(guard, &SingleInstanceGuard::secondInstanceStarted, window, &MainWindow::bringToFront);
}

int runZevo(int& argc, char** argv, const std::function<void(QApplication&)>& afterApplication)
{
    // These attributes take effect only when set before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    qSetMessagePattern(QStringLiteral("[%{time yyyy-MM-dd hh:mm:ss.zzz}] [%{type}] %{message}"));
    QApplication app(argc, argv);
    // Runs before resources, the log handler and the organization and application names are set
    // up.
    if (afterApplication)
        afterApplication(app);
    initZevoResources();
    installMessageHandler();
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvinel Electric"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));

    const QString instanceKey = SingleInstanceGuard::userKey(QLatin1String(MainWindow::kInstanceKey));
    // Has no parent: the primary instance hands it to the window, and any other deletes it right
    // here.
    auto* guard = new SingleInstanceGuard(instanceKey, nullptr);
    if (!guard->isPrimary()) {
        qWarning() << "Another instance is already running.";
        delete guard;
        return 0;
    }
    // Closing the last window does not end the event loop; it ends only when quit is called.
    QApplication::setQuitOnLastWindowClosed(false);

    applyStyleSheet();
    qDebug().noquote() << "VERSION:" << appVersion();
    qDebug().noquote() << "COMMIT:" << appCommit();
    ensureDataDirectory();
    QTranslator appTranslator;
    QTranslator qtTranslator;
    installTranslators(appTranslator, qtTranslator);
    applyApplicationFont();

    MainWindow window;
    connectSecondInstance(guard, &window);
    window.show();
    window.setSingleInstanceGuard(guard, instanceKey);
    // Fires after the event loop has started and is dropped if the window is destroyed first.
    QTimer::singleShot(100, &window, &MainWindow::showConnectionDialog);
    return app.exec();
}
