/*
 * A window that sends an SREC file to a device over TCP or a serial port. The compact
 * ConnectionWidget collects the address. For Ethernet the window listens with TcpServer and
 * announces itself with UdpBroadcaster until the expected device connects back; for serial it
 * opens a SerialConnection directly. Either link goes to ConnectionManager. UpgradeSession holds
 * the file lines and the protocol state: its frames go out on the current link, replies come back
 * through onDataRecv, and its state sets the buttons. m_linkGeneration changes with every new,
 * dropped or closed link, and link callbacks compare their captured generation, so an old link is
 * ignored.
 */
#include "DeviceUpgradeWidget.h"

#include "ConnectionManager.h"
#include "ConnectionWidget.h"
#include "PageHelpers.h"
#include "SerialConnection.h"
#include "SettingsManager.h"
#include "SrecFile.h"
#include "TcpConnection.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UpgradeSession.h"
#include "UpgradeText.h"
#include "ZevoResources.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kSrecDirKey = QStringLiteral("DeviceUpgrade/SrecDir");

} // namespace

// Every SerialConnection made later gets this read time-out.
DeviceUpgradeWidget::DeviceUpgradeWidget(QWidget* parent, int serialReadTimeoutMs)
    : QWidget(parent)
    , m_serialReadTimeoutMs(serialReadTimeoutMs)
{
    initZevoResources();
    setupUi();
    // setupUi and these objects must exist before setupConnections, which wires both together.
    m_session = new UpgradeSession(this);
    m_server = new TcpServer(this);
    m_announcer = new UdpBroadcaster(this);
    m_manager = new ConnectionManager(this);
    setupConnections();

    m_filePathEdit->clear();
    m_fileNameEdit->clear();
    m_fileSizeEdit->clear();
    m_progressBar->setValue(0);
    // The buttons start from the session's initial state, before any file or link exists.
    updateButtonState();
}

DeviceUpgradeWidget::~DeviceUpgradeWidget() = default;

