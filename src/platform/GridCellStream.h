#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <stdexcept>

namespace orvi {

// A cell stream that is damaged, cut short or not a grid at all.
class GridStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything a saved grid holds: its size, column widths and row heights, the cell texts and
// the image shown in a cell, keyed (col, row).
struct GridCells {
    int colCount = 0;
    int rowCount = 0;
    QList<int> colWidths;
    QList<int> rowHeights;
    QStringList cells; // row after row, colCount texts per row
    QHash<QPair<int, int>, int> images;

    GridCells() = default;
    GridCells(int cols, int rows);
    QString cell(int col, int row) const { return cells.at(row * colCount + col); }
    void setCell(int col, int row, const QString& text) { cells[row * colCount + col] = text; }
};

// The grid component's binary cell stream: a series of "TPF0" object records. The first,
// "TGridPropIO", holds ColCount, RowCount, ColWidths, RowHeights (comma lists), FullGrid and
// ID; then one "TGridCellIO" record (Col, Row, Cell, HasProp) per cell, row after row. A cell
// with HasProp is followed by a "TGridCellPropIO" record (display properties, then
// HasGraphic), a "TGridGraphicIO" record when it has a graphic, and a "TGridSLIO" record
// whose Strings.Strings list carries the image index of an image cell.
//
// Values are typed: 0x02/0x03/0x04 integers of 1, 2 and 4 bytes, 0x06 short and 0x0C long
// strings (8-bit code page), 0x12 UTF-16 and 0x14 UTF-8 strings, 0x08/0x09 False/True,
// 0x07 identifiers, 0x0B sets, 0x01 lists, 0x05 80-bit floats, 0x0D nil.

// Writes every cell; cells with an image carry the property, graphic and string-list records.
QByteArray writeGridCellStream(const GridCells& grid, int id = 0);
// Reads a whole stream, or throws GridStreamError naming what is wrong: nothing is returned
// from a stream that is not sound to its end. Only whole grids (FullGrid True) are read.
GridCells readGridCellStream(const QByteArray& bytes);

} // namespace orvi
