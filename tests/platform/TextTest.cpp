/*
 * Checks the text helpers: code page 1252 conversion, length-prefixed fixed-capacity strings,
 * rounding, fixed, general and 15-digit float formatting, parsing numbers in either separator, and
 * turning day counts from the end of 1899 into text. The fixture puts the default locale to C
 * before each test and back afterwards, so results do not depend on the machine. Each test walks a
 * table of cases and names the failing case in its message.
 */
#include "Text.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orvi;

namespace {

// Formatting follows the user's locale; most cases pin it to one with a decimal point.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale holds the default locale current when the fixture is built,
    // before SetUp changes it, so TearDown can put it back.
    QLocale saved_;
};

TEST_F(TextTest, Cp1252MapsTheWindowsBlockAndLatin1BothWays) {
    struct Case {
        char16_t unicode;
        unsigned char byte;
    };
    // Bytes 0x80 to 0x9F hold the Windows characters, and 0xA0 to 0xFF equal Latin-1; each pair is
    // checked in both directions.
    const Case cases[] = {
        {u'A', 0x41},      {u'\u20AC', 0x80}, {u'\u201A', 0x82}, {u'\u2030', 0x89},
        {u'\u0152', 0x8C}, {u'\u017D', 0x8E}, {u'\u2122', 0x99}, {u'\u0178', 0x9F},
        {u'\u00A0', 0xA0}, {u'\u00B0', 0xB0}, {u'\u00B5', 0xB5}, {u'\u00E9', 0xE9},
        {u'\u00FF', 0xFF},
    };
    for (const Case& c : cases) {
        const QString text(QChar(c.unicode));
        EXPECT_EQ(toCp1252(text), QByteArray(1, static_cast<char>(c.byte))) << int(c.unicode);
        EXPECT_EQ(fromCp1252(QByteArray(1, static_cast<char>(c.byte))), text) << int(c.byte);
    }
}

TEST_F(TextTest, Cp1252ReplacesWhatItCannotHoldWithOneQuestionMarkPerCharacter) {
    // Greek omega is outside the code page; the emoji is one character in two UTF-16 units.
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u03A9b\U0001F600c")), QByteArray("a?b?c"));
}

TEST_F(TextTest, ShortStringWriteCutsToCapacityAndZeroesTheRest) {
    struct Case {
        const char* name;
        QString text;
        QByteArray expected; // length byte and 5 bytes of capacity
    };
    // The first byte holds the stored length, and unused capacity is filled with zero bytes. Text
    // over the capacity is cut to 5 characters with length 5; empty text gives six zero bytes.
    // Non-ASCII text is stored as its code page bytes.
    const Case cases[] = {
        {"shorter", QStringLiteral("ab"),
         QByteArray("\x02"
                    "ab\0\0\0",
                    6)},
        {"exact", QStringLiteral("abcde"),
         QByteArray("\x05"
                    "abcde",
                    6)},
        {"longer is cut", QStringLiteral("Hello world"),
         QByteArray("\x05"
                    "Hello",
                    6)},
        {"empty", QString(), QByteArray(6, '\0')},
        {"code page", QString::fromUtf8("5 \u00B5g\u20AC"),
         QByteArray("\x05"
                    "5 \xB5g\x80",
                    6)},
    };
    for (const Case& c : cases) {
        // One length byte, five bytes of capacity and one guard byte that the write must not
        // reach.
        std::array<char, 7> buffer;
        buffer.fill('\xCC'); // the byte after the field must stay untouched
        writeShortString(buffer.data(), 5, c.text);
        EXPECT_EQ(QByteArray(buffer.data(), 6), c.expected) << c.name;
        EXPECT_EQ(buffer[6], '\xCC') << c.name;
    }
}

