#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

// The process-wide diagnostic log: every message becomes one line
// "[time] [level] [Thread:0x........] text" in "logs/app.log" below the
// working directory, echoed to the console. A file grown past the limit is
// moved aside to "logs/app_yyyyMMdd_hhmmss.log" before the next line, and
// only the newest of those are kept.

// A file larger than this is moved aside, so it reaches 5 MiB plus one line.
constexpr qint64 kLogFileSizeLimit = 0x4FFFFF;
constexpr int kMovedAsideLogsKept = 10;
// The log file, relative to the working directory.
constexpr char kLogPath[] = "logs/app.log";

// Creates "logs", opens "logs/app.log" for appending and installs
// messageHandler. A file that cannot be opened leaves the console only.
void installMessageHandler();

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);

QFile& logFile();
