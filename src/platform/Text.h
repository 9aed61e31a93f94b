#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvi {

// Windows-1252, the code page of text inside the suite's binary and INI files.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// Length-prefixed short string of a fixed capacity: one length byte, then `capacity` bytes of
// which the first `length` count. A 100-character field takes 101 bytes.
// Writes text cut to the capacity; unused bytes are zero.
void writeShortString(char* dest, int capacity, const QString& text);
// Reads a field; a length byte above the capacity is taken as the capacity.
QString readShortString(const char* src, int capacity);

// Delphi-style number formatting.
QString formatFixed(double value, int decimals);            // "0.00"-like, rounds halves away
QString formatGeneral(double value, int significantDigits); // FloatToStrF(ffGeneral, N, 0)
QString formatFloat(double value);                          // FloatToStr: 15 significant digits
// Rounds to the nearest whole number, halves to even (the Pascal Round).
std::int64_t roundHalfEven(double value);
// Date-time (days since 30 Dec 1899) as "dd mmm yyyy hh:nn", e.g. "05 Mar 2024 14:07".
QString formatDateTime(double dateTime);
// Text of a decimal in the user's locale and back.
QString localeFloat(double value);
bool parseLocaleFloat(const QString& text, double& value);

} // namespace orvi
