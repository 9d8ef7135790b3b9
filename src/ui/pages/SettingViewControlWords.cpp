/*
 * Edits control-word settings through check-table dialogs. Each setting of a control-word unit
 * holds a 16-bit word, and each set bit is shown as a checked cell. Column-layout kinds (BO, LED,
 * FUNC, COMM) give each sheet column n consecutive words, where n is the row-caption count rounded
 * up to a multiple of 16 and divided by 16. BI gives each row one word in an exclusive-choice
 * model. Single-row and summary editors take their captions from the extended headers. A trailing
 * "[hex]" on a caption marks which cells can be checked. On accept, each editor writes its words
 * back through writeWord into the new-value column.
 */
#include "SettingViewWidget.h"

#include "BIControlWordDialog.h"
#include "CheckTableModel.h"
#include "CheckTableView.h"
#include "CommonControlWordDialog.h"
#include "DeviceTemplates.h"
#include "ExclusiveCheckTableModel.h"
#include "LEDDelegate.h"
#include "NumberConversion.h"
#include "PageHelpers.h"
#include "SettingsGroupModel.h"

#include <QDebug>
#include <QHeaderView>
#include <QRegularExpression>

// The control-word editors. Every editor addresses the rows of its kind in
// table order: when they lie together that is the plain arithmetic from the
// first row, and a row of another kind in between is never written.

namespace {

// Matches a caption ending in "[hex digits]" and captures the digits. The pattern is built once
// and reused.
const QRegularExpression& maskPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[([0-9A-Fa-f]+)\\]$"));
    return pattern;
}

// Matches a trailing tag made of letters, such as a colour name in brackets.
const QRegularExpression& colourPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[([a-zA-Z]+)\\]$"));
    return pattern;
}

// Bit k set in the value puts k in the set. For example, "0005" gives {0, 2}. Text that does not
// parse, including values too wide for 64 bits, gives an empty set.
QSet<int> hexToBitSet(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    QSet<int> bits;
    if (!ok)
        return bits;
    for (int k = 0; k < 64; ++k) {
        if (value >> k & 1)
            bits.insert(k);
    }
    return bits;
}

// Maps a caption's index to the bits of its "[hex]" suffix. For example, "Trip [3]" at index 2
// gives {2: {0, 1}}. Captions without a suffix are left out of the hash rather than given an empty
// set.
QHash<int, QSet<int>> bracketHexBitSets(const QStringList& captions)
{
    QHash<int, QSet<int>> sets;
    for (int i = 0; i < captions.size(); ++i) {
        const QRegularExpressionMatch match = maskPattern().match(captions.at(i));
        if (match.hasMatch() && !match.captured(1).isEmpty())
            sets.insert(i, hexToBitSet(match.captured(1)));
    }
    return sets;
}

// Produces big-endian hex padded to an even number of bytes, so the result splits into whole
// 4-digit words. For example, {0, 17}: the largest bit 17 needs 3 bytes, rounded up to 4, giving
// "00020001". An empty set gives "0000", and negative bits are skipped.
QString bitSetToHex(const QSet<int>& bits)
{
    if (bits.isEmpty())
        return QStringLiteral("0000");
    int largest = 0;
    for (int bit : bits)
        largest = qMax(largest, bit);
    // This is the byte count needed for bits 0 through largest. Largest 7 needs 1 byte; largest 8
    // needs 2.
    int byteCount = (largest + 8) / 8;
    byteCount += byteCount % 2;
    QVector<uchar> bytes(byteCount, 0);
    for (int bit : bits) {
        if (bit >= 0)
            bytes[bit / 8] = uchar(bytes[bit / 8] | 1 << (bit % 8));
    }
    QString text;
    for (int i = byteCount - 1; i >= 0; --i)
        text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// Removes the mask suffix so the dialog shows bare captions.
QStringList stripHexSuffix(const QStringList& captions)
{
    QStringList stripped;
    for (const QString& caption : captions)
        stripped << QString(caption).remove(maskPattern()).trimmed();
    return stripped;
}

// Pads or cuts the hex to 4n digits, keeping the low end. Prepending puts the lowest word first.
// For example, "00020001" with n=2 gives ["0001", "0002"]; with n=1 it gives ["0001"], and the
// high word is dropped.
QStringList splitHexWords(const QString& hex, int n)
{
    if (n < 1)
        return {};
    const int digits = 4 * n;
    const QString text = hex.size() < digits ? hex.rightJustified(digits, QLatin1Char('0')) : hex.right(digits);
    QStringList words;
    for (int i = 0; i < digits; i += 4)
        words.prepend(text.mid(i, 4));
    return words;
}

// Renders the value as hex with at least 4 digits, in the form hexToBitSet reads.
QString wordText(int word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0'));
}

int wordOf(const Setting& setting)
{
    return NumberConversion::toInt(setting.value());
}

} // namespace

