/*
 * Reads a Windows-1252 text file into lines, lists a folder's files by a name mask and splits text
 * at a delimiter; each call stands alone and shares no state.
 */
#include "CustomUtils.h"

#include "Text.h"

#include <QDir>
#include <QFile>

QStringList Utils::ReadLines(const QString& Path) const {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString()};
    QString text = orvi::fromCp1252(file.readAll());
    // CRLF pairs are joined first, else each would become two line ends and add an empty line.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

QStringList Utils::ListFiles(const QString& Folder, const QString& Mask) const {
    QDir folder(Folder);
    folder.setNameFilters({Mask});
    folder.setFilter(QDir::Files); // name filters ignore letter case unless told otherwise
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names{QString()};
    if (folder.exists())
        names += folder.entryList();
    return names;
}

QStringList Utils::Split(QChar Delimiter, const QString& Text) const {
    return Text.split(Delimiter);
}
