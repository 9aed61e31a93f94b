#pragma once

#include "Report.h"

namespace orvi {
class Chart;
}

// The printed method: file name and time of printing at the top of the page, the conditions
// and the notes below. A4, 10 mm margins, Arial.
class TprnMethodReport : public orvi::Report {
public:
    TprnMethodReport();

    orvi::ReportLabel* lblFileName;
    orvi::ReportLabel* lblDateTime;
    orvi::ReportLabel* lblMethodLine1;
    orvi::ReportLabel* lblMethodLine2;
    orvi::ReportLabel* lblMethodLine3;
    orvi::ReportLabel* lblMethodLine4;
    orvi::ReportLabel* lblNotes; // wraps and grows with its text
};

// The printed chromatogram: its chart with the method it was recorded with underneath.
class TprnGraphReport : public orvi::Report {
public:
    // The chart band draws a copy of `chart` (one line series, no legend, no ticks along the
    // bottom).
    explicit TprnGraphReport(const orvi::Chart& chart);

    orvi::ReportLabel* lblFilename;
    orvi::ReportLabel* lblDateTime;
    orvi::Chart* Chart1;
    orvi::ReportLabel* lblPathMethodUsed;
    orvi::ReportLabel* lblMethodUsedLine1;
    orvi::ReportLabel* lblMethodUsedLine2;
};

// "Printed: " and the date and time now in the locale's short format.
QString printedNow();
