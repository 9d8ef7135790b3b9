#include "LogCapture.h"
#include "Patience.h"
#include "SingleInstanceGuard.h"
#include "StaleSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

// Guards under keys of this test, never the program's own name. A second
// copy is this binary run again with ZEVO_GUARD_CHILD holding the key; it
// ends with kChildPrimary or kChildSecond.

namespace {

const char kChildRole[] = "ZEVO_GUARD_CHILD";
// The child claims this base under its own user's name, as the program does.
const char kChildUserBase[] = "ZEVO_GUARD_CHILD_USER_BASE";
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

// The second copy, run while the event loop of this one goes on; role is
// the variable that hands it the key.
int runSecondCopy(const QString& key, const char* role = kChildRole)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(role), key);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForStarted(kPatienceMs))
        return -1;
    if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, kPatienceMs))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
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
        QTRY_COMPARE_WITH_TIMEOUT(knocks.count(), 1, kPatienceMs);
        QTest::qWait(200);
        QCOMPARE(knocks.count(), 1);
        // The knock's socket is only scheduled for deletion, never read.
        QTRY_VERIFY_WITH_TIMEOUT(first.findChildren<QLocalSocket*>().isEmpty(), kPatienceMs);
        QVERIFY(first.isPrimary());

        QCOMPARE(runSecondCopy(key), kChildSecond);
        QTRY_COMPARE_WITH_TIMEOUT(knocks.count(), 2, kPatienceMs);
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
        QTRY_COMPARE_WITH_TIMEOUT(knocks.count(), 1, kPatienceMs);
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
        QTRY_COMPARE_WITH_TIMEOUT(knocks.count(), 1, kPatienceMs);
    }

    // Each user of the machine has a name of their own: another user's copy
    // does not keep this one from starting, a copy of the same user does.
    void eachUserHasANameOfTheirOwn()
    {
        const QString base = uniqueKey("user");
        const quint64 me = ::getuid();
        const QString mine = SingleInstanceGuard::userKey(base);
        QCOMPARE(mine, SingleInstanceGuard::userKey(base, me));
        QVERIFY(mine.startsWith(base));

        SingleInstanceGuard otherUser(SingleInstanceGuard::userKey(base, me + 1));
        QVERIFY(otherUser.isPrimary());
        SingleInstanceGuard shared(base);
        QVERIFY(shared.isPrimary());
        QCOMPARE(runSecondCopy(base, kChildUserBase), kChildPrimary);

        SingleInstanceGuard first(mine);
        QVERIFY(first.isPrimary());
        QSignalSpy knocks(&first, &SingleInstanceGuard::secondInstanceStarted);
        QCOMPARE(runSecondCopy(base, kChildUserBase), kChildSecond);
        QTRY_COMPARE_WITH_TIMEOUT(knocks.count(), 1, kPatienceMs);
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
    const QByteArray userBase = qgetenv(kChildUserBase);
    if (!userBase.isEmpty())
        return runChild(SingleInstanceGuard::userKey(QString::fromUtf8(userBase)).toUtf8(), argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstanceGuard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstanceguard.moc"
