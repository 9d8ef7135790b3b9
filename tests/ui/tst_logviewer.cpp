#include "GuiTestMain.h"
#include "KeywordHighlighter.h"
#include "LogHandler.h"
#include "LogViewerWidget.h"
#include "ModalDriver.h"
#include "Patience.h"
#include "ZevoResources.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

namespace {

bool appendTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() && file.flush();
}

QAction* toolAction(LogViewerWidget& viewer, const QString& text)
{
    const auto actions = viewer.findChild<QToolBar*>()->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QString shown(const LogViewerWidget& viewer)
{
    return viewer.textView()->toPlainText();
}

// The viewer's context menu, asked for as a right click would.
QMenu* openContextMenu(LogViewerWidget& viewer)
{
    emit viewer.textView()->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = viewer.findChild<QMenu*>();
    if (menu)
        menu->hide();
    return menu;
}

QAction* menuAction(QMenu* menu, const QString& text)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Whether the highlighter coloured the whole line red.
bool wholeLineRed(const QTextBlock& block)
{
    const auto formats = block.layout()->formats();
    for (const QTextLayout::FormatRange& range : formats) {
        if (range.start == 0 && range.length == block.length() - 1
            && range.format.foreground().color() == QColor(Qt::red))
            return true;
    }
    return false;
}

// A viewer whose next opens fail, as an open refused for a moment would:
// the file is there all the while, and any other open of it works.
class RefusingViewer : public LogViewerWidget
{
public:
    using LogViewerWidget::LogViewerWidget;

    int refusals = 0; // opens still to refuse
    int opens = 0;    // opens asked for

protected:
    bool openForReading(QFile& file) override
    {
        ++opens;
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return LogViewerWidget::openForReading(file);
    }
};

} // namespace

class TestLogViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void showsTheWholeFile();
    void toolBar();
    void refreshWithNothingNew();
    void lineBreaksAndHalfLines();
    void autoScrollOff();
    void zoomStopsAtOne();
    void clearKeepsFollowing();
    void highlighter_data();
    void highlighter();
    void unopenableFile();
    void pauseAndResume();
    void followsAMovedAsideLog();
    void newLogThatDoesNotOpenAtFirst();
    void newLogWhoseOpenFailsOnce();
    void followsTheLogHandler();
    void realRefreshInterval();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestLogViewer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("logs")));
    m_path = m_dir->filePath(QStringLiteral("logs/app.log"));
}

void TestLogViewer::showsTheWholeFile()
{
    QVERIFY(appendTo(m_path, "[2024-03-05 14:07:09.001] [Info] [Thread:0x00001a2c] one\n"
                             "[2024-03-05 14:07:09.002] [Debug] [Thread:0x00001a2c] two\n"));
    LogViewerWidget viewer;
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Log Viewer"));
    viewer.openLog(m_path);
    QCOMPARE(viewer.textView()->document()->blockCount(), 2);
    QVERIFY(shown(viewer).endsWith(QStringLiteral("two")));
    QVERIFY(viewer.textView()->textCursor().atEnd());
    QCOMPARE(viewer.textView()->horizontalScrollBar()->value(), 0);
    QVERIFY(viewer.refreshTimer()->isActive());
    QCOMPARE(viewer.refreshTimer()->interval(), 3000);
    QVERIFY(viewer.textView()->isReadOnly());
    QCOMPARE(viewer.textView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(viewer.textView()->font().family(), QStringLiteral("Courier New"));

    // The first refresh joins the file's last line without a blank line.
    QVERIFY(appendTo(m_path, "three\n"));
    viewer.refreshLog();
    QCOMPARE(viewer.textView()->document()->blockCount(), 3);
    QCOMPARE(viewer.textView()->document()->lastBlock().text(), QStringLiteral("three"));
}

void TestLogViewer::toolBar()
{
    LogViewerWidget viewer;
    QStringList texts;
    const auto actions = viewer.findChild<QToolBar*>()->actions();
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(texts, (QStringList{"Zoom In", "Zoom Out", "|", "Auto Scroll", "Scroll to Top", "Scroll to Bottom", "|",
                                 "Clear"}));
    QVERIFY(toolAction(viewer, "Auto Scroll")->isCheckable());
    QVERIFY(toolAction(viewer, "Auto Scroll")->isChecked());

    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    QVERIFY(appendTo(m_path, lines));
    viewer.resize(400, 200);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, kPatienceMs));
    viewer.openLog(m_path);
    QScrollBar* bar = viewer.textView()->verticalScrollBar();
    const QRect viewport = viewer.textView()->viewport()->rect();
    QVERIFY(bar->value() > 0);
    QVERIFY(viewport.contains(viewer.textView()->cursorRect()));
    toolAction(viewer, "Scroll to Top")->trigger();
    QCOMPARE(viewer.textView()->textCursor().position(), 0);
    QCOMPARE(bar->value(), 0);
    toolAction(viewer, "Scroll to Bottom")->trigger();
    QVERIFY(viewer.textView()->textCursor().atEnd());
    QVERIFY(bar->value() > 0);
    QVERIFY(viewport.contains(viewer.textView()->cursorRect()));

    // Following the end keeps the view where the user scrolled it sideways.
    QVERIFY(appendTo(m_path, "long " + QByteArray(300, 'x') + " end\n"));
    viewer.refreshLog();
    QScrollBar* sideways = viewer.textView()->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 100);
    sideways->setValue(50);
    QVERIFY(appendTo(m_path, "another long " + QByteArray(300, 'y') + " end\n"));
    viewer.refreshLog();
    QCOMPARE(sideways->value(), 50);
    QVERIFY(viewer.textView()->textCursor().atEnd());
}

