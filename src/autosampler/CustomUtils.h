#pragma once

#include <QString>
#include <QStringList>

// The few text and folder helpers through which the main window reads its files.
class Utils {
public:
    // The lines of a text file (Windows-1252, either line end); a missing or empty file gives
    // one empty line.
    QStringList ReadLines(const QString& Path) const;
    // One empty entry, then the names (with extension, without folder) of the files of Folder
    // matching Mask, sorted; letter case is ignored as on the systems the files come from. A
    // missing folder gives the empty entry alone.
    QStringList ListFiles(const QString& Folder, const QString& Mask) const;
    // The parts of Text between occurrences of Delimiter, empty parts included.
    QStringList Split(QChar Delimiter, const QString& Text) const;
};
