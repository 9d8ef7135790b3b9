/*
 * Shows one setting group of a device in a table and runs the request chains that read it from the
 * device and write edits back to it. Each operation starts a chain with startChain. Every answer
 * handler checks the answer's group and, through awaits, whether its step is the current one. It
 * then either sends the next request or ends the chain. The upload steps fill uploadedSettings in
 * a fixed order: names, units, precisions, ranges, values. The final step hands the result to the
 * model. A download sends a confirm frame and then an execute frame, built from the model's New
 * Value column. A protection widget also reads and switches the device's active group.
 */
#include "SettingViewWidget.h"

#include "ConnectionManager.h"
#include "DeviceTemplates.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SettingItemDelegate.h"
#include "SettingsGroupModel.h"
#include "SettingsManager.h"
#include "ZevoResources.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Highest group the protection group spin box accepts.
constexpr int kProtectionGroupMax = 90;
// Downloads to a group at or below this number first ask the user for a group between 0 and 7.
// Higher groups are written as they stand.
constexpr int kLastAskedGroup = 9;
// Max given to a row whose range answer has no matching entry.
constexpr double kOpenUpperBound = 99999999;

// The group a download or a switch goes to, 0 to 7; false when cancelled.
bool askSettingGroup(QWidget* parent, int* group)
{
    // Modal dialog on the stack; the layout, spin box and buttons are parented to it and go with
    // it when the function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Enter Setting Group"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/rename.png")));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.resize(300, 100);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("Group:"), &dialog));
    auto* spinBox = new QSpinBox(&dialog);
    spinBox->setRange(0, 7);
    spinBox->setSingleStep(1);
    spinBox->setValue(0);
    layout->addWidget(spinBox);

    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), QObject::tr("OK")),
                       QDialogButtonBox::AcceptRole);
    buttons->addButton(new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), QObject::tr("Cancel")),
                       QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // *group is written only on acceptance, so a cancel leaves the caller's value untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *group = spinBox->value();
    return true;
}

// The decimal places of a precision text "a,b": b; anything else gives 0.
int decimalPlaces(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return 0;
    bool ok = false;
    const uint places = parts.at(1).trimmed().toUInt(&ok, 10);
    // Example: "x, 3" gives 3 and "x,400" is capped to 323. Text with no comma, more than one
    // comma, or a non-numeric second part gives 0.
    return ok ? int(qMin(places, 323u)) : 0;
}

// Picks the kind the model and the write frame use for a row. The checks run in order and later
// ones win. A nonzero step (decimal places) makes it Float, otherwise Integer. A unit starting
// with "NF" makes it EnumType. A unit found in the control-word sheets, or starting with any
// extended key, makes it Bitmask, even over EnumType.
int kindOf(const Setting& setting)
{
    const QString unit = setting.unit();
    int kind = setting.step() != 0 ? Setting::Float : Setting::Integer;
    if (unit.startsWith(QLatin1String("NF")))
        kind = Setting::EnumType;
    if (G_controlWordSheets.contains(unit))
        kind = Setting::Bitmask;
    for (const QString& key : qAsConst(G_controlWordKeyListExtended)) {
        if (unit.startsWith(key))
            kind = Setting::Bitmask;
    }
    return kind;
}

// Whether the write frame can carry the row's value: a finite number that
// fits a single-precision float, or an integer of width bytes (signed or
// unsigned) after truncation.
bool fitsField(const Setting& setting, int width)
{
    const double value = setting.value();
    if (!std::isfinite(value))
        return false;
    if (setting.type() == Setting::Float)
        return std::fabs(value) <= double(FLT_MAX);
    if (width < 1 || width > 4)
        return false;
    const double whole = std::trunc(value);
    // The bounds cover both signed and unsigned readings of width bytes. Width 2 accepts -32768 to
    // 65535, and width 1 accepts -128 to 255. Fractions are ignored, so 65535.9 fits.
    return whole >= -std::ldexp(1.0, 8 * width - 1) && whole <= std::ldexp(1.0, 8 * width) - 1;
}

// Encodes the row's value lowest byte first. A Float row always gives four bytes holding the
// single-precision bit pattern. Any other row gives width bytes of the truncated value.
QByteArray valueBytes(const Setting& setting, int width)
{
    QByteArray bytes;
    if (setting.type() == Setting::Float) {
        const float value = float(setting.value());
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            bytes.append(char(bits >> (8 * i) & 0xFF));
        return bytes;
    }
    // Two's complement: -1 goes out as all bytes FF.
    const quint64 bits = quint64(qint64(std::trunc(setting.value())));
    // Example: 300 with width 2 is 0x012C, so the bytes are 2C then 01.
    for (int i = 0; i < width; ++i)
        bytes.append(char(bits >> (8 * i) & 0xFF));
    return bytes;
}

} // namespace

