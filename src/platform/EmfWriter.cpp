/*
 * Builds an enhanced metafile in memory: each drawing call turns into one record appended through
 * record(), and finish() appends the end record and puts the 108-byte header in front, with totals
 * covering everything written. begin() must come first, since it clears the buffer and the counter
 * before writing the mode records.
 */
#include "EmfWriter.h"

#include "LittleEndianBytes.h"

#include <algorithm>
#include <numeric>

namespace orvi {

namespace {
// Object handle 0 stands for the metafile itself: the writer's slot n is handle n + 1.

// Record types written.
constexpr quint32 emrHeader = 1;
constexpr quint32 emrPolygon = 3;
constexpr quint32 emrPolyline = 4;
constexpr quint32 emrEof = 14;
constexpr quint32 emrSetMapMode = 17;
constexpr quint32 emrSetBkMode = 18;
constexpr quint32 emrSetTextAlign = 22;
constexpr quint32 emrSetTextColor = 24;
constexpr quint32 emrSelectObject = 37;
constexpr quint32 emrCreatePen = 38;
constexpr quint32 emrCreateBrushIndirect = 39;
constexpr quint32 emrDeleteObject = 40;
constexpr quint32 emrExtCreateFontIndirectW = 82;
constexpr quint32 emrExtTextOutW = 84;

constexpr quint32 headerSize = 108;
constexpr quint32 signature = 0x464D4520; // " EMF"
// The reference device: a 1920 x 1080 screen at 96 dpi.
constexpr qint32 devicePixels[2] = {1920, 1080};
// 1920 pixels at 96 dpi are 20 inches, 508 mm; 1080 pixels are 11.25 inches, 285.75 mm, kept exact
// in micrometres.
constexpr qint32 deviceMicrometres[2] = {508000, 285750};

// Hundredths of a millimetre of n pixels at 96 dpi.
qint32 hundredthsOfMm(int pixels) {
    // Multiplies before dividing so the fraction is not lost: 1920 pixels give 1920 * 2540 / 96 =
    // 50800, that is 508 mm.
    return static_cast<qint32>(pixels * 2540 / 96);
}

LittleEndianBytes& putBounds(LittleEndianBytes& bytes, const QVector<QPoint>& points) {
    // Needs at least one point, since it starts from front(); the result is the inclusive
    // rectangle left, top, right, bottom.
    int left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return bytes.put<qint32>({left, top, right, bottom});
}
} // namespace

void EmfWriter::record(quint32 type, const QByteArray& parameters) {
    LittleEndianBytes bytes;
    // Pads the parameters to a multiple of 4 and counts the 8 bytes of type and size: 6 parameter
    // bytes become 8, giving a record size of 16.
    bytes.bytes(parameters).pad(4);
    records_.append(LittleEndianBytes()
                        .put(type)
                        .put(quint32(8 + bytes.data().size()))
                        .bytes(bytes.data())
                        .data());
    ++recordCount_;
}

void EmfWriter::begin(const MetaPicture& picture) {
    size_ = picture.size;
    records_.clear();
    recordCount_ = 0;
    record(emrSetMapMode, LittleEndianBytes().put<quint32>(1).data());    // MM_TEXT
    record(emrSetBkMode, LittleEndianBytes().put<quint32>(1).data());     // TRANSPARENT
    record(emrSetTextAlign, LittleEndianBytes().put<quint32>(24).data()); // TA_BASELINE
}

void EmfWriter::createPen(int index, const MetaPen& pen) {
    record(emrCreatePen, LittleEndianBytes()
                             .put(quint32(index + 1))
                             .put(quint32(penStyle(pen.style)))
                             .put<qint32>({pen.width, 0})
                             .put(colorRef(pen.colour))
                             .data());
}

void EmfWriter::createBrush(int index, const MetaBrush& brush) {
    record(emrCreateBrushIndirect, LittleEndianBytes()
                                       .put(quint32(index + 1))
                                       .put<quint32>(brush.hollow ? 1 : 0)
                                       .put(colorRef(brush.colour))
                                       .put<quint32>(0)
                                       .data());
}

void EmfWriter::createFont(int index, const MetaFont& font) {
    LittleEndianBytes bytes;
    // The height goes in negated and the angle fills both angle words; with the 64-byte face name
    // the parameters come to 4 + 20 + 8 + 64 = 96 bytes.
    bytes.put(quint32(index + 1))
        .put<qint32>({-font.pixelHeight, 0, font.angle, font.angle, font.bold ? 700 : 400})
        .put<quint8>({quint8(font.italic), 0, 0, 0, 0, 0, 0, 0});
    // The face name: 32 UTF-16 characters, the last a terminating zero.
    const QString face = font.family.left(31);
    // Cutting the family to 31 characters leaves at least one zero: a 40-character family keeps 31
    // and gets one zero, a 5-character one gets 27.
    for (int i = 0; i < 32; ++i)
        bytes.put<quint16>(i < face.size() ? face.at(i).unicode() : 0);
    record(emrExtCreateFontIndirectW, bytes.data());
}

void EmfWriter::selectObject(int index) {
    record(emrSelectObject, LittleEndianBytes().put(quint32(index + 1)).data());
}

void EmfWriter::deleteObject(int index) {
    record(emrDeleteObject, LittleEndianBytes().put(quint32(index + 1)).data());
}

void EmfWriter::setTextColour(const QColor& colour) {
    record(emrSetTextColor, LittleEndianBytes().put(colorRef(colour)).data());
}

void EmfWriter::poly(const QVector<QPoint>& points, bool polygon) {
    LittleEndianBytes bytes;
    putBounds(bytes, points).put(quint32(points.size()));
    for (const QPoint& p : points)
        bytes.put<qint32>({p.x(), p.y()});
    record(polygon ? emrPolygon : emrPolyline, bytes.data());
}

void EmfWriter::text(QPoint start, const QString& text, const std::vector<int>& advances) {
    // 8 bytes of record header, 16 of bounds, 4 of graphics mode, 8 of scales, 8 of reference
    // point, then 4 each for count, string offset and options, 16 for the rectangle and 4 for the
    // advance offset.
    constexpr quint32 fixedPart = 76; // record header to the end of the text description
    const auto chars = static_cast<quint32>(text.size());
    // The UTF-16 text rounded up to a multiple of 4: 3 characters take 6 bytes, stored as 8.
    const quint32 stringBytes = (chars * 2 + 3) / 4 * 4;
    const int width = std::accumulate(advances.begin(), advances.end(), 0);
    LittleEndianBytes bytes;
    bytes.put<qint32>({start.x(), start.y() - 1, start.x() + width, start.y()})
        .put<quint32>(1) // GM_COMPATIBLE
        .put<float>({0.0f, 0.0f})
        .put<qint32>({start.x(), start.y()})
        .put(chars)
        .put(fixedPart)
        .put<quint32>(0)
        .put<qint32>({0, 0, -1, -1})
        .put(fixedPart + stringBytes);
    for (const QChar c : text)
        bytes.put<quint16>(c.unicode());
    // The 68 parameter bytes before the text are a multiple of 4, so this padding puts the
    // advances exactly at fixedPart + stringBytes.
    bytes.pad(4);
    for (quint32 i = 0; i < chars; ++i)
        bytes.put<qint32>(i < advances.size() ? advances[i] : 0);
    record(emrExtTextOutW, bytes.data());
}

QByteArray EmfWriter::finish(int objectSlots) {
    // The last word is this record's own size as record() computes it, 8 + 12 = 20.
    record(emrEof, LittleEndianBytes().put<quint32>({0, 16, 20}).data());
    // The end record is already in records_, so the total and the count below include it; the
    // header adds 1 to the count for itself.
    const auto total = static_cast<quint32>(headerSize + records_.size());
    LittleEndianBytes header;
    // The fields add up to headerSize: 8 for type and size, 16 bounds, 16 frame, 16 for signature,
    // version, total and count, 4 for handles and reserved, then 12, 8, 8, 12 and 8.
    header.put(emrHeader)
        .put(headerSize)
        .put<qint32>({0, 0, size_.width() - 1, size_.height() - 1})
        .put<qint32>({0, 0, hundredthsOfMm(size_.width()), hundredthsOfMm(size_.height())})
        .put(signature)
        .put<quint32>(0x00010000)
        .put(total)
        .put(recordCount_ + 1)
        .put<quint16>(quint16(objectSlots + 1)) // handle 0 is the metafile's own
        .put<quint16>(0)
        .put<quint32>({0, 0, 0})
        .put<qint32>({devicePixels[0], devicePixels[1]})
        .put<qint32>({deviceMicrometres[0] / 1000, (deviceMicrometres[1] + 500) / 1000})
        .put<quint32>({0, 0, 0})
        .put<qint32>({deviceMicrometres[0], deviceMicrometres[1]});
    return header.data() + records_;
}

} // namespace orvi
