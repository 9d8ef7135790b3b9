/*
 * Shows one settings group as a six-column table where each row pairs the uploaded Setting with a
 * New Value that only setSettingsGroup and setData change. setSettingsGroup resets every row with
 * New Value equal to the uploaded value. backgroundData then colours New Value from its validity,
 * the setting's range and the uploaded value. flags, firstOutOfRangeIndex, firstModifiedIndex and
 * modifiedSettingsGroup all read that same New Value. Text for enumerations, bitmasks and numbers
 * comes from enumText, hexText and numberText, using the setting's unit and step.
 */
#include "SettingsGroupModel.h"

#include "DeviceTemplates.h"
#include "NumberConversion.h"
#include "ZevoResources.h"

#include <QColor>
#include <QIcon>

#include <cmath>
#include <limits>

using NumberConversion::toFloat;
using NumberConversion::toInt;
using NumberConversion::variantToFloat;
using NumberConversion::variantToInt;

namespace {

// Units of control-word rows: their keyword is not a unit to show.
const QStringList kControlWordUnits{QStringLiteral("BI"), QStringLiteral("BO"), QStringLiteral("LED"),
                                    QStringLiteral("FUNC"), QStringLiteral("COMM")};

// Gives upper-case hex zero-padded to four digits, so 255 gives 00FF; a value needing more digits
// keeps them all, because the width is only a minimum.
QString hexText(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Matches on the upper-cased unit, so case does not matter: BI, FUNC and COMM match whole, BO
// matches whole or any unit starting with DO, and any unit containing LED matches. Every other
// unit gets an empty path, which data() turns into no decoration.
QString controlWordIcon(const QString& unit)
{
    const QString u = unit.toUpper();
    if (u == QLatin1String("BI"))
        return QStringLiteral(":/icon/word-bi.png");
    if (u == QLatin1String("BO") || u.startsWith(QLatin1String("DO")))
        return QStringLiteral(":/icon/word-bo.png");
    if (u.contains(QLatin1String("LED")))
        return QStringLiteral(":/icon/word-led.png");
    if (u == QLatin1String("FUNC"))
        return QStringLiteral(":/icon/word-func.png");
    if (u == QLatin1String("COMM"))
        return QStringLiteral(":/icon/word-comm.png");
    return {};
}

QVariant alignment(int column)
{
    switch (column) {
    case SettingsGroupModel::NameColumn:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SettingsGroupModel::UnitColumn:
    case SettingsGroupModel::RangeColumn:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// A new value that names no finite number: a text that does not convert
// (a workbook cell), NaN, an infinity, or a text kept as invalid.
bool isInvalidNewValue(const QVariant& value)
{
    if (!value.isValid())
        return false;
    if (value.userType() == qMetaTypeId<InvalidNewValue>())
        return true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return !ok || !std::isfinite(number);
}

bool isMarked(const QVariant& background)
{
    if (!background.canConvert<QColor>())
        return false;
    const QColor colour = qvariant_cast<QColor>(background);
    return colour == QColor(Qt::red) || colour == QColor(Qt::yellow);
}

} // namespace

SettingsGroupModel::SettingsGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    initZevoResources();
}

int SettingsGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int SettingsGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SettingsGroupModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return {};
    const SettingItem& item = m_items.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayData(item, column);
    case Qt::DecorationRole: {
        if (column != NameColumn)
            return {};
        const QString icon = controlWordIcon(item.setting.unit());
        return icon.isEmpty() ? QVariant() : QVariant(QIcon(icon));
    }
    case Qt::TextAlignmentRole:
        return alignment(column);
    case Qt::BackgroundRole:
        return column == NewValueColumn ? backgroundData(item) : QVariant();
    case Qt::UserRole:
        return QVariant::fromValue(item.setting);
    default:
        return {};
    }
}

bool SettingsGroupModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isCell(index) || role != Qt::EditRole || index.column() != NewValueColumn)
        return false;
    // Any value is stored, even a non-numeric text. Its validity shows only through the colour, so
    // the background role is signalled along with the display role.
    m_items[index.row()].newValue = value;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::BackgroundRole});
    return true;
}

