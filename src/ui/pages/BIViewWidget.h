#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ConnectionManager;
class DescRenameModel;
class IEC103MessageDispatcher;
class QTabWidget;
class QTableView;
class QTextCodec;
class QTimer;
class StatusGroupModel;

// The "bi" page: "BI DISPLAY" shows the binary input states, polled by
// general interrogation while the page is shown; "BI NAME" reads the names
// the device keeps for its binary inputs and writes new ones, in two steps,
// after the operation confirm code.
class BIViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 3000;
    static constexpr int kBusyTimeoutMs = 15000;
    // The tabs.
    static constexpr int kDisplayTab = 0;
    static constexpr int kNameTab = 1;
    // Bytes of a name field: English names are ASCII, others two bytes a letter.
    static constexpr int kEnglishFieldWidth = 10;
    static constexpr int kFieldWidth = 20;

    explicit BIViewWidget(QWidget* parent = nullptr, int pollIntervalMs = kPollIntervalMs);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    void setConnected(bool connected);
    void setPollingEnabled(bool enabled);
    bool isPollingEnabled() const { return m_polling; }

    QTabWidget* tabWidget() const { return m_tabWidget; }
    QTableView* displayView() const { return m_displayView; }
    QTableView* nameView() const { return m_nameView; }

    // The name as a field of width bytes: GB2312, cut at the last whole
    // character that fits, padded with blanks.
    static QByteArray nameField(const QString& name, int width);

public slots:
    void clearAllTable();
    void onUpdateData();
    void onYaoXinValueReady(QStringList indexes, QStringList values);
    void onSaveYaoXin();
    void onUploadKaiRuName();
    void onDownloadKaiRuName();
    void onDeviceLanguageReady();
    void onDeviceKaiRuNameReady(QStringList indexes, QStringList names);
    void onDeviceKaiRuNameDownloadCheckReady();
    void onDeviceKaiRuNameDownloadReady(bool success);
    bool checkUser(const QString& password);
    bool checkUser();

signals:
    void loading(QString message, int timeout = kBusyTimeoutMs);
    void progressLoading(QString message, int timeout = kBusyTimeoutMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(QString msg);

private:
    static QTextCodec* gb2312();

    void connectSignals();
    bool isConnectedOrWarn();
    bool refusedForChinese(int language);
    QByteArray buildWriteKaiRuNamesCommand(bool confirmStep) const;
    QWidget* createDisplayTab();
    QWidget* createNameTab();
    void send(const QByteArray& frame);

    QPointer<ConnectionManager> m_connectionManager;
    QString m_connectionId;
    QPointer<IEC103MessageDispatcher> m_dispatcher;
    bool m_connected = false;
    bool m_polling = false;
    QTabWidget* m_tabWidget = nullptr;
    QTableView* m_displayView = nullptr;
    QTableView* m_nameView = nullptr;
    StatusGroupModel* m_stateModel = nullptr;
    DescRenameModel* m_nameModel = nullptr;
    QTimer* m_pollTimer = nullptr;
    // Which flow the device language write belongs to: true upload, false download.
    bool m_nameUpload = true;
};
