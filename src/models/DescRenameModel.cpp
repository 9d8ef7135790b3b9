/*
 * Keeps two parallel lists, the current names and the user's new names, shown as two columns; only
 * the new-name column can be edited. Each row's background is recomputed from m_nameRule, which
 * allows 1 to 10 of the permitted characters. validateNewNames uses the same character set with a
 * separate length check, so it can report which rule failed.
 */
#include "DescRenameModel.h"

#include <QBrush>

namespace {

enum Column { NameColumn, NewNameColumn, ColumnCount };

// The characters the device takes in a name: Latin and Cyrillic letters,
// digits, white space and some punctuation.
QString nameRule(const QString& count)
{
    // The count text becomes the quantifier of the character class. "{1,10}" gives a rule that
    // also limits the length; "+" gives one that only requires at least one character.
    return QStringLiteral("^[a-zA-Zа-яА-Я0-9Ёё\\s!@#%&*()_+\\-=;':\",.<>?]%1$").arg(count);
}

} // namespace

DescRenameModel::DescRenameModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_nameRule(nameRule(QStringLiteral("{1,10}")))
{
}

void DescRenameModel::setNames(const QStringList& names)
{
    beginResetModel();
    m_names = names;
    m_newNames = names;
    endResetModel();
}

void DescRenameModel::clear()
{
    beginResetModel();
    m_names.clear();
    m_newNames.clear();
    endResetModel();
}

bool DescRenameModel::validateNewNames(bool* tooLong) const
{
    // Built once for all calls. Length is checked before characters, so a name that is both too
    // long and has wrong characters counts as too long.
    static const QRegularExpression characters(nameRule(QStringLiteral("+")));
    for (const QString& name : m_newNames) {
        if (name.size() > kMaxNameLength) {
            if (tooLong)
                *tooLong = true;
            return false;
        }
        if (!characters.match(name).hasMatch()) {
            if (tooLong)
                *tooLong = false;
            return false;
        }
    }
    return true;
}

int DescRenameModel::rowCount(const QModelIndex&) const
{
    return m_names.size();
}

int DescRenameModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DescRenameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == NameColumn)
            return m_names.at(row);
        if (index.column() == NewNameColumn)
            return m_newNames.at(row);
        return {};
    case Qt::BackgroundRole:
        if (index.column() != NewNameColumn)
            return {};
        // The red check comes first, so a changed new name that breaks the rule, including an
        // empty one, is red rather than yellow.
        if (!m_nameRule.match(m_newNames.at(row)).hasMatch())
            return QBrush(Qt::red);
        if (m_newNames.at(row) != m_names.at(row))
            return QBrush(Qt::yellow);
        return {};
    default:
        return {};
    }
}

bool DescRenameModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != NewNameColumn
        || index.row() >= m_newNames.size())
        return false;
    m_newNames[index.row()] = value.toString();
    // The background role is signalled along with the display role because the colour depends on
    // the text just set.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::BackgroundRole});
    return true;
}

QVariant DescRenameModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    switch (section) {
    case NameColumn: return tr("Name");
    case NewNameColumn: return tr("New Name");
    default: return {};
    }
}

Qt::ItemFlags DescRenameModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // New names are editable but not selectable; the original names are selectable but cannot be
    // changed.
    if (index.column() == NewNameColumn)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
