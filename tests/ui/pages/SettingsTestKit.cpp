/*
 * Builds the setting points the scripted relay serves, the expected request texts of an upload,
 * and PageFixture, which gathers a relay bench, a settings page, a dialog driver and a signal
 * recorder. The members are built in declaration order, so the page exists before busy takes its
 * address. connect() has to succeed before upload(), which scripts an OK, clicks Upload and
 * compares the first new dialog line against the success note.
 */
#include "SettingsTestKit.h"

#include "Patience.h"
#include "SettingsGroupModel.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

ScriptedRelay::SettingPoint floatPoint(uchar entry, const QString& name, const QString& unit, float value,
                                       float min, float max, int decimals)
{
    ScriptedRelay::SettingPoint point;
    point.entry = entry;
    point.name = name;
    point.unit = unit;
    point.precisionLead = 5;
    point.precision = quint32(decimals);
    point.min = min;
    point.max = max;
    point.step = 0.01f;
    point.value = value;
    return point;
}

ScriptedRelay::SettingPoint wordPoint(uchar entry, const QString& name, const QString& unit, quint32 word,
                                      uchar width, float min, float max)
{
    // A word point starts from a float point with value 0 and 0 decimals, then gets step 1, its
    // width and its word.
    ScriptedRelay::SettingPoint point = floatPoint(entry, name, unit, 0, min, max, 0);
    point.step = 1;
    point.width = width;
    point.word = word;
    return point;
}

QStringList uploadRequests(uchar group)
{
    // The group is written as two hex digits with a leading zero, e.g. 3 gives "03" and 10 gives
    // "0A"; toUpper applies to the whole string.
    return {QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 %1")
                .arg(group, 2, 16, QLatin1Char('0'))
                .toUpper(),
            QStringLiteral("15 81 2A 03 FE F1 06 01 03 00 0A"), QStringLiteral("15 81 2A 03 FE F1 07 01 03 00 09"),
            QStringLiteral("15 81 2A 03 FE F1 09 01 03 00 05"), QStringLiteral("15 81 2A 03 FE F1 08 01 03 00 03"),
            QStringLiteral("15 81 2A 03 FE F1 0B 01 03 00 01")};
}

PageFixture::PageFixture(uchar group, bool isProtection, const SettingViewTimes& times)
    : page(group, isProtection, nullptr, times)
    , busy(&page)
{
    // A fixed size, so that the layout is the same on every run.
    page.resize(1100, 600);
}

bool PageFixture::connect()
{
    // When the bench cannot connect, the page is neither attached nor shown.
    if (!bench.connectRelay())
        return false;
    bench.attach(page);
    page.show();
    QApplication::setActiveWindow(&page);
    // True only once the page is the active window, so that key events reach it.
    return QTest::qWaitForWindowActive(&page, kPatienceMs);
}

bool PageFixture::upload()
{
    bench.clearRequests();
    // The count from before the click locates this upload's note at index before, apart from older
    // lines.
    const int before = dialogs.seen().size();
    dialogs.ok();
    click(button(QStringLiteral("uploadButton")));
    if (!dialogs.waitForSeen(before + 1))
        return false;
    const bool uploaded =
        dialogs.lines().at(before) == ModalDriver::message("Upload", "Upload successful", 3, "success");
    // Cleared so the next step starts with no old lines.
    dialogs.clear();
    return uploaded;
}

QPushButton* PageFixture::button(const QString& name) const
{
    return page.findChild<QPushButton*>(name);
}

QTableView* PageFixture::table() const
{
    return page.findChild<QTableView*>(QStringLiteral("settingsTable"));
}

SettingsGroupModel* PageFixture::model() const
{
    // qobject_cast gives null if the table holds a model of another type.
    return qobject_cast<SettingsGroupModel*>(table()->model());
}

QModelIndex PageFixture::newValueCell(int row) const
{
    return model()->index(row, SettingsGroupModel::NewValueColumn);
}

QStringList PageFixture::requests() const
{
    return hexFrames(bench.requests());
}

bool PageFixture::waitForRequests(int count, int timeoutMs) const
{
    return bench.waitForRequests(count, timeoutMs);
}
