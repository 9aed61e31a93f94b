/*
 * Decides where a program keeps its files. A program keeps them beside its executable unless that
 * executable's folder resolves to the configured install bin folder; then it uses a per-user
 * folder under the XDG data home. current() joins runningInstalled, userFolder and
 * prepareUserFolder, so the per-user folder is made ready each time it is asked for. The first
 * time, that folder gets the fixed subfolders and a copy of the installed examples, and each
 * copied library index is rewritten to point at the files copied beside it. acquisitionStartup
 * puts the current directory and its "chrom.ini" ahead of all of this.
 */
#include "ProgramFolder.h"

#include "Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The configured install locations; a build without them (the fuzzing build) is never installed.
#ifndef ORVI_INSTALL_BINDIR
#define ORVI_INSTALL_BINDIR ""
#endif
#ifndef ORVI_INSTALL_DATADIR
// With an empty bin folder isInstalled returns false, so such a build always works beside its
// executable.
#define ORVI_INSTALL_DATADIR ""
#endif

namespace orvi::ProgramFolder {

namespace {

QString withoutTrailingSlash(QString folder) {
    // Every trailing slash goes: "/home/u/data//" becomes "/home/u/data", and "/" becomes "",
    // which userFolder turns into "/orvi".
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

// The library indexes hold full paths: an index copied into another folder is made to point
// at the files copied beside it.
void rebaseIndex(const QString& indexPath) {
    std::optional<std::vector<LibraryEntry>> entries;
    // An index that throws while it is read, or gives no entries, is left exactly as it was
    // copied.
    try {
        entries = readLibraryEntries(indexPath);
    } catch (const std::exception&) {
        return;
    }
    QFile file(indexPath);
    // The file is truncated only after all entries are in memory; if it cannot be opened, the copy
    // stays untouched.
    if (!entries || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QString folder = QFileInfo(indexPath).path();
    // Each entry is a copy, so only the bytes written change. Removed entries keep their old path.
    // A live entry keeps just its file name: "/a/b/x.dat" in an index at "/u/orvi/Lib/i.lib"
    // becomes "/u/orvi/Lib/x.dat".
    for (LibraryEntry entry : *entries) {
        if (entry.instrumentType != LibraryEntry::RemovedType)
            entry.path = folder + '/' + QFileInfo(entry.path).fileName();
        const LibraryEntry::Bytes bytes = entry.encode();
        file.write(bytes.data(), qint64(bytes.size()));
    }
}

// Copies the files below from into to, keeping every file that is already there.
void copyMissing(const QString& from, const QString& to) {
    // Only files are walked, hidden ones too, through every subdirectory. A folder that holds no
    // file is not reproduced, because mkpath runs once per copied file.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + source.relativeFilePath(path);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        // A file that fails to copy is skipped, and no index rebase is tried on it.
        if (!QFile::copy(path, target))
            continue;
        // Installed files are read-only; the user's copies are theirs to change.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        // The check ignores case, so ".LIB" counts too. The rebase runs on the copy, so its own
        // folder becomes the new base.
        if (target.endsWith(QLatin1String(".lib"), Qt::CaseInsensitive))
            rebaseIndex(target);
    }
}

} // namespace

const QStringList& fixedSubfolders() {
    static const QStringList folders{"Methods", "Graphs", "Sequences", "Relay Setting", "Projects"};
    return folders;
}

bool isInstalled(const QString& executableFolder, const QString& installedBinFolder) {
    if (installedBinFolder.isEmpty())
        return false;
    // canonicalFilePath is empty for a path that does not exist. Without the emptiness check, a
    // missing install folder would match an executable folder that also failed to resolve.
    const QString installed = QFileInfo(installedBinFolder).canonicalFilePath();
    return !installed.isEmpty() && QFileInfo(executableFolder).canonicalFilePath() == installed;
}

QString userFolder() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable is empty and so not absolute; both unset and relative values such as
    // "data" give "~/.local/share/orvi".
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + "/.local/share";
    return withoutTrailingSlash(dataHome) + "/orvi";
}

bool prepareUserFolder(const QString& folder, const QString& examplesFolder) {
    // This is measured before mkpath. Examples are copied only when the folder did not exist, so a
    // folder the user deleted gets them again.
    const bool first = !QFileInfo::exists(folder);
    QDir dir;
    if (!dir.mkpath(folder))
        return false;
    // Results are ignored, so a subfolder that cannot be made does not fail the call.
    for (const QString& sub : fixedSubfolders())
        dir.mkpath(folder + '/' + sub);
    if (first && !examplesFolder.isEmpty())
        copyMissing(examplesFolder, folder);
    return true;
}

bool runningInstalled() {
    return isInstalled(QCoreApplication::applicationDirPath(), QStringLiteral(ORVI_INSTALL_BINDIR));
}

QString installedExamplesFolder() {
    return QStringLiteral(ORVI_INSTALL_DATADIR) + "/examples";
}

QString current() {
    if (!runningInstalled())
        return QCoreApplication::applicationDirPath();
    const QString folder = userFolder();
    // Failure only warns; the folder path is still returned, and later file operations in it will
    // fail.
    if (!prepareUserFolder(folder, installedExamplesFolder()))
        qWarning("The folder %s could not be created", qUtf8Printable(folder));
    return folder;
}

QString acquisitionStartup(const QString& installedSubfolder) {
    const QString here = QDir::currentPath();
    // A current folder holding "chrom.ini" wins even for an installed program, so its settings
    // stay in use.
    if (!runningInstalled() || QFileInfo::exists(here + "/chrom.ini"))
        return here;
    const QString shared = current();
    if (installedSubfolder.isEmpty())
        return shared;
    const QString own = shared + '/' + installedSubfolder;
    // Only Methods and Graphs are made here, not the full fixed list.
    for (const char* sub : {"Methods", "Graphs"})
        QDir().mkpath(own + '/' + sub);
    return own;
}

} // namespace orvi::ProgramFolder
