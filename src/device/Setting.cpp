/*
 * Builds the debug texts of settings and setting groups, naming the type through a local lookup.
 */
#include "Setting.h"

#include "RecordText.h"

namespace {

// Codes outside the four SettingType values, such as 7, give an empty name, so the text ends in
// "type: ".
QString typeName(int type)
{
    switch (type) {
    case Setting::EnumType:
        return QStringLiteral("EnumType");
    case Setting::Integer:
        return QStringLiteral("Integer");
    case Setting::Float:
        return QStringLiteral("Float");
    case Setting::Bitmask:
        return QStringLiteral("Bitmask");
    default:
        return {};
    }
}

} // namespace

Setting::Setting(const QString& desc, const QString& unit, double value, double max, double min, double step, int ioa,
                 int type)
    : m_desc(desc)
    , m_unit(unit)
    , m_value(value)
    , m_max(max)
    , m_min(min)
    , m_step(step)
    , m_ioa(ioa)
    , m_type(type)
{
}

QString Setting::toString() const
{
    // The range prints lower end first, as [min, max], though the fields and the constructor keep
    // max before min. A setting with min 0 and max 10 reads "range: [0, 10]".
    return QStringLiteral("Setting(desc: %1, unit: %2, value: %3, range: [%4, %5], step: %6, ioa: %7, type: %8)")
        .arg(m_desc, m_unit, RecordText::number(m_value), RecordText::number(m_min), RecordText::number(m_max),
             RecordText::number(m_step), QString::number(m_ioa), typeName(m_type));
}

SettingsGroup::SettingsGroup(const QString& desc, quint16 groupId, bool idChangable, const QList<Setting>& settings)
    : m_desc(desc)
    , m_groupId(groupId)
    , m_idChangable(idChangable)
    , m_settings(settings)
{
}

QString SettingsGroup::toString() const
{
    // Unlike the report and status groups, this prints only the count, not each setting.
    return QStringLiteral("SettingsGroup(desc: %1, groupId: %2, idChangable: %3, settings count: %4)")
        .arg(m_desc, QString::number(m_groupId), RecordText::boolean(m_idChangable),
             QString::number(m_settings.size()));
}
