/*
 * Exercises LoadingDialog over a plain parent widget, and LoadingLabel's walking dots. Window
 * gives the parented dialog tests a shown parent at a fixed geometry. centredOn computes the
 * top-left that a 240×240 dialog needs to sit on that parent's centre. dots rebuilds the rich text
 * the label should show for a given dot count and active index. The dialog tests cover
 * construction, start, done, expiry and re-centring when the parent moves; the label tests cover
 * stepping, the dot-count floor, time-outs and stop.
 */
#include "GuiTestMain.h"
#include "LoadingDialog.h"
#include "LoadingLabel.h"
#include "LogCapture.h"
#include "Patience.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

// The busy dialog over a stand-in main window, and the busy dots.

namespace {

// Builds the expected label text: count spans, each one a dot, the one at index active green and
// the rest faint grey; an active index outside 0..count-1 leaves all of them grey. For example,
// dots(5, 1) reads grey, green, grey, grey, grey.
QString dots(int count, int active)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += i == active
            ? QStringLiteral("<span style='font-size:12px; color: rgb(62,181,117); margin-right:6px;'>\u25CF</span>")
            : QStringLiteral(
                "<span style='font-size:12px; color: rgba(180,180,180,0.3); margin-right:6px;'>\u25CF</span>");
    }
    return text;
}

QPoint centredOn(const QWidget& parent)
{
    const QPoint c = parent.geometry().center();
    // 240 is the dialog's fixed side (checked in dialogIsBuilt), so the top-left sits half of it
    // up and left of the centre. For Window's 641×407 at (100,120), the centre is ((100+740)/2,
    // (120+526)/2) = (420,323), which gives (300,203).
    return QPoint(c.x() - 240 / 2, c.y() - 240 / 2);
}

struct Window
{
    // Declared before the dialog in each test, so the dialog, its child, is destroyed first; the
    // reverse order would have the parent delete an object on the stack.
    Window()
    {
        widget.setGeometry(100, 120, 641, 407);
        widget.show();
    }
    QWidget widget;
};

} // namespace

