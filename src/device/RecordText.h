#pragma once

#include <QLatin1String>
#include <QString>

// Shared pieces of the records' debug texts.
namespace RecordText {

inline QString number(double value)
{
    return QString::number(value, 'g', 6);
}

inline QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A group's header line, then each item's own text on an indented line.
template <typename Items>
QString withItems(QString header, const Items& items)
{
    for (const auto& item : items)
        header += QLatin1String("\n  ") + item.toString();
    return header;
}

} // namespace RecordText
