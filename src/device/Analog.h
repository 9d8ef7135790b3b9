#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One measured quantity as received, with the factor that scales it for
// display.
class Analog
{
public:
    Analog() = default;
    Analog(const QString& desc, const QString& unit, double raw, double factor, bool mode, int ioa,
           const QDateTime& time);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }
    double raw() const { return m_raw; }
    void setRaw(double raw) { m_raw = raw; }
    double factor() const { return m_factor; }
    void setFactor(double factor) { m_factor = factor; }
    // true: the raw value is multiplied by the factor; false: divided by it.
    bool mode() const { return m_mode; }
    void setMode(bool mode) { m_mode = mode; }
    int ioa() const { return m_ioa; }
    void setIoa(int ioa) { m_ioa = ioa; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }

    // The displayed value; a division by a zero factor leaves the raw value.
    double value() const;

    QString toString() const;

private:
    QString m_desc;
    QString m_unit;
    double m_raw = 0.0;
    double m_factor = 1.0;
    bool m_mode = true;
    int m_ioa = 0;
    QDateTime m_time;
};

class AnalogGroup
{
public:
    AnalogGroup() = default;
    AnalogGroup(const QString& desc, const QList<Analog>& items);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    QList<Analog> items() const { return m_items; }
    void setItems(const QList<Analog>& items) { m_items = items; }
    void append(const Analog& item) { m_items.append(item); }

    QString toString() const;

private:
    QString m_desc;
    QList<Analog> m_items;
};
