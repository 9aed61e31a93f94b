#pragma once

#include "ComPort.h"

#include <termios.h>

namespace orvi {

// Baud rate <-> termios speed code; B0 and 0 for rates the system has no code for.
speed_t speedCode(int baud);
int baudOf(speed_t code);

// Raw line settings on top of a device's current attributes: no echo, no line editing, no
// character translation, no flow control, receiver on, modem lines ignored for opening.
// Reads with O_NONBLOCK then give EAGAIN when nothing waits, so a read of 0 means hang-up.
// Returns false (attributes untouched) for a baud rate without a speed code.
bool makeRawLine(termios& tio, int baud, int dataBits, int stopBits, Parity parity);

} // namespace orvi
