/*
 * Writes the page's table to a workbook and reads New Values back from one. Save refuses while any
 * New Value is modified and scrolls to the first one; otherwise it exports the table to a file the
 * user picks. Open reads name, value, unit and precision from each workbook row, starting at row
 * 3. The names must equal the table's names row for row. Each value text then becomes a New Value
 * according to the row's setting kind, and a text that names no number is marked invalid.
 */
#include "SettingViewWidget.h"

#include "DeviceState.h"
#include "FileHelpers.h"
#include "PageHelpers.h"
#include "SaveFileDialog.h"
#include "SettingsGroupModel.h"
#include "TableExport.h"
#include "XlsxReader.h"

#include <QDebug>
#include <QFileDialog>
#include <QTableView>

#include <cmath>

// Save and Open: the table as a workbook, and New Values read back from one.

namespace {

// One data row of the workbook, as text from columns 1 to 4; value is normalized by precision
// before it is parsed.
struct WorkbookRow
{
    QString name;
    QString value;
    QString unit;
    QString precision;
};

QString cellText(const XlsxReader& workbook, int row, int column)
{
    return workbook.read(row, column).toString();
}

// True only when the workbook names equal the model's Name column in count and in order; two empty
// lists match.
bool settingNamesMatch(const QStringList& names, QAbstractItemModel* model)
{
    if (model->rowCount() != names.size())
        return false;
    for (int row = 0; row < names.size(); ++row) {
        if (model->index(row, SettingsGroupModel::NameColumn).data(Qt::DisplayRole).toString() != names.at(row))
            return false;
    }
    return true;
}

// The New Value a value text stands for by the row's kind; an invalid
// QVariant when the text names no finite number.
QVariant newValueOf(const Setting& setting, const QString& text)
{
    bool ok = false;
    double value = 0;
    switch (setting.type()) {
    case Setting::Bitmask:
        // Bitmask text is read as hex, so "1F" gives 31.
        value = double(text.trimmed().toUInt(&ok, 16));
        break;
    case Setting::EnumType:
        // Enum text is read up to the first colon as a decimal number, so "3: Trip" gives 3 and
        // "Trip" fails.
        value = double(text.section(QLatin1Char(':'), 0, 0).trimmed().toUInt(&ok, 10));
        break;
    default:
        value = text.toDouble(&ok);
        break;
    }
    if (!ok || !std::isfinite(value))
        return {};
    return value;
}

} // namespace

void SettingViewWidget::onSave()
{
    // Any modified New Value blocks Save, and the view scrolls to it so the user can see which row
    // is meant.
    const QModelIndex modified = model->firstModifiedIndex();
    if (modified.isValid()) {
        qDebug() << "First modified at row:" << modified.row();
        tableView->scrollTo(modified);
        runMessage(tr("Save"), tr("The new settings have been modified. Please download them before saving."),
                   QStringLiteral(":/icon/failure.png"), 10);
        return;
    }
    qDebug() << "All values are identical.";
    qDebug() << "Saving settings to Excel file.";
    const QString fileName =
        askSaveFileName(this, tr("Save Excel File"), makeDataFilePath(title), tr("Excel Files (*.xlsx)"));
    if (fileName.isEmpty())
        return;
    const bool saved = exportTableToXlsx(tableView, fileName, {SettingsGroupModel::NewValueColumn}, title,
                                         deviceModel(), -1, QString(), QString());
    showSaveResult(saved, fileName, tr("Save"),
                   tr("The file was saved successfully. Do you want to open the folder containing the file?"),
                   tr("Failed to save the file. Please check if the file is currently open or in use."));
}

void SettingViewWidget::onOpen()
{
    qDebug() << "Open setting Excel file.";
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Open Excel File"), dataDirPath(), tr("Excel Files (*.xlsx)"));
    if (fileName.isEmpty())
        return;
    XlsxReader workbook;
    if (!workbook.open(fileName)) {
        qWarning() << "Failed to load the Excel file.";
        runMessage(tr("Open"), tr("Failed to open the file. Please check if the file is currently open or in use."),
                   QStringLiteral(":/icon/failure.png"), 10);
        return;
    }

    QList<WorkbookRow> rows;
    // Data starts at row 3 and ends at the first row whose name cell is empty, or at kMaxRows.
    for (int row = 3; row <= XlsxReader::kMaxRows; ++row) {
        WorkbookRow entry;
        entry.name = cellText(workbook, row, 1);
        if (entry.name.isEmpty())
            break;
        entry.value = cellText(workbook, row, 2);
        entry.unit = cellText(workbook, row, 3);
        entry.precision = cellText(workbook, row, 4);
        // Precision "1" rows lose every comma and dot, so "1,200" becomes "1200"; other rows take
        // a comma as the decimal mark, so "0,5" becomes "0.5".
        if (entry.precision == QLatin1String("1"))
            entry.value.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        else
            entry.value.replace(QLatin1Char(','), QLatin1Char('.'));
        rows << entry;
    }

    QStringList names;
    for (const WorkbookRow& row : qAsConst(rows))
        names << row.name;
    if (!settingNamesMatch(names, model)) {
        runMessage(tr("Open"), tr("Setting names do not match."), QStringLiteral(":/icon/failure.png"), 10);
        return;
    }

    // A text that names no number stays as it is: the cell turns red and
    // Download refuses it.
    const QList<Setting> settings = model->settingsGroup().settings();
    QModelIndex firstInvalid;
    // The names matched, so rows has the model's row count; the settings list may still be
    // shorter, and the loop stops at the smallest of the three.
    for (int row = 0; row < model->rowCount() && row < settings.size() && row < rows.size(); ++row) {
        const QModelIndex cell = model->index(row, SettingsGroupModel::NewValueColumn);
        const QVariant value = newValueOf(settings.at(row), rows.at(row).value);
        if (value.isValid()) {
            model->setData(cell, value, Qt::EditRole);
            continue;
        }
        // The raw text stays in the cell; only the first invalid cell is remembered for the
        // report.
        model->setData(cell, QVariant::fromValue(InvalidNewValue{rows.at(row).value}), Qt::EditRole);
        if (!firstInvalid.isValid())
            firstInvalid = cell;
    }
    if (firstInvalid.isValid()) {
        // An invalid value ends Open here, and the success message is not shown.
        refuseInvalidNewValue(firstInvalid, tr("Open"));
        return;
    }
    // After the values are applied, the view scrolls to the first New Value that now differs, if
    // any.
    const QModelIndex modified = model->firstModifiedIndex();
    if (modified.isValid())
        tableView->scrollTo(modified);
    runMessage(tr("Open"), tr("Open success."), QStringLiteral(":/icon/success.png"), 3);
}
