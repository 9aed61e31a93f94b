/*
 * Builds CSV text row by row through the cell callback and csvRecord, then encodes it as UTF-8.
 */
#include "TableCsv.h"

#include "CsvText.h"
#include "Text.h"

QByteArray TableCsvText(int rowCount, const std::function<QString(int col, int row)>& cell,
                        const std::vector<int>& columns, int stopColumn) {
    QString text;
    // Row 0, the headings, is always written; stopColumn is checked only from row 1 on.
    for (int row = 0; row < rowCount && (row == 0 || !cell(stopColumn, row).isEmpty()); ++row) {
        QStringList fields;
        for (int col : columns) {
            const QString shown = cell(col, row);
            double value = 0;
            // Headings are never converted even if they parse as numbers. A locale-formatted body
            // cell is rewritten through csvNumber.
            fields << (row > 0 && orvi::parseLocaleFloat(shown, value) ? orvi::csvNumber(value)
                                                                       : shown);
        }
        text += orvi::csvRecord(fields);
    }
    return text.toUtf8();
}
