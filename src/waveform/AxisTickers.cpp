/*
 * Two axis tickers that replace only the label text: one formats values with its own locale,
 * format character and precision, and the other turns microsecond keys into a date and a time of
 * day, on two lines, counted from a base time.
 */
#include "AxisTickers.h"

#include "Microseconds.h"

LocaleNumberTicker::LocaleNumberTicker(const QLocale& locale, QChar format, int precision)
    : locale(locale)
    , format(format)
    , precision(precision)
{
}

void LocaleNumberTicker::setFormat(QChar format, int precision)
{
    this->format = format;
    this->precision = precision;
}

void LocaleNumberTicker::setLocale(const QLocale& locale)
{
    this->locale = locale;
}

QString LocaleNumberTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    return locale.toString(tick, format.toLatin1(), precision);
}

QString MicrosecondTimeTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    if (!(tick >= 0.0)) // NaN included
        return QString();
    // Integer division drops to whole milliseconds for QDateTime, so a tick at 1500 adds 1 ms to
    // the base time.
    return baseTime.addMSecs(truncatedMicroseconds(tick) / 1000).toString(QStringLiteral("yyyy-MM-dd\nhh:mm:ss.zzz"));
}
