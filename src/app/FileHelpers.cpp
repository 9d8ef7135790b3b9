/*
 * Builds paths under the data directory beside the executable, creates directories and opens a
 * file's folder on the desktop. makeDataFilePath reads the device texts from DeviceState and
 * screens each with isValidFileName before adding it to the name.
 */
#include "FileHelpers.h"

#include "DeviceState.h"
#include "FileNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString dataDirPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

bool ensurePathExists(const QString& path)
{
    // An existing directory returns true without touching the disk; otherwise mkpath also makes
    // any missing parents.
    if (QDir(path).exists())
        return true;
    qDebug() << "Path" << path << "created.";
    return QDir().mkpath(path);
}

QString makeDataFilePath(const QString& prefix)
{
    QString path = dataDirPath() + QLatin1Char('/') + prefix;
    const QString parts[] = {deviceModel(), deviceVersion(), deviceCrc()};
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        // Device texts: one that could leave the folder or is no file name
        // is left out.
        if (!isValidFileName(part)) {
            qWarning().noquote() << "Device text left out of the file name:" << part;
            continue;
        }
        // With prefix "Export", model "M1", an empty version and CRC "AB12", the path so far is
        // ".../data/Export_M1_AB12"; an empty part adds no separator.
        path += QLatin1Char('_') + part;
    }
    return path + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
}

void openContainingFolder(const QString& filePath)
{
    const QFileInfo file(filePath);
    // A missing file opens nothing, not even its folder.
    if (!file.exists())
        return;
    const QUrl folder = QUrl::fromLocalFile(file.absolutePath());
    qDebug() << "Opening folder" << folder.toLocalFile();
    QDesktopServices::openUrl(folder);
}
