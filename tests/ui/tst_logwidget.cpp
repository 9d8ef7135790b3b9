/*
 * Qt Test cases for LogWidget, covering the HTML it builds for one record, the blocks and formats
 * its view shows, the tool bar actions, the direction filter, the record cap, parsing of selected
 * text, the context menu, and saving as text or HTML. The helpers in the anonymous namespace read
 * the widget's tool bar, the blocks of logView()'s document, and files on disk. Each slot builds
 * its own LogWidget, feeds it frames through appendLog, and checks the document, the count label
 * or the signals it emits. The save slots set up a ModalDriver with the answers before they
 * trigger the action. All slots share one temporary directory, m_dir, and m_folders, which records
 * the folders that were asked to open.
 */
#include "FileSizeLimit.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "LogCapture.h"
#include "LogWidget.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "FileHelpers.h"
#include "Patience.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QClipboard>
#include <QtEndian>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QUrl>

namespace {

// Expected block background of sent and received records, compared through QColor::name().
const QString kSentColour = QStringLiteral("#e0f7fa");
const QString kReceivedColour = QStringLiteral("#f1f8e9");

// Looks up an action by its visible text on the widget's first tool bar. Callers use the result at
// once, so the text must match exactly, translated when a language is set. When nothing matches,
// it returns nullptr.
QAction* toolAction(LogWidget& log, const QString& text)
{
    const auto actions = log.findChild<QToolBar*>()->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Text of the first QLabel on the tool bar, as " stored / cap". It counts stored records, not
// shown ones: under a filter it still reads " 3 / 100000".
QString countLabel(LogWidget& log)
{
    return log.findChild<QToolBar*>()->findChild<QLabel*>()->text();
}

// One string per document block. Each record is one block whose header and byte line are joined by
// QChar::LineSeparator, not by a paragraph break.
QStringList blockTexts(const LogWidget& log)
{
    QStringList texts;
    for (QTextBlock block = log.logView()->document()->begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The byte line of every shown record, as the view shows it.
QStringList shownByteLines(const LogWidget& log)
{
    QStringList lines;
    for (const QString& text : blockTexts(log))
        lines << text.section(QChar::LineSeparator, 1).trimmed();
    return lines;
}

// Text before the first line separator of the given block. It keeps the header's trailing blank,
// which the header pattern in headerAndCount expects.
QString header(const LogWidget& log, int block)
{
    return log.logView()->document()->findBlockByNumber(block).text().section(QChar::LineSeparator, 0, 0);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file dialog's question whether to replace an existing file: Yes.
void replaceFile(QWidget* dialog)
{
    // Acts only when the dialog is a QMessageBox, and leaves any other dialog alone.
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
}


} // namespace

class TestLogWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void recordHtml_data();
    void recordHtml();
    void headerAndCount();
    void backgroundsAndHighlights();
    void viewShowsTheRecordHtml();
    void toolBar();
    void filterKeepsArrivalOrder();
    void autoScroll();
    void capDropsOnlyTheOldest_data();
    void capDropsOnlyTheOldest();
    void capAtTheRealMaximum();
    void capKeepsTheLinesInView();
    void clearDropsEverything();

    void parseSelection_data();
    void parseSelection();
    void parseTranslatedHeaders_data();
    void parseTranslatedHeaders();
    void parseEmptySelection();
    void contextMenu();

    void saveUnderFilter_data();
    void saveUnderFilter();
    void saveGivesTheFilterExtension_data();
    void saveGivesTheFilterExtension();
    void saveCancelled();
    void failedSaveKeepsEarlierFile_data();
    void failedSaveKeepsEarlierFile();
    void savedFolderOpens();

private:
    // Shared by every slot; file names carry the data tag so the rows of one slot do not overwrite
    // each other.
    QTemporaryDir m_dir;
    FolderCatcher m_folders; // no file manager starts
};

void TestLogWidget::initTestCase()
{
    initZevoResources();
    // Checked before any slot writes into the directory.
    QVERIFY(m_dir.isValid());
    // Made at start-up by the program: the save dialogs propose names in it.
    QVERIFY(ensurePathExists(dataDirPath()));
}

void TestLogWidget::recordHtml_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QList<int>>("highlights");
    QTest::addColumn<QString>("html");

    // %1 is the block colour and %2 the byte count the prefix carries. The prefix is followed by a
    // blank and a <br/>, then each byte as two upper-case digits and a blank.
    const QString head = QStringLiteral("<div style=\"background-color:%1; font-family:'Courier New';\">"
                                        "<span style=\"color:gray;\">[09:05:07.042](%2)Sent:</span> <br/>");
    QTest::newRow("plain") << hex("0A 81 2A") << kSentColour << QList<int>()
                           << head.arg(kSentColour).arg(3) + "0A 81 2A </div>";
    // A four-byte frame with positions 0, 2, 4 and 100: only 0 and 2 exist, so only 0A and 2A are
    // wrapped in the red bold span, each with its blank.
    QTest::newRow("highlights, one past the end ignored")
        << hex("0A 81 2A 01") << kReceivedColour << QList<int>{0, 2, 4, 100}
        << head.arg(kReceivedColour).arg(4)
               + "<span style=\"color:red;\"><b>0A </b></span>81 <span style=\"color:red;\"><b>2A </b></span>01 </div>";
    QTest::newRow("lower-case digits become upper case")
        << hex("ab cd ef") << kSentColour << QList<int>{1}
        << head.arg(kSentColour).arg(3) + "AB <span style=\"color:red;\"><b>CD </b></span>EF </div>";
    // No bytes at all: the header and <br/> are followed straight by </div>, and highlight 0 has
    // nothing to mark.
    QTest::newRow("empty frame") << QByteArray() << kSentColour << QList<int>{0}
                                 << head.arg(kSentColour).arg(0) + "</div>";
}

void TestLogWidget::recordHtml()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, colour);
    QFETCH(QList<int>, highlights);
    QFETCH(QString, html);

