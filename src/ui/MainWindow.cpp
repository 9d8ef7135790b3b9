/*
 * Builds the main window and wires its parts together. These are the actions and menus, the page
 * stack with its navigation bar, and the status bar. They also include the bottom tools dock
 * holding three frame logs, the ASDU parser and the log viewer, plus the connection, dispatcher
 * and configuration objects. Pages are kept in m_pages in kPagePlaces order, and each page's stack
 * index and navigation button follow that order; each Page holds callbacks that addPage builds
 * from what the page type offers, detected at compile time. Busy states from pages and from the
 * restart flow reach the loading dialog and label through onLoading, onProgressLoading and
 * onDoneLoading, with m_restartPending holding a restart's wait until its timer ends. Window
 * geometry and dock state are restored in the constructor and stored on close.
 */
#include "MainWindow.h"

#include "AnalogViewWidget.h"
#include "BIViewWidget.h"
#include "BOControlWidget.h"
#include "BuildInfo.h"
#include "ConnectionDialog.h"
#include "ConnectionManager.h"
#include "DFRViewWidget.h"
#include "DeviceUpgradeWidget.h"
#include "IEC103MessageDispatcher.h"
#include "Iec103AsduWidget.h"
#include "LoadingDialog.h"
#include "LoadingLabel.h"
#include "LogHandler.h"
#include "LogViewerWidget.h"
#include "LogWidget.h"
#include "NavigationBar.h"
#include "ReportViewWidget.h"
#include "SettingsManager.h"
#include "SettingsWidget.h"
#include "SingleInstanceGuard.h"
#include "SoundPlayer.h"
#include "StatusIndicator.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "YaBanViewWidget.h"
#include "ZevoResources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <type_traits>

namespace {

// The places of the page stack, in order. A page that is not built yet has
// no place taken: no button, no stack entry.
struct PagePlace
{
    const char* name;
    const char* text;
    const char* icon;
};

// Array order is the stack and navigation order. Names are the keys pages are added under. Texts
// are only marked for translation here and are translated by tr in createNavigation, in the same
// MainWindow context.
const PagePlace kPagePlaces[] = {
    {"analog", QT_TRANSLATE_NOOP("MainWindow", "SAMP INFO"), ":/icon/analog.png"},
    {"links", QT_TRANSLATE_NOOP("MainWindow", "LINKS"), ":/icon/yaban.png"},
    {"settings", QT_TRANSLATE_NOOP("MainWindow", "PROT SET"), ":/icon/settings.png"},
    {"bo", QT_TRANSLATE_NOOP("MainWindow", "BO TEST"), ":/icon/BO.png"},
    {"bi", QT_TRANSLATE_NOOP("MainWindow", "BI DISPLAY"), ":/icon/BI.png"},
    {"report", QT_TRANSLATE_NOOP("MainWindow", "RECORDS"), ":/icon/information.png"},
    {"dfr", QT_TRANSLATE_NOOP("MainWindow", "DFR"), ":/icon/fault.png"},
};

// Linear search that returns -1 for a name not listed; every page added must be listed, because
// createNavigation indexes kPagePlaces with the result.
int placeOf(const QString& name)
{
    for (int i = 0; i < int(std::size(kPagePlaces)); ++i) {
        if (name == QLatin1String(kPagePlaces[i].name))
            return i;
    }
    return -1;
}

// What a page offers beyond setConnected and setConnection.
template <class P, class = void>
struct HasBusySignals : std::false_type {};
// The specialization is chosen only when the member exists, through void_t; otherwise the primary
// template's false_type holds. addPage tests these traits with if constexpr, so a page type
// compiles without the members it lacks. HasBusySignals looks only at doneLoading, yet addPage
// then connects five signals, so a page with doneLoading must have all of them.
template <class P>
struct HasBusySignals<P, std::void_t<decltype(&P::doneLoading)>> : std::true_type {};
template <class P, class = void>
struct HasPolling : std::false_type {};
template <class P>
struct HasPolling<P, std::void_t<decltype(&P::setPollingEnabled)>> : std::true_type {};
template <class P, class = void>
struct HasButtonNames : std::false_type {};
template <class P>
struct HasButtonNames<P, std::void_t<decltype(&P::updateButtonNames)>> : std::true_type {};
template <class P, class = void>
struct HasTabs : std::false_type {};
// A page type with both updateButtonNames and updateTabs gets only updateTabs, since addPage
// assigns configurationReady for it last.
template <class P>
struct HasTabs<P, std::void_t<decltype(&P::updateTabs)>> : std::true_type {};

// One player for the process, owned by the application: Qt's sample cache
// can deadlock when a sound effect is destroyed while its sample still
// loads, as it would with a window destroyed right after it was made.
SoundPlayer* sharedSoundPlayer()
{
    // QPointer turns null if the player is ever destroyed, and the next call then makes a new one.
    static QPointer<SoundPlayer> player;
    if (!player)
        player = new SoundPlayer(QCoreApplication::instance());
    return player;
}

} // namespace

