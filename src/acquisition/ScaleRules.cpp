/*
 * Rules for the chart's scale edits: which typed keys an edit takes, and which X maximum to show
 * for an analysis time.
 */
#include "ScaleRules.h"

#include "Text.h"

#include <QLocale>

namespace orvi {

bool acceptScaleEditKey(QChar key, const QString& text) {
    if (key == QChar('\b') || (key >= QChar('0') && key <= QChar('9')))
        return true;
    // A '.' key is taken only once: it is refused if the text already holds a '.' or the locale's
    // decimal point.
    if (key == QChar('.'))
        return !text.contains(QLocale().decimalPoint()) && !text.contains('.');
    return false;
}

QString xMaximumForAnalysisTime(const QString& storedMaximum, int analysisTimeMinutes) {
    double stored = 0;
    // Example: with an analysis time of 20, a stored "30" stays "30", while a stored "15" or
    // unreadable text becomes "20".
    if (parseLocaleFloat(storedMaximum, stored) && stored > analysisTimeMinutes)
        return storedMaximum;
    return QString::number(analysisTimeMinutes);
}

} // namespace orvi
