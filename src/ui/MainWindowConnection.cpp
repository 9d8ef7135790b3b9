// Connection control of the main window: starting a connection, adopting
// the link, identification and template loading, the link's frames, its end,
// the device finder and the device actions.

#include "MainWindow.h"

#include "ConnectionDialog.h"
#include "ConnectionManager.h"
#include "DeviceState.h"
#include "DeviceUpgradeWidget.h"
#include "IEC103MessageDispatcher.h"
#include "LogViewerWidget.h"
#include "LogWidget.h"
#include "PageHelpers.h"
#include "SerialConnection.h"
#include "SettingsManager.h"
#include "SoundPlayer.h"
#include "StatusIndicator.h"
#include "TcpConnection.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UdpDeviceFinderWidget.h"

#include <QDebug>
#include <QDialog>
#include <QHostAddress>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace {

QString resultIcon(bool success)
{
    return success ? QStringLiteral(":/icon/success.png") : QStringLiteral(":/icon/failure.png");
}

} // namespace

void MainWindow::showNote(const QString& title, const QString& text, const QString& icon, int seconds)
{
    runMessage(title, text, icon, seconds);
}

bool MainWindow::checkUser(const QString& code)
{
    return runCodePrompt(this, code);
}

// --- starting a connection ---

void MainWindow::stopAnnouncing()
{
    // Stops both halves of a network attempt: the UDP announcer and the TCP listener. It runs
    // before a serial link, a device search or an upgrade, and once a TCP link is up.
    m_udpBroadcaster->stop();
    m_tcpServer->stopListening();
}

// Network attempts only listen on kServerPort and announce to addr; the device's incoming
// connection then arrives through onNewTcpDescriptor. Serial attempts create the link at once. The
// parameters are saved so that onDisconnected can repeat the same attempt.
void MainWindow::onStartConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpu)
{
    qInfo() << "Clearing all connections";
    m_connectionManager->stopAllConnections();
    // Whatever the links stopped here still report belongs to the past.
    ++m_linkGeneration;
    // Cleared along with the generation bump, so a TCP link from an older attempt no longer blocks
    // new descriptors.
    m_tcpLinkPending = false;
    qInfo().noquote() << "Connecting to" << addr;

    // A new attempt cancels any pending restart and its wait.
    m_restartPending = false;
    m_restartTimer.stop();
    m_savedNetwork = usingNetwork;
    m_savedAddress = addr;
    m_savedBaudRate = baudRate;
    // Truncated to eight bits, so 257 becomes 1. It is the engine's address and the number shown
    // after the peer address.
    m_cpu = quint8(cpu);

    if (usingNetwork) {
        // If the port cannot be bound, nothing is announced. The saved parameters stay, so a later
        // reconnect uses them again.
        if (!m_tcpServer->startListening(kServerPort)) {
            showNote(tr("Disconnected"), tr("Port listening error. Please check if port 1048 is already in use."),
                     QStringLiteral(":/icon/warning.png"), kWarningSeconds);
            return;
        }
        // A running announcer keeps its targets: a new address needs a new start.
        m_udpBroadcaster->stop();
        m_udpBroadcaster->setTargetAddress(addr);
        m_udpBroadcaster->start();
        return;
    }

    // A device that answers the announcement late must not bring a second link.
    stopAnnouncing();
    const QString id = serialConnectionId(addr);
    qDebug().noquote() << "The next connection id:" << id;
    // Created without a Qt parent and handed to the connection manager under id.
    auto* link = new SerialConnection(addr, m_savedBaudRate, kSerialReadTimeoutMs, nullptr);
    // Wired before the link reaches the manager, like the signals that watchLink connects.
    connect(link, &SerialConnection::openError, this, &MainWindow::onSerialOpenError);
    // The generation is taken before addConnection, so every signal the link emits belongs to it.
    watchLink(ConnectionType::Serial, id, link);
    m_connectionManager->addConnection(id, link);
}

