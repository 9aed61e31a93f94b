#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// A results table as comma-separated values in UTF-8: the heading row, then every row from
// row 1 on up to the first whose `stopColumn` cell is empty, the given columns in order.
// Numbers shown in the user's locale are written with a point, in as many digits as they
// need; other cells as they are.
QByteArray TableCsvText(int rowCount, const std::function<QString(int col, int row)>& cell,
                        const std::vector<int>& columns, int stopColumn);