// The group comes from the caller and can later change through the group spin box or the download
// prompt. The times supply the timeout for each chain.
SettingViewWidget::SettingViewWidget(uchar group, bool isProtection, QWidget* parent, const Times& times)
    : QWidget(parent)
    , group(group)
    , isProtection(isProtection)
    , m_times(times)
{
    initZevoResources();
    setupUi();
}

void SettingViewWidget::setupUi()
{
    // The model is owned by this widget. All upload results and edits pass through it.
    model = new SettingsGroupModel(this);
    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("settingsTable"));
    tableView->setModel(model);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tableView->setAlternatingRowColors(true);
    tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = tableView->horizontalHeader();
    header->setMinimumSectionSize(100);
    // widths holds six entries, so ColumnCount must not exceed six.
    const int widths[] = {200, 180, 180, 100, 100, 180};
    for (int column = 0; column < SettingsGroupModel::ColumnCount; ++column)
        tableView->setColumnWidth(column, widths[column]);
    // The name column stretches only until the first successful upload, which switches every
    // section to Interactive.
    header->setSectionResizeMode(SettingsGroupModel::NameColumn, QHeaderView::Stretch);

    // One delegate serves both value columns. Its bitmask button sends the clicked row to
    // onClickNewValueAtRow.
    auto* delegate = new SettingItemDelegate(this);
    tableView->setItemDelegateForColumn(SettingsGroupModel::ValueColumn, delegate);
    tableView->setItemDelegateForColumn(SettingsGroupModel::NewValueColumn, delegate);
    connect(delegate, &SettingItemDelegate::bitmaskButtonClicked, this, &SettingViewWidget::onClickNewValueAtRow);

    auto* operationBox = new QGroupBox(tr("Operation"), this);
    auto* operations = new QVBoxLayout(operationBox);
    // Only a protection widget has the active-group controls, so activeGroupSpinBox exists only
    // then.
    if (isProtection) {
        auto* activeRow = new QHBoxLayout;
        activeRow->addWidget(new QLabel(tr("Active Group:"), operationBox));
        activeGroupSpinBox = new QSpinBox(operationBox);
        activeGroupSpinBox->setObjectName(QStringLiteral("activeGroupSpinBox"));
        // -1 means no active group has been read yet. The box is read-only because only device
        // answers set it.
        activeGroupSpinBox->setRange(-1, 7);
        activeGroupSpinBox->setValue(-1);
        activeGroupSpinBox->setReadOnly(true);
        activeRow->addWidget(activeGroupSpinBox);
        operations->addLayout(activeRow);
        auto* uploadActive = operationButton(QStringLiteral(":/icon/upload.png"), tr("Upload Active Group"),
                                             QStringLiteral("uploadActiveGroupButton"), operationBox);
        auto* switchActive = operationButton(QStringLiteral(":/icon/swap.png"), tr("Switch Active Group"),
                                             QStringLiteral("switchActiveGroupButton"), operationBox);
        operations->addWidget(uploadActive);
        operations->addWidget(switchActive);
        auto* line = new QFrame(operationBox);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        operations->addWidget(line);
        connect(uploadActive, &QPushButton::clicked, this, &SettingViewWidget::onUploadActiveSettingGroup);
        connect(switchActive, &QPushButton::clicked, this, &SettingViewWidget::onDownloadActiveSettingGroup);
    }

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(tr("Group:"), operationBox));
    groupSpinBox = new QSpinBox(operationBox);
    groupSpinBox->setObjectName(QStringLiteral("groupSpinBox"));
    // A non-protection widget keeps the group it was built with, because its box is read-only.
    if (isProtection)
        groupSpinBox->setRange(0, kProtectionGroupMax);
    else
        groupSpinBox->setReadOnly(true);
    // The value is set before the valueChanged connection below, so building the box does not
    // write back to group.
    groupSpinBox->setValue(group);
    groupRow->addWidget(groupSpinBox);
    operations->addLayout(groupRow);
    // Every change of the box also changes the group used by later requests and answer checks.
    connect(groupSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int value) { group = uchar(value); });

    auto* uploadButton = operationButton(QStringLiteral(":/icon/upload.png"), tr("Upload"),
                                         QStringLiteral("uploadButton"), operationBox);
    downloadButton = operationButton(QStringLiteral(":/icon/download.png"), tr("Download"),
                                     QStringLiteral("downloadButton"), operationBox);
    saveButton =
        operationButton(QStringLiteral(":/icon/save.png"), tr("Save"), QStringLiteral("saveButton"), operationBox);
    openButton =
        operationButton(QStringLiteral(":/icon/open.png"), tr("Open"), QStringLiteral("openButton"), operationBox);
    for (QPushButton* button : {uploadButton, downloadButton, saveButton, openButton})
        operations->addWidget(button);
    // Download, Save and Open stay disabled until an upload has filled the table. setConnected
    // disables them again.
    for (QPushButton* button : {downloadButton, saveButton, openButton})
        button->setEnabled(false);
    connect(uploadButton, &QPushButton::clicked, this, &SettingViewWidget::onUpload);
    connect(downloadButton, &QPushButton::clicked, this, &SettingViewWidget::onDownload);
    connect(saveButton, &QPushButton::clicked, this, &SettingViewWidget::onSave);
    connect(openButton, &QPushButton::clicked, this, &SettingViewWidget::onOpen);

    controlWordBox = new QGroupBox(tr("Control Word"), this);
    controlWordBox->setObjectName(QStringLiteral("controlWordBox"));
    auto* words = new QVBoxLayout(controlWordBox);
    biButton = operationButton(QStringLiteral(":/icon/word-bi.png"), tr("BI Control Word"), QStringLiteral("biButton"),
                               controlWordBox);
    boButton = operationButton(QStringLiteral(":/icon/word-bo.png"), tr("BO Control Word"), QStringLiteral("boButton"),
                               controlWordBox);
    ledButton = operationButton(QStringLiteral(":/icon/word-led.png"), tr("LED Control Word"),
                                QStringLiteral("ledButton"), controlWordBox);
    funcButton = operationButton(QStringLiteral(":/icon/word-func.png"), tr("FUNC Control Word"),
                                 QStringLiteral("funcButton"), controlWordBox);
    commButton = operationButton(QStringLiteral(":/icon/word-comm.png"), tr("COMM Control Word"),
                                 QStringLiteral("commButton"), controlWordBox);
    // All control-word buttons and their box start hidden. updateControlWordButtons shows the ones
    // whose unit an upload found.
    for (QPushButton* button : {biButton, boButton, ledButton, funcButton, commButton}) {
        words->addWidget(button);
        button->hide();
    }
    controlWordBox->hide();
    connect(biButton, &QPushButton::clicked, this, &SettingViewWidget::onBI);
    connect(boButton, &QPushButton::clicked, this, &SettingViewWidget::onBO);
    connect(ledButton, &QPushButton::clicked, this, &SettingViewWidget::onLED);
    connect(funcButton, &QPushButton::clicked, this, &SettingViewWidget::onFUNC);
    connect(commButton, &QPushButton::clicked, this, &SettingViewWidget::onCOMM);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(operationBox);
    sideLayout->addWidget(controlWordBox);
    sideLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tableView, 1);
    layout->addWidget(side);
}

