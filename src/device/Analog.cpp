#include "Analog.h"

#include "RecordText.h"

Analog::Analog(const QString& desc, const QString& unit, double raw, double factor, bool mode, int ioa,
               const QDateTime& time)
    : m_desc(desc)
    , m_unit(unit)
    , m_raw(raw)
    , m_factor(factor)
    , m_mode(mode)
    , m_ioa(ioa)
    , m_time(time)
{
}

double Analog::value() const
{
    if (m_mode)
        return m_raw * m_factor;
    // A NaN factor is not equal to 0 and so gives NaN.
    if (m_factor != 0.0)
        return m_raw / m_factor;
    return m_raw;
}

QString Analog::toString() const
{
    // One multi-argument arg() call, so that a '%' in the texts is never
    // taken for a placeholder.
    return QStringLiteral("Analog(%1 = %2 %3, raw = %4, factor = %5, mode = %6, ioa = %7, time = %8)")
        .arg(m_desc, RecordText::number(value()), m_unit, RecordText::number(m_raw), RecordText::number(m_factor),
             m_mode ? QString(QChar(0x00D7)) : QString(QChar(0x00F7)), QString::number(m_ioa),
             m_time.toString(Qt::ISODate));
}

AnalogGroup::AnalogGroup(const QString& desc, const QList<Analog>& items)
    : m_desc(desc)
    , m_items(items)
{
}

QString AnalogGroup::toString() const
{
    return RecordText::withItems(
        QStringLiteral("AnalogGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_items.size())), m_items);
}
