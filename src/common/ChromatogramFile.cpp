/*
 * Reads and writes chromatogram files: a fixed header made of a tag, a title field, a method path
 * field and an encoded instrument-settings record, followed by fixed-size slots that each hold an
 * x and a y float in little-endian order. Writing takes two steps. writeChromatogramHeader creates
 * or truncates the file with just the header, and writeChromatogramPoints later fills the slots
 * after it, pads with end marks and sets the final file size. Reading goes through one routine
 * that either takes the slot count from the file's tag or assumes the current layout, and it stops
 * the points at the first end mark. The remaining functions rewrite the title in place, find the
 * points' extent and set axis ranges.
 */
#include "ChromatogramFile.h"

#include "LittleEndian.h"
#include "Text.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace orvi::sgf {

// The current tag gives SlotCount slots, "version108" gives 14401, and any other tag, including an
// unknown one, gives 7201.
int slotCountForTag(const QString& tag) {
    if (tag == QLatin1String(CurrentTag))
        return SlotCount;
    if (tag == QLatin1String("version108"))
        return 14401;
    return 7201;
}

} // namespace orvi::sgf

namespace orvi {
namespace {

QString openError(const QString& path, const QFile& file) {
    return QStringLiteral("Cannot open the chromatogram file %1\n%2").arg(path, file.errorString());
}

QString writeError(const QString& path, const QFile& file) {
    return chromatogramWriteError(path, file.errorString());
}

QString notChromatogram(const QString& path) {
    return QStringLiteral("%1 is not a chromatogram file").arg(path);
}

// Returns a zero-filled field of TextFieldSize bytes, with at most TextCapacity characters of text
// written in by writeShortString.
QByteArray textField(const QString& text) {
    QByteArray field(sgf::TextFieldSize, '\0');
    writeShortString(field.data(), sgf::TextCapacity, text);
    return field;
}

// Reads whole slots from the current position, at most `slotCount`, and takes points up to the
// first end mark. Slots the file does not hold are not invented. The points are whole when they
// end at an end mark (older, shorter layouts end there long before the current layout's end) or
// fill every slot.
void readPoints(QFile& file, int slotCount, ChromatogramData& data) {
    // The raw slots of one file after another go through the same buffer.
    thread_local std::vector<char> block;
    block.resize(std::size_t(slotCount) * sgf::SlotSize);
    const qint64 read = file.read(block.data(), qint64(block.size()));
    // A short read counts only whole slots: a file holding 100 and a half slots gives present 100,
    // and a failed read (-1) gives 0.
    const int present = int(std::max<qint64>(read, 0) / sgf::SlotSize);
    data.points.resize(std::size_t(present));
    ChromatogramPoint* out = data.points.data();
    bool ended = false;
    bool rises = true;
    float lastX = 0;
    int count = 0;
    // Points after the first end mark are dropped. rises turns false for good once an x is smaller
    // than the one before it; equal x values still count as rising.
    for (const char* slot = block.data(); count < present; slot += sgf::SlotSize) {
        const float x = le::getFloat(slot);
        if (x == sgf::EndX) {
            ended = true;
            break;
        }
        rises &= count == 0 || lastX <= x;
        lastX = x;
        out[count++] = {x, le::getFloat(slot + 4)};
    }
    data.points.resize(std::size_t(count));
    // For example, with slotCount 7201, reading all 7201 slots without an end mark is complete,
    // while reading only 500 slots without one is not.
    data.complete = ended || present == slotCount;
    data.risesInTime = rises;
}

enum class Layout { ByTag, Current };

FileResult read(const QString& path, Layout layout, ChromatogramData& data) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {openError(path, file)};
    char header[sgf::HeaderSize];
    if (file.read(header, sgf::TagSize) < sgf::TagSize)
        return {notChromatogram(path)};
    // The text fields and settings are reset right after the tag, so a file that fails later, or a
    // "version1" file, leaves them empty rather than holding an earlier file's values.
    data.tag = readShortString(header, sgf::TagSize - 1);
    data.title.clear();
    data.methodPath.clear();
    data.settings.reset();

    int slotCount = sgf::SlotCount;
    if (layout == Layout::ByTag) {
        slotCount = sgf::slotCountForTag(data.tag);
        // "version1" files hold one text field after the tag and no further header. Their points
        // start right after that field, and the title, method path and settings stay empty.
        if (data.tag == QLatin1String("version1")) {
            if (file.read(header + sgf::TagSize, sgf::TextFieldSize) < sgf::TextFieldSize)
                return {notChromatogram(path)};
            readPoints(file, slotCount, data);
            return {};
        }
    }
    // Every other tag, and every file in the Current layout, has the full header before the
    // points.
    const qint64 rest = sgf::HeaderSize - sgf::TagSize;
    if (file.read(header + sgf::TagSize, rest) < rest)
        return {notChromatogram(path)};
    data.title = readShortString(header + sgf::TitleOffset, sgf::TextCapacity);
    data.methodPath = readShortString(header + sgf::MethodPathOffset, sgf::TextCapacity);
    data.settings = TInstrumentSettings::decode(header + sgf::SettingsOffset);
    readPoints(file, slotCount, data);
    return {};
}

ChromatogramReadResult readNew(const QString& path, Layout layout) {
    ChromatogramReadResult result;
    result.error = read(path, layout, result.data).error;
    return result;
}

} // namespace

