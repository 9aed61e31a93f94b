/*
 * Converts between baud rates and termios speed codes through one table, and fills a termios
 * structure for a raw line from a rate, data bits, stop bits and parity.
 */
#include "SerialTermios.h"

namespace orvi {

namespace {

struct Speed {
    speed_t code;
    int baud;
};

// Only the rates listed here are accepted; both lookups scan the table in order.
constexpr Speed kSpeeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

} // namespace

speed_t speedCode(int baud) {
    for (const Speed& s : kSpeeds) {
        if (s.baud == baud)
            return s.code;
    }
    return B0;
}

int baudOf(speed_t code) {
    for (const Speed& s : kSpeeds) {
        if (s.code == code)
            return s.baud;
    }
    return 0;
}

bool makeRawLine(termios& tio, int baud, int dataBits, int stopBits, Parity parity) {
    const speed_t speed = speedCode(baud);
    // Checked before anything is written, so a rejected rate leaves tio as it was.
    if (speed == B0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // Clears size, stop, parity and hardware flow bits so earlier settings cannot mix with the
    // ones set below.
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    switch (dataBits) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    // Any count other than 5, 6 or 7 gives eight data bits.
    default:
        tio.c_cflag |= CS8;
        break;
    }
    // Two or more gives two stop bits; anything less gives one.
    if (stopBits >= 2)
        tio.c_cflag |= CSTOPB;
    switch (parity) {
    case Parity::pNone:
        break;
    case Parity::pOdd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case Parity::pEven:
        tio.c_cflag |= PARENB;
        break;
    case Parity::pMark: // sticky parity: odd sense gives a constant 1
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case Parity::pSpace:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // A blocking read returns as soon as one byte arrives, with no inter-byte timeout.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return true;
}

} // namespace orvi