// Stores an edited word in the row's new-value cell through the model's edit role.
void SettingViewWidget::writeWord(int row, int word)
{
    model->setData(model->index(row, SettingsGroupModel::NewValueColumn), QVariant(word), Qt::EditRole);
}

// Reads from the modified values. The position in rows picks the sheet column (position / n) and
// the word within it (position % n). Bit k of word j becomes row j*16+k. For example, with n=2,
// bit 3 at position 1 marks row 19 of column 0. Returns empty when the unit has no rows or no row
// captions.
QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForColumn(const QString& unit)
{
    QHash<int, QSet<int>> checked;
    const QVector<int> rows = getSettingRowsForUnit(unit);
    if (rows.isEmpty())
        return checked;
    const int n = getControlWordCountForColumn(unit);
    if (n < 1)
        return checked;
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    for (int position = 0; position < rows.size(); ++position) {
        const int column = position / n;
        const int word = position % n;
        QSet<int>& set = checked[column];
        for (int k : hexToBitSet(wordText(wordOf(settings.at(rows.at(position))))))
            set.insert(word * 16 + k);
    }
    return checked;
}

// Keys are positions in rows, not row numbers, and rows outside the settings list are skipped.
QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForRow(const QVector<int>& rows)
{
    QHash<int, QSet<int>> checked;
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    for (int i = 0; i < rows.size(); ++i) {
        const int row = rows.at(i);
        if (row >= 0 && row < settings.size())
            checked.insert(i, hexToBitSet(wordText(wordOf(settings.at(row)))));
    }
    return checked;
}

int SettingViewWidget::getControlWordColumnCount(const QString& unit)
{
    return G_controlWordColumnHeaders.contains(unit) ? G_controlWordColumnHeaders[unit].size() : 0;
}

// The number of words per sheet column is the row-caption count divided by 16, rounded up. 16
// captions give 1 word and 17 give 2. An unknown unit gives 0.
int SettingViewWidget::getControlWordCountForColumn(const QString& unit)
{
    return G_controlWordRowHeaders.contains(unit) ? (G_controlWordRowHeaders[unit].size() - 1) / 16 + 1 : 0;
}

int SettingViewWidget::getControlWordRowCount(const QString& unit)
{
    return G_controlWordRowHeaders.contains(unit) ? G_controlWordRowHeaders[unit].size() : 0;
}

int SettingViewWidget::getControlWordCountForRow(const QString& unit)
{
    // The same rounding applied to the column captions: the number of words one BI row would need.
    return G_controlWordColumnHeaders.contains(unit) ? (G_controlWordColumnHeaders[unit].size() - 1) / 16 + 1 : 0;
}

// The unit must have exactly one setting per word per column. For example, 20 row captions (2
// words) by 8 columns need 16 settings. A mismatch shows an error.
bool SettingViewWidget::isControlWordCountMatch(const QString& unit, int settingCount)
{
    const int columns = getControlWordColumnCount(unit);
    const int words = getControlWordCountForColumn(unit);
    qDebug() << "Column Count" << columns << "Control Word Count" << words;
    if (settingCount == words * columns)
        return true;
    runMessage(tr("Error"), tr("The number of control words does not match."), QStringLiteral(":/icon/failure.png"),
               10);
    return false;
}

// The BI editor keeps one word per row, so a sheet of more than 16 columns
// fits no count of settings.
bool SettingViewWidget::isControlWordCountMatchForBI(const QString& unit, int settingCount)
{
    const int rows = getControlWordRowCount(unit);
    const int words = getControlWordCountForRow(unit);
    qDebug() << "Row Count" << rows << "Control Word Count" << words;
    // For example, 10 row captions by 12 column captions need exactly 10 BI settings.
    if (words == 1 && settingCount == words * rows)
        return true;
    runMessage(tr("Error"), tr("The number of control words does not match."), QStringLiteral(":/icon/failure.png"),
               10);
    return false;
}

