#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QSettings;

// The families "Application/Font" may name, in the font menu's order, shown
// translated in the main window's context; the first is the default.
constexpr const char* kFontFamilies[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Microsoft YaHei UI"),
    QT_TRANSLATE_NOOP("MainWindow", "SimSun"),
    QT_TRANSLATE_NOOP("MainWindow", "Arial"),
    QT_TRANSLATE_NOOP("MainWindow", "Tahoma"),
    QT_TRANSLATE_NOOP("MainWindow", "Courier New"),
};

// The one settings store of the process: "config.ini" (INI format) beside
// the executable. Every reader passes its own default. GUI thread only.
class SettingsManager : public QObject
{
    Q_OBJECT
public:
    static SettingsManager* instance();

    explicit SettingsManager(QObject* parent = nullptr);

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    void sync();
    void remove(const QString& key);
    void clear();

    // The two operation codes, read anew at every call, with their defaults.
    static QString confirmCode();
    static QString password();

    QString fileName() const;

private:
    QSettings* m_settings = nullptr;
};
