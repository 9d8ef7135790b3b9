/*
 * Builds a page of four report tabs, one per report type, each holding a table on its own
 * ReportGroupModel, paging buttons and Upload, Save and CLR RPT buttons. Reading a page takes two
 * device round trips: requestPage sends a page-select command and starts the busy display,
 * onReportCheckPageReady answers the selection with a read request, and onReportReady fills the
 * tab's model and ends the busy display. Each tab's page number lives in m_tabs, indexed by type
 * minus one, and every page move changes it before the request goes out. Clearing asks for the
 * password and a confirmation, and onReportClearAllReady reports the result.
 */
#include "ReportViewWidget.h"

#include "BoolTextDelegate.h"
#include "ConnectionManager.h"
#include "DeviceState.h"
#include "DeviceTemplates.h"
#include "DeviceTime.h"
#include "FileHelpers.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SaveFileDialog.h"
#include "ReportGroupModel.h"
#include "SettingsManager.h"
#include "TableExport.h"
#include "ZevoResources.h"

#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The icon resource and fixed column widths for one report type's tab.
struct TabLayout
{
    const char* icon;
    QList<int> widths; // of columns 1 on; "Name" stretches
};

// An unknown type gets no icon and no widths, so only the stretch on column 0 sizes its table.
TabLayout tabLayout(Report::ReportType type)
{
    switch (type) {
    case Report::Trip: return {":/icon/report-tiaozha.png", {150, 240, 150, 240, 150}};
    case Report::Supervision: return {":/icon/report-zijian.png", {150, 240}};
    case Report::Soe: return {":/icon/report-yaoxin.png", {150, 240}};
    case Report::Operation: return {":/icon/report-log.png", {240}};
    }
    return {"", {}};
}

} // namespace

