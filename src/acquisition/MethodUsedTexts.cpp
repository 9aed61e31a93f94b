/*
 * Builds the six caption lines of a chromatogram window's method group from a settings record,
 * formats the float currents in their shortest round-trip form, and picks how many lines fit a
 * group's height. methodUsedTexts starts from the blank captions and overwrites each one it can
 * fill.
 */
#include "MethodUsedTexts.h"

#include <QLocale>
#include <charconv>

namespace orvi {

QString shortestDecimal(float value) {
    char buffer[32];
    // std::to_chars with no format gives the shortest text that reads back to the same float,
    // always with '.', so the point is swapped for the locale's afterwards.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    return text.replace('.', QLocale().decimalPoint());
}

MethodUsedTexts blankMethodUsedTexts() {
    return {"Gain", "Mode", "Pump1", "Pump2", "P.Curr.", "B.Curr."};
}

MethodUsedTexts methodUsedTexts(const TInstrumentSettings& s) {
    static const char* const gains[] = {"1", "10", "100", "1000"};
    static const char* const modes[] = {"Ratio", "Ref.", "Emission"};
    MethodUsedTexts t = blankMethodUsedTexts();
    // A gain outside 0..3 keeps the bare caption "Gain"; the mode check below does the same for
    // "Mode".
    if (s.Gain >= 0 && s.Gain <= 3)
        t[0] = QString("Gain      ") + gains[s.Gain];
    if (s.Mode >= 0 && s.Mode <= 2)
        t[1] = QString("Mode     ") + modes[s.Mode];
    t[2] = "Pump1   " + QString::number(s.Pump1) + " %";
    t[3] = "Pump2   " + QString::number(s.Pump2) + " %";
    t[4] = "P.Curr.   " + shortestDecimal(s.PrimaryCurrent) + " mA";
    t[5] = "B.Curr.   " + shortestDecimal(s.BoostCurrent) + " mA";
    return t;
}

// Example: a height of 100 shows 4 lines, 131 or more all 6, and anything below 92 only 3.
int methodUsedVisibleLines(int groupHeight) {
    if (groupHeight >= 131)
        return 6;
    return groupHeight >= 92 ? 4 : 3;
}

} // namespace orvi
