/*
 * Guards each double-to-number conversion with explicit NaN and range checks before casting.
 * QVariant values holding a double or float are routed through these checks; other types keep
 * QVariant's own conversion.
 */
#include "NumberConversion.h"

#include <cmath>
#include <limits>

namespace NumberConversion {

namespace {

bool holdsFloatingPoint(const QVariant& value)
{
    const int type = value.userType();
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

int toInt(double value)
{
    // NaN fails every comparison below, so it must be caught first.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

int roundToInt(double value)
{
    // floor(x + 0.5) rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
    return toInt(std::floor(value + 0.5));
}

float toFloat(double value)
{
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

int decimals(double step)
{
    // max_exponent10 (308) plus digits10 (15) gives 323. A step of 2.9 gives 2, -1 gives 0, and
    // 1e9 gives 323.
    constexpr int kMaxDecimals = std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::digits10;
    return qBound(0, toInt(step), kMaxDecimals);
}

int variantToInt(const QVariant& value)
{
    return holdsFloatingPoint(value) ? roundToInt(value.toDouble()) : value.toInt();
}

float variantToFloat(const QVariant& value)
{
    return holdsFloatingPoint(value) ? toFloat(value.toDouble()) : value.toFloat();
}

} // namespace NumberConversion