// The labels in texts and the slots in m_tabs are both indexed by type minus one, so the tabs
// appear in enum order from Trip to Operation.
ReportViewWidget::ReportViewWidget(QWidget* parent)
    : QWidget(parent)
{
    // Called before any of the ':/' icon paths below is used.
    initZevoResources();
    // One delegate, owned by this widget, is shared by the status column of every tab except
    // Operation.
    m_statusDelegate = new BoolTextDelegate(tr("Occurred"), tr("Disappeared"), QIcon(), QIcon(), this);
    m_tabWidget = new QTabWidget(this);
    const QString texts[kTypeCount] = {tr("TRIP RPT"), tr("SUPERV RPT"), tr("SOE RPT"), tr("OPR RCD")};
    for (int type = Report::Trip; type <= Report::Operation; ++type) {
        const auto reportType = Report::ReportType(type);
        m_tabWidget->addTab(createReportTab(reportType), QIcon(QLatin1String(tabLayout(reportType).icon)),
                            texts[type - 1]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
}

// Untranslated names, used only in the debug log lines.
QString ReportViewWidget::typeName(Report::ReportType type)
{
    switch (type) {
    case Report::Trip: return QStringLiteral("TRIP RPT");
    case Report::Supervision: return QStringLiteral("SUPERV RPT");
    case Report::Soe: return QStringLiteral("SOE RPT");
    case Report::Operation: return QStringLiteral("OPR RCD");
    }
    return QString();
}

// Fills the ReportTab slot for type. The model is parented to this widget, not to the page.
QWidget* ReportViewWidget::createReportTab(Report::ReportType type)
{
    auto* page = new QWidget;
    ReportTab& t = tab(type);

    t.model = new ReportGroupModel(type, this);
    t.view = new QTableView(page);
    t.view->setAlternatingRowColors(true);
    t.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    t.view->setSelectionMode(QAbstractItemView::SingleSelection);
    t.view->setModel(t.model);
    // Operation records have no status column, which is also why onSaveReport passes -1 as the
    // status column for them.
    if (type != Report::Operation)
        t.view->setItemDelegateForColumn(1, m_statusDelegate);
    QHeaderView* header = t.view->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QList<int> widths = tabLayout(type).widths;
    // Widths apply to columns 1 through widths.size(). For example, Trip's five widths size
    // columns 1 to 5.
    for (int column = 1; column <= widths.size(); ++column)
        header->resizeSection(column, widths.at(column - 1));

    t.prevButton = new QToolButton(page);
    t.prevButton->setObjectName(QStringLiteral("prevPage"));
    t.prevButton->setIcon(QIcon(QStringLiteral(":/icon/prev.png")));
    t.prevButton->setToolTip(tr("Previous Page"));
    // The page starts at 1, so there is nothing before it.
    t.prevButton->setEnabled(false);
    t.pageLabel = new QLabel(QStringLiteral("1"), page);
    t.pageLabel->setObjectName(QStringLiteral("pageLabel"));
    t.nextButton = new QToolButton(page);
    t.nextButton->setObjectName(QStringLiteral("nextPage"));
    t.nextButton->setIcon(QIcon(QStringLiteral(":/icon/next.png")));
    t.nextButton->setToolTip(tr("Next Page"));

    auto* paging = new QHBoxLayout;
    paging->addStretch();
    paging->addWidget(t.prevButton);
    paging->addWidget(t.pageLabel);
    paging->addWidget(t.nextButton);

    auto* left = new QVBoxLayout;
    left->addWidget(t.view, 1);
    left->addLayout(paging);

    auto* operation = new QGroupBox(tr("Operation"), page);
    auto* upload = operationButton(QStringLiteral(":/icon/upload.png"), tr("Upload"),
                                   QStringLiteral("upload"), operation);
    auto* save = operationButton(QStringLiteral(":/icon/save.png"), tr("Save"), QStringLiteral("save"), operation);
    auto* line = new QFrame(operation);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* clear = operationButton(QStringLiteral(":/icon/clear.png"), tr("CLR RPT"),
                                  QStringLiteral("clear"), operation);
    auto* buttons = new QVBoxLayout(operation);
    buttons->addWidget(upload);
    buttons->addWidget(save);
    buttons->addWidget(line);
    buttons->addWidget(clear);

    auto* right = new QVBoxLayout;
    right->addWidget(operation);
    right->addStretch();

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Each lambda captures its type, so one set of slots serves all four tabs. Clear takes no type
    // because it wipes every category on the device.
    connect(upload, &QPushButton::clicked, this, [this, type] { onUploadReport(type); });
    connect(save, &QPushButton::clicked, this, [this, type] { onSaveReport(type); });
    connect(t.prevButton, &QToolButton::clicked, this, [this, type] { onPrevReport(type); });
    connect(t.nextButton, &QToolButton::clicked, this, [this, type] { onNextReport(type); });
    connect(clear, &QPushButton::clicked, this, &ReportViewWidget::onClearReport);
    return page;
}

// connectSignals runs on every call, and Qt::UniqueConnection keeps a repeated dispatcher from
// delivering each answer twice.
void ReportViewWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                     IEC103MessageDispatcher* dispatcher)
{
    m_connectionManager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
    connectSignals();
}

// Only stores the flag. The busy display is not touched here.
void ReportViewWidget::setConnected(bool connected)
{
    m_connected = connected;
}

// Returns null for a type outside Trip..Operation, just as currentPage returns 0.
QTableView* ReportViewWidget::tableView(Report::ReportType type) const
{
    return isReportType(type) ? tab(type).view : nullptr;
}

int ReportViewWidget::currentPage(Report::ReportType type) const
{
    return isReportType(type) ? tab(type).page : 0;
}

// Does nothing until a dispatcher has been set.
void ReportViewWidget::connectSignals()
{
    if (!m_dispatcher)
        return;
    connect(m_dispatcher, &IEC103MessageDispatcher::reportCheckPageReady, this,
            &ReportViewWidget::onReportCheckPageReady, Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::reportReady, this, &ReportViewWidget::onReportReady,
            Qt::UniqueConnection);
    connect(m_dispatcher, &IEC103MessageDispatcher::reportClearAllReady, this,
            &ReportViewWidget::onReportClearAllReady, Qt::UniqueConnection);
}

// Shows the warning when there is no link and returns the flag either way, so callers can simply
// bail out on false.
bool ReportViewWidget::isConnectedOrWarn()
{
    if (!m_connected)
        runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
                   QStringLiteral(":/icon/warning.png"), 10);
    return m_connected;
}

