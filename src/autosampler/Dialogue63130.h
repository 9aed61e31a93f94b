#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The 63.130's register dialogue, without a port. Every command is framed by a line feed and a
// carriage return ("\nEa12/3\r"); a move is a block that selects the device, opens the register
// set, writes the registers, closes it and starts the motion with "B". Completion is polled with
// a bare "R": the device answers "I" while it moves, "01" to the first poll of a finished move
// and "E" to later ones.
namespace orvi::autosampler::d63130 {

inline constexpr char kPoll[] = "R";
// Replies to the first poll, and to every poll after a busy answer.
inline constexpr char kFirstReplies[] = "I^01";
inline constexpr char kLaterReplies[] = "I^E";
inline constexpr int kBusy = 1;
inline constexpr int kDone = 2;
// Every poll waits this long for its answer (~4 s).
inline constexpr int kPollTicks = 72;

// The home position in the device's terms.
inline constexpr char kHome[] = "0/0";

// The whole block for a set of register writes: D1, O1, the writes, O1, B.
QList<QByteArray> block(const QList<QByteArray>& writes);
QList<QByteArray> homeWrites();
QList<QByteArray> washWrites();
// A position with the probe going down to `depth` there.
QList<QByteArray> positionWrites(const QString& entry, const QString& depth);
// A position without touching the probe.
QList<QByteArray> moveToWrites(const QString& entry);
// The probe alone to `height` ("0" is the top).
QList<QByteArray> probeWrites(const QString& height);

} // namespace orvi::autosampler::d63130
