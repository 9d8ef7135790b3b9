#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The upgrade window's texts are translated in the context of the window that
// shows them: UpgradeTr::tr("Sent").
class UpgradeTr
{
    Q_DECLARE_TR_FUNCTIONS(DeviceUpgradeWidget)
};

// Texts of the upgrade window's log view and file fields.
namespace UpgradeText {

// The current time as the log lines show it, "HH:mm:ss.zzz".
QString logTime();
// Two upper-case hex digits per byte, single blanks between them.
QString toHexString(const QByteArray& data);
// The low 8 bits of value as two upper-case hex digits.
QString hexByte(int value);
// "[time] source direction (count):\nhex", e.g. "[..] TCP Sent (10):\nFD E1 ..".
QString trafficLine(const QString& source, const QString& direction, const QByteArray& data);
// "1023 bytes", "1.00 KB", "1.50 MB", "3.00 GB"; negative sizes as bytes.
QString formatFileSize(qint64 size);

QString sent();
QString received();

} // namespace UpgradeText
