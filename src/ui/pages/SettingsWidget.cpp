/*
 * Builds the settings page as a tab widget over five category pages, one per entry of kCategories,
 * each made for its group number and protection flag. Every page gets the same connection and
 * connected state, and this page passes their busy signals on unchanged. After construction and
 * after each change of connected state, the tab bar shows only PROT SET. updateTabs then adds the
 * categories listed in G_settingsPageToShow. Entering the FACTORY tab asks for a password each
 * time and falls back to the first tab when it is refused.
 */
#include "SettingsWidget.h"

#include "DeviceTemplates.h"
#include "PageHelpers.h"
#include "SettingViewWidget.h"
#include "SettingsManager.h"
#include "ZevoResources.h"

#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Fixed data of one category tab: object name, setting group, whether it is the protection page,
// translatable caption and icon path.
struct Category
{
    const char* name;
    uchar group;
    bool isProtection;
    const char* caption;
    const char* icon;
};

// In tab order.
constexpr Category kCategories[] = {
    {"protectionView", 0, true, QT_TRANSLATE_NOOP("SettingsWidget", "PROT SET"), ":/icon/settings-management.png"},
    {"deviceView", 99, false, QT_TRANSLATE_NOOP("SettingsWidget", "DEV SET"), ":/icon/settings-device.png"},
    {"systemView", 98, false, QT_TRANSLATE_NOOP("SettingsWidget", "SYS SET"), ":/icon/settings-system.png"},
    {"ledView", 90, false, QT_TRANSLATE_NOOP("SettingsWidget", "LED SET"), ":/icon/led.png"},
    {"factoryView", 97, false, QT_TRANSLATE_NOOP("SettingsWidget", "FACTORY"), ":/icon/settings-factory.png"},
};

} // namespace

SettingsWidget::SettingsWidget(QWidget* parent)
    : QWidget(parent)
{
    // setupUI must create the pages before setupConnections uses their pointers; resetAllTabs then
    // trims the tab bar to PROT SET.
    initZevoResources();
    setupUI();
    setupConnections();
    resetAllTabs();
}

void SettingsWidget::setupUI()
{
    tabWidget = new QTabWidget(this);
    // The pointer array lines up with kCategories, so index i fills the member for category i.
    SettingViewWidget** views[] = {&protectionView, &deviceView, &systemView, &ledView, &factoryView};
    for (int i = 0; i < 5; ++i) {
        const Category& category = kCategories[i];
        // Each page is parented to this widget, so it stays alive while it is out of the tab
        // widget and can be added again later.
        auto* view = new SettingViewWidget(category.group, category.isProtection, this);
        view->setObjectName(QLatin1String(category.name));
        view->setTitle(tr(category.caption));
        *views[i] = view;
    }
    for (int i = 0; i < 5; ++i)
        addCategoryTab(*views[i]);
    connect(tabWidget, &QTabWidget::currentChanged, this, &SettingsWidget::onCurrentTabChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);
}

void SettingsWidget::addCategoryTab(SettingViewWidget* view)
{
    // The page's position in this list picks its icon and caption from kCategories; a page not in
    // the list adds no tab.
    const SettingViewWidget* views[] = {protectionView, deviceView, systemView, ledView, factoryView};
    for (int i = 0; i < 5; ++i) {
        if (views[i] == view)
            tabWidget->addTab(view, QIcon(QString::fromLatin1(kCategories[i].icon)), tr(kCategories[i].caption));
    }
}

void SettingsWidget::setupConnections()
{
    for (SettingViewWidget* view : {protectionView, deviceView, systemView, ledView, factoryView}) {
        connect(view, &SettingViewWidget::loading, this, &SettingsWidget::loading);
        connect(view, &SettingViewWidget::progressLoading, this, &SettingsWidget::progressLoading);
        connect(view, &SettingViewWidget::progressChange, this, &SettingsWidget::progressChange);
        connect(view, &SettingViewWidget::doneLoading, this, &SettingsWidget::doneLoading);
        connect(view, &SettingViewWidget::updateStatusMessage, this, &SettingsWidget::updateStatusMessage);
    }
}

void SettingsWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                   IEC103MessageDispatcher* engine)
{
    connectionManager = manager;
    this->connectionId = connectionId;
    dispatcher = engine;
    for (SettingViewWidget* view : {protectionView, deviceView, systemView, ledView, factoryView})
        view->setConnection(manager, connectionId, engine);
}

void SettingsWidget::setConnected(bool connected)
{
    this->connected = connected;
    for (SettingViewWidget* view : {protectionView, deviceView, systemView, ledView, factoryView})
        view->setConnected(connected);
    // Resetting also drops the categories that updateTabs had added, so they must be added again.
    resetAllTabs();
}

bool SettingsWidget::checkUser(const QString& password)
{
    return runCodePrompt(this, password);
}

bool SettingsWidget::checkUser()
{
    return checkUser(SettingsManager::confirmCode());
}

void SettingsWidget::removeAllTabs()
{
    // Removing from the end keeps the remaining indices stable; removeTab only detaches the page
    // and does not delete it.
    while (tabWidget->count() > 0)
        tabWidget->removeTab(tabWidget->count() - 1);
}

void SettingsWidget::resetAllTabs()
{
    removeAllTabs();
    addCategoryTab(protectionView);
    tabWidget->setCurrentIndex(0);
}

void SettingsWidget::updateTabs()
{
    // An empty list leaves the current tabs as they are.
    if (G_settingsPageToShow.isEmpty())
        return;
    removeAllTabs();
    addCategoryTab(protectionView);
    if (G_settingsPageToShow.contains(QStringLiteral("Device")))
        addCategoryTab(deviceView);
    if (G_settingsPageToShow.contains(QStringLiteral("System")))
        addCategoryTab(systemView);
    if (G_settingsPageToShow.contains(QStringLiteral("LED")))
        addCategoryTab(ledView);
    if (G_settingsPageToShow.contains(QStringLiteral("Factory")))
        addCategoryTab(factoryView);
    tabWidget->setCurrentIndex(0);
}

// Asked on every entry, also right after an earlier success.
void SettingsWidget::onCurrentTabChanged()
{
    if (tabWidget->currentWidget() != factoryView)
        return;
    // On refusal, setting index 0 fires this slot again, but that tab is not the factory page, so
    // the second call returns at once.
    if (!checkUser(SettingsManager::password()))
        tabWidget->setCurrentIndex(0);
}
