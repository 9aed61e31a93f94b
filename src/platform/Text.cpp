#include "Text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace orvi {

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows itself converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeCp1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

// A finite value as decimal digits: value = 0.d1d2d3... x 10^exponent, as the Pascal run-time
// library's FloatToDecimal gives it. `digits` holds no trailing zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

void trimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// Keeps `count` significant digits, rounding the decimal text half away from zero.
void roundDigits(Decimal& d, int count) {
    if (count < 0 || static_cast<int>(d.digits.size()) <= count) {
        if (count < 0)
            d.digits.clear();
        trimTrailingZeros(d);
        return;
    }
    const bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else { // all nines: 0.999 becomes 1.000, one place further left
            d.digits.assign(1, '1');
            ++d.exponent;
        }
    }
    trimTrailingZeros(d);
}

// Significant digits of |value| as to_chars gives them with `precision` digits after the first
// (correctly rounded from the exact binary value): digits and decimal exponent into `d`.
void scientificDigits(double value, int precision, Decimal& d) {
    // 767 significant digits are the most an IEEE double's exact value can have.
    char buffer[800];
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                              std::chars_format::scientific, precision)
                    .ptr;
    *end = '\0';
    // buffer: "d.ddd...de+XX"
    const char* e = std::find(buffer, end, 'e');
    d.digits.assign(1, buffer[0]);
    if (e - buffer > 2)
        d.digits.append(buffer + 2, static_cast<std::size_t>(e - buffer - 2));
    d.exponent = std::atoi(e + 1) + 1;
}

// 10^p for p = 0..20 (10^20 is beyond 64 bits).
unsigned __int128 powerOfTen(int p) {
    unsigned __int128 power = 1;
    while (p-- > 0)
        power *= 10;
    return power;
}

// The 15 significant digits of |value| rounded half away from zero, worked out exactly in
// integers for zero and the magnitudes a results table holds, 1e-5 up to 1e15; false for others.
// The mantissa times a power of ten fits 128 bits there, and the bits shifted out decide the
// rounding, an exact half included.
bool fifteenDigitsExactly(double value, Decimal& d) {
    const double magnitude = std::fabs(value);
    d.negative = std::signbit(value);
    if (magnitude == 0) { // no digits
        d.digits.clear();
        d.exponent = 0;
        return true;
    }
    if (!(magnitude >= 1e-5 && magnitude < 1e15))
        return false;
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent;         // magnitude = mantissa / 2^shift, shift 3..70
    constexpr std::uint64_t low = 100000000000000; // 10^14
    constexpr std::uint64_t high = 10 * low;
    // p such that magnitude * 10^p lies in 10^14 .. 10^15, first guessed from the binary
    // exponent (magnitude is at least 2^(binaryExponent - 1)), which may miss it by one.
    int p = 14 - static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (int tries = 0; tries < 3; ++tries) {
        if (p < 0 || p > 20)
            return false;
        const unsigned __int128 scaled = mantissa * powerOfTen(p);
        const unsigned __int128 wide = scaled >> shift;
        if (wide >= high) {
            --p;
            continue;
        }
        if (wide < low) {
            ++p;
            continue;
        }
        auto whole = static_cast<std::uint64_t>(wide);
        const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(whole) << shift);
        if (rest >= static_cast<unsigned __int128>(1) << (shift - 1))
            ++whole;
        if (whole == high) { // 999...9.5 becomes 1000...0, one place further left
            whole = low;
            --p;
        }
        char digits[15];
        for (int i = 14; i >= 0; --i, whole /= 10)
            digits[i] = static_cast<char>('0' + whole % 10);
        d.digits.assign(digits, 15);
        d.exponent = 15 - p;
        trimTrailingZeros(d);
        return true;
    }
    return false;
}

// The value with 15 significant digits, the precision a double holds reliably, an exact half
// rounded away from zero as the Pascal run-time library does (3760.800048828125, the single
// 3760.8, gives 3760.80004882813). Every format below rounds from this text, so that 2.675
// shows as 2.68 the way a user reads the number.
Decimal toDecimal(double value) {
    Decimal d;
    if (fifteenDigitsExactly(value, d))
        return d;
    d.negative = std::signbit(value);
    // Two more digits than kept settle every case but "...50" at the end, which may be an exact
    // half or lie just either side of it; only then are the exact digits written out.
    scientificDigits(value, 16, d);
    if (d.digits[15] == '5' && d.digits[16] == '0')
        scientificDigits(value, 780, d);
    roundDigits(d, 15);
    return d;
}

QString specialText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QChar decimalPoint() {
    // Asked for every number of a results table: the locale's text is looked up again only
    // when the default locale has changed.
    thread_local QLocale known = QLocale::c();
    thread_local QChar point('.');
    const QLocale locale;
    if (!(locale == known)) {
        const QString text = locale.decimalPoint();
        point = text.isEmpty() ? QChar('.') : text.front();
        known = locale;
    }
    return point;
}

QString sign(const Decimal& d) {
    return d.negative && !d.digits.empty() ? QStringLiteral("-") : QString();
}

