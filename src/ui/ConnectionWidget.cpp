/*
 * A connection form that gathers either an IP address or a serial port with its baud rate, plus a
 * CPU number, and emits startConnecting with them; it opens no link itself. The constructor builds
 * the widgets, wires them, then loads the last choices from SettingsManager. validateInput enables
 * Connect only for a usable choice while no attempt runs. Emitting startConnecting first reaches
 * onStartConnecting, which starts a one-shot time-out and a per-tick countdown shown on the
 * button. onConnected, onTimeout or the last tick each end in restoreState, which stops the timers
 * and validates again.
 */
#include "ConnectionWidget.h"

#include "LoadingLabel.h"
#include "PageHelpers.h"
#include "SettingsManager.h"
#include "UdpBroadcaster.h"
#include "ZevoResources.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Settings keys shared by every form; Connect writes all four of them.
const QString kTypeKey = QStringLiteral("Connection/ConnectionType");
const QString kIpKey = QStringLiteral("Connection/LastIP");
const QString kPortKey = QStringLiteral("Connection/LastSerialPort");
const QString kBaudKey = QStringLiteral("Connection/LastBaudRate");
// Used only while no address has been stored yet.
const QString kDefaultIp = QStringLiteral("192.168.1.2");
const QString kDefaultBaud = QStringLiteral("19200");

const QRegularExpression& ipPattern()
{
    // Built once and shared, and anchored, so the whole text must match. Each part takes 0 to 255
    // with up to three digits: "010" matches through [01]?[0-9][0-9]?, while "256" or "1.2.3" do
    // not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)")));
    return pattern;
}

} // namespace

// Short port names only, in QSerialPortInfo's order; an empty list when no port is present.
QStringList systemSerialPortNames()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        names << port.portName();
    return names;
}

ConnectionWidget::ConnectionWidget(QWidget* parent, bool compact, SerialPortLister serialPorts)
    : QWidget(parent)
    , m_serialPorts(std::move(serialPorts))
{
    // Order matters: loadSettings runs after setupConnections, so its setChecked and setText
    // already reach the connected slots.
    initZevoResources();
    setupUI(compact);
    setupConnections();
    loadSettings();
    // So Enter in the dialog presses Connect.
    m_connectButton->setFocus();
}

void ConnectionWidget::setConnectTimeout(int seconds, int tickMs)
{
    // Clamped to at least 1, so a zero or negative argument never gives an instant time-out; e.g.
    // (0, 0) gives one tick of 1 ms.
    m_connectSeconds = qMax(1, seconds);
    m_tickMs = qMax(1, tickMs);
    m_countdownTimer->setInterval(m_tickMs);
}

bool ConnectionWidget::isValidIp(const QString& text)
{
    return ipPattern().match(text).hasMatch();
}

QString ConnectionWidget::plainIp(const QString& text)
{
    // Validated first, so toInt below only sees runs of one to three digits.
    if (!isValidIp(text))
        return {};
    QStringList parts = text.split(QLatin1Char('.'));
    // toInt reads each part as decimal and drops leading zeros: "010" becomes "10".
    for (QString& part : parts)
        part = QString::number(part.toInt());
    return parts.join(QLatin1Char('.'));
}

