#include "LogCapture.h"
#include "SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

// Guards under keys of this test, never the program's own name. A second
// copy is this binary run again with ZEVO_GUARD_CHILD holding the key; it
// ends with kChildPrimary or kChildSecond.

namespace {

const char kChildRole[] = "ZEVO_GUARD_CHILD";
constexpr int kChildPrimary = 10;
constexpr int kChildSecond = 20;

int runChild(const QByteArray& key, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SingleInstanceGuard guard(QString::fromUtf8(key));
    return guard.isPrimary() ? kChildPrimary : kChildSecond;
}

QString uniqueKey(const char* name)
{
    return QStringLiteral("zevo-test-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

QString socketPath(const QString& key)
{
    return QDir::tempPath() + QLatin1Char('/') + key;
}

// The second copy, run while the event loop of this one goes on.
int runSecondCopy(const QString& key)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildRole), key);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForStarted(10000))
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (child.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        QTest::qWait(10);
    if (child.state() != QProcess::NotRunning)
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// A socket file as a crashed copy leaves it: bound, then closed, never
// removed.
bool leaveStaleSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestSingleInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void probeWaitsTheSystemTime() { QCOMPARE(SingleInstanceGuard::kProbeTimeoutMs, 100); }

    // The second process is not primary and knocks exactly once.
    void secondProcessKnocksOnce()
    {
        const QString key = uniqueKey("knock");
        SingleInstanceGuard first(key);
        QVERIFY(first.isPrimary());
        QVERIFY(QFileInfo::exists(socketPath(key)));
        QSignalSpy knocks(&first, &SingleInstanceGuard::secondInstanceStarted);

        QCOMPARE(runSecondCopy(key), kChildSecond);
        QTRY_COMPARE(knocks.count(), 1);
        QTest::qWait(200);
        QCOMPARE(knocks.count(), 1);
        // The knock's socket is only scheduled for deletion, never read.
        QTRY_VERIFY(first.findChildren<QLocalSocket*>().isEmpty());
        QVERIFY(first.isPrimary());

        QCOMPARE(runSecondCopy(key), kChildSecond);
        QTRY_COMPARE(knocks.count(), 2);
    }

    void secondGuardInTheSameProcess()
    {
        const QString key = uniqueKey("same");
        SingleInstanceGuard first(key);
        QSignalSpy knocks(&first, &SingleInstanceGuard::secondInstanceStarted);
        {
            SingleInstanceGuard second(key);
            QVERIFY(!second.isPrimary());
        }
        QTRY_COMPARE(knocks.count(), 1);
        QVERIFY(first.isPrimary());
    }

    // Deleting the guard frees the name at once, for this process and others.
    void nameIsFreeAfterDeletion()
    {
        const QString key = uniqueKey("free");
        auto first = std::make_unique<SingleInstanceGuard>(key);
        QVERIFY(first->isPrimary());
        first.reset();
        QVERIFY(!QFileInfo::exists(socketPath(key)));
        QCOMPARE(runSecondCopy(key), kChildPrimary);
        SingleInstanceGuard again(key);
        QVERIFY(again.isPrimary());
    }

    void staleSocketIsRemoved()
    {
        const QString key = uniqueKey("stale");
        QVERIFY(leaveStaleSocket(socketPath(key)));
        QVERIFY(QFileInfo::exists(socketPath(key)));
        LogCapture log;
        SingleInstanceGuard guard(key);
        QVERIFY(guard.isPrimary());
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
        QSignalSpy knocks(&guard, &SingleInstanceGuard::secondInstanceStarted);
        QCOMPARE(runSecondCopy(key), kChildSecond);
        QTRY_COMPARE(knocks.count(), 1);
    }

    void keyThatCannotBeListenedOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString key = dir.filePath(QStringLiteral("no such folder/guard"));
        LogCapture log;
        {
            SingleInstanceGuard guard(key);
            QVERIFY(!guard.isPrimary());
            QVERIFY(guard.findChildren<QObject*>().isEmpty());
        }
        const QStringList warnings = log.messages(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(QLatin1String("SingleInstanceGuard: Failed to start server: ")),
                 qPrintable(warnings.first()));
        QVERIFY(warnings.first().size() > 46);
    }
};

int main(int argc, char** argv)
{
    const QByteArray key = qgetenv(kChildRole);
    if (!key.isEmpty())
        return runChild(key, argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstanceGuard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstanceguard.moc"
