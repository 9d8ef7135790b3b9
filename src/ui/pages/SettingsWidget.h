#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTabWidget;
class SettingViewWidget;

// The "settings" page: one tab per settings category, the tabs the device
// template lists, the password on every entry into FACTORY. It sends
// nothing itself and forwards the categories' busy signals as its own.
class SettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* engine);
    // Every category takes the state and empties its table; only PROT SET
    // stays.
    void setConnected(bool connected);
    // PROT SET, then the categories of G_settingsPageToShow in fixed order;
    // an empty list changes nothing.
    void updateTabs();

    QTabWidget* tabs() const { return tabWidget; }
    SettingViewWidget* protectionPage() const { return protectionView; }
    SettingViewWidget* devicePage() const { return deviceView; }
    SettingViewWidget* systemPage() const { return systemView; }
    SettingViewWidget* ledPage() const { return ledView; }
    SettingViewWidget* factoryPage() const { return factoryView; }

public slots:
    void setupUI();
    void setupConnections();
    bool checkUser(const QString& password);
    bool checkUser();
    void removeAllTabs();
    void resetAllTabs();

signals:
    void loading(const QString& message, int timeout = 15000);
    void progressLoading(const QString& message, int timeout = 15000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    void onCurrentTabChanged();
    void addCategoryTab(SettingViewWidget* view);

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    QTabWidget* tabWidget = nullptr;
    SettingViewWidget* protectionView = nullptr;
    SettingViewWidget* deviceView = nullptr;
    SettingViewWidget* systemView = nullptr;
    SettingViewWidget* ledView = nullptr;
    SettingViewWidget* factoryView = nullptr;
};
