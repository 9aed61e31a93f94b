#pragma once

#include "InstrumentSettings.h"

#include <QString>
#include <array>

namespace orvi {

// The six lines of a chromatogram window's "Method used" group, top to bottom: gain, mode,
// pump 1, pump 2, primary current, boost current.
using MethodUsedTexts = std::array<QString, 6>;

// The captions without values.
MethodUsedTexts blankMethodUsedTexts();
// The captions with the values of a settings record. A value outside its known range (the
// "not known" markers of a reset record) leaves that caption blank.
MethodUsedTexts methodUsedTexts(const TInstrumentSettings& settings);

// The shortest decimal that reads back as the same single-precision value, with the locale's
// decimal point: 12.5 and 0.1, not 0.100000001490116.
QString shortestDecimal(float value);

// How many of the six lines a group of this height in pixels shows.
int methodUsedVisibleLines(int groupHeight);

} // namespace orvi
