/*
 * Shows fault-record waveforms in closable tabs and fetches new records from the device as a chain
 * of request and answer. onUpload asks for the list, and a button in the list dialog selects one
 * record. From there each dispatcher signal stores its part of the record in members and sends the
 * next request: the digital states, each analog channel in turn, the channel names and, if a DC
 * channel is present, the DC setting group. saveWaveFiles then writes the COMTRADE .cfg, .dat and
 * .hdr from those members and opens the .cfg in the current tab. The members hold one transfer at
 * a time and are cleared or overwritten as it goes.
 */
#include "DFRViewWidget.h"

#include "ComtradeAnalysis.h"
#include "ComtradePlotWidget.h"
#include "ComtradeRecordViewer.h"
#include "ComtradeWriter.h"
#include "ConnectionManager.h"
#include "DeviceState.h"
#include "FileHelpers.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SettingsManager.h"
#include "WholeFile.h"
#include "WholeFileGroup.h"
#include "ZevoResources.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

// Settings key for the folder the Open dialog starts in. It is set to the save folder after each
// saved upload and to the folder of each opened file.
const char* const kWaveDirKey = "DFR/WaveDir";

QString defaultWaveDir()
{
    // Uploads are always saved under FaultRecord/WaveFiles beside the executable, whatever folder
    // the key holds.
    return QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/WaveFiles"));
}

// Removes every '=' from each name wherever it stands, keeping order and count: "Ua=" becomes
// "Ua".
QStringList withoutEquals(const QStringList& names)
{
    QStringList kept;
    kept.reserve(names.size());
    for (QString name : names)
        kept << name.remove(QLatin1Char('='));
    return kept;
}

} // namespace

DFRViewWidget::DFRViewWidget(QWidget* parent)
    : QWidget(parent)
{
    initZevoResources();
    tabWidget = new QTabWidget(this);
    tabWidget->setTabsClosable(true);
    tabWidget->setMovable(true);
    // Closing goes through onTabCloseRequested, which keeps at least one tab alive.
    connect(tabWidget, &QTabWidget::tabCloseRequested, this, &DFRViewWidget::onTabCloseRequested);

    // The corner holds the "+" button that opens another empty tab.
    auto* corner = new QWidget(tabWidget);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 4);
    cornerLayout->setSpacing(2);
    cornerLayout->addStretch();
    auto* newTab = new QToolButton(corner);
    newTab->setText(QStringLiteral("+"));
    newTab->setToolTip(tr("New Tab"));
    newTab->setCursor(Qt::PointingHandCursor);
    newTab->setAutoRaise(true);
    newTab->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; padding: 4px 4px; margin-left: 4px; "
                                         "border: 1px solid #ccc; border-radius: 2px; background: #f2f2f2; }"
                                         "QToolButton:hover { background: #e0e0e0; }"));
    cornerLayout->addWidget(newTab, 0, Qt::AlignTop);
    connect(newTab, &QToolButton::clicked, this, &DFRViewWidget::addEmptyTab);
    tabWidget->setCornerWidget(corner, Qt::TopRightCorner);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);
    // Starts with one empty tab, so Open and Upload are reachable at once.
    addEmptyTab();
}

void DFRViewWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                  IEC103MessageDispatcher* dispatcher)
{
    connectionManager = manager;
    this->connectionId = connectionId;
    this->dispatcher = dispatcher;
    connectSignals();
}

void DFRViewWidget::setConnected(bool connected)
{
    // No answer comes on a link that is gone: the busy display of an
    // upload would otherwise hold the main window for its whole time-out.
    const bool lost = this->connected && !connected;
    this->connected = connected;
    // Only a change from connected to disconnected ends the busy display; repeated false calls
    // emit nothing.
    if (lost)
        emit doneLoading();
}