MainWindow::MainWindow(QWidget* parent, const TemplateUploadTimes& uploadTimes)
    : QMainWindow(parent)
    , m_restartTimer(this)
    , m_uploadTimes(uploadTimes)
{
    initZevoResources();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("%1 V%2").arg(tr("ZEVO Online Debugging Software"), appVersion()));

    // Single shot: one restart wait leads to one reconnect attempt in onRestartWaitOver.
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &MainWindow::onRestartWaitOver);

    // Actions come before the menus that add them and before updateActions; pages come before the
    // navigation bar and the stack, which both read m_pages.
    createActions();
    createMenus();
    updateActions(false);
    createPages();
    createNavigation();

    m_pageStack = new QStackedWidget(this);
    m_pageStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stack index i is m_pages index i; onButtonToggled depends on this.
    for (const Page& page : qAsConst(m_pages))
        m_pageStack->addWidget(page.widget);

    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(m_navigationBar, 0);
    centralLayout->addWidget(m_pageStack, 1);
    setCentralWidget(central);

    createStatusBar();

    m_loadingLabel = new LoadingLabel(this);
    m_loadingDialog = new LoadingDialog(this);
    // The label starts stopped; the busy-state slots start it.
    m_loadingLabel->stop();
    m_statusBar->insertPermanentWidget(0, m_loadingLabel, 0);

    m_soundPlayer = sharedSoundPlayer();

    // Each log is made without a parent and later placed in a tab by setupToolsDock, so the logs
    // must exist before that call; all three forward Parse requests to onParseNewSelected.
    const auto makeLog = [this](const QString& title, const char* icon) {
        auto* log = new LogWidget;
        log->setWindowTitle(title);
        log->setWindowIcon(QIcon(QLatin1String(icon)));
        connect(log, &LogWidget::newParseRequest, this, &MainWindow::onParseNewSelected);
        return log;
    };
    m_udpLog = makeLog(tr("UDP Messages"), ":/icon/ethernet2.png");
    m_tcpLog = makeLog(tr("TCP Messages"), ":/icon/ethernet2.png");
    m_usbLog = makeLog(tr("USB Messages"), ":/icon/USB.png");

    m_asduParser = new Iec103AsduWidget;
    m_logViewer = new LogViewerWidget;
    m_logViewer->openLog(QLatin1String(kLogPath));

    // Top-level and application modal, so it blocks the main window while it is open.
    m_connectionDialog = new ConnectionDialog(nullptr, false);
    m_connectionDialog->setWindowFlags(m_connectionDialog->windowFlags() & ~Qt::WindowMinimizeButtonHint
                                       & ~Qt::WindowMaximizeButtonHint);
    m_connectionDialog->setWindowModality(Qt::ApplicationModal);

    setupToolsDock();
    m_toolsDock->setFloating(false);
    // The dock is built docked, then hidden until a tool is shown.
    m_toolsDock->close();

    m_upgradeWindow = new DeviceUpgradeWidget(nullptr);
    m_upgradeWindow->setWindowModality(Qt::ApplicationModal);

    m_tcpServer = new TcpServer(this);
    m_udpBroadcaster = new UdpBroadcaster(this);
    // The manager is made after createPages; the pages' setConnection callbacks read it only when
    // they run.
    m_connectionManager = new ConnectionManager(this);

    connect(m_udpBroadcaster, &UdpBroadcaster::dataSent, this, &MainWindow::onUDPSent);
    connect(m_connectionDialog, &ConnectionDialog::startConnecting, this, &MainWindow::onStartConnecting);
    connect(m_connectionDialog, &ConnectionDialog::startFinding, this, &MainWindow::onStartFinding);
    connect(m_tcpServer, &TcpServer::nextDescriptor, this, &MainWindow::onNewTcpDescriptor);

    // The dispatcher has no parent and is deleted in the destructor.
    m_engine = new IEC103MessageDispatcher;
    connect(m_engine, &IEC103MessageDispatcher::deviceInfoReady, this, &MainWindow::onDeviceInfoReady);
    connect(m_engine, &IEC103MessageDispatcher::actionResetReady, this, &MainWindow::onDeviceActionResetReady);
    connect(m_engine, &IEC103MessageDispatcher::actionFactoryResetReady, this,
            &MainWindow::onDeviceActionFactoryResetReady);
    connect(m_engine, &IEC103MessageDispatcher::protectDescReady, this, &MainWindow::onProtectDescReady);

    m_deviceConfiguration = new DeviceConfiguration(this, m_uploadTimes);
    connect(m_deviceConfiguration, &DeviceConfiguration::loadConfigFileError, this,
            &MainWindow::onLoadConfigFileError);
    connect(m_deviceConfiguration, &DeviceConfiguration::deviceConfigurationReady, this,
            &MainWindow::onDeviceConfigurationReady);
    // Progress goes through onProgressChange, so a value of 100 also ends the busy state.
    connect(m_deviceConfiguration, &DeviceConfiguration::progressUpdated, this,
            [this](int percent) { onProgressChange(percent); });

    SettingsManager* settings = SettingsManager::instance();
    // restoreGeometry fails when nothing was saved; that marks the first placement and centres the
    // window.
    m_firstPlacement =
        !restoreGeometry(settings->value(QStringLiteral("MainWindow/Geometry"), QByteArray()).toByteArray());
    if (m_firstPlacement)
        placeFirstTime();
    // State version 0 must match the version storeWindowState saves with.
    restoreState(settings->value(QStringLiteral("MainWindow/State"), QByteArray()).toByteArray(), 0);
}