    LogWidget log;
    // The list becomes a set, so duplicate positions would collapse.
    const QSet<int> positions(highlights.begin(), highlights.end());
    // The prefix is passed to generateHtml verbatim, with the frame size in it to match the %2 of
    // the expected head. The word "Sent" is used even for the received colour, because the word
    // comes from the prefix, not from the colour.
    const QString prefix = QStringLiteral("[09:05:07.042](%1)Sent:").arg(data.size());
    QCOMPARE(log.generateHtml(prefix, data, QColor(colour), positions), html);
}

void TestLogWidget::headerAndCount()
{
    LogWidget log;
    // A default widget starts with no records and a cap of 100000.
    QCOMPARE(countLabel(log), QStringLiteral(" 0 / 100000"));
    QCOMPARE(log.windowTitle(), QStringLiteral("Log Viewer"));

    // The two appends are bracketed by clock readings so the header's time stamp can be bounded.
    const QTime before = QTime::currentTime();
    log.appendLog(hex("14 81 05 01 FE 04 01 00 00 00 00"), true);
    log.appendLog(hex("05 81"), false);
    const QTime after = QTime::currentTime();
    QCOMPARE(countLabel(log), QStringLiteral(" 2 / 100000"));

    // Header form "[HH:mm:ss.zzz](count)Word: ", with the blank before the end; the captures are
    // the time, the byte count and the direction word.
    const QRegularExpression form(QStringLiteral("^\\[(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)\\]\\((\\d+)\\)(\\w+): $"));
    const QRegularExpressionMatch sent = form.match(header(log, 0));
    QVERIFY2(sent.hasMatch(), qPrintable(header(log, 0)));
    QCOMPARE(sent.captured(2), QStringLiteral("11"));
    QCOMPARE(sent.captured(3), QStringLiteral("Sent"));
    const QTime stamp = QTime::fromString(sent.captured(1), QStringLiteral("HH:mm:ss.zzz"));
    QVERIFY(stamp.isValid());
    // When midnight passes between the readings, after is less than before and no range holds, so
    // the bound is skipped. One millisecond of slack is allowed below before.
    if (after >= before) // not across midnight
        QVERIFY(stamp >= before.addMSecs(-1) && stamp <= after);
    const QRegularExpressionMatch received = form.match(header(log, 1));
    QVERIFY2(received.hasMatch(), qPrintable(header(log, 1)));
    QCOMPARE(received.captured(2), QStringLiteral("2"));
    QCOMPARE(received.captured(3), QStringLiteral("Received"));
    // Eleven sent bytes, then two received bytes, each shown on the byte line of its own block.
    QCOMPARE(shownByteLines(log), (QStringList{"14 81 05 01 FE 04 01 00 00 00 00", "05 81"}));

    // An empty frame: its header and an empty byte line.
    log.appendLog(QByteArray(), true);
    // The empty frame still adds a block, with the header, the separator and nothing after it.
    QCOMPARE(log.logView()->document()->blockCount(), 3);
    const QString empty = log.logView()->document()->lastBlock().text();
    QVERIFY2(form.match(empty.section(QChar::LineSeparator, 0, 0)).hasMatch(), qPrintable(empty));
    QVERIFY2(empty.contains(QChar::LineSeparator), qPrintable(empty));
    QCOMPARE(empty.section(QChar::LineSeparator, 1), QString());
    QCOMPARE(countLabel(log), QStringLiteral(" 3 / 100000"));
}

void TestLogWidget::backgroundsAndHighlights()
{
    // A cap of 3 through the second constructor argument, so the fourth append drops the oldest
    // record.
    LogWidget log(nullptr, 3);
    log.appendLog(hex("01 02"), true);
    log.appendLog(hex("0A 81 2A 01 FE F1 00 01 01 02 03 07 04 01 00 00 80 3F"), false, {8, 99});
    log.appendLog(hex("03"), true);
    log.appendLog(hex("04"), false); // the cap: the first record goes

    QTextDocument* document = log.logView()->document();
    QCOMPARE(document->blockCount(), 3);
    // After the drop the blocks are received, sent, received: the 18-byte frame, 03 and 04.
    const QStringList colours = {kReceivedColour, kSentColour, kReceivedColour};
    for (int i = 0; i < 3; ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        QCOMPARE(block.blockFormat().background().style(), Qt::SolidPattern);
        QCOMPARE(block.blockFormat().background().color().name(), colours.at(i));
    }

    // The byte at offset 8 is red and bold, with its blank; the others not.
    const QTextBlock block = document->firstBlock();
    // Start of the byte line, just past the separator.
    const int bytesStart = block.text().indexOf(QChar::LineSeparator) + 1;
    for (int byte = 0; byte < 18; ++byte) {
        QTextCursor cursor(document);
        // Each byte takes three characters, "XX ". A cursor after the first digit reports that
        // digit's format, so byte 8 is checked inside its own text. Highlight 99 lies past the 18
        // bytes and marks nothing.
        cursor.setPosition(block.position() + bytesStart + byte * 3 + 1); // after the first digit
        const bool highlighted = cursor.charFormat().foreground().color() == QColor(Qt::red);
        QCOMPARE(highlighted, byte == 8);
        QCOMPARE(cursor.charFormat().fontWeight() == QFont::Bold, byte == 8);
    }
    // The header in grey.
    QTextCursor inHeader(document);
    // Position 2 lies inside the time stamp of the first block.
    inHeader.setPosition(block.position() + 2);
    QCOMPARE(inHeader.charFormat().foreground().color(), QColor(QStringLiteral("gray")));
}