void DFRViewWidget::connectSignals()
{
    if (!dispatcher)
        return;
    using D = IEC103MessageDispatcher;
    // Qt::UniqueConnection lets setConnection run again with the same dispatcher without any
    // answer being handled twice.
    connect(dispatcher, &D::faultRecordAnalogChannelNameReady, this,
            &DFRViewWidget::onFaultRecordAnalogChannelNameReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordDigitalChannelNameReady, this,
            &DFRViewWidget::onFaultRecordDigitalChannelNameReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordListReady, this, &DFRViewWidget::onFaultRecordListReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordSelectionReady, this, &DFRViewWidget::onFaultRecordSelectionReady,
            Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordDigitalChannelValueRequestReady, this,
            &DFRViewWidget::onFaultRecordDigitalChannelValueRequestReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordDigitalChannelOriginalValueReady, this,
            &DFRViewWidget::onFaultRecordDigitalChannelOriginalValueReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordDigitalChannelModifiedValueReady, this,
            &DFRViewWidget::onFaultRecordDigitalChannelModifiedValueReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordDigitalChannelValueReady, this,
            &DFRViewWidget::onFaultRecordDigitalChannelValueReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordAnalogChannelValueRequestReady, this,
            &DFRViewWidget::onFaultRecordAnalogChannelValueRequestReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordAnalogChannelNewArrivedValueReady, this,
            &DFRViewWidget::onFaultRecordAnalogChannelNewArrivedValueReady, Qt::UniqueConnection);
    connect(dispatcher, &D::faultRecordAnalogChannelValueReady, this,
            &DFRViewWidget::onFaultRecordAnalogChannelValueReady, Qt::UniqueConnection);
    connect(dispatcher, &D::settingGroupCheckReady, this, &DFRViewWidget::onSettingGroupCheckReady,
            Qt::UniqueConnection);
    connect(dispatcher, &D::settingValueReady, this, &DFRViewWidget::onSettingValueReady, Qt::UniqueConnection);
}

bool DFRViewWidget::isConnectedOrWarn()
{
    // Without the link the main window hands over there is nothing to send on.
    if (connected && connectionManager && dispatcher)
        return true;
    runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
               QStringLiteral(":/icon/warning.png"), 10);
    return false;
}

void DFRViewWidget::send(const QByteArray& frame)
{
    // Without a manager the frame is dropped without any message.
    if (connectionManager)
        connectionManager->sendData(connectionId, frame);
}

// --- tabs ---

QWidget* DFRViewWidget::createEmptyTab()
{
    // Created without a parent; addTab hands it to the tab widget. Every tab's actions reach the
    // same slots, and a finished upload lands in whichever tab is current at that moment.
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* toolBar = new QToolBar(tab);
    QAction* open = toolBar->addAction(QIcon(QStringLiteral(":/icon/open.png")), tr("Open"));
    connect(open, &QAction::triggered, this, &DFRViewWidget::onOpen);
    QAction* upload = toolBar->addAction(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    connect(upload, &QAction::triggered, this, &DFRViewWidget::onUpload);
    layout->addWidget(toolBar);
    auto* hint = new QLabel(tr("Please open the recording or upload the recording."), tab);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint, 1);
    return tab;
}

void DFRViewWidget::addEmptyTab()
{
    QWidget* tab = createEmptyTab();
    tabWidget->addTab(tab, tr("Tab"));
    tabWidget->setCurrentWidget(tab);
}

void DFRViewWidget::replaceTab(int index, QWidget* widget, const QString& label)
{
    // An out-of-range index or a null widget leaves the tabs as they were.
    if (!widget || index < 0 || index >= tabWidget->count())
        return;
    QWidget* old = tabWidget->widget(index);
    tabWidget->removeTab(index);
    old->hide();
    // onOpen runs from an action in this very tab's toolbar. Deleting the tab at once would
    // destroy the sender in mid-signal, so deleteLater waits for the event loop.
    old->deleteLater();
    tabWidget->insertTab(index, widget, literalButtonText(label));
    tabWidget->setCurrentIndex(index);
}

void DFRViewWidget::onTabCloseRequested(int index)
{
    QWidget* widget = tabWidget->widget(index);
    if (!widget)
        return;
    tabWidget->removeTab(index);
    widget->deleteLater();
    // Closing the last tab puts an empty one back, so the view never has zero tabs.
    if (tabWidget->count() == 0)
        addEmptyTab();
}

// --- the list ---

void DFRViewWidget::onUpload()
{
    if (!isConnectedOrWarn())
        return;
    // This busy display is ended by onFaultRecordListReady, or by setConnected when the link
    // drops.
    emit loading(tr("Uploading..."), kBusyTimeoutMs);
    send(dispatcher->buildFaultRecordListRequest());
}

