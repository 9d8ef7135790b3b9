#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// A time in microseconds (a sample key, a tick) truncated toward zero to
// qint64, clamped to its range. Keys come from the .dat and may be any
// double: NaN names no time and gives -1, which every time text shows empty.
inline qint64 truncatedMicroseconds(double us)
{
    if (std::isnan(us))
        return -1;
    // 2^63 is exact in a double; everything below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (us >= limit)
        return std::numeric_limits<qint64>::max();
    if (us <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(us);
}
