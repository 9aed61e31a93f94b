/*
 * Builds and checks MODBUS RTU frames. A request is six bytes (address, function, register,
 * value), and its CRC is appended low byte first. ReplyReader gathers incoming bytes until the
 * buffer passes replyValid, and then replyValue takes the register value from it. crc16 is used
 * both to build requests and to check replies.
 */
#include "ModbusRtu.h"

namespace orvi::modbus {

namespace {

QByteArray withCrc(QByteArray frame) {
    const std::uint16_t crc = crc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QByteArray frame(int address, int function, int reg, int value) {
    QByteArray f;
    f.append(char(address & 0xFF));
    f.append(char(function));
    f.append(char((reg >> 8) & 0xFF));
    f.append(char(reg & 0xFF));
    f.append(char((value >> 8) & 0xFF));
    f.append(char(value & 0xFF));
    return withCrc(f);
}

} // namespace

std::uint16_t crc16(const QByteArray& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

QByteArray readRequest(int address, int reg) {
    return frame(address, kReadHolding, reg, 1);
}

QByteArray writeRequest(int address, int reg, int value) {
    return frame(address, kWriteSingle, reg, value);
}

bool replyValid(const QByteArray& reply, int address) {
    // Seven bytes is the shortest accepted. A read reply of one register is exactly seven
    // (address, function, count, two value bytes, two CRC bytes), and a write echo is eight.
    if (reply.size() <= 6)
        return false;
    const std::uint16_t crc = crc16(reply.left(reply.size() - 2));
    return std::uint8_t(reply[reply.size() - 2]) == (crc & 0xFF) &&
           std::uint8_t(reply[reply.size() - 1]) == (crc >> 8) && std::uint8_t(reply[0]) == address;
}

int replyValue(const QByteArray& reply) {
    // Relies on the reply having passed replyValid, which ensures at least seven bytes, so indexes
    // 3 and 4 exist.
    return (std::uint8_t(reply[3]) << 8) | std::uint8_t(reply[4]);
}

bool replyAnswers(const QByteArray& reply, int function, int reg) {
    if (reply.size() < 4 || std::uint8_t(reply[1]) != function)
        return false;
    // A read reply carries no register, so for reads only the function is compared.
    return function != kWriteSingle ||
           ((std::uint8_t(reply[2]) << 8) | std::uint8_t(reply[3])) == reg;
}

ReplyReader::Outcome ReplyReader::add(const QByteArray& bytes, int address) {
    buffer_.append(bytes);
    if (replyValid(buffer_, address)) {
        bad_ = 0;
        value_ = replyValue(buffer_);
        // The whole frame is kept so that replyAnswers can later check which request it answered.
        reply_ = buffer_;
        buffer_.clear();
        return Outcome::Valid;
    }
    if (buffer_.size() > 6)
        buffer_.clear();
    // The count of bad arrivals goes back to zero after a valid reply and after TooManyInvalid is
    // reported, so the next seventeen are counted from scratch.
    if (++bad_ >= kBadRepliesInARow) {
        bad_ = 0;
        return Outcome::TooManyInvalid;
    }
    return Outcome::Invalid;
}

} // namespace orvi::modbus
