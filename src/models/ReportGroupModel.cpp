/*
 * Shows one page of a ReportGroup as a read-only table whose columns depend on the report type
 * given at construction. fields lists the columns in order, fieldTitle gives each header and
 * fieldValue formats each cell. Row headers number rows across pages from m_page, which setGroup
 * sets.
 */
#include "ReportGroupModel.h"

namespace {

QString number(double value)
{
    // Six significant digits: 0.0123456789 gives "0.0123457" and 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString unitText(const QString& unit)
{
    // The comparison ignores case, so "VA", "va" and "Va" all show as "Var"; any other unit is
    // shown unchanged.
    return unit.compare(QLatin1String("va"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Var") : unit;
}

} // namespace

ReportGroupModel::ReportGroupModel(Report::ReportType type, QObject* parent)
    : QAbstractTableModel(parent)
    , m_type(type)
{
}

void ReportGroupModel::setGroup(const ReportGroup& group, int page)
{
    // Set before the reset so that row headers read after it already use the new page.
    m_page = page;
    beginResetModel();
    m_group = group;
    endResetModel();
}

void ReportGroupModel::clear()
{
    beginResetModel();
    // Only the items are emptied; the report type and the page stay.
    m_group.setItems({});
    endResetModel();
}

QList<ReportGroupModel::Field> ReportGroupModel::fields() const
{
    // Trip reports get six columns, Supervision and Soe three, and Operation two; any other type
    // gives none.
    switch (m_type) {
    case Report::Trip:
        return {Field::Name, Field::Status, Field::AbsoluteTime, Field::RelativeTime, Field::ActionValue, Field::Phase};
    case Report::Supervision:
    case Report::Soe:
        return {Field::Name, Field::Status, Field::AbsoluteTime};
    case Report::Operation:
        return {Field::Name, Field::AbsoluteTime};
    }
    return {};
}

QString ReportGroupModel::fieldTitle(Field field) const
{
    switch (field) {
    case Field::Name: return tr("Name");
    case Field::Status: return tr("Status");
    case Field::AbsoluteTime: return tr("Absolute Time");
    case Field::RelativeTime: return tr("Relative Time");
    case Field::ActionValue: return tr("Action Value");
    case Field::Phase: return tr("Phase");
    }
    return {};
}

QVariant ReportGroupModel::fieldValue(const Report& report, Field field)
{
    switch (field) {
    case Field::Name: return report.desc();
    case Field::Status: return report.occurred();
    case Field::AbsoluteTime: return report.absTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case Field::RelativeTime: return number(double(report.relTime())) + QStringLiteral(" s");
    case Field::ActionValue:
        // No action value: an empty cell.
        if (report.val() == 0.0)
            return {};
        // For example, 12.5 with unit "VA" shows as "12.5 Var".
        return number(report.val()) + QLatin1Char(' ') + unitText(report.unit());
    case Field::Phase: return report.phase();
    }
    return {};
}

int ReportGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_group.items().size();
}

int ReportGroupModel::columnCount(const QModelIndex& parent) const
{
    // The column count follows the report type, so it never changes after construction.
    return parent.isValid() ? 0 : fields().size();
}

QVariant ReportGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_group.items().size())
        return {};
    const QList<Field> columns = fields();
    if (index.column() >= columns.size())
        return {};
    return fieldValue(m_group.items().at(index.row()), columns.at(index.column()));
}

QVariant ReportGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return (m_page - 1) * kPageSize + section + 1;
    const QList<Field> columns = fields();
    if (section < 0 || section >= columns.size())
        return {};
    return fieldTitle(columns.at(section));
}

Qt::ItemFlags ReportGroupModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
