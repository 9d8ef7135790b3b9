#pragma once

#include "Setting.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QVariant>

// A New Value kept as the text it came as, when that names no number its
// row can take (a workbook cell such as "-3" in an enumeration row).
struct InvalidNewValue
{
    QString text;
};
Q_DECLARE_METATYPE(InvalidNewValue)

// One row of the settings table: the setting as uploaded and the value the
// user (or a control-word editor) gave it. An invalid new value means none.
struct SettingItem
{
    Setting setting;
    QVariant newValue;
};

// One setting group in six columns: Name, Value, New Value, Unit, Precision,
// Value Range. Only New Value is editable; it turns red outside the
// setting's range or when it names no finite number or is an
// InvalidNewValue (shown as it stands), and yellow when it differs from the
// uploaded value.
class SettingsGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        NameColumn = 0,
        ValueColumn = 1,
        NewValueColumn = 2,
        UnitColumn = 3,
        PrecisionColumn = 4,
        RangeColumn = 5,
        ColumnCount = 6,
    };

    explicit SettingsGroupModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stores the value unchanged in the New Value column; no range check.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void clear();
    // Every new value starts as the uploaded value.
    void setSettingsGroup(const SettingsGroup& group);
    // Units starting with one of these keys show no unit text.
    void setExtendedControlWordKeys(const QStringList& keys) { m_extendedControlWordKeys = keys; }

    // The settings as uploaded, in row order.
    SettingsGroup settingsGroup() const;
    // Every setting with its new value as its value (0 for none).
    SettingsGroup modifiedSettingsGroup() const;
    QModelIndex firstModifiedIndex() const;
    // Whether the row's New Value differs from its value, as for
    // firstModifiedIndex; false for a row out of range.
    bool isRowModified(int row) const;
    QModelIndex firstOutOfRangeIndex() const;

private:
    bool isCell(const QModelIndex& index) const;
    QVariant displayData(const SettingItem& item, int column) const;
    QVariant backgroundData(const SettingItem& item) const;
    QString numberText(double value, double step) const;
    QString unitText(const QString& unit) const;
    bool isModified(const SettingItem& item) const;
    QString enumText(const QString& key, int value) const;

    QStringList m_extendedControlWordKeys;
    QList<SettingItem> m_items;
    QLocale m_locale;
};
