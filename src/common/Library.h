#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The library indexes "Method.lib" (in the Methods folder) and "Graph.lib" (in the Graphs
// folder): 140-byte records, no header, kept in the order first added.
//   0   128  full path of the file, short string of capacity 127; " " once removed
//   128   4  instrument type, signed 32-bit: 0, 1, or -1 when removed
//   132   8  date of the last add or save, IEEE double, days since 30 Dec 1899
namespace orvi {

struct LibraryEntry {
    static constexpr int Size = 140;
    static constexpr int PathCapacity = 127;
    static constexpr std::int32_t RemovedType = -1;
    using Bytes = std::array<char, Size>;

    QString path;
    std::int32_t instrumentType = 0;
    double date = 0;

    Bytes encode() const;
    static LibraryEntry decode(const char* bytes);
    bool operator==(const LibraryEntry&) const = default;
};

// The index a folder uses: "Method.lib" when the folder ends in "Methods/", else "Graph.lib".
QString libraryIndexPath(const QString& folder);

// Every whole entry of an index, in file order; std::nullopt when the index does not exist.
// A partial record at the end is not an entry. Throws EFOpenError when it cannot be read.
std::optional<std::vector<LibraryEntry>> readLibraryEntries(const QString& indexPath);

// "name,dd mmm yyyy hh:nn,full path": what the library dialog lists. A date that is no
// calendar date (a damaged entry) leaves the middle field empty.
QString libraryLine(const QString& path, double date);
// The lines of the entries of one instrument type; removed entries never match a type.
QStringList libraryLines(const std::vector<LibraryEntry>& entries, int instrumentType);
// The name is what comes before the first comma, the path what follows the last one; a path
// that holds a comma is therefore not given back whole.
QString libraryLineName(const QString& line);
QString libraryLinePath(const QString& line);

// Where a method saved under `name` goes: ".smf" is added unless the name already ends in it.
QString methodFilePath(const QString& methodsFolder, const QString& name);
// Where a chromatogram named `name` goes: ".sgf" is always added.
QString chromatogramFilePath(const QString& graphsFolder, const QString& name);

} // namespace orvi

// The question asked before an existing entry is replaced.
inline constexpr const char* LibraryOverwriteQuestion =
    "File already exists\n\rDo you want to overwrite the file ?";

// Adds, replaces or removes (instrumentType -1) the entry of `path` in the index of `folder`
// (a Methods or Graphs folder with its trailing "/"). Paths compare without regard to case.
// Replacing asks `confirmOverwrite` unless `noPrompt`; a refusal writes nothing and gives
// false. Removing writes " " as the path in place, so the index never shrinks. New entries go
// at the first whole-record boundary, over any partial record a damaged index ends with.
// Creates the index when missing; throws EFOpenError when it cannot be opened or created.
bool UpdateLibraryEntry(const QString& folder, const QString& path, int instrumentType,
                        bool noPrompt, double date, const std::function<bool()>& confirmOverwrite);

// False when the name is empty or holds any of  ; , = + < > " [ ] | : / \ * ?
// A name of blanks is valid.
bool IsValidFileName(const QString& name);
