/*
 * Formats the upgrade window's log and file-size texts: timestamps, hex dumps of frames, traffic
 * lines that put a header above a dump, and sizes in binary units. The words are translated under
 * the window's context.
 */
#include "UpgradeText.h"

#include <QTime>

namespace UpgradeText {

QString logTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString toHexString(const QByteArray& data)
{
    // toHex(' ') puts one blank between bytes, so the bytes FD E1 give "FD E1".
    return QString::fromLatin1(data.toHex(' ').toUpper());
}

QString hexByte(int value)
{
    // Masking first keeps negative values to two digits, such as a char above 0x7F passed in: -1
    // gives "FF".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString trafficLine(const QString& source, const QString& direction, const QByteArray& data)
{
    return QStringLiteral("[%1] %2 %3 (%4):\n%5")
        .arg(logTime(), source, direction, QString::number(data.size()), toHexString(data));
}

QString formatFileSize(qint64 size)
{
    constexpr qint64 kKb = 1024;
    constexpr qint64 kMb = kKb * 1024;
    constexpr qint64 kGb = kMb * 1024;
    const auto scaled = [size](qint64 unit, const QString& name) {
        // For example, 1536 bytes gives "1.50 KB".
        return QStringLiteral("%1 %2").arg(QString::number(double(size) / double(unit), 'f', 2), name);
    };
    if (size >= kGb)
        return scaled(kGb, UpgradeTr::tr("GB"));
    if (size >= kMb)
        return scaled(kMb, UpgradeTr::tr("MB"));
    if (size >= kKb)
        return scaled(kKb, UpgradeTr::tr("KB"));
    // Sizes below 1024, negative ones included, are shown as a plain count.
    return QStringLiteral("%1 %2").arg(size).arg(UpgradeTr::tr("bytes"));
}

QString sent()
{
    return UpgradeTr::tr("Sent");
}

QString received()
{
    return UpgradeTr::tr("Received");
}

} // namespace UpgradeText
