/*
 * Copies a view's model into a one-sheet workbook through XlsxWriter, column by column. Each kept
 * column takes the next sheet column, with its header in row 2, its rows from row 3, and a width
 * from its longest text; nothing reaches filePath until save.
 */
#include "TableExport.h"

#include "XlsxWriter.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 3;
constexpr int kWidthPerCharacter = 3;

} // namespace

bool exportTableToXlsx(QTableView* view, const QString& filePath, const QSet<int>& skippedColumns,
                       const QString& sheetName, const QString& subtitle, int boolColumn, const QString& trueText,
                       const QString& falseText)
{
    if (!view || !view->model())
        return false;
    const QAbstractItemModel* model = view->model();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // More rows than a sheet holds cannot be saved; no need to walk them.
    if (rows > XlsxWriter::kMaxRows - kFirstDataRow + 1)
        return false;

    XlsxWriter book(sheetName);
    if (!book.isValid())
        return false;
    book.writeText(kTitleRow, 1, sheetName);
    book.writeText(kTitleRow, 2, subtitle);

    // A failed write makes the save fail, so the results need no check here.
    int sheetColumn = 0;
    for (int column = 0; column < columns; ++column) {
        if (skippedColumns.contains(column))
            continue;
        // sheetColumn counts only kept columns, so with column 1 skipped, model column 2 lands in
        // sheet column 2.
        ++sheetColumn;
        const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        book.writeText(kHeaderRow, sheetColumn, header);
        int widest = header.size();
        for (int row = 0; row < rows; ++row) {
            const QVariant value = model->data(model->index(row, column), Qt::DisplayRole);
            QString text;
            if (column == boolColumn) {
                text = value.toBool() ? trueText : falseText;
                book.writeText(kFirstDataRow + row, sheetColumn, text);
            } else {
                text = value.toString();
                book.write(kFirstDataRow + row, sheetColumn, value);
            }
            widest = qMax(widest, text.size());
        }
        // The width is three per character of the widest text: a four-character header over values
        // of at most ten characters gives 30.
        book.setColumnWidth(sheetColumn, double(kWidthPerCharacter) * widest);
    }
    return book.save(filePath);
}
