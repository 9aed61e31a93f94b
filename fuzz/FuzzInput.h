#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>

// What the harnesses share: the input as the bytes of files in a folder of this process.
namespace orvi::fuzz {

// A fresh folder for the whole run, removed when the process ends.
inline QString folder() {
    static const QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

// Writes the bytes as `path` (relative to folder(), which it may create) and returns the full
// path.
inline QString writeFile(const QString& path, QByteArrayView bytes) {
    const QString full = folder() + path;
    QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), bytes.size());
    return full;
}

// Takes an input apart into several files: each part is preceded by its length as two bytes
// (little-endian); the last part takes whatever is left, so short inputs still reach the
// readers.
class Parts {
public:
    Parts(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), left_(size) {}

    QByteArrayView next() {
        if (left_ < 2)
            return take(left_);
        const std::size_t length = std::uint8_t(data_[0]) | std::size_t(std::uint8_t(data_[1]))
                                                                << 8;
        data_ += 2;
        left_ -= 2;
        return take(std::min(length, left_));
    }
    QByteArrayView rest() { return take(left_); }

private:
    QByteArrayView take(std::size_t count) {
        const QByteArrayView part(data_, qsizetype(count));
        data_ += count;
        left_ -= count;
        return part;
    }

    const char* data_;
    std::size_t left_;
};

} // namespace orvi::fuzz
