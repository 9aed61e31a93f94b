#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The Cetac's keyword dialogue, without a port. Commands are keywords, some with an argument
// ("DOWN=140", "TUBE=5-0-140"), ended by a carriage return; the device answers "OK:" when done
// or "ERROR:" on a fault. Trays are addressed by their size, a tube by row, column and depth.
namespace orvi::autosampler::dcetac {

inline constexpr char kReplies[] = "ERROR:^OK:";
inline constexpr int kOk = 2;
inline constexpr char kOkText[] = "OK:";

inline constexpr int kMoveTicks = 198;
inline constexpr int kProbeTicks = 72;
inline constexpr int kTrayTicks = 18;
// A home move that fails is tried again this many times.
inline constexpr int kHomeRetries = 2;

QByteArray home();  // HOME
QByteArray rinse(); // RINSE: the probe to the rinse station
QByteArray up();
QByteArray down(const QString& depth);
QByteArray standard(int index); // STD=n
QByteArray tray(const QString& size);
QByteArray tube(const QString& rowColumnDepth);
QByteArray absolute(const QString& entry);

// A tube entry "size,row-column-depth" split at its first comma; no comma: empty size.
struct TubeEntry {
    QString traySize;
    QString rest;
};
TubeEntry splitTube(const QString& entry);
// The tube's row and column with the depth given way to "0": the probe stays up.
QString withoutDepth(const QString& rowColumnDepth);

// Columns of a tray of `size` tubes; 0 for a size the device does not know.
int columnsOf(int size);
// Entry 0 the depth, standards "STD=k", rack r of size s tube k "s,row-column-depth".
QStringList positionTable(const QString& depth, const std::array<int, 5>& racks);

} // namespace orvi::autosampler::dcetac
