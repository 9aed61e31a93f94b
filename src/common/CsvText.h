#pragma once

#include <QString>
#include <QStringList>

namespace orvi {

// Comma-separated values as spreadsheets read them: one record a line ended by CR LF, fields
// quoted when they hold a comma, a quote or a line break (quotes doubled inside).
QString csvField(const QString& text);
QString csvRecord(const QStringList& fields);
// A number with a point for the decimal separator whatever the locale, in the fewest digits
// that read back as exactly the same double ("0.1", "1e-07", "12").
QString csvNumber(double value);

} // namespace orvi
