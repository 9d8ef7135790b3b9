/*
 * Keeps a capped log of sent and received frames and shows each one as a single coloured block of
 * hex bytes in a read-only plain-text view. appendLog stores a LogEntry in m_records. The entry
 * holds an html rendering for export, plus the header, raw bytes and sorted highlights that
 * appendToView turns into text directly. At the cap the oldest record is popped and, if it is
 * shown, its block is cut from the top of the view. The filter mode decides which records the
 * view, the HTML export and the rebuild in updateLogView include, so the view holds the displayed
 * records in record order. The context menu's Parse collects whole hex tokens from the selection
 * and emits them through newParseRequest.
 */
#include "LogWidget.h"

#include "PageHelpers.h"
#include "SaveFileDialog.h"
#include "FileHelpers.h"
#include "WholeFile.h"
#include "ZevoResources.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These two backgrounds are shared by generateHtml's inline style and by RecordFormats' block
// formats, so the exported HTML and the view colour a record alike.
const QColor kSentBackground(QStringLiteral("#e0f7fa"));
const QColor kReceivedBackground(QStringLiteral("#f1f8e9"));

// Masks to the low four bits, so any value picks one of the sixteen upper-case digits; for example
// 0xAB gives 'A' from 0xAB >> 4 and 'B' from 0xAB & 0xF.
QChar hexDigit(uint value)
{
    return QLatin1Char("0123456789ABCDEF"[value & 0xF]);
}

// The formats generateHtml's html gives a record's block.
struct RecordFormats
{
    // header and highlight start as copies of text, so they keep its font family and add only
    // their own colour and, for highlight, bold weight; the copies must follow setFontFamily.
    RecordFormats()
    {
        sentBlock.setBackground(kSentBackground);
        receivedBlock.setBackground(kReceivedBackground);
        text.setFontFamily(QStringLiteral("Courier New"));
        header = text;
        header.setForeground(QColor(QStringLiteral("gray")));
        highlight = text;
        highlight.setForeground(QColor(Qt::red));
        highlight.setFontWeight(QFont::Bold);
    }
    QTextBlockFormat sentBlock;
    QTextBlockFormat receivedBlock;
    QTextCharFormat text;
    QTextCharFormat header;
    QTextCharFormat highlight;
};

// Accepts ASCII hex digits of either case, although hexDigit only writes upper case.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// The bytes of the two-digit tokens of a record's byte lines that lie wholly
// in [from, to) of the document. A record is one block: its header, a line
// break, its byte line.
void appendSelectedBytes(const QTextBlock& block, int from, int to, QByteArray* bytes)
{
    const QString text = block.text();
    const int base = block.position();
    // Without a line separator the block has no byte line, as with an empty document's only block,
    // so nothing is taken.
    const int headerEnd = text.indexOf(QChar::LineSeparator);
    if (headerEnd < 0)
        return;
    // Scanning starts after the separator, so header words are never read as bytes, even where
    // they look like hex.
    int i = headerEnd + 1;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        // A token is a maximal run of non-space characters; the view writes each byte as two
        // digits and a blank, so each token is normally one byte.
        const int start = i;
        while (i < text.size() && !text.at(i).isSpace())
            ++i;
        // Token bounds become document positions by adding the block's start. Example: a block at
        // position 100 with its separator at 3, followed by "AB CD ", puts AB at 104 to 106 and CD
        // at 107 to 109. Both are taken for a selection [104, 109), but a selection starting at
        // 105 cuts AB, which is then skipped.
        const bool inside = base + start >= from && base + i <= to;
        if (inside && i - start == 2 && isHexDigit(text.at(start)) && isHexDigit(text.at(start + 1)))
            bytes->append(char(text.midRef(start, 2).toUInt(nullptr, 16)));
    }
}

} // namespace

