/*
 * Wraps an unbuffered QFile for fixed-size record access. Every record operation takes its size
 * from RecordSize and throws when that size is not positive. Open, seek, read and write failures
 * throw, with the native file path and Qt's error text in the message.
 */
#include "RecordStream.h"

#include <QDir>

namespace {

std::string describe(const char* what, const QFile& file) {
    // Example of the message produced: Cannot open file "C:\p\x.sc". followed by the QFile error
    // string.
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(file.fileName()), file.errorString())
        .toStdString();
}

} // namespace

TRecordStream::TRecordStream(const QString& path, Mode mode) : file_(path) {
    // Unbuffered, so that Position and Size always agree with the file on disk.
    QIODevice::OpenMode flags = QIODevice::Unbuffered;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= QIODevice::ReadOnly;
        break;
    case Mode::ReadWrite:
        // ExistingOnly makes opening a missing file fail instead of silently creating an empty
        // one.
        flags |= QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    case Mode::Create:
        // Create empties an existing file of that name.
        flags |= QIODevice::ReadWrite | QIODevice::Truncate;
        break;
    }
    if (!file_.open(flags))
        throw EFOpenError(
            describe(mode == Mode::Create ? "Cannot create file" : "Cannot open file", file_));
}

std::int64_t TRecordStream::checkedRecordSize() const {
    const int size = RecordSize();
    // Rejecting a size of zero or less also keeps the divisions in RecordCount and RecordIndex
    // from dividing by zero.
    if (size <= 0)
        throw EStreamError("Record stream used without a record size");
    return size;
}

std::int64_t TRecordStream::RecordCount() const {
    return Size() / checkedRecordSize();
}

std::int64_t TRecordStream::RecordIndex() const {
    // The index counts from 1: with 75-byte records, position 150 gives 150/75 + 1 = 3.
    return Position() / checkedRecordSize() + 1;
}

std::int64_t TRecordStream::ReadRecord(void* buffer) {
    // Near the end of the file this returns fewer bytes than a record, without throwing.
    return Read(buffer, checkedRecordSize());
}

void TRecordStream::WriteRecord(const void* buffer) {
    Write(buffer, checkedRecordSize());
}

void TRecordStream::AppendRecord(const void* buffer) {
    // Writing always happens at the end of the file, and the position is left just after the new
    // record.
    Seek(Size());
    WriteRecord(buffer);
}

void TRecordStream::BackOneRecord() {
    // From position 75 with 75-byte records the target is 0; from position 50 it would be -25,
    // which throws.
    const std::int64_t target = Position() - checkedRecordSize();
    if (target < 0)
        throw EStreamError("Cannot read beyond beginning of the  file.");
    Seek(target);
}

std::int64_t TRecordStream::Position() const {
    return file_.pos();
}

void TRecordStream::Seek(std::int64_t position) {
    if (position < 0 || !file_.seek(position))
        throw EStreamError(describe("Cannot seek in file", file_));
}

std::int64_t TRecordStream::Size() const {
    return file_.size();
}

std::int64_t TRecordStream::Read(void* buffer, std::int64_t count) {
    const qint64 done = file_.read(static_cast<char*>(buffer), count);
    // Only a negative result throws; at the end of the file 0 is returned.
    if (done < 0)
        throw EStreamError(describe("Cannot read file", file_));
    return done;
}

void TRecordStream::Write(const void* buffer, std::int64_t count) {
    // A file opened ReadOnly is rejected here with its own message before QFile is asked to write.
    if (!file_.isWritable())
        throw EStreamError(
            QStringLiteral("Cannot write to file \"%1\". It is open for reading only.")
                .arg(QDir::toNativeSeparators(file_.fileName()))
                .toStdString());
    // A partial write throws as well, so callers never see a record cut short without an error.
    if (file_.write(static_cast<const char*>(buffer), count) != count)
        throw EStreamError(describe("Cannot write to file", file_));
}