// The view draws each record's block itself: text and formats are those
// of the record's html.
void TestLogWidget::viewShowsTheRecordHtml()
{
    struct Frame
    {
        QByteArray data;
        bool sent;
        QSet<int> highlights;
    };
    // The rows cover no highlights, highlights past the end (40 on 25 bytes) and below zero (-1),
    // an empty frame, two adjacent highlights, and a 250-byte frame that wraps.
    const QList<Frame> frames = {
        {hex("14 81 05 01 FE 04 01 00"), true, {}},
        {hex("0A 81 2A 01 FE F1 00 02 01 0A 0A 03 01 01 05 02 0B 01 07 04 01 00 00 80 3F"), false, {8, 15, 40, -1}},
        {QByteArray(), false, {0}},
        {hex("0A 0B"), true, {0, 1}},
        {QByteArray(250, char(0xA5)), false, {249}},
    };
    LogWidget log;
    for (const Frame& frame : frames)
        log.appendLog(frame.data, frame.sent, frame.highlights);

    QTextDocument* view = log.logView()->document();
    QCOMPARE(view->blockCount(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames.at(i);
        const QTextBlock shown = view->findBlockByNumber(i);
        QTextDocument html;
        // The header is trimmed because generateHtml adds its own blank after the prefix, as the
        // head in recordHtml_data shows.
        html.setHtml(log.generateHtml(header(log, i).trimmed(), frame.data,
                                      QColor(frame.sent ? kSentColour : kReceivedColour), frame.highlights));
        const QTextBlock expected = html.firstBlock();
        // Each record's HTML must parse to a single block, so one block in the view can be
        // compared with it.
        QCOMPARE(html.blockCount(), 1);
        QCOMPARE(shown.text(), expected.text());
        QCOMPARE(shown.blockFormat().background().color(), expected.blockFormat().background().color());
        // length() counts the block's terminator, hence the minus one. The +1 positions make the
        // cursor report each character's own format.
        for (int at = 0; at < expected.length() - 1; ++at) {
            QTextCursor inView(view);
            inView.setPosition(shown.position() + at + 1);
            QTextCursor inHtml(&html);
            inHtml.setPosition(expected.position() + at + 1);
            const QString where = QStringLiteral("record %1, character %2").arg(i).arg(at);
            QVERIFY2(inView.charFormat().foreground().color() == inHtml.charFormat().foreground().color(),
                     qPrintable(where));
            QVERIFY2(inView.charFormat().fontWeight() == inHtml.charFormat().fontWeight(), qPrintable(where));
            QVERIFY2(inView.charFormat().fontFamily() == inHtml.charFormat().fontFamily(), qPrintable(where));
        }
    }
}

void TestLogWidget::toolBar()
{
    LogWidget log;
    QStringList texts;
    const auto actions = log.findChild<QToolBar*>()->actions();
    // Separators are listed as "|" so the grouping of the actions is compared too.
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // The last entry is the count label.
    QCOMPARE(texts.mid(0, texts.size() - 1),
             (QStringList{"Zoom In", "Zoom Out", "|", "Save Text", "Export HTML", "|", "Auto Scroll", "Scroll to Top",
                          "Scroll to Bottom", "|", "All", "Sent Only", "Received Only", "|", "Clear"}));
    // Auto Scroll starts checked and the filter starts on All. The three filter actions share one
    // exclusive group.
    QVERIFY(toolAction(log, "Auto Scroll")->isCheckable());
    QVERIFY(toolAction(log, "Auto Scroll")->isChecked());
    QVERIFY(toolAction(log, "All")->isChecked());
    QVERIFY(toolAction(log, "Sent Only")->actionGroup()->isExclusive());

    // The view's font starts at 10 points and each zoom step changes it by one point: up once,
    // then down twice, gives 9.
    const int size = log.logView()->font().pointSize();
    QCOMPARE(size, 10);
    toolAction(log, "Zoom In")->trigger();
    QCOMPARE(log.logView()->font().pointSize(), size + 1);
    toolAction(log, "Zoom Out")->trigger();
    toolAction(log, "Zoom Out")->trigger();
    QCOMPARE(log.logView()->font().pointSize(), size - 1);

    log.resize(500, 200);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log, kPatienceMs));
    // Sixty records in a 500 by 200 window make the view scroll; i % 2 alternates the direction.
    for (int i = 0; i < 60; ++i)
        log.appendLog(hex("0A 81 2A 01 FE F1 00 01"), i % 2);
    QScrollBar* bar = log.logView()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    toolAction(log, "Scroll to Top")->trigger();
    QCOMPARE(bar->value(), bar->minimum());
    toolAction(log, "Scroll to Bottom")->trigger();
    QCOMPARE(bar->value(), bar->maximum());
}

void TestLogWidget::filterKeepsArrivalOrder()
{
    LogWidget log;
    log.appendLog(hex("01"), true);
    // The filter is set before the later appends, so it applies to new records as well: 02 is
    // stored but not shown.
    toolAction(log, "Sent Only")->trigger();
    log.appendLog(hex("02"), false);
    log.appendLog(hex("03"), true);
    QCOMPARE(countLabel(log), QStringLiteral(" 3 / 100000"));
    QCOMPARE(shownByteLines(log), (QStringList{"01", "03"}));

    // Switching filters rebuilds the view from the stored records in their arrival order. The
    // count stays at three throughout.
    toolAction(log, "All")->trigger();
    QCOMPARE(shownByteLines(log), (QStringList{"01", "02", "03"}));
    toolAction(log, "Received Only")->trigger();
    QCOMPARE(shownByteLines(log), (QStringList{"02"}));
    // A record shown alone keeps the background of its own direction.
    QCOMPARE(log.logView()->document()->firstBlock().blockFormat().background().color().name(), kReceivedColour);
    QCOMPARE(countLabel(log), QStringLiteral(" 3 / 100000"));
}