// The cap is clamped to at least one, so appendLog's drop-before-push always finds a front record
// when the deque is at the cap.
LogWidget::LogWidget(QWidget* parent, int maximumRecords)
    : QWidget(parent)
    , m_maximumRecords(qMax(1, maximumRecords))
{
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/logs.png")));
    setWindowTitle(tr("Log Viewer"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_logView = new QPlainTextEdit(this);
    m_logView->setReadOnly(true);
    m_logView->setFont(QFont(QStringLiteral("Courier New"), 10));
    // The edit's own context menu is replaced by the one onContextMenuRequested builds.
    m_logView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Records dropped at the cap must not live on in an undo stack.
    m_logView->document()->setUndoRedoEnabled(false);
    connect(m_logView, &QWidget::customContextMenuRequested, this, &LogWidget::onContextMenuRequested);

    m_toolBar = new QToolBar(this);
    m_zoomInAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-in.png")), tr("Zoom In"), this,
                                          &LogWidget::zoomIn);
    m_zoomOutAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-out.png")), tr("Zoom Out"), this,
                                           &LogWidget::zoomOut);
    m_toolBar->addSeparator();
    m_saveTextAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/save.png")), tr("Save Text"), this,
                                            &LogWidget::saveLog);
    m_exportHtmlAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/export.png")), tr("Export HTML"), this,
                                              &LogWidget::saveHtml);
    m_toolBar->addSeparator();
    // Auto Scroll has no slot: appendLog and updateLogView read its checked state when they add
    // text.
    m_autoScrollAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/auto-scroll.png")), tr("Auto Scroll"));
    m_autoScrollAction->setCheckable(true);
    m_autoScrollAction->setChecked(true);
    m_scrollTopAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-up.png")), tr("Scroll to Top"), this,
                                             &LogWidget::scrollToTop);
    m_scrollBottomAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-down.png")),
                                                tr("Scroll to Bottom"), this, &LogWidget::scrollToBottom);
    m_toolBar->addSeparator();

    // The exclusive group keeps one of the three filter actions checked; each action's slot sets
    // m_filterMode and rebuilds the view.
    m_filterGroup = new QActionGroup(this);
    m_filterGroup->setExclusive(true);
    m_allAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/all.png")), tr("All"), this,
                                       &LogWidget::filterAll);
    m_sentOnlyAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/send.png")), tr("Sent Only"), this,
                                            &LogWidget::filterSend);
    m_receivedOnlyAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/receive.png")), tr("Received Only"),
                                                this, &LogWidget::filterRecv);
    for (QAction* action : {m_allAction, m_sentOnlyAction, m_receivedOnlyAction}) {
        action->setCheckable(true);
        m_filterGroup->addAction(action);
    }
    m_allAction->setChecked(true);
    m_toolBar->addSeparator();
    m_clearAction = m_toolBar->addAction(QIcon(QStringLiteral(":/icon/clear.png")), tr("Clear"), this,
                                         &LogWidget::clearLog);
    m_countLabel = new QLabel(this);
    m_toolBar->addWidget(m_countLabel);
    // Shows " 0 / max" before any record arrives.
    updateLogCountLabel();

    // Made once and put into the menu built on each request.
    m_copyAction = new QAction(QIcon(QStringLiteral(":/icon/copy.png")), tr("Copy"), this);
    m_copyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(m_copyAction, &QAction::triggered, this, &LogWidget::copySelectedText);
    m_parseAction = new QAction(QIcon(QStringLiteral(":/icon/model.png")), tr("Parse"), this);
    m_parseAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(m_parseAction, &QAction::triggered, this, &LogWidget::parseSelectedText);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_logView);
}

LogWidget::~LogWidget() = default;

