/*
 * Tests the connection form over a pty that RelayPeer opens, with the test taking the main
 * window's part. The dialog's startConnecting signal creates a SerialConnection, which is added to
 * a ConnectionManager, and that link's connected signal ends the form's countdown. connectOver()
 * fills in the form, clicks Connect and returns what the signal carried. In one case the peer
 * answers the probe and the link comes up. In the other the reply is silenced, so the serial
 * time-out note appears. Each case stops all connections before its objects go out of scope.
 */
#include "ConnectionDialog.h"
#include "ConnectionManager.h"
#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Patience.h"
#include "RelayPeer.h"
#include "SerialConnection.h"
#include "SettingsManager.h"
#include "SignalRecorder.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

// The form over a socat pty, played the main window's part: what it emits
// opens a serial link under a connection manager, and the link's coming up
// ends the countdown.
class TestConnectionSerial : public QObject
{
    Q_OBJECT

private:
    // The four arguments of one startConnecting emission. The defaults remain when nothing was
    // emitted.
    struct Attempt
    {
        bool usingNetwork = true;
        QString addr;
        int baudRate = 0;
        int cpu = 0;
    };

    // Selects the pty, 38400 and CPU 5 with the mouse, presses Connect.
    static Attempt connectOver(ConnectionDialog& dialog, const QString& path)
    {
        ConnectionWidget* form = dialog.connectionWidget;
        Attempt attempt;
        // The lambda captures attempt by reference. It runs during the Connect click, before the
        // function returns its copy.
        QObject::connect(&dialog, &ConnectionDialog::startConnecting, &dialog,
                         [&attempt](bool usingNetwork, const QString& addr, int baudRate, int cpu) {
                             attempt = {usingNetwork, addr, baudRate, cpu};
                         });
        QTest::mouseClick(form->findChild<QRadioButton*>("serialRadio"), Qt::LeftButton);
        form->findChild<QComboBox*>("serialPortBox")->setCurrentText(path);
        form->findChild<QComboBox*>("baudRateBox")->setCurrentText("38400");
        // The advanced toggle is clicked first, as a user must, before the CPU box is set.
        QTest::mouseClick(form->findChild<QToolButton*>("advancedToggle"), Qt::LeftButton);
        form->findChild<QSpinBox*>("cpuBox")->setValue(5);
        QTest::mouseClick(form->findChild<QPushButton*>("connectButton"), Qt::LeftButton);
        return attempt;
    }

private slots:
    void init()
    {
        // Settings are cleared before each case, so choices stored by another case cannot change
        // this form's defaults.
        SettingsManager::instance()->clear();
        SettingsManager::instance()->setValue("Connection/LastIP", "127.0.0.1");
    }

    void ptyLinkComesUpAndEndsTheCountdown()
    {
        RelayPeer peer;
        const QString path = peer.openSerial();
        QVERIFY(!path.isEmpty());
        // The port lister returns only the pty, so the port box offers it.
        ConnectionDialog dialog(nullptr, false, [path] { return QStringList{path}; });
        // A countdown as long as the test waits: only the link's coming up
        // ends it, however slowly a loaded machine brings the link up.
        dialog.connectionWidget->setConnectTimeout(kPatienceMs / 1000, 1000);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        QCOMPARE(dialog.connectionWidget->findChild<QComboBox*>("serialPortBox")->currentText(), path);

        ConnectionManager manager;
        QPointer<SerialConnection> link;
        QString id;
        connect(&dialog, &ConnectionDialog::startConnecting, this,
                [&](bool usingNetwork, const QString& addr, int baudRate, int) {
                    QVERIFY(!usingNetwork);
                    // As long for the probe's reply as the test waits for it.
                    link = new SerialConnection(addr, baudRate, kPatienceMs);
                    // The dialog is the context of this connection. onConnected() stops the
                    // countdown and close() hides the dialog; both are checked below.
                    connect(link, &ConnectionInterface::connected, &dialog, [&] {
                        dialog.connectionWidget->onConnected();
                        dialog.close();
                    });
                    id = serialConnectionId(addr);
                    manager.addConnection(id, link);
                });
        ModalWatcher watcher;
        const Attempt attempt = connectOver(dialog, path);
        QCOMPARE(attempt.usingNetwork, false);
        QCOMPARE(attempt.addr, path);
        QCOMPARE(attempt.baudRate, 38400);
        QCOMPARE(attempt.cpu, 5);
        QVERIFY(dialog.connectionWidget->isConnecting());

        // Only the link's connected signal can end this long countdown.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.connectionWidget->isConnecting(), kPatienceMs);
        QVERIFY(!dialog.isVisible());
        // Exactly one write reached the pty, and it was the serial probe.
        QCOMPARE(peer.received().size(), 1);
        QCOMPARE(peer.received().first().bytes, RelayPeer::serialProbe());
        QCOMPARE(dialog.connectionWidget->findChild<QPushButton*>("connectButton")->text(), QString("Connect"));
        QCOMPARE(SettingsManager::instance()->value("Connection/LastSerialPort").toString(), path);
        QCOMPARE(SettingsManager::instance()->value("Connection/LastBaudRate").toString(), QString("38400"));
        // No message box appeared on success.
        QCOMPARE(watcher.count(), 0);
        manager.stopAllConnections();
    }

    void silentPtyEndsInTheSerialTimeout()
    {
        RelayPeer peer;
        const QString path = peer.openSerial();
        QVERIFY(!path.isEmpty());
        // An empty reply leaves the probe unanswered, so only a time-out can end the attempt.
        peer.setProbeReply({});
        ConnectionDialog dialog(nullptr, false, [path] { return QStringList{path}; });
        // Three steps of 100 ms for the form's countdown. Its time-out note uses the serial
        // wording checked below.
        dialog.connectionWidget->setConnectTimeout(3, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));

        ConnectionManager manager;
        connect(&dialog, &ConnectionDialog::startConnecting, this,
                [&](bool, const QString& addr, int baudRate, int) {
                    auto* link = new SerialConnection(addr, baudRate, 3000);
                    connect(link, &ConnectionInterface::connected, &dialog, [&] { dialog.connectionWidget->onConnected(); });
                    manager.addConnection(serialConnectionId(addr), link);
                });
        ModalWatcher watcher;
        connectOver(dialog, path);
        QVERIFY(watcher.waitFor(1));
        QCOMPARE(watcher.seen().first().title, QString("Connection Timeout"));
        QVERIFY(watcher.seen().first().text.startsWith(
            "No response received. Please verify the connection and ensure the baud rate is correct."));
        QVERIFY(peer.waitForReceived(1));
        QCOMPARE(peer.received().first().bytes, RelayPeer::serialProbe());
        QVERIFY(!dialog.connectionWidget->isConnecting());
        manager.stopAllConnections();
    }
};

ZEVO_GUI_TEST_MAIN(TestConnectionSerial)
#include "tst_connectionserial.moc"
