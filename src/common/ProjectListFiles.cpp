/*
 * Converts chromatogram names to and from fixed-size list records, and writes whole files under
 * the pending name. replaceWithPending is to be called only after writePending has returned true.
 */
#include "ProjectListFiles.h"

#include "ProjectFolders.h"
#include "Text.h"

#include <QFile>

TFileNameRecord fileNameRecord(const QString& name) {
    // Zero-initialised, so the unused bytes after the name are zero as the stored format expects.
    TFileNameRecord record{};
    orvi::writeShortString(record.FileName, TFileNameRecord::NameCapacity, name);
    return record;
}

QString fileNameOf(const TFileNameRecord& record) {
    return orvi::readShortString(record.FileName, TFileNameRecord::NameCapacity);
}

// Writes the file beside its target; true when every byte arrived.
bool writePending(const PendingFile& file) {
    const QString pending = file.path + PendingSuffix;
    try {
        TRecordStream stream(pending, TRecordStream::Mode::Create);
        stream.Write(file.bytes.constData(), file.bytes.size());
    } catch (const std::exception&) {
        QFile::remove(pending);
        return false;
    }
    // The stream has closed at the end of the try, so the size on disk is final; a short file is
    // discarded.
    if (QFileInfo(pending).size() != file.bytes.size()) {
        QFile::remove(pending);
        return false;
    }
    return true;
}

bool replaceWithPending(const QString& path) {
    return RenameReplacing(path + PendingSuffix, path);
}
