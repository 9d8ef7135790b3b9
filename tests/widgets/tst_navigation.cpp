/*
 * Drives NavigationBar filled with kPages' seven page buttons and checks the pixels of
 * StatusIndicator's drawn pixmap. fill adds the pages in order, and checkedIds reads which page
 * buttons are checked through their "id" property. toggles flattens a QSignalSpy on buttonToggled
 * into (id, checked) pairs, so a whole sequence of signals compares in one line. The bar tests
 * cover size rules, exclusive checking against the non-checkable shortcut button, layout order and
 * widening for long text; the lamp tests read a 16×16 image.
 */
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "NavigationBar.h"
#include "Patience.h"
#include "StatusIndicator.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The navigation bar as the main window fills it, clicked as a user
// clicks it, and the status lamp's pixels.

namespace {

struct Page
{
    const char* id;
    const char* text;
    const char* icon;
};

// Seven pages in this order, so index 1 in the click tests is "links" and index 4 is "bi".
const Page kPages[] = {
    {"analog", "SAMP INFO", ":/icon/analog.png"}, {"links", "LINKS", ":/icon/yaban.png"},
    {"settings", "PROT SET", ":/icon/settings.png"}, {"bo", "BO TEST", ":/icon/BO.png"},
    {"bi", "BI DISPLAY", ":/icon/BI.png"}, {"report", "RECORDS", ":/icon/information.png"},
    {"dfr", "DFR", ":/icon/fault.png"},
};

void fill(NavigationBar& bar)
{
    for (const Page& page : kPages)
        bar.addButton(QString::fromLatin1(page.id), QString::fromLatin1(page.text), QIcon(QString::fromLatin1(page.icon)));
}

QStringList checkedIds(const NavigationBar& bar)
{
    QStringList ids;
    // Ids are read through the "id" property that each added button carries.
    for (QToolButton* button : bar.pageButtons()) {
        if (button->isChecked())
            ids << button->property("id").toString();
    }
    return ids;
}

using Toggle = QPair<QString, bool>;

QList<Toggle> toggles(const QSignalSpy& spy)
{
    QList<Toggle> list;
    // Each spy entry holds the signal's arguments: the id first, the checked state second.
    for (const QList<QVariant>& args : spy)
        list << Toggle(args.at(0).toString(), args.at(1).toBool());
    return list;
}

QImage lampImage(const StatusIndicator& lamp)
{
    // Converted to one known format so that pixel reads do not depend on the pixmap's native
    // format.
    return lamp.pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Registered so QSignalSpy can store shortcutTriggered's QToolButton* argument, which is read
    // back with value<>().
    void initTestCase() { qRegisterMetaType<QToolButton*>(); }

    void emptyBar()
    {
        NavigationBar bar;
        QCOMPARE(bar.objectName(), QStringLiteral("NavigationBar"));
        QCOMPARE(bar.barWidth(), 120);
        QCOMPARE(bar.minimumWidth(), 120);
        QCOMPARE(bar.maximumWidth(), 120);
        QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QVERIFY(bar.styleSheet().contains(QLatin1String("#NavigationBar QToolButton:checked")));
        QVERIFY(bar.styleSheet().contains(QLatin1String("border-left: 4px outset #e60923;")));
        QSignalSpy toggled(&bar, &NavigationBar::buttonToggled);
        // With no page buttons, selectFirst has nothing to check and emits nothing.
        bar.selectFirst();
        QCOMPARE(toggled.count(), 0);
    }

    void pageButtons()
    {
        NavigationBar bar;
        QToolButton* button = bar.addButton(QStringLiteral("links"), QStringLiteral("LINKS"),
                                             QIcon(QStringLiteral(":/icon/yaban.png")));
        QCOMPARE(button->parent(), &bar);
        QCOMPARE(button->property("id").toString(), QStringLiteral("links"));
        QCOMPARE(button->text(), QStringLiteral("LINKS"));
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->isCheckable());
        QVERIFY(!button->isChecked());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(button->iconSize(), QSize(20, 20));
        QCOMPARE(button->minimumHeight(), 50);
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void selectFirstReportsTheFirstPage()
    {
        NavigationBar bar;
        fill(bar);
        QSignalSpy toggled(&bar, &NavigationBar::buttonToggled);
        bar.selectFirst();
        // Exactly one toggle, for the first page, and no false for any other page.
        QCOMPARE(toggles(toggled), QList<Toggle>({{"analog", true}}));
        QCOMPARE(checkedIds(bar), QStringList({"analog"}));
    }

    // One checked page button at a time; clicking the checked one keeps it
    // checked and reports it again.
    void clicksFormAnExclusiveGroup()
    {
        NavigationBar bar;
        fill(bar);
        bar.selectFirst();
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, kPatienceMs));
        QSignalSpy toggled(&bar, &NavigationBar::buttonToggled);
        QSignalSpy shortcut(&bar, &NavigationBar::shortcutTriggered);
        QList<QToolButton*> buttons = bar.pageButtons();

