#pragma once

#include "ConnectionInterface.h"
#include "DeviceConfiguration.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class AboutDialog;
class ConnectionDialog;
class ConnectionManager;
class DeviceUpgradeWidget;
class IEC103MessageDispatcher;
class Iec103AsduWidget;
class LoadingDialog;
class LoadingLabel;
class LogViewerWidget;
class LogWidget;
class NavigationBar;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class SingleInstanceGuard;
class SoundPlayer;
class StatusIndicator;
class TcpServer;
class UdpBroadcaster;
class UdpDeviceFinderWidget;

// The program's one top-level window and the owner of nearly everything:
// menus, the navigation bar with the page stack, the tools dock with the
// frame logs, the ASDU parser and the log viewer, the status bar, the busy
// dialog, the connection dialog, the upgrade window, the local TCP server,
// the UDP announcer, the connection manager, the engine and the template
// configuration.
//
// The class spans several files: MainWindow.cpp (frame, menus, pages, dock,
// busy states, close), MainWindowConnection.cpp (connecting, the link's
// frames, identification, device actions) and MainWindowMenus.cpp (help,
// language and font menus, restart).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr quint16 kServerPort = 1048;
    static constexpr int kStatusMessageMs = 3000;
    static constexpr int kBusyTimeoutMs = 15000;
    static constexpr int kConfigurationTimeoutMs = 30000;
    static constexpr int kSerialReadTimeoutMs = 3000;
    static constexpr int kWarningSeconds = 10;
    static constexpr int kSuccessSeconds = 3;
    // The first size without a stored geometry: the status bar's peer and
    // device texts show whole.
    static constexpr int kFirstWidth = 1280;
    static constexpr int kFirstHeight = 800;
    // The single-instance name of the program; each user's copy claims it
    // with the user's id added (SingleInstanceGuard::userKey).
    static constexpr char kInstanceKey[] = "Morva#KVMR";

    // One page of the stack and what the main window does with it.
    struct Page
    {
        QString name;
        QWidget* widget = nullptr;
        std::function<void(bool connected)> updateConnected;
        std::function<void()> setConnection;
        std::function<void(bool enabled)> setPolling;   // pages that poll while shown
        std::function<void()> configurationReady;      // pages built from the template
    };

    explicit MainWindow(QWidget* parent = nullptr, const TemplateUploadTimes& uploadTimes = TemplateUploadTimes());
    ~MainWindow() override;

    // Kept to be released by a restart; key is the name it holds.
    void setSingleInstanceGuard(SingleInstanceGuard* guard, const QString& key);
    // Shows, raises and activates the window: the answer to a second start.
    void bringToFront();
    // Where the window opens without a stored geometry: the first size,
    // shrunk to fit the screen's available area, centred on it.
    static QRect firstGeometry(const QRect& available);

    // The program a restart starts; the application's own file unless set.
    void setRestartProgram(const QString& program) { m_restartProgram = program; }
    // Run on the device finder once it is created, before its first search.
    void setDeviceFinderSetup(std::function<void(UdpDeviceFinderWidget*)> setup) { m_finderSetup = std::move(setup); }

    // What the window holds, for its owner and tests.
    ConnectionDialog* connectionDialog() const { return m_connectionDialog; }
    TcpServer* tcpServer() const { return m_tcpServer; }
    UdpBroadcaster* udpBroadcaster() const { return m_udpBroadcaster; }
    ConnectionManager* connectionManager() const { return m_connectionManager; }
    IEC103MessageDispatcher* engine() const { return m_engine; }
    DeviceConfiguration* deviceConfiguration() const { return m_deviceConfiguration; }
    UdpDeviceFinderWidget* deviceFinder() const { return m_deviceFinder; }
    DeviceUpgradeWidget* upgradeWindow() const { return m_upgradeWindow; }
    LoadingDialog* busyDialog() const { return m_loadingDialog; }
    LoadingLabel* busyLabel() const { return m_loadingLabel; }
    LogWidget* udpLog() const { return m_udpLog; }
    LogWidget* tcpLog() const { return m_tcpLog; }
    LogWidget* usbLog() const { return m_usbLog; }
    LogViewerWidget* logViewer() const { return m_logViewer; }
    Iec103AsduWidget* asduParser() const { return m_asduParser; }
    QDockWidget* toolsDock() const { return m_toolsDock; }
    QTabWidget* toolTabs() const { return m_toolTabs; }
    QStackedWidget* pageStack() const { return m_pageStack; }
    NavigationBar* navigationBar() const { return m_navigationBar; }
    QToolButton* connectButton() const { return m_connectButton; }
    QWidget* page(const QString& name) const;
    QStringList pageNames() const;
    QString currentPageName() const { return m_currentPageName; }
    QString linkId() const { return m_linkId; }
    bool isConnected() const { return m_connected; }
    bool isRestartPending() const { return m_restartPending; }
    bool isUpgrading() const { return m_upgrading; }