void TestLogViewer::refreshWithNothingNew()
{
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    QVERIFY(appendTo(m_path, lines));
    LogViewerWidget viewer;
    viewer.resize(400, 200);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, kPatienceMs));
    viewer.openLog(m_path);
    toolAction(viewer, "Scroll to Top")->trigger();
    viewer.textView()->verticalScrollBar()->setValue(20);

    QSignalSpy changes(viewer.textView()->document(), &QTextDocument::contentsChange);
    const QString before = shown(viewer);
    viewer.refreshLog();
    viewer.refreshLog();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(shown(viewer), before);
    QCOMPARE(viewer.textView()->verticalScrollBar()->value(), 20);
    QCOMPARE(viewer.textView()->textCursor().position(), 0);
}

void TestLogViewer::lineBreaksAndHalfLines()
{
    QVERIFY(appendTo(m_path, "first\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);

    QVERIFY(appendTo(m_path, "second\nthird\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("first\nsecond\nthird"));

    // A half line as it is; its rest as a paragraph of its own.
    QVERIFY(appendTo(m_path, "half"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("first\nsecond\nthird\nhalf"));
    QVERIFY(appendTo(m_path, " rest\nfourth\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("first\nsecond\nthird\nhalf\n rest\nfourth"));

    // A character cut by the end of a read arrives whole with its rest.
    const QByteArray word = QStringLiteral("Ошибка").toUtf8();
    QVERIFY(appendTo(m_path, word.left(3)));
    viewer.refreshLog();
    QVERIFY(appendTo(m_path, word.mid(3) + "\n"));
    viewer.refreshLog();
    QVERIFY(shown(viewer).endsWith(QStringLiteral("fourth\nО\nшибка")));
}

void TestLogViewer::autoScrollOff()
{
    QVERIFY(appendTo(m_path, "one\ntwo\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);
    QAction* autoScroll = toolAction(viewer, "Auto Scroll");
    autoScroll->trigger();
    QVERIFY(!autoScroll->isChecked());

    QTextCursor cursor = viewer.textView()->textCursor();
    cursor.setPosition(2);
    viewer.textView()->setTextCursor(cursor);
    QVERIFY(appendTo(m_path, "three\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(viewer.textView()->textCursor().position(), 2);

    autoScroll->trigger();
    QVERIFY(autoScroll->isChecked());
    QVERIFY(appendTo(m_path, "four\n"));
    viewer.refreshLog();
    QVERIFY(viewer.textView()->textCursor().atEnd());
}

void TestLogViewer::zoomStopsAtOne()
{
    LogViewerWidget viewer;
    const int size = viewer.textView()->font().pointSize();
    QVERIFY(size > 1);
    toolAction(viewer, "Zoom In")->trigger();
    QCOMPARE(viewer.textView()->font().pointSize(), size + 1);
    for (int i = 0; i < size + 5; ++i)
        toolAction(viewer, "Zoom Out")->trigger();
    QCOMPARE(viewer.textView()->font().pointSize(), 1);
    QCOMPARE(viewer.textView()->font().family(), QStringLiteral("Courier New"));
}

void TestLogViewer::clearKeepsFollowing()
{
    QVERIFY(appendTo(m_path, "old\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);
    toolAction(viewer, "Clear")->trigger();
    QCOMPARE(shown(viewer), QString());
    QVERIFY(appendTo(m_path, "new\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("new"));

    // The menu entry does the same.
    QMenu* menu = openContextMenu(viewer);
    QVERIFY(menu);
    menuAction(menu, "Clear View")->trigger();
    QCOMPARE(shown(viewer), QString());
    QVERIFY(appendTo(m_path, "newer\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("newer"));
    QVERIFY(!viewer.textView()->document()->isUndoRedoEnabled());
}

void TestLogViewer::highlighter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("red");
    QTest::newRow("warning level") << "[2024-03-05 14:07:09.001] [Warning] [Thread:0x00001a2c] Unknown COT:" << true;
    QTest::newRow("lower case") << "a warning here" << true;
    QTest::newRow("capitals") << "WARNING" << true;
    QTest::newRow("capitalised, after punctuation") << "(Warning)" << true;
    QTest::newRow("plural") << "two warnings" << false;
    QTest::newRow("inside a word") << "prewarning" << false;
    QTest::newRow("joined by an underscore") << "warning_level" << false;
    QTest::newRow("critical") << "[2024-03-05 14:07:09.001] [Critical] [Thread:0x00001a2c] lost" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLogViewer::highlighter()
{
    QFETCH(QString, line);
    QFETCH(bool, red);

    QVERIFY(appendTo(m_path, "before\n" + line.toUtf8() + "\nafter\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);
    QTextDocument* document = viewer.textView()->document();
    QCOMPARE(document->blockCount(), 3);
    QCOMPARE(document->findBlockByNumber(1).text(), line);
    QCOMPARE(wholeLineRed(document->findBlockByNumber(1)), red && !line.isEmpty());
    QVERIFY(!wholeLineRed(document->findBlockByNumber(0)));
    QVERIFY(!wholeLineRed(document->findBlockByNumber(2)));

    // Lines that arrive later are coloured as well.
    QVERIFY(appendTo(m_path, line.toUtf8() + "\n"));
    viewer.refreshLog();
    QCOMPARE(wholeLineRed(document->lastBlock()), red && !line.isEmpty());
}

void TestLogViewer::unopenableFile()
{
    const QString missing = m_dir->filePath(QStringLiteral("nowhere/app.log"));
    LogViewerWidget viewer;
    {
        ModalDriver dialogs;
        dialogs.ok();
        viewer.openLog(missing);
        QCOMPARE(dialogs.lines(),
                 QStringList{ModalDriver::message("Error", "Failed to open log file:\n" + missing, 10, "failure")});
    }
    QVERIFY(!viewer.refreshTimer()->isActive());
    QCOMPARE(shown(viewer), QString());

    // Pause Refresh starts the timer on its first use; the refreshes then
    // find no open file, even once the file exists.
    QMenu* menu = openContextMenu(viewer);
    QVERIFY(menu);
    QAction* pause = menuAction(menu, "Pause Refresh");
    QVERIFY(pause);
    pause->trigger();
    QVERIFY(viewer.refreshTimer()->isActive());
    QCOMPARE(pause->text(), QStringLiteral("Pause Refresh"));
    QVERIFY(QDir().mkpath(QFileInfo(missing).path()));
    QVERIFY(appendTo(missing, "late\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QString());
}

void TestLogViewer::pauseAndResume()
{
    QVERIFY(appendTo(m_path, "one\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);
    QMenu* menu = openContextMenu(viewer);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 3);
    QVERIFY(menu->actions().at(1)->isSeparator());
    QAction* pause = menu->actions().at(0);
    QCOMPARE(pause->text(), QStringLiteral("Pause Refresh"));
    QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("Clear View"));
    QCOMPARE(openContextMenu(viewer), menu); // kept for later requests

    pause->trigger();
    QVERIFY(!viewer.refreshTimer()->isActive());
    QCOMPARE(pause->text(), QStringLiteral("Resume Refresh"));
    QCOMPARE(pause->icon().pixmap(16).toImage(), QIcon(":/icon/refresh.png").pixmap(16).toImage());

    // Resuming reads the backlog at once.
    QVERIFY(appendTo(m_path, "two\nthree\n"));
    QCOMPARE(shown(viewer), QStringLiteral("one"));
    pause->trigger();
    QCOMPARE(shown(viewer), QStringLiteral("one\ntwo\nthree"));
    QVERIFY(viewer.refreshTimer()->isActive());
    QCOMPARE(viewer.refreshTimer()->interval(), 3000);
    QCOMPARE(pause->text(), QStringLiteral("Pause Refresh"));
    QCOMPARE(pause->icon().pixmap(16).toImage(), QIcon(":/icon/stop-refresh.png").pixmap(16).toImage());
}

void TestLogViewer::followsAMovedAsideLog()
{
    QVERIFY(appendTo(m_path, "old 1\nold 2\n"));
    LogViewerWidget viewer;
    viewer.openLog(m_path);
    QVERIFY(appendTo(m_path, "old 3\n"));
    viewer.refreshLog();

    // Written after the last refresh, then moved aside as the log handler
    // does; the new file is already longer than the old one was read.
    QVERIFY(appendTo(m_path, "old 4\n"));
    QVERIFY(QFile::rename(m_path, m_dir->filePath(QStringLiteral("logs/app_20240305_140709.log"))));
    QVERIFY(appendTo(m_path, "new 1 with a line longer than all of the old file together\n"));
    viewer.refreshLog();
    QCOMPARE(shown(viewer), QStringLiteral("old 1\nold 2\nold 3\nold 4\n"
                                           "new 1 with a line longer than all of the old file together"));

    QVERIFY(appendTo(m_path, "new 2\n"));
    viewer.refreshLog();
    viewer.refreshLog();
    QVERIFY(shown(viewer).endsWith(QStringLiteral("together\nnew 2")));

    // While the path is empty for a moment, the old file is kept.
    QVERIFY(appendTo(m_path, "new 3\n"));
    QVERIFY(QFile::rename(m_path, m_dir->filePath(QStringLiteral("logs/app_20240305_140710.log"))));
    viewer.refreshLog();
    QVERIFY(shown(viewer).endsWith(QStringLiteral("new 2\nnew 3")));
    QVERIFY(appendTo(m_path, "newest\n"));
    viewer.refreshLog();
    QVERIFY(shown(viewer).endsWith(QStringLiteral("new 2\nnew 3\nnewest")));
    QCOMPARE(shown(viewer).count(QStringLiteral("new 3")), 1);
}

// The new file at the log's path does not open at first (a folder holds
// the path for a while): the viewer keeps the old file and asks again at
// each refresh of its timer, then follows the new file from its start.
void TestLogViewer::newLogThatDoesNotOpenAtFirst()
{
    QVERIFY(appendTo(m_path, "old 1\n"));
    LogViewerWidget viewer(nullptr, 20);
    viewer.openLog(m_path);
    QSignalSpy ticks(viewer.refreshTimer(), &QTimer::timeout);
    QVERIFY(appendTo(m_path, "old 2\n"));
    QVERIFY(QFile::rename(m_path, m_dir->filePath(QStringLiteral("logs/app_20240305_140709.log"))));
    QVERIFY(QDir().mkdir(m_path));
    QTRY_COMPARE_WITH_TIMEOUT(shown(viewer), QStringLiteral("old 1\nold 2"), kPatienceMs);
    const int failed = ticks.count();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= failed + 3, kPatienceMs);
    QCOMPARE(shown(viewer), QStringLiteral("old 1\nold 2"));

    QVERIFY(QDir().rmdir(m_path));
    QVERIFY(appendTo(m_path, "new 1\n"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1"), kPatienceMs);
    QVERIFY(appendTo(m_path, "new 2\n"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1\nnew 2"), kPatienceMs);
    const int followed = ticks.count();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= followed + 3, kPatienceMs);
    QCOMPARE(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1\nnew 2"));
}

// The new file at the log's path is a plain file that any probe opens, but
// the viewer's own open of it fails once: the viewer still holds the old
// file, opens the new one at the next refresh and follows it.
void TestLogViewer::newLogWhoseOpenFailsOnce()
{
    QVERIFY(appendTo(m_path, "old 1\n"));
    RefusingViewer viewer(nullptr, 20);
    viewer.openLog(m_path);
    QCOMPARE(viewer.opens, 1);
    QSignalSpy ticks(viewer.refreshTimer(), &QTimer::timeout);
    QVERIFY(appendTo(m_path, "old 2\n"));
    QVERIFY(QFile::rename(m_path, m_dir->filePath(QStringLiteral("logs/app_20240305_140709.log"))));
    QVERIFY(appendTo(m_path, "new 1\n"));
    viewer.refusals = 1;
    QTRY_COMPARE_WITH_TIMEOUT(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1"), kPatienceMs);
    // The refused open and the one at the next refresh.
    QCOMPARE(viewer.refusals, 0);
    QCOMPARE(viewer.opens, 3);

    QVERIFY(appendTo(m_path, "new 2\n"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1\nnew 2"), kPatienceMs);
    const int followed = ticks.count();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= followed + 3, kPatienceMs);
    QCOMPARE(shown(viewer), QStringLiteral("old 1\nold 2\nnew 1\nnew 2"));
    QCOMPARE(viewer.opens, 3);
}

// The real handler in a temporary working directory, as the program runs:
// the viewer opens the relative path and goes on with the new file once the
// handler has moved the full one aside.
void TestLogViewer::followsTheLogHandler()
{
    const QString previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    installMessageHandler();
    auto restore = qScopeGuard([&] {
        qInstallMessageHandler(previous);
        logFile().close();
        QDir::setCurrent(previousDir);
    });
    QVERIFY(logFile().isOpen());

    qInfo("viewer test: first line");
    LogViewerWidget viewer;
    viewer.openLog(QStringLiteral("logs/app.log"));
    QVERIFY(shown(viewer).endsWith(QStringLiteral("viewer test: first line")));

    // Lines up to the limit, the last one of the old file, then the first
    // of the new one.
    int padding = 0;
    {
        QFile fill(QStringLiteral("logs/app.log"));
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray line = QByteArray(1023, 'p') + '\n';
        for (; fill.size() + line.size() <= kLogFileSizeLimit; ++padding)
            QCOMPARE(fill.write(line), qint64(line.size()));
        // 20 bytes short of the limit: the next line goes past it.
        const QByteArray last = QByteArray(int(kLogFileSizeLimit - fill.size() - 21), 'q') + '\n';
        QCOMPARE(fill.write(last), qint64(last.size()));
        QCOMPARE(fill.size(), kLogFileSizeLimit - 20);
    }
    qWarning("viewer test: old tail");
    QVERIFY(QFileInfo(QStringLiteral("logs/app.log")).size() > kLogFileSizeLimit);
    qInfo("viewer test: new first");
    qInfo("viewer test: new second");
    const QStringList aside = QDir(QStringLiteral("logs")).entryList({QStringLiteral("app_*.log")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QFileInfo(QStringLiteral("logs/app.log")).size() < 1000);

    viewer.refreshLog();
    qInfo("viewer test: new third");
    viewer.refreshLog();
    qInstallMessageHandler(previous);

    const QString text = shown(viewer);
    QStringList ours;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("viewer test: ")))
            ours << line.section(QStringLiteral("viewer test: "), 1);
    }
    QCOMPARE(ours, (QStringList{"first line", "old tail", "new first", "new second", "new third"}));
    QVERIFY(padding > 5000);
    QCOMPARE(text.count(QString(1023, QLatin1Char('p'))), padding);
}

void TestLogViewer::realRefreshInterval()
{
    QVERIFY(appendTo(m_path, "start\n"));
    // When each refresh of the timer ran and whether it showed the line, noted as it ran.
    QElapsedTimer clock;
    QList<QPair<qint64, bool>> refreshes;
    LogViewerWidget viewer;
    connect(viewer.refreshTimer(), &QTimer::timeout, &viewer, [&] {
        refreshes << qMakePair(clock.elapsed(), shown(viewer).endsWith(QStringLiteral("ticked")));
    });
    // From before the opening, whose refresh timer starts as it ends.
    clock.start();
    viewer.openLog(m_path);
    QVERIFY(appendTo(m_path, "ticked\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty(), kPatienceMs);
    // The first refresh shows it, no sooner than the interval after the opening.
    QVERIFY(refreshes.first().second);
    QVERIFY2(refreshes.first().first >= 2500, qPrintable(QString::number(refreshes.first().first)));
}

ZEVO_GUI_TEST_MAIN(TestLogViewer)
#include "tst_logviewer.moc"
