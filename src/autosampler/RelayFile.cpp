/*
 * Sorts a relay file's lines into per-phase lists, then turns each line into a relay letter with
 * state and delay texts; those texts become numbers only when state or delaySeconds is called,
 * which throw RelayConversionError on bad values.
 */
#include "RelayFile.h"

namespace orvi::autosampler {

namespace {

// Each phase's header as matched in the file, in lower case, and its log name.
struct PhaseNames {
    const char* header;
    const char* listName;
};

// In the order of RelayPhase.
constexpr std::array<PhaseNames, kRelayPhaseCount> kPhases = {{
    {"[before autosampler move]", "list_beforeASMove"},
    {"[after autosampler move]", "list_afterASMove"},
    {"[before data collection]", "list_beforeDataCollect"},
    {"[during data collection]", "list_duringDataCollect"},
    {"[after data collection]", "list_afterDataCollect"},
    {"[abort]", "list_AbortRelay"},
    {"[initialisation]", "list_initialise"},
}};

// Blanks around the number are ignored; "12a" or an empty text throws with the text quoted.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw RelayConversionError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace

QString relayListName(RelayPhase phase) {
    // The enum value indexes kPhases directly, so the array must keep RelayPhase's order.
    return QString::fromLatin1(kPhases[std::size_t(phase)].listName);
}

RelayLists parseRelayFile(const QString& text) {
    RelayLists result;
    QStringList* current = nullptr;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Lowering case here lets headers match in any case; entries are kept lowered too.
        const QString line = raw.trimmed().toLower();
        if (line.isEmpty() || line.startsWith(QLatin1Char('\'')))
            continue;
        bool header = false;
        for (std::size_t i = 0; i < kPhases.size(); ++i) {
            if (line == QLatin1String(kPhases[i].header)) {
                // A header seen twice switches back to the same list, so its entries append to the
                // earlier ones.
                current = &result.lists[i];
                header = true;
                break;
            }
        }
        if (!header && current)
            current->append(line);
    }
    return result;
}

std::optional<RelayEntry> parseRelayEntry(const QString& line) {
    const QStringList fields = line.split(QLatin1Char(','));
    const QString relay = fields.value(0).trimmed();
    if (relay.isEmpty())
        return std::nullopt;
    const char letter = relay.at(0).toLatin1();
    // toLatin1 gives 0 for a character outside Latin-1, which fails this test as well.
    if (!((letter >= 'a' && letter <= 'd') || letter == 'z'))
        return std::nullopt;
    // Missing fields give empty texts: "z" alone gives relay z with empty state and delay.
    return RelayEntry{letter, fields.value(1).trimmed(), fields.value(2).trimmed()};
}

QString RelayEntry::logLine() const {
    return QStringLiteral("relay: %1 --> status: %2 --> delay: %3")
        .arg(QString(QLatin1Char(relay)), stateText, delayText);
}

int RelayEntry::state() const {
    const int value = wholeNumber(stateText);
    // One byte goes to the relay; a larger number would arrive as some other state.
    if (value < 0 || value > 255)
        throw RelayConversionError(
            QStringLiteral("Relay state %1 is outside 0 to 255").arg(value).toStdString());
    return value;
}

int RelayEntry::delaySeconds() const {
    const int value = wholeNumber(delayText);
    if (value < 0 || value >= 3600)
        throw RelayConversionError("Invalid argument to time encode");
    return value;
}

} // namespace orvi::autosampler
