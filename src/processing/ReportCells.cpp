/*
 * Turns table text into report cells and formats the page numbers and correlation value of printed
 * reports.
 */
#include "ReportCells.h"

#include "Text.h"

#include <stdexcept>

QStringList ReportTableCells(int rowCount, const std::function<QString(int col, int row)>& cell,
                             int first, int count, int stopColumn) {
    QStringList cells;
    // Row 0 is skipped; with first 1, count 3 and two filled rows, six cells come back row by row.
    for (int row = 1; row < rowCount && !cell(stopColumn, row).isEmpty(); ++row)
        for (int col = first; col < first + count; ++col)
            cells << cell(col, row);
    return cells;
}

QString PageNumberText(int page, int total) {
    return total > 0 ? QString::asprintf("Page %d of %d", page, total)
                     : QString::asprintf("Page %d", page);
}

QString CorrelationText(const QString& shown) {
    double value = 0;
    if (!orvi::parseLocaleFloat(shown.trimmed(), value))
        throw std::runtime_error(orvi::notAFloatText(shown).toStdString());
    return orvi::formatFloat(value);
}
