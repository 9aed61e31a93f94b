/*
 * Checks the detector protocol's pure pieces: building each command (its text, the reply it
 * awaits, its time-out in ticks and the action it reports), refusing out-of-range arguments, the
 * mode and gain bit tables, the option reply list, hex conversion, scaling of raw values, status
 * decoding, and the stream parser that turns the detector's bytes into readings and replies.
 * Parser cases are fed one byte at a time through feedAll, and each result is compared as a list
 * of short strings.
 */
#include "DetectorProtocol.h"

#include <QByteArrayList>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace orvi::detector;

namespace {

// One expected command: its text without the carriage return, the reply it waits for, its time-out
// in ticks and the action it reports.
struct CommandCase {
    const char* name;
    Command command;
    QByteArray text;
    QByteArray awaited;
    int ticks;
    TADActions action;
};

TEST(DetectorProtocol, commands_haveTheirTextAwaitedReplyTicksAndAction) {
    // More worked values: 50 % gives floor(127.5) = 127 = 0x7F; 1 % gives floor(2.55) = 2; 250 %
    // is held to 100 and gives FF. A primary current of 256 needs three hex digits, "100". Mode
    // 0x20 with gain 0x80 gives the byte 0xA0.
    const CommandCase cases[] = {
        {"reset", resetCommand(), "!Z00", "V", 36, adResetInstrument},
        {"open cooling gas", *gasCommand(2, true), "!G0H", ",G", 54, adOpenCoolingGas},
        {"close dryer gas", *gasCommand(1, false), "!G2L", ",G", 54, adCloseDryerGas},
        // floor(10 * 255 / 100) = 25 = 0x19; the reply is the command without "!".
        {"pump 1 at 10 %", *pumpCommand(1, 10), "!J19", "J19", 54, adSetSpeedPump1},
        {"pump 2 at 50 %", *pumpCommand(2, 50), "!K7F", "K7F", 54, adSetSpeedPump2},
        {"pump 1 at 100 %", *pumpCommand(1, 100), "!JFF", "JFF", 54, adSetSpeedPump1},
        {"pump 1 at 1 %", *pumpCommand(1, 1), "!J02", "J02", 54, adSetSpeedPump1},
        {"pump held to 100 %", *pumpCommand(2, 250), "!KFF", "KFF", 54, adSetSpeedPump2},
        {"pump 'not known' held to 0 %", *pumpCommand(1, -99), "!J00", "J00", 54, adSetSpeedPump1},
        {"primary 256", primaryCurrentCommand(256), "!L100", "L", 18, adSetPrimaryCurrent},
        {"primary 10", primaryCurrentCommand(10), "!L0A", "L", 18, adSetPrimaryCurrent},
        {"boost 0", boostCurrentCommand(0), "!M00", "M", 54, adSetBoostCurrent},
        {"valve to sample", hydrideValveCommand(true), "!G3H", "G", 54, adSetHydrideValve},
        {"mode and gain", modeGainCommand(0x20, 0x80), "!BA0", ",B", 54, adSetModeGain},
        {"filter factor 64", filterFactorCommand(64), "*F40", "F", 18, adFilterFactor},
        {"filter factor 1", filterFactorCommand(1), "*F01", "F", 18, adFilterFactor},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command.text, c.text);
        EXPECT_EQ(c.command.awaited, c.awaited);
        EXPECT_EQ(c.command.ticks, c.ticks);
        EXPECT_EQ(c.command.action, c.action);
        // On the line, each command ends with a carriage return, the same separator that ends the
        // detector's records.
        EXPECT_EQ(wireText(c.command.text), c.text + "\r");
    }
}

// An argument outside the table gives an empty optional rather than a command, so callers must
// check the result before using it.
TEST(DetectorProtocol, outOfRangeArguments_giveNoCommand) {
    EXPECT_FALSE(gasCommand(3, true));
    EXPECT_FALSE(gasCommand(-1, false));
    EXPECT_FALSE(pumpCommand(0, 50));
    EXPECT_FALSE(pumpCommand(3, 50));
    EXPECT_FALSE(modeBits(3));
    EXPECT_FALSE(modeBits(-1));
    EXPECT_FALSE(gainBits(4));
    EXPECT_FALSE(gainBits(-1));
}

// Mode values use only bits 4 and 5 and gain values only bits 6 and 7, so the two can be ORed into
// one byte without overlapping.
TEST(DetectorProtocol, modeAndGainBits_combineIntoOneByte) {
    const int modes[] = {0x00, 0x30, 0x20};
    const int gains[] = {0x00, 0x40, 0x80, 0xC0};
    for (int m = 0; m < 3; ++m) {
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(testing::Message() << "mode " << m << " gain " << g);
            EXPECT_EQ(*modeBits(m), modes[m]);
            EXPECT_EQ(*gainBits(g), gains[g]);
        }
    }
}

// There are 32 replies joined by '^', running in hex order, so index 15 ends the OE row and index
// 16 starts the OF row.
TEST(DetectorProtocol, optionReplies_areOE0ToOFF) {
    const QByteArrayList texts = optionReplies().split('^');
    ASSERT_EQ(texts.size(), 32);
    EXPECT_EQ(texts.front(), "OE0");
    EXPECT_EQ(texts[15], "OEF");
    EXPECT_EQ(texts[16], "OF0");
    EXPECT_EQ(texts.back(), "OFF");
}

