/*
 * Serialises chromatogram points for export, either as a BIFF worksheet built record by record in
 * little-endian order or as UTF-8 comma-separated text. Both start with a "Time"/"Signal" heading.
 * Only the worksheet stops at maxWorksheetPoints; the text keeps every point.
 */
#include "SpreadsheetExport.h"

#include "CsvText.h"
#include "LittleEndianBytes.h"
#include "Text.h"

#include <algorithm>
#include <bit>

namespace orvi {

namespace {

// BIFF records: a 16-bit type and a 16-bit length of the data that follows.
constexpr quint16 biffBof = 0x0809;
constexpr quint16 biffLabel = 0x0204;
constexpr quint16 biffNumber = 0x0203;
constexpr quint16 biffEof = 0x000A;
constexpr quint16 worksheet = 0x0010;

void label(LittleEndianBytes& out, quint16 row, quint16 column, const QString& text) {
    const QByteArray bytes = toCp1252(text);
    // The length is 8 bytes for row, column, a zero format index and the text length, each 16
    // bits, plus the text itself. "Time" therefore makes a 16-byte record.
    out.put<quint16>({biffLabel, quint16(8 + bytes.size()), row, column, 0, quint16(bytes.size())})
        .bytes(bytes);
}

void number(LittleEndianBytes& out, quint16 row, quint16 column, double value) {
    // The data length of 14 is three 16-bit fields plus the 8-byte double, which is written as its
    // raw bit pattern.
    out.put<quint16>({biffNumber, 14, row, column, 0}).put(std::bit_cast<quint64>(value));
}

} // namespace

QByteArray chromatogramWorksheet(std::span<const ChromatogramPoint> points) {
    LittleEndianBytes out;
    out.put<quint16>({biffBof, 8, 0, worksheet, 0, 0});
    label(out, 0, 0, QStringLiteral("Time"));
    label(out, 0, 1, QStringLiteral("Signal"));
    quint16 row = 1;
    // Points past maxWorksheetPoints are dropped so that the 16-bit row counter, which starts at
    // 1, never wraps.
    for (const ChromatogramPoint& point :
         points.first(std::min(points.size(), maxWorksheetPoints))) {
        number(out, row, 0, point.x);
        number(out, row, 1, point.y);
        ++row;
    }
    out.put<quint16>({biffEof, 0});
    return out.data();
}

QByteArray chromatogramCsv(std::span<const ChromatogramPoint> points) {
    QString text = csvRecord({QStringLiteral("Time"), QStringLiteral("Signal")});
    for (const ChromatogramPoint& point : points)
        text += csvRecord({csvNumber(point.x), csvNumber(point.y)});
    return text.toUtf8();
}

} // namespace orvi
