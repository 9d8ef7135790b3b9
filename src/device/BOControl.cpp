/*
 * Builds binary output command records and their named groups and renders each as one line of
 * text. A group's text is a header with its description and item count, extended with its items
 * through RecordText::withItems.
 */
#include "BOControl.h"

#include "RecordText.h"

BOControl::BOControl(const QString& desc, int obj, int val)
    : m_desc(desc)
    , m_obj(obj)
    , m_val(val)
{
}

QString BOControl::toString() const
{
    return QStringLiteral("BOControl(desc: %1, obj: %2, val: %3)")
        .arg(m_desc, QString::number(m_obj), QString::number(m_val));
}

BOControlGroup::BOControlGroup(const QString& desc, const QList<BOControl>& items)
    : m_desc(desc)
    , m_items(items)
{
}

QString BOControlGroup::toString() const
{
    return RecordText::withItems(
        QStringLiteral("BOControlGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_items.size())), m_items);
}
