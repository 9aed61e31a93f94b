/*
 * Inline helpers that store and load 32-bit integers, floats and doubles at any byte address in
 * little-endian order. Floats and doubles travel as their bit patterns through unsigned integers
 * of the same size, so no value conversion happens.
 */
#pragma once

#include <QtEndian>
#include <bit>
#include <cstdint>

// Field access inside the suite's packed little-endian records, independent of host order.
namespace orvi::le {

inline void putInt32(char* dest, std::int32_t value) {
    qToLittleEndian<std::int32_t>(value, dest);
}
inline std::int32_t getInt32(const char* src) {
    return qFromLittleEndian<std::int32_t>(src);
}

inline void putFloat(char* dest, float value) {
    // bit_cast keeps the IEEE bits exactly, so -1.0f goes out as the bytes 00 00 80 BF.
    qToLittleEndian<std::uint32_t>(std::bit_cast<std::uint32_t>(value), dest);
}
inline float getFloat(const char* src) {
    return std::bit_cast<float>(qFromLittleEndian<std::uint32_t>(src));
}

inline void putDouble(char* dest, double value) {
    qToLittleEndian<std::uint64_t>(std::bit_cast<std::uint64_t>(value), dest);
}
inline double getDouble(const char* src) {
    return std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(src));
}

} // namespace orvi::le