void MainWindow::onNewTcpDescriptor(qintptr descriptor)
{
    // Only one device link may exist, so a descriptor is refused while a link is up or a TCP link
    // is still coming up.
    if (m_connected || m_tcpLinkPending) {
        qWarning() << "A device link is already up, closing socket descriptor:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }
    // Only the address the user entered becomes the device.
    const QHostAddress peer = TcpServer::peerAddress(descriptor);
    const QHostAddress expected(ConnectionWidget::plainIp(m_savedAddress));
    if (!m_savedNetwork || peer.isNull() || expected.isNull()
        || !peer.isEqual(expected, QHostAddress::ConvertV4MappedToIPv4)) {
        qWarning().noquote() << "Connection from" << peer.toString() << "is not the device at" << m_savedAddress
                             << ", closing socket descriptor:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }

    const QString id = tcpConnectionId(descriptor);
    qDebug().noquote() << "The next connection id:" << id;
    auto* link = new TcpConnection(descriptor, nullptr);
    // Set before the link starts, so descriptors arriving while it connects are closed. It is
    // cleared by onConnected, onLinkGone of the current generation, a new attempt or an upgrade.
    m_tcpLinkPending = true;
    watchLink(ConnectionType::Tcp, id, link);
    m_connectionManager->addConnection(id, link);
}

// Each link takes the next generation. For example, if an attempt moves the counter to 5, this
// link takes 6; if the user starts again (7) before it comes up, its connected signal is dropped.
void MainWindow::watchLink(ConnectionType type, const QString& id, ConnectionInterface* link)
{
    const quint64 generation = ++m_linkGeneration;
    connect(link, &ConnectionInterface::connected, this, [this, type, id, link, generation] {
        if (generation != m_linkGeneration) {
            qDebug().noquote() << "A link stopped before it came up:" << id;
            return;
        }
        // Records the adopted link, so only its peer address and its end are acted on later.
        m_connectedGeneration = generation;
        onConnected(type, id, link);
    });
    connect(link, &ConnectionInterface::peerAddrReady, this, [this, generation](const QString& peerAddr) {
        if (generation == m_connectedGeneration)
            onPeerAddrReady(peerAddr);
    });
    connect(link, &ConnectionInterface::disconnected, this, [this, generation] {
        // Queued once more: the manager's own reaction, which removes the
        // link, runs first.
        QMetaObject::invokeMethod(this, [this, generation] { onLinkGone(generation); }, Qt::QueuedConnection);
    });
}

void MainWindow::onLinkGone(quint64 generation)
{
    // Only the newest link clears the pending flag, so an older link ending cannot unblock
    // descriptors while a newer one is still coming up.
    if (generation == m_linkGeneration)
        m_tcpLinkPending = false;
    // A link that never came up ends silently.
    if (m_connected && generation == m_connectedGeneration)
        onDisconnected();
}

// --- the link is up ---

void MainWindow::onConnected(ConnectionType type, const QString& id, ConnectionInterface* connectionInterface)
{
    // Adopts the link: the log view is cleared, and type, id and link pointer are stored for the
    // sends and the peer label that follow.
    m_logViewer->clearView();
    m_connectionType = type;
    m_linkId = id;
    m_currentLink = connectionInterface;
    m_tcpLinkPending = false;
    m_engine->setAddress(m_cpu);
    // Closes the busy dialog left by onStartConnecting's caller or by the reconnect in
    // onDisconnected.
    onDoneLoading();

    m_connected = true;
    updateActions(true);
    // Runs after m_connected is set, so every page sees the link as connected and is given the
    // connection.
    updatePages();

    m_connectButton->setIcon(QIcon(QStringLiteral(":/icon/disconnect.png")));
    m_connectButton->setText(tr("Disconnect"));
    m_connectionDialog->connectionWidget->onConnected();
    m_connectionDialog->close();

    m_statusBar->showMessage(tr("Connected"), kStatusMessageMs);
    m_deviceLabel->setText(tr("Connected"));
    m_statusIndicator->setConnected(true);

    // Serial attempts stopped announcing in onStartConnecting. For a TCP link, announcing and
    // listening stop only now that it is up.
    if (type == ConnectionType::Tcp) {
        qDebug() << "Stoping udp broadcaster.";
        stopAnnouncing();
    }

    // Frame logging and parsing are wired only for the adopted link, so links that never came up
    // log nothing.
    connect(connectionInterface, &ConnectionInterface::dataSent, this, &MainWindow::onDataSent);
    connect(connectionInterface, &ConnectionInterface::dataReceived, this, &MainWindow::onDataRecv);
    connect(connectionInterface, &ConnectionInterface::errorOccurred, this, &MainWindow::onError);

    m_soundPlayer->playConnected();
    qDebug() << "Playing connected sound.";
    // The first request of the identification sequence, which continues in onDeviceInfoReady and
    // onProtectDescReady.
    m_connectionManager->sendData(m_linkId, m_engine->buildDeviceInfoRequest());
}

// Every page must provide updateConnected and setConnection, since both are called without a
// check, unlike setPolling. setConnection runs only while connected.
void MainWindow::updatePages()
{
    for (const Page& page : qAsConst(m_pages))
        page.updateConnected(m_connected);
    if (!m_connected)
        return;
    for (const Page& page : qAsConst(m_pages))
        page.setConnection();
}

void MainWindow::onPeerAddrReady(const QString& peerAddr)
{
    m_peerAddress = peerAddr;
    qDebug().noquote() << "peerAddr" << peerAddr;
    if (m_connectionType == ConnectionType::Tcp) {
        const QString ip = peerAddr.section(QLatin1Char(':'), -1);
        qDebug().noquote() << "ip" << ip;
        m_connectionDialog->connectionWidget->onPeerAddrReady(ip);
        m_peerLabel->setText(QStringLiteral("[%1:%2]").arg(ip).arg(m_cpu));
    } else {
        // A serial peer is shown whole, followed by the cpu.
        m_peerLabel->setText(QStringLiteral("[%1:%2]").arg(peerAddr).arg(m_cpu));
    }
}

// --- frames ---

void MainWindow::onUDPSent(const QByteArray& data)
{
    m_udpLog->appendLog(data, true);
}

void MainWindow::onDataSent(const QString& type, const QByteArray& data)
{
    (type == QLatin1String("TCP") ? m_tcpLog : m_usbLog)->appendLog(data, true);
}

void MainWindow::onDataRecv(const QString& type, const QByteArray& data)
{
    QSet<int> highlight;
    // Only frames whose first byte is 0x0A are parsed as an ASDU, to highlight where its items
    // start; other frames are logged plain.
    if (!data.isEmpty() && uchar(data.at(0)) == 0x0A)
        highlight = IEC103MessageDispatcher::itemStartOffsets(IEC103MessageDispatcher::parseAsdu(data));
    const bool tcp = type == QLatin1String("TCP");
    (tcp ? m_tcpLog : m_usbLog)->appendLog(data, false, highlight);
    // The second argument is true for every non-TCP link.
    m_engine->processData(data, !tcp);
}

void MainWindow::onError(const QString& type, const QString& error)
{
    qDebug().noquote() << "Error occured:" << type << ", error" << error;
}

// --- identification ---

void MainWindow::onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo,
                                   int devLang)
{
    // Formats at least four upper-case hex digits: 0x1a2 gives 01A2, and 0x12345 gives 12345.
    const QString crcText = QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
    setDeviceModel(name);
    setDeviceVersion(version);
    setDeviceCrc(crcText);

    // -1 means the device reported no algorithm, so algorithm 1 is used.
    if (comtradeAlgo == -1) {
        setComtradeAlgorithm(1);
        qDebug().noquote() << QStringLiteral("Using default comtrade algorithm\uFF1A ")
                                  + comtradeAlgorithmName(comtradeAlgorithm());
    } else {
        setComtradeAlgorithm(comtradeAlgo);
        qDebug().noquote() << QStringLiteral("Using comtrade algorithm\uFF1A ")
                                  + comtradeAlgorithmName(comtradeAlgorithm());
    }

    if (devLang == -1) {
        // Uses the stored interface language, or the system language's name. Russian maps to 2,
        // Chinese to 0 and anything else to 1.
        const QString language =
            SettingsManager::instance()
                ->value(QStringLiteral("Application/Language"),
                        QLocale::languageToString(QLocale::system().language()))
                .toString();
        setDeviceLanguage(language == QLatin1String("Russian") ? 2 : language == QLatin1String("Chinese") ? 0 : 1);
        qDebug() << "Device language is unknown; using the interface language instead.";
    } else {
        setDeviceLanguage(devLang);
        qDebug().noquote() << "Device language: " + languageName(devLang);
    }

    // The next identification step; onProtectDescReady continues the sequence.
    m_connectionManager->sendData(m_linkId, m_engine->buildReadProtectDescRequest());

    m_connectButton->setText(literalButtonText(name));
    m_deviceLabel->setText(
        UdpDeviceFinderWidget::deviceInfoLine(tr("Device Model"), name, tr("Program Version"), version, crc));

    // Polling pages are paused while the template configuration loads under a progress dialog with
    // a 30-second timeout.
    for (const Page& page : qAsConst(m_pages)) {
        if (page.setPolling)
            page.setPolling(false);
    }
    onProgressLoading(tr("Loading configurations..."), kConfigurationTimeoutMs);

    // Connection and dispatcher are set before load, which needs both to read from the device.
    m_deviceConfiguration->setConnection(m_connectionManager, m_linkId);
    m_deviceConfiguration->setDispatcher(m_engine);
    m_deviceConfiguration->load(name, version, languageName(deviceLanguage()));
}

void MainWindow::onProtectDescReady()
{
    // The last identification request, sent once the protection descriptions are in.
    m_connectionManager->sendData(m_linkId, m_engine->buildReadAlarmDescRequest());
}

void MainWindow::onLoadConfigFileError(const QString& filePath)
{
    showNote(tr("Error"),
             tr("Failed to open the Excel file. Please check if it is being used by another program.\nFile: %1")
                 .arg(filePath),
             QStringLiteral(":/icon/warning.png"), kWarningSeconds);
}

void MainWindow::onSerialOpenError()
{
    showNote(tr("Disconnected"), tr("Failed to open the serial port. Please check if it is already in use."),
             QStringLiteral(":/icon/failure.png"), kWarningSeconds);
}

// --- the link is gone ---

void MainWindow::onDisconnected()
{
    // Device state is cleared before pages are told of the disconnect.
    resetGlobals();
    m_connected = false;
    m_currentLink = nullptr;
    updateActions(false);
    updatePages();

    m_connectButton->setIcon(QIcon(QStringLiteral(":/icon/connect.png")));
    m_connectButton->setText(tr("Connect"));
    m_statusBar->showMessage(tr("Disconnected"), kStatusMessageMs);
    m_peerLabel->clear();
    m_deviceLabel->setText(tr("Disconnected"));
    m_statusIndicator->setConnected(false);

    m_soundPlayer->playDisconnected();
    qDebug() << "Playing disconnected sound.";
    qDebug().noquote() << QStringLiteral("End of this session.") + QString(12, QLatin1Char('\n'));

    // An upgrade or restart ends the link on purpose, so no reconnect is offered.
    if (m_upgrading || m_restartPending)
        return;
    // Reconnects only if the note is accepted, with the saved address, baud rate and cpu.
    if (runMessage(tr("Disconnected"),
                   tr("The device is not connected. An automatic reconnection will be attempted. Do you want to continue?"),
                   QStringLiteral(":/icon/warning.png"), kWarningSeconds)
        != QDialog::Accepted)
        return;
    onStartConnecting(m_savedNetwork, m_savedAddress, m_savedBaudRate, m_cpu);
    // The busy dialog is shown after the attempt starts; onConnected closes it, or it ends on its
    // 15-second timeout.
    onLoading(tr("Reconnecting..."), kBusyTimeoutMs);
}

void MainWindow::onCloseConnection()
{
    qDebug().noquote() << "Closing connection" << m_linkId;
    // The current link is removed first, then every remaining link is stopped.
    m_connectionManager->removeConnection(m_linkId);
    m_connectionManager->stopAllConnections();
}

// --- firmware upgrade ---

void MainWindow::onDeviceUpgrade()
{
    // An upgrade requires the confirmation code; otherwise nothing changes.
    if (!checkUser(SettingsManager::confirmCode()))
        return;
    m_upgrading = true;
    // The upgrade window announces from the same local port, and a device
    // that answers an earlier attempt late must not come up here meanwhile.
    stopAnnouncing();
    // Bumped like a new attempt, so a link from an earlier attempt that comes up late is ignored.
    ++m_linkGeneration;
    m_tcpLinkPending = false;
    onCloseConnection();
    // A search's announcer holds the local port the upgrade window announces from.
    if (m_deviceFinder && m_deviceFinder->isSearching())
        m_deviceFinder->stopDeviceSearch();

    m_upgradeWindow->hide();
    m_upgradeWindow->show();
    m_upgradeWindow->raise();
    m_upgradeWindow->activateWindow();
    centreOnWindow(m_upgradeWindow);
    // UniqueConnection keeps repeated upgrades from running onUpgradeFinished more than once per
    // finish.
    connect(m_upgradeWindow, &DeviceUpgradeWidget::upgradeFinished, this, &MainWindow::onUpgradeFinished,
            Qt::UniqueConnection);
}

void MainWindow::onUpgradeFinished()
{
    // Clearing the flag allows reconnect prompts again, and the dialog is opened for a new
    // connection.
    m_upgrading = false;
    showConnectionDialog();
}

// --- device finder ---

void MainWindow::onStartFinding(int cpu)
{
    m_connectionDialog->close();
    qDebug() << "Start finding, using cpu:" << cpu;
    // The finder needs port 1048, which an unanswered attempt still holds.
    stopAnnouncing();
    if (!m_deviceFinder) {
        // Created once, parented to this window; the setup hook runs only then, before the first
        // search.
        m_deviceFinder = new UdpDeviceFinderWidget(this);
        // A chosen device fills the connection dialog's address and reopens the dialog.
        connect(m_deviceFinder, &UdpDeviceFinderWidget::deviceSelected, m_deviceFinder,
                [this](const QString& ip) {
                    m_connectionDialog->connectionWidget->onConnectToIp(ip);
                    showConnectionDialog();
                },
                Qt::DirectConnection);
        if (m_finderSetup)
            m_finderSetup(m_deviceFinder);
    }
    // Sockets are closed before each search starts anew.
    m_deviceFinder->closeAllSockets();
    m_deviceFinder->startDeviceSearch();
    m_deviceFinder->show();
}

// --- device actions ---

void MainWindow::onDeviceTimeSync()
{
    // Success is reported as soon as the command is sent, without waiting for an answer.
    m_connectionManager->sendData(m_linkId, m_engine->buildTimeSyncCommand());
    m_statusBar->showMessage(tr("Time synchronization successful"), kStatusMessageMs);
    showNote(tr("Time Synchronization"), tr("Time synchronization successful"), QStringLiteral(":/icon/success.png"),
             kSuccessSeconds);
}

void MainWindow::onDeviceActionReset()
{
    // Unlike time sync, a reset waits: the busy dialog stays until onDeviceActionResetReady or the
    // 15-second timeout.
    m_connectionManager->sendData(m_linkId, m_engine->buildResetCommand());
    onLoading(tr("Executing..."), kBusyTimeoutMs);
}

void MainWindow::onDeviceActionFactoryReset()
{
    // A factory reset requires the password; otherwise nothing is sent.
    if (!checkUser(SettingsManager::password()))
        return;
    m_connectionManager->sendData(m_linkId, m_engine->buildFactoryResetCommand());
    onLoading(tr("Executing..."), kBusyTimeoutMs);
}

void MainWindow::onDeviceActionResetReady(bool success)
{
    onDoneLoading();
    const QString text = success ? tr("Reset operation successful") : tr("Operation Failed");
    m_statusBar->showMessage(text, kStatusMessageMs);
    // A success note closes after 3 seconds, a failure after 10.
    showNote(tr("Reset"), text, resultIcon(success), success ? kSuccessSeconds : kWarningSeconds);
}

void MainWindow::onDeviceActionFactoryResetReady(bool success)
{
    onDoneLoading();
    const QString text = success ? tr("Factory Reset operation successful") : tr("Operation Failed");
    m_statusBar->showMessage(text, kStatusMessageMs);
    showNote(tr("Factory Reset"), text, resultIcon(success), success ? kSuccessSeconds : kWarningSeconds);
}
