/*
 * A four-column table model over a vector of channel rows: the channel name, the names of the
 * chosen value kinds, and their values at T1 and T2. An analogue row lists up to three kinds on
 * separate lines of one cell, while a digital row shows only the instant value. Extra roles carry
 * a full tooltip, a map of every T1/T2 text, the digital flag and a phase colour brush. Rows are
 * replaced whole, either through setRows with a model reset or through setRow with a dataChanged.
 */
#include "ComtradeModel.h"

#include <QBrush>
#include <QStringList>

namespace {

// ColumnCount comes last in the enum, so it equals the number of columns, four.
enum Column { ChannelColumn, CategoryColumn, T1Column, T2Column, ColumnCount };

// Cells show at most this many kinds, while the tooltip lists all the chosen kinds.
constexpr int kMaxShownKinds = 3;
// Stands in for a kind that the row has no value for, so the other lines of the cell keep their
// places.
const QString kMissingValue = QStringLiteral("     ");

} // namespace

ComtradeModel::ComtradeModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The phase letters are paired A/R, B/S and C/T, one colour per pair; data() looks up the
    // phase in upper case and falls back to blue.
    m_phaseColors.insert(QStringLiteral("A"), QColor(QStringLiteral("#FFFF00")));
    m_phaseColors.insert(QStringLiteral("R"), QColor(QStringLiteral("#FFFF00")));
    m_phaseColors.insert(QStringLiteral("B"), QColor(QStringLiteral("#00FF00")));
    m_phaseColors.insert(QStringLiteral("S"), QColor(QStringLiteral("#00FF00")));
    m_phaseColors.insert(QStringLiteral("C"), QColor(QStringLiteral("#FF0000")));
    m_phaseColors.insert(QStringLiteral("T"), QColor(QStringLiteral("#FF0000")));
}

int ComtradeModel::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

int ComtradeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

void ComtradeModel::setRows(const QVector<ChannelRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void ComtradeModel::setRow(int row, const ChannelRow& channelRow)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = channelRow;
    // An empty role list tells views that any role of the row may have changed.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {});
}

QString ComtradeModel::numberText(double value) const
{
    // Always three decimals in the model's default locale: 1.5 becomes 1.500, with that locale's
    // decimal point.
    return m_locale.toString(value, 'f', 3);
}

QVariant ComtradeModel::displayData(const ChannelRow& row, int column) const
{
    // Digital values are stored under the name of the instant kind.
    const QString instant = valueKindName(ValueKindInstant);
    if (column == ChannelColumn)
        return row.name;
    if (row.isDigital) {
        if (column == CategoryColumn)
            return instant;
        const QMap<QString, double>& values = column == T1Column ? row.t1Values : row.t2Values;
        // A digital value is returned as a number, not as text, and a missing one reads 0.
        return values.value(instant, 0.0);
    }
    QStringList lines;
    // Only the first kMaxShownKinds kinds are used. With four chosen kinds, the category cell
    // names the first three on three lines, and each value cell holds three lines in the same
    // order.
    for (const ComtradeValueKind kind : m_valueKinds.mid(0, kMaxShownKinds)) {
        const QString name = valueKindName(kind);
        if (column == CategoryColumn) {
            lines << name;
            continue;
        }
        const QMap<QString, double>& values = column == T1Column ? row.t1Values : row.t2Values;
        const auto found = values.constFind(name);
        lines << (found == values.constEnd() ? kMissingValue : numberText(found.value()));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ComtradeModel::toolTip(const ChannelRow& row) const
{
    QStringList lines;
    for (const ComtradeValueKind kind : m_valueKinds) {
        const QString name = valueKindName(kind);
        // A kind with no T1 value is left out, and a missing T2 value prints as 0.000.
        const auto t1 = row.t1Values.constFind(name);
        if (t1 == row.t1Values.constEnd())
            continue;
        lines << QStringLiteral("%1: T1=%2 \u2022 T2=%3")
                     .arg(name, numberText(t1.value()), numberText(row.t2Values.value(name, 0.0)));
    }
    return lines.join(QLatin1Char('\n'));
}

QVariantMap ComtradeModel::valueMap(const ChannelRow& row) const
{
    QVariantMap map;
    // Walks every kind the row has a T1 value for, in the map's key order, and not only the chosen
    // kinds.
    for (auto it = row.t1Values.constBegin(); it != row.t1Values.constEnd(); ++it) {
        // Both numbers are padded on the left to 7 characters, so "0.500" becomes "  0.500" and
        // the columns of the texts line up.
        map.insert(it.key(), QStringLiteral("T1=%1 \u2022 T2=%2")
                                 .arg(numberText(it.value()).rightJustified(7, QLatin1Char(' ')),
                                      numberText(row.t2Values.value(it.key(), 0.0)).rightJustified(7, QLatin1Char(' '))));
    }
    return map;
}

QVariant ComtradeModel::data(const QModelIndex& index, int role) const
{
    // An index from no model, with negative parts, or past the last row gets an empty variant.
    if (index.row() < 0 || index.column() < 0 || !index.model() || index.row() >= m_rows.size())
        return QVariant();
    const ChannelRow& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return column < ColumnCount ? displayData(row, column) : QVariant();
    case Qt::ToolTipRole:
        // The tooltip covers the category and value cells, but not the channel name.
        return column >= CategoryColumn && column <= T2Column ? QVariant(toolTip(row)) : QVariant();
    case Qt::BackgroundRole:
        return QBrush(QColor(0xCC, 0xE8, 0xCF), Qt::SolidPattern);
    case Qt::TextAlignmentRole:
        return column == T1Column || column == T2Column ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant();
    // The custom roles are UserRole for the value map, UserRole + 1 for the digital flag and
    // UserRole + 2 for the phase brush, which setChannelData reads for the graph's pen.
    case Qt::UserRole:
        return valueMap(row);
    case Qt::UserRole + 1:
        return row.isDigital;
    case Qt::UserRole + 2:
        return QBrush(m_phaseColors.value(row.phase.toUpper(), QColor(Qt::blue)), Qt::SolidPattern);
    default:
        return QVariant();
    }
}

QVariant ComtradeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case ChannelColumn: return tr("Channel");
    case CategoryColumn: return tr("Category");
    case T1Column: return tr("T1");
    case T2Column: return tr("T2");
    default: return QVariant();
    }
}

Qt::ItemFlags ComtradeModel::flags(const QModelIndex& index) const
{
    // Only the channel name is editable, through the combo delegate.
    if (index.column() == ChannelColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