void TestLogWidget::autoScroll()
{
    LogWidget log;
    log.appendLog(hex("01 02"), true);
    // With Auto Scroll on, each append moves the cursor to the end; characterCount() - 1 is the
    // last position a cursor can take.
    QCOMPARE(log.logView()->textCursor().position(), log.logView()->document()->characterCount() - 1);

    toolAction(log, "Auto Scroll")->trigger();
    QVERIFY(!toolAction(log, "Auto Scroll")->isChecked());
    QTextCursor cursor(log.logView()->document());
    // With Auto Scroll off, a cursor the user placed at 3 stays there through the later appends.
    cursor.setPosition(3);
    log.logView()->setTextCursor(cursor);
    log.appendLog(hex("03 04"), false);
    log.appendLog(hex("05"), true);
    QCOMPARE(log.logView()->textCursor().position(), 3);

    toolAction(log, "Auto Scroll")->trigger();
    // Turned back on, the very next append takes the cursor to the end again.
    log.appendLog(hex("06"), false);
    QCOMPARE(log.logView()->textCursor().position(), log.logView()->document()->characterCount() - 1);
}

void TestLogWidget::capDropsOnlyTheOldest_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    // Records 1 to 7 at a cap of 5: sent ones odd.
    QTest::newRow("all") << "All" << QStringList{"03", "04", "05", "06", "07"};
    QTest::newRow("sent only") << "Sent Only" << QStringList{"03", "05", "07"};
    QTest::newRow("received only") << "Received Only" << QStringList{"04", "06"};
}

void TestLogWidget::capDropsOnlyTheOldest()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);

    // A cap of 5 is shown in the count label from the start.
    LogWidget log(nullptr, 5);
    QCOMPARE(countLabel(log), QStringLiteral(" 0 / 5"));
    toolAction(log, filter)->trigger();
    for (int i = 1; i <= 5; ++i)
        log.appendLog(QByteArray(1, char(i)) + hex("AA BB CC DD EE FF 00 11 22 33"), i % 2);

    // Each append at the cap removes at most the first record's block, and
    // only when that record is shown.
    int removed = 0;
    // Adds up the characters removed from the view for each append; inserted characters are not
    // counted.
    const QMetaObject::Connection changes = connect(log.logView()->document(), &QTextDocument::contentsChange, this,
                                                    [&](int, int charsRemoved, int) { removed += charsRemoved; });
    for (int i = 6; i <= 7; ++i) {
        const int firstLength = log.logView()->document()->firstBlock().length();
        // At append i the oldest stored record is i - 5, which is sent when i is even. For
        // example, i = 6 drops record 1, sent, which is shown under All and Sent Only; i = 7 drops
        // record 2, received, shown under All and Received Only.
        const bool oldestShown = filter == "All" || (filter == "Sent Only") == (i % 2 == 0);
        removed = 0;
        log.appendLog(QByteArray(1, char(i)) + hex("AA BB CC DD EE FF 00 11 22 33"), i % 2);
        // A removed record takes its whole block, terminator included, so the count equals the
        // block's length; a hidden one removes nothing.
        QCOMPARE(removed, oldestShown ? firstLength : 0);
    }
    disconnect(changes);

    QCOMPARE(log.recordCount(), 5);
    QCOMPARE(countLabel(log), QStringLiteral(" 5 / 5"));
    QStringList firstBytes;
    for (const QString& line : shownByteLines(log))
        firstBytes << line.left(2);
    QCOMPARE(firstBytes, shown);

    // Back to all: the stored records 3 to 7.
    toolAction(log, "All")->trigger();
    firstBytes.clear();
    for (const QString& line : shownByteLines(log))
        firstBytes << line.left(2);
    QCOMPARE(firstBytes, (QStringList{"03", "04", "05", "06", "07"}));
}

void TestLogWidget::capAtTheRealMaximum()
{
    LogWidget log;
    QCOMPARE(log.maximumRecords(), 100000);
    const int cap = 100000;
    for (int i = 1; i <= cap; ++i) {
        QByteArray frame(4, 0);
        // A big-endian counter makes each of the 100000 byte lines unique; every third record is
        // sent.
        qToBigEndian<quint32>(quint32(i), frame.data());
        log.appendLog(frame, i % 3 == 0);
    }
    QCOMPARE(countLabel(log), QStringLiteral(" 100000 / 100000"));
    QCOMPARE(log.logView()->document()->blockCount(), cap);

    int removed = 0;
    connect(log.logView()->document(), &QTextDocument::contentsChange, this,
            [&](int, int charsRemoved, int) { removed += charsRemoved; });
    const int firstLength = log.logView()->document()->firstBlock().length();
    QByteArray last(4, 0);
    qToBigEndian<quint32>(quint32(cap + 1), last.data());
    log.appendLog(last, false);
    // At the real cap, one append still removes exactly the oldest block.
    QCOMPARE(removed, firstLength);

    QCOMPARE(log.recordCount(), cap);
    QCOMPARE(countLabel(log), QStringLiteral(" 100000 / 100000"));
    QTextDocument* document = log.logView()->document();
    QCOMPARE(document->blockCount(), cap);
    // Record 1 has gone, so the view starts at record 2 and ends at record 100001, 0x186A1.
    QCOMPARE(document->firstBlock().text().section(QChar::LineSeparator, 1).trimmed(), QStringLiteral("00 00 00 02"));
    QCOMPARE(document->lastBlock().text().section(QChar::LineSeparator, 1).trimmed(), QStringLiteral("00 01 86 A1"));
}