QVariant SettingsGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The largest section has no row number that fits an int.
    if (orientation == Qt::Vertical)
        return section < std::numeric_limits<int>::max() ? QVariant(section + 1) : QVariant();
    switch (section) {
    case NameColumn:
        return tr("Name");
    case ValueColumn:
        return tr("Value");
    case NewValueColumn:
        return tr("New Value");
    case UnitColumn:
        return tr("Unit");
    case PrecisionColumn:
        return tr("Precision");
    case RangeColumn:
        return tr("Value Range");
    default:
        return {};
    }
}

Qt::ItemFlags SettingsGroupModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    if (index.column() != NewValueColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A marked cell is not selectable, so the selection never hides its colour.
    if (isMarked(backgroundData(m_items.at(index.row()))))
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

void SettingsGroupModel::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void SettingsGroupModel::setSettingsGroup(const SettingsGroup& group)
{
    beginResetModel();
    m_items.clear();
    const QList<Setting> settings = group.settings();
    m_items.reserve(settings.size());
    for (const Setting& setting : settings)
        m_items.append({setting, QVariant(setting.value())});
    endResetModel();
}

SettingsGroup SettingsGroupModel::settingsGroup() const
{
    SettingsGroup group;
    for (const SettingItem& item : m_items)
        group.append(item.setting);
    return group;
}

SettingsGroup SettingsGroupModel::modifiedSettingsGroup() const
{
    SettingsGroup group;
    for (const SettingItem& item : m_items) {
        Setting setting = item.setting;
        // A row with no new value is written as 0, not as its uploaded value.
        setting.setValue(item.newValue.isValid() ? item.newValue.toDouble() : 0.0);
        group.append(setting);
    }
    return group;
}

QModelIndex SettingsGroupModel::firstModifiedIndex() const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (isModified(m_items.at(row)))
            return index(row, NewValueColumn);
    }
    return {};
}

bool SettingsGroupModel::isRowModified(int row) const
{
    return row >= 0 && row < m_items.size() && isModified(m_items.at(row));
}

QModelIndex SettingsGroupModel::firstOutOfRangeIndex() const
{
    for (int row = 0; row < m_items.size(); ++row) {
        const QModelIndex cell = index(row, NewValueColumn);
        // Reads the colour through data(), so it finds the first red cell as shown. Red covers a
        // number outside the range as well as a value that is no finite number.
        const QVariant background = data(cell, Qt::BackgroundRole);
        if (background.canConvert<QColor>() && qvariant_cast<QColor>(background) == QColor(Qt::red))
            return cell;
    }
    return {};
}

bool SettingsGroupModel::isCell(const QModelIndex& index) const
{
    // isValid already rules out negative rows and columns; the model check rejects an index from
    // another model whose numbers happen to fit.
    return index.isValid() && index.model() == this && index.row() < m_items.size()
        && index.column() < ColumnCount;
}

QVariant SettingsGroupModel::displayData(const SettingItem& item, int column) const
{
    const Setting& s = item.setting;
    switch (column) {
    case NameColumn:
        return s.desc();
    case ValueColumn:
        if (std::isnan(s.value()))
            return QStringLiteral("-");
        if (s.type() == Setting::EnumType)
            return enumText(s.unit(), toInt(s.value()));
        if (s.type() == Setting::Bitmask)
            return hexText(toInt(s.value()));
        return numberText(s.value(), s.step());
    case NewValueColumn: {
        if (!item.newValue.isValid())
            return QString();
        // An InvalidNewValue shows its kept text, and any other non-finite value shows its own
        // string, so the user sees what was entered; only finite numbers are formatted by type.
        if (item.newValue.userType() == qMetaTypeId<InvalidNewValue>())
            return item.newValue.value<InvalidNewValue>().text;
        if (isInvalidNewValue(item.newValue))
            return item.newValue.toString();
        if (s.type() == Setting::EnumType)
            return enumText(s.unit(), variantToInt(item.newValue));
        const double v = item.newValue.toDouble();
        if (s.type() == Setting::Bitmask)
            return hexText(toInt(v));
        return numberText(v, s.step());
    }
    case UnitColumn:
        return unitText(s.unit());
    case PrecisionColumn:
        // Precision is ten to the power of minus step: a step of 2 shows 0.01, and a step of 0 or
        // below shows 1.
        if (s.step() > 0)
            return numberText(std::pow(10.0, -s.step()), s.step());
        return numberText(1.0, 0.0);
    case RangeColumn:
        if (s.type() == Setting::Bitmask)
            return QStringLiteral("[%1, %2]").arg(hexText(toInt(s.min())), hexText(toInt(s.max()))).toUpper();
        return QStringLiteral("[%1, %2]").arg(numberText(s.min(), s.step()), numberText(s.max(), s.step()));
    default:
        return {};
    }
}

