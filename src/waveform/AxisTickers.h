#pragma once

#include "QCustomPlotHeader.h"

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Value labels in a locale and number format of the ticker's own; the
// axis's locale, format and precision are not consulted.
class LocaleNumberTicker : public QCPAxisTicker
{
public:
    LocaleNumberTicker(const QLocale& locale, QChar format, int precision);

    void setFormat(QChar format, int precision);
    void setLocale(const QLocale& locale);

protected:
    QString getTickLabel(double tick, const QLocale& axisLocale, QChar formatChar, int axisPrecision) override;

private:
    QLocale locale;
    QChar format;
    int precision;
};

// Time labels for keys in microseconds after a base time: date and time of
// day on two lines; no label left of the base time.
class MicrosecondTimeTicker : public QCPAxisTicker
{
public:
    void setBaseTime(const QDateTime& time) { baseTime = time; }

protected:
    QString getTickLabel(double tick, const QLocale& axisLocale, QChar formatChar, int axisPrecision) override;

private:
    QDateTime baseTime; // invalid until set
};