void ConnectionWidget::setupUI(bool compact)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/connection.png")));
    setWindowTitle(tr("New Connection"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ethernetRadio = new QRadioButton(tr("Ethernet"), this);
    m_ethernetRadio->setIcon(QIcon(QStringLiteral(":/icon/ethernet.png")));
    m_ethernetRadio->setObjectName(QStringLiteral("ethernetRadio"));
    m_serialRadio = new QRadioButton(tr("Serial Port"), this);
    m_serialRadio->setIcon(QIcon(QStringLiteral(":/icon/USB.png")));
    m_serialRadio->setObjectName(QStringLiteral("serialRadio"));
    m_ipEdit = new QLineEdit(this);
    m_ipEdit->setObjectName(QStringLiteral("ipEdit"));
    m_ipEdit->setPlaceholderText(tr("Enter IP address"));
    m_findButton = new QPushButton(QIcon(QStringLiteral(":/icon/find.png")), tr("Find"), this);
    m_findButton->setObjectName(QStringLiteral("findButton"));
    // Enter in the dialog must never press Find (it announces to every
    // broadcast address) or Refresh: only Connect is the dialog's default.
    m_findButton->setAutoDefault(false);
    m_serialPortBox = new QComboBox(this);
    m_serialPortBox->setObjectName(QStringLiteral("serialPortBox"));
    m_refreshButton = new QPushButton(QIcon(QStringLiteral(":/icon/refresh.png")), tr("Refresh"), this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setAutoDefault(false);
    m_baudRateBox = new QComboBox(this);
    m_baudRateBox->setObjectName(QStringLiteral("baudRateBox"));
    // Only these two rates can be chosen; loadSettings ignores a stored rate that is not in the
    // list.
    m_baudRateBox->addItems({QStringLiteral("19200"), QStringLiteral("38400")});
    m_baudRateBox->setCurrentText(kDefaultBaud);
    m_connectButton = new QPushButton(QIcon(QStringLiteral(":/icon/connect.png")), tr("Connect"), this);
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    // Default button, so Enter anywhere in an enclosing dialog presses Connect.
    m_connectButton->setDefault(true);

    auto* methodGroup = new QGroupBox(tr("Connection Method"), this);
    auto* grid = new QGridLayout(methodGroup);
    grid->addWidget(m_ethernetRadio, 0, 0);
    grid->addWidget(m_ipEdit, 0, 1);
    grid->addWidget(m_findButton, 0, 2);
    grid->addWidget(m_serialRadio, 1, 0);
    grid->addWidget(m_serialPortBox, 1, 1);
    grid->addWidget(m_refreshButton, 1, 2);
    grid->addWidget(new QLabel(tr("Baud Rate:"), methodGroup), 2, 0);
    // Spans two columns, so the box lines up under the IP edit and the Find button.
    grid->addWidget(m_baudRateBox, 2, 1, 1, 2);

    m_advancedGroup = new QGroupBox(tr("Advanced Settings"), this);
    m_advancedGroup->setObjectName(QStringLiteral("advancedGroup"));
    // Hidden until the toggle is checked. While hidden, Connect still sends the spin box's value,
    // 1 unless changed.
    m_advancedGroup->hide();
    m_cpuBox = new QSpinBox(m_advancedGroup);
    m_cpuBox->setObjectName(QStringLiteral("cpuBox"));
    // The CPU number runs from 1 to 255; 0 cannot be entered.
    m_cpuBox->setRange(1, 255);
    m_cpuBox->setValue(1);
    auto* advancedRow = new QHBoxLayout(m_advancedGroup);
    advancedRow->addWidget(new QLabel(tr("CPU Number:"), m_advancedGroup));
    advancedRow->addWidget(m_cpuBox);
    advancedRow->addStretch();

    m_advancedToggle = new QToolButton(this);
    m_advancedToggle->setObjectName(QStringLiteral("advancedToggle"));
    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setArrowType(Qt::RightArrow);
    m_advancedToggle->setToolTip(tr("Show/Hide Advanced Settings"));
    m_busyDots = new LoadingLabel(this);
    m_busyDots->setObjectName(QStringLiteral("busyDots"));
    // Idle until an attempt starts.
    m_busyDots->stop();

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_advancedToggle);
    bottomRow->addStretch();
    bottomRow->addWidget(m_busyDots);
    bottomRow->addStretch();
    bottomRow->addWidget(m_connectButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methodGroup);
    layout->addLayout(bottomRow);
    layout->addWidget(m_advancedGroup);
    // Compact form: no margins, and neither Find nor the advanced toggle, so the CPU number cannot
    // be changed and stays 1.
    if (compact) {
        layout->setContentsMargins(0, 0, 0, 0);
        m_findButton->hide();
        m_advancedToggle->hide();
    }

    m_timeoutTimer = new QTimer(this);
    // One expiry per attempt; startCountdown starts it again for each attempt.
    m_timeoutTimer->setSingleShot(true);
    // Precise, so the time-out falls due before the countdown's last tick.
    m_timeoutTimer->setTimerType(Qt::PreciseTimer);
    connect(m_timeoutTimer, &QTimer::timeout, this, &ConnectionWidget::onTimeout);
    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setTimerType(Qt::PreciseTimer);
    // Repeats every tick; onCountdownTick counts m_remaining down and stops the timer at zero.
    m_countdownTimer->setInterval(m_tickMs);
    connect(m_countdownTimer, &QTimer::timeout, this, &ConnectionWidget::onCountdownTick);

    // At least 400 x 150, and never so small that texts are cut: adjustSize()
    // keeps a window within two thirds of a small screen.
    setMinimumSize(QSize(400, 150).expandedTo(layout->minimumSize()));
    // The constructor moves the focus to Connect afterwards.
    m_ipEdit->setFocus();
}

void ConnectionWidget::setupConnections()
{
    connect(m_ethernetRadio, &QRadioButton::toggled, this, &ConnectionWidget::onConnectionTypeChanged);
    connect(m_findButton, &QPushButton::clicked, this, &ConnectionWidget::onFindDevices);
    connect(m_refreshButton, &QPushButton::clicked, this, &ConnectionWidget::onRefreshSerialPorts);
    connect(m_connectButton, &QPushButton::clicked, this, &ConnectionWidget::onConnectButtonClicked);
    connect(m_ipEdit, &QLineEdit::textChanged, this, &ConnectionWidget::onIpTextChanged);
    // Enter in the IP edit clicks Connect, so the same checks apply as for a mouse press.
    connect(m_ipEdit, &QLineEdit::returnPressed, m_connectButton, &QPushButton::click);
    // A port change only validates again; nothing is stored until Connect.
    connect(m_serialPortBox, &QComboBox::currentTextChanged, this, &ConnectionWidget::validateInput);
    connect(m_advancedToggle, &QToolButton::toggled, this, &ConnectionWidget::onAdvancedToggled);
    // Before any receiver of the owner: the countdown starts first.
    connect(this, &ConnectionWidget::startConnecting, this, &ConnectionWidget::onStartConnecting);
}

void ConnectionWidget::loadSettings()
{
    SettingsManager* settings = SettingsManager::instance();
    // Ethernet unless false was stored; with no settings, the default address fills the edit.
    const bool ethernet = settings->value(kTypeKey, true).toBool();
    const QString ip = settings->value(kIpKey, kDefaultIp).toString();
    m_ethernetRadio->setChecked(ethernet);
    m_serialRadio->setChecked(!ethernet);
    m_ipEdit->setText(ip);

    // fillSerialPorts reads the saved port itself, so only the baud rate is left to restore after
    // it.
    fillSerialPorts();

    // findText gives -1 for a rate not in the list, which keeps the 19200 default.
    const int baud = m_baudRateBox->findText(settings->value(kBaudKey, kDefaultBaud).toString());
    if (baud >= 0)
        m_baudRateBox->setCurrentIndex(baud);

    // Needed when serial was stored: checking the serial radio leaves the Ethernet radio
    // unchecked, so its toggled signal never fires and the enabled states would stay as built.
    onConnectionTypeChanged();
    validateInput();
}

void ConnectionWidget::fillSerialPorts()
{
    // The port in use stays selected while it is listed; otherwise the
    // last one connected to, otherwise the first.
    const QString current = m_serialPortBox->currentText();
    const QString saved = SettingsManager::instance()->value(kPortKey).toString();
    // With no lister, the list is empty and the box ends with no selection.
    const QStringList names = m_serialPorts ? m_serialPorts() : QStringList();

    {
        // Blocked so that clearing and refilling do not validate once per change; both callers
        // validate afterwards.
        const QSignalBlocker blocker(m_serialPortBox);
        m_serialPortBox->clear();
        m_serialPortBox->addItems(names);
        // Example: current "COM3" is missing from ["COM1","COM4"] and the saved port is "COM4",
        // giving index 1. With neither one listed the index is 0; an empty list gives -1.
        int index = current.isEmpty() ? -1 : names.indexOf(current);
        if (index < 0 && !saved.isEmpty())
            index = names.indexOf(saved);
        m_serialPortBox->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
    }
}

void ConnectionWidget::onRefreshSerialPorts()
{
    fillSerialPorts();
    validateInput();
}

void ConnectionWidget::onConnectionTypeChanged()
{
    // Ethernet enables the IP edit and Find; serial enables the port box, Refresh and the baud
    // rate. Only one of these sets is enabled at a time.
    const bool ethernet = m_ethernetRadio->isChecked();
    m_ipEdit->setEnabled(ethernet);
    m_findButton->setEnabled(ethernet);
    m_serialPortBox->setEnabled(!ethernet);
    m_refreshButton->setEnabled(!ethernet);
    m_baudRateBox->setEnabled(!ethernet);
    validateInput();
}

void ConnectionWidget::validateInput()
{
    bool valid = false;
    if (m_ethernetRadio->isChecked()) {
        const QString text = m_ipEdit->text();
        valid = isValidIp(text);
        // Red background only for a non-empty invalid address; an empty edit stays plain.
        m_ipEdit->setStyleSheet(valid || text.isEmpty() ? QString() : QStringLiteral("background-color: #ffcccc;"));
    } else {
        // Serial counts as valid whenever a port is selected; the name itself is not checked.
        valid = !m_serialPortBox->currentText().isEmpty();
    }
    // During an attempt the button stays disabled; restoreState runs this check again when the
    // attempt ends.
    if (!m_connecting)
        m_connectButton->setEnabled(valid);
}

void ConnectionWidget::onIpTextChanged(QString text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    if (cleaned != text) {
        const int position = m_ipEdit->cursorPosition();
        // Blocked so that setText does not call this slot again.
        const QSignalBlocker blocker(m_ipEdit);
        m_ipEdit->setText(cleaned);
        const int removed = text.size() - cleaned.size();
        // The cursor moves back by the number of spaces removed, clamped to the text; e.g. cursor
        // 12 with one space removed lands at 11.
        m_ipEdit->setCursorPosition(qMax(0, qMin(cleaned.size(), position - removed)));
    }
    validateInput();
}

void ConnectionWidget::storeIp(const QString& text)
{
    const QString plain = plainIp(text);
    // A valid address is stored in plain form; an invalid text is stored as typed, so it shows
    // again next time.
    SettingsManager::instance()->setValue(kIpKey, plain.isEmpty() ? text : plain);
}

void ConnectionWidget::onConnectButtonClicked()
{
    // A second press, or an Enter, during an attempt does nothing.
    if (m_connecting)
        return;

    const bool ethernet = m_ethernetRadio->isChecked();
    const QString ipText = m_ipEdit->text();
    SettingsManager* settings = SettingsManager::instance();
    // All four choices are stored before the checks, so a refused attempt still remembers them.
    settings->setValue(kTypeKey, ethernet);
    storeIp(ipText);
    settings->setValue(kPortKey, m_serialPortBox->currentText());
    settings->setValue(kBaudKey, m_baudRateBox->currentText());

    QString addr;
    if (ethernet) {
        // Announced in plain decimal form: QHostAddress reads a leading
        // zero as octal, which would be another host.
        addr = plainIp(ipText);
        if (addr.isEmpty()) {
            runMessage(tr("Connection Failed"), tr("Please enter an IP address or use the Find button."),
                       QStringLiteral(":/icon/warning.png"), kMessageSeconds);
            return;
        }
        qDebug() << "Connecting via network to IP:" << addr << "Port:" << UdpBroadcaster::kPort;
    } else {
        addr = m_serialPortBox->currentText();
        if (addr.isEmpty()) {
            runMessage(tr("Connection Failed"), tr("Please select a serial port."), QStringLiteral(":/icon/warning.png"),
                       kMessageSeconds);
            return;
        }
        qDebug() << "Connecting via serial port:" << addr;
    }
    // The baud rate is sent for Ethernet too; the receivers decide whether to use it.
    emit startConnecting(ethernet, addr, m_baudRateBox->currentText().toInt(), m_cpuBox->value());
}

void ConnectionWidget::onStartConnecting()
{
    startCountdown();
    qDebug() << "Start connecting";
}

void ConnectionWidget::startCountdown()
{
    // Both run for the whole attempt: by default 15 ticks of 1000 ms give 15000 ms.
    m_busyDots->start(m_connectSeconds * m_tickMs);
    m_timeoutTimer->start(m_connectSeconds * m_tickMs);
    m_connecting = true;
    m_remaining = m_connectSeconds;
    m_connectButton->setEnabled(false);
    m_connectButton->setText(tr("Connecting (%1s)").arg(m_remaining));
    // The first tick comes one interval after the start, so the button reads 15s, then 14s, and so
    // on.
    m_countdownTimer->start();
}

void ConnectionWidget::onCountdownTick()
{
    --m_remaining;
    // Reached only if the time-out has not fired yet; restoreState then stops it, so no time-out
    // message appears.
    if (m_remaining <= 0) {
        m_countdownTimer->stop();
        restoreState();
        return;
    }
    m_connectButton->setText(tr("Connecting (%1s)").arg(m_remaining));
}

void ConnectionWidget::onConnected()
{
    restoreState();
    m_timeoutTimer->stop();
}

void ConnectionWidget::onTimeout()
{
    restoreState();
    // No message box when the form is hidden, e.g. after its window closed; the state is still
    // reset above.
    if (!isVisible())
        return;
    const QString text = m_ethernetRadio->isChecked()
                             ? tr("No response received, please check the connection.")
                             : tr("No response received. Please verify the connection and ensure the baud rate is correct.");
    runMessage(tr("Connection Timeout"), text, QStringLiteral(":/icon/failure.png"), kMessageSeconds);
}

void ConnectionWidget::restoreState()
{
    m_busyDots->stop();
    m_timeoutTimer->stop();
    m_countdownTimer->stop();
    m_connecting = false;
    m_connectButton->setText(tr("Connect"));
    validateInput();
}

void ConnectionWidget::onPeerAddrReady(QString peerAddr)
{
    // Checking the radio and setting the text run the usual slots, so the address is cleaned of
    // spaces and validated before it is stored.
    m_ethernetRadio->setChecked(true);
    m_ipEdit->setText(peerAddr);
    storeIp(m_ipEdit->text());
}

void ConnectionWidget::onConnectToIp(QString ip)
{
    m_ethernetRadio->setChecked(true);
    m_ipEdit->setText(ip);
    storeIp(m_ipEdit->text());
    // Passes through the same checks as a press: an invalid address brings the warning and starts
    // no attempt.
    onConnectButtonClicked();
}

void ConnectionWidget::onFindDevices()
{
    // Only the CPU number is sent; the owner does the search.
    emit startFinding(m_cpuBox->value());
}

void ConnectionWidget::onAdvancedToggled(bool checked)
{
    m_advancedGroup->setVisible(checked);
    m_advancedToggle->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    // The form's own size first, then its owner's, so hiding the group lets both shrink.
    adjustSize();
    emit adjustSizeRequest();
}
