#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>

class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of fixed-size binary records with no header, trailer or padding: record n (from 1)
// occupies bytes (n - 1) * size .. n * size - 1. A partial record at the end is not counted.
// Positioning is in bytes; nothing checks that the position lies on a record boundary.
class TRecordStream {
public:
    // ReadOnly and ReadWrite need an existing file; Create makes the file or empties it.
    enum class Mode { ReadOnly, ReadWrite, Create };

    // Throws EFOpenError, naming the file, when it cannot be opened (missing in ReadOnly or
    // ReadWrite, folder missing or not writable, no permission). The stream starts at 0.
    TRecordStream(const QString& path, Mode mode);
    virtual ~TRecordStream() = default;
    TRecordStream(const TRecordStream&) = delete;
    TRecordStream& operator=(const TRecordStream&) = delete;

    virtual int RecordSize() const { return 0; }
    std::int64_t RecordCount() const;
    std::int64_t RecordIndex() const;
    // Reads one record; at the end fewer bytes arrive and the rest of the buffer is unchanged.
    // Returns the number of bytes read.
    std::int64_t ReadRecord(void* buffer);
    // Writes fail loudly (EStreamError) rather than lose a record, e.g. on a full disk.
    void WriteRecord(const void* buffer);
    void AppendRecord(const void* buffer);
    // Throws EStreamError "Cannot read beyond beginning of the  file." at the first record.
    void BackOneRecord();

    // The plain stream operations, for files with a header of their own.
    std::int64_t Position() const;
    void Seek(std::int64_t position);
    std::int64_t Size() const;
    std::int64_t Read(void* buffer, std::int64_t count);
    void Write(const void* buffer, std::int64_t count);

private:
    // RecordSize, refusing the base class's 0 that would divide by zero.
    std::int64_t checkedRecordSize() const;

    QFile file_;
};

class TRecordMthLibStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 140; }
};
class TRecordConcStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 8; }
};
class TRecordIntTimesStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 75; }
};
class TRecordCalibrationStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 256; }
};
class TRecordAnalysisStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 256; }
};
class TRecordBaselineStream : public TRecordStream {
public:
    using TRecordStream::TRecordStream;
    int RecordSize() const override { return 52; }
};
