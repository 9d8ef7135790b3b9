#pragma once

#include "GuiTestMain.h"
#include "ZevoResources.h"

#include <QDir>
#include <QFile>
#include <QString>

// The start of a screenshot program: the application with the program's
// resources and style sheet, as it gives itself at start-up, and the folder
// for the pictures (the first argument, else the default), made when missing.
struct ScreenshotApp
{
    std::unique_ptr<QApplication> app;
    QString folder;
};

inline ScreenshotApp startScreenshots(int& argc, char** argv, const QString& defaultFolder = QStringLiteral("."))
{
    ScreenshotApp shots;
    shots.app = createTestApplication(argc, argv);
    shots.folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultFolder;
    QDir().mkpath(shots.folder);
    initZevoResources();
    QFile style(QStringLiteral(":/qss/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        shots.app->setStyleSheet(QString::fromUtf8(style.readAll()));
    return shots;
}
