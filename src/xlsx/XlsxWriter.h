#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes a new .xlsx workbook of one worksheet through libxlsxwriter. Every
// cell gets the one cell format of the workbook (font name only, the rest
// the library's defaults).
//
// Nothing reaches the file that Excel would refuse: the sheet name is made
// valid, texts lose the characters XML cannot carry and are cut at Excel's
// cell limit, column widths are clamped. The workbook is built in a
// temporary folder and only save() puts it in place, through a temporary
// name and a rename, so a failed save leaves an earlier file whole.
class XlsxWriter
{
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxSheetNameLength = 31;
    static constexpr int kMaxTextLength = 32767;
    static constexpr double kMaxColumnWidth = 255.0;

    // The sheet's name is made valid (see validSheetName).
    explicit XlsxWriter(const QString& sheetName, const QString& fontName = QStringLiteral("Arial"));
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // False when the workbook could not be created; every call then fails.
    bool isValid() const { return m_sheet != nullptr; }
    QString sheetName() const { return m_sheetName; }

    // Rows and columns from 1, as XlsxReader counts them. Each returns false
    // when the cell is outside the sheet or the library refused the write.
    bool writeText(int row, int column, const QString& text);
    bool writeNumber(int row, int column, double value);
    bool writeBoolean(int row, int column, bool value);
    // Numbers as numeric cells (a number that is not finite as its text),
    // booleans as boolean cells, everything else as its text.
    bool write(int row, int column, const QVariant& value);
    // Width in the worksheet's character units, clamped to 0..255.
    bool setColumnWidth(int column, double width);

    // Writes the workbook to path, replacing an earlier file only when the
    // whole workbook was written. One save per writer; a failed write or a
    // failed cell before it makes the result false.
    bool save(const QString& path);

    static QString validSheetName(const QString& name);
    // The text without the characters XML 1.0 cannot carry.
    static QString xmlText(const QString& text);

private:
    bool isInSheet(int row, int column) const;
    bool check(int error);

    QTemporaryDir m_folder;
    QByteArray m_folderBytes; // the library keeps the pointer
    QString m_sheetName;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_format = nullptr;
    bool m_failed = false;
    bool m_closed = false;
};