// Frees the objects the constructor made without a parent.
MainWindow::~MainWindow()
{
    delete m_connectionDialog;
    delete m_udpLog;
    delete m_tcpLog;
    delete m_usbLog;
    delete m_asduParser;
    delete m_logViewer;
    delete m_upgradeWindow;
    m_upgradeWindow = nullptr;
    delete m_engine;
    m_engine = nullptr;
    // The process ends after this; the name would be freed with it.
    delete m_singleInstanceGuard;
    // The children follow: the connection manager stops every link and
    // joins its thread.
}

void MainWindow::setSingleInstanceGuard(SingleInstanceGuard* guard, const QString& key)
{
    m_singleInstanceGuard = guard;
    m_instanceKey = key;
}

// boundedTo takes the smaller value of each dimension, so on a small screen the window fills the
// available area; alignedRect then centres the size within it.
QRect MainWindow::firstGeometry(const QRect& available)
{
    const QSize size = QSize(kFirstWidth, kFirstHeight).boundedTo(available.size());
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
}

void MainWindow::placeFirstTime()
{
    // Without a primary screen the window keeps its default geometry.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the window exists; it has to fit as well.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The frame margins are taken off the available area so that the frame and the client area fit
    // together.
    m_firstGeometry = firstGeometry(screen->availableGeometry().marginsRemoved(frame));
    setGeometry(m_firstGeometry);
}

// On the first show placement runs again now that the frame margins are known, but only while the
// geometry is still the one placeFirstTime set; clearing the flag makes later shows skip this.
void MainWindow::showEvent(QShowEvent* event)
{
    // A geometry the owner set meanwhile stays.
    if (m_firstPlacement && geometry() == m_firstGeometry)
        placeFirstTime();
    m_firstPlacement = false;
    QMainWindow::showEvent(event);
}

// show only when hidden; raise and activate every time, so a visible window is also brought
// forward.
void MainWindow::bringToFront()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

// Takes the stored value, or the system language's name, cut at its first blank: for example a
// stored "Chinese Simplified" gives "Chinese". createMenus compares the result with the three
// language names.
QString MainWindow::interfaceLanguage()
{
    const QString fallback = QLocale::languageToString(QLocale::system().language());
    return SettingsManager::instance()
        ->value(QStringLiteral("Application/Language"), fallback)
        .toString()
        .section(QLatin1Char(' '), 0, 0);
}

// --- actions and menus ---