QVariant SettingsGroupModel::backgroundData(const SettingItem& item) const
{
    if (!item.newValue.isValid())
        return {};
    if (isInvalidNewValue(item.newValue))
        return QColor(Qt::red);
    // The checks run in order, so an out-of-range value is red even when it equals the uploaded
    // value. Only an in-range value can be clear or yellow: with min 0, max 10 and uploaded 5, a
    // new 5 is clear, 7 is yellow and 12 is red, all compared as floats.
    const float value = variantToFloat(item.newValue);
    if (value < toFloat(item.setting.min()) || value > toFloat(item.setting.max()))
        return QColor(Qt::red);
    if (value == toFloat(item.setting.value()))
        return {};
    return QColor(Qt::yellow);
}

QString SettingsGroupModel::numberText(double value, double step) const
{
    // Fixed-point in m_locale with the digits decimals(step) gives after the point, and with group
    // separators removed, so 1234 never shows as 1,234.
    return m_locale.toString(value, 'f', NumberConversion::decimals(step)).remove(m_locale.groupSeparator());
}

QString SettingsGroupModel::unitText(const QString& unit) const
{
    // Each '@' becomes a degree sign, so "@C" shows as "°C"; the keyword tests below run on the
    // replaced text.
    const QString text = QString(unit).replace(QLatin1Char('@'), QStringLiteral("\u00B0"));
    if (kControlWordUnits.contains(text) || text.startsWith(QLatin1String("NF")))
        return QString();
    for (const QString& key : m_extendedControlWordKeys) {
        if (text.startsWith(key))
            return QString();
    }
    return text;
}

bool SettingsGroupModel::isModified(const SettingItem& item) const
{
    if (!item.newValue.isValid())
        return false;
    if (isInvalidNewValue(item.newValue))
        return true;
    const float value = toFloat(item.setting.value());
    // Bitmasks compare as whole integers. Other types use qFuzzyCompare shifted by 1, because
    // qFuzzyCompare cannot compare against 0.0. Unlike backgroundData, which needs exact float
    // equality to clear the colour, this allows a relative tolerance.
    if (item.setting.type() == Setting::Bitmask)
        return variantToInt(item.newValue) != toInt(value);
    return !qFuzzyCompare(value + 1.0f, variantToFloat(item.newValue) + 1.0f);
}

QString SettingsGroupModel::enumText(const QString& key, int value) const
{
    // Options in the unit's G_nfMaps list have the form "number:text", and the first whose number
    // equals the value is returned whole; for example, value 3 with option "3:text" shows
    // "3:text". An option with a second colon or a non-numeric number never matches, and with no
    // list or no match the bare number is shown.
    const auto options = G_nfMaps.constFind(key);
    if (options != G_nfMaps.constEnd()) {
        for (const QString& option : *options) {
            const QStringList parts = option.split(QLatin1Char(':'), Qt::KeepEmptyParts);
            bool ok = false;
            if (parts.size() == 2 && parts.at(0).toInt(&ok, 10) == value && ok)
                return option;
        }
    }
    return QString::number(value);
}
