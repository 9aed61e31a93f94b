/*
 * Builds project paths and working-copy file names and performs the project folder file
 * operations. Each std::filesystem call takes an error_code, so failures come back as false
 * instead of exceptions. Deleting and copying a project first checks the name with IsSafeFileName,
 * so the resulting path stays a direct child of Projects/. Removed chromatograms are renamed, not
 * deleted, so that reverting can restore them.
 */
#include "ProjectFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString& path) {
    // toStdString gives UTF-8 bytes, which become the path's narrow string.
    return fs::path(path.toStdString());
}

} // namespace

bool ContainsFileName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

bool RemoveFileQuietly(const QString& path) {
    std::error_code error;
    // Removing a file that does not exist leaves the error clear, so a missing file counts as
    // success.
    fs::remove(toPath(path), error);
    return !error;
}

bool RenameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    // Unlike QFile::rename, fs::rename replaces an existing target, which replaceWithPending
    // needs.
    fs::rename(toPath(from), toPath(to), error);
    return !error;
}

QString ProjectsFolder(const QString& programFolder) {
    // The program folder is concatenated as given, so it must already end in '/': "/u/orvi/" gives
    // "/u/orvi/Projects/".
    return programFolder + QStringLiteral("Projects/");
}

QString ProjectFolder(const QString& programFolder, const QString& name) {
    return ProjectsFolder(programFolder) + name + '/';
}

QString CutProjectName(const QString& name) {
    return name.left(ProjectNameLength);
}

bool IsSafeFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\"*/:<>?\\|").contains(c))
            return false;
    return true;
}

QString ReplaceLastExtension(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf('.');
    // "a.b.sgf" with ".~sgf" gives "a.b.~sgf"; "Std1" gives "Std1.~sgf".
    return (dot < 0 ? name : name.left(dot)) + extension;
}

QString ConcentrationFileName(const QString& chromatogram) {
    return chromatogram + ConcentrationExtension;
}

QString WorkingCopyName(const QString& chromatogram) {
    return ReplaceLastExtension(chromatogram, RemovedExtension);
}

QString ConcentrationWorkingCopyName(const QString& chromatogram) {
    // The last dot is the one before "sc": "Std1.sgf.sc" becomes "Std1.sgf" + ".~sc".
    return ReplaceLastExtension(ConcentrationFileName(chromatogram), RemovedConcentrationExtension);
}

bool CreateProjectFolders(const QString& programFolder, const QString& name) {
    const QString folder = ProjectFolder(programFolder, name);
    QDir dir;
    // mkpath succeeds for folders that already exist. Standards is not tried when Samples fails,
    // because && stops early.
    return dir.mkpath(folder + SamplesFolderName) && dir.mkpath(folder + StandardsFolderName);
}

bool DeleteProjectFolder(const QString& programFolder, const QString& name) {
    // An empty name would give "Projects//", and remove_all would then wipe every project. ".."
    // would reach the program folder itself.
    if (!IsSafeFileName(name))
        return false;
    std::error_code error;
    fs::remove_all(toPath(ProjectFolder(programFolder, name)), error);
    return !error;
}

bool CopyProjectFolder(const QString& programFolder, const QString& from, const QString& to) {
    if (!IsSafeFileName(from) || !IsSafeFileName(to))
        return false;
    const fs::path target = toPath(ProjectFolder(programFolder, to));
    std::error_code error;
    // An existing target is refused, so a copy never merges into another project.
    if (fs::exists(target, error))
        return false;
    fs::copy(toPath(ProjectFolder(programFolder, from)), target, fs::copy_options::recursive,
             error);
    if (!error)
        return true;
    // A half copy would hold the new name without being a project.
    std::error_code ignored;
    fs::remove_all(target, ignored);
    return false;
}

QStringList ListProjects(const QString& programFolder) {
    // Hidden folders are listed too. The case-blind sort gives "alpha", "Beta", "gamma".
    QStringList names = QDir(ProjectsFolder(programFolder))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList ListRemovedFiles(const QString& folder) {
    // QDir name filters ignore case unless CaseSensitive is set, so "*.~SGF" files are listed too.
    return QDir(folder).entryList({QStringLiteral("*") + RemovedExtension},
                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

AddChromatogramResult AddChromatogramFile(const QString& folder, const QString& sourcePath) {
    const QString name = QFileInfo(sourcePath).fileName();
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // "STD1.SGF" already present blocks adding "std1.sgf". folder must end in '/', since the name
    // is appended directly.
    if (ContainsFileName(present, name))
        return AddChromatogramResult::AlreadyOpen;
    return QFile::copy(sourcePath, folder + name) ? AddChromatogramResult::Copied
                                                  : AddChromatogramResult::Failed;
}

bool MoveToWorkingCopy(const QString& folder, const QString& chromatogram,
                       bool withConcentrationFile) {
    // If a working copy already exists it is the saved file, so the newer file is deleted instead
    // of renamed over it.
    const auto move = [&folder](const QString& from, const QString& to) {
        if (QFileInfo::exists(folder + to))
            return RemoveFileQuietly(folder + from);
        return QFile::rename(folder + from, folder + to);
    };
    // The checks run in order, and the rename is attempted only for a safe name that is an
    // existing regular file.
    if (!IsSafeFileName(chromatogram) || !QFileInfo(folder + chromatogram).isFile() ||
        !move(chromatogram, WorkingCopyName(chromatogram)))
        return false;
    // A concentration file that cannot be moved only loses the unsaved concentrations.
    if (withConcentrationFile && QFileInfo(folder + ConcentrationFileName(chromatogram)).isFile())
        move(ConcentrationFileName(chromatogram), ConcentrationWorkingCopyName(chromatogram));
    return true;
}
