/*
 * A device discovery window. Starting a search listens on a TCP port, starts a UDP broadcaster and
 * counts down; devices are expected to connect back to that port. Each accepted descriptor becomes
 * a QTcpSocket parented to the widget, paired with an IEC103MessageDispatcher stored in m_engines
 * under the connection id. The dispatcher's device-info request goes out at once, and its parsed
 * reply fills that IP's row in the table through queued calls. Selecting a row stops the search,
 * closes every socket and emits the chosen IP.
 */
#include "UdpDeviceFinderWidget.h"

#include "PageHelpers.h"
#include "ConnectionInterface.h"
#include "IEC103MessageDispatcher.h"
#include "LoadingLabel.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "ZevoResources.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMappedPrefix = QStringLiteral("::ffff:");

QList<QTcpSocket*> deviceSockets(const QObject* finder)
{
    // Only direct QTcpSocket children are returned, which are the sockets onNewDescriptor parents
    // to the finder.
    return finder->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

UdpDeviceFinderWidget::UdpDeviceFinderWidget(QWidget* parent)
    : QWidget(parent)
{
    initZevoResources();
    // setupUI must run before the connects below, because it creates the buttons and table they
    // use.
    setupUI();

    connect(m_startStopButton, &QToolButton::clicked, this, &UdpDeviceFinderWidget::onStopSearchClicked);
    connect(m_selectButton, &QPushButton::clicked, this, &UdpDeviceFinderWidget::onSelectDeviceClicked);
    connect(m_deviceTable, &QTableWidget::itemSelectionChanged, this,
            [this] { m_selectButton->setEnabled(m_deviceTable->currentRow() >= 0); });

    m_server = new TcpServer(this);
    m_broadcaster = new UdpBroadcaster(this);
    // The server hands over raw descriptors, and onNewDescriptor wraps each in a socket.
    connect(m_server, &TcpServer::nextDescriptor, this, &UdpDeviceFinderWidget::onNewDescriptor);
}

UdpDeviceFinderWidget::~UdpDeviceFinderWidget()
{
    // A socket destroyed while connected still reports its disconnection;
    // the handlers must not see a finder half torn down.
    const QList<QTcpSocket*> sockets = deviceSockets(this);
    for (QTcpSocket* socket : sockets) {
        // Cutting every connection to this widget keeps the disconnected and readyRead handlers
        // from running during deletion.
        socket->disconnect(this);
        delete socket;
    }
    m_engines.clear();
}

void UdpDeviceFinderWidget::setSearchTime(int seconds, int tickMs)
{
    // Both values are clamped to at least 1, so (0, 0) gives a 1-second search with a 1 ms tick.
    // An existing timer is updated; otherwise the tick is applied when startDeviceSearch creates
    // the timer.
    m_searchSeconds = qMax(1, seconds);
    m_tickMs = qMax(1, tickMs);
    if (m_countdownTimer)
        m_countdownTimer->setInterval(m_tickMs);
}

QString UdpDeviceFinderWidget::deviceInfoText(const QString& name, const QString& version, uint crc)
{
    return deviceInfoLine(tr("Device Model"), name, tr("Program Version"), version, crc);
}

QString UdpDeviceFinderWidget::deviceInfoLine(const QString& modelLabel, const QString& name,
                                              const QString& versionLabel, const QString& version, uint crc)
{
    // One arg() call, so a "%1" in a device text stays as it is.
    return QStringLiteral("\U0001F310%1:%2 | \U0001F4E6%3:%4 | \U0001F522%5:%6 (%7 H)")
        .arg(modelLabel, name, versionLabel, version, QStringLiteral("CRC"), QString::number(crc),
             QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper());
}

void UdpDeviceFinderWidget::setupUI()
{
    m_statusLabel = new QLabel(tr("Sending UDP broadcast, waiting for devices to connect..."), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = m_statusLabel->font();
    bold.setWeight(QFont::Bold);
    m_statusLabel->setFont(bold);

    m_busyDots = new LoadingLabel(this);
    m_busyDots->setObjectName(QStringLiteral("busyDots"));

    m_startStopButton = new QToolButton(this);
    m_startStopButton->setObjectName(QStringLiteral("startStopButton"));
    m_startStopButton->setText(tr("Stop"));
    m_startStopButton->setToolTip(tr("Stop"));
    m_startStopButton->setIcon(QIcon(QStringLiteral(":/icon/stop-finding.png")));
    m_startStopButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_startStopButton->setIconSize(QSize(36, 36));
    m_startStopButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));

    m_selectButton = new QPushButton(QIcon(QStringLiteral(":/icon/success.png")), tr("Select"), this);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setEnabled(false);

    // The table has two columns: IP and device information. Column 0's text is the key that
    // onDeviceConnected and onDeviceInfoReceived search for.
    m_deviceTable = new QTableWidget(0, 2, this);
    m_deviceTable->setObjectName(QStringLiteral("deviceTable"));
    m_deviceTable->setHorizontalHeaderLabels({tr("IP Address"), tr("Device Information")});
    m_deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_deviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_deviceTable->setAlternatingRowColors(true);
    m_deviceTable->setColumnWidth(0, 140);
    m_deviceTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* topRow = new QHBoxLayout;
    topRow->addWidget(m_statusLabel);
    topRow->addStretch();
    topRow->addWidget(m_startStopButton);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_busyDots);
    bottomRow->addStretch();
    bottomRow->addWidget(m_selectButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addWidget(m_deviceTable);
    layout->addLayout(bottomRow);

    setWindowTitle(tr("Device Discovery Tool"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/find.png")));
    // These flags make the widget its own dialog-style window with only a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(800, 400);
}

void UdpDeviceFinderWidget::showRunningLook()
{
    m_statusLabel->setText(tr("Sending UDP broadcast, waiting for devices to connect..."));
    m_startStopButton->setText(tr("Stop"));
    m_startStopButton->setToolTip(tr("Stop"));
    m_startStopButton->setIcon(QIcon(QStringLiteral(":/icon/stop-finding.png")));
    // This only restores the running look. Listening, broadcasting and the countdown are started
    // elsewhere.
    m_busyDots->start(0);
}

void UdpDeviceFinderWidget::startDeviceSearch()
{
    showRunningLook();
    if (!m_server->startListening(m_serverPort)) {
        // The look of a running search stays, so the button tries again.
        runMessage(tr("Disconnected"), tr("Port listening error. Please check if port 1048 is already in use."),
                   QStringLiteral(":/icon/warning.png"), kQuestionSeconds);
        // m_searching stays false, so the next button click calls startDeviceSearch again.
        return;
    }
    m_broadcaster->setTargetAddress(QString());
    // This is the countdown's whole length: m_searchSeconds ticks of m_tickMs ms each. For
    // example, 10 seconds at 1000 ms gives 10000.
    m_broadcaster->setTimeout(m_searchSeconds * m_tickMs);
    m_broadcaster->start();

    emit startBroadcast();
    m_searching = true;
    qDebug() << "Finding devices...";

    m_remaining = m_searchSeconds;
    // The timer is created once and reused by every later search.
    if (!m_countdownTimer) {
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(m_tickMs);
        connect(m_countdownTimer, &QTimer::timeout, this, &UdpDeviceFinderWidget::onCountdownTick);
    }
    m_statusLabel->setText(tr("Finding devices... %1 s remaining").arg(m_remaining));
    m_countdownTimer->start();
}

void UdpDeviceFinderWidget::onCountdownTick()
{
    // With m_searchSeconds 3, the label shows 3, then 2 and 1 on the first two ticks. The third
    // tick reaches 0 and stops the search.
    --m_remaining;
    if (m_remaining <= 0) {
        stopDeviceSearch();
        return;
    }
    m_statusLabel->setText(tr("Finding devices... %1 s remaining").arg(m_remaining));
}

void UdpDeviceFinderWidget::stopDeviceSearch()
{
    // Accepted device sockets stay open here; only closeAllSockets ends them. The method runs in
    // full even when no search is active.
    if (m_countdownTimer)
        m_countdownTimer->stop();
    m_statusLabel->setText(tr("Device search stopped."));
    m_startStopButton->setText(tr("Start"));
    m_startStopButton->setToolTip(tr("Start"));
    m_startStopButton->setIcon(QIcon(QStringLiteral(":/icon/start-finding.png")));
    m_busyDots->stop();
    m_server->stopListening();
    m_broadcaster->stop();
    emit stopSearch();
    m_searching = false;
    qDebug() << "Stop finding devices.";
}

void UdpDeviceFinderWidget::onStopSearchClicked()
{
    // A single button toggles the search, and m_searching decides which way it goes.
    if (m_searching)
        stopDeviceSearch();
    else
        startDeviceSearch();
}

void UdpDeviceFinderWidget::onNewDescriptor(qintptr descriptor)
{
    const QString id = tcpConnectionId(descriptor);
    // Past the cap, the descriptor is closed without being wrapped, so that device gets no row.
    if (deviceSocketCount() >= m_maxDeviceSockets) {
        qWarning() << "Too many device connections, closing socket descriptor:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }
    qDebug() << "New TCP socket descriptor:" << id;

    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qWarning() << "Failed to set socket descriptor:" << descriptor;
        socket->deleteLater();
        return;
    }
    QString ip = socket->peerAddress().toString();
    if (ip.startsWith(kMappedPrefix))
        ip.remove(0, kMappedPrefix.size());

    // The row is added through the event loop. It is queued before any info update for this
    // socket, so the row exists when the info arrives.
    QMetaObject::invokeMethod(this, "onDeviceConnected", Qt::QueuedConnection, Q_ARG(QString, ip));

    auto owned = std::make_unique<IEC103MessageDispatcher>();
    IEC103MessageDispatcher* engine = owned.get();
    engine->setAddress(1);
    // Assigning to an id that is already present destroys the engine stored there.
    m_engines[id] = std::move(owned);

    connect(engine, &IEC103MessageDispatcher::deviceInfoReady, this,
            [this, ip](const QString& name, const QString& version, uint crc) {
                // The IP is captured by value, so the reply reaches the right row even after the
                // socket is gone.
                QMetaObject::invokeMethod(this, "onDeviceInfoReceived", Qt::QueuedConnection, Q_ARG(QString, ip),
                                          Q_ARG(QString, deviceInfoText(name, version, crc)));
            });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, id, ip] {
        const QByteArray data = socket->readAll();
        qDebug() << "IP" << ip << "recv" << data.size() << IEC103MessageDispatcher::toHexString(data);
        // The engine is looked up by id on every read, because closeAllSockets or a disconnect may
        // already have erased it.
        const auto found = m_engines.find(id);
        if (found != m_engines.end())
            found->second->processData(data, false);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, id, engine] {
        qDebug() << "Socket disconnected:" << id;
        socket->deleteLater();
        // A later device may have the same descriptor, and so the same id.
        const auto found = m_engines.find(id);
        // Only this socket's own engine is erased, never a newer one filed under the same id.
        if (found != m_engines.end() && found->second.get() == engine)
            m_engines.erase(found);
    });

    qDebug() << "Requesting device info from" << ip;
    const QByteArray request = engine->buildDeviceInfoRequest();
    // The request is written as soon as the socket is set up; the device's reply arrives through
    // readyRead.
    socket->write(request);
    qDebug() << "IP" << ip << "sent" << request.size() << IEC103MessageDispatcher::toHexString(request);
}