void SettingViewWidget::setTitle(const QString& title)
{
    this->title = title;
}

// Stores the link used by send and the engine that builds frames and emits answers, then hooks up
// its signals. It must be called before any operation, because every operation returns early
// without a dispatcher.
void SettingViewWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                      IEC103MessageDispatcher* engine)
{
    connectionManager = manager;
    this->connectionId = connectionId;
    dispatcher = engine;
    connectSignals();
}

void SettingViewWidget::connectSignals()
{
    if (!dispatcher)
        return;
    using D = IEC103MessageDispatcher;
    using W = SettingViewWidget;
    // UniqueConnection lets setConnection run again with the same dispatcher without delivering
    // each answer twice.
    const auto unique = Qt::UniqueConnection;
    // Active-group answers are wired only for protection widgets. Their handlers write to
    // activeGroupSpinBox, which only those widgets create.
    if (isProtection) {
        connect(dispatcher, &D::activeSettingGroupReady, this, &W::onActiveSettingGroupReady, unique);
        connect(dispatcher, &D::activeSettingGroupDownloadReady, this, &W::onActiveSettingGroupDownloadReady, unique);
    }
    connect(dispatcher, &D::settingGroupCheckReady, this, &W::onSettingGroupCheckReady, unique);
    connect(dispatcher, &D::settingNameReady, this, &W::onSettingNameReady, unique);
    connect(dispatcher, &D::settingValueReady, this, &W::onSettingValueReady, unique);
    connect(dispatcher, &D::settingUnitReady, this, &W::onSettingUnitReady, unique);
    connect(dispatcher, &D::settingPrecisionReady, this, &W::onSettingPrecisionReady, unique);
    connect(dispatcher, &D::settingRangeReady, this, &W::onSettingRangeReady, unique);
    connect(dispatcher, &D::settingDownloadCheckReady, this, &W::onSettingDownloadCheckReady, unique);
    connect(dispatcher, &D::settingDownloadReady, this, &W::onSettingDownloadReady, unique);
}

