#pragma once

#include <QByteArray>
#include <cstdint>

// MODBUS RTU as the temperature controller speaks it: one 16-bit register per request, values
// big-endian, each frame ended by the CRC-16 low byte first.
namespace orvi::modbus {

constexpr int kReadHolding = 3;
constexpr int kWriteSingle = 6;

// CRC-16/MODBUS: reflected polynomial 0xA001, start 0xFFFF. The empty text gives 0xFFFF.
std::uint16_t crc16(const QByteArray& bytes);

// 01 03 00 1C 00 01 C4 0C: read register 28 (0x1C) at address 1.
QByteArray readRequest(int address, int reg);
// 01 06 00 7F 11 94 ..: write 4500 into register 127 at address 1.
QByteArray writeRequest(int address, int reg, int value);

// A reply is taken when it is longer than six bytes, its last two bytes are the CRC of the
// bytes before them and its first byte is the controller's address.
bool replyValid(const QByteArray& reply, int address);
// The register value of a read reply (01 03 02 HI LO crc crc): bytes 4 and 5 counted from 1.
// For a write reply the same bytes hold the register's low byte and the value's high byte.
int replyValue(const QByteArray& reply);
// Whether a taken reply answers this request: a read reply carries the read function, a write
// reply echoes the write function and the register. A reply to an earlier request that arrives
// late must not pass for the answer to the latest one.
bool replyAnswers(const QByteArray& reply, int function, int reg);

// Collects the bytes of one reply as they arrive and judges them at every arrival: a reply that
// comes in pieces is judged (and counted as bad) piece by piece, as the controller's answers
// arrive whole within one notification. Seventeen bad arrivals in a row mean the line is
// garbled rather than a reply got lost.
class ReplyReader {
public:
    static constexpr int kBadRepliesInARow = 17;
    enum class Outcome { Valid, Invalid, TooManyInvalid };

    // Appends the bytes and judges the buffer. After Valid, value() holds the reply's value
    // and the buffer is empty; after Invalid the buffer is emptied once it holds more than six
    // bytes, so that the start of the next reply is not glued to the garbage.
    Outcome add(const QByteArray& bytes, int address);
    int value() const { return value_; }
    // The last reply taken, whole.
    const QByteArray& reply() const { return reply_; }
    const QByteArray& buffer() const { return buffer_; }
    void clear() { buffer_.clear(); }

private:
    QByteArray buffer_;
    QByteArray reply_;
    int value_ = 0;
    int bad_ = 0;
};

} // namespace orvi::modbus
