#pragma once

#include "Report.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class BoolTextDelegate;
class ConnectionManager;
class IEC103MessageDispatcher;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;
class ReportGroupModel;

// The "report" page: trip, supervision, SOE reports and operation records,
// one tab each, read from the device a page of 100 at a time, saved as a
// workbook, and cleared on the device after the password.
class ReportViewWidget : public QWidget
{
    Q_OBJECT
public:
    // Reports per device page.
    static constexpr int kPageSize = 100;
    // The page index travels as one byte: page 256 is the last one.
    static constexpr int kLastPage = 256;
    static constexpr int kBusyTimeoutMs = 15000;

    explicit ReportViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    void setConnected(bool connected);

    // The tab of a report type, for the main window and the tests.
    QTableView* tableView(Report::ReportType type) const;
    int currentPage(Report::ReportType type) const;

public slots:
    void clearAllTable();
    void onUploadReport(Report::ReportType type);
    void onSaveReport(Report::ReportType type);
    void onPrevReport(Report::ReportType type);
    void onNextReport(Report::ReportType type);
    void onClearReport();

signals:
    void loading(QString message, int timeout = kBusyTimeoutMs);
    void progressLoading(QString message, int timeout = kBusyTimeoutMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(QString msg);

private slots:
    void onReportCheckPageReady();
    void onReportReady(uchar type, QStringList nameIdx, QStringList status, QStringList absoluteTime,
                       QStringList relativeTime, QStringList phases, QStringList values, QStringList units);
    void onReportClearAllReady(bool success);

private:
    static constexpr int kTypeCount = 4;

    // The widgets and state of one report type's tab.
    struct ReportTab
    {
        QTableView* view = nullptr;
        ReportGroupModel* model = nullptr;
        QToolButton* prevButton = nullptr;
        QToolButton* nextButton = nullptr;
        QLabel* pageLabel = nullptr;
        int page = 1;
    };

    static bool isReportType(int type) { return type >= Report::Trip && type <= Report::Operation; }
    static QString typeName(Report::ReportType type);

    static ReportGroup reportGroup(Report::ReportType type, const QStringList& nameIdx, const QStringList& status,
                                   const QStringList& absoluteTime, const QStringList& relativeTime,
                                   const QStringList& phases, const QStringList& values, const QStringList& units);

    QWidget* createReportTab(Report::ReportType type);
    void connectSignals();
    bool isConnectedOrWarn();
    bool checkUser(const QString& code);
    void requestPage(Report::ReportType type, uchar pageIndex);
    void updatePageControls();
    void clearReportTable(Report::ReportType type);
    void send(const QByteArray& frame);
    ReportTab& tab(Report::ReportType type) { return m_tabs[type - 1]; }
    const ReportTab& tab(Report::ReportType type) const { return m_tabs[type - 1]; }

    QPointer<ConnectionManager> m_connectionManager;
    QString m_connectionId;
    QPointer<IEC103MessageDispatcher> m_dispatcher;
    bool m_connected = false;
    QTabWidget* m_tabWidget = nullptr;
    BoolTextDelegate* m_statusDelegate = nullptr;
    ReportTab m_tabs[kTypeCount];
};