void UdpDeviceFinderWidget::onDeviceConnected(QString ip)
{
    const QString waiting = tr("Waiting for device information...");
    // When an IP connects again, its existing row is reused and its info is reset to the waiting
    // text, so rows stay one per IP.
    for (int row = 0; row < m_deviceTable->rowCount(); ++row) {
        const QTableWidgetItem* address = m_deviceTable->item(row, 0);
        if (address && address->text() == ip) {
            if (QTableWidgetItem* info = m_deviceTable->item(row, 1))
                info->setText(waiting);
            else
                m_deviceTable->setItem(row, 1, new QTableWidgetItem(waiting));
            return;
        }
    }
    const int row = m_deviceTable->rowCount();
    m_deviceTable->insertRow(row);
    m_deviceTable->setItem(row, 0, new QTableWidgetItem(ip));
    m_deviceTable->setItem(row, 1, new QTableWidgetItem(waiting));
}

void UdpDeviceFinderWidget::onDeviceInfoReceived(QString ip, QString info)
{
    for (int row = 0; row < m_deviceTable->rowCount(); ++row) {
        const QTableWidgetItem* address = m_deviceTable->item(row, 0);
        QTableWidgetItem* text = m_deviceTable->item(row, 1);
        // The info goes to the first row with a matching IP. If no such row exists, for example
        // after the table was cleared, the info is dropped.
        if (address && address->text() == ip && text) {
            text->setText(info);
            return;
        }
    }
}