void DeviceUpgradeWidget::setupUi()
{
    setWindowTitle(tr("Device Upgrade"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/upgrade.png")));
    // A top-level window with a close button but no minimise or maximise button.
    setWindowFlags((windowFlags() | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Compact form: no Find button and no CPU setting; the CPU number is not used here anyway.
    m_connectionWidget = new ConnectionWidget(this, true);

    m_selectButton = new QPushButton(QIcon(QStringLiteral(":/icon/open.png")), tr("Select File"), this);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_filePathEdit = new QLineEdit(this);
    m_filePathEdit->setObjectName(QStringLiteral("filePathEdit"));
    m_nameLabel = new QLabel(tr("File Name:"), this);
    m_fileNameEdit = new QLineEdit(this);
    m_fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    m_sizeLabel = new QLabel(tr("File Size:"), this);
    m_fileSizeEdit = new QLineEdit(this);
    m_fileSizeEdit->setObjectName(QStringLiteral("fileSizeEdit"));
    m_progressLabel = new QLabel(tr("Download Progress:"), this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    // Read-only: these fields only show the file that was chosen.
    for (QLineEdit* field : {m_filePathEdit, m_fileNameEdit, m_fileSizeEdit})
        field->setReadOnly(true);

    auto* fileGroup = new QGroupBox(tr("File Information"), this);
    fileGroup->setObjectName(QStringLiteral("fileGroup"));
    auto* grid = new QGridLayout(fileGroup);
    grid->addWidget(m_selectButton, 0, 0);
    grid->addWidget(m_filePathEdit, 0, 1);
    grid->addWidget(m_nameLabel, 1, 0);
    grid->addWidget(m_fileNameEdit, 1, 1);
    grid->addWidget(m_sizeLabel, 2, 0);
    grid->addWidget(m_fileSizeEdit, 2, 1);
    grid->addWidget(m_progressLabel, 3, 0);
    grid->addWidget(m_progressBar, 3, 1);

    m_testButton = new QPushButton(QIcon(QStringLiteral(":/icon/connection.png")), tr("Connection Test"), this);
    m_testButton->setObjectName(QStringLiteral("testButton"));
    m_downloadButton = new QPushButton(QIcon(QStringLiteral(":/icon/download.png")), tr("Download Program"), this);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_burnButton = new QPushButton(QIcon(QStringLiteral(":/icon/burn-chip.png")), tr("Burn Program"), this);
    m_burnButton->setObjectName(QStringLiteral("burnButton"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_testButton);
    buttonRow->addWidget(m_downloadButton);
    buttonRow->addWidget(m_burnButton);
    buttonRow->addStretch();

    m_logView = new QPlainTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setReadOnly(true);
    QFont logFont(QStringLiteral("Courier New"), 9);
    // Where Courier New is missing, another fixed-pitch font keeps the hex in columns.
    logFont.setStyleHint(QFont::TypeWriter);
    m_logView->setFont(logFont);
    // Room for a packet's lines, also when the window shrinks to its contents once the form hides.
    m_logView->setMinimumSize(480, 220);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_connectionWidget);
    layout->addWidget(fileGroup);
    layout->addLayout(buttonRow);
    layout->addWidget(m_logView);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void DeviceUpgradeWidget::setupConnections()
{
    connect(m_selectButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onSelectFileClicked);
    connect(m_testButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onConnectionTestClicked);
    connect(m_downloadButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onDownloadClicked);
    connect(m_burnButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onBurnClicked);
    connect(m_connectionWidget, &ConnectionWidget::adjustSizeRequest, this, &QWidget::adjustSize);
    connect(m_connectionWidget, &ConnectionWidget::startConnecting, this, &DeviceUpgradeWidget::onStartConecting);

    connect(m_session, &UpgradeSession::frameReady, this,
            [this](const QByteArray& frame) { m_manager->sendData(m_linkId, frame); });
    connect(m_session, &UpgradeSession::logLine, this, &DeviceUpgradeWidget::appendLog);
    connect(m_session, &UpgradeSession::progressChanged, m_progressBar, &QProgressBar::setValue);
    connect(m_session, &UpgradeSession::stateChanged, this, &DeviceUpgradeWidget::updateButtonState);
    connect(m_session, &UpgradeSession::downloadCompleted, this, &DeviceUpgradeWidget::bringToFront);

    connect(m_announcer, &UdpBroadcaster::dataSent, this, &DeviceUpgradeWidget::onUdpMsgSent);
    connect(m_server, &TcpServer::nextDescriptor, this, &DeviceUpgradeWidget::onNewTcpDescriptor);
}

quint16 DeviceUpgradeWidget::crc16Modbus(const char* data, int length)
{
    return ::crc16Modbus(data, length);
}

QString DeviceUpgradeWidget::formatFileSize(qint64 size)
{
    return UpgradeText::formatFileSize(size);
}

bool DeviceUpgradeWidget::isValidSrecFile(const QString& filePath)
{
    return SrecFile::load(filePath).isValid();
}

// --- the file ---

void DeviceUpgradeWidget::onSelectFileClicked()
{
    SettingsManager* settings = SettingsManager::instance();
    // The folder the last accepted file came from; with none stored, the dialog opens in its
    // default folder.
    const QString dir = settings->value(kSrecDirKey, QString()).toString();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select File"), dir, QStringLiteral("*.srec (*.srec)"));
    // A cancelled dialog changes nothing.
    if (path.isEmpty())
        return;
    if (!readSrecFile(path)) {
        runMessage(tr("Invalid file"), tr("The selected SREC file is invalid."), QStringLiteral(":/icon/failure.png"),
                   kMessageSeconds);
        return;
    }
    // The folder is stored only after the file was accepted.
    settings->setValue(kSrecDirKey, QFileInfo(path).absolutePath());
    updateButtonState();
}

bool DeviceUpgradeWidget::readSrecFile(QString filePath)
{
    const SrecFile file = SrecFile::load(filePath);
    if (!file.isValid()) {
        // The specific reason goes to the log; onSelectFileClicked then shows the general message.
        appendLog(file.reason());
        return false;
    }
    // Refused while a download or burn is under way: the lines sent stay the file shown.
    if (!m_session->setLines(file.lines))
        return false;
    // The fields change only after the session took the lines, so they always show the file that
    // is loaded.
    showFileInfo(filePath);
    return true;
}

void DeviceUpgradeWidget::showFileInfo(const QString& path)
{
    const QFileInfo info(path);
    m_filePathEdit->setText(path);
    m_fileNameEdit->setText(info.fileName());
    m_fileSizeEdit->setText(formatFileSize(info.size()));
}

void DeviceUpgradeWidget::appendLog(const QString& text)
{
    m_logView->appendPlainText(text);
}

// --- the buttons and the protocol ---

void DeviceUpgradeWidget::onConnectionTestClicked()
{
    m_session->testConnection();
}

void DeviceUpgradeWidget::onDownloadClicked()
{
    m_session->startDownload();
}

void DeviceUpgradeWidget::onBurnClicked()
{
    m_session->burn();
}

void DeviceUpgradeWidget::updateButtonState()
{
    // Each button follows the session's flags, so the protocol state alone decides what can be
    // pressed.
    const UpgradeButtons buttons = m_session->buttons();
    m_selectButton->setEnabled(buttons.selectFile);
    m_testButton->setEnabled(buttons.connectionTest);
    m_downloadButton->setEnabled(buttons.download);
    m_burnButton->setEnabled(buttons.burn);
}

bool DeviceUpgradeWidget::sendSrecContent()
{
    return m_session->sendNextPacket();
}

void DeviceUpgradeWidget::sendDownloadFinish()
{
    m_session->sendEndOfTransmission();
}

void DeviceUpgradeWidget::sendWriteCommand()
{
    m_session->sendBurn();
}

void DeviceUpgradeWidget::onDataRecv(QString type, QByteArray data)
{
    m_session->handleReply(type, data);
}

void DeviceUpgradeWidget::bringToFront()
{
    // Reached when a download completes, so the window comes forward to show the result.
    hide();
    show();
    raise();
    activateWindow();
}

// --- the link ---

void DeviceUpgradeWidget::onStartConecting(bool usingNetwork, QString addr, int baudRate, int cpu)
{
    // The device address comes from the IP's last part or from the fixed serial value, not from
    // the CPU number.
    Q_UNUSED(cpu);
    // Cleared so that a later lost link is reported again after an earlier close.
    m_closing = false;
    qDebug().noquote() << "usingNetwork" << (usingNetwork ? "true" : "false") << ",addr" << addr;
    // A link still being opened by an earlier attempt must not come up beside this one.
    dropPendingLink();

    if (usingNetwork) {
        // Only a plain address: an empty or odd text would announce to every network.
        const QString ip = ConnectionWidget::plainIp(addr);
        if (ip.isEmpty()) {
            qWarning().noquote() << "Not an IP address:" << addr;
            return;
        }
        m_session->setDeviceAddress(ip.section(QLatin1Char('.'), -1).toInt());
        // Only a connection from this address is adopted in onNewTcpDescriptor.
        m_expectedPeer = QHostAddress(ip);
        // The listener starts first; when it fails, no announcement goes out.
        if (!m_server->startListening(quint16(m_listenPort))) {
            runMessage(tr("Disconnected"), tr("Port listening error. Please check if port 1064 is already in use."),
                       QStringLiteral(":/icon/warning.png"), kMessageSeconds);
            return;
        }
        // A running announcer keeps its targets: a new address needs a new start.
        m_announcer->stop();
        m_announcer->setTargetAddress(ip);
        m_announcer->setHello(buildUdpHello(m_session->deviceAddress()));
        // The announcement runs until a device connects; onConnected stops it for TCP.
        m_announcer->start();
        return;
    }

    // A device that answers an earlier announcement late must not bring a second link.
    stopWaitingForDevice();
    // Serial links use a fixed device address instead of one taken from an IP.
    m_session->setDeviceAddress(Upgrade::kSerialAddress);
    const QString id = serialConnectionId(addr);
    qDebug().noquote() << "The next connection id:" << id;
    auto* link = new SerialConnection(addr, baudRate, m_serialReadTimeoutMs);
    // watchLink moves to a new generation, so open errors from older serial attempts no longer
    // reach onSerialOpenError.
    const quint64 generation = watchLink(ConnectionType::Serial, id, link);
    connect(link, &SerialConnection::openError, this, [this, generation] {
        if (generation == m_linkGeneration)
            onSerialOpenError();
    });
    // The manager takes the link; connected and disconnected then arrive through the handlers set
    // up in watchLink.
    m_manager->addConnection(id, link);
}

void DeviceUpgradeWidget::onNewTcpDescriptor(qintptr descriptor)
{
    // One device at a time: any connection made while a link is up or pending is closed at once.
    if (m_linkUp || !m_pendingId.isEmpty()) {
        qWarning() << "A device link is already up, closing socket descriptor:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }
    // Only the address the user entered becomes the device.
    const QHostAddress peer = TcpServer::peerAddress(descriptor);
    // A null expected address means no Ethernet attempt is waiting, e.g. after a close or a serial
    // choice, so every caller is refused.
    if (m_expectedPeer.isNull() || peer.isNull()
        || !peer.isEqual(m_expectedPeer, QHostAddress::ConvertV4MappedToIPv4)) {
        qWarning().noquote() << "Connection from" << peer.toString() << "is not the device at"
                             << m_expectedPeer.toString() << ", closing socket descriptor:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }

    const QString id = tcpConnectionId(descriptor);
    qDebug().noquote() << "The next connection id:" << id;
    auto* link = new TcpConnection(descriptor);
    watchLink(ConnectionType::Tcp, id, link);
    m_manager->addConnection(id, link);
}

quint64 DeviceUpgradeWidget::watchLink(ConnectionType type, const QString& id, ConnectionInterface* link)
{
    // Each new link gets the next generation, which also silences every callback of the link
    // before it.
    const quint64 generation = ++m_linkGeneration;
    // Pending until connected; dropPendingLink can remove it by this id.
    m_pendingId = id;
    connect(link, &ConnectionInterface::connected, this, [this, type, id, link, generation] {
        if (generation == m_linkGeneration)
            onConnected(type, id, link);
    });
    // Always connected; onLinkGone itself ignores an old generation.
    connect(link, &ConnectionInterface::disconnected, this, [this, generation] { onLinkGone(generation); });
    return generation;
}

void DeviceUpgradeWidget::onLinkGone(quint64 generation)
{
    if (generation != m_linkGeneration)
        return;
    // A link that was up gets the full disconnect handling and its message.
    if (m_linkUp) {
        onDisconnected();
        return;
    }
    // A link that never came up ends without a word; the form's countdown tells the user.
    m_pendingId.clear();
}

void DeviceUpgradeWidget::dropPendingLink()
{
    if (m_pendingId.isEmpty())
        return;
    // Moved on before the removal, so anything the removed link still emits finds a stale
    // generation and is ignored.
    ++m_linkGeneration;
    // std::exchange clears m_pendingId and passes the old id on in one step.
    m_manager->removeConnection(std::exchange(m_pendingId, QString()));
}

void DeviceUpgradeWidget::stopWaitingForDevice()
{
    // With the expected peer cleared, onNewTcpDescriptor refuses any device that answers late.
    m_expectedPeer.clear();
    m_announcer->stop();
    m_server->stopListening();
}

void DeviceUpgradeWidget::onConnected(ConnectionType type, QString id, ConnectionInterface* connectionInterface)
{
    m_pendingId.clear();
    m_linkUp = true;
    // The session learns the link type first; the buttons then follow its new state.
    m_session->linkUp(type);
    updateButtonState();
    m_connectionWidget->onConnected();
    // Hidden while the link is up; onDisconnected shows it again.
    m_connectionWidget->hide();
    adjustSize();

    appendLog(QStringLiteral("[%1] %2:\n%3")
                  .arg(UpgradeText::logTime(),
                       type == ConnectionType::Tcp ? QStringLiteral("TCP") : QStringLiteral("USB"),
                       tr("Connection established successfully.")));

    // Only for TCP: once the device has connected back, announcing and listening stop.
    if (type == ConnectionType::Tcp) {
        qDebug() << "Stoping udp broadcaster.";
        m_announcer->stop();
        m_server->stopListening();
    }

    m_linkId = id;
    m_link = connectionInterface;
    // What a closed or replaced link still reports is dropped.
    const quint64 generation = m_linkGeneration;
    connect(connectionInterface, &ConnectionInterface::dataSent, this,
            [this, generation](const QString& source, const QByteArray& data) {
                if (generation == m_linkGeneration)
                    onDataSent(source, data);
            });
    connect(connectionInterface, &ConnectionInterface::dataReceived, this,
            [this, generation](const QString& source, const QByteArray& data) {
                if (generation == m_linkGeneration)
                    onDataRecv(source, data);
            });
    connect(connectionInterface, &ConnectionInterface::errorOccurred, this,
            [this, generation](const QString& source, const QString& error) {
                if (generation == m_linkGeneration)
                    onError(source, error);
            });
}

void DeviceUpgradeWidget::onSerialOpenError()
{
    runMessage(tr("Disconnected"), tr("Failed to open the serial port. Please check if it is already in use."),
               QStringLiteral(":/icon/failure.png"), kMessageSeconds);
}

QString DeviceUpgradeWidget::toHexString(QByteArray data)
{
    return UpgradeText::toHexString(data);
}

void DeviceUpgradeWidget::onUdpMsgSent(QByteArray data)
{
    appendLog(QStringLiteral("[%1] UDP %2 (%3):\n%4")
                  .arg(UpgradeText::logTime(), UpgradeText::sent(), QString::number(data.size()), toHexString(data)));
}

void DeviceUpgradeWidget::onDataSent(QString type, QByteArray data)
{
    appendLog(UpgradeText::trafficLine(type, UpgradeText::sent(), data));
}

void DeviceUpgradeWidget::onError(QString type, QString error)
{
    qDebug().noquote() << "Error occured:" << type << ", error" << error;
}

void DeviceUpgradeWidget::onDisconnected()
{
    // The link fields are cleared first, so no frame goes out on the old id.
    m_linkUp = false;
    m_link = nullptr;
    m_linkId.clear();
    // Line index and progress to 0, state Idle, buttons updated.
    m_session->reset();
    // The form is idle and visible again, ready for a new attempt.
    m_connectionWidget->restoreState();
    m_connectionWidget->show();
    adjustSize();
    // No message when the window itself is closing.
    if (!m_closing) {
        runMessage(tr("Disconnected"), tr("The device is not connected. Please connect the device first."),
                   QStringLiteral(":/icon/warning.png"), kMessageSeconds);
    }
}

void DeviceUpgradeWidget::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    // The log and progress are cleared, so a reopened window starts empty.
    m_logView->clear();
    m_progressBar->setValue(0);

    qDebug().noquote() << "Closing connection" << m_linkId;
    // Whatever the closed link still reports is dropped; it is reset here.
    ++m_linkGeneration;
    // The current link and then any pending one are both removed.
    m_manager->removeConnection(m_linkId);
    dropPendingLink();
    // A closed window adopts no device.
    stopWaitingForDevice();
    // Runs the same reset as a lost link; m_closing keeps its message from showing.
    onDisconnected();

    updateButtonState();
    // Tells the owner the upgrade window has closed.
    emit upgradeFinished();
    QWidget::closeEvent(event);
}