void DFRViewWidget::onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes)
{
    // Numbers and times pair by index, so lists of unequal length are not shown.
    if (fans.size() != datetimes.size()) {
        qWarning() << "Mismatch in fault record list sizes.";
        return;
    }
    auto* dialog = new QDialog(this);
    // Deleted when closed. exec at the end blocks until a row's button accepts the dialog or the
    // user closes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setWindowTitle(tr("DFR"));
    dialog->setWindowIcon(QIcon(QStringLiteral(":/icon/analog-data.png")));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(600, 360);

    auto* layout = new QVBoxLayout(dialog);
    auto* table = new QTableWidget(0, 3, dialog);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalHeaderLabels({tr("Fault Number"), tr("Fault Time"), tr("Action")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setColumnWidth(2, 130);
    table->verticalHeader()->setDefaultSectionSize(36);
    layout->addWidget(table);

    for (int i = 0; i < fans.size(); ++i) {
        // Entries with a blank time are skipped, so table rows need not match list positions; each
        // button carries its own number and time instead.
        if (datetimes.at(i).trimmed().isEmpty())
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setRowHeight(row, 36);
        table->setItem(row, 0, new QTableWidgetItem(fans.at(i)));
        table->setItem(row, 1, new QTableWidgetItem(datetimes.at(i)));
        auto* button = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
        button->setStyleSheet(QStringLiteral("margin: 1px 10px;"));
        table->setCellWidget(row, 2, button);
        // The button keeps the index of its entry in the list as received.
        const QString fan = fans.at(i);
        const QString time = datetimes.at(i);
        connect(button, &QPushButton::clicked, dialog, [this, dialog, fan, time] {
            if (!isConnectedOrWarn())
                return;
            // toInt gives 0 for text that is not an integer. Every later request of this transfer
            // uses faultNumber.
            faultNumber = fan.toInt();
            faultTime = time;
            dialog->accept();
            send(dispatcher->buildSelectFaultRecordCommand(faultNumber));
        });
    }

    // doneLoading must come before exec, because exec does not return until the dialog closes.
    emit doneLoading();
    dialog->exec();
}

// --- the transfer ---

void DFRViewWidget::onFaultRecordSelectionReady(uchar TOV, ushort FAN, ushort NOF, ushort NOC, ushort NOE, ushort INT,
                                                uchar hour, uchar minute, ushort msecond)
{
    Q_UNUSED(TOV);
    Q_UNUSED(FAN); // the record is the one picked in the list
    Q_UNUSED(NOF);
    Q_UNUSED(NOE);
    // From here a progress display with kRecordTimeoutMs covers the rest of the transfer.
    emit progressLoading(tr("Uploading..."), kRecordTimeoutMs);
    // channelCount bounds the per-channel loop in onFaultRecordAnalogChannelValueReady. The time
    // parts and sampleInterval go into the COMTRADE record.
    channelCount = NOC;
    sampleInterval = INT;
    faultHour = hour;
    faultMinute = minute;
    faultMsecond = msecond;
    // A new record: no DC parameters of an earlier one may reach its .hdr.
    dcParameters.clear();
    emit progressChange(10);
    send(dispatcher->buildRequestFaultRecordDataCommand(faultNumber));
}

void DFRViewWidget::onFaultRecordDigitalChannelValueRequestReady()
{
    emit progressChange(15);
    // All three digital-state handlers send the same tags request for faultNumber; they differ
    // only in progress and in the lists they store.
    send(dispatcher->buildRequestFaultRecordTagsCommand(faultNumber));
}

void DFRViewWidget::onFaultRecordDigitalChannelOriginalValueReady(const QStringList& originalStates)
{
    digitalChannelOriginalValues = originalStates;
    qDebug() << "Original States of digital channels:" << originalStates;
    emit progressChange(20);
    send(dispatcher->buildRequestFaultRecordTagsCommand(faultNumber));
}

void DFRViewWidget::onFaultRecordDigitalChannelModifiedValueReady(const QStringList& waveIds,
                                                                  const QStringList& digitalIds,
                                                                  const QStringList& newStates)
{
    this->waveIds = waveIds;
    this->digitalIds = digitalIds;
    this->newStates = newStates;
    emit progressChange(25);
    send(dispatcher->buildRequestFaultRecordTagsCommand(faultNumber));
}

void DFRViewWidget::onFaultRecordDigitalChannelValueReady()
{
    // Starts the analog loop at channel 1 with empty values and factors, so a second upload never
    // mixes with the first.
    currentChannel = 1;
    analogChannelValues.clear();
    channelFactors.clear();
    emit progressChange(30);
    send(dispatcher->buildFaultRecordAckCommand(faultNumber, 1));
}

void DFRViewWidget::onFaultRecordAnalogChannelValueRequestReady(float fFull1, float fFull2, float cc2)
{
    Q_UNUSED(fFull1);
    Q_UNUSED(fFull2);
    // One factor per channel, kept in arrival order; position k belongs to channel k + 1.
    channelFactors.append(cc2);
    // Asks for the data of the channel now in currentChannel.
    send(dispatcher->buildRequestChannelCommand(faultNumber, currentChannel));
}

void DFRViewWidget::onFaultRecordAnalogChannelNewArrivedValueReady(const QStringList& values)
{
    // By channel number: a channel that ended without values keeps its
    // place, so the later ones keep their names and factors.
    while (analogChannelValues.size() < currentChannel)
        analogChannelValues.append(QStringList());
    // Pads by channel number. If currentChannel is 3 and only one list exists, two empty lists are
    // added first, so the values land at position 2.
    analogChannelValues[currentChannel - 1] += values;
    // The same channel is asked again after each block until onFaultRecordAnalogChannelValueReady
    // moves on.
    send(dispatcher->buildRequestChannelCommand(faultNumber, currentChannel));
}

void DFRViewWidget::onFaultRecordAnalogChannelValueReady()
{
    // With no channels from the selection there is nothing to fetch or divide by, so the record is
    // reported invalid.
    if (channelCount == 0) {
        emit progressChange(100);
        showInvalidRecord();
        return;
    }
    // Spreads the channels over 35 to 95. With 4 channels, channel 1 gives 1*60/4+35 = 50 and
    // channel 4 gives 95.
    emit progressChange(currentChannel * 60 / channelCount + 35);
    currentChannel += 1;
    // After the last channel, currentChannel goes back to 1 and the names are fetched instead of
    // another channel.
    if (currentChannel > channelCount) {
        currentChannel = 1;
        send(dispatcher->buildReadFaultRecordAnalogChannelNamesRequest());
        return;
    }
    // Acknowledging the next channel starts its factor and data exchange again.
    send(dispatcher->buildFaultRecordAckCommand(faultNumber, currentChannel));
}

void DFRViewWidget::onFaultRecordAnalogChannelNameReady(const QStringList& channelNames)
{
    // Names keep their order, so name k pairs with analogChannelValues and channelFactors at
    // position k.
    analogChannelNames = withoutEquals(channelNames);
    emit progressChange(96);
    send(dispatcher->buildReadFaultRecordDigitalChannelNamesRequest());
}

void DFRViewWidget::onFaultRecordDigitalChannelNameReady(const QStringList& channelNames)
{
    digitalChannelNames = withoutEquals(channelNames);
    emit progressChange(97);
    // Names alone make no record: without a single analog value nothing is saved.
    if (!hasAnalogValues()) {
        emit progressChange(100);
        qWarning() << "Analog channel data does not exist!";
        showInvalidRecord();
        return;
    }
    // With a DC channel, saving waits for the DC setting group: select first, then read values in
    // onSettingGroupCheckReady.
    if (hasDcChannel(analogChannelNames)) {
        send(dispatcher->buildSelectSettingGroupCommand(kDcParameterGroup));
        return;
    }
    emit progressChange(100);
    saveWaveFiles();
}

void DFRViewWidget::onSettingGroupCheckReady(uchar group)
{
    // Answers for any other group are ignored here.
    if (group != kDcParameterGroup)
        return;
    emit progressChange(98);
    send(dispatcher->buildReadSettingValuesRequest(kDcParameterGroup));
}

void DFRViewWidget::onSettingValueReady(uchar group, const QStringList& indexes, const QStringList& values)
{
    Q_UNUSED(indexes);
    if (group != kDcParameterGroup)
        return;
    // Three values per DC channel, in channel order.
    int offset = 0;
    // Walks the DC channels in name order. With 7 values and 3 DC channels, the first two take
    // values 0–2 and 3–5; the third finds offset 6, fails 6 + 2 < 7 and gets no entry.
    for (const QString& name : qAsConst(analogChannelNames)) {
        if (!isDcChannelName(name))
            continue;
        if (offset + 2 < values.size()) {
            dcParameters[name] =
                QStringLiteral("%1,%2,%3").arg(values.at(offset), values.at(offset + 1), values.at(offset + 2));
            offset += 3;
        }
    }
    // Both steps are emitted together, as no further exchange follows.
    emit progressChange(99);
    emit progressChange(100);
    saveWaveFiles();
}

bool DFRViewWidget::hasAnalogValues() const
{
    // True as soon as any channel holds a value; padded empty channels do not count.
    for (const QStringList& values : analogChannelValues) {
        if (!values.isEmpty())
            return true;
    }
    return false;
}

void DFRViewWidget::showInvalidRecord()
{
    runMessage(tr("Upload"), tr("The recorded waveform data is invalid."), QStringLiteral(":/icon/warning.png"), 10);
}

// --- the COMTRADE triple ---

FaultRecord DFRViewWidget::collectedRecord() const
{
    // Copies every member the COMTRADE writers need into one value. saveWaveFiles builds one for
    // the paths and each writer builds its own, and they match because no member in them changes
    // between calls.
    FaultRecord record;
    record.deviceModel = deviceModel();
    record.algorithmCode = comtradeAlgorithm();
    record.faultNumber = faultNumber;
    record.faultTime = faultTime;
    record.faultHour = faultHour;
    record.faultMinute = faultMinute;
    record.faultMsecond = faultMsecond;
    record.channelCount = channelCount;
    record.sampleInterval = sampleInterval;
    record.digitalChannelOriginalValues = digitalChannelOriginalValues;
    record.waveIds = waveIds;
    record.digitalIds = digitalIds;
    record.newStates = newStates;
    record.channelFactors = channelFactors;
    record.analogChannelValues = analogChannelValues;
    record.analogChannelNames = analogChannelNames;
    record.digitalChannelNames = digitalChannelNames;
    record.dcParameters = dcParameters;
    return record;
}

QString DFRViewWidget::writeCfg()
{
    return comtradeCfgText(collectedRecord());
}

QString DFRViewWidget::writeDat()
{
    // Going through datBytes means writeDat also refreshes digitalChannelValues.
    return QString::fromLocal8Bit(datBytes());
}

QByteArray DFRViewWidget::datBytes()
{
    // The states are worked out once: they fill digitalChannelValues and
    // the file alike.
    const FaultRecord record = collectedRecord();
    // The .dat is written from this same list, so the text copies below match the file's digital
    // columns.
    const QVector<QVector<int>> allStates = digitalChannelStates(record);
    digitalChannelValues.clear();
    for (const QVector<int>& states : allStates) {
        QStringList texts;
        texts.reserve(states.size());
        for (int state : states)
            texts << QString::number(state);
        digitalChannelValues << texts;
    }
    QByteArray bytes;
    // QBuffer writes straight into bytes, so the whole .dat is built in memory before anything
    // reaches disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeComtradeDat(record, allStates, &buffer);
    return bytes;
}

QString DFRViewWidget::writeHdr()
{
    return comtradeHdrText(collectedRecord());
}

QString DFRViewWidget::phaseOfChannel(const QString& name)
{
    // The :: prefix calls the free function, not this member, which would otherwise call itself.
    return ::phaseOfChannel(name);
}

bool DFRViewWidget::writeWhole(WholeFileWriter& file, const QByteArray& bytes)
{
    // Only writes the writer's own file; putting it in place is left to commit, which the caller
    // runs.
    if (!file.open()) {
        qWarning() << "Failed to open file for writing:" << file.path();
        return false;
    }
    if (!file.write(bytes) || !file.flush()) {
        qWarning() << "Failed to write file:" << file.path() << file.errorString();
        return false;
    }
    return true;
}

bool DFRViewWidget::writeFile(const QString& path, const QString& text, bool append)
{
    QByteArray bytes;
    // Appending reads the earlier content and writes it back whole with the new text after it. A
    // missing file yields just the new text.
    if (append) {
        QFile earlier(path);
        if (earlier.exists()) {
            if (!earlier.open(QIODevice::ReadOnly)) {
                qWarning() << "Failed to open file for writing:" << path;
                return false;
            }
            bytes = earlier.readAll();
        }
    }
    // Text is stored in the local 8-bit encoding, matching how writeDat reads the .dat back.
    bytes += text.toLocal8Bit();
    WholeFileWriter file(path);
    if (!writeWhole(file, bytes))
        return false;
    if (!file.commit()) {
        qWarning() << "Failed to write file:" << path << file.errorString();
        return false;
    }
    qInfo() << "File content saved into file:" << path;
    return true;
}

void DFRViewWidget::saveWaveFiles()
{
    const QString dir = defaultWaveDir();
    // A folder that cannot be made stops the save before any file is touched.
    if (!ensurePathExists(dir)) {
        showSaveError();
        return;
    }
    // Remembered so the next Open starts where this record lies.
    SettingsManager::instance()->setValue(QLatin1String(kWaveDirKey), dir);

    const QString cfgPath = comtradeCfgPath(dir, collectedRecord());
    const QString datPath = comtradeDatPath(cfgPath);
    const QString hdrPath = comtradeHdrPath(cfgPath);
    // All three reach their temporary files whole before any is put in
    // place, and go in place together, so a failure leaves no partial
    // record and an earlier record of that name as it was. The .cfg goes
    // in place last: a record is opened by it.
    WholeFileWriter cfg(cfgPath);
    WholeFileWriter dat(datPath);
    WholeFileWriter hdr(hdrPath);
    // && stops at the first failure, so a failed .cfg means the other two are never written.
    // writeWhole has already logged it, which is why only commit errors are logged below.
    const bool written = writeWhole(cfg, writeCfg().toLocal8Bit()) && writeWhole(dat, datBytes())
        && writeWhole(hdr, writeHdr().toLocal8Bit());
    QString error;
    if (!written || !commitWholeFiles({&dat, &hdr, &cfg}, &error)) {
        if (written)
            qWarning() << "Failed to write file:" << error;
        showSaveError();
        return;
    }
    for (const QString& path : {datPath, hdrPath, cfgPath})
        qInfo() << "File content saved into file:" << path;
    // The saved record replaces the tab that is current at this moment.
    loadComtrade(cfgPath);
}

void DFRViewWidget::showSaveError()
{
    runMessage(tr("Error"), tr("Unable to save wave files."), QStringLiteral(":/icon/failure.png"), 10);
}

// --- opening a record ---

void DFRViewWidget::loadComtrade(const QString& cfgPath)
{
    // On failure, error may add the reason below the general message.
    OpenedComtradeRecord opened = openComtradeRecord(cfgPath);
    if (!opened.viewer) {
        QString text = tr("Failed to load COMTRADE data.");
        if (!opened.error.isEmpty())
            text += QLatin1Char('\n') + opened.error;
        runMessage(tr("Error"), text, QStringLiteral(":/icon/failure.png"), 10);
        return;
    }
    const int index = tabWidget->currentIndex();
    // release hands the viewer to the tab widget; replaceTab deletes the old tab's widget.
    replaceTab(index, opened.viewer.release(), QFileInfo(cfgPath).fileName());
    tabWidget->setTabToolTip(index, cfgPath);
    tabWidget->setTabIcon(index, QIcon(QStringLiteral(":/icon/comtrade.png")));
}

void DFRViewWidget::onOpen()
{
    // Falls back to the default upload folder until one is remembered.
    const QString dir = SettingsManager::instance()->value(QLatin1String(kWaveDirKey), defaultWaveDir()).toString();
    const QString path = QFileDialog::getOpenFileName(this, tr("DFR"), dir, tr("cfg file (*.cfg)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    loadComtrade(path);
    // The folder is remembered even when loading the file fails.
    SettingsManager::instance()->setValue(QLatin1String(kWaveDirKey), QFileInfo(path).absolutePath());
}