public slots:
    void showConnectionDialog();
    void onButtonToggled(const QString& buttonText, bool isChecked);
    void onShortcutTriggered(const QString& id, QToolButton* button);
    void onLoading(const QString& message, int timeout);
    void onLoading(const QString& message);
    void onProgressLoading(const QString& message, int timeout);
    void onProgressLoading(const QString& message);
    void onProgressChange(int val);
    void onDoneLoading();
    void onPlayConnectedSound();
    void onPlayDisconnectedSound();
    void onShowUDPMsg();
    void onShowTCPMsg();
    void onShowUSBMsg();
    void onShowASDUParser();
    void onShowLogViewer();
    void onParseNewSelected(const QByteArray& data);
    void onStartConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpu);
    void onStartFinding(int cpu);
    void onCloseConnection();
    void onConnected(ConnectionType type, const QString& id, ConnectionInterface* connectionInterface);
    void onDisconnected();
    void onSerialOpenError();
    void onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang);
    void onDeviceUpgrade();
    void onDeviceTimeSync();
    void onDeviceActionReset();
    void onDeviceActionResetReady(bool success);
    void onDeviceActionFactoryReset();
    void onDeviceActionFactoryResetReady(bool success);
    void onUDPSent(const QByteArray& data);
    void onDataSent(const QString& type, const QByteArray& data);
    void onDataRecv(const QString& type, const QByteArray& data);
    void onError(const QString& type, const QString& error);
    void onPeerAddrReady(const QString& peerAddr);
    void onLoadConfigFileError(const QString& filePath);
    void onProtectDescReady();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // --- frame (MainWindow.cpp) ---
    void createMenus();
    void createActions();
    void createPages();
    template <class P>
    void addPage(const QString& name, std::function<void(P&)> afterConnected = {});
    void createNavigation();
    void createStatusBar();
    void setupToolsDock();
    void showTool(QWidget* tool, const char* logText);
    void updateActions(bool connected);
    void updatePolling();
    void onUpdateStatusMessage(const QString& msg);
    void onDeviceConfigurationReady();
    void onRestartWaitOver();
    void onPageDoneLoading();
    void storeWindowState();
    // The first geometry on the primary screen, the frame within its available area.
    void placeFirstTime();
    static QString interfaceLanguage();

    // --- connection (MainWindowConnection.cpp) ---
    void onNewTcpDescriptor(qintptr descriptor);
    // Connects what a new link reports before it runs; generation tells its
    // signals from those of links that came before.
    void watchLink(ConnectionType type, const QString& id, ConnectionInterface* link);
    void onLinkGone(quint64 generation);
    void stopAnnouncing();
    // Moves a window so its centre lies on this window's centre.
    void centreOnWindow(QWidget* window) const;
    void updatePages();
    bool checkUser(const QString& code);
    void showNote(const QString& title, const QString& text, const QString& icon, int seconds);
    void onUpgradeFinished();

    // --- help, language, font, restart (MainWindowMenus.cpp) ---
    void createFontMenu(QMenu* menu);
    void onAbout();
    void onManual();
    void changeLanguage(const QString& language);
    void onFontFamilyTriggered(QAction* action);
    void onFontSize();
    void restartApplication();

    QStackedWidget* m_pageStack = nullptr;
    SingleInstanceGuard* m_singleInstanceGuard = nullptr;
    StatusIndicator* m_statusIndicator = nullptr;
    QLabel* m_peerLabel = nullptr;
    QLabel* m_deviceLabel = nullptr;
    QStatusBar* m_statusBar = nullptr;
    AboutDialog* m_aboutDialog = nullptr;
    LoadingLabel* m_loadingLabel = nullptr;
    LoadingDialog* m_loadingDialog = nullptr;
    SoundPlayer* m_soundPlayer = nullptr;

    QAction* m_newConnectionAction = nullptr;
    QAction* m_closeConnectionAction = nullptr;
    QAction* m_deviceUpgradeAction = nullptr;
    QAction* m_timeSyncAction = nullptr;
    QAction* m_resetAction = nullptr;
    QAction* m_factoryResetAction = nullptr;
    QAction* m_udpAction = nullptr;
    QAction* m_tcpAction = nullptr;
    QAction* m_usbAction = nullptr;
    QAction* m_asduParserAction = nullptr;
    QAction* m_viewLogAction = nullptr;
    QAction* m_chineseAction = nullptr;
    QAction* m_englishAction = nullptr;
    QAction* m_russianAction = nullptr;

    ConnectionDialog* m_connectionDialog = nullptr;
    TcpServer* m_tcpServer = nullptr;
    UdpBroadcaster* m_udpBroadcaster = nullptr;
    ConnectionManager* m_connectionManager = nullptr;
    ConnectionInterface* m_currentLink = nullptr;
    QString m_linkId;
    quint8 m_cpu = 1;
    bool m_connected = false;
    ConnectionType m_connectionType = ConnectionType::Tcp;
    QString m_peerAddress;
    QToolButton* m_connectButton = nullptr;
    LogWidget* m_udpLog = nullptr;
    LogWidget* m_tcpLog = nullptr;
    LogWidget* m_usbLog = nullptr;
    LogViewerWidget* m_logViewer = nullptr;
    Iec103AsduWidget* m_asduParser = nullptr;
    QTabWidget* m_toolTabs = nullptr;
    QDockWidget* m_toolsDock = nullptr;
    bool m_upgrading = false;
    bool m_restartPending = false;
    DeviceUpgradeWidget* m_upgradeWindow = nullptr;
    bool m_savedNetwork = true;
    QString m_savedAddress;
    int m_savedBaudRate = 19200;
    IEC103MessageDispatcher* m_engine = nullptr;
    DeviceConfiguration* m_deviceConfiguration = nullptr;
    QList<Page> m_pages;
    QString m_currentPageName = QStringLiteral("analog");
    UdpDeviceFinderWidget* m_deviceFinder = nullptr;

    NavigationBar* m_navigationBar = nullptr;
    QTimer m_restartTimer;
    // Every connection attempt and every new link starts a generation; a
    // link's signals act only while theirs is current (connected) or is
    // the one that came up (disconnected).
    quint64 m_linkGeneration = 0;
    quint64 m_connectedGeneration = 0;
    // A TCP link was made from a descriptor and has not come up or ended yet.
    bool m_tcpLinkPending = false;
    QString m_instanceKey;
    // No stored geometry: placed again at the first show, when the frame is known.
    bool m_firstPlacement = false;
    QRect m_firstGeometry;
    QString m_restartProgram;
    std::function<void(UdpDeviceFinderWidget*)> m_finderSetup;
    TemplateUploadTimes m_uploadTimes;
};
