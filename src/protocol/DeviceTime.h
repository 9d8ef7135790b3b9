#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Device times as texts "yyyy/MM/dd hh:mm:ss.zzz". Written and read digit by
// digit: they are the device's wall clock, so no time-zone or locale step
// belongs in between (and Qt's would consult the zone files for every record).
QString deviceTimeText(const QDate& date, const QTime& time);
// False unless the text is exactly of that form and a valid date and time.
bool parseDeviceTime(const QString& text, QDate* date, QTime* time);