// Runs on both connect and disconnect. In both cases it leaves only Upload usable and drops any
// table and control-word state from before.
void SettingViewWidget::setConnected(bool connected)
{
    // Answers for a chain of the link before belong to no request of this one.
    endChain();
    this->connected = connected;
    for (QPushButton* button : {downloadButton, saveButton, openButton})
        button->setEnabled(false);
    clearTable();
    resetControlWordButtons();
}

// Resets the model and every per-row list filled by an upload, so a later download finds no rows
// to write.
void SettingViewWidget::clearTable()
{
    model->clear();
    uploadedSettings = SettingsGroup();
    m_nameEntries.clear();
    m_rowHasEntry.clear();
}

bool SettingViewWidget::checkUser(const QString& password)
{
    // Returns whether the user's answer to runCodePrompt matches the given code.
    return runCodePrompt(this, password);
}

bool SettingViewWidget::checkUser()
{
    // Checks against the confirm code held by SettingsManager. Downloads and group switches
    // require it.
    return checkUser(SettingsManager::confirmCode());
}

bool SettingViewWidget::isConnectedOrWarn()
{
    if (!connected)
        runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
                   QStringLiteral(":/icon/warning.png"), 10);
    return connected;
}

// Frames go only over the stored connection id. Without a manager, or with an empty frame, nothing
// is sent.
void SettingViewWidget::send(const QByteArray& frame)
{
    if (connectionManager && !frame.isEmpty())
        connectionManager->sendData(connectionId, frame);
}

// Starting a chain replaces any running one. Answers still due for the old chain fail the step
// check and are dropped.
void SettingViewWidget::startChain(Step first, int timeoutMs)
{
    m_step = first;
    m_chainTimeoutMs = timeoutMs;
    m_chainClock.start();
}

// An answer is accepted only while a chain runs, within its timeout, and for the current step. A
// late answer ends the chain through endChain, so the rest of that chain is ignored.
bool SettingViewWidget::awaits(Step step)
{
    if (m_step == Step::None)
        return false;
    if (m_chainClock.elapsed() > m_chainTimeoutMs) {
        qDebug() << "Settings request timed out, answer dropped.";
        endChain();
        return false;
    }
    return m_step == step;
}

// --- upload ---

void SettingViewWidget::onUpload()
{
    qDebug() << "Upload setting from device.";
    if (!isConnectedOrWarn() || !dispatcher)
        return;
    // Only the model is cleared here. uploadedSettings and the entry lists are rebuilt by the
    // chain's own steps.
    model->clear();
    // The control-word flags are only ever OR-ed together during the units step, so they must be
    // cleared before each upload.
    resetControlWordButtons();
    startChain(Step::UploadGroupCheck, m_times.uploadMs);
    // Upload uses progressLoading, which the progressChange steps of 20 to 100 percent advance.
    // Download and the active-group operations use loading.
    emit progressLoading(tr("Uploading..."), m_times.uploadMs);
    send(dispatcher->buildSelectSettingGroupCommand(group));
}

// The group check answers both the upload chain and the download chain. Which chain is running
// decides whether names are read next or the confirm frame is sent.
void SettingViewWidget::onSettingGroupCheckReady(uchar answerGroup)
{
    if (answerGroup != group)
        return;
    if (awaits(Step::UploadGroupCheck)) {
        m_step = Step::Names;
        send(dispatcher->buildReadSettingNamesRequest(group));
    } else if (awaits(Step::DownloadGroupCheck)) {
        m_step = Step::DownloadCheck;
        send(buildWriteSettingValuesCommand(true));
    }
}

