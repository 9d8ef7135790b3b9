// Screenshots of the settings pages, their control-word editors and their
// dialogs in Chinese, English and Russian, for looking at:
// shots_settingspages DIR. The pages run against the scripted relay on
// 127.0.0.1 like in the tests; each dialog is grabbed as it comes up.
#include "DeviceTemplates.h"
#include "ScreenshotApp.h"
#include "RelayBench.h"
#include "SettingViewWidget.h"
#include "SettingsGroupModel.h"
#include "SettingsTestKit.h"
#include "SettingsWidget.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Per-language texts for one pass. The settings names go to the relay's setting points. The other
// lists fill the global header maps that the control-word editors are given.
struct Texts
{
    // Nine names, used in order as n.at(0) to n.at(8) for setting points 1 to 9 in main.
    QStringList settings; // names of the protection rows
    // bo gives only its first and third entries as BO column headers. boRows gives all the BO row
    // headers and the first two LED row headers. bi and biRows fill the BI headers. led1 and ext
    // fill the extended LED1 and DO1 maps, and ext's first entry is also the one LED column
    // header.
    QStringList bo, boRows, bi, biRows, led1, ext;
};

// Returns the Chinese texts for "zh", the Russian texts for "ru", and the English texts for any
// other value, "en" included.
Texts textsFor(const QString& language)
{
    if (language == QLatin1String("zh"))
        return {{"过流I段定值", "过流I段时间", "重合闸投退", "开入控制字", "出口控制字1", "出口控制字2", "LED 控制字",
                 "指示灯1", "开出1"},
                {"跳闸 [0007]", "合闸", "告警 [0]"},
                {"出口1", "出口2", "出口3", "出口4"},
                {"开入1", "开入2", "开入3", "开入4", "开入5", "开入6", "开入7", "开入8"},
                {"跳位 [3]", "合位"},
                {"运行 [green]", "告警 [yellow]", "跳闸 [red]"},
                {"继电器1", "继电器2", "继电器3"}};
    if (language == QLatin1String("ru"))
        return {{"Уставка МТЗ-1", "Выдержка МТЗ-1", "АПВ", "Слово ДВ", "Слово выходов 1", "Слово выходов 2",
                 "Слово светодиодов", "Светодиод 1", "Выход 1"},
                {"Отключение [0007]", "Включение", "Сигнал [0]"},
                {"Выход 1", "Выход 2", "Выход 3", "Выход 4"},
                {"ДВ1", "ДВ2", "ДВ3", "ДВ4", "ДВ5", "ДВ6", "ДВ7", "ДВ8"},
                {"Положение откл. [3]", "Положение вкл."},
                {"Работа [green]", "Сигнал [yellow]", "Отключение [red]"},
                {"Реле 1", "Реле 2", "Реле 3"}};
    return {{"I>1 Pickup", "I>1 Delay", "Auto Reclose", "BI Word", "Output Word 1", "Output Word 2", "LED Word",
             "Lamp 1", "Output 1"},
            {"Trip [0007]", "Close", "Alarm [0]"},
            {"Out 1", "Out 2", "Out 3", "Out 4"},
            {"BI1", "BI2", "BI3", "BI4", "BI5", "BI6", "BI7", "BI8"},
            {"Open position [3]", "Closed position"},
            {"Run [green]", "Alarm [yellow]", "Trip [red]"},
            {"Relay 1", "Relay 2", "Relay 3"}};
}

// Set by main before any screenshot is taken. They are globals because grab's step runs later from
// inside ModalDriver, with no way to receive them as arguments.
QString g_dir;
QString g_language;

// A failed write only logs a warning; the run carries on with the next screenshot.
void save(QWidget* widget, const QString& name)
{
    // For example, name "page_prot" with language "ru" gives "<dir>/page_prot_ru.png", so each
    // language writes its own set of files.
    const QString path = QStringLiteral("%1/%2_%3.png").arg(g_dir, name, g_language);
    if (!widget->grab().save(path))
        qWarning().noquote() << "Could not write" << path;
}

// Grabs the dialog once it is painted, then runs the action.
ModalDriver::Step grab(const QString& name, const ModalDriver::Step& then)
{
    // Captures by value because the step is stored and only runs when the dialog appears, after
    // this call has returned.
    return [name, then](QWidget* dialog) {
        QTest::qWait(50);
        save(dialog, name);
        then(dialog);
    };
}

} // namespace

