#pragma once

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>

// Builds expected file contents byte by byte, little-endian, independently of the code under
// test, so fixtures follow the documented layouts rather than our own encoders.
class ByteBuilder {
public:
    ByteBuilder& i32(std::int32_t v) {
        const auto u = std::uint32_t(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.append(char((u >> shift) & 0xFF));
        return *this;
    }
    ByteBuilder& u16(int v) {
        bytes_.append(char(v & 0xFF));
        bytes_.append(char((v >> 8) & 0xFF));
        return *this;
    }
    ByteBuilder& f32(float v) { return i32(std::int32_t(std::bit_cast<std::uint32_t>(v))); }
    ByteBuilder& f64(double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        for (int shift = 0; shift < 64; shift += 8)
            bytes_.append(char((u >> shift) & 0xFF));
        return *this;
    }
    ByteBuilder& u8(int v) {
        bytes_.append(char(v));
        return *this;
    }
    ByteBuilder& raw(const QByteArray& b) {
        bytes_.append(b);
        return *this;
    }
    // Length byte, Latin-1 text, zero padding up to the capacity.
    ByteBuilder& shortString(int capacity, const QByteArray& text) {
        bytes_.append(char(text.size()));
        bytes_.append(text);
        bytes_.append(QByteArray(capacity - text.size(), '\0'));
        return *this;
    }
    ByteBuilder& fill(int count, char c) {
        bytes_.append(QByteArray(count, c));
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};
