#pragma once

#include <QByteArray>
#include <QColor>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <deque>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QPlainTextEdit;
class QToolBar;

// One stored frame record.
struct LogEntry
{
    QString html; // the record's block as generateHtml built it
    bool sent = false;
    // What the view draws the same block from, without parsing the html.
    QString header;
    QByteArray data;
    QVector<int> highlights; // ascending, each inside data
};

// The frame log of one transport: one coloured record per frame, with a
// header of time, byte count and direction. Records beyond the maximum
// push out the oldest one.
//
// The view is a QPlainTextEdit, one block per record: its layout is lazy,
// so dropping the oldest block at the cap costs the same at any length.
class LogWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultMaximumRecords = 100000;

    explicit LogWidget(QWidget* parent = nullptr, int maximumRecords = kDefaultMaximumRecords);
    ~LogWidget() override;

    // Adds one frame; highlight positions are byte offsets shown in red.
    void appendLog(const QByteArray& data, bool sent, const QSet<int>& highlightPositions = QSet<int>());

    int recordCount() const { return int(m_records.size()); }
    int maximumRecords() const { return m_maximumRecords; }
    QPlainTextEdit* logView() const { return m_logView; }

signals:
    void newParseRequest(QByteArray data);

public slots:
    void zoomIn();
    void zoomOut();
    void saveLog();
    void saveHtml();
    void clearLog();
    void filterAll();
    void filterSend();
    void filterRecv();
    void updateLogView();
    QString generateHtml(const QString& prefix, const QByteArray& data, const QColor& bgColor,
                         const QSet<int>& highlightPositions);
    void updateLogCountLabel();
    bool shouldDisplay(bool isSend);
    void copySelectedText();
    void parseSelectedText();
    void scrollToTop();
    void scrollToBottom();

private slots:
    void onContextMenuRequested(const QPoint& pos);

private:
    void appendToView(const LogEntry& entry);
    void removeFirstRecordFromView(bool keepShownLines);
    void scrollToNewest();
    QString askSavePath(const QString& caption, const QString& filter);
    void saveAndOfferFolder(const QString& path, const QByteArray& contents);

    QPlainTextEdit* m_logView = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    QAction* m_saveTextAction = nullptr;
    QAction* m_exportHtmlAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_autoScrollAction = nullptr;
    QAction* m_scrollTopAction = nullptr;
    QAction* m_scrollBottomAction = nullptr;
    QLabel* m_countLabel = nullptr;
    QActionGroup* m_filterGroup = nullptr;
    QAction* m_allAction = nullptr;
    QAction* m_sentOnlyAction = nullptr;
    QAction* m_receivedOnlyAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_parseAction = nullptr;
    std::deque<std::unique_ptr<LogEntry>> m_records;
    int m_filterMode = 0;
    int m_maximumRecords = kDefaultMaximumRecords;
};
