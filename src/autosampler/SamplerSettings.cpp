/*
 * Turns the lines of the Setup section into SamplerSettings. parseSamplerSettings splits each line
 * at its first '=' and fills the member of each known key. Numeric values are checked by
 * wholeNumber, which throws SettingsError. totalPositions sums the rack sizes.
 */
#include "SamplerSettings.h"

#include <numeric>

namespace orvi::autosampler {

namespace {

int wholeNumber(const QString& key, const QString& value, int low, int high) {
    bool ok = false;
    // The value is trimmed first, so " 3 " passes, while "3.5" or an empty value fails the
    // conversion.
    const int number = value.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        throw SettingsError(QString("The value \"%1\" of \"%2\" in %3 is not a whole number "
                                    "from %4 to %5.")
                                .arg(value, key, kConfigFileName)
                                .arg(low)
                                .arg(high)
                                .toStdString());
    return number;
}

} // namespace

int SamplerSettings::totalPositions() const {
    // e.g. Racks=6,60,60,21,6 gives 153 positions; without a Racks key the total is 0.
    return racks ? std::accumulate(racks->begin(), racks->end(), 0) : 0;
}

bool needsConfiguration(const QStringList& lines) {
    return lines.size() < 3;
}

SamplerSettings parseSamplerSettings(const QStringList& lines) {
    SamplerSettings s;
    // Starts at 1 to skip lines[0], the section header.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf('=');
        // A line without '=' becomes a key with an empty value.
        const QString key = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (key == "Sampler") {
            if (value != kSupportedModel) {
                s.wrongModel = true;
                // Returns at once: keys after this line stay unset, while keys read before it keep
                // their values.
                return s;
            }
        } else if (key == "SamplerPort") {
            s.port = wholeNumber(key, value, 0, 256);
        } else if (key == "Racks") {
            const QStringList counts = value.split(',');
            if (counts.size() != 5)
                throw SettingsError(
                    QString("\"Racks\" in %1 must hold five rack sizes separated by commas, "
                            "not \"%2\".")
                        .arg(kConfigFileName, value)
                        .toStdString());
            std::array<int, 5> racks{};
            for (int r = 0; r < 5; ++r)
                racks[r] = wholeNumber(key, counts[r], 0, kMaxRackSize);
            s.racks = racks;
        } else if (key == "Zposition") {
            s.probeDepth = QString::number(wholeNumber(key, value, 0, kMaxProbeDepth));
        } else if (key == "ProbeSpeed") {
            static const QStringList speeds{"0", "1", "2", "3"};
            // Compared untrimmed: " 1" or "4" leaves probeSpeed unset without an error. The index
            // equals the digit.
            if (const qsizetype index = speeds.indexOf(value); index >= 0)
                s.probeSpeed = int(index);
        } else if (key == "RelayFile") {
            s.relayFile = value;
        }
    }
    return s;
}

} // namespace orvi::autosampler