// At the cap, with Auto Scroll off, the lines the user reads stay in view
// while records above them go; with it on, the newest record is in view.
void TestLogWidget::capKeepsTheLinesInView()
{
    LogWidget log(nullptr, 40);
    log.resize(500, 220);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log, kPatienceMs));
    QPlainTextEdit* view = log.logView();
    // Frames 8 to 37 bytes long, filled with their number, give blocks of different lengths and
    // wrapping.
    const auto frame = [](int i) { return QByteArray(8 + i % 30, char(i)); };
    for (int i = 0; i < 40; ++i)
        log.appendLog(frame(i), i % 2);
    QApplication::processEvents();

    toolAction(log, "Auto Scroll")->trigger();
    QScrollBar* bar = view->verticalScrollBar();
    // Auto Scroll is now off, and the view is scrolled to the middle of the 40 records.
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    // The record under the view's top-left corner and its pixel row; each later append at the cap
    // removes a record above it, and both must stay the same.
    const QString topText = view->cursorForPosition(QPoint(4, 4)).block().text();
    const int topY = view->cursorRect(view->cursorForPosition(QPoint(4, 4))).top();
    for (int i = 40; i < 45; ++i) {
        log.appendLog(frame(i), i % 2);
        QApplication::processEvents();
        QCOMPARE(view->cursorForPosition(QPoint(4, 4)).block().text(), topText);
        QCOMPARE(view->cursorRect(view->cursorForPosition(QPoint(4, 4))).top(), topY);
    }

    toolAction(log, "Auto Scroll")->trigger();
    for (int i = 45; i < 50; ++i) {
        log.appendLog(frame(i), i % 2);
        QApplication::processEvents();
        // With Auto Scroll on again, the cursor is at the end and its rectangle lies inside the
        // viewport after each append.
        QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
        QVERIFY(view->textCursor().atEnd());
    }
    QCOMPARE(log.recordCount(), 40);
}

void TestLogWidget::clearDropsEverything()
{
    LogWidget log;
    log.appendLog(hex("01"), true);
    log.appendLog(hex("02"), false);
    toolAction(log, "Clear")->trigger();
    QCOMPARE(log.recordCount(), 0);
    // Clear removes the stored records, the view's text and the count.
    QCOMPARE(log.logView()->toPlainText(), QString());
    QCOMPARE(countLabel(log), QStringLiteral(" 0 / 100000"));
    log.appendLog(hex("03"), false);
    QCOMPARE(shownByteLines(log), QStringList{"03"});
    // The record after a clear takes its own direction's colour, not a format left from before.
    QCOMPARE(log.logView()->document()->firstBlock().blockFormat().background().color().name(), kReceivedColour);
    // Dropped records must not live on in an undo history.
    QVERIFY(!log.logView()->document()->isUndoRedoEnabled());
    toolAction(log, "Sent Only")->trigger();
    QVERIFY(!log.logView()->document()->isUndoRedoEnabled());
}

// Selections on a view of three records: sent 01 02 03 04, received
// 0A 81 2A 01 FE F1, sent AB CD EF. A place is (record, part, offset): part
// "h" counts from the start of the header, "b" from the start of the
// byte line; record 3 is one past the last block (its end).
struct Place
{
    // Block number counted in the current view, from 0.
    int record;
    // 'h' for the header; any other value is taken as the byte line.
    char part;
    int offset;
};
// Needed so Place can be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Place)

static int documentPosition(const LogWidget& log, const Place& place)
{
    QTextDocument* document = log.logView()->document();
    // Any record past the last block maps to the end of the document.
    if (place.record >= document->blockCount())
        return document->characterCount() - 1;
    const QTextBlock block = document->findBlockByNumber(place.record);
    if (place.part == 'h')
        return block.position() + place.offset;
    // Offsets in the byte line count from just past the header's line separator.
    return block.position() + block.text().indexOf(QChar::LineSeparator) + 1 + place.offset;
}

void TestLogWidget::parseSelection_data()
{
    QTest::addColumn<Place>("from");
    QTest::addColumn<Place>("to");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray second = hex("0A 81 2A 01 FE F1");
    // Header "[hh:mm:ss.zzz](6)Received: ": hours at 1, minutes 4, seconds 7,
    // milliseconds 10, count 15, direction word 17.
    QTest::newRow("one whole record") << Place{1, 'h', 0} << Place{1, 'b', 18} << second;
    // Ending at the next block's start also takes the paragraph break between them, with no change
    // in the bytes.
    QTest::newRow("one record and the next paragraph break") << Place{1, 'h', 0} << Place{2, 'h', 0} << second;
    QTest::newRow("hex digits only") << Place{1, 'b', 3} << Place{1, 'b', 11} << hex("81 2A 01");
    // Offset 17 stops before the last blank, yet F1 is still whole.
    QTest::newRow("hex digits without the last blank") << Place{1, 'b', 0} << Place{1, 'b', 17} << second;
    QTest::newRow("from the hours") << Place{1, 'h', 2} << Place{1, 'b', 18} << second;
    QTest::newRow("from the minutes") << Place{1, 'h', 5} << Place{1, 'b', 18} << second;
    QTest::newRow("from the seconds") << Place{1, 'h', 8} << Place{1, 'b', 18} << second;
    QTest::newRow("from the milliseconds") << Place{1, 'h', 11} << Place{1, 'b', 18} << second;
    QTest::newRow("from the count") << Place{1, 'h', 15} << Place{1, 'b', 18} << second;
    QTest::newRow("from the direction word") << Place{1, 'h', 19} << Place{1, 'b', 18} << second;
    QTest::newRow("ending after the next record's [") << Place{1, 'h', 0} << Place{2, 'h', 1} << second;
    QTest::newRow("ending in the next record's header") << Place{1, 'b', 0} << Place{2, 'h', 16} << second;
    // Offset 1 falls between the digits of 0A, so 0A is dropped; offset 10 falls inside 01
    // (characters 9 and 10), so 01 is dropped.
    QTest::newRow("starting inside a byte") << Place{1, 'b', 1} << Place{1, 'b', 18} << hex("81 2A 01 FE F1");
    QTest::newRow("ending inside a byte") << Place{1, 'b', 0} << Place{1, 'b', 10} << hex("0A 81 2A");
    // Only the second digit of 81 is selected, which yields no byte.
    QTest::newRow("inside one byte") << Place{1, 'b', 4} << Place{1, 'b', 5} << QByteArray();
    QTest::newRow("all three records") << Place{0, 'h', 0} << Place{3, 'h', 0}
                                       << hex("01 02 03 04") + second + hex("AB CD EF");
    // From the start of 03 in the first record to just after 81 in the second record: bytes of
    // both records in order.
    QTest::newRow("from a byte to a byte of the next record")
        << Place{0, 'b', 6} << Place{1, 'b', 5} << hex("03 04 0A 81");
    // Offset 20 lies inside "Received", so no byte line is touched.
    QTest::newRow("a header only") << Place{1, 'h', 0} << Place{1, 'h', 20} << QByteArray();
    // From the milliseconds to the start of the byte line: blanks, separator and header text only.
    QTest::newRow("the header's blanks and line break") << Place{1, 'h', 10} << Place{1, 'b', 0} << QByteArray();
}

