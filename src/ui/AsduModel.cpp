/*
 * Shows the data items of one parsed ASDU as a read-only table. setItems copies the ASDU's header
 * bytes and item list inside a model reset. Row count follows the item list and column count the
 * eight headers. data renders each cell only for the display role: two-digit uppercase hex for the
 * single-byte columns, and IEC103MessageDispatcher's text for the raw bytes and the decoded value.
 */
#include "AsduModel.h"

#include "IEC103MessageDispatcher.h"

namespace {

// Two uppercase hex digits with a leading zero, e.g. 10 gives "0A" and 255 gives "FF".
QString hexByte(uchar value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

AsduModel::AsduModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_headers{tr("Group"), tr("Index"), tr("KOD"), tr("Type"), tr("Width"), tr("Count"), tr("Raw Data"),
                tr("Parsed Value")}
{
}

void AsduModel::setItems(const ParsedAsdu& asdu)
{
    // A full reset rather than row inserts, because the whole list is replaced; views re-read
    // every row afterwards.
    beginResetModel();
    m_typ = asdu.typ;
    m_vsq = asdu.vsq;
    m_cot = asdu.cot;
    m_addr = asdu.addr;
    m_fun = asdu.fun;
    m_inf = asdu.inf;
    m_rii = asdu.rii;
    m_ngd = asdu.ngd;
    m_items = asdu.items;
    m_valid = asdu.valid;
    endResetModel();
}

int AsduModel::rowCount(const QModelIndex&) const
{
    return m_items.size();
}

int AsduModel::columnCount(const QModelIndex&) const
{
    return m_headers.size();
}

QVariant AsduModel::data(const QModelIndex& index, int role) const
{
    // Only DisplayRole is answered, so views get no alignment, colour or tooltip from this model.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_items.size())
        return {};
    const AsduItem& item = m_items.at(index.row());
    // Columns follow the order of m_headers: 0 to 5 are single bytes of the item, 6 its raw bytes,
    // 7 its decoded value.
    switch (index.column()) {
    case 0:
        return hexByte(item.group);
    case 1:
        return hexByte(item.entry);
    case 2:
        return hexByte(item.kod);
    case 3:
        return hexByte(item.gddType);
    case 4:
        return hexByte(item.gddSize);
    case 5:
        return hexByte(item.gddNumber);
    case 6:
        return IEC103MessageDispatcher::toHexString(item.data);
    case 7:
        return IEC103MessageDispatcher::decodeItemValues(item);
    default:
        return {};
    }
}

QVariant AsduModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return {};
}
