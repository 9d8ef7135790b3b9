#pragma once

#include <QObject>
#include <QString>

class XlsxReader;

// Loads the device template configuration into the program-wide tables of
// DeviceTemplates.h. GUI thread only.
class DeviceConfiguration : public QObject
{
    Q_OBJECT
public:
    explicit DeviceConfiguration(QObject* parent = nullptr);

    // The folder that holds "xlsx", the template workbooks' folder; the
    // executable's directory unless set.
    void setBaseDirectory(const QString& directory) { m_baseDirectory = directory; }
    QString baseDirectory() const;

    // Empties every table and restores the defaults; G_controlWordSheets is
    // constant.
    static void clearTemplates();
    // The template workbook for the device, or an empty text. The model is a
    // text from the device and names a folder; one that is not a valid
    // folder name finds nothing.
    QString findConfigFile(const QString& deviceModel, const QString& version, const QString& language) const;
    // Adds what the workbook holds to the tables; expects clearTemplates to
    // have run before.
    void loadFromXlsx(const QString& path);
    void dumpTemplates() const;

signals:
    void progressUpdated(int percent);
    void loadConfigFileError(QString filePath);

private:
    static void readMainSheet(const XlsxReader& workbook);
    static void readControlWordSheets(XlsxReader& workbook);
    static void readNfSheet(XlsxReader& workbook);
    static void readGeneralSheet(XlsxReader& workbook);

    QString m_baseDirectory;
};
