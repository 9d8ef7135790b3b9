/*
 * Builds the debug texts of reports and report groups from the shared RecordText pieces.
 */
#include "Report.h"

#include "RecordText.h"

Report::Report(const QString& desc, ReportType type, int ioa, const QDateTime& absTime, float relTime, double val,
               bool occurred, const QString& phase, const QString& unit)
    : m_desc(desc)
    , m_type(type)
    , m_ioa(ioa)
    , m_absTime(absTime)
    , m_relTime(relTime)
    , m_val(val)
    , m_occurred(occurred)
    , m_phase(phase)
    , m_unit(unit)
{
}

QString Report::toString() const
{
    // The relative time and the value print with up to six significant digits, so 12.5 gives
    // "relTime: 12.5ms". The absolute time keeps its milliseconds, and the report type is left
    // out.
    return QStringLiteral("Report(desc: %1, ioa: %2, absTime: %3, relTime: %4ms, val: %5 %6, phase: %7, %8)")
        .arg(m_desc, QString::number(m_ioa), m_absTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
             RecordText::number(double(m_relTime)), RecordText::number(m_val), m_unit, m_phase,
             m_occurred ? QStringLiteral("occurred") : QStringLiteral("disappeared"));
}

ReportGroup::ReportGroup(const QString& desc, const QList<Report>& items)
    : m_desc(desc)
    , m_items(items)
{
}

QString ReportGroup::toString() const
{
    // A group of two reports prints its header with "count: 2", then each report's text on its own
    // indented line.
    return RecordText::withItems(
        QStringLiteral("ReportGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_items.size())), m_items);
}