void SettingViewWidget::onSettingNameReady(uchar answerGroup, const QStringList& indexes, const QStringList& values)
{
    if (answerGroup != group || !awaits(Step::Names))
        return;
    // Each step sends its next request before handling its own answer, so the device can work on
    // the request while the table data is built.
    m_step = Step::Units;
    send(dispatcher->buildReadSettingUnitsRequest(group));

    QList<Setting> rows;
    m_nameEntries.clear();
    for (int i = 0; i < values.size(); ++i) {
        Setting setting;
        setting.setDesc(values.at(i));
        rows << setting;
        bool ok = false;
        const int entry = i < indexes.size() ? indexes.at(i).toInt(&ok) : -1;
        // Keeps one entry number per name, or -1 if the index is missing or not a number. The
        // range step uses these to pair ranges with rows.
        m_nameEntries << (ok ? entry : -1);
    }
    uploadedSettings.setSettings(rows);
    emit progressChange(20);
}

void SettingViewWidget::onSettingUnitReady(uchar answerGroup, const QStringList& indexes, const QStringList& values)
{
    Q_UNUSED(indexes);
    if (answerGroup != group || !awaits(Step::Units))
        return;
    m_step = Step::Precisions;
    send(dispatcher->buildReadSettingPrecisionRequest(group));

    // Each step rebuilds the rows and copies the fields of earlier steps. The row count becomes
    // the larger of the earlier rows and this answer, and missing parts stay default.
    const QList<Setting> previous = uploadedSettings.settings();
    QList<Setting> rows;
    // Units pair with rows by position only. Their indexes are ignored.
    for (int i = 0; i < qMax(previous.size(), values.size()); ++i) {
        Setting setting;
        if (i < previous.size())
            setting.setDesc(previous.at(i).desc());
        const QString unit = i < values.size() ? values.at(i) : QString();
        setting.setUnit(unit);
        // The flags only turn on here. They decide which control-word buttons the finished upload
        // shows.
        hasBI = hasBI || unit == QLatin1String("BI");
        hasBO = hasBO || unit == QLatin1String("BO");
        hasLED = hasLED || unit == QLatin1String("LED");
        hasFUNC = hasFUNC || unit == QLatin1String("FUNC");
        hasCOMM = hasCOMM || unit == QLatin1String("COMM");
        rows << setting;
    }
    uploadedSettings.setSettings(rows);
    emit progressChange(40);
}

void SettingViewWidget::onSettingPrecisionReady(uchar answerGroup, const QStringList& indexes,
                                                const QStringList& values)
{
    Q_UNUSED(indexes);
    if (answerGroup != group || !awaits(Step::Precisions))
        return;
    m_step = Step::Ranges;
    send(dispatcher->buildReadSettingRangesRequest(group));

    const QList<Setting> previous = uploadedSettings.settings();
    QList<Setting> rows;
    for (int i = 0; i < qMax(previous.size(), values.size()); ++i) {
        Setting setting;
        if (i < previous.size()) {
            setting.setDesc(previous.at(i).desc());
            setting.setUnit(previous.at(i).unit());
        }
        // The step holds the decimal places, so kindOf later makes rows with places Float and rows
        // with none Integer.
        setting.setStep(i < values.size() ? decimalPlaces(values.at(i)) : 0);
        rows << setting;
    }
    uploadedSettings.setSettings(rows);
    emit progressChange(60);
}

// The engine leaves a malformed range out, so ranges pair with the rows by
// the entry numbers of the names answer; a row without a range of its own
// gets the open bounds. Rows the names answer did not give pair by position.
void SettingViewWidget::onSettingRangeReady(uchar answerGroup, const QStringList& indexes, const QStringList& mins,
                                            const QStringList& maxs)
{
    if (answerGroup != group || !awaits(Step::Ranges))
        return;
    m_step = Step::Values;
    send(dispatcher->buildReadSettingValuesRequest(group));

    QHash<int, int> positionOfEntry;
    // The list is walked from the end, so for a duplicate entry number the earliest position is
    // the one kept.
    for (int i = indexes.size() - 1; i >= 0; --i) {
        bool ok = false;
        const int entry = indexes.at(i).toInt(&ok);
        if (ok)
            positionOfEntry.insert(entry, i);
    }
    const QList<Setting> previous = uploadedSettings.settings();
    QList<Setting> rows;
    const int count = qMax(previous.size(), qMax(mins.size(), maxs.size()));
    for (int i = 0; i < count; ++i) {
        Setting setting;
        if (i < previous.size()) {
            setting.setDesc(previous.at(i).desc());
            setting.setUnit(previous.at(i).unit());
            setting.setStep(previous.at(i).step());
        }
        int position = i;
        // Example: name entries 1, 2, 3 and range indexes 1, 3 pair row 0 with position 0 and row
        // 2 with position 1. Row 1 finds no position and gets 0 and the open upper bound.
        if (i < m_nameEntries.size() && m_nameEntries.at(i) >= 0)
            position = positionOfEntry.value(m_nameEntries.at(i), -1);
        // Text that is not a number also reads as 0.
        setting.setMin(position >= 0 && position < mins.size() ? mins.at(position).toDouble() : 0.0);
        setting.setMax(position >= 0 && position < maxs.size() ? maxs.at(position).toDouble() : kOpenUpperBound);
        rows << setting;
    }
    uploadedSettings.setSettings(rows);
    emit progressChange(80);
}