void MainWindow::createActions()
{
    // Each action is parented to the window, named, and given an icon from the resources.
    const auto make = [this](const char* name, const QString& text, const char* icon) {
        auto* action = new QAction(QIcon(QLatin1String(icon)), text, this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_newConnectionAction = make("newConnectionAction", tr("New Connection"), ":/icon/connect.png");
    m_newConnectionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(m_newConnectionAction, &QAction::triggered, this, &MainWindow::showConnectionDialog);
    m_closeConnectionAction = make("closeConnectionAction", tr("Close Connection"), ":/icon/disconnect.png");
    m_closeConnectionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    connect(m_closeConnectionAction, &QAction::triggered, this, &MainWindow::onCloseConnection);

    m_deviceUpgradeAction = make("deviceUpgradeAction", tr("Device Upgrade"), ":/icon/upgrade.png");
    m_deviceUpgradeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(m_deviceUpgradeAction, &QAction::triggered, this, &MainWindow::onDeviceUpgrade);
    m_timeSyncAction = make("timeSyncAction", tr("Time Synchronization"), ":/icon/time.png");
    connect(m_timeSyncAction, &QAction::triggered, this, &MainWindow::onDeviceTimeSync);
    m_resetAction = make("resetAction", tr("Reset"), ":/icon/reset.png");
    connect(m_resetAction, &QAction::triggered, this, &MainWindow::onDeviceActionReset);
    m_factoryResetAction = make("factoryResetAction", tr("Restore Factory Settings"), ":/icon/factory-reset.png");
    connect(m_factoryResetAction, &QAction::triggered, this, &MainWindow::onDeviceActionFactoryReset);

    m_udpAction = make("udpAction", tr("UDP"), ":/icon/ethernet2.png");
    m_udpAction->setShortcut(QKeySequence(QStringLiteral("Alt+1")));
    connect(m_udpAction, &QAction::triggered, this, &MainWindow::onShowUDPMsg);
    m_tcpAction = make("tcpAction", tr("TCP"), ":/icon/ethernet2.png");
    m_tcpAction->setShortcut(QKeySequence(QStringLiteral("Alt+2")));
    connect(m_tcpAction, &QAction::triggered, this, &MainWindow::onShowTCPMsg);
    m_usbAction = make("usbAction", tr("USB"), ":/icon/USB.png");
    m_usbAction->setShortcut(QKeySequence(QStringLiteral("Alt+3")));
    connect(m_usbAction, &QAction::triggered, this, &MainWindow::onShowUSBMsg);
    m_asduParserAction = make("asduParserAction", tr("ASDU Parser"), ":/icon/model.png");
    m_asduParserAction->setShortcut(QKeySequence(QStringLiteral("Alt+4")));
    connect(m_asduParserAction, &QAction::triggered, this, &MainWindow::onShowASDUParser);
    m_viewLogAction = make("viewLogAction", tr("View Log"), ":/icon/logs.png");
    m_viewLogAction->setShortcut(QKeySequence(QStringLiteral("Alt+5")));
    connect(m_viewLogAction, &QAction::triggered, this, &MainWindow::onShowLogViewer);

    // Each language is named in its own words.
    m_chineseAction = make("chineseAction", QStringLiteral("中文"), ":/icon/Chinese.png");
    // changeLanguage gets the English name rather than the shown text, which matches what
    // interfaceLanguage compares with.
    connect(m_chineseAction, &QAction::triggered, this, [this] { changeLanguage(QStringLiteral("Chinese")); });
    m_englishAction = make("englishAction", QStringLiteral("English"), ":/icon/English.png");
    connect(m_englishAction, &QAction::triggered, this, [this] { changeLanguage(QStringLiteral("English")); });
    m_russianAction = make("russianAction", QStringLiteral("Русский"), ":/icon/Russian.png");
    connect(m_russianAction, &QAction::triggered, this, [this] { changeLanguage(QStringLiteral("Russian")); });

    // Their shortcuts work wherever the focus is.
    addActions({m_newConnectionAction, m_closeConnectionAction, m_deviceUpgradeAction});
}

void MainWindow::createMenus()
{
    auto* bar = new QMenuBar(this);

    QMenu* device = bar->addMenu(tr("Device(&D)"));
    device->addAction(m_newConnectionAction);
    device->addAction(m_closeConnectionAction);

    QMenu* tool = bar->addMenu(tr("Tool(&T)"));
    tool->addAction(m_deviceUpgradeAction);
    tool->addAction(m_timeSyncAction);
    tool->addAction(m_resetAction);
    tool->addAction(m_factoryResetAction);

    QMenu* communication = bar->addMenu(tr("Communication(&C)"));
    communication->addAction(m_udpAction);
    communication->addAction(m_tcpAction);
    communication->addAction(m_usbAction);
    communication->addAction(m_asduParserAction);

    QMenu* language = bar->addMenu(tr("Language(&L)"));
    language->addAction(m_chineseAction);
    language->addAction(m_englishAction);
    language->addAction(m_russianAction);
    const QString current = interfaceLanguage();
    // The current language's action is disabled so it cannot be chosen again; a language outside
    // the three disables none.
    if (current == QLatin1String("Chinese"))
        m_chineseAction->setEnabled(false);
    else if (current == QLatin1String("English"))
        m_englishAction->setEnabled(false);
    else if (current == QLatin1String("Russian"))
        m_russianAction->setEnabled(false);

    createFontMenu(bar->addMenu(tr("Font(&F)")));

    QMenu* help = bar->addMenu(tr("Help(&H)"));
    QAction* about = help->addAction(QIcon(QStringLiteral(":/icon/about.png")), tr("About"));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, &MainWindow::onAbout);
    QAction* manual = help->addAction(QIcon(QStringLiteral(":/icon/manual.png")), tr("Manual"));
    manual->setObjectName(QStringLiteral("manualAction"));
    manual->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    connect(manual, &QAction::triggered, this, &MainWindow::onManual);
    help->addSeparator();
    help->addAction(m_viewLogAction);

    setMenuBar(bar);
}

// Device upgrade is enabled in both states; New and Close connection are never enabled together;
// the three device commands need a connection.
void MainWindow::updateActions(bool connected)
{
    m_deviceUpgradeAction->setEnabled(true);
    m_newConnectionAction->setEnabled(!connected);
    m_closeConnectionAction->setEnabled(connected);
    m_timeSyncAction->setEnabled(connected);
    m_resetAction->setEnabled(connected);
    m_factoryResetAction->setEnabled(connected);
}

// --- pages ---

template <class P>
void MainWindow::addPage(const QString& name, std::function<void(P&)> afterConnected)
{
    // The page is a child of the window and is freed with it.
    auto* widget = new P(this);
    Page page;
    page.name = name;
    page.widget = widget;
    // afterConnected is optional and is skipped when empty; it runs after setConnected, for both
    // states.
    page.updateConnected = [widget, afterConnected](bool connected) {
        widget->setConnected(connected);
        if (afterConnected)
            afterConnected(*widget);
    };
    // The manager, the link id and the dispatcher are read when the callback runs, not when the
    // page is added, so their later setup in the constructor is in time.
    page.setConnection = [this, widget] { widget->setConnection(m_connectionManager, m_linkId, m_engine); };
    if constexpr (HasPolling<P>::value)
        page.setPolling = [widget](bool enabled) { widget->setPollingEnabled(enabled); };
    if constexpr (HasButtonNames<P>::value)
        page.configurationReady = [widget] { widget->updateButtonNames(); };
    if constexpr (HasTabs<P>::value)
        page.configurationReady = [widget] { widget->updateTabs(); };
    if constexpr (HasBusySignals<P>::value) {
        // QOverload picks the two-argument onLoading and onProgressLoading, whose signals carry a
        // timeout.
        connect(widget, &P::loading, this, QOverload<const QString&, int>::of(&MainWindow::onLoading));
        connect(widget, &P::progressLoading, this,
                QOverload<const QString&, int>::of(&MainWindow::onProgressLoading));
        connect(widget, &P::progressChange, this, &MainWindow::onProgressChange);
        // doneLoading goes to onPageDoneLoading, which ignores it during a restart wait.
        connect(widget, &P::doneLoading, this, &MainWindow::onPageDoneLoading);
        connect(widget, &P::updateStatusMessage, this, &MainWindow::onUpdateStatusMessage);
    }

    // In stack order, whatever the order of the calls.
    int at = 0;
    // Example: with analog and settings added, adding links (place 1) stops at settings (place 2),
    // giving analog, links, settings; a page whose place equals an existing one goes before it.
    while (at < m_pages.size() && placeOf(m_pages.at(at).name) < placeOf(name))
        ++at;
    m_pages.insert(at, page);
}

void MainWindow::createPages()
{
    // One line per page built; each page takes its place in the stack.
    addPage<AnalogViewWidget>(QStringLiteral("analog"), [](AnalogViewWidget& p) { p.clearAllTable(); });
    addPage<YaBanViewWidget>(QStringLiteral("links"), [](YaBanViewWidget& p) {
        p.clearAllTable();
        p.layoutPending = true;
    });
    addPage<SettingsWidget>(QStringLiteral("settings"));
    addPage<BOControlWidget>(QStringLiteral("bo"));
    addPage<BIViewWidget>(QStringLiteral("bi"));
    addPage<ReportViewWidget>(QStringLiteral("report"), [](ReportViewWidget& p) { p.clearAllTable(); });
    addPage<DFRViewWidget>(QStringLiteral("dfr"));
}

void MainWindow::createNavigation()
{
    m_navigationBar = new NavigationBar(this);
    // Buttons are added in m_pages order, so button and stack indexes agree; their texts are
    // translated here.
    for (const Page& page : qAsConst(m_pages)) {
        const PagePlace& place = kPagePlaces[placeOf(page.name)];
        m_navigationBar->addButton(page.name, tr(place.text), QIcon(QLatin1String(place.icon)));
    }
    // The connect button is a shortcut button, not a page button; onShortcutTriggered tells it
    // apart by pointer.
    m_connectButton = m_navigationBar->addShortcutButton(QStringLiteral("connection"), tr("Connect"),
                                                         QIcon(QStringLiteral(":/icon/connect.png")));
    m_navigationBar->selectFirst();
    // After the first selection, so that it reaches no slot.
    connect(m_navigationBar, &NavigationBar::buttonToggled, this, &MainWindow::onButtonToggled);
    connect(m_navigationBar, &NavigationBar::shortcutTriggered, this, &MainWindow::onShortcutTriggered);
}

QWidget* MainWindow::page(const QString& name) const
{
    // Returns nullptr for a name without a built page.
    for (const Page& page : m_pages) {
        if (page.name == name)
            return page.widget;
    }
    return nullptr;
}

QStringList MainWindow::pageNames() const
{
    QStringList names;
    for (const Page& page : m_pages)
        names << page.name;
    return names;
}

void MainWindow::onButtonToggled(const QString& buttonText, bool isChecked)
{
    // Only the newly checked button acts; an unchecked toggle is ignored.
    if (!isChecked)
        return;
    m_currentPageName = buttonText;
    // A name with no page leaves the stack as it was, though the name still becomes current.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).name == buttonText)
            m_pageStack->setCurrentIndex(i);
    }
    updatePolling();
    qDebug().noquote() << buttonText << "checked";
}