TEST_F(TextTest, ShortStringReadCountsOnlyTheLengthByteAndNeverPastTheCapacity) {
    struct Case {
        const char* name;
        QByteArray field; // length byte and 5 bytes of capacity
        QString expected;
    };
    // Only the length byte decides how much is read, and a length above the capacity, as 0xC8, is
    // held to the 5 bytes there are.
    const Case cases[] = {
        {"garbage after length ignored",
         QByteArray("\x03"
                    "abcXY",
                    6),
         QStringLiteral("abc")},
        {"zero length",
         QByteArray("\x00"
                    "abcde",
                    6),
         QString()},
        {"length above capacity",
         QByteArray("\xC8"
                    "abcde",
                    6),
         QStringLiteral("abcde")},
        {"code page",
         QByteArray("\x02"
                    "\xE9\x80xyz",
                    6),
         QString::fromUtf8("\u00E9\u20AC")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readShortString(c.field.constData(), 5), c.expected) << c.name;
}

TEST_F(TextTest, RoundGoesToTheNearestAndHalvesToEven) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // Exact halves go to the even neighbour: 2.5 gives 2 and -2.5 gives -2. The lamp cases work
    // out as 12.5/40 = 0.3125, times 256 is 80, and 20.25/40 = 0.50625, times 256 is 129.6, which
    // rounds to 130.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {127.5, 128},
        {12.5 / 40 * 256, 80},
        {20.25 / 40 * 256, 130}, // lamp currents: 80 and 129.6
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

TEST_F(TextTest, FixedRoundsTheDecimalTextHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding works on the decimal text, so 2.675, stored a little below itself, still reads as
    // 2.675 to 15 digits and rounds up to 2.68. A result that rounds to zero drops its minus sign,
    // and 1e16 has more than 15 integer digits, so it is written in general form.
    const Case cases[] = {
        {0.125, 2, "0.13"}, // exactly half in binary
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.68"}, // 2.67499999... in binary, 2.675 to 15 digits
        {1.005, 2, "1.01"},
        {1.0005, 3, "1.001"}, // 1.000499999... in binary
        {123456789012.34549, 3, "123456789012.345"},
        {2.5, 0, "3"}, // unlike Round
        {0.5, 0, "1"},
        {0.4, 0, "0"},
        {9.9995, 3, "10.000"},
        {999.96, 1, "1000.0"},
        {12.3, 3, "12.300"},
        {0.0, 3, "0.000"},
        {-0.0004, 3, "0.000"}, // no negative zero
        {0.0006, 3, "0.001"},
        {0.00049, 3, "0.000"},
        {1234567.891, 1, "1234567.9"},
        {-1.25, 1, "-1.3"},
        {100.0, 0, "100"},
        {1e16, 2, "1E16"}, // beyond 15 digits the general format takes over
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value << " with " << c.decimals;
}

TEST_F(TextTest, GeneralGivesTheShorterOfFixedAndScientific) {
    struct Case {
        double value;
        int digits;
        const char* expected;
    };
    // With 4 digits, 12345 would need five digits in fixed form, so it becomes 1.235E4, and 9999.5
    // rounds to 10000, written 1E4. With 15 digits, 1e15 has sixteen, so it too becomes
    // scientific.
    const Case cases[] = {
        {450.0, 15, "450"},       {452.5, 15, "452.5"},
        {0.1 + 0.2, 15, "0.3"}, // 0.30000000000000004 has 17 digits
        {0.0001, 15, "0.0001"},   {0.00001, 15, "1E-5"},
        {1.5e-5, 15, "1.5E-5"},   {-1.5e-5, 15, "-1.5E-5"},
        {1234, 4, "1234"},        {12345, 4, "1.235E4"},
        {9999.5, 4, "1E4"},       {1.0 / 3, 4, "0.3333"},
        {-2.0 / 3, 4, "-0.6667"}, {100, 4, "100"},
        {12.5, 4, "12.5"},        {0.0, 4, "0"},
        {-0.0, 15, "0"},          {123456789012345.0, 15, "123456789012345"},
        {1e15, 15, "1E15"},       {1.23456789e20, 4, "1.235E20"},
        {1e-300, 15, "1E-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.digits), QString::fromLatin1(c.expected))
            << c.value << " with " << c.digits;
}

TEST_F(TextTest, FloatToTextUsesFifteenSignificantDigits) {
    // Results are cut to 15 significant digits, and NaN and infinity are written as NAN and -INF.
    EXPECT_EQ(formatFloat(1.0 / 3), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(formatFloat(2.0 / 3), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(formatFloat(1e21), QStringLiteral("1E21"));
    EXPECT_EQ(formatFloat(-40.5), QStringLiteral("-40.5"));
    EXPECT_EQ(formatFloat(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(formatFloat(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST_F(TextTest, FloatToTextRoundsAnExactHalfAtTheFifteenthDigitAwayFromZero) {
    // Every value is exact in binary. 3760.800048828125 is the single 3760.8 read from a file:
    // its 16th digit is an exact 5, which rounds away from zero, not to the even 2.
    const double single = 3760.800048828125;
    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"exact half", single, "3760.80004882813"},
        {"negative exact half", -single, "-3760.80004882813"},
        // One unit in the last place (2^-41) either side: ...8124545... and ...8125454...
        {"just below the half", std::nextafter(single, 0.0), "3760.80004882812"},
        {"just above the half", std::nextafter(single, 1e9), "3760.80004882813"},
        {"half of a whole number", 123456789012344.5, "123456789012345"},
        {"negative half of a whole number", -123456789012344.5, "-123456789012345"},
        {"no half: 0.1 + 0.2", 0.1 + 0.2, "0.3"},
        {"nines carry", 0.9999999999999999, "1"}, // 0.99999999999999988898...
        {"a half carries into a sixteenth digit", 999999999999999.5, "1E15"},
        {"just below 1E-5, rounded up to it", std::nextafter(1e-5, 0.0), "1E-5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.value), QLatin1String(c.expected)) << c.name;
    // Fixed notation starts from the same 15 digits.
    EXPECT_EQ(formatFixed(single, 11), QStringLiteral("3760.80004882813"));
    EXPECT_EQ(formatFixed(123456789012344.5, 0), QStringLiteral("123456789012345"));
}

TEST_F(TextTest, FormatsUseTheLocaleDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatFixed(1.5, 2), QStringLiteral("1,50"));
    EXPECT_EQ(formatFixed(1234567.0, 1), QStringLiteral("1234567,0")); // no thousands groups
    EXPECT_EQ(formatGeneral(452.5, 15), QStringLiteral("452,5"));
    EXPECT_EQ(formatGeneral(1.5e-5, 15), QStringLiteral("1,5E-5"));
    // localeFloat uses the locale's separator too.
    EXPECT_EQ(localeFloat(0.25), QStringLiteral("0,25"));
}

TEST_F(TextTest, ParseAcceptsEitherSeparatorAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A point or a comma may be the decimal separator, and surrounding spaces are allowed.
    // Thousands groups, two separators, trailing text, NaN or infinity words, out-of-range
    // exponents and a space after the sign are all refused.
    const Case cases[] = {
        {"1.5", true, 1.5},  {"1,5", true, 1.5},       {" 2.25 ", true, 2.25},
        {"-3", true, -3},    {"+.5", true, 0.5},       {"7.", true, 7},
        {"1e3", true, 1000}, {"1.5E-5", true, 1.5e-5}, {"1,5E-5", true, 1.5e-5},
        {"", false, 0},      {"abc", false, 0},        {"1,234.5", false, 0},
        {"1.2.3", false, 0}, {"12abc", false, 0},      {"nan", false, 0},
        {"inf", false, 0},   {"1e999", false, 0},      {"- 1", false, 0},
    };
    // Every case runs in both locales, so "1,5" is accepted in C and "1.5" in German.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            // The -99 sentinel shows that a failed parse leaves value as it was.
            double value = -99;
            EXPECT_EQ(parseLocaleFloat(QString::fromLatin1(c.text), value), c.ok)
                << c.text << " in " << locale.name().toStdString();
            EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99) << c.text; // untouched on failure
        }
    }
}

TEST_F(TextTest, DateTimeCountsDaysFromTheEndOf1899) {
    struct Case {
        double dateTime;
        const char* expected;
    };
    // Day 0 is 30 Dec 1899 and the fraction is the time of day, so 2.5 is noon on 1 Jan 1900. Day
    // 60 is 28 Feb because 1900 had no 29 Feb. For -1.25 the whole day is -1 (29 Dec) and the 0.25
    // is added forward, giving 06:00. Days outside years 1 to 9999, infinity and NaN give no text.
    const Case cases[] = {
        {0.0, "30 Dec 1899 00:00"},
        {1.0, "31 Dec 1899 00:00"},
        {2.5, "01 Jan 1900 12:00"},
        {60.0, "28 Feb 1900 00:00"}, // 1900 was no leap year
        {61.0, "01 Mar 1900 00:00"},
        {45292.0, "01 Jan 2024 00:00"},
        {45356.0 + (14 * 60 + 7) / 1440.0, "05 Mar 2024 14:07"},
        {45356.0 + 59.9 / 1440.0, "05 Mar 2024 00:59"}, // minutes are cut, not rounded
        {1.0 - 1e-10, "31 Dec 1899 00:00"},             // a hundredth of a millisecond short
        {-1.25, "29 Dec 1899 06:00"},                   // the fraction counts forward
        {-693593.0, "01 Jan 0001 00:00"},
        {2958465.0 + 1439.0 / 1440.0, "31 Dec 9999 23:59"},
        // Days no file's calendar holds: before the year 1, after 9999, and the last double
        // below 1 Jan 10000, which rounds to it.
        {-693594.0, ""},
        {2958466.0, ""},
        {std::nextafter(2958466.0, 0.0), ""},
        {-1e300, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.dateTime), QString::fromLatin1(c.expected)) << c.dateTime;
}

TEST_F(TextTest, DateTimeMonthsStayEnglishInAnyLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Day 45352 is 01 Mar 2024. The month name stays "Mar" under a German locale.
    EXPECT_EQ(formatDateTime(45352.0), QStringLiteral("01 Mar 2024 00:00"));
}

} // namespace
