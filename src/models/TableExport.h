#pragma once

#include <QSet>
#include <QString>

class QTableView;

// Writes the columns of the view's model to a new .xlsx workbook of one
// sheet: sheetName in A1 and subtitle in B1, the horizontal headers in row
// 2, model row r in sheet row r + 3. Skipped columns take no sheet column;
// the values of boolColumn (-1: none) are written as trueText or falseText.
// Numbers stay numeric cells. Every cell is in Arial; each column is three
// characters wide per character of its longest text.
//
// False when the view has no model or the workbook could not be saved; an
// earlier file at filePath is then left as it was.
bool exportTableToXlsx(QTableView* view, const QString& filePath, const QSet<int>& skippedColumns,
                       const QString& sheetName, const QString& subtitle, int boolColumn, const QString& trueText,
                       const QString& falseText);