// Dispatches on the clicked row's unit as read from the unmodified settings. The whole-kind
// editors ignore row. An "LED" unit other than the exact "LED" or "LED1" falls through to
// onControlWord.
void SettingViewWidget::onClickNewValueAtRow(int row)
{
    qDebug() << "Bitmask button clicked at row:" << row;
    const QList<Setting> settings = model->settingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const QString unit = settings.at(row).unit();
    if (unit == QLatin1String("BI"))
        onBI();
    else if (unit == QLatin1String("BO"))
        onBO();
    else if (unit == QLatin1String("LED"))
        onLED();
    else if (unit == QLatin1String("FUNC"))
        onFUNC();
    else if (unit == QLatin1String("COMM"))
        onCOMM();
    else if (unit == QLatin1String("LED1"))
        onLED1(row);
    else
        onControlWord(row);
}

// Edits one setting as a one-row matrix. Units starting with "LED" that reach this point open the
// summary editor for every row of that unit instead.
void SettingViewWidget::onControlWord(int row)
{
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting setting = settings.at(row);
    const QString unit = setting.unit();
    if (unit.startsWith(QLatin1String("LED"))) {
        onControlWordInSummaryTable(unit);
        return;
    }
    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* matrix = new CheckTableModel(&dialog);
    const QStringList columns = G_controlWordColumnHeadersForExtended[unit];
    matrix->setHeaders(columns, {setting.desc()});
    matrix->setTableSize(1, columns.size());
    matrix->setRowValue(0, wordOf(setting));
    dialog.setModel(matrix, 1);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
    dialog.resize(1200, 160);
    if (dialog.exec() == QDialog::Accepted)
        writeWord(row, matrix->rowValue(0));
}

// One matrix row per setting of the unit. There is no count check, and on accept every row is
// written back, changed or not.
void SettingViewWidget::onControlWordInSummaryTable(const QString& unit)
{
    qDebug() << "Control Word Type:" << unit;
    const QVector<int> rows = getSettingRowsForUnit(unit);
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-comm.png")));
    dialog.setWindowTitle(tr("Control Word"));
    auto* matrix = new CheckTableModel(&dialog);
    const QStringList columns = G_controlWordColumnHeadersForExtended[unit];
    matrix->setHeaders(columns, getSettingRowsName(rows));
    matrix->setTableSize(rows.size(), columns.size());
    for (int i = 0; i < rows.size(); ++i)
        matrix->setRowValue(i, wordOf(settings.at(rows.at(i))));
    dialog.setModel(matrix, 1);
    dialog.resize(1200, 800);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int j = 0; j < rows.size(); ++j)
        writeWord(rows.at(j), matrix->rowValue(j));
}

// The colour tag is stripped from each caption and also picks that column's delegate. A tag
// containing a lowercase 'y' selects the yellow delegate; any other tag, or none, keeps the
// delegate at its default colour.
void SettingViewWidget::onLED1(int row)
{
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    if (row < 0 || row >= settings.size())
        return;
    const Setting setting = settings.at(row);
    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/word-led.png")));
    dialog.setWindowTitle(tr("LED Control Word"));
    auto* matrix = new CheckTableModel(&dialog);
    const QStringList raw = G_controlWordColumnHeadersForExtended[setting.unit()];
    QStringList captions;
    for (const QString& caption : raw)
        captions << QString(caption).remove(colourPattern()).trimmed();
    matrix->setHeaders(captions, {setting.desc()});
    matrix->setTableSize(1, captions.size());
    matrix->setRowValue(0, wordOf(setting));
    dialog.setModel(matrix, 1);
    CheckTableView* view = dialog.view();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setMinimumSectionSize(80);

    auto* green = new LEDDelegate(view);
    green->setMode(1);
    auto* yellow = new LEDDelegate(view);
    yellow->setMode(1);
    yellow->setOnColor(Qt::yellow, tr("Yellow"));
    for (int i = 0; i < raw.size(); ++i) {
        const QRegularExpressionMatch match = colourPattern().match(raw.at(i));
        const QString colour = match.hasMatch() ? match.captured(1) : QString();
        view->setItemDelegateForColumn(i, colour.contains(QLatin1Char('y')) ? yellow : green);
    }
    dialog.resize(1200, 160);
    if (dialog.exec() == QDialog::Accepted)
        writeWord(row, matrix->rowValue(0));
}

void SettingViewWidget::onBO()
{
    editColumnLayout(QStringLiteral("BO"), QStringLiteral(":/icon/word-bo.png"), tr("BO Control Word"));
}

void SettingViewWidget::onLED()
{
    editColumnLayout(QStringLiteral("LED"), QStringLiteral(":/icon/word-led.png"), tr("LED Control Word"));
}

void SettingViewWidget::onFUNC()
{
    editColumnLayout(QStringLiteral("FUNC"), QStringLiteral(":/icon/word-func.png"), tr("FUNC Control Word"));
}