// Returns 1 as soon as a relay link fails to connect or a page window fails to become active,
// which abandons the languages still to come; otherwise returns 0.
int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    g_dir = shots.folder;

    // Each pass builds its own bench and page and overwrites every global set below, so nothing
    // carries over from the previous language.
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")}) {
        g_language = language;
        LanguageScope scope(language);
        const Texts t = textsFor(language);
        // Set before the SettingsWidget is built further down, as are all the header and value
        // maps.
        G_settingsPageToShow = QStringList{"Device", "System", "LED", "Factory"};
        G_controlWordColumnHeaders["BO"] = QStringList{t.bo.at(0), t.bo.at(2)};
        G_controlWordRowHeaders["BO"] = t.boRows;
        G_controlWordColumnHeaders["BI"] = t.bi;
        G_controlWordRowHeaders["BI"] = t.biRows;
        G_controlWordColumnHeaders["LED"] = QStringList{t.ext.at(0)};
        G_controlWordRowHeaders["LED"] = QStringList{t.boRows.at(0), t.boRows.at(1)};
        G_controlWordColumnHeadersForExtended["LED1"] = t.led1;
        G_controlWordColumnHeadersForExtended["DO1"] = t.ext;
        // One pair of "value:text" entries for the NF_ONOFF unit. The third setting point uses
        // this unit with value 1.
        G_nfMaps["NF_ONOFF"] = QStringList{language == "zh" ? "0:退出" : language == "ru" ? "0:Выкл" : "0:Off",
                                           language == "zh" ? "1:投入" : language == "ru" ? "1:Вкл" : "1:On"};

        RelayBench bench;
        const QStringList& n = t.settings;
        // Nine points with ids 1 to 9 and names n.at(0) to n.at(8). Their third arguments repeat
        // the keys of the header maps above.
        bench.relay.settingGroups[0] = {floatPoint(1, n.at(0), "A", 5, 0.1f, 100, 2),
                                        floatPoint(2, n.at(1), "s", 0.3f, 0, 60, 3),
                                        wordPoint(3, n.at(2), "NF_ONOFF", 1, 2, 0, 1),
                                        wordPoint(4, n.at(3), "BI", 0x80, 2, 0, 65535),
                                        wordPoint(5, n.at(4), "BO", 0x5, 2, 0, 65535),
                                        wordPoint(6, n.at(5), "BO", 0x2, 2, 0, 65535),
                                        wordPoint(7, n.at(6), "BO", 0x0, 2, 0, 65535),
                                        wordPoint(8, n.at(7), "LED1", 0x3, 2, 0, 65535),
                                        wordPoint(9, n.at(8), "DO1", 0x1, 2, 0, 65535)};
        // Two BI rows and a LED word make the editors' counts fit.
        bench.relay.settingGroups[0][3].name = n.at(3) + QStringLiteral(" 1");
        // After this insert the group holds ten points. "BI Word 1" is at index 3 and "BI Word 2"
        // (id 10) is at index 4, and the former indexes 4 to 8 move to 5 to 9. So index 7 below is
        // point 7 (the LED word), and indexes 8 and 9 are the LED1 and DO1 points clicked later.
        bench.relay.settingGroups[0].insert(4, wordPoint(10, n.at(3) + QStringLiteral(" 2"), "BI", 0x40, 2, 0, 65535));
        bench.relay.settingGroups[0][7].unit = QStringLiteral("LED");
        // Group 99 holds a single point, named "Address" only in English.
        bench.relay.settingGroups[99] = {floatPoint(1, language == "en" ? "Address" : n.at(0), "", 1, 1, 254, 0)};
        if (!bench.connectRelay())
            return 1;

        SettingsWidget page;
        page.resize(1280, 620);
        bench.attach(page);
        page.updateTabs();
        page.show();
        // Clicks and typing below need the page to be the active window, so activation is awaited
        // before any of them.
        QApplication::setActiveWindow(&page);
        if (!QTest::qWaitForWindowActive(&page))
            return 1;
        SettingViewWidget* prot = page.protectionPage();
        auto* table = prot->findChild<QTableView*>();
        auto* model = qobject_cast<SettingsGroupModel*>(table->model());
        // Finds a push button by its object name inside the given view.
        const auto button = [](SettingViewWidget* view, const char* name) {
            return view->findChild<QPushButton*>(QLatin1String(name));
        };

        ModalDriver dialogs;
        // ModalDriver's seen count is cumulative over the pass: 1 here, 6 after the five editors,
        // 10, 11, 12, 16, 17, 18 and finally 19. Each then() is queued before the click that
        // brings up its dialog.
        dialogs.then(grab("note_upload", ModalDriver::pressOk()));
        click(button(prot, "uploadButton"));
        dialogs.waitForSeen(1);
        QTest::qWait(100);
        // Row 1 is the delay point, which starts at 0.3 and now gets a pending new value of 0.5.
        typeIntoCell(table, model->index(1, SettingsGroupModel::NewValueColumn), QStringLiteral("0.5"));
        QTest::qWait(100);
        // Clears the selection so the screenshot shows no highlighted row.
        table->clearSelection();
        save(&page, "page_prot");

        dialogs.then(grab("editor_bo", ModalDriver::pressCancel()));
        click(button(prot, "boButton"));
        dialogs.then(grab("editor_bi", ModalDriver::pressCancel()));
        click(button(prot, "biButton"));
        dialogs.then(grab("editor_led", ModalDriver::pressCancel()));
        click(button(prot, "ledButton"));
        dialogs.then(grab("editor_led1", ModalDriver::pressCancel()));
        clickCell(table, model->index(8, SettingsGroupModel::NewValueColumn), 10);
        dialogs.then(grab("editor_do1", ModalDriver::pressCancel()));
        clickCell(table, model->index(9, SettingsGroupModel::NewValueColumn), 10);
        // Waits for 1 + 5 dialogs: the upload note plus the BO, BI, LED, LED1 and DO1 editors,
        // each cancelled.
        dialogs.waitForSeen(6);

        // One download shows four dialogs in turn. The code prompt is answered with 37 and the
        // rest with OK, so the count goes from 6 to 10.
        dialogs.then(grab("code_prompt", ModalDriver::typeCode(QStringLiteral("37"))))
            .then(grab("group_dialog", ModalDriver::pressOk()))
            .then(grab("note_download", ModalDriver::pressOk()))
            .then(ModalDriver::pressOk());
        click(button(prot, "downloadButton"));
        dialogs.waitForSeen(10);

        // Index 4 is "BI Word 2" after the insert. Index 0 gets "abc" straight through the model
        // rather than by typing, and the download that follows shows one note (count 11).
        typeIntoCell(table, model->index(4, SettingsGroupModel::NewValueColumn), QStringLiteral("FFFF"));
        model->setData(model->index(0, SettingsGroupModel::NewValueColumn), QStringLiteral("abc"));
        QTest::qWait(100);
        table->clearSelection();
        save(&page, "page_prot_invalid");
        dialogs.then(grab("note_invalid", ModalDriver::pressOk()));
        click(button(prot, "downloadButton"));
        dialogs.waitForSeen(11);

        // Set before the click so the active-group read gives the note grabbed as
        // note_active_failed.
        bench.relay.activeGroupCause = 0x2B;
        dialogs.then(grab("note_active_failed", ModalDriver::pressOk()));
        click(button(prot, "uploadActiveGroupButton"));
        dialogs.waitForSeen(12);
        // Four dialogs: code, group choice 6, the failure note and a final OK, taking the count
        // from 12 to 16.
        dialogs.then(ModalDriver::typeCode(QStringLiteral("37")))
            .then(ModalDriver::chooseGroup(6))
            .then(grab("note_switch_failed", ModalDriver::pressOk()))
            .then(ModalDriver::pressOk());
        click(button(prot, "switchActiveGroupButton"));
        dialogs.waitForSeen(16);

        page.tabs()->setCurrentWidget(page.devicePage());
        dialogs.then(ModalDriver::pressOk());
        click(button(page.devicePage(), "uploadButton"));
        dialogs.waitForSeen(17);
        QTest::qWait(100);
        save(&page, "page_dev");

        // A re-upload left unanswered empties the table; Download stays enabled.
        bench.relay.update([](ScriptedRelay& relay) { relay.silentReads << ScriptedRelay::readKey(3, 1); });
        click(button(page.devicePage(), "uploadButton"));
        dialogs.then(grab("note_nothing_to_download", ModalDriver::pressOk()));
        click(button(page.devicePage(), "downloadButton"));
        dialogs.waitForSeen(18);

        // Queued before the tab switch, because switching to the factory page is what brings up
        // the password prompt (19).
        dialogs.then(grab("password_prompt", ModalDriver::pressCancel()));
        page.tabs()->setCurrentWidget(page.factoryPage());
        dialogs.waitForSeen(19);
        QTest::qWait(100);
    }
    return 0;
}