QString chromatogramWriteError(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write the chromatogram file %1\n%2").arg(path, reason);
}

QString chromatogramTitleLine(const QString& chartTitle) {
    qsizetype end = 0;
    while (end < chartTitle.size() && chartTitle[end] != u'\r' && chartTitle[end] != u'\n')
        ++end;
    // Keeps the first line of the chart title only, cut at the first CR or LF and capped at
    // TextCapacity characters; for example, "Run 1\r\nSample" gives "Run 1".
    return chartTitle.left(std::min<qsizetype>(end, sgf::TextCapacity));
}

FileResult writeChromatogramHeader(const QString& path, const QString& chartTitle,
                                   const QString& methodPath, const TInstrumentSettings& settings) {
    QByteArray header(sgf::TagSize, '\0');
    writeShortString(header.data(), sgf::TagSize - 1, QLatin1String(sgf::CurrentTag));
    header += textField(chromatogramTitleLine(chartTitle));
    header += textField(methodPath);
    const TInstrumentSettings::Bytes record = settings.encode();
    header.append(record.data(), record.size());

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {openError(path, file)};
    if (file.write(header) != header.size())
        return {writeError(path, file)};
    return {};
}

// Writes one slot per point, with x at offset 0 and y at offset 4, each narrowed to float.
QByteArray chromatogramSlots(std::span<const ChromatogramPoint> points) {
    QByteArray block(qsizetype(points.size()) * sgf::SlotSize, Qt::Uninitialized);
    char* slot = block.data();
    for (const ChromatogramPoint& p : points) {
        le::putFloat(slot, float(p.x));
        le::putFloat(slot + 4, float(p.y));
        slot += sgf::SlotSize;
    }
    return block;
}

FileResult writeChromatogramPoints(const QString& path, std::span<const ChromatogramPoint> points) {
    // At most MaxPoints points are stored, and the slots after them up to SlotCount get an
    // end-mark x and EmptyY. For example, 100 points give 100 data slots followed by SlotCount
    // minus 100 end slots.
    const size_t filled = std::min<size_t>(points.size(), sgf::MaxPoints);
    QByteArray block = chromatogramSlots(points.first(filled));
    block.reserve(qint64(sgf::SlotCount) * sgf::SlotSize);
    for (size_t i = filled; i < size_t(sgf::SlotCount); ++i) {
        char slot[sgf::SlotSize];
        le::putFloat(slot, sgf::EndX);
        le::putFloat(slot + 4, sgf::EmptyY);
        block.append(slot, sgf::SlotSize);
    }

    QFile file(path);
    // ExistingOnly requires the header to have been written first, and a file shorter than
    // HeaderSize is rejected rather than written into.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return {openError(path, file)};
    if (file.size() < sgf::HeaderSize)
        return {notChromatogram(path)};
    // Written right after the header rather than at the end of the file, so that a second
    // write for the same run cannot leave the points where no reader looks for them.
    if (!file.seek(sgf::HeaderSize) || file.write(block) != block.size() ||
        !file.resize(sgf::FileSize) || !file.flush())
        return {writeError(path, file)};
    // A power cut right after the run must not take the finished file with it.
    if (::fsync(file.handle()) != 0)
        return {chromatogramWriteError(path, QString::fromLocal8Bit(std::strerror(errno)))};
    return {};
}

FileResult rewriteChromatogramTitle(const QString& path, const QString& chartTitle) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return {openError(path, file)};
    // The file must be long enough to hold the title field. Only those bytes change, so the points
    // and settings stay as written.
    if (file.size() < sgf::TitleOffset + sgf::TextFieldSize)
        return {notChromatogram(path)};
    const QByteArray field = textField(chromatogramTitleLine(chartTitle));
    if (!file.seek(sgf::TitleOffset) || file.write(field) != field.size())
        return {writeError(path, file)};
    return {};
}

ChromatogramReadResult loadChromatogram(const QString& path) {
    return readNew(path, Layout::ByTag);
}

ChromatogramReadResult readChromatogramCurrentLayout(const QString& path) {
    return readNew(path, Layout::Current);
}

FileResult readChromatogramCurrentLayout(const QString& path, ChromatogramData& into) {
    FileResult result = read(path, Layout::Current, into);
    // On failure the record is reset to empty, but the points vector keeps its allocated storage
    // for the next read.
    if (!result) {
        std::vector<ChromatogramPoint> storage = std::move(into.points);
        storage.clear();
        into = ChromatogramData{};
        into.points = std::move(storage);
    }
    return result;
}

// One pass finds both ranges. An empty span gives no extent rather than a made-up one.
std::optional<ChromatogramExtent> chromatogramExtent(std::span<const ChromatogramPoint> points) {
    if (points.empty())
        return std::nullopt;
    ChromatogramExtent e{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const ChromatogramPoint& p : points) {
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

void setAxisRangeInOrder(double currentMaximum, double newMinimum, double newMaximum,
                         const std::function<void(double)>& setMinimum,
                         const std::function<void(double)>& setMaximum) {
    // The order avoids a moment where the minimum exceeds the maximum, for a new range that is
    // itself in order. For example, with a current maximum of 10 and a new range of 20 to 30, the
    // maximum 30 is set before the minimum 20.
    if (newMinimum > currentMaximum) {
        setMaximum(newMaximum);
        setMinimum(newMinimum);
    } else {
        setMinimum(newMinimum);
        setMaximum(newMaximum);
    }
}

} // namespace orvi
