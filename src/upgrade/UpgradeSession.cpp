/*
 * Runs the firmware upgrade as a state machine through Idle, Connected, Downloading, Downloaded
 * and Burning, with no widgets or I/O of its own: frames leave through frameReady and log text
 * through logLine. startDownload sends the first data packet, and each data acknowledgement that
 * handleReply receives sends the next one. After the last packet it sends the end-of-transmission
 * frame and moves to Downloaded. buttons() is both what the window shows and the guard that each
 * action checks first. While the device takes one packet, the next one waits in m_prepared.
 */
#include "UpgradeSession.h"

#include "UpgradeText.h"

#include <QDebug>

#include <utility>

UpgradeSession::UpgradeSession(QObject* parent)
    : QObject(parent)
{
    // Registering the type by name lets stateChanged travel over queued connections.
    qRegisterMetaType<UpgradeState>("UpgradeState");
}

bool UpgradeSession::setLines(const QStringList& lines)
{
    // New lines in mid-download would leave m_lineIndex and m_prepared pointing into a different
    // file.
    if (m_state == UpgradeState::Downloading || m_state == UpgradeState::Downloaded
        || m_state == UpgradeState::Burning)
        return false;
    m_lines = lines;
    m_prepared = DataPacket();
    // The state is unchanged but emitted again, so the window recomputes Download from the new
    // lines.
    emit stateChanged(m_state);
    return true;
}

UpgradeButtons UpgradeSession::buttons() const
{
    UpgradeButtons b;
    switch (m_state) {
    case UpgradeState::Idle:
        b.selectFile = true;
        break;
    case UpgradeState::Connected:
        b.selectFile = true;
        b.connectionTest = true;
        b.download = !m_lines.isEmpty();
        break;
    case UpgradeState::Downloading:
        break;
    case UpgradeState::Downloaded:
        b.connectionTest = true;
        // Downloaded alone only means the end frame was sent; Burn also needs the device's
        // acknowledgement of it.
        b.burn = m_endAcknowledged;
        break;
    case UpgradeState::Burning:
        // Entered only from Downloaded, where Select File is disabled too.
        break;
    }
    return b;
}

void UpgradeSession::linkUp(ConnectionType type)
{
    m_connectionType = type;
    m_endAcknowledged = false;
    m_prepared = DataPacket();
    setState(UpgradeState::Connected);
}

void UpgradeSession::reset()
{
    m_lineIndex = 0;
    m_prepared = DataPacket();
    m_endAcknowledged = false;
    setProgress(0);
    setState(UpgradeState::Idle);
}

void UpgradeSession::testConnection()
{
    if (!buttons().connectionTest)
        return;
    m_lineIndex = 0;
    qDebug() << "Connection test... ";
    emit frameReady(buildOnlineFrame(m_deviceAddress));
}

void UpgradeSession::startDownload()
{
    if (!buttons().download)
        return;
    m_lineIndex = 0;
    m_endAcknowledged = false;
    m_prepared = DataPacket();
    setProgress(0);
    setState(UpgradeState::Downloading);
    qDebug() << "Downloading program...";
    sendNextPacket();
}

void UpgradeSession::burn()
{
    if (!buttons().burn)
        return;
    setState(UpgradeState::Burning);
    qDebug() << "Burning program... ";
    sendBurn();
}

bool UpgradeSession::sendNextPacket()
{
    // Once every line has been sent, the method returns false without sending or logging anything.
    if (m_lineIndex >= m_lines.size())
        return false;
    return finishPacket(sendPacket());
}

DataPacket UpgradeSession::sendPacket()
{
    // The last packet may be shorter. With 130 lines over TCP and the index at 120, count is 10.
    const int count = qMin(Upgrade::packetLines(m_connectionType), m_lines.size() - m_lineIndex);
    DataPacket packet;
    // The prepared packet is used only if it covers exactly this range for the current address. A
    // changed address, or a connection type with a different packet size, makes the packet be
    // built again.
    if (m_prepared.isValid() && m_prepared.first == m_lineIndex && m_prepared.last == m_lineIndex + count
        && quint8(m_prepared.frame[0]) == quint8(m_deviceAddress))
        packet = std::exchange(m_prepared, DataPacket());
    else
        packet = buildDataPacket(m_deviceAddress, m_lines, m_lineIndex, count);
    if (packet.isValid())
        emit frameReady(packet.frame);
    return packet;
}

