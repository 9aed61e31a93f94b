#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <stdexcept>

// Relay files: what the 63.140's relay outputs a to d switch, and when, at seven fixed points of
// every run. A file names phases by section headers and lists "relay,state,delay" entries under
// each; relay z only pauses.
namespace orvi::autosampler {

enum class RelayPhase {
    BeforeMove,
    AfterMove,
    BeforeDataCollect,
    DuringDataCollect,
    AfterDataCollect,
    Abort,
    Initialise,
};
constexpr int kRelayPhaseCount = 7;

// The name a phase is logged under when it runs ("list_beforeASMove").
QString relayListName(RelayPhase phase);

// The entry lines of each phase, lower case and trimmed, in file order.
struct RelayLists {
    std::array<QStringList, kRelayPhaseCount> lists;
    QStringList& operator[](RelayPhase phase) { return lists[std::size_t(phase)]; }
    const QStringList& operator[](RelayPhase phase) const { return lists[std::size_t(phase)]; }
};

// Headers count in any case and with blanks around them; blank lines and lines starting with an
// apostrophe are comments; lines before the first header belong to no phase. Any other line is
// an entry of the current phase, also an unknown header, which is ignored when the phase runs.
RelayLists parseRelayFile(const QString& text);

// A state or delay that is no whole number, a state beyond one byte or a delay outside
// 0 .. 3599 seconds.
class RelayConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RelayEntry {
    char relay = 'z'; // a..d switch that relay; z only pauses
    QString stateText;
    QString delayText;

    // "relay: a --> status: 1 --> delay: 2"
    QString logLine() const;
    // Throw RelayConversionError.
    int state() const;
    int delaySeconds() const;
};

// The entry of a line, or none when its first character is no relay: such lines are ignored.
std::optional<RelayEntry> parseRelayEntry(const QString& line);

} // namespace orvi::autosampler
