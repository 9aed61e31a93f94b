#pragma once

#include "ProjectRecords.h"
#include "RecordStream.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading and writing the record files of a project folder. A file is always written in full
// beside the one it replaces ("name.~new") and renamed over it only once every byte arrived,
// so a failed write leaves the saved file as it was.

// A file being written, beside the one it will replace.
inline const QString PendingSuffix = QStringLiteral(".~new");

// Records of a record file after `prefixSize` bytes; nullopt when the file does not exist.
template <typename Stream, typename Record> struct RecordFile {
    QByteArray prefix;
    std::vector<Record> records;
    bool partial = false; // bytes after the last whole record (or a short prefix)
};

template <typename Stream, typename Record>
std::optional<RecordFile<Stream, Record>> readRecordFile(const QString& path, int prefixSize = 0) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    RecordFile<Stream, Record> file;
    Stream stream(path, TRecordStream::Mode::ReadOnly);
    const std::int64_t size = stream.Size();
    if (size < prefixSize) {
        file.partial = size > 0;
        return file;
    }
    file.prefix.resize(prefixSize);
    stream.Read(file.prefix.data(), prefixSize);
    const std::int64_t count = (size - prefixSize) / stream.RecordSize();
    file.partial = (size - prefixSize) % stream.RecordSize() != 0;
    file.records.resize(static_cast<std::size_t>(count));
    for (Record& record : file.records)
        stream.ReadRecord(&record);
    return file;
}

// A whole file to be written.
struct PendingFile {
    QString path;
    QByteArray bytes;
};

template <typename Record> void appendRecord(QByteArray& bytes, const Record& record) {
    bytes.append(reinterpret_cast<const char*>(&record), sizeof(Record));
}

// A list-file record naming a chromatogram.
TFileNameRecord fileNameRecord(const QString& name);
// The chromatogram names a record holds.
QString fileNameOf(const TFileNameRecord& record);

// Writes the file beside its target; true when every byte arrived.
bool writePending(const PendingFile& file);
// Renames the written file over its target.
bool replaceWithPending(const QString& path);

// The names a saved list file holds; empty when there is none.
template <typename Stream> QStringList savedNames(const QString& path) {
    QStringList names;
    if (const auto list = readRecordFile<Stream, TFileNameRecord>(path))
        for (const TFileNameRecord& record : list->records)
            names << fileNameOf(record);
    return names;
}
