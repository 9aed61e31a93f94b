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
// Writes text cut to the capacity; unused bytes are zero. `dest` holds capacity + 1 bytes and
// the capacity is at most 255, what the length byte can count.
void writeShortString(char* dest, int capacity, const QString& text);
// Reads a field; a length byte above the capacity is taken as the capacity.
QString readShortString(const char* src, int capacity);

// Delphi-style number formatting, with the decimal separator of the user's locale (QLocale()).
// Values are first taken to 15 significant digits, then rounded half away from zero on that
// decimal text, so 2.675 gives "2.68". NaN and infinities give "NAN", "INF" and "-INF".
// Fixed notation with `decimals` places and no thousands groups ("12.300"); no "-0.00".
QString formatFixed(double value, int decimals);
// FloatToStrF(ffGeneral, N, 0): N significant digits, no trailing zeros, scientific when the
// integer part needs more than N digits or its magnitude is below 0.0001: "1.235E4", "1.5E-5".
QString formatGeneral(double value, int significantDigits);
QString formatFloat(double value); // FloatToStr: the general format with 15 digits
// Rounds to the nearest whole number, halves to even (the Pascal Round).
std::int64_t roundHalfEven(double value);
// Date-time (days since 30 Dec 1899) as "dd mmm yyyy hh:nn", e.g. "05 Mar 2024 14:07";
// English month names in every locale. A date that is no day of the years 1 to 9999 (also once
// rounded to the millisecond), NaN and the infinities give the empty text.
QString formatDateTime(double dateTime);
// Text of a decimal in the user's locale and back, as settings files store decimals.
QString localeFloat(double value);
// Takes either "." or "," as the decimal point, so that files from a machine with the other
// locale still read; refuses anything else (thousands groups, trailing text, NaN, overflow)
// and then leaves `value` unchanged.
bool parseLocaleFloat(const QString& text, double& value);
// The conversion error's text for a text that is no number: "'abc' is not a valid floating
// point value".
QString notAFloatText(const QString& text);

} // namespace orvi
