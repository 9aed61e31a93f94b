#pragma once

#include "ChromatogramFile.h"

#include <QByteArray>
#include <span>

namespace orvi {

// Rows are counted in 16 bits: row 0 holds the headings, so this many points fit.
constexpr std::size_t maxWorksheetPoints = 65535;

// A chromatogram of at most maxWorksheetPoints points as a worksheet in the binary Excel format:
// BOF, the labels "Time" and "Signal" in row 0, then one row per point (time in column 0, signal in
// column 1, as IEEE doubles), EOF. 50 bytes without points, 36 more per point.
QByteArray chromatogramWorksheet(std::span<const ChromatogramPoint> points);

// The same two columns as comma-separated values in UTF-8 with a header row.
QByteArray chromatogramCsv(std::span<const ChromatogramPoint> points);

} // namespace orvi