void MainWindow::updatePolling()
{
    // Only the current page polls; pages without setPollingEnabled have no callback and are
    // skipped.
    for (const Page& page : qAsConst(m_pages)) {
        if (page.setPolling)
            page.setPolling(page.name == m_currentPageName);
    }
}

void MainWindow::onShortcutTriggered(const QString& id, QToolButton* button)
{
    qDebug().noquote() << id << "clicked";
    if (button != m_connectButton)
        return;
    // One button both connects and disconnects, chosen by m_connected, by triggering the same
    // actions as the menu.
    if (m_connected)
        m_closeConnectionAction->trigger();
    else
        m_newConnectionAction->trigger();
}

void MainWindow::onDeviceConfigurationReady()
{
    // Each page offering updateButtonNames or updateTabs refreshes from the new configuration;
    // polling is then set again for the current page.
    for (const Page& page : qAsConst(m_pages)) {
        if (page.configurationReady)
            page.configurationReady();
    }
    updatePolling();
}

// --- status bar ---

void MainWindow::createStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->showMessage(tr("Ready"));

    // Both show what the link and the device report: never as markup.
    m_peerLabel = new QLabel(this);
    m_peerLabel->setObjectName(QStringLiteral("peerLabel"));
    m_peerLabel->setTextFormat(Qt::PlainText);
    m_peerLabel->setMinimumWidth(50);
    m_deviceLabel = new QLabel(tr("Disconnected"), this);
    m_deviceLabel->setObjectName(QStringLiteral("deviceLabel"));
    m_deviceLabel->setTextFormat(Qt::PlainText);
    m_deviceLabel->setMinimumWidth(100);
    m_statusIndicator = new StatusIndicator(this);
    m_statusIndicator->setObjectName(QStringLiteral("statusIndicator"));
    m_statusIndicator->setConnected(false);
    auto* spacer = new QWidget(this);
    spacer->setFixedWidth(6);

    // Permanent widgets are added in this order: peer, device, indicator, and a small gap; the
    // constructor later inserts the loading label before the peer label.
    m_statusBar->addPermanentWidget(m_peerLabel, 0);
    m_statusBar->addPermanentWidget(m_deviceLabel, 0);
    m_statusBar->addPermanentWidget(m_statusIndicator, 0);
    m_statusBar->addPermanentWidget(spacer, 0);
    m_statusBar->setSizeGripEnabled(false);
    setStatusBar(m_statusBar);
}

