/*
 * Serialises drawing calls into an in-memory placeable Windows metafile. begin resets the buffer
 * and writes the window and text set-up records, and each object or drawing call appends one
 * record through record. record pads the parameters to whole 16-bit words and keeps the size of
 * the largest record. finish appends the end record, then puts the placeable header and its
 * checksum, and the standard header, in front of the records; the sizes in those headers come from
 * the records gathered so far. Coordinates, sizes and angles are clamped to the signed 16-bit
 * range before they are written.
 */
#include "WmfWriter.h"

#include "LittleEndianBytes.h"
#include "Text.h"

#include <algorithm>

namespace orvi {

namespace {
// Function numbers of the records written.
constexpr quint16 metaEof = 0x0000;
constexpr quint16 metaSetBkMode = 0x0102;
constexpr quint16 metaSetTextAlign = 0x012E;
constexpr quint16 metaSetWindowOrg = 0x020B;
constexpr quint16 metaSetWindowExt = 0x020C;
constexpr quint16 metaSetTextColor = 0x0209;
constexpr quint16 metaSelectObject = 0x012D;
constexpr quint16 metaDeleteObject = 0x01F0;
constexpr quint16 metaCreatePenIndirect = 0x02FA;
constexpr quint16 metaCreateBrushIndirect = 0x02FC;
constexpr quint16 metaCreateFontIndirect = 0x02FB;
constexpr quint16 metaPolygon = 0x0324;
constexpr quint16 metaPolyline = 0x0325;
constexpr quint16 metaExtTextOut = 0x0A32;

constexpr quint16 transparentBackground = 1;
constexpr quint16 alignLeftBaseline = 24;
constexpr quint16 unitsPerInch = 96;

// Values outside 16 bits are pinned to the nearest end, so 40000 becomes 32767 and is not wrapped
// to a negative number.
qint16 clamp16(int value) {
    return static_cast<qint16>(std::clamp(value, -32768, 32767));
}
} // namespace

// The three extra words are the 32-bit size and the function number. SetBkMode, for example, has 4
// parameter bytes, so it takes 3 + 2 = 5 words. Padding keeps every record an even number of
// bytes, which finish relies on when it halves records_.size().
void WmfWriter::record(quint16 function, const QByteArray& parameters) {
    LittleEndianBytes bytes;
    bytes.bytes(parameters).pad(2);
    const auto words = static_cast<quint32>(3 + bytes.data().size() / 2);
    largestRecord_ = std::max(largestRecord_, words);
    records_.append(LittleEndianBytes().put(words).put(function).bytes(bytes.data()).data());
}

void WmfWriter::begin(const MetaPicture& picture) {
    // The state is reset here, so one writer can produce several pictures in turn.
    size_ = picture.size;
    records_.clear();
    largestRecord_ = 0;
    // Coordinates come in Y, X order in these records.
    record(metaSetWindowOrg, LittleEndianBytes().put<qint16>({0, 0}).data());
    record(
        metaSetWindowExt,
        LittleEndianBytes().put<qint16>({clamp16(size_.height()), clamp16(size_.width())}).data());
    record(metaSetBkMode, LittleEndianBytes().put<quint16>({transparentBackground, 0}).data());
    record(metaSetTextAlign, LittleEndianBytes().put<quint16>({alignLeftBaseline, 0}).data());
}

// The index is not written: the record carries no slot number.
void WmfWriter::createPen(int, const MetaPen& pen) {
    record(metaCreatePenIndirect, LittleEndianBytes()
                                      .put(penStyle(pen.style))
                                      .put<qint16>({clamp16(pen.width), 0})
                                      .put(colorRef(pen.colour))
                                      .data());
}

void WmfWriter::createBrush(int, const MetaBrush& brush) {
    const quint16 style = brush.hollow ? 1 : 0; // BS_NULL or BS_SOLID
    record(metaCreateBrushIndirect,
           LittleEndianBytes().put(style).put(colorRef(brush.colour)).put<quint16>(0).data());
}

void WmfWriter::createFont(int, const MetaFont& font) {
    LittleEndianBytes bytes;
    // A negative height asks for the character height rather than the cell height. Escapement and
    // orientation both take the angle, and the width of 0 lets the font choose.
    bytes.put<qint16>({clamp16(-font.pixelHeight), 0, clamp16(font.angle), clamp16(font.angle)})
        .put<qint16>(font.bold ? 700 : 400)
        .put<quint8>({quint8(font.italic), 0, 0, 0, 0, 0, 0, 0})
        .bytes(toCp1252(font.family).left(31))
        .put<quint8>(0);
    record(metaCreateFontIndirect, bytes.data());
}

void WmfWriter::selectObject(int index) {
    record(metaSelectObject, LittleEndianBytes().put<quint16>(quint16(index)).data());
}

void WmfWriter::deleteObject(int index) {
    record(metaDeleteObject, LittleEndianBytes().put<quint16>(quint16(index)).data());
}

void WmfWriter::setTextColour(const QColor& colour) {
    record(metaSetTextColor, LittleEndianBytes().put(colorRef(colour)).data());
}

void WmfWriter::poly(const QVector<QPoint>& points, bool polygon) {
    // A record counts its points in 16 bits: a longer line goes out in pieces sharing their
    // ends, a longer outline is cut short.
    constexpr qsizetype most = 32767;
    auto put = [&](qsizetype first, qsizetype count) {
        LittleEndianBytes bytes;
        bytes.put<qint16>(static_cast<qint16>(count));
        for (qsizetype i = first; i < first + count; ++i)
            bytes.put<qint16>({clamp16(points[i].x()), clamp16(points[i].y())});
        record(polygon ? metaPolygon : metaPolyline, bytes.data());
    };
    if (polygon || points.size() <= most) {
        put(0, std::min(most, points.size()));
        return;
    }
    // The start steps by most - 1 so each piece begins on the last point of the one before. For
    // 40000 points this gives 0..32766 and 32766..39999.
    for (qsizetype first = 0; first < points.size() - 1; first += most - 1)
        put(first, std::min(most, points.size() - first));
}

void WmfWriter::text(QPoint start, const QString& text, const std::vector<int>& advances) {
    const QByteArray string = toCp1252(text);
    LittleEndianBytes bytes;
    // The position is written Y first, then the byte count and an options word of 0.
    bytes.put<qint16>({clamp16(start.y()), clamp16(start.x())})
        .put<qint16>(static_cast<qint16>(string.size()))
        .put<quint16>(0)
        .bytes(string)
        .pad(2);
    // There is one advance for each byte of the encoded text, and missing advances are written as
    // 0.
    for (qsizetype i = 0; i < string.size(); ++i)
        bytes.put<qint16>(clamp16(i < qsizetype(advances.size()) ? advances[std::size_t(i)] : 0));
    record(metaExtTextOut, bytes.data());
}

QByteArray WmfWriter::finish(int objectSlots) {
    record(metaEof, {});
    LittleEndianBytes placeable;
    placeable.put<quint32>(0x9AC6CDD7u)
        .put<quint16>(0)
        .put<qint16>({0, 0, clamp16(size_.width()), clamp16(size_.height())})
        .put(unitsPerInch)
        .put<quint32>(0);
    // The checksum is the XOR of the ten words before it.
    quint16 checksum = 0;
    // The checksum covers the 20 bytes written so far.
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(placeable.data().constData() + i);
    placeable.put(checksum);

    constexpr quint16 headerWords = 9;
    LittleEndianBytes header;
    // The file size in words counts the header and the records but not the placeable header.
    header.put<quint16>({1, headerWords, 0x0300})
        .put<quint32>(quint32(headerWords + records_.size() / 2))
        .put<quint16>(quint16(std::max(objectSlots, 1)))
        .put<quint32>(largestRecord_)
        .put<quint16>(0);
    return placeable.data() + header.data() + records_;
}

} // namespace orvi
