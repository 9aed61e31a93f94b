#pragma once

#include <QChar>
#include <QString>

namespace orvi {

// Keys a chromatogram window's scale edit accepts: backspace and digits, and "." while the
// text holds no decimal separator yet. Other keys are refused (the edit beeps).
bool acceptScaleEditKey(QChar key, const QString& text);

// The X maximum a method's scale shows: its stored text when it lies beyond the analysis
// time, else the analysis time in whole minutes, so that a run always fits the window. Text
// that is no number counts as not beyond.
QString xMaximumForAnalysisTime(const QString& storedMaximum, int analysisTimeMinutes);

} // namespace orvi
