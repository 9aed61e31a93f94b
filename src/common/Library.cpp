/*
 * Reads and updates the library index files. LibraryEntry packs a path, a type and a date into a
 * 140-byte record. readLibraryEntries decodes every record of an index in file order.
 * UpdateLibraryEntry looks for a path and then overwrites that record in place, blanks it, or
 * appends a new one. The line helpers build the dialog's comma-separated lines and take the name
 * and path back out of them.
 */
#include "Library.h"

#include "LittleEndian.h"
#include "RecordStream.h"
#include "Text.h"

#include <QFile>
#include <algorithm>

namespace orvi {
namespace {

// The type follows the 128-byte path field (a length byte plus 127 characters), so it sits at 128
// and the date at 132.
constexpr int TypeOffset = LibraryEntry::PathCapacity + 1;
constexpr int DateOffset = TypeOffset + 4;
// 132 + 8 = 140: the three fields fill the record with no gap.
static_assert(DateOffset + 8 == LibraryEntry::Size);

} // namespace

LibraryEntry::Bytes LibraryEntry::encode() const {
    Bytes out{};
    writeShortString(out.data(), PathCapacity, path);
    le::putInt32(out.data() + TypeOffset, instrumentType);
    le::putDouble(out.data() + DateOffset, date);
    return out;
}

LibraryEntry LibraryEntry::decode(const char* bytes) {
    LibraryEntry entry;
    entry.path = readShortString(bytes, PathCapacity);
    entry.instrumentType = le::getInt32(bytes + TypeOffset);
    entry.date = le::getDouble(bytes + DateOffset);
    return entry;
}

QString libraryIndexPath(const QString& folder) {
    // Only a trailing "Methods/" with its slash selects Method.lib; a folder ending in "Methods"
    // without the slash gets Graph.lib.
    return folder + (folder.endsWith(QLatin1String("Methods/")) ? QStringLiteral("Method.lib")
                                                                : QStringLiteral("Graph.lib"));
}

std::optional<std::vector<LibraryEntry>> readLibraryEntries(const QString& indexPath) {
    if (!QFile::exists(indexPath))
        return std::nullopt;
    TRecordMthLibStream index(indexPath, TRecordStream::Mode::ReadOnly);
    std::vector<LibraryEntry> entries;
    const std::int64_t count = index.RecordCount();
    entries.reserve(count);
    LibraryEntry::Bytes record{};
    for (std::int64_t i = 0; i < count; ++i) {
        index.ReadRecord(record.data());
        entries.push_back(LibraryEntry::decode(record.data()));
    }
    return entries;
}

QString libraryLine(const QString& path, double date) {
    // Entries from older installations may still hold Windows paths.
    const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    return name + u',' + formatDateTime(date) + u',' + path;
}

QStringList libraryLines(const std::vector<LibraryEntry>& entries, int instrumentType) {
    QStringList lines;
    for (const LibraryEntry& entry : entries) {
        if (entry.instrumentType == instrumentType)
            lines << libraryLine(entry.path, entry.date);
    }
    return lines;
}

QString libraryLineName(const QString& line) {
    // With no comma, indexOf gives -1, and left(-1) returns the whole line.
    return line.left(line.indexOf(u','));
}

QString libraryLinePath(const QString& line) {
    // With no comma this is mid(0), the whole line.
    return line.mid(line.lastIndexOf(u',') + 1);
}

QString methodFilePath(const QString& methodsFolder, const QString& name) {
    const bool hasExtension = name.endsWith(QLatin1String(".smf"));
    // The check is case-sensitive, so "a.SMF" becomes "a.SMF.smf".
    return methodsFolder + name + (hasExtension ? QString() : QStringLiteral(".smf"));
}

QString chromatogramFilePath(const QString& graphsFolder, const QString& name) {
    return graphsFolder + name + QStringLiteral(".sgf");
}

} // namespace orvi

bool UpdateLibraryEntry(const QString& folder, const QString& path, int instrumentType,
                        bool noPrompt, double date, const std::function<bool()>& confirmOverwrite) {
    const QString indexPath = orvi::libraryIndexPath(folder);
    TRecordMthLibStream index(indexPath, QFile::exists(indexPath) ? TRecordStream::Mode::ReadWrite
                                                                  : TRecordStream::Mode::Create);
    orvi::LibraryEntry entry{path, instrumentType, date};
    const std::int64_t count = index.RecordCount();
    orvi::LibraryEntry::Bytes record{};
    for (std::int64_t i = 0; i < count; ++i) {
        index.ReadRecord(record.data());
        // Compares without regard to case, so "C:/A.smf" matches "c:/a.smf". A removed entry's " "
        // path matches only a path that is one blank.
        if (orvi::LibraryEntry::decode(record.data()).path.compare(path, Qt::CaseInsensitive) != 0)
            continue;
        // A removal never prompts. It keeps the type -1 and the given date and writes " " as the
        // path.
        if (instrumentType == orvi::LibraryEntry::RemovedType)
            entry.path = QStringLiteral(" ");
        else if (!noPrompt && !confirmOverwrite())
            return false;
        // BackOneRecord comes before WriteRecord so that the new record lands over the one just
        // read.
        index.BackOneRecord();
        index.WriteRecord(entry.encode().data());
        // Only the first matching record changes; any later record with the same path keeps its
        // contents.
        return true;
    }
    // Not AppendRecord: after a partial record the end of the file is off the record grid.
    index.Seek(count * index.RecordSize());
    // The new record goes at count × 140 bytes: with 3 whole records it goes at offset 420, over
    // any stray bytes that follow them.
    index.WriteRecord(entry.encode().data());
    return true;
}

bool IsValidFileName(const QString& name) {
    static const QString forbidden = QStringLiteral(";,=+<>\"[]|:/\\*?");
    if (name.isEmpty())
        return false;
    // One forbidden character anywhere rejects the name, so "a:b" is false while "  " is true.
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}
