#include "FixedPorts.h"
#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "Patience.h"
#include "UpgradeWindowFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSignalSpy>

// The upgrade window as the main window hands the device over to it: the
// confirm code, the main window's own link closed without the reconnect
// question, its server and announcer stopped, the upgrade window centred
// over it; a whole upgrade over TCP through the window (the upgrade peer
// hears the hello on 1032 and connects back to 1064) while the main window
// waits; the connection dialog again once the window is closed.

namespace {

const QString kEstablished = QStringLiteral("Connection established successfully.");
const QString kCodePrompt = QStringLiteral("Please enter the operation confirm code");

// The commands of the frames the upgrade peer received, in order.
QList<int> commands(const UpgradePeer& peer)
{
    QList<int> result;
    for (const PeerFrame& frame : peer.frames())
        result << (frame.bytes.size() > 1 ? quint8(frame.bytes[1]) : -1);
    return result;
}

QStringList upgradeLog(DeviceUpgradeWidget* window)
{
    const QString text = window->findChild<QPlainTextEdit*>(QStringLiteral("logView"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool waitForUpgradeLog(DeviceUpgradeWidget* window, const QString& line, int timeoutMs = kPatienceMs)
{
    return QTest::qWaitFor([&] { return upgradeLog(window).contains(line); }, timeoutMs);
}

QPushButton* upgradeButton(DeviceUpgradeWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class TestMainWindowUpgrade : public QObject
{
    Q_OBJECT

private:
    SrecFolder m_folder;
    QString m_path;

    static QAction* upgradeAction(MainWindowFixture& f)
    {
        return f.window->findChild<QAction*>(QStringLiteral("deviceUpgradeAction"));
    }

    // Connected through the dialog over TCP, the relay connecting to 1048
    // without waiting for a hello: port 1032 stays free for the upgrade peer.
    static bool connectWithoutHello(MainWindowFixture& f)
    {
        f.window->show();
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        if (!f.window->tcpServer()->isListening())
            return false;
        f.peer.connectTo(MainWindow::kServerPort);
        return QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs) && f.waitForConfiguration();
    }

    // Device Upgrade with the confirm code; true once the upgrade window shows.
    static bool openUpgrade(MainWindowFixture& f, DialogUser& user)
    {
        user.then(DialogUser::typeCode(QStringLiteral("37")));
        upgradeAction(f)->trigger();
        return f.window->upgradeWindow()->isVisible();
    }

private slots:
    void initTestCase()
    {
        const QByteArray busy = fixedPortsInUse({1048, 1064}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
        MainWindowFixture::prepareWorkingFolder();
        m_path = m_folder.write(UpgradePeer::srecLines(upgradeImage()), "\n", "firmware.srec");
        QVERIFY(!m_path.isEmpty());
    }

    void theWindowAsCreated()
    {
        MainWindowFixture f;
        DeviceUpgradeWidget* upgrade = f.window->upgradeWindow();
        QVERIFY(upgrade);
        QVERIFY(!upgrade->parent());
        QVERIFY(upgrade->isWindow());
        QCOMPARE(upgrade->windowModality(), Qt::ApplicationModal);
        QVERIFY(!upgrade->isVisible());
        QVERIFY(upgradeAction(f)->isEnabled());
        // Deleted with the main window.
        QPointer<DeviceUpgradeWidget> watched(upgrade);
        f.window.reset();
        QVERIFY(!watched);
    }

    void aRefusedCodeChangesNothing_data()
    {
        QTest::addColumn<bool>("wrongCode");
        QTest::newRow("cancelled") << false;
        QTest::newRow("wrong code, then cancelled") << true;
    }

    void aRefusedCodeChangesNothing()
    {
        QFETCH(bool, wrongCode);
        MainWindowFixture f;
        QVERIFY(connectWithoutHello(f));
        const QString link = f.window->linkId();
        DialogUser user;
        if (wrongCode)
            user.then(DialogUser::typeCode(QStringLiteral("12"))).then(DialogUser::pressOk);
        user.then(DialogUser::pressCancel);
        upgradeAction(f)->trigger();
        QCOMPARE(user.seen.size(), wrongCode ? 3 : 1);
        QCOMPARE(user.seen.first().kind, QStringLiteral("PasswordDialog"));
        QCOMPARE(user.seen.first().title, kCodePrompt);
        if (wrongCode)
            QCOMPARE(user.seen.at(1).title, QStringLiteral("Code Verification"));

        QTest::qWait(500);
        QVERIFY(!f.window->upgradeWindow()->isVisible());
        QVERIFY(!f.window->isUpgrading());
        QVERIFY(f.window->isConnected());
        QVERIFY(f.peer.isLinkUp());
        QCOMPARE(f.window->connectionManager()->connectionIds(), QStringList{link});
        QCOMPARE(user.seen.size(), wrongCode ? 3 : 1);
    }

    void theUpgradeTakesTheDeviceWithoutAQuestion()
    {
        MainWindowFixture f;
        f.window->setGeometry(100, 120, 1000, 700);
        QVERIFY(connectWithoutHello(f));
        DialogUser user;
        QVERIFY(openUpgrade(f, user));
        DeviceUpgradeWidget* upgrade = f.window->upgradeWindow();
        QVERIFY(f.window->isUpgrading());

        // The main window's link is closed; the disconnection asks nothing.
        QVERIFY(f.peer.waitForLink(false));
        QVERIFY(QTest::qWaitFor([&] { return !f.window->isConnected(); }, kPatienceMs));
        QTest::qWait(500);
        QCOMPARE(user.titles(), QStringList{kCodePrompt});
        QCOMPARE(f.deviceLabel(), QStringLiteral("Disconnected"));
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        QVERIFY(!f.window->connectionDialog()->isVisible());

        // Centred on the main window, inclusive edges, integer division; in front.
        const QRect frame = f.window->geometry();
        QCOMPARE(upgrade->pos(), QPoint((frame.left() + frame.right()) / 2 - upgrade->width() / 2,
                                        (frame.top() + frame.bottom()) / 2 - upgrade->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(upgrade->isActiveWindow(), kPatienceMs);
        QCOMPARE(QApplication::activeModalWidget(), upgrade);
        QVERIFY(!f.window->upgradeWindow()->findChild<TcpServer*>()->isListening());
        upgrade->close();
    }

    void wholeUpgradeOverTcpWhileTheMainWindowWaits()
    {
        UpgradePeer device(1);
        QVERIFY(device.loadImage(m_path));
        QVERIFY(device.listenForHello(UdpBroadcaster::kPort, Upgrade::kListenPort));
        MainWindowFixture f;
        QVERIFY(connectWithoutHello(f));
        DialogUser user;
        QVERIFY(openUpgrade(f, user));
        DeviceUpgradeWidget* upgrade = f.window->upgradeWindow();
        QSignalSpy finished(upgrade, &DeviceUpgradeWidget::upgradeFinished);
        QVERIFY(f.peer.waitForLink(false));

        // The user picks the file and connects over Ethernet from the window's own form.
        user.then(DialogUser::chooseFile(m_path));
        QTest::mouseClick(upgradeButton(upgrade, "selectButton"), Qt::LeftButton);
        QCOMPARE(upgrade->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                 QStringLiteral("firmware.srec"));
        auto* form = upgrade->findChild<ConnectionWidget*>();
        QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("ethernetRadio")), Qt::LeftButton);
        form->findChild<QLineEdit*>(QStringLiteral("ipEdit"))->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("connectButton")), Qt::LeftButton);
        QVERIFY(waitForUpgradeLog(upgrade, kEstablished));

        QTest::mouseClick(upgradeButton(upgrade, "testButton"), Qt::LeftButton);
        QVERIFY(waitForUpgradeLog(upgrade, QStringLiteral("Device is online!")));
        QTest::mouseClick(upgradeButton(upgrade, "downloadButton"), Qt::LeftButton);
        QVERIFY(waitForUpgradeLog(upgrade, QStringLiteral("Download completed!")));
        QTRY_VERIFY_WITH_TIMEOUT(upgradeButton(upgrade, "burnButton")->isEnabled(), kPatienceMs);
        QTest::mouseClick(upgradeButton(upgrade, "burnButton"), Qt::LeftButton);
        QVERIFY(waitForUpgradeLog(upgrade, QStringLiteral("Start programming!")));

        QVERIFY2(device.problems().isEmpty(), qPrintable(device.problems().join('\n')));
        QCOMPARE(commands(device), QList<int>({0xE1, 0xE2, 0xE2, 0xE2, 0xE3, 0xE4}));
        QCOMPARE(device.lineCount(), 45);
        QCOMPARE(device.receivedData(), upgradeImage());

        // Meanwhile the main window waits: no link, no attempt, nothing asked.
        QVERIFY(!f.window->isConnected());
        QVERIFY(f.window->isUpgrading());
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        QVERIFY(!f.peer.isLinkUp());
        QVERIFY(!f.window->connectionDialog()->isVisible());
        QCOMPARE(user.titles(), QStringList({kCodePrompt, QStringLiteral("Select File")}));

        // Closed: its link goes, the connection dialog comes back, and the
        // main window connects to the device again.
        QVERIFY(upgrade->close());
        QCOMPARE(finished.count(), 1);
        QVERIFY(device.relay().waitForLink(false));
        QVERIFY(!f.window->isUpgrading());
        QVERIFY(f.window->connectionDialog()->isVisible());
        f.pressConnect();
        QVERIFY(f.window->tcpServer()->isListening());
        f.peer.connectTo(MainWindow::kServerPort);
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(user.seen.size(), 2);
    }

    // However often the window was opened, each closing shows the dialog once.
    void eachClosingShowsTheConnectionDialogOnce()
    {
        MainWindowFixture f;
        f.window->show();
        int refreshes = 0;
        f.form->setSerialPortLister([&refreshes] {
            ++refreshes;
            return QStringList();
        });
        DialogUser user;
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(openUpgrade(f, user));
            QVERIFY(!f.window->connectionDialog()->isVisible());
            const int before = refreshes;
            QVERIFY(f.window->upgradeWindow()->close());
            QVERIFY(f.window->connectionDialog()->isVisible());
            QCOMPARE(refreshes - before, 1);
            QVERIFY(!f.window->isUpgrading());
            f.window->connectionDialog()->close();
        }
        QCOMPARE(user.seen.size(), 3);
    }

    // A search announces from 1032, the port the upgrade window announces from.
    void theUpgradeStopsASearch()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->showConnectionDialog();
        QTest::mouseClick(f.formChild<QPushButton>("findButton"), Qt::LeftButton);
        UdpDeviceFinderWidget* finder = f.window->deviceFinder();
        QVERIFY(finder);
        QVERIFY(finder->isSearching());
        QVERIFY(finder->broadcaster()->isRunning());

        DialogUser user;
        QVERIFY(openUpgrade(f, user));
        QVERIFY(!finder->isSearching());
        QVERIFY(!finder->broadcaster()->isRunning());
        QCOMPARE(user.seen.size(), 1);
        f.window->upgradeWindow()->close();
    }

    // An unanswered attempt holds port 1048 and announces from 1032: the
    // upgrade stops both, so no late device comes up in the main window.
    void theUpgradeEndsAnUnansweredAttempt()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(f.window->tcpServer()->isListening());
        QVERIFY(f.window->udpBroadcaster()->isRunning());
        f.window->connectionDialog()->close();

        DialogUser user;
        user.then(DialogUser::typeCode(QStringLiteral("37")));
        QTest::keySequence(f.window.get(), QKeySequence(QStringLiteral("Ctrl+U")));
        QVERIFY(f.window->upgradeWindow()->isVisible());
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());

        // The device answers the earlier hello late: nobody listens on 1048.
        f.peer.connectTo(MainWindow::kServerPort);
        QTest::qWait(500);
        QVERIFY(!f.peer.isLinkUp());
        QVERIFY(!f.window->isConnected());
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        QCOMPARE(user.seen.size(), 1);
        f.window->upgradeWindow()->close();
    }
};

ZEVO_GUI_TEST_MAIN(TestMainWindowUpgrade)
#include "tst_mainwindowupgrade.moc"
