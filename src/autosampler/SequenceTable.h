#pragma once

#include "GridCellStream.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The sequence grid's layout and its rules, without a widget: cells are read through a
// function (col, row) -> text.
namespace orvi::autosampler {

enum SequenceColumn {
    colNumber = 0, // row number, fixed
    colStatus,     // status image, fixed
    colInclude,
    colFileName,
    colPosition,
    colMethod,
    colRuns,
    colIgnoreWarning,
    colRelayFile,
    colType,
    colSampleInformation,
};
inline constexpr int kSequenceCols = 11;
inline constexpr int kSequenceRows = 100; // the header row and 99 rows of the sequence
inline constexpr int kSequenceRowHeight = 20;

// Status images of column 1.
inline constexpr int kImageExecuting = 18;
inline constexpr int kImageAborted = 19;
inline constexpr int kImageFinished = 20; // also: passed the table check

// Headers of columns 0..10 and their initial widths in pixels.
const QStringList& sequenceHeaders();
const QList<int>& sequenceColumnWidths();

// A new sequence: 100 rows of 11 columns with the headers, the row numbers, the initial column
// widths and rows of 20 pixels.
GridCells newSequenceGrid();

// Choices of the fixed drop-down lists: each starts with an empty entry.
const QStringList& yesNoChoices();
const QStringList& typeChoices();

using CellText = std::function<QString(int col, int row)>;

// Columns 2..8 all blank (after trimming).
bool rowIsEmpty(const CellText& cell, int row);

// The table check made before a sequence starts.
struct TableCheck {
    bool valid = true;
    QList<int> passedRows;  // rows that get the image "finished"
    QList<int> invalidRows; // rows whose Position is empty, not a number or too large
};
// Rows from 1 up to the first empty row are checked, and every row below it that is included
// ("Yes"), since the run searches the whole grid for included rows. An empty row 1 makes the
// table invalid without naming a row. A Position passes when it is a whole number from 0 to
// totalPositions.
TableCheck checkTable(const CellText& cell, int rowCount, int totalPositions);
// The message shown once for each invalid row.
QString invalidPositionMessage(int row);

// Whether the row above `row` has everything a run needs: Include, File Name, Position,
// Method, Runs, and Type when results are captured. Row 1 has no row above and passes.
bool rowAboveIsComplete(const CellText& cell, int row, bool captureResults);

// The first row from `from` down to the last grid row whose Include is exactly "Yes"; 0 when
// there is none.
int nextIncludedRow(const CellText& cell, int from, int rowCount);

// The name of run `run` (1-based) of a row with `runs` runs: the File Name alone when the row
// has fewer than 2 runs, else the File Name with "_01" .. "_09", then "_10", "_11" ...
QString runFileName(const QString& fileName, int runs, int run);

// Columns 2..10 of a row as the copy buffer keeps them, each cut to its fixed length
// (Include 3, File Name 150, Position 3, Method 150, Runs 3, Ignore Warning 3, Relay File 20,
// Type 10, Sample Information 127).
QStringList copyBufferOf(const QStringList& columns2to10);

} // namespace orvi::autosampler
