#pragma once

#include "FileResult.h"
#include "InstrumentSettings.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Chromatogram files (".sgf"). Current layout ("version109"), little-endian:
//   0    11  tag: short string "version109"
//   11  101  title, short string of capacity 100
//   112 101  method path, short string of capacity 100
//   213  30  TInstrumentSettings
//   243 230408  28801 slots of (X minutes, Y signal) as IEEE singles; unused slots hold
//               (-1.0, -2.0) and the last slot always does, so readers always meet an end mark.
// Older files still read: "version108" (same header, 14401 slots), "version1" (tag then one
// unused 101-byte field, 7201 slots) and any other tag (same header, 7201 slots).
namespace orvi::sgf {

constexpr int TagSize = 11;
constexpr int TextCapacity = 100; // title and method path
constexpr int TextFieldSize = TextCapacity + 1;
constexpr qint64 TitleOffset = TagSize;
constexpr qint64 MethodPathOffset = TitleOffset + TextFieldSize;
constexpr qint64 SettingsOffset = MethodPathOffset + TextFieldSize;
constexpr qint64 HeaderSize = SettingsOffset + TInstrumentSettings::Size; // 243
constexpr qint64 Version1HeaderSize = TagSize + TextFieldSize;            // 112
constexpr int SlotSize = 8;
constexpr int SlotCount = 28801;
constexpr int MaxPoints = SlotCount - 1;
constexpr qint64 FileSize = HeaderSize + qint64(SlotCount) * SlotSize; // 230651
constexpr float EndX = -1.0f;
constexpr float EmptyY = -2.0f;

constexpr const char* CurrentTag = "version109";

// Number of point slots stored after the header for a version tag.
int slotCountForTag(const QString& tag);

} // namespace orvi::sgf

namespace orvi {

struct ChromatogramPoint {
    double x = 0; // minutes since the start of the run
    double y = 0; // averaged detector signal

    bool operator==(const ChromatogramPoint&) const = default;
};

struct ChromatogramData {
    QString tag;
    QString title;
    QString methodPath;
    std::optional<TInstrumentSettings> settings; // "version1" files carry none
    std::vector<ChromatogramPoint> points;
    // False when the file ended inside its slot area before any end mark (a run that never
    // ended, a copy cut inside its points): the points are then only those actually present.
    bool complete = true;
    // X never falls from one point to the next, as in every recorded run: searches by time may
    // bisect.
    bool risesInTime = true;
};

struct ChromatogramReadResult {
    QString error; // names the file
    ChromatogramData data;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// "Cannot write the chromatogram file <path>" and the reason on a second line.
QString chromatogramWriteError(const QString& path, const QString& reason);

// The title as files store it: the first line of a chart title, cut to 100 characters.
QString chromatogramTitleLine(const QString& chartTitle);

// Start of a run: creates the file (emptying an existing one) and writes the 243-byte header.
FileResult writeChromatogramHeader(const QString& path, const QString& chartTitle,
                                   const QString& methodPath, const TInstrumentSettings& settings);

// The slots of `points` in order, X and Y as singles, without any end mark: what a run adds to
// its file as it records (see RunJournal), at offset sgf::HeaderSize + 8 × the index of the
// first point.
QByteArray chromatogramSlots(std::span<const ChromatogramPoint> points);

// End of a run: writes the 28801 slots right after the header, the first min(n, 28800) filled
// with the points in order (X and Y as singles), the rest (-1.0, -2.0). The file must hold
// the header; anything already after it is replaced, so the file ends up exactly 230651 bytes.
// The file is flushed to the disk before this returns.
FileResult writeChromatogramPoints(const QString& path, std::span<const ChromatogramPoint> points);

// Rewrites the title field in place (bytes 11..111); nothing else of the file changes.
FileResult rewriteChromatogramTitle(const QString& path, const QString& chartTitle);

// The acquisition program's loader: the header after the tag's own layout, then the points up
// to the first X = -1.0 among the slots the tag gives. Opens the file read-only.
ChromatogramReadResult loadChromatogram(const QString& path);

// The processing program's reader: every file is taken as "version109" whatever its tag.
ChromatogramReadResult readChromatogramCurrentLayout(const QString& path);
// The same into the caller's record, whose point storage is reused: one chromatogram after
// another costs no allocation. On an error `into` holds nothing of the file.
FileResult readChromatogramCurrentLayout(const QString& path, ChromatogramData& into);

// The smallest and largest X and Y of the points, which a loaded chromatogram's axes are set
// to; std::nullopt when there are no points.
struct ChromatogramExtent {
    double minX, maxX, minY, maxY;

    bool operator==(const ChromatogramExtent&) const = default;
};
std::optional<ChromatogramExtent> chromatogramExtent(std::span<const ChromatogramPoint> points);

// Sets an axis range so that the minimum never passes the maximum on the way: when the new
// minimum lies above the current maximum the maximum is set first, otherwise the minimum.
void setAxisRangeInOrder(double currentMaximum, double newMinimum, double newMaximum,
                         const std::function<void(double)>& setMinimum,
                         const std::function<void(double)>& setMaximum);

} // namespace orvi
