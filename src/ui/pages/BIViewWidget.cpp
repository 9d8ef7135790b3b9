/*
 * Drives the BI page. While the display tab is shown, the poll timer sends a general
 * interrogation, and each yaoXinValuesReady answer merges its entries into the state model under
 * names from G_digitalConfigs. Reading or writing names first writes the device language. When the
 * device answers, onDeviceLanguageReady sends either the name read or the first step of the name
 * write, chosen by m_nameUpload. A write sends the confirm step, then the final command once the
 * device's check arrives, and afterwards reads the names back. Frames are dropped without a
 * connection manager.
 */
#include "BIViewWidget.h"

#include <algorithm>

#include "BoolTextDelegate.h"
#include "ConnectionManager.h"
#include "DescRenameModel.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileHelpers.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SaveFileDialog.h"
#include "SettingsManager.h"
#include "StatusGroupModel.h"
#include "TableExport.h"
#include "ZevoResources.h"

#include <QDateTime>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Group, description kind and data type set on every item of the name write command.
constexpr uchar kNameGroup = 0x31;
constexpr uchar kKodName = 0x0A;
constexpr uchar kGddText = 1;

// A table on the left, the "Operation" buttons above a stretch on its right.
QWidget* tablePage(QTableView* view, QGroupBox* operation)
{
    // The page, view and box are built without parents and reparented here, so the page owns them.
    auto* page = new QWidget;
    view->setParent(page);
    operation->setParent(page);
    auto* right = new QVBoxLayout;
    right->addWidget(operation);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(view, 1);
    layout->addLayout(right);
    return page;
}

void setUpTable(QTableView* view)
{
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

} // namespace

BIViewWidget::BIViewWidget(QWidget* parent, int pollIntervalMs)
    : QWidget(parent)
{
    initZevoResources();
    m_stateModel = new StatusGroupModel(this);
    m_stateModel->setShowAction(false);
    m_nameModel = new DescRenameModel(this);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->addTab(createDisplayTab(), QIcon(QStringLiteral(":/icon/list.png")), tr("BI DISPLAY"));
    m_tabWidget->addTab(createNameTab(), QIcon(QStringLiteral(":/icon/rename.png")), tr("BI NAME"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);

    // m_polling starts false, so the running timer sends nothing until setPollingEnabled(true).
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(pollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &BIViewWidget::onUpdateData);
    m_pollTimer->start();
}

QWidget* BIViewWidget::createDisplayTab()
{
    m_displayView = new QTableView;
    m_displayView->setModel(m_stateModel);
    setUpTable(m_displayView);
    m_displayView->setItemDelegateForColumn(
        1, new BoolTextDelegate(QStringLiteral("1"), QStringLiteral("0"), QIcon(QStringLiteral(":/icon/warning2.png")),
                                QIcon(), this));

    auto* operation = new QGroupBox(tr("Operation"));
    auto* save = operationButton(QStringLiteral(":/icon/save.png"), tr("Save"), QStringLiteral("save"), operation);
    auto* buttons = new QVBoxLayout(operation);
    buttons->addWidget(save);
    connect(save, &QPushButton::clicked, this, &BIViewWidget::onSaveYaoXin);
    return tablePage(m_displayView, operation);
}

QWidget* BIViewWidget::createNameTab()
{
    m_nameView = new QTableView;
    m_nameView->setModel(m_nameModel);
    setUpTable(m_nameView);
    // CurrentChanged starts editing as soon as a cell becomes current, so moving through the names
    // edits them directly.
    m_nameView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::CurrentChanged);

    auto* operation = new QGroupBox(tr("Operation"));
    auto* upload = operationButton(QStringLiteral(":/icon/upload.png"), tr("Upload"),
                                   QStringLiteral("upload"), operation);
    auto* download = operationButton(QStringLiteral(":/icon/download.png"), tr("Download"),
                                     QStringLiteral("download"), operation);
    auto* buttons = new QVBoxLayout(operation);
    buttons->addWidget(upload);
    buttons->addWidget(download);
    connect(upload, &QPushButton::clicked, this, &BIViewWidget::onUploadKaiRuName);
    connect(download, &QPushButton::clicked, this, &BIViewWidget::onDownloadKaiRuName);
    return tablePage(m_nameView, operation);
}

void BIViewWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                 IEC103MessageDispatcher* dispatcher)
{
    m_connectionManager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
    connectSignals();
}

void BIViewWidget::connectSignals()
{
    if (!m_dispatcher)
        return;
    connect(m_dispatcher, &IEC103MessageDispatcher::yaoXinValuesReady, this, &BIViewWidget::onYaoXinValueReady,
            Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::deviceLanguageReady, this, &BIViewWidget::onDeviceLanguageReady,
            Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::deviceKaiRuNameReady, this,
            &BIViewWidget::onDeviceKaiRuNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::deviceKaiRuNameDownloadCheckReady, this,
            &BIViewWidget::onDeviceKaiRuNameDownloadCheckReady, Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::deviceKaiRuNameDownloadReady, this,
            &BIViewWidget::onDeviceKaiRuNameDownloadReady, Qt::UniqueConnection);
}

void BIViewWidget::setConnected(bool connected)
{
    m_connected = connected;
    // Connecting and disconnecting both empty the two tables, so rows from an earlier link never
    // stay shown.
    clearAllTable();
}

void BIViewWidget::setPollingEnabled(bool enabled)
{
    m_polling = enabled;
}

void BIViewWidget::clearAllTable()
{
    m_stateModel->clear();
    m_nameModel->clear();
}

bool BIViewWidget::isConnectedOrWarn()
{
    // The warning shows only when not connected; callers stop on false.
    if (!m_connected)
        runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
                   QStringLiteral(":/icon/warning.png"), 10);
    return m_connected;
}

bool BIViewWidget::checkUser(const QString& password)
{
    return runCodePrompt(this, password);
}

bool BIViewWidget::checkUser()
{
    // Prompts for the confirm code stored in the settings.
    return checkUser(SettingsManager::confirmCode());
}

void BIViewWidget::send(const QByteArray& frame)
{
    if (m_connectionManager && !frame.isEmpty())
        m_connectionManager->sendData(m_connectionId, frame);
}

// --- states ---

void BIViewWidget::onUpdateData()
{
    // Polls only while the display tab is shown; the name tab sends its own requests.
    if (!m_connected || !m_polling || m_tabWidget->currentIndex() != kDisplayTab || !m_dispatcher)
        return;
    qDebug() << "Uploading BI data...";
    send(m_dispatcher->buildGeneralInterrogationCommand());
}

// A device may answer an interrogation in several ASDUs, and a spontaneous
// answer carries the inputs that changed: each answer sets the rows of its
// entries and leaves the others. The table holds at most one row per name.
// Every named entry the device reports has its row, in entry order; an
// unnamed one takes a row only while there is room, and gives it up to a
// named one, whatever the order of the answer.
void BIViewWidget::onYaoXinValueReady(QStringList indexes, QStringList values)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int names = G_digitalConfigs.size();
    // Entries 1 to the template count are named, entry n taking template n-1. Every other number
    // is unnamed, including 0 from a missing index.
    const auto named = [names](int entry) { return entry >= 1 && entry <= names; };
    QList<int> shown;
    // The entries shown now, in row order, read back from the model.
    for (int row = 0; row < m_stateModel->rowCount(); ++row)
        shown << m_stateModel->index(row, 0).data(StatusGroupModel::IoaRole).toInt();

    // The state of each entry as the answer last gives it; the named
    // entries take their rows first, then the unnamed ones where room is left.
    QMap<int, bool> active;
    for (int i = 0; i < values.size(); ++i) {
        // Double point 1 is the input at rest; any other value shows it active.
        active.insert(indexes.value(i).toInt(), values.at(i).toUInt() != 1);
    }
    // QMap keys come out ascending, and stable_partition keeps that order inside each half.
    // Example with two names, rows for entries 1 and 5, and an answer for 2 and 5: the order is 2
    // then 5. Entry 2 finds the table full and no unnamed row left out of the answer, so the row
    // of 5 goes. Entry 5 then finds the table full and, being unnamed, is skipped.
    QList<int> order = active.keys();
    std::stable_partition(order.begin(), order.end(), named);

    QList<Status> states;
    for (const int entry : qAsConst(order)) {
        if (!shown.contains(entry)) {
            // The table has room for as many rows as there are names.
            if (shown.size() >= names) {
                if (!named(entry))
                    continue;
                // A full table without this named entry holds an unnamed one;
                // one this answer leaves out goes first.
                auto unnamed = std::find_if(shown.begin(), shown.end(),
                                            [&](int row) { return !named(row) && !active.contains(row); });
                if (unnamed == shown.end())
                    unnamed = std::find_if(shown.begin(), shown.end(), [&](int row) { return !named(row); });
                if (unnamed == shown.end())
                    continue;
                m_stateModel->removeIoa(*unnamed);
                shown.erase(unnamed);
            }
            shown << entry;
        }
        Status state;
        state.setDesc(named(entry) ? G_digitalConfigs.at(entry - 1).name : QString());
        // True means active, from the double point test above.
        state.setValue(active.value(entry));
        state.setIoa(entry);
        state.setTime(now);
        states << state;
    }
    m_stateModel->updateStates(states);
}