void TestLogWidget::parseSelection()
{
    QFETCH(Place, from);
    QFETCH(Place, to);
    QFETCH(QByteArray, bytes);

    LogWidget log;
    log.appendLog(hex("01 02 03 04"), true);
    // Byte 0 is highlighted so that the red bold formatting is shown not to change what is parsed.
    log.appendLog(hex("0A 81 2A 01 FE F1"), false, {0});
    log.appendLog(hex("AB CD EF"), true);
    // The offsets in the rows assume this header, with the count "6" at 15 and the word at 17.
    QVERIFY(header(log, 1).endsWith(QStringLiteral("(6)Received: ")));

    QTextCursor cursor(log.logView()->document());
    cursor.setPosition(documentPosition(log, from));
    cursor.setPosition(documentPosition(log, to), QTextCursor::KeepAnchor);
    log.logView()->setTextCursor(cursor);

    QSignalSpy spy(&log, &LogWidget::newParseRequest);
    log.parseSelectedText();
    QCOMPARE(spy.count(), 1);
    // Compared as hex text so a failure prints readable bytes.
    QCOMPARE(hexText(spy.at(0).at(0).toByteArray()), hexText(bytes));

    // Selected backwards, the same bytes.
    cursor.setPosition(documentPosition(log, to));
    cursor.setPosition(documentPosition(log, from), QTextCursor::KeepAnchor);
    log.logView()->setTextCursor(cursor);
    log.parseSelectedText();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(hexText(spy.at(1).at(0).toByteArray()), hexText(bytes));
}

void TestLogWidget::parseTranslatedHeaders_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("sentWord");
    QTest::newRow("zh") << "zh" << QStringLiteral("发送");
    QTest::newRow("ru") << "ru" << QStringLiteral("Отправлено");
}

void TestLogWidget::parseTranslatedHeaders()
{
    QFETCH(QString, language);
    QFETCH(QString, sentWord);
    LanguageScope scope(language);

    LogWidget log;
    // The action text is looked up in the active language.
    toolAction(log, LogWidget::tr("Sent Only"))->trigger();
    log.appendLog(hex("10 11"), true);
    log.appendLog(hex("20 21"), false);
    // Under Sent Only the view shows three records: 10 11, 30 31 32 and 50 51.
    log.appendLog(hex("30 31 32"), true);
    log.appendLog(hex("40"), false);
    log.appendLog(hex("50 51"), true);
    QVERIFY2(header(log, 0).contains(sentWord), qPrintable(header(log, 0)));

    QSignalSpy spy(&log, &LogWidget::newParseRequest);
    // Three records under the filter, from the middle of the first
    // direction word to the end.
    const int wordStart = header(log, 0).indexOf(sentWord);
    QTextCursor cursor(log.logView()->document());
    // The selection starts inside the first header's direction word, yet it still yields all three
    // byte lines.
    cursor.setPosition(documentPosition(log, {0, 'h', wordStart + 1}));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    log.logView()->setTextCursor(cursor);
    log.parseSelectedText();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(hexText(spy.at(0).at(0).toByteArray()), QStringLiteral("10 11 30 31 32 50 51"));

    // Ending after the next header's direction word, before its colon.
    cursor.setPosition(documentPosition(log, {1, 'b', 0}));
    // From the second shown record's bytes to inside the third header's word: only 30 31 32.
    cursor.setPosition(documentPosition(log, {2, 'h', wordStart + 1}), QTextCursor::KeepAnchor);
    log.logView()->setTextCursor(cursor);
    log.parseSelectedText();
    QCOMPARE(hexText(spy.at(1).at(0).toByteArray()), QStringLiteral("30 31 32"));
}

void TestLogWidget::parseEmptySelection()
{
    LogWidget log;
    log.appendLog(hex("01 02"), true);
    QTextCursor cursor(log.logView()->document());
    // A cursor with no selection.
    cursor.setPosition(3);
    log.logView()->setTextCursor(cursor);

    LogCapture capture;
    QSignalSpy spy(&log, &LogWidget::newParseRequest);
    log.parseSelectedText();
    QCOMPARE(spy.count(), 0);
    // With nothing selected, no signal is emitted and a debug message is logged instead.
    QVERIFY(capture.contains(QtDebugMsg, QStringLiteral("No text selected")));

    // An empty log, everything selected: still nothing to parse.
    LogWidget empty;
    empty.logView()->selectAll();
    empty.parseSelectedText();
    QSignalSpy emptySpy(&empty, &LogWidget::newParseRequest);
    QCOMPARE(emptySpy.count(), 0);
}

