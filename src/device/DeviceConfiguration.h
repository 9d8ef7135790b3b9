#pragma once

#include "ConnectionManager.h"
#include "DeviceTemplates.h"
#include "IEC103MessageDispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTimer;
class XlsxReader;

// The waits of the template upload.
struct TemplateUploadTimes
{
    // From load to the first request of the upload.
    int startDelayMs = 2000;
    // From the protection units until the measured-value names arrive.
    int measuredNamesMs = 4000;
    // After each report-name segment: the last one ends the upload.
    int reportSegmentMs = 3000;
    // Every other step; a device that stays silent there still ends the
    // upload, and the pages get back to polling.
    int stepMs = 5000;
};

// Loads the device template configuration into the program-wide tables of
// DeviceTemplates.h: first from the template workbook, then from the name
// lists the device uploads, in a chain of requests where each answer sends
// the next. GUI thread only.
class DeviceConfiguration : public QObject
{
    Q_OBJECT
public:
    using UploadTimes = TemplateUploadTimes;

    static constexpr uchar kFirstReportGroup = 0xE1;

    explicit DeviceConfiguration(QObject* parent = nullptr, const UploadTimes& times = UploadTimes());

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

    // Neither is owned. Given before every load.
    void setConnection(ConnectionManager* manager, const QString& connectionId);
    void setDispatcher(IEC103MessageDispatcher* dispatcher);

    // Clears the tables, reads the workbook for the device and, startDelayMs
    // later, starts the upload. A load while an upload runs ends that upload
    // first: nothing of it reaches the tables any more.
    void load(const QString& deviceModel, const QString& version, const QString& language);
    void setupConnections();
    void startUpload();

    // The upload chain, one step per answer; connected to the engine while
    // an upload runs. Each acts only on the answer its chain waits for.
    void onProtectNameReady(const QStringList& indexes, const QStringList& values);
    void onProtectUnitReady(const QStringList& indexes, const QStringList& values);
    void onYaoCeNameReady(const QStringList& names);
    void onYaoCeFactorReady(const QStringList& factors);
    void onYaoCeUnitReady(const QStringList& units);
    void onYaoXinNameReady(const QStringList& names);
    void onYaoKongNameReady(const QStringList& indexes, const QStringList& names);
    void onPulseNameReady(const QStringList& names);
    void onPulseFactorReady(const QStringList& factors);
    void onPulseUnitReady(const QStringList& units);
    void onReportNameReady(const QStringList& names);
    // Ends the upload: progress 100, deviceConfigurationReady, the dump, and
    // no more connections from the engine.
    void onUploadTimeout();

    // The binary output pairs from the entry numbers and names the device
    // sent: entry n takes the name sent for n, pair k entries 2k+1 and 2k+2.
    static QList<Relay> relayPairs(const QStringList& indexes, const QStringList& names);

signals:
    void progressUpdated(int percent);
    void deviceConfigurationReady();
    void loadConfigFileError(QString filePath);

private:
    // The answer the upload waits for.
    enum class Step {
        None,
        ProtectNames,
        ProtectUnits,
        YaoCeNames,
        YaoCeFactors,
        YaoCeUnits,
        YaoXinNames,
        YaoKongNames,
        PulseNames,
        PulseFactors,
        PulseUnits,
        ReportNames,
    };

    // Sends the request whose answer the upload waits for next. The upload
    // timer, when given a time, bounds the wait; otherwise stepMs does.
    void request(Step next, const QByteArray& frame, int uploadTimerMs = 0);
    bool accepts(Step step) const { return m_step == step && m_dispatcher; }
    void onStepTimeout();
    void stopUpload();

    static void readMainSheet(const XlsxReader& workbook);
    static void readControlWordSheets(XlsxReader& workbook);
    static void readNfSheet(XlsxReader& workbook);
    static void readGeneralSheet(XlsxReader& workbook);

    QString m_baseDirectory;
    UploadTimes m_times;

    QPointer<ConnectionManager> m_connectionManager;
    QString m_connectionId;
    QPointer<IEC103MessageDispatcher> m_dispatcher;
    // The generic data group of the report-name segment requested last.
    uchar m_reportGroup = kFirstReportGroup;
    QTimer* m_uploadTimer = nullptr;
    QTimer* m_startTimer = nullptr;
    QTimer* m_stepTimer = nullptr;
    Step m_step = Step::None;
};
