/*
 * Builds the debug texts of binary states and their groups, one indented line per state under the
 * group header.
 */
#include "Status.h"

#include "RecordText.h"

Status::Status(const QString& desc, bool value, int ioa, const QDateTime& time)
    : m_desc(desc)
    , m_value(value)
    , m_ioa(ioa)
    , m_time(time)
{
}

QString Status::toString() const
{
    // The time prints in ISO 8601 form; a default Status has a null time, which prints as empty
    // text.
    return QStringLiteral("Status(desc: %1, value: %2, ioa: %3, time: %4)")
        .arg(m_desc, RecordText::boolean(m_value), QString::number(m_ioa), m_time.toString(Qt::ISODate));
}

StatusGroup::StatusGroup(const QString& desc, const QList<Status>& items)
    : m_desc(desc)
    , m_items(items)
{
}

QString StatusGroup::toString() const
{
    return RecordText::withItems(
        QStringLiteral("StatusGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_items.size())), m_items);
}
