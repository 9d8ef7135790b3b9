/*
 * Tests the compiled-in resources by loading them through ":/" paths, after initZevoResources sets
 * them up in initTestCase, before any other slot runs. Icon names are collected from string
 * literals in the program's sources, and each must decode, while data rows give each shell icon
 * its minimum square size and each splitter grip its exact size. The style sheet is applied to a
 * window holding many kinds of widget while LogCapture records warnings, and a deliberately broken
 * sheet shows that such a warning would be caught. The busy animation is decoded frame by frame.
 */
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "ZevoResources.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

// The compiled-in pictures, style sheet and animation load as the widgets
// expect them.

namespace {

// Returns an empty string when the resource cannot be opened, so callers fail on their content
// checks rather than here; the bytes are decoded as UTF-8.
QString readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A window with one widget of every kind the style sheet has rules for.
class StyledWindow : public QMainWindow
{
public:
    // Every widget is parented to the splitter, a container or the window, or handed to addTab or
    // setWidget, so the window owns and frees all of them. The checked action gives a checked tool
    // button, and the disabled button gives a disabled state.
    StyledWindow()
    {
        menuBar()->addMenu(QStringLiteral("Device"));
        QToolBar* tools = addToolBar(QStringLiteral("tools"));
        QAction* action = tools->addAction(QIcon(QStringLiteral(":/icon/zoom-in.png")), QStringLiteral("Zoom"));
        action->setCheckable(true);
        action->setChecked(true);
        statusBar()->showMessage(QStringLiteral("ready"));

        // The vertical splitter holds the widget group above and the scroll area below, so a
        // splitter handle is drawn as well.
        auto* splitter = new QSplitter(Qt::Vertical, this);
        auto* top = new QWidget(splitter);
        auto* layout = new QVBoxLayout(top);
        auto* group = new QGroupBox(QStringLiteral("Group"), top);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new QPushButton(QStringLiteral("Push"), group));
        auto* disabled = new QPushButton(QStringLiteral("Disabled"), group);
        disabled->setEnabled(false);
        groupLayout->addWidget(disabled);
        groupLayout->addWidget(new QLineEdit(group));
        groupLayout->addWidget(new QSpinBox(group));
        auto* combo = new QComboBox(group);
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        groupLayout->addWidget(combo);
        layout->addWidget(group);
        auto* tabs = new QTabWidget(top);
        tabs->addTab(new QWidget, QStringLiteral("first"));
        tabs->addTab(new QWidget, QStringLiteral("second"));
        layout->addWidget(tabs);
        auto* scroll = new QScrollArea(splitter);
        auto* tall = new QWidget;
        // Taller and wider than the 400 by 400 window, so the scroll area needs its scroll bars.
        tall->setMinimumSize(800, 2000);
        scroll->setWidget(tall);
        setCentralWidget(splitter);
        resize(400, 400);
    }
};

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initZevoResources(); }

    void everyIconNamedInTheSourcesLoads()
    {
        // Captures the text after ":/icon/" up to the closing quote of a double-quoted literal;
        // the literal ":/icon/zoom-in.png" in a source file yields "zoom-in.png".
        const QRegularExpression literal(QStringLiteral("\":/icon/([^\"]+)\""));
        QSet<QString> names;
        // Walks SOURCE_DIR and its subfolders, reading only .cpp and .h files; the set keeps one
        // entry for a name written in several places.
        QDirIterator files(QStringLiteral(SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = literal.globalMatch(text);
            while (matches.hasNext())
                names << matches.next().captured(1);
        }
        // With fewer than ten names the scan has most likely found nothing, and the loop below
        // would pass with nothing checked.
        QVERIFY(names.size() >= 10);
        QStringList broken;
        for (const QString& name : qAsConst(names)) {
            // A null image means the path is missing or cannot be decoded; broken names are
            // gathered so a single failure lists all of them.
            if (QImage(QStringLiteral(":/icon/") + name).isNull())
                broken << name;
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(' ')));
    }

    // Each picture at least as large as the widgets show it: 48 px in the
    // message box, 36 px in the device finder, 20 to 24 px elsewhere.
    void shellIconsLoadLargeEnough_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        for (const char* name : {"success", "failure", "warning", "question", "about", "check"})
            QTest::newRow(name) << QString::fromLatin1(name) << 48;
        for (const char* name : {"start-finding", "stop-finding"})
            QTest::newRow(name) << QString::fromLatin1(name) << 36;
        for (const char* name :
             {"BI", "BO", "Chinese", "English", "Russian", "USB", "all", "analog", "arrow-down", "arrow-down-disabled",
              "arrow-up", "auto-scroll", "clear", "close", "close-dock", "connect", "connection", "copy", "disconnect",
              "ethernet", "ethernet2", "export", "factory-reset", "fault", "find", "font", "font-size",
              "information", "logs", "manual", "model", "parse", "password", "receive", "refresh", "reset", "save",
              "select-all", "send", "settings", "stop-refresh", "time", "upgrade", "yaban", "zoom-in", "zoom-out"})
            QTest::newRow(name) << QString::fromLatin1(name) << 24;
    }

    void shellIconsLoadLargeEnough()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        // The image must be square, have an alpha channel and be at least the row's minimum wide.
        const QImage image(QStringLiteral(":/icon/%1.png").arg(name));
        QVERIFY(!image.isNull());
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.width(), image.height());
        QVERIFY2(image.width() >= minimum, qPrintable(QString::number(image.width())));
        // Transparent around the drawing, and something drawn.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        }
        // Needs more fully opaque pixels than the width; a 24 px icon has 576 pixels and needs at
        // least 25 of them opaque.
        QVERIFY(opaque > image.width());
    }

    void splitterGripsFitTheirHandles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Exact sizes, width by height: the horizontal grip is 6 wide and 30 tall, the vertical
        // grip the reverse.
        QTest::newRow("horizontal") << "splitter-horizontal" << QSize(6, 30);
        QTest::newRow("vertical") << "splitter-vertical" << QSize(30, 6);
    }

    void splitterGripsFitTheirHandles()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image(QStringLiteral(":/icon/%1.png").arg(name));
        QCOMPARE(image.size(), size);
    }

    void logoIsWide()
    {
        const QImage logo(QStringLiteral(":/TarvinelElectric.png"));
        QVERIFY(!logo.isNull());
        QVERIFY(logo.width() >= 150);
        // A 300 by 150 logo passes, while 300 by 151 fails.
        QVERIFY(logo.width() >= 2 * logo.height());
    }

    void styleSheetAppliesCleanly()
    {
        // An empty result from readResource fails this check too.
        const QString sheet = readResource(QStringLiteral(":/qss/style.qss"));
        QVERIFY(sheet.contains(QLatin1String("QPushButton")));
        // Created before the sheet is set, so warnings raised while applying it or polishing the
        // widgets are recorded.
        LogCapture log;
        qApp->setStyleSheet(sheet);
        StyledWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing paints every widget, so the sheet's rules are resolved for each one before the
        // log is checked.
        window.grab();
        // Cleared before the verdict, so a failure still leaves later slots without a sheet.
        qApp->setStyleSheet(QString());
        QVERIFY2(!log.contains(QtWarningMsg, QStringLiteral("Could not parse")),
                 qPrintable(log.messages(QtWarningMsg).join('\n')));
    }

    // The check above would see a broken sheet.
    void brokenStyleSheetIsReported()
    {
        LogCapture log;
        // The closing brace is missing; the parse warning comes once the button is shown.
        qApp->setStyleSheet(QStringLiteral("QPushButton { color: red; "));
        QPushButton button(QStringLiteral("x"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        qApp->setStyleSheet(QString());
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Could not parse application stylesheet")));
    }

    void styleSheetImagesExist()
    {
        const QString sheet = readResource(QStringLiteral(":/qss/style.qss"));
        // Captures everything between "url(" and the first ")"; a quoted path would fail the
        // ":/icon/" prefix check.
        const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        auto matches = url.globalMatch(sheet);
        int count = 0;
        while (matches.hasNext()) {
            const QString path = matches.next().captured(1);
            QVERIFY2(path.startsWith(QLatin1String(":/icon/")), qPrintable(path));
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            ++count;
        }
        // Counts every reference, repeats included, so adding or removing a url() in the sheet
        // changes this number.
        QCOMPARE(count, 6);
    }

    void busyAnimationRuns()
    {
        QMovie movie(QStringLiteral(":/icon/loading2.gif"));
        QVERIFY(movie.isValid());
        // A loop count of -1 means the movie repeats without end.
        QVERIFY(movie.frameCount() >= 10);
        QCOMPARE(movie.loopCount(), -1); // for ever
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        // The first frame is square, 90 to 110 px wide, with its corner and centre pixels both
        // fully transparent.
        QVERIFY(first.width() >= 90 && first.width() <= 110);
        QCOMPARE(first.size(), QSize(first.width(), first.width()));
        QVERIFY(first.hasAlphaChannel());
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(first.pixel(first.width() / 2, first.height() / 2)), 0);

        // Every frame decodes to a picture of its own.
        QSet<QByteArray> frames;
        for (int i = 0; i < movie.frameCount(); ++i) {
            QVERIFY(movie.jumpToFrame(i));
            // Converted to one format so that the raw bytes of different frames compare equal
            // exactly when their pixels do.
            const QImage image = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), first.size());
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) == 255;
            }
            // More than 200 fully opaque pixels, so no frame is blank.
            QVERIFY(drawn > 200);
            frames << QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        }
        // The set grows by one only for a frame unlike all before it, so two identical frames fail
        // here.
        QCOMPARE(frames.size(), movie.frameCount());
    }
};

ZEVO_GUI_TEST_MAIN(TestResources)
#include "tst_resources.moc"
