/*
 * Follows a log file. openLog reads it whole into a read-only view, then a timer calls refreshLog,
 * which seeks to the saved read position and appends only what was added since. m_readPosition and
 * m_decoder carry state from one read to the next, and openAtPath replaces them together with the
 * file whenever one opens. A move of the log is found by comparing the open file with what its
 * path now names, and the old file is read out before the switch. The toolbar and menu actions
 * change only the view, the auto-scroll flag and the timer, never the file or its read position.
 */
#include "LogViewerWidget.h"

#include "AutoCloseDialog.h"
#include "KeywordHighlighter.h"
#include "ZevoResources.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCodec>
#include <QTextDecoder>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// m_logFile starts as an unopened QFile, so openLog and refreshLog can call it before any log was
// opened; m_decoder stays null until openAtPath succeeds.
LogViewerWidget::LogViewerWidget(QWidget* parent, int refreshIntervalMs)
    : QWidget(parent)
    , m_logFile(std::make_unique<QFile>())
    , m_refreshInterval(refreshIntervalMs)
{
    initZevoResources();
    m_refreshTimer = new QTimer(this);

    setWindowIcon(QIcon(QStringLiteral(":/icon/logs.png")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Log Viewer"));

    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_textView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No undo history is kept for the text added at each refresh.
    m_textView->document()->setUndoRedoEnabled(false);
    m_highlighter = new KeywordHighlighter(m_textView->document());
    QFont font = m_textView->font();
    font.setFamily(QStringLiteral("Courier New"));
    m_textView->setFont(font);

    m_toolBar = new QToolBar(this);
    QAction* zoomIn = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-in.png")), tr("Zoom In"));
    QAction* zoomOut = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-out.png")), tr("Zoom Out"));
    m_toolBar->addSeparator();
    m_autoScrollAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/auto-scroll.png")), tr("Auto Scroll"));
    m_autoScrollAction->setCheckable(true);
    m_autoScrollAction->setChecked(true);
    QAction* toTop = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-up.png")), tr("Scroll to Top"));
    QAction* toBottom = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-down.png")), tr("Scroll to Bottom"));
    m_toolBar->addSeparator();
    QAction* clear = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/clear.png")), tr("Clear"));

    m_autoScroll = true;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_textView);

    connect(m_refreshTimer, &QTimer::timeout, this, &LogViewerWidget::refreshLog);
    connect(m_textView, &QWidget::customContextMenuRequested, this, &LogViewerWidget::showContextMenu);
    connect(zoomIn, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(zoomOut, &QAction::triggered, this, [this] { zoomBy(-1); });
    // A checkable action has already flipped its check mark when triggered fires; the flag flips
    // too and the mark is set from it, so the two stay equal.
    connect(m_autoScrollAction, &QAction::triggered, this, [this] {
        m_autoScroll = !m_autoScroll;
        m_autoScrollAction->setChecked(m_autoScroll);
    });
    // Auto-scroll stays on, so the next refresh that brings text jumps back to the end.
    connect(toTop, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_textView->textCursor();
        cursor.movePosition(QTextCursor::Start);
        m_textView->setTextCursor(cursor);
    });
    connect(toBottom, &QAction::triggered, this, &LogViewerWidget::moveCursorToEnd);
    connect(clear, &QAction::triggered, this, &LogViewerWidget::clearView);
}

LogViewerWidget::~LogViewerWidget() = default;

void LogViewerWidget::openLog(const QString& filePath)
{
    // If the open fails, the old file stays closed, so refreshLog reads nothing more from it.
    m_logFile->close();
    if (!openAtPath(filePath)) {
        AutoCloseDialog error(tr("Error"), tr("Failed to open log file:\n%1").arg(filePath),
                              QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
        error.exec();
        return;
    }
    // openAtPath succeeded, so m_decoder is set here.
    QString text = m_decoder->toUnicode(m_logFile->readAll());
    // As for every later chunk: the next one then joins without a blank line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_textView->setPlainText(text);
    moveCursorToEnd();
    m_readPosition = m_logFile->pos();
    // start restarts a running timer, so the first refresh comes one full interval after this
    // read.
    m_refreshTimer->start(m_refreshInterval);
}

bool LogViewerWidget::openAtPath(const QString& filePath)
{
    auto file = std::make_unique<QFile>(filePath);
    if (!openForReading(*file))
        return false;
    // Only an opened file replaces the held one; the old QFile is destroyed, and so closed, here.
    m_logFile = std::move(file);
    // A fresh decoder, so a character left half read at the end of the old file does not spill
    // into the new one.
    m_decoder.reset(QTextCodec::codecForLocale()->makeDecoder());
    m_readPosition = 0;
    return true;
}

bool LogViewerWidget::openForReading(QFile& file)
{
    return file.open(QIODevice::ReadOnly | QIODevice::Text);
}

void LogViewerWidget::refreshLog()
{
    // Closed when no log was opened or the last openLog failed.
    if (!m_logFile->isOpen())
        return;
    // Asked before the read: a file moved aside is written no more, so
    // reading it to its end first loses none of its lines.
    const bool movedAside = !pathHoldsOpenFile();
    // A failed seek stops here, without a switch to the new file.
    if (!readNewText() || !movedAside)
        return;
    // Now the new file from its start. The old one, read to its end, stays
    // held until the new one opens, so this is asked again at every refresh.
    if (openAtPath(m_logFile->fileName()))
        readNewText();
}

bool LogViewerWidget::readNewText()
{
    // Reading resumes at the saved position rather than wherever the file's position happens to
    // be.
    if (!m_logFile->seek(m_readPosition))
        return false;
    QString text = m_decoder->toUnicode(m_logFile->readAll());
    // Nothing new: no text is added, the position stays, and true still lets refreshLog check for
    // a move.
    if (text.isEmpty())
        return true;
    // appendPlainText starts a new line itself: the chunk "a\nb\n" is added as "a\nb", and a later
    // "c\n" then lands on the line below "b".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_textView->appendPlainText(text);
    if (m_autoScroll)
        moveCursorToEnd();
    m_readPosition = m_logFile->pos();
    return true;
}

// Whether the path still names the file held open; true when the path is
// empty for the moment (the log is being moved aside).
bool LogViewerWidget::pathHoldsOpenFile() const
{
#ifdef Q_OS_UNIX
    struct stat held {};
    struct stat named {};
    // A handle that cannot be queried counts as still named, so no switch is made.
    if (fstat(m_logFile->handle(), &held) != 0)
        return true;
    // A path that names nothing counts the same way, so the viewer waits instead of switching.
    if (stat(QFile::encodeName(m_logFile->fileName()).constData(), &named) != 0)
        return true;
    // The same device and inode mean the path still names the open file.
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
#else
    // The moved-aside file was at least as long as what was read of it.
    const QFileInfo named(m_logFile->fileName());
    // With 5000 bytes read, a 120-byte file at the path counts as a new one, while one of 6000
    // bytes counts as the same file.
    return !named.exists() || named.size() >= m_readPosition;
#endif
}

void LogViewerWidget::toggleRefresh()
{
    // Resuming reads what came while paused at once, not one interval later.
    if (!m_refreshTimer->isActive()) {
        refreshLog();
        m_refreshTimer->start(m_refreshInterval);
        // The action exists only once the context menu has been shown.
        if (m_pauseAction) {
            m_pauseAction->setText(tr("Pause Refresh"));
            m_pauseAction->setIcon(QIcon(QStringLiteral(":/icon/stop-refresh.png")));
        }
    } else {
        m_refreshTimer->stop();
        if (m_pauseAction) {
            m_pauseAction->setText(tr("Resume Refresh"));
            m_pauseAction->setIcon(QIcon(QStringLiteral(":/icon/refresh.png")));
        }
    }
}

void LogViewerWidget::clearView()
{
    // The read position is kept, so cleared text is not read again; only newer text follows.
    m_textView->clear();
}

void LogViewerWidget::showContextMenu()
{
    // Built on first use and reused; from then on toggleRefresh keeps the pause action's text and
    // icon in step with the timer.
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_pauseAction = m_contextMenu->addAction(QIcon(QStringLiteral(":/icon/stop-refresh.png")),
                                                 tr("Pause Refresh"), this, &LogViewerWidget::toggleRefresh);
        m_contextMenu->addSeparator();
        m_clearViewAction = m_contextMenu->addAction(QIcon(QStringLiteral(":/icon/clear.png")), tr("Clear View"),
                                                     this, &LogViewerWidget::clearView);
    }
    // Shown at the mouse, not at the position the signal carries.
    m_contextMenu->popup(QCursor::pos());
}

void LogViewerWidget::moveCursorToEnd()
{
    // Down to the end, but not sideways: lines are not wrapped, and a view
    // not yet shown would otherwise start scrolled to the right.
    QScrollBar* sideways = m_textView->horizontalScrollBar();
    const int x = sideways->value();
    QTextCursor cursor = m_textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textView->setTextCursor(cursor);
    sideways->setValue(x);
}

void LogViewerWidget::zoomBy(int steps)
{
    QFont font = m_textView->font();
    // Never below 1: at size 1, zooming out leaves it at 1.
    font.setPointSize(qMax(1, font.pointSize() + steps));
    m_textView->setFont(font);
}
