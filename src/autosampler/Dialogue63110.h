#pragma once

#include <QByteArray>
#include <QString>

// The single-letter dialogue of the 63.110 and 63.120, without a port. Each command is one
// letter and a carriage return: "I" initialise, "H" home state, "D" probe down, "U" probe up,
// "P" probe state, "T" where the arm stands, "N"/"F" inner/outer valve. A position is sent as
// its own text, which the device echoes when the arm is there; "T" answers with that text too.
namespace orvi::autosampler::d63110 {

QByteArray command(char letter);
QByteArray position(const QString& entry);

// Probe state ("P", 63.120): S down, W up, E fault; 0 nothing.
inline constexpr char kProbeStates[] = "S^W^E";
enum ProbeState { kNoState = 0, kDown = 1, kUp = 2, kFault = 3 };
inline constexpr int kProbeStateTicks = 126;
// Home state ("H"): H homed, E fault.
inline constexpr char kHomeStates[] = "H^E";
enum HomeState { kHomed = 1, kHomeFault = 2 };
inline constexpr int kHomeStateTicks = 252;

inline constexpr char kHomedText[] = "H";
inline constexpr char kDownText[] = "S";
inline constexpr char kUpText[] = "W";

inline constexpr int kShortTicks = 4; // the probe's last millimetres after a move
inline constexpr int kHomeProbeTicks = 9;
inline constexpr int kPollTicks = 18;
inline constexpr int kMoveReplyTicks = 252; // 63.120: arrival at a position
// Polls of one step before it is given up.
inline constexpr int kPolls = 21;
// The 63.110 needs this long after its second "I" before it listens again.
inline constexpr int kInitialisePauseMs = 4000;

// Odd positions sit under the outer valve, even ones under the inner.
inline bool outerValve(int index) {
    return index % 2 != 0;
}

} // namespace orvi::autosampler::d63110
