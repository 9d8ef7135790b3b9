#pragma once

#include <QByteArray>
#include <QString>

// Frames written as hex text in tests: any character that is not a hex digit
// (blanks, "|" between items) is passed over.
inline QByteArray hex(const QString& text)
{
    QByteArray digits;
    for (const QChar c : text) {
        if (QStringLiteral("0123456789abcdefABCDEF").contains(c))
            digits += char(c.toLatin1());
    }
    return QByteArray::fromHex(digits);
}

// Two upper-case hex digits per byte, separated by blanks.
inline QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
