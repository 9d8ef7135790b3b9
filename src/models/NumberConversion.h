#pragma once

#include <QVariant>

// Conversions of doubles that may come from a device or a workbook: NaN,
// infinities and values beyond the target's range would make a plain cast
// undefined.
namespace NumberConversion {

// Truncates toward zero; NaN gives 0, values beyond the int range its ends.
int toInt(double value);
// Rounds half up like QVariant::toInt does for a double, then clamps.
int roundToInt(double value);
// Values beyond the float range become infinities.
float toFloat(double value);
// The decimal places a setting's step stands for: truncated, and within the
// 0 to 323 places that QDoubleSpinBox allows, so a bad step cannot ask for a
// negative or an enormous number of digits.
int decimals(double step);

// QVariant::toInt and toFloat, with doubles converted by the functions above.
int variantToInt(const QVariant& value);
float variantToFloat(const QVariant& value);

} // namespace NumberConversion