void UdpDeviceFinderWidget::closeAllSockets()
{
    qDebug() << "Clear all connections";
    const QList<QTcpSocket*> sockets = deviceSockets(this);
    for (QTcpSocket* socket : sockets) {
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            qDebug() << "Closing socket:" << socket->peerAddress().toString();
            socket->disconnectFromHost();
            // The disconnect may finish immediately; otherwise this blocks up to 100 ms waiting
            // for it.
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(100);
        }
        socket->deleteLater();
    }
    // Clearing the map makes any later readyRead from a socket still awaiting deletion find no
    // engine.
    m_engines.clear();
    // The clear is deferred through the event loop, so it runs after row updates that are already
    // queued and removes the rows they add.
    QTimer::singleShot(0, this, [this] { m_deviceTable->setRowCount(0); });
}

void UdpDeviceFinderWidget::onSelectDeviceClicked()
{
    const int row = m_deviceTable->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* address = m_deviceTable->item(row, 0);
    // The IP is read before the sockets and table are torn down.
    const QString ip = address ? address->text() : QString();
    stopDeviceSearch();
    closeAllSockets();
    // close() reaches closeEvent with m_searching already false, so no question is asked and the
    // sockets are closed a second time.
    close();
    emit deviceSelected(ip);
}

void UdpDeviceFinderWidget::closeEvent(QCloseEvent* event)
{
    // When no search is running the window closes without asking. When one is, refusing keeps the
    // window open and the search running.
    if (!m_searching) {
        closeAllSockets();
        event->accept();
        return;
    }
    if (runMessage(tr("Device Discovery Tool"),
                   tr("Closing the window will stop searching for devices. Do you want to continue?"),
                   QStringLiteral(":/icon/question.png"), kQuestionSeconds)
        == QDialog::Accepted) {
        stopDeviceSearch();
        closeAllSockets();
        event->accept();
    } else {
        event->ignore();
    }
}
