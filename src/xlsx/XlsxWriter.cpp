/*
 * Builds a one-sheet .xlsx with libxlsxwriter inside a private temporary folder and copies the
 * finished file to its destination on save. The constructor creates the workbook, its one format
 * and its worksheet in that order, and the writer counts as valid only when the last of these
 * succeeds. Each write call cleans its input, turns the 1-based row and column into the library's
 * 0-based ones and passes the result through check(), which keeps a failure flag that never
 * resets. save() must come after all writes: it closes the workbook, which writes it into the
 * temporary folder, and every later call fails.
 */
#include "XlsxWriter.h"

#include "WholeFile.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cmath>

namespace {

// Fixed name of the built file inside the temporary folder; the constructor and save() both build
// its path from it.
const char* const kBuiltName = "workbook.xlsx";

// XML 1.0 characters in one UTF-16 unit: tab, line feed, carriage return and everything from 0x20
// up except 0xFFFE and 0xFFFF; xmlText decides on surrogates before calling this.
bool isXmlChar(ushort unit)
{
    return unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit != 0xFFFE && unit != 0xFFFF);
}

// At most length UTF-16 units, never half of a surrogate pair.
QString leftUnits(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    // Example: "ab" followed by one surrogate pair is 4 units; with length 3 the unit at index 2
    // is the high surrogate, so length becomes 2 and the result is "ab".
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// Strips every apostrophe at either end, not just one, so "''Q1'" becomes "Q1".
QString withoutApostrophesAtTheEnds(QString text)
{
    while (text.startsWith(QLatin1Char('\'')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\'')))
        text.chop(1);
    return text;
}

} // namespace

XlsxWriter::XlsxWriter(const QString& sheetName, const QString& fontName)
    : m_sheetName(validSheetName(sheetName))
{
    // Without the folder, m_sheet stays null and isValid() reports the writer as unusable.
    if (!m_folder.isValid())
        return;
    // The library's own temporary files go to the same folder, which the
    // destructor removes.
    m_folderBytes = QFile::encodeName(m_folder.path());
    lxw_workbook_options options = {};
    // The options keep a pointer into m_folderBytes, so that array must stay unchanged as long as
    // the workbook exists.
    options.tmpdir = m_folderBytes.data();
    const QByteArray built = QFile::encodeName(m_folder.filePath(QLatin1String(kBuiltName)));
    m_workbook = workbook_new_opt(built.constData(), &options);
    if (!m_workbook)
        return;
    m_format = workbook_add_format(m_workbook);
    if (!m_format)
        return;
    format_set_font_name(m_format, fontName.toUtf8().constData());
    // m_sheet is set last and isValid() tests only it, so it is non-null only when the folder, the
    // workbook and the format were all created.
    m_sheet = workbook_add_worksheet(m_workbook, m_sheetName.toUtf8().constData());
}

XlsxWriter::~XlsxWriter()
{
    // Closing is the library's only way to free the workbook; the file it
    // writes goes with the temporary folder.
    if (m_workbook && !m_closed)
        workbook_close(m_workbook);
}

bool XlsxWriter::isInSheet(int row, int column) const
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

// The failure flag is never reset, so one failed cell makes save() return false even if every
// later write succeeds.
bool XlsxWriter::check(int error)
{
    if (error == LXW_NO_ERROR)
        return true;
    m_failed = true;
    return false;
}

bool XlsxWriter::writeText(int row, int column, const QString& text)
{
    // A cell outside the sheet, a write after save() and a write on an invalid writer all fail
    // this way and also set the failure flag.
    if (!isValid() || m_closed || !isInSheet(row, column))
        return check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    // Characters XML cannot carry are removed before the text is cut, so the 32767-unit limit
    // applies to what is actually written; a 40000-unit text keeps its first 32767 units.
    const QByteArray utf8 = leftUnits(xmlText(text), kMaxTextLength).toUtf8();
    return check(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(),
                                        m_format));
}

bool XlsxWriter::writeNumber(int row, int column, double value)
{
    // An XML number cannot be NaN or infinite; Excel refuses a sheet with one.
    if (!std::isfinite(value))
        return writeText(row, column, QString::number(value));
    if (!isValid() || m_closed || !isInSheet(row, column))
        return check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return check(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, m_format));
}

bool XlsxWriter::writeBoolean(int row, int column, bool value)
{
    if (!isValid() || m_closed || !isInSheet(row, column))
        return check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return check(worksheet_write_boolean(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value ? 1 : 0,
                                         m_format));
}

bool XlsxWriter::write(int row, int column, const QVariant& value)
{
    // Every numeric type becomes a double-valued cell; any other type, including strings and
    // dates, goes through toString().
    switch (value.userType()) {
    case QMetaType::Bool:
        return writeBoolean(row, column, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return writeNumber(row, column, value.toDouble());
    default:
        return writeText(row, column, value.toString());
    }
}

bool XlsxWriter::setColumnWidth(int column, double width)
{
    if (!isValid() || m_closed || column < 1 || column > kMaxColumns)
        return check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    // The negated comparison also catches NaN, because every comparison with NaN is false; -3 and
    // NaN become 0, and 300 becomes 255 on the next line.
    if (!(width >= 0.0)) // also NaN
        width = 0.0;
    width = qMin(width, kMaxColumnWidth);
    return check(worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr));
}

bool XlsxWriter::save(const QString& path)
{
    if (!m_workbook || m_closed)
        return false;
    // The flag is set before closing, so the destructor never closes the workbook a second time,
    // even when this close fails.
    m_closed = true;
    const lxw_error closed = workbook_close(m_workbook);
    // Closing writes the built file; a failed close, an invalid writer or any earlier failed cell
    // all make save() return false without touching path.
    if (closed != LXW_NO_ERROR || !isValid() || m_failed)
        return false;

    QFile built(m_folder.filePath(QLatin1String(kBuiltName)));
    if (!built.open(QIODevice::ReadOnly))
        return false;
    return saveFileWhole(path, built);
}

QString XlsxWriter::validSheetName(const QString& name)
{
    // The steps: drop non-XML characters, replace the characters Excel forbids with '_', strip
    // apostrophes, cut to 31 units, then strip again, because the cut can leave an apostrophe at
    // the end. For example "'Q1/Q2'" becomes "Q1_Q2".
    QString valid = xmlText(name);
    for (QChar& c : valid) {
        switch (c.unicode()) {
        case ':':
        case '\\':
        case '/':
        case '?':
        case '*':
        case '[':
        case ']':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    valid = withoutApostrophesAtTheEnds(leftUnits(withoutApostrophesAtTheEnds(valid), kMaxSheetNameLength));
    if (valid.isEmpty())
        return QStringLiteral("Sheet1");
    // Reserved by Excel for its change history.
    if (valid.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        valid += QLatin1Char('_');
    return valid;
}

QString XlsxWriter::xmlText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate is kept only together with the low surrogate that follows it; a lone
        // surrogate of either kind, and control characters such as 0x01, are dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            clean += c;
        }
    }
    return clean;
}
