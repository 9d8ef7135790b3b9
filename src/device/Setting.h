#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One setting of a setting group. The upper end of the range is stored
// before the lower end, in the fields and in the full constructor.
class Setting
{
public:
    enum SettingType {
        EnumType = 0, // the value picks an option of G_nfMaps[unit]
        Integer = 1,
        Float = 2, // step decimal places
        Bitmask = 3, // a 16-bit control word
    };

    Setting() = default;
    Setting(const QString& desc, const QString& unit, double value, double max, double min, double step, int ioa,
            int type);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    // For an enumerated setting the key of its option list, for a
    // control-word row the control-word keyword.
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double max() const { return m_max; }
    void setMax(double max) { m_max = max; }
    double min() const { return m_min; }
    void setMin(double min) { m_min = min; }
    // The number of decimal places.
    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    int ioa() const { return m_ioa; }
    void setIoa(int ioa) { m_ioa = ioa; }
    // A SettingType, kept as the int the device gave.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    QString toString() const;

private:
    QString m_desc;
    QString m_unit;
    double m_value = 0.0;
    double m_max = 0.0;
    double m_min = 0.0;
    double m_step = 1.0;
    int m_ioa = 0;
    int m_type = Float;
};

// Travels in item-model roles; registered with the meta-type system on
// first use.
Q_DECLARE_TYPEINFO(Setting, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Setting)

class SettingsGroup
{
public:
    SettingsGroup() = default;
    SettingsGroup(const QString& desc, quint16 groupId, bool idChangable, const QList<Setting>& settings);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    quint16 groupId() const { return m_groupId; }
    void setGroupId(quint16 groupId) { m_groupId = groupId; }
    bool idChangable() const { return m_idChangable; }
    void setIdChangable(bool idChangable) { m_idChangable = idChangable; }
    QList<Setting> settings() const { return m_settings; }
    void setSettings(const QList<Setting>& settings) { m_settings = settings; }
    void append(const Setting& setting) { m_settings.append(setting); }

    QString toString() const;

private:
    QString m_desc;
    quint16 m_groupId = 0;
    bool m_idChangable = false;
    QList<Setting> m_settings;
};
