/*
 * Checks the Modbus RTU helpers: the CRC, the framing of read and write requests, the judging of
 * replies, and the ReplyReader, which gathers a reply that arrives in pieces and counts bad
 * replies in a row. Requests are built by readRequest and writeRequest and compared with
 * hand-written frames. Replies go through replyValid, replyValue and replyAnswers, or are fed
 * piece by piece to one reader whose count carries over from call to call.
 */
#include "ModbusRtu.h"

#include <gtest/gtest.h>

using orvi::modbus::ReplyReader;

namespace {

// Each int is cut to one char, so bytes above 0x7F such as 0xF7 can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

// CRCs worked out by hand with the reflected polynomial 0xA001 from 0xFFFF; "123456789" is the
// published check value of CRC-16/MODBUS.
TEST(ModbusRtu, crcOfKnownTexts) {
    // With no input no byte is folded in, so the result is the starting value itself.
    EXPECT_EQ(orvi::modbus::crc16({}), 0xFFFF);
    EXPECT_EQ(orvi::modbus::crc16("123456789"), 0x4B37);
}

TEST(ModbusRtu, requestsCarryAddressFunctionRegisterValueAndCrcLowFirst) {
    struct Case {
        const char* name;
        QByteArray frame;
        QByteArray expected;
    };
    const Case cases[] = {
        {"read temperature at 1", orvi::modbus::readRequest(1, 28),
         bytes({0x01, 0x03, 0x00, 0x1C, 0x00, 0x01, 0x45, 0xCC})},
        {"write set point 450.0", orvi::modbus::writeRequest(1, 127, 4500),
         bytes({0x01, 0x06, 0x00, 0x7F, 0x11, 0x94, 0xB5, 0xED})},
        {"lock step at address 247", orvi::modbus::writeRequest(247, 5376, 0),
         bytes({0xF7, 0x06, 0x15, 0x00, 0x00, 0x00, 0x99, 0x50})},
        {"before a parameter change", orvi::modbus::writeRequest(1, 768, 5),
         bytes({0x01, 0x06, 0x03, 0x00, 0x00, 0x05, 0x49, 0x8D})},
    };
    // Comparing spaced hex text rather than raw arrays makes a failure print the two frames byte
    // by byte.
    for (const Case& c : cases)
        EXPECT_EQ(c.frame.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(ModbusRtu, repliesAreJudgedByLengthCrcAndAddress) {
    const QByteArray good = bytes({0x01, 0x03, 0x02, 0x11, 0x94, 0xB5, 0xBB});
    struct Case {
        const char* name;
        QByteArray reply;
        int address;
        bool valid;
    };
    QByteArray badCrc = good;
    // Only the last byte is changed, so length and address still pass and the CRC alone decides.
    badCrc[6] = char(0xBA);
    // The good reply is seven bytes, so left(6) loses the CRC's high byte and fails on length
    // before any CRC check.
    const Case cases[] = {
        {"read reply", good, 1, true},    {"another controller's address", good, 2, false},
        {"spoilt CRC", badCrc, 1, false}, {"six bytes are too few", good.left(6), 1, false},
        {"nothing", {}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvi::modbus::replyValid(c.reply, c.address), c.valid) << c.name;
    EXPECT_EQ(orvi::modbus::replyValue(good), 4500);
}

TEST(ModbusRtu, readerTakesAReplyThatArrivesInPieces) {
    ReplyReader reader;
    // Three bytes are not yet a reply: the outcome is Invalid, but the bytes stay for the next
    // piece.
    EXPECT_EQ(reader.add(bytes({0x01, 0x03, 0x02}), 1), ReplyReader::Outcome::Invalid);
    EXPECT_EQ(reader.buffer().size(), 3); // kept: the rest may follow
    // The four further bytes complete the seven, so the reader returns Valid and clears its
    // buffer.
    EXPECT_EQ(reader.add(bytes({0x11, 0x94, 0xB5, 0xBB}), 1), ReplyReader::Outcome::Valid);
    EXPECT_EQ(reader.value(), 4500);
    EXPECT_TRUE(reader.buffer().isEmpty());
}

TEST(ModbusRtu, seventeenthBadReplyInARowIsReportedAndTheCountStartsAgain) {
    // The same length as a good reply with zeroed CRC bytes, so each one is a complete frame that
    // is rejected and dropped.
    const QByteArray garbage = bytes({0x01, 0x03, 0x02, 0x11, 0x94, 0x00, 0x00});
    const QByteArray good = bytes({0x01, 0x03, 0x02, 0x11, 0x94, 0xB5, 0xBB});
    ReplyReader reader;
    for (int i = 1; i <= 16; ++i) {
        ASSERT_EQ(reader.add(garbage, 1), ReplyReader::Outcome::Invalid) << i;
        ASSERT_TRUE(reader.buffer().isEmpty()) << "garbage of seven bytes is dropped";
    }
    // The seventeenth bad reply is the one reported, and the count then starts again, so the next
    // sixteen are plain Invalid.
    EXPECT_EQ(reader.add(garbage, 1), ReplyReader::Outcome::TooManyInvalid);
    for (int i = 1; i <= 16; ++i)
        ASSERT_EQ(reader.add(garbage, 1), ReplyReader::Outcome::Invalid) << "again " << i;
    // A good reply in between starts the count afresh.
    EXPECT_EQ(reader.add(good, 1), ReplyReader::Outcome::Valid);
    // After the good reply the count is back at zero: again sixteen Invalid, then TooManyInvalid.
    for (int i = 1; i <= 16; ++i)
        ASSERT_EQ(reader.add(garbage, 1), ReplyReader::Outcome::Invalid) << "after good " << i;
    EXPECT_EQ(reader.add(garbage, 1), ReplyReader::Outcome::TooManyInvalid);
}

// replyAnswers checks the function code and, for a write, the echoed register, so a read reply
// never answers a write and an echo of 768 does not answer 5376.
TEST(ModbusRtu, aReplyAnswersItsOwnRequestOnly) {
    const QByteArray readReply = bytes({0x01, 0x03, 0x02, 0x11, 0x94, 0xB5, 0xBB});
    const QByteArray lockEcho = bytes({0x01, 0x06, 0x03, 0x00, 0x00, 0x05, 0x49, 0x8D});
    EXPECT_TRUE(orvi::modbus::replyAnswers(readReply, orvi::modbus::kReadHolding, 28));
    EXPECT_FALSE(orvi::modbus::replyAnswers(readReply, orvi::modbus::kWriteSingle, 768));
    EXPECT_TRUE(orvi::modbus::replyAnswers(lockEcho, orvi::modbus::kWriteSingle, 768));
    EXPECT_FALSE(orvi::modbus::replyAnswers(lockEcho, orvi::modbus::kWriteSingle, 5376));
}