// hexDigits writes at least two upper-case digits and clamps negative values to "00". parseHex
// accepts either case but rejects an empty string, a sign or a space.
TEST(DetectorProtocol, hex_convertsBothWays) {
    EXPECT_EQ(hexDigits(0), "00");
    EXPECT_EQ(hexDigits(0xAB), "AB");
    EXPECT_EQ(hexDigits(0x100), "100");
    EXPECT_EQ(hexDigits(-5), "00");
    EXPECT_EQ(parseHex("1F40"), 8000);
    EXPECT_EQ(parseHex("ff"), 255);
    EXPECT_FALSE(parseHex(""));
    EXPECT_FALSE(parseHex("1G"));
    EXPECT_FALSE(parseHex(" 1"));
    EXPECT_FALSE(parseHex("-1"));
}

// A reading is the raw value divided by 10, so 0x1F40 = 8000 gives 800. Currents scale by 40/256
// or 60/256 mA per step (0x80 gives 20 and 30), except that 0xFF reads as full scale.
TEST(DetectorProtocol, decodedValues_followTheDetectorScales) {
    EXPECT_FLOAT_EQ(readingSignal(0x1F40), 800.0f);
    EXPECT_FLOAT_EQ(readingSignal(0xFFFF), 6553.5f);
    EXPECT_FLOAT_EQ(readingSignal(0), 0.0f);
    EXPECT_FLOAT_EQ(primaryCurrentMa(0xFF), 40.0f);
    EXPECT_FLOAT_EQ(primaryCurrentMa(0x80), 20.0f);
    EXPECT_FLOAT_EQ(primaryCurrentMa(0xFE), 39.6875f); // 254 * 40 / 256
    EXPECT_FLOAT_EQ(boostCurrentMa(0xFF), 60.0f);
    EXPECT_FLOAT_EQ(boostCurrentMa(0x80), 30.0f);

    struct StatusCase {
        int byte;
        bool analysis, dryer, flame;
    };
    // Bit 0x04 is analysis gas, 0x08 is dryer gas and 0x10 is flame. The byte 0xE3 has none of
    // these bits set.
    const StatusCase statuses[] = {
        {0x1C, true, true, true},   {0x04, true, false, false},  {0x08, false, true, false},
        {0x10, false, false, true}, {0xE3, false, false, false},
    };
    for (const StatusCase& s : statuses) {
        SCOPED_TRACE(s.byte);
        const GasStatus status = decodeStatus(s.byte);
        EXPECT_EQ(status.analysisGas, s.analysis);
        EXPECT_EQ(status.dryerGas, s.dryer);
        EXPECT_EQ(status.flame, s.flame);
    }
}

// An item as text, so that a whole chunk's result compares in one line: "R:8000" or "P:B20".
QStringList feedAll(StreamParser& parser, const QByteArrayList& chunks) {
    QStringList items;
    for (const QByteArray& chunk : chunks) {
        for (char c : chunk) {
            if (auto item = parser.feed(c)) {
                items << (item->kind == StreamItem::Kind::Reading
                              ? QString("R:%1").arg(item->value)
                              : "P:" + QString::fromLatin1(item->reply));
            }
        }
    }
    return items;
}

TEST(DetectorStreamParser, chunks_splitConcatenatedAndGarbled) {
    struct Case {
        const char* name;
        QByteArrayList chunks;
        QStringList items;
    };
    // A record is four hex digits, a comma, a three-character reply and a carriage return. A
    // reading of the wrong length, or one containing a non-hex digit, is dropped while its reply
    // is kept. The reading is emitted as soon as its comma arrives, which is why the trailing
    // "0002," gives R:2.
    const Case cases[] = {
        {"one record", {"1F40,B20\r"}, {"R:8000", "P:B20"}},
        {"split anywhere", {"1", "F4", "0", ",B", "2", "0\r"}, {"R:8000", "P:B20"}},
        {"concatenated", {"0001,A1C\r00FF,K80\r"}, {"R:1", "P:A1C", "R:255", "P:K80"}},
        {"joined mid-record", {"40,B20\r0010,B20\r"}, {"P:B20", "R:16", "P:B20"}},
        {"five digits", {"12345,B20\r"}, {"P:B20"}},
        {"three digits", {"123,B20\r"}, {"P:B20"}},
        {"non-hex reading", {"12G4,B20\r"}, {"P:B20"}},
        {"lower-case reading", {"1f40,B20\r"}, {"R:8000", "P:B20"}},
        {"empty fields", {",,\r\r"}, {}},
        {"reply of two or four", {"B2\rB200\r"}, {}},
        {"binary garbage",
         {QByteArray("\x00\xff\x80\x01", 4) + "\r1F40,B20\r"},
         {"R:8000", "P:B20"}},
        {"separator-free flood", {QByteArray(100000, '7'), "1F40,B20\r0002,"}, {"P:B20", "R:2"}},
        {"reply with a comma", {"A,C\r"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamParser parser;
        EXPECT_EQ(feedAll(parser, c.chunks), c.items);
        // However long the separator-free input, the parser never keeps more than five bytes
        // pending.
        EXPECT_LE(parser.buffer().size(), 5);
    }
}

TEST(DetectorStreamParser, clear_dropsThePartialRecord) {
    StreamParser parser;
    feedAll(parser, {"1F"});
    parser.clear();
    // After clear, "40," holds only two digits, so no reading comes out.
    EXPECT_EQ(feedAll(parser, {"40,"}), QStringList{});
}

} // namespace
