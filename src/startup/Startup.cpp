#include "Startup.h"

#include "FileHelpers.h"
#include "MainWindow.h"
#include "SettingsManager.h"
#include "SingleInstanceGuard.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kFontFamilies[] = {"Microsoft YaHei UI", "SimSun", "Arial", "Tahoma", "Courier New"};
const char kDefaultFontFamily[] = "Microsoft YaHei UI";
constexpr int kDefaultFontSize = 11;
constexpr int kMinimumFontSize = 8;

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
    const QString language =
        settings->value(QStringLiteral("Application/Language"), QLocale::languageToString(QLocale::system().language()))
            .toString()
            .section(QLatin1Char(' '), 0, 0);
    settings->setValue(QStringLiteral("Application/Language"), language);

    const QString code = translationCode(language);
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
    for (const char* candidate : kFontFamilies)
        known = known || family == QLatin1String(candidate);
    if (!known) {
        qWarning().noquote() << "No such font family:" << family;
        qInfo() << "Using default font family instead.";
        family = QLatin1String(kDefaultFontFamily);
    }
    int size = settings->value(QStringLiteral("Application/FontSize"), kDefaultFontSize).toInt();
    settings->setValue(QStringLiteral("Application/Font"), family);
    size = qMax(size, kMinimumFontSize);
    settings->setValue(QStringLiteral("Application/FontSize"), size);
    QApplication::setFont(QFont(family, size));
    qInfo().noquote() << "Using font family:" << family << ", font size:" << size;
}

void connectSecondInstance(SingleInstanceGuard* guard, MainWindow* window)
{
    QObject::connect(guard, &SingleInstanceGuard::secondInstanceStarted, window, &MainWindow::bringToFront);
}