void MainWindow::onUpdateStatusMessage(const QString& msg)
{
    // The message is cleared after kStatusMessageMs; the check covers calls made before the status
    // bar exists.
    if (m_statusBar)
        m_statusBar->showMessage(msg, kStatusMessageMs);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // Only a right click over the status bar opens the tools menu; elsewhere the base class
    // handles it. The event position and the status bar's geometry are both in the window's
    // coordinates.
    if (!m_statusBar || !m_statusBar->geometry().contains(event->pos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addActions({m_udpAction, m_tcpAction, m_usbAction, m_asduParserAction, m_viewLogAction});
    menu.exec(event->globalPos());
}

// --- tools dock ---

void MainWindow::setupToolsDock()
{
    m_toolTabs = new QTabWidget(this);
    m_toolTabs->addTab(m_udpLog, QIcon(QStringLiteral(":/icon/ethernet2.png")), tr("UDP Messages"));
    m_toolTabs->addTab(m_tcpLog, QIcon(QStringLiteral(":/icon/ethernet2.png")), tr("TCP Messages"));
    m_toolTabs->addTab(m_usbLog, QIcon(QStringLiteral(":/icon/USB.png")), tr("USB Messages"));
    m_toolTabs->addTab(m_asduParser, QIcon(QStringLiteral(":/icon/model.png")), tr("ASDU Parser"));
    m_toolTabs->addTab(m_logViewer, QIcon(QStringLiteral(":/icon/logs.png")), tr("Log Viewer"));

    // The close button sits in the tab widget's top-right corner, since the dock's title bar is
    // replaced below.
    auto* closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("closeDockButton"));
    closeButton->setIcon(QIcon(QStringLiteral(":/icon/close-dock.png")));
    closeButton->setIconSize(QSize(16, 16));
    closeButton->setToolTip(tr("Close Dock"));
    closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                              "QToolButton:hover { background-color: rgb(100, 100, 100); }"));
    auto* corner = new QWidget;
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 6, 6);
    cornerLayout->setAlignment(Qt::AlignTop);
    cornerLayout->addWidget(closeButton);
    m_toolTabs->setCornerWidget(corner, Qt::TopRightCorner);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(4);
    auto* line = new QWidget;
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color: #a0a0a0;"));
    contentLayout->addWidget(line);
    contentLayout->addWidget(m_toolTabs);

    m_toolsDock = new QDockWidget(tr("Tools"), this);
    m_toolsDock->setObjectName(QStringLiteral("ToolsDock"));
    // An empty title-bar widget hides the dock's title; with no features the user cannot move,
    // float or close the dock except through the close button or Escape.
    m_toolsDock->setTitleBarWidget(new QWidget);
    m_toolsDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_toolsDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_toolsDock->setWidget(content);
    m_toolsDock->setContentsMargins(0, 0, 0, 0);
    addDockWidget(Qt::BottomDockWidgetArea, m_toolsDock);

    connect(closeButton, &QToolButton::clicked, m_toolsDock, &QDockWidget::close);
    // Lets eventFilter close the dock on Escape.
    m_toolsDock->installEventFilter(this);
}