void TestLogWidget::contextMenu()
{
    LogWidget log;
    log.resize(600, 300);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log, kPatienceMs));
    log.appendLog(hex("0A 81 2A 01"), false);
    log.logView()->selectAll();

    QWidget* viewport = log.logView()->viewport();
    // A mouse context menu request at (20, 10) in the viewport, with its global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), viewport->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(viewport, &event);

    QMenu* menu = nullptr;
    // The popup is waited for, since it may not be active as soon as the event has been sent.
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, kPatienceMs);
    const auto actions = menu->actions();
    // Just two entries: Copy and Parse, each with its shortcut, and both owned by the widget.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Copy"));
    QCOMPARE(actions.at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Parse"));
    QCOMPARE(actions.at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(actions.at(0)->parent(), &log);
    QCOMPARE(actions.at(1)->parent(), &log);
    // The menu opens at the event's global position, within one pixel.
    QVERIFY(qAbs(menu->pos().x() - viewport->mapToGlobal(QPoint(20, 10)).x()) <= 1);

    QSignalSpy spy(&log, &LogWidget::newParseRequest);
    menu->hide();
    // Parse works on the selection, which is the whole view.
    actions.at(1)->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(hexText(spy.at(0).at(0).toByteArray()), QStringLiteral("0A 81 2A 01"));

    QApplication::clipboard()->clear();
    actions.at(0)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), log.logView()->toPlainText());
    // In the plain text the header's line separator becomes "\n", and the last byte keeps its
    // blank.
    QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("\n0A 81 2A 01 ")));

    // Asked again: a new menu with the same two actions; the closed one is gone.
    QPointer<QMenu> first = menu;
    // The closed menu must be deleted before it is asked for again.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), kPatienceMs);
    QApplication::sendEvent(viewport, &event);
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, kPatienceMs);
    // The second menu shows the same two action objects, and the widget still has only two QAction
    // direct children, so asking again creates none.
    QCOMPARE(menu->actions(), actions);
    menu->hide();
    QCOMPARE(log.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

void TestLogWidget::saveUnderFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("all") << "All" << QStringList{"01 02", "0A 81", "03"};
    QTest::newRow("sent only") << "Sent Only" << QStringList{"01 02", "03"};
    QTest::newRow("received only") << "Received Only" << QStringList{"0A 81"};
}

void TestLogWidget::saveUnderFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, lines);

    LogWidget log;
    // The window title starts the name that the save dialog proposes.
    log.setWindowTitle(QStringLiteral("TCP Messages"));
    log.appendLog(hex("01 02"), true);
    log.appendLog(hex("0A 81"), false, {1});
    log.appendLog(hex("03"), true);
    QStringList headers;
    // Headers are read before filtering, while all three blocks are shown; the HTML is rebuilt
    // from them below.
    for (int i = 0; i < 3; ++i)
        headers << header(log, i).trimmed();
    toolAction(log, filter)->trigger();

    // Save Text: what the view shows, record by record.
    const QString textPath = m_dir.filePath(QStringLiteral("frames-%1.txt").arg(QTest::currentDataTag()));
    {
        ModalDriver dialogs;
        // The file dialog is answered with textPath, and the success question with cancel, so no
        // folder is opened.
        dialogs.file(textPath);
        dialogs.cancel();
        toolAction(log, "Save Text")->trigger();
        QCOMPARE(dialogs.lines(),
                 (QStringList{"file|Save Text|Text Files (*.txt)",
                              ModalDriver::message("Save",
                                                   "The file was saved successfully. Do you want to open the folder "
                                                   "containing the file?\n" + textPath,
                                                   10, "about")}));
        const QFileInfo proposed(dialogs.seen().at(0).proposed);
        QVERIFY2(proposed.fileName().startsWith(QStringLiteral("TCP Messages_")), qPrintable(proposed.filePath()));
        // The proposed name lies in the data folder made in initTestCase.
        QCOMPARE(proposed.absolutePath(), QFileInfo(dataDirPath()).absoluteFilePath());
    }
    const QString text = QString::fromLocal8Bit(contents(textPath));
    // The file holds exactly what the view shows.
    QCOMPARE(text, log.logView()->toPlainText());
    const QStringList written = text.split(QLatin1Char('\n'));
    // Each record gives a header line and a byte line, and there is no line break after the last
    // one: three records give six pieces.
    QCOMPARE(written.size(), lines.size() * 2);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(written.at(2 * i + 1).trimmed(), lines.at(i));

    // Export HTML: the shown records' blocks, each followed by a line break.
    const QString htmlPath = m_dir.filePath(QStringLiteral("frames-%1.html").arg(QTest::currentDataTag()));
    {
        ModalDriver dialogs;
        dialogs.file(htmlPath);
        dialogs.cancel();
        toolAction(log, "Export HTML")->trigger();
        QCOMPARE(dialogs.lines(),
                 (QStringList{"file|Export HTML|HTML Files (*.html)",
                              ModalDriver::message("Save",
                                                   "The file was saved successfully. Do you want to open the folder "
                                                   "containing the file?\n" + htmlPath,
                                                   10, "about")}));
    }
    const QList<QByteArray> frames = {hex("01 02"), hex("0A 81"), hex("03")};
    const QList<bool> sent = {true, false, true};
    QString expected = QStringLiteral("<html><body>");
    // Only records the filter shows are exported, each as its generateHtml followed by "<br/>",
    // inside one html and body pair.
    for (int i = 0; i < 3; ++i) {
        if ((filter == "Sent Only" && !sent.at(i)) || (filter == "Received Only" && sent.at(i)))
            continue;
        expected += log.generateHtml(headers.at(i), frames.at(i), QColor(sent.at(i) ? kSentColour : kReceivedColour),
                                     i == 1 ? QSet<int>{1} : QSet<int>())
                    + "<br/>";
    }
    expected += QStringLiteral("</body></html>");
    QCOMPARE(QString::fromLocal8Bit(contents(htmlPath)), expected);
    // The success question was cancelled, so no folder was opened.
    QVERIFY(m_folders.opened.isEmpty());
}

