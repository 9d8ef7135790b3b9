/*
 * Shows the device's links in a one-tab table with a state column and a button per row, and
 * handles Upload, Save and switching. Upload is a two-answer chain: the page clears the table and
 * asks for names, the names answer stores them and asks for values, and the values answer pairs
 * states with names by position and fills the model. A button click asks for the confirm code,
 * checks the connection and sends a switch for that row's entry. The switch answer reports the
 * result and uploads again. Save exports the table to a workbook the user picks.
 */
#include "YaBanViewWidget.h"

#include "BoolButtonDelegate.h"
#include "BoolTextDelegate.h"
#include "ConnectionManager.h"
#include "DeviceState.h"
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
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Starting width of the Name column in pixels; the state and action columns take kStateColumnWidth
// and kActionColumnWidth.
constexpr int kNameColumnWidth = 480;
constexpr int kMinimumSectionSize = 100;
// These codes are used both to read a link's state and in the switch command; only kSwitchOff
// reads as disabled.
constexpr uchar kSwitchOff = 1;
constexpr uchar kSwitchOn = 2;

// What a row of the table shows of its link.
struct LinkRow
{
    QString name;
    bool enabled = false;
    // The IOA stored on the clicked cell, which is sent as the entry to switch.
    int entry = 0;

    bool operator==(const LinkRow& other) const
    {
        return name == other.name && enabled == other.enabled && entry == other.entry;
    }
};

LinkRow linkRow(const QModelIndex& cell)
{
    // The name comes from column 0 and the enabled flag from column 1; the entry comes from the
    // clicked cell itself, which for button clicks is column 2.
    return {cell.sibling(cell.row(), 0).data(Qt::DisplayRole).toString(),
            cell.sibling(cell.row(), 1).data(Qt::DisplayRole).toBool(), cell.data(StatusGroupModel::IoaRole).toInt()};
}

} // namespace

YaBanViewWidget::YaBanViewWidget(QWidget* parent)
    : QWidget(parent)
{
    initZevoResources();
    tabWidget = new QTabWidget(this);
    // createTablePage creates linkTable, so it must run before any of the table set-up below.
    tabWidget->addTab(createTablePage(), QIcon(QStringLiteral(":/icon/xwxi.png")), tr("LINKS"));
    linkTable->setAlternatingRowColors(true);

    linkTable->setItemDelegateForColumn(1, new BoolTextDelegate(tr("Enable"), tr("Disable"),
                                                                QIcon(QStringLiteral(":/icon/check.png")),
                                                                QIcon(QStringLiteral(":/icon/close.png")), this));
    // Column 2 draws a button in each row; a click passes that row's index to onLinkButtonClicked.
    auto* buttonDelegate = new BoolButtonDelegate(this);
    linkTable->setItemDelegateForColumn(2, buttonDelegate);
    connect(buttonDelegate, &BoolButtonDelegate::buttonClicked, this, &YaBanViewWidget::onLinkButtonClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);

    linkModel = new StatusGroupModel(this);
    linkModel->setShowAction(true);
    linkTable->setModel(linkModel);

    QHeaderView* header = linkTable->horizontalHeader();
    header->setMinimumSectionSize(kMinimumSectionSize);
    header->resizeSection(0, kNameColumnWidth);
    header->resizeSection(1, kStateColumnWidth);
    header->resizeSection(2, kActionColumnWidth);
    linkTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The buttons only emit these request signals, and the page answers them itself;
    // UniqueConnection keeps it to one slot call per emission.
    connect(this, &YaBanViewWidget::uploadYaBanRequested, this, &YaBanViewWidget::onUploadYaBan,
            Qt::UniqueConnection);
    connect(this, &YaBanViewWidget::saveYaBanRequested, this, &YaBanViewWidget::onSaveYaBan, Qt::UniqueConnection);
}

