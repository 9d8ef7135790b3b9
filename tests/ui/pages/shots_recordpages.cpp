// Screenshots of the records, binary input and links pages with data in
// their tables, in Chinese, English and Russian. Not a test: run by hand,
//   QT_QPA_PLATFORM=offscreen shots_recordpages <folder>
// and look at the pictures.

#include "BIViewWidget.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "ScreenshotApp.h"
#include "IEC103MessageDispatcher.h"
#include "ModalDriver.h"
#include "ReportViewWidget.h"
#include "Translations.h"
#include "YaBanViewWidget.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

struct Texts
{
    QStringList records;
    QStringList inputs;
    QStringList links;
};

// Any language other than "zh" and "ru" gets the English texts.
Texts texts(const QString& language)
{
    if (language == QLatin1String("zh"))
        return {{"过流I段动作", "过流II段动作", "零序过流动作", "装置自检异常", "开入1变位", "远方复归"},
                {"断路器合位", "断路器分位", "远方/就地", "弹簧未储能", "闭锁重合闸"},
                {"过流保护投入", "零序保护投入", "重合闸投入", "远方操作投入"}};
    if (language == QLatin1String("ru"))
        return {{"МТЗ 1 ступень", "МТЗ 2 ступень", "ТЗНП сработала", "Неисправность", "ДВ 1 изменён", "Сброс"},
                {"Выкл. включён", "Выкл. отключён", "Местное", "Пружина", "Блок. АПВ"},
                {"МТЗ", "ТЗНП", "АПВ", "Дистанционное управление"}};
    return {{"Overcurrent I trip", "Overcurrent II trip", "Earth fault trip", "Self-check alarm", "BI 1 changed",
             "Remote reset"},
            {"CB closed", "CB open", "Remote/Local", "Spring uncharged", "AR blocked"},
            {"Overcurrent protection", "Earth fault protection", "Auto-reclose", "Remote control"}};
}

void save(QWidget* widget, const QString& folder, const QString& name)
{
    // The result of the save is not checked; a missing picture shows up only in the folder.
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Each page is answered while its tab is shown, as after its Upload.
void fillReports(IEC103MessageDispatcher& engine, QTabWidget* tabs)
{
    // Report types 1 to 4 go to tabs 0 to 3; the short wait lets the tab switch be handled before
    // the answer arrives.
    for (uchar type = 1; type <= 4; ++type) {
        tabs->setCurrentIndex(type - 1);
        QTest::qWait(20);
        QStringList idx, status, abs, rel, phases, values, units;
        // Twelve rows: the index runs 0 to 5 twice, the status alternates 1 and 0, the minute is
        // the row number with two digits, the relative time grows by 0.01 (row 2 gives 0.143), and
        // every third value is "0".
        for (int i = 0; i < 12; ++i) {
            idx << QString::number(i % 6);
            status << QString::number(i % 2 == 0 ? 1 : 0);
            abs << QStringLiteral("2026/12/14 15:%1:20.384").arg(i, 2, 10, QLatin1Char('0'));
            rel << QString::number(0.123 + i * 0.01, 'g', 6);
            phases << QStringList{"A", "B", "C", "ABC"}.at(i % 4);
            values << (i % 3 == 0 ? QStringLiteral("0") : QString::number(12.34 + i, 'g', 6));
            units << QStringList{"A", "kV", "va"}.at(i % 3);
        }
        emit engine.reportReady(type, idx, status, abs, rel, phases, values, units);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    const QString folder = shots.folder;
    // The device model is set once, before any page is built.
    setDeviceModel(QStringLiteral("ZR301"));

    for (const QString language : {"zh", "en", "ru"}) {
        LanguageScope scope(language);
        // Chinese gets a CJK font and the others Arial, at 10 points, so the pictures of the three
        // languages compare.
        QFont font(language == QLatin1String("zh") ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("Arial"));
        font.setPointSize(10);
        QApplication::setFont(font);
        const Texts t = texts(language);
        G_recordConfigs.clear();
        for (const QString& name : t.records)
            G_recordConfigs << Record{name};
        G_digitalConfigs.clear();
        for (const QString& name : t.inputs)
            G_digitalConfigs << Digital{name};

        // One dispatcher for the three pages of the language; each page lives in its own block and
        // is destroyed before the next is built.
        IEC103MessageDispatcher engine;
        {
            ReportViewWidget page;
            page.resize(1280, 560);
            page.setConnected(true);
            // Only the dispatcher is given; the connection is null and the string empty.
            page.setConnection(nullptr, QString(), &engine);
            page.show();
            auto* tabs = page.findChild<QTabWidget*>();
            fillReports(engine, tabs);
            // The tabs are switched again only after all four were filled, so every picture shows
            // data.
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                save(&page, folder, QStringLiteral("report-%1-tab%2").arg(language).arg(i));
            }
            // The notes and the question, as the page shows them.
            ModalDriver dialogs;
            // The step grabs the dialog while it is open, then presses OK from within its own
            // event loop.
            dialogs.then([&](QWidget* dialog) {
                save(dialog, folder, "report-" + language + "-nodata");
                ModalDriver::pressOk()(dialog);
            });
            // Empty lists, so the page shows its no-data note.
            emit engine.reportReady(1, {}, {}, {}, {}, {}, {}, {});
            // Waiting here keeps this note from being taken by the clear script below.
            dialogs.waitDone();
            ModalDriver clear;
            // Types the code "71" at the prompt, then grabs the question that follows and cancels
            // it.
            clear.code(QStringLiteral("71")).then([&](QWidget* dialog) {
                save(dialog, folder, "report-" + language + "-clear");
                ModalDriver::pressCancel()(dialog);
            });
            page.onClearReport();
        }
        {
            BIViewWidget page;
            page.resize(900, 480);
            page.setConnected(true);
            page.setConnection(nullptr, QString(), &engine);
            page.show();
            emit engine.yaoXinValuesReady({"1", "2", "3", "4", "5"}, {"1", "2", "1", "2", "1"});
            save(&page, folder, "bi-" + language + "-display");
            ModalDriver note;
            // OK is scripted before the names arrive, since a note is expected for them.
            note.ok();
            emit engine.deviceKaiRuNameReady({"1", "2", "3", "4", "5"}, {"In1", "In2", "Door", "Spring", "Lock"});
            note.waitDone();
            page.tabWidget()->setCurrentIndex(1);
            QAbstractItemModel* names = page.nameView()->model();
            // The names are changed through the model directly, as edits would change them, before
            // the names tab is grabbed.
            names->setData(names->index(2, 1), QStringLiteral("Door open"));
            names->setData(names->index(3, 1), QStringLiteral("Spring$"));
            save(&page, folder, "bi-" + language + "-names");
        }
        {
            YaBanViewWidget page;
            page.resize(1000, 420);
            page.setConnected(true);
            page.setConnection(nullptr, QString(), &engine);
            page.show();
            // Names first, then values, for the four links.
            emit engine.yaBanNameReady({"1", "2", "3", "4"}, t.links);
            emit engine.yaBanValueReady({"1", "2", "3", "4"}, {"2", "1", "2", "1"});
            // Gives the page 50 ms of event processing before the grab.
            QTest::qWait(50);
            save(&page, folder, "links-" + language);
        }
    }
    return 0;
}
