/*
 * Tests the message handler: the layout of each log line, moving app.log aside at the size limit,
 * keeping only the ten newest moved-aside files, a rename blocked by an existing name, whole lines
 * from many threads, folder creation, and console echo and a fatal end seen from a child process.
 * The whole run works in a temporary current directory, so "logs" is always relative to it. init()
 * closes the log, empties "logs" and installs the handler, and cleanup() gives the message handler
 * back to Qt Test. main() runs this binary as a child when the role variable is set, and as the
 * test runner otherwise.
 */
#include "LogHandler.h"
#include "Patience.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <vector>

// The log lands in "logs" below the working directory: every case runs in
// a temporary one. Console echo and the fatal end are seen from a child:
// this binary run again with ZEVO_LOG_CHILD naming its part.

namespace {

const char kChildRole[] = "ZEVO_LOG_CHILD";

// Timestamp with milliseconds, level name (possibly empty), thread id as exactly eight lowercase
// hex digits, then the message text.
const QRegularExpression kLine(QStringLiteral(
    "^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})\\] \\[([A-Za-z]*)\\] \\[Thread:0x([0-9a-f]{8})\\] (.*)$"));

QString threadText(pid_t id)
{
    // Zero-padded to eight hex digits, as kLine expects, so for example id 1234 gives "000004d2".
    return QStringLiteral("%1").arg(static_cast<quint32>(id), 8, 16, QLatin1Char('0'));
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    // The final newline makes split() leave an empty last element, which is dropped; an empty file
    // gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeBytes(const QString& path, qint64 size, char fill = 'x')
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Writes in 1 MiB blocks, so 5 MiB + 1 takes six writes.
    const QByteArray block(1 << 20, fill);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = qMin<qint64>(left, block.size());
        if (file.write(block.constData(), n) != n)
            return false;
        left -= n;
    }
    return file.flush();
}