        QTest::mouseClick(buttons.at(4), Qt::LeftButton);
        QCOMPARE(checkedIds(bar), QStringList({"bi"}));
        // Clicking the checked button again leaves it checked and adds a second ("bi", true) to
        // the spy.
        QTest::mouseClick(buttons.at(4), Qt::LeftButton);
        QCOMPARE(checkedIds(bar), QStringList({"bi"}));
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QCOMPARE(checkedIds(bar), QStringList({"links"}));
        // Only checked buttons are reported: "bi" losing its check when "links" is clicked brings
        // no ("bi", false).
        QCOMPARE(toggles(toggled), QList<Toggle>({{"bi", true}, {"bi", true}, {"links", true}}));
        QCOMPARE(shortcut.count(), 0);
    }

    void shortcutButton()
    {
        NavigationBar bar;
        fill(bar);
        QToolButton* connect = bar.addShortcutButton(QStringLiteral("connection"), QStringLiteral("Connect"),
                                                      QIcon(QStringLiteral(":/icon/connect.png")));
        bar.selectFirst();
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, kPatienceMs));
        QVERIFY(!connect->isCheckable());
        QCOMPARE(connect->property("id").toString(), QStringLiteral("connection"));
        QCOMPARE(bar.shortcutButtons(), QList<QToolButton*>({connect}));
        QSignalSpy toggled(&bar, &NavigationBar::buttonToggled);
        QSignalSpy shortcut(&bar, &NavigationBar::shortcutTriggered);
        QTest::mouseClick(connect, Qt::LeftButton);
        QTest::mouseClick(connect, Qt::LeftButton);
        // Each click on the shortcut is reported, while the checked page stays "analog" and no
        // toggle is emitted.
        QCOMPARE(shortcut.count(), 2);
        QCOMPARE(shortcut.at(0).at(0).toString(), QStringLiteral("connection"));
        QCOMPARE(shortcut.at(0).at(1).value<QToolButton*>(), connect);
        QCOMPARE(toggled.count(), 0);
        QCOMPARE(checkedIds(bar), QStringList({"analog"}));
        QVERIFY(!connect->isChecked());
    }

    // Pages stack from the top, the shortcut sits at the bottom.
    void placement()
    {
        NavigationBar bar;
        fill(bar);
        QToolButton* connect =
            bar.addShortcutButton(QStringLiteral("connection"), QStringLiteral("Connect"), QIcon());
        // A 900 pixel height leaves room below the seven pages, so a shortcut at the bottom is
        // told apart from one stacked after them.
        bar.resize(bar.barWidth(), 900);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, kPatienceMs));
        const QList<QToolButton*> buttons = bar.pageButtons();
        QCOMPARE(buttons.first()->y(), 0);
        for (int i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->y(), buttons.at(i - 1)->geometry().bottom() + 1);
        // The shortcut's last row is the bar's last row.
        QCOMPARE(connect->geometry().bottom(), bar.height() - 1);
        QCOMPARE(buttons.first()->width(), bar.width());
    }

    void widthRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("page") << "A RATHER LONG PAGE NAME" << false;
        QTest::newRow("shortcut") << "Disconnect from the device now" << true;
    }

    // A text wider than the bar less 30 widens it to exactly text + 30;
    // a narrower one later changes nothing.
    void widthRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortcut);
        NavigationBar bar;
        fill(bar);
        // The width the rule should give, measured in the bar's own font; both rows' texts exceed
        // the 120 pixel default.
        const int expected = QFontMetrics(bar.font()).horizontalAdvance(text) + 30;
        QVERIFY(expected > bar.barWidth());
        // Captured before the long button is added, so the single debug line for the widening is
        // seen.
        LogCapture log;
        if (shortcut)
            bar.addShortcutButton(QStringLiteral("x"), text, QIcon());
        else
            bar.addButton(QStringLiteral("x"), text, QIcon());
        QCOMPARE(bar.barWidth(), expected);
        QCOMPARE(bar.minimumWidth(), expected);
        QCOMPARE(bar.maximumWidth(), expected);
        QCOMPARE(log.messages(QtDebugMsg), QStringList({QStringLiteral("Navigation bar width changed to %1").arg(expected)}));

        // A prefix of the same text is no wider, so its width plus 30 cannot exceed the bar; "DFR"
        // is far narrower still, and neither call logs.
        bar.addButton(QStringLiteral("y"), text.left(text.size() - 3), QIcon());
        bar.addButton(QStringLiteral("z"), QStringLiteral("DFR"), QIcon());
        QCOMPARE(bar.barWidth(), expected);
        QCOMPARE(bar.maximumWidth(), expected);
        // Still one debug message: no narrowing and no repeat.
        QCOMPARE(log.messages(QtDebugMsg).size(), 1);
    }

    // ---- the lamp -----------------------------------------------------------

    void lampColours_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("fill");
        // Only state 1 gives green; 0, 2 and -1 all give red.
        QTest::newRow("connected") << 1 << QColor(Qt::green);
        QTest::newRow("disconnected") << 0 << QColor(Qt::red);
        QTest::newRow("any other state") << 2 << QColor(Qt::red);
        QTest::newRow("negative") << -1 << QColor(Qt::red);
    }

    void lampColours()
    {
        QFETCH(int, state);
        QFETCH(QColor, fill);
        StatusIndicator lamp;
        // 1 - state differs from state in every row (0 for 1, 1 for 0, -1 for 2, 2 for -1), so the
        // second call is always a change.
        lamp.setConnected(1 - state); // from another state, so it redraws
        lamp.setConnected(state);
        QCOMPARE(lamp.size(), QSize(16, 16));
        QCOMPARE(lamp.minimumSize(), QSize(16, 16));
        QCOMPARE(lamp.maximumSize(), QSize(16, 16));
        const QImage image = lampImage(lamp);
        QCOMPARE(image.size(), QSize(16, 16));
        // The centre and a point off centre but inside the disc are the pure fill colour.
        QCOMPARE(image.pixelColor(8, 8), fill);
        QCOMPARE(image.pixelColor(5, 10), fill);
        // The corners lie outside the round lamp, so they stay fully transparent.
        for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // The grey rim at the left middle: blue comes only from the pen.
        const QColor rim = image.pixelColor(1, 8);
        QVERIFY2(rim.alpha() > 0 && rim.blue() > 40, qPrintable(rim.name(QColor::HexArgb)));
        // The pure red or green fill has no blue, which is what makes the rim check above
        // meaningful.
        QCOMPARE(image.pixelColor(8, 8).blue(), 0);
    }

    void lampStartsRed()
    {
        StatusIndicator lamp;
        QCOMPARE(lamp.state(), 0);
        QCOMPARE(lampImage(lamp).pixelColor(8, 8), QColor(Qt::red));
    }

    void lampRedrawsOnlyOnChange()
    {
        StatusIndicator lamp;
        // cacheKey changes when the pixmap is replaced, so an equal key means no redraw.
        const qint64 red = lamp.pixmap(Qt::ReturnByValue).cacheKey();
        // Already 0, so no redraw is expected.
        lamp.setConnected(0);
        QCOMPARE(lamp.pixmap(Qt::ReturnByValue).cacheKey(), red);
        lamp.setConnected(1);
        const qint64 green = lamp.pixmap(Qt::ReturnByValue).cacheKey();
        QVERIFY(green != red);
        lamp.setConnected(1);
        QCOMPARE(lamp.pixmap(Qt::ReturnByValue).cacheKey(), green);
        lamp.setConnected(0);
        QVERIFY(lamp.pixmap(Qt::ReturnByValue).cacheKey() != green);
        QCOMPARE(lampImage(lamp).pixelColor(8, 8), QColor(Qt::red));
    }
};

ZEVO_GUI_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
