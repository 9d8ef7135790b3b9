#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTabWidget;
class WholeFileWriter;
struct FaultRecord;

// The "dfr" page: one tab per fault record. It lists the records of the
// device, uploads the one picked through the disturbance-data transfer,
// stores it as a COMTRADE triple and shows stored records as waveforms.
// The upload is a chain of engine answers, each sending the next request;
// only the busy display's time-out bounds it.
class DFRViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBusyTimeoutMs = 15000;
    static constexpr int kRecordTimeoutMs = 600000;
    static constexpr uchar kDcParameterGroup = 80;

    explicit DFRViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // A link that went away also ends the busy display of an upload.
    void setConnected(bool connected);
    void connectSignals();
    bool isConnectedOrWarn();

    void addEmptyTab();
    // The tab's old widget is deleted later: the action that led here may
    // belong to it.
    void replaceTab(int index, QWidget* widget, const QString& label);

    // The collected record as a COMTRADE triple, written whole or not at
    // all, then opened in the current tab.
    void saveWaveFiles();
    QString writeCfg();
    QString writeDat();
    QString writeHdr();
    // One file written whole (see WholeFileWriter); false when it could not
    // be opened or written.
    bool writeFile(const QString& path, const QString& text, bool append);
    static QString phaseOfChannel(const QString& name);

    void loadComtrade(const QString& cfgPath);

public slots:
    void onUpload();
    void onOpen();
    void onTabCloseRequested(int index);
    void onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes);
    void onFaultRecordSelectionReady(uchar TOV, ushort FAN, ushort NOF, ushort NOC, ushort NOE, ushort INT,
                                     uchar hour, uchar minute, ushort msecond);
    void onFaultRecordDigitalChannelValueRequestReady();
    void onFaultRecordDigitalChannelOriginalValueReady(const QStringList& originalStates);
    void onFaultRecordDigitalChannelModifiedValueReady(const QStringList& waveIds, const QStringList& digitalIds,
                                                       const QStringList& newStates);
    void onFaultRecordDigitalChannelValueReady();
    void onFaultRecordAnalogChannelValueRequestReady(float fFull1, float fFull2, float cc2);
    void onFaultRecordAnalogChannelNewArrivedValueReady(const QStringList& values);
    void onFaultRecordAnalogChannelValueReady();
    void onFaultRecordAnalogChannelNameReady(const QStringList& channelNames);
    void onFaultRecordDigitalChannelNameReady(const QStringList& channelNames);
    void onSettingGroupCheckReady(uchar group);
    void onSettingValueReady(uchar group, const QStringList& indexes, const QStringList& values);

signals:
    void loading(const QString& message, int timeout = kBusyTimeoutMs);
    void progressLoading(const QString& message, int timeout = kBusyTimeoutMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    QWidget* createEmptyTab();
    void send(const QByteArray& frame);
    void showInvalidRecord();
    void showSaveError();
    bool hasAnalogValues() const;
    FaultRecord collectedRecord() const;
    bool writeWhole(WholeFileWriter& file, const QByteArray& bytes);
    // The .dat's bytes; fills digitalChannelValues.
    QByteArray datBytes();

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    QTabWidget* tabWidget = nullptr;
    int faultNumber = 0;
    QString faultTime;
    uchar faultHour = 0;
    uchar faultMinute = 0;
    ushort faultMsecond = 0;
    ushort channelCount = 0;
    ushort sampleInterval = 0;
    QStringList digitalChannelOriginalValues;
    QStringList waveIds;
    QStringList digitalIds;
    QStringList newStates;
    int currentChannel = 1;
    QList<float> channelFactors;
    QList<QStringList> analogChannelValues;
    QList<QStringList> digitalChannelValues;
    QStringList analogChannelNames;
    QStringList digitalChannelNames;
    QMap<QString, QString> dcParameters;
};