// Scientific notation as the general format writes it: "1.5E-5", "1.235E4".
QString scientific(const Decimal& d) {
    QString text = sign(d) + QChar(d.digits[0]);
    if (d.digits.size() > 1)
        text += decimalPoint() + QString::fromLatin1(d.digits.data() + 1, d.digits.size() - 1);
    return text + QLatin1Char('E') + QString::number(d.exponent - 1);
}

} // namespace

QByteArray toCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t code : text.toUcs4())
        bytes.append(encodeCp1252(code));
    return bytes;
}

QString fromCp1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

void writeShortString(char* dest, int capacity, const QString& text) {
    const QByteArray bytes = toCp1252(text).left(capacity);
    std::memset(dest, 0, capacity + 1);
    dest[0] = static_cast<char>(bytes.size());
    std::memcpy(dest + 1, bytes.constData(), bytes.size());
}

QString readShortString(const char* src, int capacity) {
    const int length = std::min<int>(static_cast<unsigned char>(src[0]), capacity);
    return fromCp1252(QByteArray(src + 1, length));
}

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return specialText(value);
    Decimal d = toDecimal(value);
    if (d.exponent > 15)
        return formatFloat(value); // too large for fixed notation: the general format takes over
    roundDigits(d, d.exponent + decimals);
    // Written straight into the string, made once at its length: a results table formats
    // thousands.
    const bool minus = d.negative && !d.digits.empty();
    const int count = static_cast<int>(d.digits.size());
    const qsizetype length =
        (minus ? 1 : 0) + std::max(d.exponent, 1) + (decimals > 0 ? 1 + decimals : 0);
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    const auto digitAt = [&d, count](int i) {
        return QLatin1Char(i >= 0 && i < count ? d.digits[static_cast<std::size_t>(i)] : '0');
    };
    if (minus)
        *out++ = QLatin1Char('-');
    if (d.exponent <= 0)
        *out++ = QLatin1Char('0');
    for (int i = 0; i < d.exponent; ++i)
        *out++ = digitAt(i);
    if (decimals > 0) {
        *out++ = decimalPoint();
        for (int i = 0; i < decimals; ++i)
            *out++ = digitAt(d.exponent + i);
    }
    return result;
}

QString formatGeneral(double value, int significantDigits) {
    if (!std::isfinite(value))
        return specialText(value);
    const int precision = std::clamp(significantDigits, 1, 15);
    Decimal d = toDecimal(value);
    roundDigits(d, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3)
        return scientific(d);
    QString text = sign(d);
    if (d.exponent <= 0) {
        text += QLatin1Char('0') + decimalPoint() + QString(-d.exponent, QChar('0')) +
                QString::fromLatin1(d.digits);
        return text;
    }
    const int count = static_cast<int>(d.digits.size());
    for (int i = 0; i < d.exponent; ++i)
        text += i < count ? QChar(d.digits[i]) : QChar('0');
    if (count > d.exponent)
        text +=
            decimalPoint() + QString::fromLatin1(d.digits.data() + d.exponent, count - d.exponent);
    return text;
}

QString formatFloat(double value) {
    return formatGeneral(value, 15);
}

std::int64_t roundHalfEven(double value) {
    // llrint rounds in the current mode, which is round-to-nearest-even unless changed.
    return std::llrint(value);
}

QString formatDateTime(double dateTime) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    constexpr std::int64_t msPerDay = 86400000;
    // 1 Jan 0001 and 31 Dec 9999: the days a file's date can name.
    constexpr double firstDay = -693593.0;
    constexpr double lastDay = 2958465.0;
    if (!(dateTime > firstDay - 1 && dateTime < lastDay + 1))
        return QString();
    // The whole part counts days from 30 Dec 1899 (negative before it); the fraction is the time
    // of day whatever the sign, so -1.25 is 29 Dec 1899 06:00.
    double whole = std::trunc(dateTime);
    std::int64_t ms = std::llround(std::fabs(dateTime - whole) * msPerDay);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        whole += dateTime < 0 ? -1 : 1;
    }
    // Rounding to the millisecond can step past either end (into 1 Jan 10000).
    if (whole < firstDay || whole > lastDay)
        return QString();
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    const std::int64_t minutes = ms / 60000;
    return QStringLiteral("%1 %2 %3 %4:%5")
        .arg(date.day(), 2, 10, QChar('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QChar('0'))
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

QString localeFloat(double value) {
    return formatFloat(value);
}

bool parseLocaleFloat(const QString& text, double& value) {
    // Files move between machines of different locales, so either separator is taken as the
    // decimal point; a text holding both (a thousands separator) is refused as ambiguous.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString trimmed = text.trimmed();
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point != QLatin1String(".") && point != QLatin1String(","))
        trimmed.replace(point, QLatin1String("."));
    if (!pattern.match(trimmed).hasMatch())
        return false;
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (trimmed.startsWith(QLatin1Char('+')))
        trimmed.remove(0, 1);
    const QByteArray latin = trimmed.toLatin1();
    double parsed = 0;
    const auto [end, error] = std::from_chars(latin.begin(), latin.end(), parsed);
    if (error != std::errc() || end != latin.end() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString notAFloatText(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

} // namespace orvi
