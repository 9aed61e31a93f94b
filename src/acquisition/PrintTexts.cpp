/*
 * Builds the text lines printed under a method and under a chromatogram. Spacing comes from padded
 * table entries and runs of blanks. The second instrument type adds the lamp currents to the first
 * two lines.
 */
#include "PrintTexts.h"

#include "MethodUsedTexts.h"

namespace orvi {

namespace {

QString blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

} // namespace

MethodPrintLines methodPrintLines(const TInstrumentSettings& settings, TInstrumentType type,
                                  int filterFactor, const QString& analysisTimeText) {
    // Every entry in a table has the same length (15 for gains, 18 for modes), so the pump text
    // after it starts at the same column whatever the gain or mode.
    static const char* const gains[] = {"Gain      1;   ", "Gain      10;  ", "Gain      100; ",
                                        "Gain      1000;"};
    static const char* const modes[] = {"Mode     Ratio;   ", "Mode     Ref.;    ",
                                        "Mode     Emission;"};
    // An out-of-range gain or mode gives an empty string, so the line starts with the blanks and
    // the pump text moves left.
    const QString gain =
        settings.Gain >= 0 && settings.Gain <= 3 ? QString::fromLatin1(gains[settings.Gain]) : "";
    const QString mode =
        settings.Mode >= 0 && settings.Mode <= 2 ? QString::fromLatin1(modes[settings.Mode]) : "";
    MethodPrintLines lines;
    lines.line1 =
        gain + blanks(12) + "Pump1   " + QString::number(settings.Pump1) + " %;" + blanks(3);
    lines.line2 =
        mode + blanks(3) + "Pump2   " + QString::number(settings.Pump2) + " %;" + blanks(3);
    // Only ATamsolan instruments get the currents; for the other type each line ends after the
    // pump value with three blanks.
    if (type == ATamsolan_HPLC) {
        lines.line1 += "Primary Current   " + shortestDecimal(settings.PrimaryCurrent) + " mA; ";
        lines.line2 += "Boost Current      " + shortestDecimal(settings.BoostCurrent) + " mA; ";
    }
    lines.line3 = "Filter Factor: " + QString::number(filterFactor);
    lines.line4 = "Analysis Time: " + analysisTimeText;
    return lines;
}

ChromatogramPrintLines chromatogramPrintLines(const QString& methodPath,
                                              const MethodUsedCaptions& captions) {
    ChromatogramPrintLines lines;
    // left(118) cuts the whole line, label included: the 18-character label leaves 100 characters
    // for the path, and a longer path loses its end.
    lines.pathMethodUsed = ("Path Method used: " + methodPath).left(118);
    lines.line1 =
        "Method used:        " + captions.gain + ";             " + captions.pump1 + ";  ";
    lines.line2 = blanks(28) + captions.mode + ";   " + captions.pump2 + ";  ";
    // Both currents must be present; with only one present, neither is printed.
    if (captions.primaryCurrent && captions.boostCurrent) {
        // The captions from their ninth character on: past the label's own name.
        lines.line1 += "Primary Current " + captions.primaryCurrent->mid(8) + ";  ";
        // For a caption in methodUsedTexts' form, "B.Curr.   3 mA", mid(8) leaves "  3 mA".
        lines.line2 += "Boost Current    " + captions.boostCurrent->mid(8) + ";  ";
    }
    return lines;
}

} // namespace orvi
