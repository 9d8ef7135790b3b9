/*
 * Qt Test cases drive a SettingsWidget through its tab widget and its five category views,
 * checking tab captions and order, the password dialogs on the way into FACTORY, what setConnected
 * clears, and the signals the page emits. The global G_settingsPageToShow chooses which categories
 * besides PROT SET appear once updateTabs runs, so init resets it before every case. Dialogs are
 * answered by a ModalDriver whose answers are queued before the click that opens them, and its
 * recorded lines are compared afterwards. Signals are captured by a SignalRecorder on the page,
 * and tests needing device data fill a RelayBench's setting groups by group number, connect it and
 * attach it to the page.
 */
#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "Patience.h"
#include "RelayBench.h"
#include "SettingViewWidget.h"
#include "SettingsTestKit.h"
#include "SettingsWidget.h"
#include "SignalRecorder.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// The settings tab page: which categories it shows, the password on the
// way into FACTORY, the connected state and the busy signals it forwards.

namespace {

// Expected ModalDriver lines: a code prompt is recorded in kind|text form, while messages come
// from ModalDriver::message with a title, text, a number and a kind.
const QString kPasswordPrompt = QStringLiteral("code|Please enter the password");
const QString kWrongCode =
    ModalDriver::message("Code Verification", "Incorrect code, please try again!", 10, "failure");
const QString kUploaded = ModalDriver::message("Upload", "Upload successful", 3, "success");

// Captions are collected in tab order, so comparing lists also checks the order of the tabs.
QStringList tabCaptions(const SettingsWidget& page)
{
    QStringList captions;
    for (int i = 0; i < page.tabs()->count(); ++i)
        captions << page.tabs()->tabText(i);
    return captions;
}

// Reads the row count of the view's QTableView model, used as the number of settings the category
// currently lists.
int rowsOf(SettingViewWidget* view)
{
    return view->findChild<QTableView*>()->model()->rowCount();
}

} // namespace

class TestSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so a case that changes the global list
    // cannot change the tabs of the next one.
    void init()
    {
        G_settingsPageToShow = defaultSettingsPagesToShow();
    }

    // Before any updateTabs call, a new page shows only PROT SET, even though all five category
    // views already exist.
    void newPageShowsProtectionOnly()
    {
        SettingsWidget page;
        QCOMPARE(tabCaptions(page), QStringList{"PROT SET"});
        QCOMPARE(page.tabs()->currentIndex(), 0);
        QCOMPARE(page.tabs()->currentWidget(), page.protectionPage());

        const SettingViewWidget* views[] = {page.protectionPage(), page.devicePage(), page.systemPage(),
                                            page.ledPage(), page.factoryPage()};
        const QStringList titles{"PROT SET", "DEV SET", "SYS SET", "LED SET", "FACTORY"};
        // Group numbers of the views in the order listed above; only PROT SET, at index 0, carries
        // an uploadActiveGroupButton.
        const QList<int> groups{0, 99, 98, 90, 97};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(views[i]->pageTitle(), titles.at(i));
            QCOMPARE(int(views[i]->settingGroup()), groups.at(i));
            QCOMPARE(views[i]->findChild<QPushButton*>(QStringLiteral("uploadActiveGroupButton")) != nullptr, i == 0);
        }
    }

    // The before list is applied first when not empty, then pages, and tabs is the expected
    // result; the rows show that PROT SET always leads, the other tabs keep a fixed order whatever
    // the list order, names match with exact letter case, and an empty list leaves the previous
    // tabs in place.
    void tabsFromTemplate_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("tabs");

        const QStringList all{"PROT SET", "DEV SET", "SYS SET", "LED SET", "FACTORY"};
        QTest::newRow("default") << QStringList() << defaultSettingsPagesToShow()
                                 << QStringList{"PROT SET", "DEV SET", "SYS SET", "FACTORY"};
        QTest::newRow("System and LED") << QStringList() << QStringList{"System", "LED"}
                                        << QStringList{"PROT SET", "SYS SET", "LED SET"};
        QTest::newRow("order of the list does not count") << QStringList() << QStringList{"Factory", "LED", "Device", "System"}
                                                         << all;
        QTest::newRow("Factory before Device") << QStringList() << QStringList{"Factory", "Device"}
                                               << QStringList{"PROT SET", "DEV SET", "FACTORY"};
        QTest::newRow("letter case counts") << QStringList() << QStringList{"device", "SYSTEM", "Led"}
                                            << QStringList{"PROT SET"};
        QTest::newRow("empty list keeps the tabs") << QStringList{"System", "LED"} << QStringList()
                                                   << QStringList{"PROT SET", "SYS SET", "LED SET"};
        QTest::newRow("a shorter list drops tabs") << QStringList{"Device", "System", "LED"} << QStringList{"LED"}
                                                   << QStringList{"PROT SET", "LED SET"};
    }

    void tabsFromTemplate()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, tabs);
        SettingsWidget page;
        // Rows with an empty before list start from the new page's PROT SET-only state.
        if (!before.isEmpty()) {
            G_settingsPageToShow = before;
            page.updateTabs();
        }
        G_settingsPageToShow = pages;
        page.updateTabs();
        QCOMPARE(tabCaptions(page), tabs);
        // Every rebuild must leave PROT SET selected and give each tab an icon; the failure
        // message names the tab whose icon is missing.
        QCOMPARE(page.tabs()->currentIndex(), 0);
        for (int i = 0; i < page.tabs()->count(); ++i)
            QVERIFY2(!page.tabs()->tabIcon(i).pixmap(16, 16).isNull(), qPrintable(page.tabs()->tabText(i)));
    }

    // Asked on every entry, and a cancel goes back to PROT SET.
    void factoryAsksForThePassword()
    {
        SettingsWidget page;
        page.resize(900, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        page.updateTabs();
        const int factory = page.tabs()->indexOf(page.factoryPage());
        // With the default list the tabs are PROT SET, DEV SET, SYS SET, FACTORY, so FACTORY sits
        // at index 3.
        QCOMPARE(factory, 3);

        // waitForSeen counts every dialog seen so far, so the expected totals grow through this
        // test: 1, 3, 4, 5.
        ModalDriver dialogs;
        dialogs.then(ModalDriver::pressCancel());
        clickTab(page.tabs(), factory);
        QVERIFY(dialogs.waitForSeen(1));
        QTRY_COMPARE_WITH_TIMEOUT(page.tabs()->currentIndex(), 0, kPatienceMs);

        // A wrong code brings two dialogs, the prompt and the incorrect-code message acknowledged
        // with OK, which takes the total from 1 to 3.
        dialogs.wrongCode("37").ok();
        clickTab(page.tabs(), factory);
        QVERIFY(dialogs.waitForSeen(3));
        QTRY_COMPARE_WITH_TIMEOUT(page.tabs()->currentIndex(), 0, kPatienceMs);

        // Code 71 is accepted and the tab stays on FACTORY.
        dialogs.then(ModalDriver::typeCode(QStringLiteral("71")));
        clickTab(page.tabs(), factory);
        QVERIFY(dialogs.waitForSeen(4));
        QTRY_COMPARE_WITH_TIMEOUT(page.tabs()->currentWidget(), page.factoryPage(), kPatienceMs);

        // Another tab and back: asked again.
        clickTab(page.tabs(), 1);
        QCOMPARE(page.tabs()->currentIndex(), 1);
        dialogs.then(ModalDriver::typeCode(QStringLiteral("71")));
        clickTab(page.tabs(), factory);
        QVERIFY(dialogs.waitForSeen(5));
        QTRY_COMPARE_WITH_TIMEOUT(page.tabs()->currentWidget(), page.factoryPage(), kPatienceMs);

        // Five entries: one cancel, one wrong code with its message, two accepted entries.
        QCOMPARE(dialogs.lines(), (QStringList{kPasswordPrompt, kPasswordPrompt, kWrongCode, kPasswordPrompt,
                                               kPasswordPrompt}));

        // Leaving FACTORY by dropping the tabs asks nothing.
        page.setConnected(false);
        // setConnected(false) removes the FACTORY tab while it is current; the short wait gives
        // any prompt time to appear before the count is checked.
        QTest::qWait(100);
        QCOMPARE(dialogs.lines().size(), 5);
        QCOMPARE(tabCaptions(page), QStringList{"PROT SET"});
        // Rebuilding the tabs again selects index 0 and still asks nothing.
        page.updateTabs();
        QTest::qWait(100);
        QCOMPARE(dialogs.lines().size(), 5);
        QCOMPARE(page.tabs()->currentIndex(), 0);
    }

    // A category's busy signals come out of the tab page, the restart that
    // follows a download on a category other than PROT SET included.
    void forwardsBusySignals()
    {
        RelayBench bench;
        // Group 99 belongs to DEV SET, so its download is the one followed by a restart.
        bench.relay.settingGroups[99] = {floatPoint(1, "Addr", "", 1, 0, 10, 1)};
        SettingsWidget page;
        SignalRecorder busy(&page);
        page.resize(900, 500);
        QVERIFY(bench.connectRelay());
        bench.attach(page);
        page.updateTabs();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        clickTab(page.tabs(), page.tabs()->indexOf(page.devicePage()));
        QCOMPARE(page.tabs()->currentWidget(), page.devicePage());

        ModalDriver dialogs;
        // One OK acknowledges the upload success message.
        dialogs.ok();
        click(page.devicePage()->findChild<QPushButton*>(QStringLiteral("uploadButton")));
        QVERIFY(dialogs.waitForSeen(1));
        QVERIFY(dialogs.waitDone());
        // Code 37 answers the operation confirm prompt and OK acknowledges the download success
        // message.
        dialogs.code("37").ok();
        click(page.devicePage()->findChild<QPushButton*>(QStringLiteral("downloadButton")));
        QVERIFY(dialogs.waitDone());
        // The restart signal comes after the download completes, so the test waits until the
        // second loading signal is recorded.
        QTRY_COMPARE_WITH_TIMEOUT(busy.texts("loading").size(), 2, kPatienceMs);
        QCOMPARE(dialogs.lines(),
                 (QStringList{kUploaded, "code|Please enter the operation confirm code",
                              ModalDriver::message("Download", "Download successful", 3, "success")}));
        // Upload reports progress in steps of 20 through progressLoading and progressChange;
        // download and restart use loading, and only the download is closed by doneLoading in this
        // list.
        QCOMPARE(busy.texts(),
                 (QStringList{"progressLoading(Uploading...;20000)", "progressChange(20)", "progressChange(40)",
                              "progressChange(60)", "progressChange(80)", "progressChange(100)", "doneLoading()",
                              "loading(Downloading...;30000)", "doneLoading()", "loading(Restarting...;15000)"}));
    }

    void setConnectedClearsEveryCategory_data()
    {
        // The same clearing is checked for both states.
        QTest::addColumn<bool>("state");
        QTest::newRow("connected") << true;
        QTest::newRow("disconnected") << false;
    }

    // Hidden categories are cleared too; the busy signals of every
    // category come out of the tab page.
    void setConnectedClearsEveryCategory()
    {
        QFETCH(bool, state);
        RelayBench bench;
        // Groups 0 and 90 each get one setting, so PROT SET and LED SET each list one row after
        // their uploads.
        bench.relay.settingGroups[0] = {floatPoint(1, "I>1", "A", 5, 0, 10, 2)};
        bench.relay.settingGroups[90] = {floatPoint(1, "L1", "A", 5, 0, 10, 2)};
        SettingsWidget page;
        SignalRecorder busy(&page);
        page.resize(900, 500);
        // Set before attach, yet the tabs change only once updateTabs runs.
        G_settingsPageToShow = QStringList{"LED"};
        QVERIFY(bench.connectRelay());
        bench.attach(page);
        QCOMPARE(tabCaptions(page), QStringList{"PROT SET"});
        page.updateTabs();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));

        ModalDriver dialogs;
        // Two OKs, one for each upload success message.
        dialogs.then(ModalDriver::pressOk()).then(ModalDriver::pressOk());
        click(page.protectionPage()->findChild<QPushButton*>(QStringLiteral("uploadButton")));
        QVERIFY(dialogs.waitForSeen(1));
        // Switching by setCurrentWidget selects LED SET directly, without a tab click.
        page.tabs()->setCurrentWidget(page.ledPage());
        click(page.ledPage()->findChild<QPushButton*>(QStringLiteral("uploadButton")));
        QVERIFY(dialogs.waitForSeen(2));
        QCOMPARE(dialogs.lines(), (QStringList{kUploaded, kUploaded}));
        QCOMPARE(rowsOf(page.protectionPage()), 1);
        QCOMPARE(rowsOf(page.ledPage()), 1);
        QCOMPARE(busy.texts("progressLoading"),
                 (QStringList{"progressLoading(Uploading...;20000)", "progressLoading(Uploading...;20000)"}));
        // Five progress steps per upload times two uploads gives 10.
        QCOMPARE(busy.texts("progressChange").size(), 10);
        QCOMPARE(busy.texts("doneLoading").size(), 2);

        // Either state collapses the tabs to PROT SET, empties every view and disables every
        // download button, hidden views included.
        page.setConnected(state);
        QCOMPARE(tabCaptions(page), QStringList{"PROT SET"});
        QCOMPARE(page.tabs()->currentIndex(), 0);
        for (SettingViewWidget* view : {page.protectionPage(), page.devicePage(), page.systemPage(), page.ledPage(),
                                        page.factoryPage()}) {
            QCOMPARE(rowsOf(view), 0);
            QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("downloadButton"))->isEnabled());
        }
        // The hidden LED category keeps its group and its link.
        page.updateTabs();
        page.tabs()->setCurrentWidget(page.ledPage());
        // Requests are cleared so the count below holds only this upload's traffic.
        bench.clearRequests();
        dialogs.then(ModalDriver::pressOk());
        click(page.ledPage()->findChild<QPushButton*>(QStringLiteral("uploadButton")));
        QVERIFY(dialogs.waitForSeen(3));
        // Connected, the upload succeeds again; disconnected, the LED view warns instead of
        // uploading.
        QCOMPARE(dialogs.lines().last(), state ? kUploaded
                                              : ModalDriver::message("Not connected",
                                                                     "Not connected to the device yet. Please connect "
                                                                     "first.",
                                                                     10, "warning"));
        QVERIFY(bench.drain());
        // Six requests when connected and none when disconnected, after drain has succeeded.
        QCOMPARE(bench.requests().size(), state ? 6 : 0);
    }
};

// Declaring the Q_OBJECT class inside this .cpp is why the generated moc file is included after
// the main macro.
ZEVO_GUI_TEST_MAIN(TestSettingsWidget)
#include "tst_settingswidget.moc"
