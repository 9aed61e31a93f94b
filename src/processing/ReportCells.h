#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The cells a report prints, read from a table: for each row from row 1 on, `count` cells from
// column `first`, stopping at the first row whose `stopColumn` cell is empty (or after the last
// row). cell(col, row) gives the table's text.
QStringList ReportTableCells(int rowCount, const std::function<QString(int col, int row)>& cell,
                             int first, int count, int stopColumn);

// "Page %d of %d" with the page total when it is known (above 0), "Page %d" otherwise.
QString PageNumberText(int page, int total);

// The correlation field's text read back as a number and written in general format. Raises
// the conversion error (std::runtime_error with its text) when it holds no number.
QString CorrelationText(const QString& shown);