bool ReportViewWidget::checkUser(const QString& code)
{
    return runCodePrompt(this, code);
}

// When there is no manager, or the QPointer has gone null because it was deleted, the frame is
// dropped without notice.
void ReportViewWidget::send(const QByteArray& frame)
{
    if (m_connectionManager)
        m_connectionManager->sendData(m_connectionId, frame);
}

void ReportViewWidget::clearAllTable()
{
    for (ReportTab& t : m_tabs)
        t.model->clear();
}

void ReportViewWidget::clearReportTable(Report::ReportType type)
{
    if (isReportType(type))
        tab(type).model->clear();
}

// Refreshes the controls of all four tabs, not just the one that changed. Next is only ever
// disabled here; onReportReady is what enables it again.
void ReportViewWidget::updatePageControls()
{
    for (ReportTab& t : m_tabs) {
        t.pageLabel->setText(QString::number(t.page));
        t.prevButton->setEnabled(t.page != 1);
        // No page lies past the last index byte.
        if (t.page >= kLastPage)
            t.nextButton->setEnabled(false);
    }
}

// The page index is zero-based: page 1 goes out as 0, and page 256 goes out as 255, the largest
// value a uchar holds.
void ReportViewWidget::requestPage(Report::ReportType type, uchar pageIndex)
{
    if (!m_dispatcher)
        return;
    send(m_dispatcher->buildReportPageSelectCommand(uchar(type), pageIndex));
    emit loading(tr("Uploading..."), kBusyTimeoutMs);
}

// An upload always restarts at page 1, and the table is cleared before the answer arrives.
void ReportViewWidget::onUploadReport(Report::ReportType type)
{
    if (!isReportType(type) || !isConnectedOrWarn())
        return;
    qDebug() << "Uploading report" << typeName(type);
    tab(type).page = 1;
    updatePageControls();
    clearReportTable(type);
    requestPage(type, 0);
}

// The page number is raised first and its zero-based index is then sent. For example, page 3
// becomes 4 and index 3 is requested.
void ReportViewWidget::onNextReport(Report::ReportType type)
{
    if (!isReportType(type) || tab(type).page >= kLastPage || !isConnectedOrWarn())
        return;
    qDebug() << "Next page, report" << typeName(type);
    clearReportTable(type);
    ++tab(type).page;
    updatePageControls();
    requestPage(type, uchar(tab(type).page - 1));
}

void ReportViewWidget::onPrevReport(Report::ReportType type)
{
    if (!isReportType(type) || tab(type).page <= 1 || !isConnectedOrWarn())
        return;
    qDebug() << "Previous page, report" << typeName(type);
    clearReportTable(type);
    --tab(type).page;
    updatePageControls();
    requestPage(type, uchar(tab(type).page - 1));
}

// This is the second step of a page read: once the device acknowledges the page selection, the
// page itself is requested.
void ReportViewWidget::onReportCheckPageReady()
{
    if (m_dispatcher)
        send(m_dispatcher->buildReadReportPageRequest());
}