void SettingViewWidget::onSettingValueReady(uchar answerGroup, const QStringList& indexes, const QStringList& values,
                                            uchar widthForUInt)
{
    if (answerGroup != group || !awaits(Step::Values))
        return;
    // The values answer ends the chain, so any further answer is dropped.
    endChain();
    // Kept for downloads: it is the byte width of integer fields in the write frame and in
    // fitsField.
    this->widthForUInt = widthForUInt;

    const QList<Setting> previous = uploadedSettings.settings();
    QList<Setting> rows;
    m_rowHasEntry.clear();
    for (int i = 0; i < qMax(previous.size(), values.size()); ++i) {
        Setting setting;
        if (i < previous.size()) {
            const Setting& before = previous.at(i);
            setting.setDesc(before.desc());
            setting.setUnit(before.unit());
            setting.setStep(before.step());
            setting.setMin(before.min());
            setting.setMax(before.max());
        } else {
            // A value beyond the earlier rows gets step 1, which makes kindOf treat it as Float,
            // and a range of 1 to 1.
            setting.setStep(1);
            setting.setMin(1);
            setting.setMax(1);
        }
        bool hasEntry = false;
        // A row without a usable entry number still gets ioa 1 for display. It is marked in
        // m_rowHasEntry so downloads leave it out.
        const uint entry = i < indexes.size() ? indexes.at(i).toUInt(&hasEntry, 10) : 1;
        setting.setIoa(hasEntry ? int(entry) : 1);
        m_rowHasEntry << hasEntry;
        setting.setValue(i < values.size() ? values.at(i).toDouble() : 0.0);
        setting.setType(kindOf(setting));
        rows << setting;
    }
    uploadedSettings.setSettings(rows);

    // The keys are given before the group so the model can use them while it takes the rows.
    model->setExtendedControlWordKeys(G_controlWordKeyListExtended);
    model->setSettingsGroup(uploadedSettings);
    emit progressChange(100);
    emit doneLoading();
    updateControlWordButtons();
    runMessage(tr("Upload"), tr("Upload successful"), QStringLiteral(":/icon/success.png"), 3);
    for (QPushButton* button : {downloadButton, saveButton, openButton})
        button->setEnabled(true);
    // From here on the user sizes every column, the name column included.
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// --- download ---

void SettingViewWidget::refuseInvalidNewValue(const QModelIndex& cell, const QString& title)
{
    // Scrolls to the cell so the user sees which value is refused.
    tableView->scrollTo(cell);
    runMessage(title, tr("There are invalid new settings in the table. Please re-enter."),
               QStringLiteral(":/icon/failure.png"), 10);
}

void SettingViewWidget::onDownload()
{
    qDebug() << "Download setting to device.";
    // The model's own range check comes first. Only when no cell is out of range are rows checked
    // for what the frame cannot carry.
    QModelIndex invalid = model->firstOutOfRangeIndex();
    if (!invalid.isValid()) {
        const int row = firstUnwritableRow();
        if (row >= 0)
            invalid = model->index(row, SettingsGroupModel::NewValueColumn);
    }
    if (invalid.isValid()) {
        refuseInvalidNewValue(invalid, tr("Error"));
        return;
    }
    // An upload that failed or is still running leaves the table empty.
    if (writtenRowCount() == 0) {
        runMessage(tr("Download"), tr("There are no settings to download. Please upload them first."),
                   QStringLiteral(":/icon/failure.png"), 10);
        return;
    }
    // Cheap local checks come before the code prompt, and the prompt comes before the connection
    // check, so a refused download sends nothing.
    if (!checkUser() || !isConnectedOrWarn() || !dispatcher)
        return;
    if (group <= kLastAskedGroup) {
        int chosen = 0;
        if (!askSettingGroup(this, &chosen))
            return;
        // The chosen group becomes the widget's group. The select command and the group check of
        // every later answer then use it.
        group = uchar(chosen);
        groupSpinBox->setValue(chosen);
    }
    // The chain is select group, then the confirm frame, then the execute frame. Each goes out
    // only after the answer to the one before.
    startChain(Step::DownloadGroupCheck, m_times.downloadMs);
    emit loading(tr("Downloading..."), m_times.downloadMs);
    send(dispatcher->buildSelectSettingGroupCommand(group));
}

bool SettingViewWidget::rowHasEntry(int row) const
{
    // A row counts only while the model still holds it and the values answer marked it as having
    // an entry number.
    return row < model->rowCount() && row < m_rowHasEntry.size() && m_rowHasEntry.at(row);
}

int SettingViewWidget::writtenRowCount() const
{
    int count = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        count += rowHasEntry(row) ? 1 : 0;
    return count;
}

// A row the device gave no entry stays out of the frame, so an edit there
// could not be written.
int SettingViewWidget::firstUnwritableRow() const
{
    const QList<Setting> rows = model->modifiedSettingsGroup().settings();
    for (int row = 0; row < rows.size(); ++row) {
        // A row with an entry is refused if its value cannot be encoded. A row without an entry is
        // refused only if the user edited it.
        if (rowHasEntry(row) ? !fitsField(rows.at(row), widthForUInt) : model->isRowModified(row))
            return row;
    }
    return -1;
}

// Only the rows the device gave an entry are written, each with its New
// Value; byte 7 counts them.
QByteArray SettingViewWidget::buildWriteSettingValuesCommand(bool confirmStep)
{
    ParsedAsdu asdu;
    asdu.typ = 0x0A;
    asdu.vsq = 0x81;
    asdu.cot = 0x28;
    asdu.addr = dispatcher ? dispatcher->address() : 0;
    asdu.fun = 0xFE;
    // The confirm step and the execute step differ only in these two fields. The rows are the same
    // in both.
    asdu.inf = confirmStep ? 0xF9 : 0xFA;
    asdu.rii = confirmStep ? 0x01 : 0x02;
    const QList<Setting> rows = model->modifiedSettingsGroup().settings();
    for (int row = 0; row < rows.size(); ++row) {
        if (!rowHasEntry(row))
            continue;
        const Setting& setting = rows.at(row);
        const bool isFloat = setting.type() == Setting::Float;
        AsduItem item;
        item.group = 0x03;
        // The entry number sent is the row's ioa from the values answer.
        item.entry = uchar(setting.ioa());
        item.kod = 0x01;
        item.gddType = isFloat ? 6 : 3;
        // Float rows always take four bytes, integer rows widthForUInt bytes. fitsField has
        // already checked that each value fits.
        item.gddSize = isFloat ? 4 : widthForUInt;
        item.gddNumber = 0x01;
        item.data = valueBytes(setting, isFloat ? 4 : widthForUInt);
        asdu.items << item;
    }
    asdu.ngd = uchar(asdu.items.size());
    return IEC103MessageDispatcher::serializeAsdu(asdu);
}

void SettingViewWidget::onSettingDownloadCheckReady(uchar answerGroup)
{
    if (answerGroup != group || !awaits(Step::DownloadCheck))
        return;
    // The execute frame is built from the model again at this point, so it carries the New Values
    // as they are now.
    m_step = Step::DownloadResult;
    send(buildWriteSettingValuesCommand(false));
}

void SettingViewWidget::onSettingDownloadReady(uchar answerGroup, bool success)
{
    // A refusal of the confirmation step ends the download as well; an
    // acknowledgement there executed nothing and is no success.
    if (answerGroup != group || !(awaits(Step::DownloadResult) || (!success && awaits(Step::DownloadCheck))))
        return;
    endChain();
    finishDownload(success);
}

// Closes the loading display and reports the result. A protection widget then uploads the group
// again, so the table shows what the device now holds. Other widgets show a restarting progress
// for restartMs.
void SettingViewWidget::finishDownload(bool success)
{
    emit doneLoading();
    if (success)
        runMessage(tr("Download"), tr("Download successful"), QStringLiteral(":/icon/success.png"), 3);
    else
        runMessage(tr("Download"), tr("Download failed"), QStringLiteral(":/icon/failure.png"), 10);
    if (isProtection)
        onUpload();
    else
        emit loading(tr("Restarting..."), m_times.restartMs);
}

// --- active setting group ---

void SettingViewWidget::onUploadActiveSettingGroup()
{
    qDebug() << "Upload active setting group from device.";
    if (!isConnectedOrWarn() || !dispatcher)
        return;
    // Reading the active group runs as a chain of its own, which replaces any upload or download
    // still running.
    startChain(Step::ActiveGroupRead, m_times.activeGroupMs);
    emit loading(tr("Uploading..."), m_times.activeGroupMs);
    send(dispatcher->buildReadActiveSettingGroupRequest());
}

void SettingViewWidget::onActiveSettingGroupReady(int activeGroup)
{
    if (!awaits(Step::ActiveGroupRead))
        return;
    endChain();
    emit doneLoading();
    // Any answer outside 0 to 7 counts as a failed read, and the box keeps its last value.
    if (activeGroup < 0 || activeGroup > 7) {
        runMessage(tr("Upload Active Group"), tr("Upload Failed"), QStringLiteral(":/icon/failure.png"), 10);
        return;
    }
    activeGroupSpinBox->setValue(activeGroup);
    runMessage(tr("Upload Active Group"), tr("Upload Successful"), QStringLiteral(":/icon/success.png"), 3);
}

void SettingViewWidget::onDownloadActiveSettingGroup()
{
    qDebug() << "Download active setting group to device.";
    // Switching requires the confirm code. The group is always asked for, independent of the
    // widget's own group.
    if (!checkUser() || !isConnectedOrWarn() || !dispatcher)
        return;
    int chosen = 0;
    if (!askSettingGroup(this, &chosen))
        return;
    startChain(Step::ActiveGroupSwitch, m_times.activeGroupMs);
    emit loading(tr("Downloading..."), m_times.activeGroupMs);
    send(dispatcher->buildSwitchActiveSettingGroupCommand(uchar(chosen)));
}

void SettingViewWidget::onActiveSettingGroupDownloadReady(int activeGroup)
{
    if (!awaits(Step::ActiveGroupSwitch))
        return;
    endChain();
    emit doneLoading();
    // A negative acknowledgement (-1), or a group the device cannot have.
    if (activeGroup < 0 || activeGroup > 7) {
        runMessage(tr("Switch Active Group"), tr("Failed to switch the active group, which has not been set before."),
                   QStringLiteral(":/icon/failure.png"), 10);
        // After a failed switch the active group is read again, so the box shows what the device
        // reports.
        onUploadActiveSettingGroup();
        return;
    }
    activeGroupSpinBox->setValue(activeGroup);
    runMessage(tr("Switch Active Group"), tr("Switch active group successful"), QStringLiteral(":/icon/success.png"),
               3);
}

// --- control-word buttons ---

void SettingViewWidget::updateControlWordButtons()
{
    biButton->setVisible(hasBI);
    boButton->setVisible(hasBO);
    ledButton->setVisible(hasLED);
    funcButton->setVisible(hasFUNC);
    commButton->setVisible(hasCOMM);
    // The box shows whenever at least one of the five buttons is visible.
    controlWordBox->setVisible(hasBI || hasBO || hasLED || hasFUNC || hasCOMM);
}

void SettingViewWidget::resetControlWordButtons()
{
    // Called before each upload and on every connection change. Without it, units from an earlier
    // table would keep their buttons.
    hasBI = hasBO = hasLED = hasFUNC = hasCOMM = false;
    updateControlWordButtons();
}

// --- rows of a kind ---

bool SettingViewWidget::getSettingRangeForUnit(const QString& unit, int& firstRow, int& count)
{
    // Example: matches at rows 4, 5 and 9 give firstRow 4 and count 3. The rows need not be
    // consecutive. With no match, firstRow is -1, count is 0 and the result is false.
    const QVector<int> rows = getSettingRowsForUnit(unit);
    firstRow = rows.isEmpty() ? -1 : rows.first();
    count = rows.size();
    return count > 0;
}

QVector<int> SettingViewWidget::getSettingRowsForUnit(const QString& unit)
{
    QVector<int> rows;
    // Searches the uploaded group held by the model, not the edited values.
    const QList<Setting> settings = model->settingsGroup().settings();
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() == unit)
            rows << row;
    }
    return rows;
}

QStringList SettingViewWidget::getSettingRowsName(const QVector<int>& v)
{
    const QList<Setting> settings = model->settingsGroup().settings();
    QStringList names;
    // A row number outside the table gives an empty name, so the result stays aligned with v.
    for (int row : v)
        names << (row >= 0 && row < settings.size() ? settings.at(row).desc() : QString());
    return names;
}
