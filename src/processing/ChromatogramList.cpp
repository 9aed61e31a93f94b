/*
 * Sets up and drives a one-column list of file names. Rows are appended and made current with the
 * grid's signals blocked, so the owner's selection handler does not run for changes made by code.
 */
#include "ChromatogramList.h"

#include "StringGrid.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>

void setUpChromatogramList(orvi::StringGrid& list) {
    list.setFixedRows(0);
    list.setFixedCols(0);
    list.setColumnCount(1);
    list.setEditable(false);
    list.horizontalHeader()->setStretchLastSection(true);
    list.setMaximumWidth(220);
}

int selectListRow(orvi::StringGrid& list, int row) {
    row = std::clamp(row, 0, list.rowCount() - 1);
    const QSignalBlocker quiet(list);
    list.setCurrentCell(row, 0);
    return row;
}

void appendListRow(orvi::StringGrid& list, const QString& name) {
    const int row = list.rowCount();
    list.setRowCount(row + 1);
    // Column 0, the only one, comes first here, unlike setCurrentCell's row-first order.
    list.setCell(0, row, name);
    selectListRow(list, row);
}