// A full page of kPageSize entries means there may be a next page, while a short page is taken as
// the last one. For example, 100 entries on page 2 enable Next, and 37 entries disable it. An
// empty page leaves the table empty, since it was cleared before the request.
void ReportViewWidget::onReportReady(uchar type, QStringList nameIdx, QStringList status, QStringList absoluteTime,
                                     QStringList relativeTime, QStringList phases, QStringList values,
                                     QStringList units)
{
    if (isReportType(type)) {
        ReportTab& t = tab(Report::ReportType(type));
        t.nextButton->setEnabled(nameIdx.size() >= kPageSize && t.page < kLastPage);
    }
    if (nameIdx.isEmpty()) {
        runMessage(tr("RECORDS"), tr("There is no data on the current page"), QStringLiteral(":/icon/check.png"), 5);
        emit doneLoading();
        return;
    }
    // An answer for no known type changes no table.
    if (isReportType(type)) {
        ReportTab& t = tab(Report::ReportType(type));
        t.model->setGroup(reportGroup(Report::ReportType(type), nameIdx, status, absoluteTime, relativeTime, phases,
                                      values, units),
                          t.page);
        // Once data is shown, every column switches to interactive sizing, which also drops the
        // stretch on column 0.
        t.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        t.view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    emit doneLoading();
}

// One report per entry number, the other lists read alongside; a text that
// is missing counts as empty.
ReportGroup ReportViewWidget::reportGroup(Report::ReportType type, const QStringList& nameIdx,
                                          const QStringList& status, const QStringList& absoluteTime,
                                          const QStringList& relativeTime, const QStringList& phases,
                                          const QStringList& values, const QStringList& units)
{
    // The ioa is the position on the page, not the entry number. An entry beyond G_recordConfigs
    // gets an empty description. A missing text parses as 0, which makes the status "disappeared"
    // and the values zero. A time that fails to parse leaves the absolute time unset.
    ReportGroup group;
    for (int i = 0; i < nameIdx.size(); ++i) {
        const uint entry = nameIdx.at(i).toUInt();
        Report report;
        report.setDesc(entry < uint(G_recordConfigs.size()) ? G_recordConfigs.at(int(entry)).name : QString());
        report.setType(type);
        report.setIoa(i);
        QDate date;
        QTime time;
        // The device's wall clock: no time zone of this PC applies.
        if (parseDeviceTime(absoluteTime.value(i), &date, &time))
            report.setAbsTime(QDateTime(date, time, Qt::UTC));
        report.setRelTime(relativeTime.value(i).toFloat());
        report.setOccurred(status.value(i).toUInt() != 0);
        report.setVal(values.value(i).toDouble());
        report.setPhase(phases.value(i));
        report.setUnit(units.value(i));
        group.append(report);
    }
    return group;
}

// The checks run in order: password, then the link, then the confirmation. Only an accepted
// confirmation sends the clear command.
void ReportViewWidget::onClearReport()
{
    if (!checkUser(SettingsManager::password()) || !isConnectedOrWarn())
        return;
    const int answer =
        runMessage(tr("CLR RPT"),
                   tr("Do you want to clear all category event reports? (including trip report, supervising "
                      "report, SOE report, operation record)"),
                   QStringLiteral(":/icon/about.png"), 10);
    if (answer != QDialog::Accepted || !m_dispatcher)
        return;
    qDebug() << "Clearing all reports.";
    send(m_dispatcher->buildClearReportsCommand());
    emit loading(tr("Clearing..."), kBusyTimeoutMs);
}

void ReportViewWidget::onReportClearAllReady(bool success)
{
    emit doneLoading();
    if (success) {
        emit updateStatusMessage(tr("Clear Successful."));
        runMessage(tr("CLR RPT"), tr("Clear Successful."), QStringLiteral(":/icon/success.png"), 3);
    } else {
        emit updateStatusMessage(tr("Clear Failed."));
        runMessage(tr("CLR RPT"), tr("Clear Failed."), QStringLiteral(":/icon/failure.png"), 10);
    }
}

// The file prefix comes from the current tab's label, not from type. Column 1 is exported with the
// Occurred and Disappeared texts, and Operation passes -1 because it has no status column.
void ReportViewWidget::onSaveReport(Report::ReportType type)
{
    if (!isReportType(type))
        return;
    qDebug() << "Saving report" << typeName(type);
    const QString prefix = m_tabWidget->tabText(m_tabWidget->currentIndex());
    const QString path =
        askSaveFileName(this, tr("Save Excel File"), makeDataFilePath(prefix), tr("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    const bool withStatus = type != Report::Operation;
    const bool saved = exportTableToXlsx(tab(type).view, path, {}, prefix, deviceModel(), withStatus ? 1 : -1,
                                         withStatus ? tr("Occurred") : QString(),
                                         withStatus ? tr("Disappeared") : QString());
    showSaveResult(saved, path, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("Failed to save the file. Please check if the file is currently open or in use."));
}