void LogWidget::appendLog(const QByteArray& data, bool sent, const QSet<int>& highlightPositions)
{
    const QColor background = sent ? kSentBackground : kReceivedBackground;
    auto entry = std::make_unique<LogEntry>();
    // For a two-byte sent frame logged at that moment this gives, for example,
    // "[12:03:04.005](2)Sent:"; the time is the time of the call.
    entry->header = QStringLiteral("[%1](%2)%3:")
                        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")))
                        .arg(data.size())
                        .arg(sent ? tr("Sent") : tr("Received"));
    // generateHtml gets the raw set; out-of-range positions never equal a byte index there, so
    // they have no effect.
    entry->html = generateHtml(entry->header, data, background, highlightPositions);
    entry->sent = sent;
    entry->data = data;
    // The stored list keeps only positions inside data and is sorted, because a QSet has no order
    // and appendToView walks the list in step with the bytes.
    for (int position : highlightPositions) {
        if (position >= 0 && position < data.size())
            entry->highlights.append(position);
    }
    std::sort(entry->highlights.begin(), entry->highlights.end());

    // At the cap only the oldest record goes, and with it its block when it
    // is shown: it is then the first one.
    const bool shown = shouldDisplay(sent);
    // followNewest decides both whether to jump to the end and whether the removal below keeps the
    // user's place.
    const bool followNewest = shown && m_autoScrollAction->isChecked();
    // Dropping before pushing keeps m_records at most m_maximumRecords long; the dropped record's
    // own direction decides whether it has a block in the view.
    if (int(m_records.size()) >= m_maximumRecords) {
        const bool oldestShown = shouldDisplay(m_records.front()->sent);
        m_records.pop_front();
        // When the view follows the newest record it is moved to the end right after, so keeping
        // the place is skipped.
        if (oldestShown)
            removeFirstRecordFromView(!followNewest);
    }

    m_records.push_back(std::move(entry));
    // A record hidden by the filter is still stored and counted, and it appears once the filter
    // lets it through.
    if (shown) {
        appendToView(*m_records.back());
        if (followNewest)
            scrollToNewest();
    }
    updateLogCountLabel();
}

void LogWidget::zoomIn()
{
    m_logView->zoomIn();
}

void LogWidget::zoomOut()
{
    m_logView->zoomOut();
}

// The suggested file name comes from makeDataFilePath applied to the window title; both callers
// treat an empty result as a cancel.
QString LogWidget::askSavePath(const QString& caption, const QString& filter)
{
    return askSaveFileName(this, caption, makeDataFilePath(windowTitle()), filter);
}

// A failed save is both logged with the helper's error text and reported to the user;
// showSaveResult gets the success question and the failure text that includes the path.
void LogWidget::saveAndOfferFolder(const QString& path, const QByteArray& contents)
{
    QString error;
    const bool saved = saveFileWhole(path, contents, &error);
    if (!saved)
        qWarning().noquote() << "Frame log not saved:" << path << error;
    showSaveResult(saved, path, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("The file could not be saved.") + QLatin1Char('\n') + path, this);
}

