/*
 * Builds the analog page and runs its polling and answer handling. A timer asks the dispatcher for
 * a request frame that depends on the tab shown and sends it through the connection manager. The
 * dispatcher's answer signals come back to slots that turn the item lists into AnalogGroup rows,
 * named and scaled from the device templates, and replace the matching model. Pulse values take
 * three frames: a freeze, a read once the freeze is answered, and an unfreeze once the values
 * arrive. Nothing is sent until setConnection has given a manager, a connection id and a
 * dispatcher, and the save buttons do nothing until connectSignals has run.
 */
#include "AnalogViewWidget.h"

#include "Analog.h"
#include "AnalogGroupModel.h"
#include "ConnectionManager.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "FileHelpers.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SaveFileDialog.h"
#include "TableExport.h"
#include "ZevoResources.h"

#include <QDateTime>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// Factors for an answer item that has no template entry at its position: 1.0 for protection and
// measured values, 1000.0 for pulses.
constexpr double kDefaultFactor = 1.0;
constexpr double kDefaultPulseFactor = 1000.0;

// An item the engine could not decode ("Invalid Float") gives NaN, shown as
// "-", so it never reads as a measured zero.
double rawValue(const QString& text)
{
    // For example "12.5" parses to 12.5, while "Invalid Float" fails the parse and gives NaN.
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// The entry number comes from the index text through QString::toInt, so a missing or non-numeric
// index gives entry 0.
Analog makeRow(const QString& entry, const QString& value, const QString& name, const QString& unit, double factor,
               bool multiply, const QDateTime& time)
{
    return Analog(name, unit, rawValue(value), factor, multiply, entry.toInt(), time);
}

// Template entries match the answer's items by position, not by entry number.
AnalogGroup analogueRows(const QStringList& indexes, const QStringList& values, const QList<Analogue>& templates)
{
    AnalogGroup group;
    // All rows of one answer share one timestamp, taken once before the loop.
    const QDateTime now = QDateTime::currentDateTime();
    // Rows follow the values list. If the index list is shorter, the extra rows get entry 0.
    // Values beyond the templates keep the default-constructed name and unit with the default
    // factor.
    for (int i = 0; i < values.size(); ++i) {
        Analogue entry;
        entry.cc2 = kDefaultFactor;
        entry.useMultiply = true;
        // A template entry replaces the whole default, its own multiply flag included.
        if (i < templates.size())
            entry = templates.at(i);
        group.append(makeRow(indexes.value(i), values.at(i), entry.name, entry.unit, entry.cc2, entry.useMultiply, now));
    }
    return group;
}

// Matches by position as analogueRows does. Every pulse row is built with the multiply flag off,
// and the default factor is 1000.
AnalogGroup pulseRows(const QStringList& indexes, const QStringList& values, const QList<Pulse>& templates)
{
    AnalogGroup group;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < values.size(); ++i) {
        Pulse entry;
        entry.cc2 = kDefaultPulseFactor;
        if (i < templates.size())
            entry = templates.at(i);
        group.append(makeRow(indexes.value(i), values.at(i), entry.name, entry.unit, entry.cc2, false, now));
    }
    return group;
}

} // namespace

// The three pages create the tables, so the loop and the setModel calls below can rely on them.
AnalogViewWidget::AnalogViewWidget(QWidget* parent, int pollIntervalMs)
    : QWidget(parent)
    , pollInterval(pollIntervalMs)
{
    initZevoResources();
    tabWidget = new QTabWidget(this);
    QWidget* protectPage = createTablePage(&protectTable, &AnalogViewWidget::saveProtRequested);
    QWidget* measurePage = createTablePage(&measureTable, &AnalogViewWidget::saveMeaRequested);
    QWidget* pulsePage = createTablePage(&pulseTable, &AnalogViewWidget::savePulsRequested);
    tabWidget->addTab(protectPage, QIcon(QStringLiteral(":/icon/value-protect.png")), tr("PROT VAL"));
    tabWidget->addTab(measurePage, QIcon(QStringLiteral(":/icon/value-measure.png")), tr("MEA VAL"));
    tabWidget->addTab(pulsePage, QIcon(QStringLiteral(":/icon/value-pulse.png")), tr("PULS VAL"));

    for (QTableView* table : {protectTable, measureTable, pulseTable}) {
        table->setAlternatingRowColors(true);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);

    // The timer runs from construction. Each tick does nothing until the widget is connected,
    // polling is enabled and a dispatcher is set.
    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, &AnalogViewWidget::onUpdateData);
    pollTimer->start(pollInterval);

    protectModel = new AnalogGroupModel(this);
    measureModel = new AnalogGroupModel(this);
    pulseModel = new AnalogGroupModel(this);
    protectTable->setModel(protectModel);
    measureTable->setModel(measureModel);
    pulseTable->setModel(pulseModel);

    // Starting on the measure tab makes the first poll a general interrogation.
    tabWidget->setCurrentIndex(MeasureTab);
}

// Stores the new view through table into the matching member, so the constructor's pointers are
// set when this returns.
QWidget* AnalogViewWidget::createTablePage(QTableView** table, void (AnalogViewWidget::*saveSignal)())
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    *table = new QTableView(page);
    (*table)->setSelectionBehavior(QAbstractItemView::SelectRows);
    (*table)->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(*table, 1);

    auto* side = new QWidget(page);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* operation = new QGroupBox(tr("Operation"), side);
    auto* operationLayout = new QVBoxLayout(operation);
    auto* save = operationButton(QStringLiteral(":/icon/save.png"), tr("Save"), QStringLiteral("save"), operation);
    operationLayout->addWidget(save);
    sideLayout->addWidget(operation);
    sideLayout->addStretch();
    layout->addWidget(side, 0);

    // The button only emits saveSignal. The save slot runs once connectSignals has joined that
    // signal to it.
    connect(save, &QPushButton::clicked, this, saveSignal);
    return page;
}

void AnalogViewWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                     IEC103MessageDispatcher* dispatcher)
{
    connectionManager = manager;
    this->connectionId = connectionId;
    this->dispatcher = dispatcher;
    // Calling this again adds no duplicates because every connection is unique.
    connectSignals();
}

void AnalogViewWidget::connectSignals()
{
    connect(this, &AnalogViewWidget::saveProtRequested, this, &AnalogViewWidget::onSaveProtect, Qt::UniqueConnection);
    connect(this, &AnalogViewWidget::saveMeaRequested, this, &AnalogViewWidget::onSaveMeasure, Qt::UniqueConnection);
    connect(this, &AnalogViewWidget::savePulsRequested, this, &AnalogViewWidget::onSavePulse, Qt::UniqueConnection);
    // Without a dispatcher only the save signals are joined, so the tables can be saved but never
    // fill.
    if (!dispatcher)
        return;
    connect(dispatcher, &IEC103MessageDispatcher::protectValueReady, this, &AnalogViewWidget::onProtectValueReady,
            Qt::UniqueConnection);
    connect(dispatcher, &IEC103MessageDispatcher::yaoCeValuesReady, this, &AnalogViewWidget::onYaoCeValueReady,
            Qt::UniqueConnection);
    connect(dispatcher, &IEC103MessageDispatcher::pulseFreezed, this, &AnalogViewWidget::onPulseFreezed,
            Qt::UniqueConnection);
    connect(dispatcher, &IEC103MessageDispatcher::pulseValueReady, this, &AnalogViewWidget::onPulseValueReady,
            Qt::UniqueConnection);
}

// Only the view changes. Answers keep going to the internal model, which this view then no longer
// shows.
void AnalogViewWidget::setProtectModel(QAbstractItemModel* model)
{
    if (protectTable)
        protectTable->setModel(model);
}

void AnalogViewWidget::setMeasureModel(QAbstractItemModel* model)
{
    if (measureTable)
        measureTable->setModel(model);
}

void AnalogViewWidget::setPulseModel(QAbstractItemModel* model)
{
    if (pulseTable)
        pulseTable->setModel(model);
}

void AnalogViewWidget::clearAllTable()
{
    protectModel->clear();
    measureModel->clear();
    pulseModel->clear();
}

void AnalogViewWidget::send(const QByteArray& frame)
{
    // Frames are dropped when no manager is set or when a builder returned an empty array.
    if (connectionManager && !frame.isEmpty())
        connectionManager->sendData(connectionId, frame);
}

// Each tick asks once and waits for nothing: an unanswered request is
// simply followed by the next one.
void AnalogViewWidget::onUpdateData()
{
    if (!connected || !pollingEnabled || !dispatcher)
        return;
    qDebug() << "Uploading analog data...";
    switch (tabWidget->currentIndex()) {
    // Each tab has its own request: protection values, a general interrogation for measured
    // values, or the freeze that starts the pulse cycle.
    case ProtectTab: send(dispatcher->buildReadProtectValuesRequest()); break;
    case MeasureTab: send(dispatcher->buildGeneralInterrogationCommand()); break;
    case PulseTab: send(dispatcher->buildPulseFreezeCommand()); break;
    default: break;
    }
}

void AnalogViewWidget::onProtectValueReady(const QStringList& indexes, const QStringList& values)
{
    // Unlike onYaoCeValueReady, an empty answer is passed on here as an empty group.
    protectModel->setGroup(analogueRows(indexes, values, G_protectConfigs));
}

// An interrogation answered in several ASDUs raises empty lists for the
// ones that carry only binary inputs; they leave the measured values shown.
void AnalogViewWidget::onYaoCeValueReady(const QStringList& indexes, const QStringList& values)
{
    if (values.isEmpty())
        return;
    measureModel->setGroup(analogueRows(indexes, values, G_analogueConfigs));
}

// The pulse cycle runs on as its answers arrive, whatever the tab or the
// flags are by then.
void AnalogViewWidget::onPulseFreezed()
{
    if (dispatcher)
        send(dispatcher->buildReadPulseValuesRequest());
}

void AnalogViewWidget::onPulseValueReady(const QStringList& indexes, const QStringList& values)
{
    // The unfreeze goes out before the rows are built, closing the freeze and read that
    // onUpdateData began.
    if (dispatcher)
        send(dispatcher->buildPulseUnfreezeCommand());
    pulseModel->setGroup(pulseRows(indexes, values, G_pulseConfigs));
}

void AnalogViewWidget::onSaveProtect()
{
    saveTable(protectTable, "Save Protect value");
}

void AnalogViewWidget::onSaveMeasure()
{
    saveTable(measureTable, "Save Measure value");
}

void AnalogViewWidget::onSavePulse()
{
    saveTable(pulseTable, "Save Pulse value");
}

void AnalogViewWidget::saveTable(QTableView* table, const char* logText)
{
    qDebug() << logText;
    // The current tab is the one holding the pressed button, so its title names both the suggested
    // file and the sheet.
    const QString tabText = tabWidget->tabText(tabWidget->currentIndex());
    const QString path =
        askSaveFileName(this, tr("Save Excel File"), makeDataFilePath(tabText), tr("Excel Files (*.xlsx)"));
    // An empty path ends the save without writing anything.
    if (path.isEmpty())
        return;

    const bool saved = exportTableToXlsx(table, path, {}, tabText, deviceModel(), -1, QString(), QString());
    showSaveResult(saved, path, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("Failed to save the file. Please check if the file is currently open or in use."));
}