void TestLogWidget::saveGivesTheFilterExtension_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("extension");
    QTest::newRow("text, typed") << "Save Text" << true << ".txt";
    QTest::newRow("text, proposed") << "Save Text" << false << ".txt";
    QTest::newRow("html, typed") << "Export HTML" << true << ".html";
    QTest::newRow("html, proposed") << "Export HTML" << false << ".html";
}

// A name typed without an extension, and the proposed name (its time has
// dots, but no extension) accepted as it stands, are saved with the
// extension of the dialog's filter.
void TestLogWidget::saveGivesTheFilterExtension()
{
    QFETCH(QString, action);
    QFETCH(bool, typed);
    QFETCH(QString, extension);

    LogWidget log;
    log.setWindowTitle(QStringLiteral("USB Messages"));
    log.appendLog(hex("0A 81 2A"), true);
    const QString bare = m_dir.filePath(QStringLiteral("frames-%1").arg(QTest::currentDataTag()));
    ModalDriver dialogs;
    // Either a typed name without an extension, or the proposed name accepted with ok.
    if (typed)
        dialogs.file(bare);
    else
        dialogs.ok();
    dialogs.cancel();
    toolAction(log, action)->trigger();
    QVERIFY(dialogs.waitDone());
    // For the proposed case, the name comes from what the driver saw the dialog propose.
    const QString name = typed ? bare : dialogs.proposedFiles().value(0);
    QVERIFY2(QFileInfo(name).fileName().startsWith(typed ? QStringLiteral("frames-") : QStringLiteral("USB Messages_")),
             qPrintable(name));
    const QByteArray written = contents(name + extension);
    // Removed at once so the file does not remain in the shared directory.
    QFile::remove(name + extension);
    // The file dialog and the success question, whose text names the file with the extension
    // added.
    QCOMPARE(dialogs.seen().size(), 2);
    QCOMPARE(dialogs.seen().at(1).text,
             "The file was saved successfully. Do you want to open the folder containing the file?\n" + name
                 + extension);
    // No file is made under the name without the extension.
    QVERIFY(!QFile::exists(name));
    QVERIFY(written.contains("0A 81 2A"));
    // Only the HTML export starts with the html and body tags.
    QCOMPARE(written.startsWith("<html><body>"), extension == QLatin1String(".html"));
}

void TestLogWidget::saveCancelled()
{
    LogWidget log;
    log.appendLog(hex("01"), true);
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    for (const QString& action : {QStringLiteral("Save Text"), QStringLiteral("Export HTML")}) {
        ModalDriver dialogs;
        dialogs.cancel();
        toolAction(log, action)->trigger();
        // A short wait gives any further dialog time to show; cancelling the file dialog must end
        // it there.
        QTest::qWait(50);
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().at(0).kind, QStringLiteral("file"));
    }
    // No file was written by either action.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
}

void TestLogWidget::failedSaveKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("extension");
    QTest::newRow("text") << "Save Text" << ".txt";
    QTest::newRow("html") << "Export HTML" << ".html";
}

void TestLogWidget::failedSaveKeepsEarlierFile()
{
    QFETCH(QString, action);
    QFETCH(QString, extension);

    LogWidget log;
    // 200 records of 64 bytes give byte lines of 192 characters each, far more than the 4096 given
    // to FileSizeLimit below.
    for (int i = 0; i < 200; ++i)
        log.appendLog(QByteArray(64, char(i)), i % 2);
    const QString path = m_dir.filePath(QStringLiteral("earlier-%1").arg(QTest::currentDataTag()) + extension);
    // A known earlier file at the path, which the failed save must leave untouched.
    const QByteArray earlier(1000, 'e');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }

    LogCapture capture;
    ModalDriver dialogs;
    dialogs.file(path);
    // The replace question is answered Yes and the failure message with ok: three dialogs in all.
    dialogs.then(replaceFile);
    dialogs.ok();
    {
        // The limit holds only within this scope, while the action runs.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        toolAction(log, action)->trigger();
    }
    QCOMPARE(dialogs.seen().size(), 3);
    QCOMPARE(dialogs.seen().at(2).line(),
             ModalDriver::message("Save", "The file could not be saved.\n" + path, 10, "failure"));
    // The failure is both shown to the user and logged as a warning.
    QVERIFY(capture.contains(QtWarningMsg, QStringLiteral("Frame log not saved:")));
    QCOMPARE(contents(path), earlier);
    QVERIFY(m_folders.opened.isEmpty());
    // No temporary file stays behind.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("earlier-%1*").arg(QTest::currentDataTag())}, QDir::Files),
             QStringList{QFileInfo(path).fileName()});
}

void TestLogWidget::savedFolderOpens()
{
    LogWidget log;
    log.appendLog(hex("01"), true);
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("folder-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("frames.txt"));
    ModalDriver dialogs;
    dialogs.file(path);
    // Answering ok to the success question opens the file's folder.
    dialogs.ok();
    // Cleared before and after, since other slots require the list to be empty.
    m_folders.opened.clear();
    toolAction(log, "Save Text")->trigger();
    QCOMPARE(dialogs.seen().size(), 2);
    QCOMPARE(m_folders.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
    m_folders.opened.clear();
}

ZEVO_GUI_TEST_MAIN(TestLogWidget)
#include "tst_logwidget.moc"