void LogWidget::saveLog()
{
    const QString path = askSavePath(tr("Save Text"), tr("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    // A text stream in text mode: the system's 8-bit encoding and its line ends.
    QByteArray contents;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream stream(&buffer);
    // The plain text holds only the records the current filter shows, not every stored one.
    stream << m_logView->toPlainText();
    stream.flush();
    buffer.close();
    saveAndOfferFolder(path, contents);
}

void LogWidget::saveHtml()
{
    const QString path = askSavePath(tr("Export HTML"), tr("HTML Files (*.html)"));
    if (path.isEmpty())
        return;
    QByteArray contents;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream stream(&buffer);
    stream << "<html><body>";
    // Writes only the records the current filter shows, in record order, each as its stored div
    // followed by a line break, regardless of the view's zoom.
    for (const auto& record : m_records) {
        if (shouldDisplay(record->sent))
            stream << record->html << "<br/>";
    }
    stream << "</body></html>";
    stream.flush();
    buffer.close();
    saveAndOfferFolder(path, contents);
}

// The filter mode and the cap stay as they are; only the records and the view go.
void LogWidget::clearLog()
{
    m_logView->clear();
    m_records.clear();
    updateLogCountLabel();
}

void LogWidget::filterAll()
{
    m_filterMode = 0;
    updateLogView();
}

void LogWidget::filterSend()
{
    m_filterMode = 1;
    updateLogView();
}

void LogWidget::filterRecv()
{
    m_filterMode = 2;
    updateLogView();
}

// Rebuilds the view from every stored record, so the cost grows with the record count; the
// per-record edit blocks in appendToView join this outer one.
void LogWidget::updateLogView()
{
    m_logView->clear();
    // One edit block: the document reports one change and is laid out once.
    QTextCursor batch(m_logView->document());
    batch.beginEditBlock();
    for (const auto& record : m_records) {
        if (shouldDisplay(record->sent))
            appendToView(*record);
    }
    batch.endEditBlock();
    // Clearing the view resets its scroll position, so with auto scroll the view is then moved to
    // the newest record.
    if (m_autoScrollAction->isChecked())
        scrollToNewest();
    updateLogCountLabel();
}

QString LogWidget::generateHtml(const QString& prefix, const QByteArray& data, const QColor& bgColor,
                                const QSet<int>& highlightPositions)
{
    QString html;
    // The reserve is an estimate: three characters per byte, about fifty for each highlight's
    // tags, and a fixed amount for the div and header markup; it only avoids regrowth.
    html.reserve(120 + prefix.size() + data.size() * 3 + highlightPositions.size() * 50);
    html += QStringLiteral("<div style=\"background-color:");
    html += bgColor.name();
    html += QStringLiteral("; font-family:'Courier New';\">");
    html += QStringLiteral("<span style=\"color:gray;\">");
    html += prefix;
    html += QStringLiteral("</span> <br/>");
    // Example: bytes 1A FF with highlight {1} give "1A " followed by "FF " inside the red bold
    // span; each byte keeps its trailing blank, inside the span when highlighted.
    for (int i = 0; i < data.size(); ++i) {
        const QChar byte[3] = {hexDigit(uchar(data.at(i)) >> 4), hexDigit(uchar(data.at(i)) & 0xF), QLatin1Char(' ')};
        if (highlightPositions.contains(i)) {
            html += QLatin1String("<span style=\"color:red;\"><b>");
            html.append(byte, 3);
            html += QLatin1String("</b></span>");
        } else {
            html.append(byte, 3);
        }
    }
    html += QStringLiteral("</div>");
    return html;
}

void LogWidget::updateLogCountLabel()
{
    // Counts every stored record, shown or filtered out, against the cap, for example " 42 /
    // 100000".
    m_countLabel->setText(QStringLiteral(" %1 / %2").arg(m_records.size()).arg(m_maximumRecords));
}

// Any mode other than 0, 1 or 2 shows nothing; only the three filter slots set the mode.
bool LogWidget::shouldDisplay(bool isSend)
{
    switch (m_filterMode) {
    case 0:
        return true;
    case 1:
        return isSend;
    case 2:
        return !isSend;
    default:
        return false;
    }
}

void LogWidget::copySelectedText()
{
    m_logView->copy();
}

void LogWidget::parseSelectedText()
{
    // The view's own cursor carries the user's selection; an empty one only logs.
    const QTextCursor selection = m_logView->textCursor();
    if (selection.selection().toPlainText().isEmpty()) {
        qDebug() << "No text selected";
        return;
    }
    // Only whole byte tokens inside the selection count: headers and a byte
    // cut by either end give nothing.
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QByteArray bytes;
    // Blocks are walked from the one holding the selection start for as long as they begin before
    // its end, so a selection over several records joins their bytes in order.
    for (QTextBlock block = m_logView->document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next())
        appendSelectedBytes(block, from, to, &bytes);
    qDebug().noquote() << "Bytes to parse" << bytes.toHex(' ').toUpper();
    // The signal is emitted even when no whole token was selected, with an empty array.
    emit newParseRequest(bytes);
}

void LogWidget::scrollToTop()
{
    m_logView->verticalScrollBar()->setValue(m_logView->verticalScrollBar()->minimum());
}

void LogWidget::scrollToBottom()
{
    m_logView->verticalScrollBar()->setValue(m_logView->verticalScrollBar()->maximum());
}

void LogWidget::onContextMenuRequested(const QPoint& pos)
{
    auto* menu = new QMenu(this);
    // deleteLater on aboutToHide frees each menu after it closes, so repeated requests do not pile
    // up menus.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->addAction(m_copyAction);
    menu->addAction(m_parseAction);
    // The request position is in the viewport's coordinates, so it is mapped from there to the
    // screen.
    menu->popup(m_logView->viewport()->mapToGlobal(pos));
}

void LogWidget::appendToView(const LogEntry& entry)
{
    // The block the record's html describes, built without parsing it: a
    // paragraph with the record's background, the grey header, a blank and
    // a line break, then the bytes, highlighted ones red and bold.
    static const RecordFormats formats;
    QTextDocument* document = m_logView->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    const QTextBlockFormat& block = entry.sent ? formats.sentBlock : formats.receivedBlock;
    // An empty document still has one block; formatting that block instead of inserting a new one
    // avoids an empty first paragraph, so the first block stays the oldest shown record, which
    // removeFirstRecordFromView relies on.
    if (document->isEmpty()) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(formats.text);
    } else {
        cursor.insertBlock(block, formats.text);
    }
    cursor.insertText(entry.header, formats.header);
    // The run starts with the blank and the line separator that end the header, matching the
    // html's "</span> <br/>"; appendSelectedBytes finds the byte line by that separator.
    QString run = QStringLiteral(" ") + QChar(QChar::LineSeparator);
    int next = 0; // into entry.highlights
    for (int i = 0; i < entry.data.size(); ++i) {
        const uchar value = uchar(entry.data.at(i));
        const QChar byte[3] = {hexDigit(value >> 4), hexDigit(value & 0xF), QLatin1Char(' ')};
        // Because highlights are sorted and unique, one index is enough: it advances only on a
        // match. Plain bytes gather in run and are flushed before each highlighted byte, so there
        // is one insert per change of format rather than one per byte.
        if (next < entry.highlights.size() && entry.highlights.at(next) == i) {
            ++next;
            cursor.insertText(run, formats.text);
            run.clear();
            cursor.insertText(QString(byte, 3), formats.highlight);
        } else {
            run.append(byte, 3);
        }
    }
    // Flushes the last run, or just the header's blank and separator when data is empty.
    if (!run.isEmpty())
        cursor.insertText(run, formats.text);
    cursor.endEditBlock();
}

void LogWidget::removeFirstRecordFromView(bool keepShownLines)
{
    // Inside an edit block the cursor does not lay out the block it stands
    // in. Laying out the new first block would make the layout search every
    // block for the widest one, at each drop.
    QTextDocument* document = m_logView->document();
    const QTextBlock first = document->firstBlock();
    // second is invalid when the first block is the only one.
    const QTextBlock second = first.next();
    QScrollBar* bar = m_logView->verticalScrollBar();
    const int firstLines = first.lineCount();
    const int topLine = bar->value();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The anchor stays at position 0. The selection runs to the start of the second block, taking
    // the first block's text and its paragraph break. For a lone block it runs up to, but not
    // including, the document's final character, which leaves one empty block.
    cursor.setPosition(second.isValid() ? second.position() : document->characterCount() - 1,
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    // The view counts its place in lines from the top: with the record above
    // it gone, the same lines are fewer lines down.
    if (keepShownLines && topLine >= firstLines)
        bar->setValue(topLine - firstLines);
}

void LogWidget::scrollToNewest()
{
    // Replacing the text cursor with one at the end also drops any selection the user made.
    QTextCursor cursor = m_logView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_logView->setTextCursor(cursor);
}
