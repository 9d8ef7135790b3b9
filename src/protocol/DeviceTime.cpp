/*
 * Formats and parses the fixed 23-character device time text by hand. deviceTimeText zero-pads
 * each field. parseDeviceTime checks the length and the six separators before reading the digit
 * fields, and it leaves date and time untouched unless both are valid.
 */
#include "DeviceTime.h"

namespace {

constexpr int kTextLength = 23; // yyyy/MM/dd hh:mm:ss.zzz

QString digits(int value, int width)
{
    // Zero-padded to the width: a month of 3 becomes 03, and a millisecond count of 7 becomes 007.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The number in text[from, from + width), or -1 when a character is not a digit.
int number(const QString& text, int from, int width)
{
    int value = 0;
    for (int i = from; i < from + width; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QString deviceTimeText(const QDate& date, const QTime& time)
{
    return digits(date.year(), 4) + QLatin1Char('/') + digits(date.month(), 2) + QLatin1Char('/')
           + digits(date.day(), 2) + QLatin1Char(' ') + digits(time.hour(), 2) + QLatin1Char(':')
           + digits(time.minute(), 2) + QLatin1Char(':') + digits(time.second(), 2) + QLatin1Char('.')
           + digits(time.msec(), 3);
}

bool parseDeviceTime(const QString& text, QDate* date, QTime* time)
{
    if (text.size() != kTextLength)
        return false;
    const struct { int at; char c; } separators[] = {{4, '/'}, {7, '/'}, {10, ' '}, {13, ':'}, {16, ':'}, {19, '.'}};
    for (const auto& s : separators) {
        if (text.at(s.at) != QLatin1Char(s.c))
            return false;
    }
    // A non-digit field gives -1, which is no valid month, day, hour, minute, second or
    // millisecond, so a non-digit in any of those fields fails the validity check below.
    const QDate d(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    const QTime t(number(text, 11, 2), number(text, 14, 2), number(text, 17, 2), number(text, 20, 3));
    if (!d.isValid() || !t.isValid())
        return false;
    *date = d;
    *time = t;
    return true;
}