void SettingViewWidget::onCOMM()
{
    editColumnLayout(QStringLiteral("COMM"), QStringLiteral(":/icon/word-comm.png"), tr("COMM Control Word"));
}

// Builds a row-by-column sheet. A column's "[hex]" suffix enables only the rows whose bits it
// sets, while a column with no suffix gets no enabled-rows call at all. The checked cells come
// from the modified values.
void SettingViewWidget::editColumnLayout(const QString& kind, const QString& icon, const QString& caption)
{
    qDebug() << "Control Word Type:" << kind;
    const QVector<int> rows = getSettingRowsForUnit(kind);
    if (rows.isEmpty() || !isControlWordCountMatch(kind, rows.size()))
        return;

    CommonControlWordDialog dialog;
    dialog.setWindowIcon(QIcon(icon));
    dialog.setWindowTitle(caption);
    auto* matrix = new CheckTableModel(&dialog);
    const QStringList columns = G_controlWordColumnHeaders[kind];
    const QStringList rowCaptions = G_controlWordRowHeaders[kind];
    matrix->setHeaders(stripHexSuffix(columns), rowCaptions);
    matrix->setTableSize(rowCaptions.size(), columns.size());
    const QHash<int, QSet<int>> masks = bracketHexBitSets(columns);
    for (auto it = masks.constBegin(); it != masks.constEnd(); ++it) {
        QVector<int> enabled;
        for (int row : it.value())
            enabled << row;
        matrix->setColumnEnabledRows(it.key(), enabled);
    }
    const QHash<int, QSet<int>> checked = getCheckedCellIndexForColumn(kind);
    for (auto it = checked.constBegin(); it != checked.constEnd(); ++it)
        matrix->setColumnCheckedRows(it.key(), it.value());

    dialog.setModel(matrix, 0);
    CheckTableView* view = dialog.view();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // For LED, row 0 is drawn with the LED delegate.
    if (kind == QLatin1String("LED")) {
        view->horizontalHeader()->setMinimumSectionSize(80);
        view->setItemDelegateForRow(0, new LEDDelegate(view));
    }
    dialog.resize(800, 600);
    // Uses the same word count that isControlWordCountMatch checked.
    const int n = getControlWordCountForColumn(kind);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each column's checked rows become n words, lowest word first, written to positions column*n
    // through column*n+n-1. For example, with n=2, column 1 with rows {0, 17} checked gives
    // "00020001", so rows.at(2) gets 1 and rows.at(3) gets 2.
    for (int column = 0; column < matrix->columnCount(); ++column) {
        const QStringList words = splitHexWords(bitSetToHex(matrix->checkedRowsInColumn(column)), n);
        for (int j = 0; j < n; ++j) {
            const int position = column * n + j;
            if (position >= rows.size())
                break;
            const int word = j < words.size() ? int(words.at(j).toUInt(nullptr, 16)) : 0;
            writeWord(rows.at(position), word);
        }
    }
}

// One word per row in an exclusive model. Each row's "[hex]" suffix sets its allowed columns. Rows
// beyond either the captions or the settings are neither loaded nor written.
void SettingViewWidget::onBI()
{
    qDebug() << "Control Word Type:" << "BI";
    const QVector<int> rows = getSettingRowsForUnit(QStringLiteral("BI"));
    if (rows.isEmpty() || !isControlWordCountMatchForBI(QStringLiteral("BI"), rows.size()))
        return;

    BIControlWordDialog dialog;
    dialog.setConnection(connectionManager, connectionId, dispatcher);
    auto* matrix = new ExclusiveCheckTableModel(&dialog);
    const QStringList rowCaptions = G_controlWordRowHeaders[QStringLiteral("BI")];
    const QStringList columns = G_controlWordColumnHeaders[QStringLiteral("BI")];
    matrix->setHeaders(columns, stripHexSuffix(rowCaptions));
    matrix->setTableSize(rowCaptions.size(), columns.size());
    matrix->setAllowedColumns(bracketHexBitSets(rowCaptions));
    const QList<Setting> settings = model->modifiedSettingsGroup().settings();
    for (int i = 0; i < rowCaptions.size() && i < rows.size(); ++i)
        matrix->setRowValue(i, wordOf(settings.at(rows.at(i))));
    dialog.setModel(matrix);
    dialog.view()->verticalHeader()->setMinimumSectionSize(50);
    dialog.resize(800, 600);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int j = 0; j < matrix->rowCount() && j < rows.size(); ++j)
        writeWord(rows.at(j), matrix->rowValue(j));
}