QWidget* YaBanViewWidget::createTablePage()
{
    auto* page = new QWidget;
    linkTable = new QTableView(page);
    linkTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    linkTable->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* operation = new QGroupBox(tr("Operation"), page);
    auto* upload = operationButton(QStringLiteral(":/icon/upload.png"), tr("Upload"),
                                   QStringLiteral("upload"), operation);
    auto* save = operationButton(QStringLiteral(":/icon/save.png"), tr("Save"), QStringLiteral("save"), operation);
    auto* buttons = new QVBoxLayout(operation);
    buttons->addWidget(upload);
    buttons->addWidget(save);
    connect(upload, &QPushButton::clicked, this, &YaBanViewWidget::uploadYaBanRequested);
    connect(save, &QPushButton::clicked, this, &YaBanViewWidget::saveYaBanRequested);

    auto* right = new QVBoxLayout;
    right->addWidget(operation);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(linkTable, 1);
    layout->addLayout(right, 0);
    return page;
}

void YaBanViewWidget::setConnection(ConnectionManager* manager, const QString& id, IEC103MessageDispatcher* engine)
{
    connectionManager = manager;
    connectionId = id;
    dispatcher = engine;
    // UniqueConnection lets setConnection run again with the same engine without doubling the
    // answers; a null engine connects nothing.
    connectSignals();
}

void YaBanViewWidget::connectSignals()
{
    if (!dispatcher)
        return;
    connect(dispatcher, &IEC103MessageDispatcher::yaBanNameReady, this, &YaBanViewWidget::onYaBanNameReady,
            Qt::UniqueConnection);
    connect(dispatcher, &IEC103MessageDispatcher::yaBanValueReady, this, &YaBanViewWidget::onYaBanValueReady,
            Qt::UniqueConnection);
    connect(dispatcher, &IEC103MessageDispatcher::yaBanToggleReady, this, &YaBanViewWidget::onYaBanToggleReady,
            Qt::UniqueConnection);
}

void YaBanViewWidget::setConnected(bool isConnected)
{
    connected = isConnected;
}

void YaBanViewWidget::setLinkModel(QAbstractItemModel* model)
{
    if (linkTable)
        linkTable->setModel(model);
}

bool YaBanViewWidget::isConnectedOrWarn()
{
    if (!connected)
        runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
                   QStringLiteral(":/icon/warning.png"), 10);
    return connected;
}

bool YaBanViewWidget::checkUser(const QString& password)
{
    return runCodePrompt(this, password);
}

bool YaBanViewWidget::checkUser()
{
    return checkUser(SettingsManager::confirmCode());
}

void YaBanViewWidget::send(const QByteArray& frame)
{
    // Without a manager the frame is dropped and nothing reports it.
    if (connectionManager)
        connectionManager->sendData(connectionId, frame);
}

void YaBanViewWidget::clearAllTable()
{
    linkModel->clear();
}

void YaBanViewWidget::onUploadYaBan()
{
    if (!isConnectedOrWarn())
        return;
    emit loading(tr("Uploading..."), kBusyTimeoutMs);
    // The table is cleared before the request, so it stays empty if no answer comes.
    linkModel->clear();
    if (dispatcher)
        send(dispatcher->buildReadYaBanNamesRequest());
}

void YaBanViewWidget::onYaBanNameReady(QStringList indexes, QStringList values)
{
    // Each names answer, whether this page asked for it or not, sends the values request; only the
    // name texts are kept, in answer order.
    Q_UNUSED(indexes);
    if (dispatcher)
        send(dispatcher->buildReadYaBanValuesRequest());
    StatusGroup names;
    for (const QString& name : qAsConst(values)) {
        Status link;
        link.setDesc(name);
        names.append(link);
    }
    // The names wait here until the values answer, which is the only place they reach the model.
    linkGroup = names;
}

