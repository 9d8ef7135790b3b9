#include "BuildInfo.h"
#include "LogHandler.h"
#include "MainWindow.h"
#include "SingleInstanceGuard.h"
#include "Startup.h"
#include "ZevoResources.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    qSetMessagePattern(QStringLiteral("[%{time yyyy-MM-dd hh:mm:ss.zzz}] [%{type}] %{message}"));
    QApplication app(argc, argv);
    initZevoResources();
    installMessageHandler();
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvinel Electric"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));

    auto* guard = new SingleInstanceGuard(QLatin1String(MainWindow::kInstanceKey), nullptr);
    if (!guard->isPrimary()) {
        qWarning() << "Another instance is already running.";
        delete guard;
        return 0;
    }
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
    window.setSingleInstanceGuard(guard);
    QTimer::singleShot(100, &window, &MainWindow::showConnectionDialog);
    return app.exec();
}
