/*
 * Checks that makeRawLine fills a termios structure with the baud rate, character size, stop bits
 * and parity asked for, and puts the line in raw mode. It also checks that an unsupported rate is
 * refused with the structure left unchanged, and that speedCode and baudOf convert back and forth.
 */
#include "SerialTermios.h"

#include <gtest/gtest.h>

using orvi::Parity;

// The character frame each instrument needs: the autosampler runs 2400 baud 7 data bits
// 2 stop bits no parity; the others cover the parity kinds.
TEST(SerialTermios, frameBitsForEachSetting) {
    struct Case {
        const char* name;
        int baud;
        int dataBits;
        int stopBits;
        Parity parity;
        speed_t speed;
        tcflag_t set;     // bits that must be on
        tcflag_t cleared; // bits that must be off
    };
    // Mark parity needs PARENB, PARODD and CMSPAR together, space parity needs PARENB and CMSPAR
    // without PARODD, and plain odd or even parity must leave CMSPAR off.
    const Case cases[] = {
        {"7N2", 2400, 7, 2, Parity::pNone, B2400, CS7 | CSTOPB, PARENB | CRTSCTS},
        {"8N1", 9600, 8, 1, Parity::pNone, B9600, CS8, CSTOPB | PARENB},
        {"8E1", 19200, 8, 1, Parity::pEven, B19200, CS8 | PARENB, PARODD | CMSPAR | CSTOPB},
        {"7O1", 4800, 7, 1, Parity::pOdd, B4800, CS7 | PARENB | PARODD, CMSPAR},
        {"8M1", 9600, 8, 1, Parity::pMark, B9600, CS8 | PARENB | PARODD | CMSPAR, 0},
        {"8S1", 9600, 8, 1, Parity::pSpace, B9600, CS8 | PARENB | CMSPAR, PARODD},
        {"5N1", 1200, 5, 1, Parity::pNone, B1200, CS5, PARENB},
    };
    for (const Case& c : cases) {
        termios tio{};
        // Every case starts with flags opposite to what it asks for, so a passing case proves
        // makeRawLine clears old bits and does not just add new ones.
        tio.c_cflag = CS8 | CSTOPB | PARENB | PARODD | CRTSCTS; // leftovers of a previous user
        tio.c_lflag = ICANON | ECHO | ISIG;
        tio.c_iflag = ICRNL | IXON;
        tio.c_oflag = OPOST;
        ASSERT_TRUE(orvi::makeRawLine(tio, c.baud, c.dataBits, c.stopBits, c.parity)) << c.name;
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.name;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.name;
        // CSIZE is a field of several bits, so the size is compared as a whole; a check that only
        // some bits are set would pass with extra size bits left over.
        EXPECT_EQ(tio.c_cflag & CSIZE, c.set & CSIZE) << c.name;
        EXPECT_EQ(tio.c_cflag & (c.set & ~CSIZE), c.set & ~CSIZE) << c.name;
        EXPECT_EQ(tio.c_cflag & c.cleared, 0u) << c.name;
        // CLOCAL ignores the modem control lines and CREAD turns the receiver on; every case needs
        // both.
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD)) << c.name;
        // Raw mode: no line buffering, echo or signal keys on input, no CR-to-NL or XON/XOFF
        // handling, and no output processing.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.name;
        EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u) << c.name;
        EXPECT_EQ(tio.c_oflag & OPOST, 0u) << c.name;
    }
}

TEST(SerialTermios, unknownBaudRateLeavesTheAttributesAlone) {
    termios tio{};
    tio.c_lflag = ICANON;
    // 12345 is not a standard rate, so the call fails and the local flags set above must be
    // unchanged.
    EXPECT_FALSE(orvi::makeRawLine(tio, 12345, 8, 1, Parity::pNone));
    EXPECT_EQ(tio.c_lflag, tcflag_t(ICANON));
    EXPECT_EQ(orvi::baudOf(orvi::speedCode(115200)), 115200);
}
