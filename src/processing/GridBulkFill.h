#pragma once

#include "StringGrid.h"

#include <QSignalBlocker>

// Many cells of a grid written in one go. The grid's model announces no single cell while they
// are written (each announcement costs more than writing the cell) and the grid repaints once
// at the end. Only for grids whose owner does not follow cell changes.
class GridBulkFill {
public:
    explicit GridBulkFill(orvi::StringGrid& grid) : grid_(grid), quiet_(grid.model()) {}
    ~GridBulkFill() { grid_.viewport()->update(); }
    GridBulkFill(const GridBulkFill&) = delete;
    GridBulkFill& operator=(const GridBulkFill&) = delete;

private:
    orvi::StringGrid& grid_;
    QSignalBlocker quiet_;
};
