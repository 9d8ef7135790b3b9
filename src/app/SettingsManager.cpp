/*
 * Wraps one QSettings on "config.ini" in the executable's directory behind a process-wide
 * instance; every accessor forwards straight to it.
 */
#include "SettingsManager.h"

#include <QCoreApplication>
#include <QSettings>

SettingsManager* SettingsManager::instance()
{
    // Built on the first call and lives until exit, without a parent.
    static SettingsManager store;
    return &store;
}

SettingsManager::SettingsManager(QObject* parent)
    : QObject(parent)
    , m_settings(new QSettings(QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini"),
                               QSettings::IniFormat, this))
{
}

QVariant SettingsManager::value(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

void SettingsManager::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

void SettingsManager::sync()
{
    m_settings->sync();
}

void SettingsManager::remove(const QString& key)
{
    m_settings->remove(key);
}

void SettingsManager::clear()
{
    m_settings->clear();
}

// Both operation codes are read through the instance at each call and fall back to fixed defaults
// when the key is missing.
QString SettingsManager::confirmCode()
{
    return instance()->value(QStringLiteral("Security/ConfirmCode"), QStringLiteral("37")).toString();
}

QString SettingsManager::password()
{
    return instance()->value(QStringLiteral("Security/Password"), QStringLiteral("71")).toString();
}

QString SettingsManager::fileName() const
{
    return m_settings->fileName();
}