void BIViewWidget::onSaveYaoXin()
{
    qDebug() << "Save BI DISPLAY";
    // The tab title names both the suggested file and the sheet.
    const QString prefix = m_tabWidget->tabText(m_tabWidget->currentIndex());
    const QString path =
        askSaveFileName(this, tr("Save Excel File"), makeDataFilePath(prefix), tr("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    const bool saved =
        exportTableToXlsx(m_displayView, path, {}, prefix, deviceModel(), 1, QStringLiteral("1"), QStringLiteral("0"));
    showSaveResult(saved, path, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("Failed to save the file. Please check if the file is currently open or in use."));
}

// --- names ---

bool BIViewWidget::refusedForChinese(int language)
{
    qDebug() << "The Device is using Language:" << languageName(language);
    // Code 0 is refused with an error message; true tells the caller to stop.
    if (language != 0)
        return false;
    runMessage(tr("Error"), tr("Unable to modify BI name when the device language is set to Chinese."),
               QStringLiteral(":/icon/failure.png"), 10);
    return true;
}

void BIViewWidget::onUploadKaiRuName()
{
    const int language = deviceLanguage();
    // The language check comes before the connection check, so a refused language gives its error
    // even while disconnected.
    if (refusedForChinese(language) || !isConnectedOrWarn() || !m_dispatcher)
        return;
    // Old names are cleared at once, so the table stays empty until the answer arrives.
    m_nameModel->clear();
    // Tells onDeviceLanguageReady to read the names once the language write is answered.
    m_nameUpload = true;
    // The device answers the names in the language written first.
    send(m_dispatcher->buildSetDeviceLanguageCommand(languageName(language)));
    emit loading(tr("Uploading..."), kBusyTimeoutMs);
}

void BIViewWidget::onDownloadKaiRuName()
{
    const int language = deviceLanguage();
    if (refusedForChinese(language))
        return;
    bool tooLong = false;
    // The new names are checked before the confirm code prompt, so a bad name never asks for the
    // code.
    if (!m_nameModel->validateNewNames(&tooLong)) {
        runMessage(tr("Download"),
                   tooLong ? tr("Failed to change BI name.\nThe new name exceeds 10 characters.\nPlease try again.")
                           : tr("Failed to change BI name.\nThe new name contains unsupported characters.\nPlease "
                                "try again."),
                   QStringLiteral(":/icon/failure.png"), 10);
        return;
    }
    if (!checkUser() || !isConnectedOrWarn() || !m_dispatcher)
        return;
    m_nameUpload = false;
    // The language write starts the download; onDeviceLanguageReady then sends the confirm step.
    send(m_dispatcher->buildSetDeviceLanguageCommand(languageName(language)));
    emit loading(tr("Downloading..."), kBusyTimeoutMs);
}

void BIViewWidget::onDeviceLanguageReady()
{
    if (!m_dispatcher)
        return;
    // The flag set by the last upload or download picks the next frame.
    if (m_nameUpload)
        send(m_dispatcher->buildReadKaiRuNamesRequest());
    else
        send(buildWriteKaiRuNamesCommand(true));
}

void BIViewWidget::onDeviceKaiRuNameReady(QStringList indexes, QStringList names)
{
    // Names fill the model in answer order; their entry numbers are not used.
    Q_UNUSED(indexes);
    m_nameModel->setNames(names);
    if (m_dispatcher)
        send(m_dispatcher->buildReadYaoXinNamesRequest());
    emit doneLoading();
    runMessage(tr("Upload"), tr("Upload successful"), QStringLiteral(":/icon/success.png"), 3);
}

void BIViewWidget::onDeviceKaiRuNameDownloadCheckReady()
{
    // The device answered the confirm step, so the final write goes out with the same names.
    send(buildWriteKaiRuNamesCommand(false));
}

void BIViewWidget::onDeviceKaiRuNameDownloadReady(bool success)
{
    // The busy indicator ends whatever the result. The names are then read back in either case,
    // which runs the upload checks again.
    emit doneLoading();
    if (success)
        runMessage(tr("Download"), tr("Download successful"), QStringLiteral(":/icon/success.png"), 3);
    else
        runMessage(tr("Download"), tr("Download failed"), QStringLiteral(":/icon/failure.png"), 10);
    // Show what the device holds now.
    onUploadKaiRuName();
}

QTextCodec* BIViewWidget::gb2312()
{
    // Looked up once, on first use. It may be null, and nameField then falls back to Latin-1.
    static QTextCodec* const codec = QTextCodec::codecForName("GB2312");
    return codec;
}

QByteArray BIViewWidget::nameField(const QString& name, int width)
{
    QByteArray field;
    QTextCodec* codec = gb2312();
    // Character by character, so that the cut never splits one.
    for (const uint character : name.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        const QByteArray bytes = codec ? codec->fromUnicode(one) : one.toLatin1();
        // For width 4, "ABC中" takes A, B and C at one byte each. It then stops, because the two
        // GB2312 bytes of 中 would make 5, and the result is "ABC ".
        if (field.size() + bytes.size() > width)
            break;
        field += bytes;
    }
    // Pads with blanks up to width. Truncation cannot cut anything here, because the loop kept
    // field within width.
    return field.leftJustified(width, ' ', true);
}

QByteArray BIViewWidget::buildWriteKaiRuNamesCommand(bool confirmStep) const
{
    // Without a dispatcher this returns an empty array, which send drops.
    if (!m_dispatcher)
        return {};
    // One item per name in model order, with entries numbered from 1.
    const QStringList names = m_nameModel->newNames();
    // Ten bytes a field for English, twenty for any other language.
    const int width = languageName(deviceLanguage()) == QLatin1String("English") ? kEnglishFieldWidth : kFieldWidth;

    ParsedAsdu asdu;
    asdu.typ = 0x0A;
    asdu.vsq = 0x81;
    asdu.cot = 0x28;
    asdu.addr = m_dispatcher->address();
    asdu.fun = 0xFE;
    // The confirm step and the final write differ only in these two fields.
    asdu.inf = confirmStep ? 0xF9 : 0xFA;
    asdu.rii = confirmStep ? 0x01 : 0x02;
    asdu.ngd = uchar(names.size());
    for (int k = 0; k < names.size(); ++k) {
        AsduItem item;
        item.group = kNameGroup;
        item.entry = uchar(k + 1);
        item.kod = kKodName;
        item.gddType = kGddText;
        item.gddSize = uchar(width);
        item.gddNumber = 1;
        // Each name is cut or padded to exactly the width written in gddSize.
        item.data = nameField(names.at(k), width);
        asdu.items << item;
    }
    asdu.valid = true;
    return IEC103MessageDispatcher::serializeAsdu(asdu);
}
