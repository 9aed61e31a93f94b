/*
 * Checks the fixed 306-byte record that toBytes writes and fromBytes reads: two single bytes, two
 * names each stored as a length byte followed by 150 characters, then two more single bytes. The
 * expected layout is built with ByteBuilder and compared byte for byte, for ordinary names, for
 * overlong ones, and for damaged or truncated input.
 */
#include "InterAppMessage.h"

#include "ByteBuilder.h"

#include <gtest/gtest.h>

using orvi::TInterAppMessage;

namespace {

TEST(InterAppMessage, RunDataRecordHasTheExchangedLayout) {
    TInterAppMessage m;
    m.IgnoreWarning = 1;
    m.Kind = 1;
    m.setRunFileName("S1_01");
    m.setMethodName("As speciation");
    m.MoreRuns = 1;
    m.Code = 30;

    const QByteArray expected = ByteBuilder()
                                    .u8(1)
                                    .u8(1)
                                    .shortString(150, "S1_01")
                                    .shortString(150, "As speciation")
                                    .u8(1)
                                    .u8(30)
                                    .bytes();
    // 1 + 1 + (1 + 150) + (1 + 150) + 1 + 1 = 306.
    ASSERT_EQ(expected.size(), 306);
    EXPECT_EQ(m.toBytes(), expected);

    const TInterAppMessage back = TInterAppMessage::fromBytes(expected);
    EXPECT_EQ(back.IgnoreWarning, 1);
    EXPECT_EQ(back.Kind, 1);
    EXPECT_EQ(back.runFileName(), "S1_01");
    EXPECT_EQ(back.methodName(), "As speciation");
    EXPECT_EQ(back.MoreRuns, 1);
    EXPECT_EQ(back.Code, 30);
}

TEST(InterAppMessage, NamesAreCutTo150Characters) {
    const QString longName = QString(120, 'a') + QString(80, 'b'); // 200 characters
    TInterAppMessage m;
    m.setRunFileName(longName);
    m.setMethodName(longName);
    const QByteArray bytes = m.toBytes();
    // Offset 2 is the first name's length byte, and the second one sits 151 bytes later, at 153.
    EXPECT_EQ(uchar(bytes[2]), 150);
    EXPECT_EQ(uchar(bytes[153]), 150);
    const TInterAppMessage back = TInterAppMessage::fromBytes(bytes);
    EXPECT_EQ(back.runFileName(), longName.left(150));
    EXPECT_EQ(back.methodName(), longName.left(150));
}

TEST(InterAppMessage, DamagedOrShortMessagesReadWithinTheRecord) {
    // A length byte of 255 reads the field's own 150 characters, not the next field.
    QByteArray bytes =
        ByteBuilder().u8(0).u8(0).u8(255).fill(150, 'x').shortString(150, "M").u8(0).u8(8).bytes();
    EXPECT_EQ(TInterAppMessage::fromBytes(bytes).runFileName(), QString(150, 'x'));

    // A message cut short keeps zeros where nothing arrived.
    bytes = ByteBuilder().u8(0).u8(1).shortString(150, "S1_01").bytes();
    // Ten bytes cover both flags, the length byte, the five characters of S1_01 and two padding
    // zeros, so every later field keeps its zero default.
    const TInterAppMessage cut = TInterAppMessage::fromBytes(bytes.left(10));
    EXPECT_EQ(cut.Kind, 1);
    EXPECT_EQ(cut.runFileName(), "S1_01");
    EXPECT_EQ(cut.methodName(), "");
    EXPECT_EQ(cut.Code, 0);
}

} // namespace