void MainWindow::showTool(QWidget* tool, const char* logText)
{
    qDebug() << logText;
    // A hidden dock is docked again before it is shown.
    if (m_toolsDock && !m_toolsDock->isVisible()) {
        m_toolsDock->setFloating(false);
        m_toolsDock->show();
    }
    if (m_toolTabs && tool) {
        // indexOf returns -1 for a widget that is not a tab, and the current tab then stays.
        const int index = m_toolTabs->indexOf(tool);
        if (index != -1)
            m_toolTabs->setCurrentIndex(index);
    }
}

void MainWindow::onShowUDPMsg()
{
    showTool(m_udpLog, "View UDP messages.");
}

void MainWindow::onShowTCPMsg()
{
    showTool(m_tcpLog, "View TCP messages.");
}

void MainWindow::onShowUSBMsg()
{
    showTool(m_usbLog, "View USB messages.");
}

void MainWindow::onShowASDUParser()
{
    showTool(m_asduParser, "Open ASDU Parser.");
}

void MainWindow::onShowLogViewer()
{
    showTool(m_logViewer, "Open Log Viewer.");
}

void MainWindow::onParseNewSelected(const QByteArray& data)
{
    // Shows the parser's tab before handing it the bytes.
    onShowASDUParser();
    m_asduParser->onDataChanged(data);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes only Escape presses delivered to the dock itself; every other event goes on to the
    // base class.
    if (watched == m_toolsDock && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_toolsDock->close();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- connection dialog ---

void MainWindow::centreOnWindow(QWidget* window) const
{
    // Centres on the midpoint of the window's geometry. Example: left 100 and right 1099 give 599,
    // so a 400-wide dialog moves to x 399.
    const QRect frame = geometry();
    window->move((frame.left() + frame.right()) / 2 - window->width() / 2,
                 (frame.top() + frame.bottom()) / 2 - window->height() / 2);
}

void MainWindow::showConnectionDialog()
{
    // The size is adjusted only while the dialog is hidden, so an open dialog keeps its current
    // size; the serial ports are refreshed on each show.
    if (!m_connectionDialog->isVisible())
        m_connectionDialog->adjustSize();
    centreOnWindow(m_connectionDialog);
    m_connectionDialog->show();
    m_connectionDialog->raise();
    m_connectionDialog->activateWindow();
    m_connectionDialog->connectionWidget->onRefreshSerialPorts();
}

// --- busy states ---

void MainWindow::onLoading(const QString& message, int timeout)
{
    // A restart is recognised by its translated text, so the sender must use the same tr string.
    // The link is closed first, and the restart timer waits the same timeout before reconnecting.
    if (message == tr("Restarting...")) {
        qDebug() << "Waiting for restarting...";
        m_restartPending = true;
        onCloseConnection();
    }
    if (m_loadingDialog) {
        m_loadingDialog->start(timeout);
        m_loadingDialog->setText(message);
        m_loadingDialog->progressBar->hide();
    }
    if (m_loadingLabel)
        m_loadingLabel->start(timeout);
    // While a restart wait is pending, any busy message restarts the timer's countdown with its
    // own timeout.
    if (m_restartPending)
        m_restartTimer.start(timeout);
}

void MainWindow::onLoading(const QString& message)
{
    onLoading(message, kBusyTimeoutMs);
}

void MainWindow::onRestartWaitOver()
{
    // A connection attempt that came meanwhile stopped this timer; the
    // flag guards against one that cleared it all the same.
    if (!m_restartPending)
        return;
    m_restartPending = false;
    // Reconnects with the saved network, address, baud rate and cpu; the following
    // "Reconnecting..." is not the restart text, so it starts no new wait.
    onStartConnecting(m_savedNetwork, m_savedAddress, m_savedBaudRate, m_cpu);
    onLoading(tr("Reconnecting..."), kBusyTimeoutMs);
}

void MainWindow::onProgressLoading(const QString& message, int timeout)
{
    if (m_loadingDialog) {
        m_loadingDialog->start(timeout);
        m_loadingDialog->setText(message);
        m_loadingDialog->progressBar->show();
        // The bar starts at 5 rather than empty.
        m_loadingDialog->setProgress(5);
    }
    if (m_loadingLabel)
        m_loadingLabel->start(timeout);
}

void MainWindow::onProgressLoading(const QString& message)
{
    onProgressLoading(message, kBusyTimeoutMs);
}

void MainWindow::onProgressChange(int val)
{
    if (m_loadingDialog)
        m_loadingDialog->setProgress(val);
    // Only exactly 100 ends the busy state; other values only move the bar.
    if (val == 100)
        onDoneLoading();
}

void MainWindow::onDoneLoading()
{
    if (m_loadingDialog)
        m_loadingDialog->done();
    if (m_loadingLabel)
        m_loadingLabel->stop();
}

void MainWindow::onPageDoneLoading()
{
    // The restart wait's display is the window's own: a page that ends its
    // busy state as the link goes (the fault-record page) must not end it.
    if (m_restartPending)
        return;
    onDoneLoading();
}

void MainWindow::onPlayConnectedSound()
{
    m_soundPlayer->playConnected();
    qDebug() << "Playing connected sound.";
}

void MainWindow::onPlayDisconnectedSound()
{
    m_soundPlayer->playDisconnected();
    qDebug() << "Playing disconnected sound.";
}

// --- close ---

void MainWindow::storeWindowState()
{
    SettingsManager* settings = SettingsManager::instance();
    // Geometry and dock state are read back in the constructor.
    settings->setValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
    settings->setValue(QStringLiteral("MainWindow/State"), saveState(0));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    storeWindowState();
    // Quitting the event loop ends the application even while parentless windows, such as the
    // connection dialog, are open.
    QCoreApplication::quit();
    event->accept();
}