bool UpgradeSession::finishPacket(const DataPacket& packet)
{
    // The header and lines are logged even for an invalid packet, so the log shows the lines
    // around the bad pair.
    emit logLine(QStringLiteral("[%1] %2 (%3-%4):")
                     .arg(UpgradeText::logTime(), UpgradeText::sent())
                     .arg(packet.first + 1)
                     .arg(packet.last));
    emit logLine(QStringLiteral("%1 E2").arg(UpgradeText::hexByte(m_deviceAddress)));
    for (const QString& line : packet.lines)
        emit logLine(line);
    if (!packet.isValid()) {
        emit logLine(UpgradeTr::tr("Invalid hex:") + packet.invalidPair);
        return false;
    }

    const int size = packet.frame.size();
    // The last two bytes of the frame are its CRC.
    emit logLine(QStringLiteral("%1 %2").arg(UpgradeText::hexByte(packet.frame[size - 2]),
                                             UpgradeText::hexByte(packet.frame[size - 1])));
    emit logLine(QStringLiteral("%1 %2").arg(size).arg(UpgradeTr::tr("Bytes")));

    m_lineIndex = packet.last;
    // For example, 40 of 130 lines sent gives 30 percent.
    setProgress(Upgrade::progressPercent(packet.last, m_lines.size()));
    // Built while the device takes this one, so the acknowledgement lets it go at once.
    if (m_lineIndex < m_lines.size())
        m_prepared = buildDataPacket(m_deviceAddress, m_lines, m_lineIndex, Upgrade::packetLines(m_connectionType));
    return true;
}

void UpgradeSession::sendEndOfTransmission()
{
    // After the last packet, m_lineIndex equals the number of lines, which is the count the device
    // checks.
    const QByteArray frame = buildEndOfTransmissionFrame(m_deviceAddress, m_lineIndex);
    emit frameReady(frame);
    logEndOfTransmission(frame);
}

void UpgradeSession::logEndOfTransmission(const QByteArray& frame)
{
    emit logLine(UpgradeTr::tr("Sending end-of-transmission flag:"));
    emit logLine(UpgradeText::toHexString(frame));
}

void UpgradeSession::sendBurn()
{
    emit frameReady(buildBurnFrame(m_deviceAddress));
}

void UpgradeSession::handleReply(const QString& source, const QByteArray& data)
{
    // A data acknowledgement is handled before the general receive log, so the next packet leaves
    // first and the reply is logged after it.
    if (m_state == UpgradeState::Downloading && isAcknowledgement(data, m_deviceAddress, Upgrade::kData)) {
        continueDownload(source, data);
        return;
    }

    emit logLine(UpgradeText::trafficLine(source, UpgradeText::received(), data));
    switch (m_state) {
    case UpgradeState::Idle:
        break;
    case UpgradeState::Connected:
        if (isAcknowledgement(data, m_deviceAddress, Upgrade::kOnline))
            emit logLine(UpgradeTr::tr("Device is online!"));
        break;
    case UpgradeState::Downloading:
        // Nothing is resent: a right acknowledgement coming later goes on.
        emit logLine(UpgradeTr::tr("Invalid response!"));
        break;
    case UpgradeState::Downloaded:
        if (isAcknowledgement(data, m_deviceAddress, Upgrade::kEndOfTransmission)) {
            emit logLine(UpgradeTr::tr("Download completed!"));
            m_endAcknowledged = true;
            emit stateChanged(m_state);
            emit downloadCompleted();
        } else {
            // Any other reply drops back to Connected, so Burn stays disabled and the download has
            // to be started again.
            m_endAcknowledged = false;
            setState(UpgradeState::Connected);
        }
        break;
    case UpgradeState::Burning:
        if (isAcknowledgement(data, m_deviceAddress, Upgrade::kBurn))
            emit logLine(UpgradeTr::tr("Start programming!"));
        break;
    }
}

void UpgradeSession::continueDownload(const QString& source, const QByteArray& ack)
{
    DataPacket packet;
    QByteArray end;
    // Lines remain, so the next packet is sent. Otherwise every packet has been acknowledged and
    // the end frame follows.
    if (m_lineIndex < m_lines.size()) {
        packet = sendPacket();
    } else {
        setState(UpgradeState::Downloaded);
        end = buildEndOfTransmissionFrame(m_deviceAddress, m_lineIndex);
        emit frameReady(end);
    }
    emit logLine(UpgradeText::trafficLine(source, UpgradeText::received(), ack));
    emit logLine(UpgradeTr::tr("Received correctly!"));
    if (end.isEmpty()) {
        finishPacket(packet);
        return;
    }
    logEndOfTransmission(end);
    // The index is reset once the end frame carries the count, so a later download starts from the
    // first line.
    m_lineIndex = 0;
}

void UpgradeSession::setState(UpgradeState state)
{
    m_state = state;
    emit stateChanged(state);
}

void UpgradeSession::setProgress(int value)
{
    m_progress = value;
    emit progressChanged(value);
}
