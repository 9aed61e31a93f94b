#pragma once

#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

namespace orvi {

// Appends little-endian integers of the width of T to a byte array.
class LittleEndianBytes {
public:
    template <class T> LittleEndianBytes& put(T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        data_.append(bytes, sizeof(T));
        return *this;
    }
    template <class T> LittleEndianBytes& put(std::initializer_list<T> values) {
        for (T value : values)
            put(value);
        return *this;
    }
    LittleEndianBytes& bytes(const QByteArray& bytes) {
        data_.append(bytes);
        return *this;
    }
    // Zero bytes up to the next multiple of `alignment`.
    LittleEndianBytes& pad(int alignment) {
        while (data_.size() % alignment != 0)
            data_.append('\0');
        return *this;
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

} // namespace orvi
