/*
 * Turns the pyrolysis grid rows into numbers to check them, total their run time and build
 * controller programs, and converts a row to and from comma-separated text. Validation and the
 * minute total both walk from the first row to the first empty temperature, capped at kStageCount
 * rows. stageProgram combines one row with the previous stage's temperature to give a set point, a
 * ramp rate and a soak time. The comma text quotes any cell the splitter would otherwise cut at a
 * blank or comma.
 */
#include "PyrolysisSequence.h"

#include "TCal3300.h"
#include "Text.h"

namespace orvi::pyrolysis {

namespace {

bool toDecimal(const QString& text, double& value) {
    return parseLocaleFloat(text, value);
}

bool toWhole(const QString& text, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // A text that does not convert leaves value untouched, so the caller's initial zero stays.
    if (ok)
        value = v;
    return ok;
}

bool needsQuotes(const QString& cell) {
    for (const QChar c : cell)
        if (c <= ' ' || c == ',' || c == '"')
            return true;
    return false;
}

} // namespace

bool sequenceValid(const Sequence& rows) {
    for (int i = 0; i < rows.size() && i < kStageCount; ++i) {
        const StageRow& row = rows[i];
        // An empty temperature ends the sequence. It is valid only if at least one row came
        // before, so an empty first row fails.
        if (row.temperature.isEmpty())
            return i > 0;
        double t = 0;
        int ramp = 0, hold = 0;
        if (!toDecimal(row.temperature, t) || !toWhole(row.rampMinutes, ramp) ||
            !toWhole(row.holdMinutes, hold))
            return false;
    }
    // Reached when none of the first five rows has an empty temperature; an empty list gives
    // false.
    return !rows.isEmpty();
}

int sequenceMinutes(const Sequence& rows) {
    int sum = 0;
    for (int i = 0; i < rows.size() && i < kStageCount; ++i) {
        if (rows[i].temperature.isEmpty())
            break;
        int ramp = 0, hold = 0;
        if (toWhole(rows[i].rampMinutes, ramp) && toWhole(rows[i].holdMinutes, hold))
            sum += ramp + hold;
    }
    return sum;
}

std::optional<StageProgram> stageProgram(const StageRow& row, double previous,
                                         double maxTemperature) {
    double temperature = 0;
    int ramp = 0, hold = 0;
    if (!toDecimal(row.temperature, temperature) || !toWhole(row.rampMinutes, ramp) ||
        !toWhole(row.holdMinutes, hold) || ramp == 0)
        return std::nullopt;
    StageProgram p;
    p.setPoint = std::max(0.0f, std::min(float(temperature), float(maxTemperature)));
    // Example: previous 40, set point 450, ramp 5 min; 60 / 5 is the integer 12, so (450 - 40) x
    // 12 = 4920 degrees per hour. The division is an integer one, so a ramp of 7 gives 8 and a
    // ramp of 61 gives 0.
    const std::int64_t rate = roundHalfEven((double(p.setPoint) - previous) * (60 / ramp));
    // The 16-bit cast wraps a negative rate to a large number, which the min then holds to the
    // maximum: -4920 becomes 60616 and then kMaxRampRate.
    p.rampRate = std::min(int(quint16(rate)), TCal3300::kMaxRampRate);
    p.rampOn = p.rampRate > 0;
    p.soakSeconds = hold * 60;
    return p;
}

QString commaText(const QStringList& cells) {
    QStringList out;
    for (const QString& cell : cells) {
        if (!needsQuotes(cell)) {
            out << cell;
            continue;
        }
        QString quoted = cell;
        // Inner quotes are doubled so that splitCommaText can tell them from the closing quote.
        quoted.replace('"', "\"\"");
        out << '"' + quoted + '"';
    }
    return out.join(',');
}

QStringList splitCommaText(const QString& text) {
    QStringList cells;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && text[i] > QChar(0) && text[i] <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString cell;
        // Inside quotes every character is kept, commas and blanks included. A doubled quote gives
        // one quote and a single quote closes the cell. A quote that is never closed takes the
        // rest of the text.
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            // Whatever follows the closing quote up to the separator is dropped.
            while (i < n && text[i] != ',' && text[i] > ' ')
                ++i;
        } else {
            // An unquoted cell runs to the next comma or blank, so "a b,c" gives the three cells
            // a, b and c.
            while (i < n && text[i] != ',' && text[i] > ' ')
                cell += text[i++];
        }
        cells << cell;
        skipBlanks();
        // Without the extra empty item, "a," would give only "a", because the loop ends once the
        // comma is consumed.
        if (i < n && text[i] == ',') {
            ++i;
            skipBlanks();
            if (i == n)
                cells << QString(); // a trailing comma ends with an empty item
        }
    }
    return cells;
}

QString tuningSectionName(double temperature) {
    return formatFloat(temperature);
}

} // namespace orvi::pyrolysis