QStringList movedAside()
{
    // Only regular files named app_*.log, with case counted, sorted by name; because the stamp has
    // a fixed width, name order is also time order.
    return QDir(QStringLiteral("logs"))
        .entryList({QStringLiteral("app_*.log")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
}

QString stampAt(const QDateTime& time)
{
    // The moved-aside name for a time, down to the second, such as app_20240305_140709.log.
    return QStringLiteral("app_%1.log").arg(time.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // The file is opened only so its modification time can be set; the content stays unchanged.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// The child's parts.
int runChild(const QByteArray& role)
{
    // A fatal end leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The child installs the handler without any QCoreApplication, because main() returns here
    // before creating one.
    installMessageHandler();
    if (role == "echo") {
        qDebug("echo debug");
        qInfo("echo info");
        qWarning("echo warning");
        qCritical("echo critical");
        return 0;
    }
    if (role == "fatal") {
        qDebug("before the end");
        qFatal("fatal end");
        return 0; // not reached
    }
    // An unknown role makes the child exit with 2, which the cases treat as a failure.
    return 2;
}

struct ChildRun
{
    // -1 stays when the child does not finish in time, so every check on the exit code fails then.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString out;
    QString err;
};

ChildRun runChildProcess(const QString& role, const QString& workingDir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment variable names the role, so main() in the child runs runChild instead of the
    // tests.
    env.insert(QLatin1String(kChildRole), role);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workingDir);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ChildRun run;
    if (!child.waitForFinished(kPatienceMs))
        return run;
    run.exitCode = child.exitCode();
    run.status = child.exitStatus();
    run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

} // namespace

class TestLogHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_startDir = QDir::currentPath();
        // All relative log paths in the cases resolve inside this folder from here on.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void cleanupTestCase()
    {
        // The log is closed before the directory changes back, so the temporary folder can be
        // removed.
        logFile().close();
        QDir::setCurrent(m_startDir);
    }

    // Every case starts with an empty "logs" and the handler installed;
    // Qt Test's own handler comes back afterwards.
    void init()
    {
        // The file is closed before "logs" is removed, so the removal succeeds and
        // installMessageHandler opens a fresh file.
        logFile().close();
        QDir(QStringLiteral("logs")).removeRecursively();
        // Installing null gives back Qt Test's handler, which cleanup() restores, and puts Qt's
        // default in place until this handler is installed.
        m_testHandler = qInstallMessageHandler(nullptr);
        installMessageHandler();
        QVERIFY(logFile().isOpen());
    }

    void cleanup() { qInstallMessageHandler(m_testHandler); }

    void lineLayout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug";
        QTest::newRow("info") << int(QtInfoMsg) << "Info";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical";
        // 7 names no level, so the level brackets must be empty.
        QTest::newRow("unknown type") << 7 << ""; // within the range of the enumeration
    }

    void lineLayout()
    {
        QFETCH(int, type);
        QFETCH(QString, level);
        const QDateTime before = QDateTime::currentDateTime();
        // Called directly so the exact type, including 7, reaches the handler; "%1" checks that
        // the text is written as it is, not formatted.
        messageHandler(QtMsgType(type), QMessageLogContext(), QStringLiteral("a message with %1 in it"));
        const QDateTime after = QDateTime::currentDateTime();

        const QStringList lines = readLines(QStringLiteral("logs/app.log"));
        QCOMPARE(lines.size(), 1);
        const QRegularExpressionMatch match = kLine.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        const QDateTime stamp =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        // The one millisecond of slack allows for the handler and this case reading the clock in
        // different ways.
        QVERIFY(stamp >= before.addMSecs(-1) && stamp <= after);
        QCOMPARE(match.captured(2), level);
        QCOMPARE(match.captured(3), threadText(gettid()));
        QCOMPARE(match.captured(4), QStringLiteral("a message with %1 in it"));
    }

    void qtMessagesReachTheFile()
    {
        // Goes through Qt's own message path; qDebug's stream quotes the QString, as the expected
        // line shows.
        qDebug() << "Path" << QStringLiteral("/x") << "created.";
        qInfo("step %d", 2);
        const QStringList lines = readLines(QStringLiteral("logs/app.log"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String("] [Debug] [Thread:0x") + threadText(gettid())
                                     + QLatin1String("] Path \"/x\" created.")));
        QVERIFY(lines.at(1).endsWith(QLatin1String("] step 2")));
        QVERIFY(lines.at(1).contains(QLatin1String("] [Info] [")));
    }

    // The size is taken before each line: up to the limit the line is
    // appended, past it the file moves aside and the line opens a new one.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("moved");
        QTest::newRow("one below 5 MiB") << qint64(5242879) << false;
        QTest::newRow("5 MiB") << qint64(5242880) << true;
        QTest::newRow("above 5 MiB") << qint64(5242880 + 300) << true;
    }

    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, moved);
        // The rows sit at the limit, one byte above it and further above it; the limit is 5 MiB -
        // 1.
        QCOMPARE(kLogFileSizeLimit, qint64(5242879));
        logFile().close();
        // The log is prepared while closed, and installMessageHandler reopens it for appending.
        QVERIFY(writeBytes(QStringLiteral("logs/app.log"), size));
        installMessageHandler();

        qWarning("the trigger");
        const QFileInfo log(QStringLiteral("logs/app.log"));
        const QStringList aside = movedAside();
        if (!moved) {
            QVERIFY(aside.isEmpty());
            const QStringList lines = readLines(log.filePath());
            QVERIFY(lines.last().endsWith(QLatin1String("] the trigger")));
            // Not moved: the trigger is appended to the same file.
            QVERIFY(log.size() > size);
            return;
        }
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^app_\\d{8}_\\d{6}\\.log$")).match(aside.first()).hasMatch());
        // The moved-aside file keeps exactly the prepared size, so the trigger line was not added
        // to it before the move.
        QCOMPARE(QFileInfo(QStringLiteral("logs/") + aside.first()).size(), size);
        const QStringList lines = readLines(log.filePath());
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QLatin1String("] the trigger")));

        // The new file goes on growing below the limit.
        qWarning("the next one");
        QCOMPARE(readLines(log.filePath()).size(), 2);
        QCOMPARE(movedAside().size(), 1);
    }

    void onlyTheNewestMovedAsideFilesStay()
    {
        const QDateTime base = QDateTime::currentDateTime().addDays(-30);
        QStringList older;
        // Ten moved-aside files a minute apart, dated 30 days back, so the rotation below makes
        // eleven.
        for (int i = 0; i < 10; ++i) {
            const QString name = stampAt(base.addSecs(i * 60));
            older << name;
            QVERIFY(writeBytes(QStringLiteral("logs/") + name, 10));
            QVERIFY(setModified(QStringLiteral("logs/") + name, base.addSecs(i * 60)));
        }
        // Older than all of them, but not moved-aside logs.
        const QStringList foreign = {"app.txt", "other_1.log", "app_notes.txt", "app.log.bak", "App_1.log"};
        for (const QString& name : foreign) {
            QVERIFY(writeBytes(QStringLiteral("logs/") + name, 5));
            QVERIFY(setModified(QStringLiteral("logs/") + name, base.addDays(-1)));
        }
        QVERIFY(QDir().mkpath(QStringLiteral("logs/app_folder.log")));

        logFile().close();
        QVERIFY(writeBytes(QStringLiteral("logs/app.log"), kLogFileSizeLimit + 1));
        installMessageHandler();
        qDebug("rotate");

        const QStringList aside = movedAside();
        // Eleven moved-aside files become ten: only the oldest is removed, and the new one is
        // kept.
        QCOMPARE(aside.size(), 10);
        QVERIFY(!aside.contains(older.first()));
        for (int i = 1; i < 10; ++i)
            QVERIFY2(aside.contains(older.at(i)), qPrintable(older.at(i)));
        const QStringList fresh = QSet<QString>(aside.begin(), aside.end())
                                      .subtract(QSet<QString>(older.begin(), older.end()))
                                      .values();
        QCOMPARE(fresh.size(), 1);
        // The new file is the log just moved aside, with its full prepared size.
        QCOMPARE(QFileInfo(QStringLiteral("logs/") + fresh.first()).size(), kLogFileSizeLimit + 1);
        for (const QString& name : foreign)
            QVERIFY2(QFile::exists(QStringLiteral("logs/") + name), qPrintable(name));
        QVERIFY(QFileInfo(QStringLiteral("logs/app_folder.log")).isDir());
    }

    // A file moved aside in the same second blocks the rename: the lines
    // stay in "logs/app.log" until a later second.
    void renameClashKeepsTheLog()
    {
        logFile().close();
        // The full log is written before the three seconds the blockers
        // cover begin: only small writes and the lines fall in them.
        QVERIFY(writeBytes(QStringLiteral("logs/app.log"), kLogFileSizeLimit + 1));
        const QDateTime now = QDateTime::currentDateTime();
        QStringList blockers;
        for (int i = 0; i < 3; ++i) {
            // Names for this second and the next two, which are already taken when a move is
            // attempted.
            blockers << stampAt(now.addSecs(i));
            QVERIFY(writeBytes(QStringLiteral("logs/") + blockers.last(), 7, 'b'));
        }
        installMessageHandler();

        qDebug("blocked once");
        qDebug("blocked twice");
        const QDateTime done = QDateTime::currentDateTime();
        QVERIFY2(done < now.addSecs(3), "the machine was too slow for this case");
        // The blockers are untouched and no fourth file appeared, so each blocked move kept the
        // log in place.
        QCOMPARE(movedAside(), blockers);
        for (const QString& name : blockers)
            QCOMPARE(QFileInfo(QStringLiteral("logs/") + name).size(), qint64(7));
        QStringList lines = readLines(QStringLiteral("logs/app.log"));
        QVERIFY(lines.at(lines.size() - 2).endsWith(QLatin1String("] blocked once")));
        QVERIFY(lines.last().endsWith(QLatin1String("] blocked twice")));
        QVERIFY(logFile().isOpen());

        // In a later second the move succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss")
                                     > now.addSecs(2).toString("yyyyMMdd_hhmmss"),
                                 kPatienceMs);
        qDebug("moved at last");
        QCOMPARE(movedAside().size(), 4);
        lines = readLines(QStringLiteral("logs/app.log"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QLatin1String("] moved at last")));
    }

    void threadsWriteWholeLines()
    {
        constexpr int threads = 8;
        constexpr int perThread = 300;
        const QString payload(200, QLatin1Char('p'));
        std::vector<pid_t> ids(threads, 0);
        std::atomic<int> ready{0};
        QList<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            // Each thread records its own id, then spins until all are ready, so all of them write
            // at the same time.
            workers << QThread::create([t, &ids, &ready, &payload] {
                ids[size_t(t)] = gettid();
                ++ready;
                while (ready.load() < threads) {
                }
                for (int i = 0; i < perThread; ++i)
                    qDebug("worker %d line %d %s", t, i, qPrintable(payload));
            });
        }
        for (QThread* worker : qAsConst(workers))
            worker->start();
        for (QThread* worker : qAsConst(workers)) {
            QVERIFY(worker->wait(kPatienceMs));
            delete worker;
        }

        const QStringList lines = readLines(QStringLiteral("logs/app.log"));
        // 8 threads × 300 lines = 2400 lines, each of which must be whole and match both patterns.
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression text(QStringLiteral("^worker (\\d) line (\\d+) p{200}$"));
        QVector<QSet<int>> seen(threads);
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = kLine.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            const QRegularExpressionMatch body = text.match(match.captured(4));
            QVERIFY2(body.hasMatch(), qPrintable(line));
            const int t = body.captured(1).toInt();
            // The thread field of each line must be the id of the thread that wrote it.
            QCOMPARE(match.captured(3), threadText(ids[size_t(t)]));
            seen[t].insert(body.captured(2).toInt());
        }
        for (int t = 0; t < threads; ++t)
            QCOMPARE(seen[t].size(), perThread);
        // All threads are alive at the barrier at once, so their ids must be distinct.
        QCOMPARE(QSet<pid_t>(ids.begin(), ids.end()).size(), threads);
    }

    void installCreatesTheFolder()
    {
        logFile().close();
        QVERIFY(QDir(QStringLiteral("logs")).removeRecursively());
        installMessageHandler();
        QVERIFY(QFileInfo(QStringLiteral("logs")).isDir());
        QVERIFY(logFile().isOpen());
        QCOMPARE(logFile().fileName(), QStringLiteral("logs/app.log"));
    }

    // A log that cannot be opened leaves the console only, and nothing breaks.
    void unopenedLogWritesNothing()
    {
        logFile().close();
        QDir(QStringLiteral("logs")).removeRecursively();
        // A plain file named "logs" keeps the folder from being created, so the log cannot open.
        QVERIFY(writeBytes(QStringLiteral("logs"), 1)); // a file where the folder should be
        installMessageHandler();
        QVERIFY(!logFile().isOpen());
        qDebug("console only");
        QVERIFY(QFileInfo(QStringLiteral("logs")).isFile());
        // The blocking file is not written to or replaced; its one byte stays.
        QCOMPARE(QFileInfo(QStringLiteral("logs")).size(), qint64(1));
        QVERIFY(QFile::remove(QStringLiteral("logs")));
    }

    void consoleEcho()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ChildRun run = runChildProcess(QStringLiteral("echo"), dir.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // Warnings to the error stream, everything else to the output stream.
        for (const char* text : {"[Debug]", "] echo debug", "[Info]", "] echo info", "[Critical]", "] echo critical"}) {
            QVERIFY2(run.out.contains(QLatin1String(text)), text);
            QVERIFY2(!run.err.contains(QLatin1String(text)), text);
        }
        QVERIFY(run.err.contains(QLatin1String("[Warning]")));
        QVERIFY(run.err.contains(QLatin1String("] echo warning")));
        QVERIFY(!run.out.contains(QLatin1String("echo warning")));
        // The echo is the very line of the file.
        const QStringList lines = readLines(dir.filePath(QStringLiteral("logs/app.log")));
        QCOMPARE(lines.size(), 4);
        for (const QString& line : lines)
            QVERIFY2((run.out + run.err).contains(line + '\n'), qPrintable(line));
    }

    void fatalEndsTheProcessAfterWriting()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ChildRun run = runChildProcess(QStringLiteral("fatal"), dir.path());
        // qFatal aborts the child, so the exit is a crash; the child turned off core files first.
        QCOMPARE(run.status, QProcess::CrashExit);
        const QStringList lines = readLines(dir.filePath(QStringLiteral("logs/app.log")));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String("] before the end")));
        QVERIFY(lines.at(1).contains(QLatin1String("] [Fatal] [Thread:0x")));
        QVERIFY(lines.at(1).endsWith(QLatin1String("] fatal end")));
        // The fatal line goes to standard output as well as the file.
        QVERIFY(run.out.contains(lines.at(1) + '\n'));
    }

private:
    QTemporaryDir m_dir;
    QString m_startDir;
    QtMessageHandler m_testHandler = nullptr;
};

int main(int argc, char** argv)
{
    const QByteArray role = qgetenv(kChildRole);
    // A child runs its role and exits before any QCoreApplication or test object exists.
    if (!role.isEmpty())
        return runChild(role);
    QCoreApplication app(argc, argv);
    TestLogHandler test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loghandler.moc"