void YaBanViewWidget::onYaBanValueReady(QStringList indexes, QStringList values)
{
    const QList<Status> names = linkGroup.items();
    const QDateTime now = QDateTime::currentDateTime();
    StatusGroup group;
    for (int i = 0; i < values.size(); ++i) {
        bool isNumber = false;
        const int state = values.at(i).toInt(&isNumber);
        Status link;
        // Names and states are matched by position.
        link.setDesc(i < names.size() ? names.at(i).desc() : QString());
        // Only a number equal to kSwitchOff shows as disabled: "1" gives off, "2" gives on, and a
        // text that is not a number also gives on.
        link.setValue(!(isNumber && state == kSwitchOff));
        // When indexes is shorter than values, the entry becomes 0.
        link.setIoa(indexes.value(i).toInt());
        link.setTime(now);
        group.append(link);
    }
    linkModel->setGroup(group);
    layOutColumns();
    // This ends the busy state that onUploadYaBan began.
    emit doneLoading();
}

void YaBanViewWidget::layOutColumns()
{
    QHeaderView* header = linkTable->horizontalHeader();
    // The fixed widths and the stretching Name column apply only while layoutPending is set; after
    // that the columns keep whatever the user chose.
    if (layoutPending) {
        layoutPending = false;
        header->resizeSection(1, kStateColumnWidth);
        header->resizeSection(2, kActionColumnWidth);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // The widths stay as they are now; the user may change them again.
    QTimer::singleShot(kInteractiveDelayMs, this,
                       [this] { linkTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive); });
}

void YaBanViewWidget::onLinkButtonClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // The prompts run event loops, in which an answer may replace the table:
    // only the link clicked is switched, and only while its row still shows it.
    const QPersistentModelIndex clicked(index);
    // The row is read before the prompts so that the later check can tell whether it still shows
    // the same link.
    const LinkRow link = linkRow(index);
    // The code prompt comes first, so a refused code sends nothing and shows no connection
    // warning.
    if (!checkUser() || !isConnectedOrWarn() || !dispatcher)
        return;
    // The index must still be valid, belong to the table's current model, and show the same name,
    // state and entry.
    if (!clicked.isValid() || clicked.model() != linkTable->model() || !(linkRow(clicked) == link)) {
        qDebug() << "The links table changed during the prompt; nothing switched.";
        return;
    }
    qDebug() << "Toggling Link" << link.entry << link.name << "status to" << !link.enabled;
    // An enabled link is sent kSwitchOff and a disabled one kSwitchOn; the entry is narrowed to
    // uchar.
    send(dispatcher->buildYaBanToggleCommand(uchar(link.entry), link.enabled ? kSwitchOff : kSwitchOn));
    emit loading(tr("Executing..."), kBusyTimeoutMs);
}

void YaBanViewWidget::onYaBanToggleReady(uchar id, bool success)
{
    if (success) {
        emit updateStatusMessage(tr("LINK MODIFY OK"));
        qDebug() << "LINK:" << int(id) << "toggled.";
        runMessage(tr("LINKS"), tr("LINK MODIFY OK"), QStringLiteral(":/icon/success.png"), 3);
    } else {
        emit updateStatusMessage(tr("Operation Failed"));
        qDebug() << "Failed to toggle LINK" << int(id);
        runMessage(tr("LINKS"), tr("Operation Failed"), QStringLiteral(":/icon/failure.png"), 10);
    }
    // After either result the links are uploaded again so the table shows the device's state; when
    // not connected, this shows the not-connected warning instead.
    onUploadYaBan();
}

void YaBanViewWidget::onSaveYaBan()
{
    qDebug() << "Save LINKS";
    // The current tab's text becomes both the suggested file name and the export prefix.
    const QString prefix = tabWidget->tabText(tabWidget->currentIndex());
    const QString path =
        askSaveFileName(this, tr("Save Excel File"), makeDataFilePath(prefix), tr("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    const bool saved = exportTableToXlsx(linkTable, path, {2}, prefix, deviceModel(), 1, tr("Enable"), tr("Disable"));
    showSaveResult(saved, path, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("Failed to save the file. Please check if the file is currently open or in use."));
}
