// Screenshots of the measurement and binary output pages and their notes
// in Chinese, English and Russian, for looking at: shots_measurepages DIR.
#include "AnalogViewWidget.h"
#include "AutoCloseDialog.h"
#include "BOControlWidget.h"
#include "DeviceTemplates.h"
#include "ScreenshotApp.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace {

struct Names
{
    QStringList protect, measured, pulses, relays;
};

// Any language other than "zh" and "ru" gets the English names.
Names namesFor(const QString& language)
{
    if (language == QLatin1String("zh"))
        return {{"A相电流", "B相电流", "C相电流", "零序电流"},
                {"A相电压", "B相电压", "C相电压", "A相电流", "有功功率", "无功功率", "频率"},
                {"正向有功电度", "正向无功电度"},
                {"跳闸", "合闸", "遥控1分", "遥控1合", "告警", "复归"}};
    if (language == QLatin1String("ru"))
        return {{"Ток фазы A", "Ток фазы B", "Ток фазы C", "Ток нулевой посл."},
                {"Напряжение A", "Напряжение B", "Напряжение C", "Ток A", "Акт. мощность", "Реакт. мощность",
                 "Частота"},
                {"Акт. энергия", "Реакт. энергия"},
                {"Отключение", "Включение", "ТУ 1 откл.", "ТУ 1 вкл.", "Сигнал", "Сброс"}};
    return {{"Ia", "Ib", "Ic", "3I0"},
            {"Ua", "Ub", "Uc", "Ia", "P", "Q", "f"},
            {"Wp+", "Wq+"},
            {"Trip", "Close", "RC1 Open", "RC1 Close", "Alarm", "Reset"}};
}

QList<Analogue> analogues(const QStringList& names, const QStringList& units)
{
    QList<Analogue> list;
    for (int i = 0; i < names.size(); ++i) {
        Analogue a;
        a.name = names.at(i);
        // value() gives an empty unit when there are fewer units than names.
        a.unit = units.value(i);
        a.cc2 = 1;
        list << a;
    }
    return list;
}

QStringList numbers(int count)
{
    QStringList list;
    // Gives "1" up to count, e.g. numbers(3) is "1", "2", "3".
    for (int i = 1; i <= count; ++i)
        list << QString::number(i);
    return list;
}

void save(QWidget* widget, const QString& path)
{
    if (!widget->grab().save(path))
        qWarning().noquote() << "Could not write" << path;
}

// A note as the page shows it, grabbed instead of run.
void saveNote(const QString& title, const QString& text, const char* icon, int seconds, const QString& path)
{
    // The seconds go to the dialog as given; every call below passes 0 and puts the countdown into
    // the text.
    AutoCloseDialog note(title, text, QIcon(QString::fromLatin1(icon)), seconds);
    note.show();
    QCoreApplication::processEvents();
    save(&note, path);
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    const QString dir = shots.folder;
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")}) {
        LanguageScope scope(language);
        const Names names = namesFor(language);
        // The global lists are refilled before this language's pages are built.
        G_protectConfigs = analogues(names.protect, {"A", "A", "A", "A"});
        G_analogueConfigs = analogues(names.measured, {"V", "V", "V", "A", "MW", "Mvar", "Hz"});
        // Cleared, because the loop below appends and the lists would otherwise grow with each
        // language.
        G_pulseConfigs.clear();
        for (const QString& name : names.pulses)
            G_pulseConfigs << Pulse{name, QStringLiteral("kWh"), 1000};
        // Four pairs of names; the fourth pair is the same in every language.
        G_relayConfigs = {{names.relays.at(0), names.relays.at(1)},
                          {names.relays.at(2), names.relays.at(3)},
                          {names.relays.at(4), names.relays.at(5)},
                          {QStringLiteral("DO4"), QStringLiteral("Trip&Close")}};

        AnalogViewWidget analog;
        analog.resize(900, 520);
        analog.onProtectValueReady(numbers(4), {"1.02", "0.998", "1.011", "0.003"});
        analog.onYaoCeValueReady(numbers(8), {"57.73", "57.69", "57.71", "1.002", "0.173", "-0.021", "50.01", "Invalid Float"});
        analog.onPulseValueReady(numbers(3), {"1234567", "89012", "2500"});
        analog.show();
        // The first QTabWidget child is taken to be the one holding the three tabs.
        auto* tabs = analog.findChild<QTabWidget*>();
        const char* tabNames[] = {"protect", "measure", "pulse"};
        // Index tab matches tabNames, so each file is named after the tab that was shown.
        for (int tab = 0; tab < 3; ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            save(&analog, QStringLiteral("%1/analog_%2_%3.png").arg(dir, QLatin1String(tabNames[tab]), language));
        }

        BOControlWidget bo;
        bo.resize(900, 620);
        bo.show();
        QCoreApplication::processEvents();
        save(&bo, QStringLiteral("%1/bo_default_%2.png").arg(dir, language));
        // The same page is grabbed before and after updateButtonNames, giving the default and the
        // named buttons.
        bo.updateButtonNames();
        QCoreApplication::processEvents();
        save(&bo, QStringLiteral("%1/bo_named_%2.png").arg(dir, language));

        // Seconds are 0 and the countdown is written into the text, as every note here is.
        saveNote(BOControlWidget::tr("BO TEST"), BOControlWidget::tr("Operation Successful") + QStringLiteral(" (3s)"),
                 ":/icon/success.png", 0, QStringLiteral("%1/note_bo_success_%2.png").arg(dir, language));
        saveNote(BOControlWidget::tr("BO TEST"), BOControlWidget::tr("Operation Failed") + QStringLiteral(" (10s)"),
                 ":/icon/failure.png", 0, QStringLiteral("%1/note_bo_failure_%2.png").arg(dir, language));
        saveNote(BOControlWidget::tr("Not connected"),
                 BOControlWidget::tr("Not connected to the device yet. Please connect first.") +
                     QStringLiteral(" (10s)"),
                 ":/icon/warning.png", 0, QStringLiteral("%1/note_not_connected_%2.png").arg(dir, language));
        // The path is sample text appended to the question, as the page adds the saved path after
        // a line break.
        saveNote(AnalogViewWidget::tr("Save"),
                 AnalogViewWidget::tr(
                     "The file was saved successfully. Do you want to open the folder containing the file?") +
                     QStringLiteral("\n/home/user/data/MEA VAL_ZR301_V2.10_BEEF_2026-01-01_10.00.00.xlsx (10s)"),
                 ":/icon/about.png", 0, QStringLiteral("%1/note_saved_%2.png").arg(dir, language));
        saveNote(AnalogViewWidget::tr("Save"),
                 AnalogViewWidget::tr("Failed to save the file. Please check if the file is currently open or in use.") +
                     QStringLiteral(" (10s)"),
                 ":/icon/failure.png", 0, QStringLiteral("%1/note_save_failed_%2.png").arg(dir, language));
    }
    return 0;
}
