#pragma once

#include <QFile>
#include <QString>
#include <QWidget>

#include <memory>

class KeywordHighlighter;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTextDecoder;
class QTimer;
class QToolBar;

// Shows the program's log file and follows it like a tail: the whole file
// once, then every refresh interval what was written since. When the log is
// moved aside and a new file takes its path, the rest of the old file is
// read and then the new one from its start; a new file that does not open
// yet is tried again at the next refresh.
class LogViewerWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshInterval = 3000; // ms

    explicit LogViewerWidget(QWidget* parent = nullptr, int refreshIntervalMs = kRefreshInterval);
    ~LogViewerWidget() override;

    void openLog(const QString& filePath);
    void clearView();
    void showContextMenu();

    QPlainTextEdit* textView() const { return m_textView; }
    QTimer* refreshTimer() const { return m_refreshTimer; }

public slots:
    void refreshLog();
    void toggleRefresh();

protected:
    // Opens a file of the log for reading: the one open every file of the
    // log goes through (a test makes it fail).
    virtual bool openForReading(QFile& file);

private:
    // The file at the log's path, open for reading, with a fresh decoder
    // and the read position at its start; false leaves everything as it was.
    bool openAtPath(const QString& filePath);
    bool readNewText();
    bool pathHoldsOpenFile() const;
    void moveCursorToEnd();
    void zoomBy(int steps);

    QPlainTextEdit* m_textView = nullptr;
    QTimer* m_refreshTimer = nullptr;
    // Always a file object; open after a successful openLog.
    std::unique_ptr<QFile> m_logFile;
    qint64 m_readPosition = 0;
    QMenu* m_contextMenu = nullptr;
    QAction* m_pauseAction = nullptr;
    QAction* m_clearViewAction = nullptr;
    bool m_autoScroll = true;

    QToolBar* m_toolBar = nullptr;
    QAction* m_autoScrollAction = nullptr;
    KeywordHighlighter* m_highlighter = nullptr;
    // Keeps a character cut by the end of one read for the next.
    std::unique_ptr<QTextDecoder> m_decoder;
    int m_refreshInterval = kRefreshInterval;
};
