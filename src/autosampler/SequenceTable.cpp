/*
 * Holds the sequence grid's layout and rules, reading cells through a CellText function rather
 * than a widget. It covers the fixed headers, widths and choice lists, a builder for a new grid,
 * and the pre-start table check. It also checks that the row above is complete, finds the next
 * included row, names the runs of a row and cuts rows for the copy buffer. The functions share
 * only their static constant lists.
 */
#include "SequenceTable.h"

#include <algorithm>

namespace orvi::autosampler {

const QStringList& sequenceHeaders() {
    static const QStringList headers{
        "",     "Status",         "Include",    "File Name", "Position",          "Method",
        "Runs", "Ignore Warning", "Relay File", "Type",      "Sample Information"};
    return headers;
}

const QList<int>& sequenceColumnWidths() {
    static const QList<int> widths{50, 50, 50, 105, 52, 125, 37, 97, 84, 79, 2};
    return widths;
}

GridCells newSequenceGrid() {
    GridCells grid(kSequenceCols, kSequenceRows);
    grid.colWidths = sequenceColumnWidths();
    grid.rowHeights = QList<int>(kSequenceRows, kSequenceRowHeight);
    // Row 0 takes the headers; column 0 of rows 1..99 takes the row number.
    for (int col = 0; col < kSequenceCols; ++col)
        grid.setCell(col, 0, sequenceHeaders()[col]);
    for (int row = 1; row < kSequenceRows; ++row)
        grid.setCell(colNumber, row, QString::number(row));
    return grid;
}

const QStringList& yesNoChoices() {
    static const QStringList choices{"", "No", "Yes"};
    return choices;
}

const QStringList& typeChoices() {
    static const QStringList choices{"", "Standard", "Sample"};
    return choices;
}

bool rowIsEmpty(const CellText& cell, int row) {
    // Only Include through Relay File are tested: a row holding just a Type or Sample Information
    // counts as empty.
    for (int col = colInclude; col <= colRelayFile; ++col) {
        if (!cell(col, row).trimmed().isEmpty())
            return false;
    }
    return true;
}

TableCheck checkTable(const CellText& cell, int rowCount, int totalPositions) {
    TableCheck check;
    bool belowEmptyRow = false;
    for (int row = 1; row < rowCount; ++row) {
        // An empty row is never checked itself; the first one marks every later row as below an
        // empty row.
        if (rowIsEmpty(cell, row)) {
            if (row == 1)
                check.valid = false;
            belowEmptyRow = true;
            continue;
        }
        // Below an empty row, only rows whose trimmed Include is exactly "Yes" are checked; the
        // rest are ignored.
        if (belowEmptyRow && cell(colInclude, row).trimmed() != "Yes")
            continue;
        bool number = false;
        const int position = cell(colPosition, row).trimmed().toInt(&number);
        // e.g. with totalPositions 153, "0" and "153" pass, while "154", "-1", "" and "a" make the
        // row invalid.
        if (number && position >= 0 && position <= totalPositions) {
            check.passedRows.append(row);
        } else {
            check.valid = false;
            check.invalidRows.append(row);
        }
    }
    return check;
}

QString invalidPositionMessage(int row) {
    return QString("Auto Sampler Position on row %1 is invalid").arg(row);
}

bool rowAboveIsComplete(const CellText& cell, int row, bool captureResults) {
    if (row <= 1)
        return true;
    const int above = row - 1;
    QList<int> needed{colInclude, colFileName, colPosition, colMethod, colRuns};
    if (captureResults)
        needed.append(colType);
    for (int col : needed) {
        if (cell(col, above).trimmed().isEmpty())
            return false;
    }
    return true;
}

int nextIncludedRow(const CellText& cell, int from, int rowCount) {
    // Starting at 1 or later keeps the header row out, which lets 0 mean none found.
    for (int row = std::max(from, 1); row < rowCount; ++row) {
        // Compared without trimming, so " Yes" is not found here.
        if (cell(colInclude, row) == "Yes")
            return row;
    }
    return 0;
}

QString runFileName(const QString& fileName, int runs, int run) {
    if (runs < 2)
        return fileName;
    // e.g. "S" with 3 runs: run 2 gives "S_02" and run 12 would give "S_12"; with 1 run the name
    // stays "S".
    return fileName + (run < 10 ? "_0" : "_") + QString::number(run);
}

QStringList copyBufferOf(const QStringList& columns2to10) {
    static const int lengths[] = {3, 150, 3, 150, 3, 3, 20, 10, 127};
    QStringList buffer;
    for (int i = 0; i < 9; ++i)
        buffer.append(columns2to10.value(i).left(lengths[i]));
    return buffer;
}

} // namespace orvi::autosampler