class TestBusyWidgets : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsBuilt()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // Masking keeps only the window type, so this asserts a plain Dialog and not another type
        // that merely includes the Dialog bits.
        QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!dialog.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog.focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.minimumSize(), QSize(240, 240));
        QCOMPARE(dialog.maximumSize(), QSize(240, 240));
        QCOMPARE(dialog.text(), QString::fromUtf8("正在加载..."));
        QCOMPARE(dialog.progressBar->minimum(), 0);
        QCOMPARE(dialog.progressBar->maximum(), 100);
        QCOMPARE(dialog.progressBar->height(), 6);
        QVERIFY(!dialog.progressBar->isTextVisible());

        // The spinner movie hangs on one of the dialog's labels; if several carry a movie, the
        // last one found is checked.
        QMovie* movie = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->movie())
                movie = label->movie();
        }
        QVERIFY(movie);
        QVERIFY(movie->isValid());
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->scaledSize(), QSize(100, 100));
    }

    void startCentresAndDisables()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        dialog.start(15000);
        dialog.setText(QStringLiteral("Loading configurations..."));
        QVERIFY(dialog.isVisible());
        // A started dialog disables its parent, which blocks input to the window while it is busy.
        QVERIFY(!window.widget.isEnabled());
        // With Window's geometry, this is (300,203) as traced in centredOn.
        QCOMPARE(dialog.pos(), centredOn(window.widget));
        QCOMPARE(dialog.text(), QStringLiteral("Loading configurations..."));
        QVERIFY(dialog.busyTimer().isActive());
        QCOMPARE(dialog.busyTimer().interval(), 15000);
        dialog.setProgress(40);
        QCOMPARE(dialog.progressBar->value(), 40);
    }

    // A second start while up: the new time-out from now, centred anew.
    void secondStartRestarts()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        // Short enough for the 5 % leeway of Qt's coarse timers not to blur
        // the difference.
        dialog.start(2000);
        QTest::qWait(500);
        // The parent is hidden and moved, and the dialog is pushed to (0,0), so only a fresh
        // centring on the new geometry can pass. The new centre is (549,349), giving (429,229).
        window.widget.hide();
        window.widget.setGeometry(300, 200, 500, 300);
        dialog.move(0, 0);
        QElapsedTimer sinceStart;
        sinceStart.start();
        dialog.start(2000);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.pos(), centredOn(window.widget));
        QCOMPARE(dialog.busyTimer().interval(), 2000);
        // Counted from this start, however long the checks above took.
        QVERIFY(dialog.busyTimer().remainingTime() + sinceStart.elapsed() > 1750);
        // A further start while up replaces the interval with the new time-out.
        dialog.start(30000);
        QCOMPARE(dialog.busyTimer().interval(), 30000);
    }

    void expiryHidesWithoutAMessage()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        dialog.start(200);
        QVERIFY(dialog.isVisible());
        // Captures log output from here on, so an expiry that writes any message fails the last
        // check.
        LogCapture log;
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kPatienceMs);
        QVERIFY(window.widget.isEnabled());
        QVERIFY(!dialog.busyTimer().isActive());
        // Expiry leaves no modal window up, such as a message box.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(log.messages().isEmpty());
    }

    void doneOnAHiddenDialog()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        // The parent is disabled by hand and start is never called, so done() must re-enable it
        // even for a dialog that was never shown.
        window.widget.setEnabled(false);
        dialog.done();
        QVERIFY(window.widget.isEnabled());
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.busyTimer().isActive());
    }

    void doneHides()
    {
        Window window;
        LoadingDialog dialog(&window.widget);
        dialog.start(15000);
        dialog.done();
        QVERIFY(!dialog.isVisible());
        QVERIFY(window.widget.isEnabled());
        QVERIFY(!dialog.busyTimer().isActive());
    }

    void withoutParent()
    {
        QWidget other;
        other.show();
        // Without a parent there is nothing to centre on or disable: the position set by hand
        // survives start, and an unrelated window stays enabled.
        LoadingDialog dialog(nullptr);
        dialog.move(33, 44);
        dialog.start(1000);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.pos(), QPoint(33, 44));
        QVERIFY(other.isEnabled());
        QVERIFY(dialog.busyTimer().isActive());
        // The 1000 ms time-out still hides a parentless dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kPatienceMs);
    }

    void followsTheParent_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("resize");
        QTest::newRow("shown, moved") << true << false;
        QTest::newRow("shown, resized") << true << true;
        QTest::newRow("hidden, moved") << false << false;
        QTest::newRow("hidden, resized") << false << true;
    }

    void followsTheParent()
    {
        QFETCH(bool, shown);
        QFETCH(bool, resize);
        Window window;
        LoadingDialog dialog(&window.widget);
        // The rows cover hidden and shown dialogs: the dialog follows the parent's geometry either
        // way, and following neither shows a hidden dialog nor hides a shown one.
        if (shown)
            dialog.start(15000);
        if (resize)
            window.widget.resize(900, 700);
        else
            window.widget.move(260, 310);
        // Waits because the position need not change before events are processed. Moved to
        // (260,310) at 641×407, the centre is (580,513), so the dialog goes to (460,393).
        QTRY_COMPARE_WITH_TIMEOUT(dialog.pos(), centredOn(window.widget), kPatienceMs);
        QCOMPARE(dialog.isVisible(), shown);
    }

    // ---- the busy dots --------------------------------------------------------

    void labelAnimatesFromConstruction()
    {
        LoadingLabel label;
        QVERIFY(label.isAnimating());
        QCOMPARE(label.textFormat(), Qt::RichText);
        // The index starts at 1, so the second dot is lit first.
        QCOMPARE(label.currentIndex(), 1);
        QCOMPARE(label.dotCount(), 5);
        QCOMPARE(label.text(), dots(5, 1));
        // -1 means no time-out is pending, the same value startWithoutTimeout expects after
        // start(0).
        QCOMPARE(label.timeoutRemaining(), -1);
    }

    // With the real interval: one step every 500 ms, round the five dots.
    // Each step is taken as it happens, timed from before the label, whose
    // dots start when it is made.
    void dotWalk()
    {
        QStringList seen;
        QList<qint64> steps;
        QElapsedTimer clock;
        // The clock starts before the label is built, so the step times include construction; the
        // first step must still come no earlier than 400 ms.
        clock.start();
        LoadingLabel label;
        seen << label.text();
        QTimer* dotTimer = nullptr;
        // The running child timer is taken as the dot timer; if several are active, the last one
        // found wins.
        for (QTimer* timer : label.findChildren<QTimer*>()) {
            if (timer->isActive())
                dotTimer = timer;
        }
        QVERIFY(dotTimer);
        // Qt runs slots in connection order, so when the label's own step is connected earlier,
        // this slot reads the text after the step.
        connect(dotTimer, &QTimer::timeout, &label, [&] {
            if (seen.size() < 6) {
                seen << label.text();
                steps << clock.elapsed();
            }
        });
        QVERIFY(QTest::qWaitFor([&] { return seen.size() >= 6; }, kPatienceMs));
        // The index goes 1, 2, 3, 4, wraps to 0 and returns to 1: five steps give six texts.
        QCOMPARE(seen, QStringList({dots(5, 1), dots(5, 2), dots(5, 3), dots(5, 4), dots(5, 0), dots(5, 1)}));
        QVERIFY2(steps.first() >= 400, qPrintable(QString::number(steps.first())));
        // Five steps at 500 ms end near 2500; 2300 allows for coarse-timer slack.
        QVERIFY2(steps.last() >= 2300, qPrintable(QString::number(steps.last())));
    }

    void dotCountStaysAtLeastOne_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        // Zero and negative counts are raised to 1, and with one dot the index can only be 0.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("three") << 3 << 3;
    }

    void dotCountStaysAtLeastOne()
    {
        QFETCH(int, count);
        QFETCH(int, kept);
        LoadingLabel label;
        label.setDotCount(count);
        QCOMPARE(label.dotCount(), kept);
        // updateDots is called directly to step without waiting; four steps wrap a count of 3 at
        // least once.
        for (int step = 0; step < 4; ++step) {
            label.updateDots();
            QVERIFY(label.currentIndex() >= 0 && label.currentIndex() < kept);
            QCOMPARE(label.text(), dots(kept, label.currentIndex()));
        }
    }

    void startWithoutTimeout_data()
    {
        QTest::addColumn<int>("msec");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -100;
    }

    void startWithoutTimeout()
    {
        QFETCH(int, msec);
        LoadingLabel label;
        // A 300 ms time-out is armed first so the next start(msec) has one to cancel; the 600 ms
        // wait outlasts it while the dots keep running.
        label.start(300);
        label.start(msec); // also cancels a pending time-out
        QCOMPARE(label.timeoutRemaining(), -1);
        QTest::qWait(600);
        QVERIFY(label.isAnimating());
        label.stop();
        QVERIFY(!label.isAnimating());
        label.start(msec);
        QVERIFY(label.isAnimating());
    }

    void timeoutCountsFromTheLastStart()
    {
        LoadingLabel label;
        // Stopped first, so the start below both restarts the dots and arms the time-out from
        // nothing.
        label.stop();
        // Short enough for the 5 % leeway of Qt's coarse timers not to blur
        // the difference.
        label.start(2000);
        QTest::qWait(500);
        // 500 ms into a 2000 ms time-out leaves about 1500; 1650 allows for timer slack.
        QVERIFY(label.timeoutRemaining() < 1650);
        QElapsedTimer sinceStart;
        sinceStart.start();
        label.start(2000);
        QVERIFY(label.timeoutRemaining() + sinceStart.elapsed() > 1750);

        label.start(200);
        QTRY_VERIFY_WITH_TIMEOUT(!label.isAnimating(), kPatienceMs);
        // Expiry stops the dots and clears the text, and no time-out stays pending.
        QVERIFY(label.text().isEmpty());
        QCOMPARE(label.timeoutRemaining(), -1);
    }

    // start() on running dots keeps the index and the step timing: calls
    // faster than the interval do not hold the dots still.
    void startKeepsARunningAnimation()
    {
        LoadingLabel label;
        label.setInterval(300);
        // A 300 ms interval lets several steps fit inside the loop's time limit.
        const int index = label.currentIndex();
        label.start(0);
        QCOMPARE(label.currentIndex(), index);
        QElapsedTimer clock;
        clock.start();
        int steps = 0;
        int last = index;
        // A few intervals go by, however slowly the machine runs them.
        while (steps < 2 && clock.elapsed() < kPatienceMs) {
            label.start(0);
            QTest::qWait(50);
            if (label.currentIndex() != last) {
                last = label.currentIndex();
                ++steps;
            }
        }
        QVERIFY2(steps >= 2, qPrintable(QString::number(steps)));
        QVERIFY(label.isAnimating());
    }

    void stopLeavesAnEmptyLabelOfTheSameSize()
    {
        QWidget bar;
        // The label sits before a peer, with stretch after both, so any change in the label's
        // width would shift the peer.
        auto* layout = new QHBoxLayout(&bar);
        auto* label = new LoadingLabel(&bar);
        auto* after = new QLabel(QStringLiteral("peer"), &bar);
        layout->addWidget(label);
        layout->addWidget(after);
        layout->addStretch();
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, kPatienceMs));
        const QRect before = label->geometry();
        const QRect afterBefore = after->geometry();
        label->stop();
        // Forces the layout to apply now, then lets pending events run before the geometries are
        // compared.
        layout->activate();
        QCoreApplication::processEvents();
        QVERIFY(label->text().isEmpty());
        QVERIFY(!label->isAnimating());
        QCOMPARE(label->geometry(), before);
        QCOMPARE(after->geometry(), afterBefore);
        // Longer than one step interval, so a step timer still running would have drawn dots
        // again.
        QTest::qWait(700);
        QVERIFY(label->text().isEmpty());
    }
};

ZEVO_GUI_TEST_MAIN(TestBusyWidgets)
#include "tst_busywidgets.moc"
