/*
 * Writes every Qt message as one timestamped line to the log file and to the console, moving the
 * file aside by size. installMessageHandler opens the shared QFile from logFile and installs
 * messageHandler. Each message then takes one lock to check the size, move the file aside if
 * needed and append, so lines from different threads never interleave in the file.
 */
#include "LogHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char kLogDir[] = "logs";

// Maps the message type to its label; a type not listed gives an empty label.
QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("Info");
    }
    return QString();
}

bool openForAppending(QFile& file)
{
    return file.open(QIODevice::Append | QIODevice::Text);
}

// Called with the log lock held: nothing here may log.
void moveAside(QFile& file)
{
    file.close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    // A clash with a file of the same second leaves the log where it is;
    // the next line tries again.
    QFile::rename(QLatin1String(kLogPath), QStringLiteral("logs/app_%1.log").arg(stamp));
    // Reopens "logs/app.log": a new, empty file when the rename succeeded, or the same file again
    // when it failed.
    openForAppending(file);

    // QDir::Time lists newest first, so taking from the end deletes the oldest: with eleven
    // moved-aside logs, one is removed and ten stay.
    QDir dir{QLatin1String(kLogDir)};
    QFileInfoList movedAside =
        dir.entryInfoList({QStringLiteral("app_*.log")}, QDir::Files | QDir::CaseSensitive, QDir::Time);
    while (movedAside.size() > kMovedAsideLogsKept)
        dir.remove(movedAside.takeLast().fileName());
}

} // namespace

QFile& logFile()
{
    // Opened by installMessageHandler, not here; until then messageHandler writes only to the
    // console.
    static QFile file{QLatin1String(kLogPath)};
    return file;
}

void installMessageHandler()
{
    QDir().mkpath(QLatin1String(kLogDir));
    QFile& file = logFile();
    // A second install keeps the file already open instead of reopening it.
    if (!file.isOpen()) {
        file.setFileName(QLatin1String(kLogPath));
        openForAppending(file);
    }
    qInstallMessageHandler(messageHandler);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    Q_UNUSED(context);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    // The kernel thread id, zero-padded to eight hex digits: 1234 gives 0x000004d2.
    const QString thread = QStringLiteral("0x%1").arg(static_cast<quint32>(gettid()), 8, 16, QLatin1Char('0'));
    const QString line = QStringLiteral("[%1] [%2] [Thread:%3] %4").arg(time, levelText(type), thread, msg);

    {
        static QMutex lock;
        QMutexLocker locker(&lock);
        QFile& file = logFile();
        // The size is checked before writing, so a file is moved aside only at the first line
        // after it has passed the limit.
        if (file.isOpen() && file.size() > kLogFileSizeLimit)
            moveAside(file);
        if (file.isOpen()) {
            QTextStream stream(&file);
            stream << line << '\n';
            stream.flush();
        }
    }

    // Console output happens outside the lock; only warnings go to stderr, every other level goes
    // to stdout.
    FILE* console = type == QtWarningMsg ? stderr : stdout;
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), console);
    std::fflush(console);

    // A fatal message aborts only after its line has been flushed to both outputs.
    if (type == QtFatalMsg)
        std::abort();
}
