#pragma once

#include <QString>
#include <QStringList>

// Project folders of the processing program, which the autosampler program fills too: they live
// in ProgramFolder + "Projects/" + name, with the chromatogram copies in its "Standards" and
// "Samples" folders. Chromatogram copies are never modified: they are copied in, renamed to
// working copies when removed, and deleted or restored on save/revert.

constexpr int ProjectNameLength = 100;

inline const QString CalibrationFileName = QStringLiteral("Calibration.sc");
inline const QString IntTimesFileName = QStringLiteral("IntTimes.sc");
inline const QString BaselinesFileName = QStringLiteral("Baselines.sc");
inline const QString AnalysisFileName = QStringLiteral("Analysis.sc");
inline const QString StandardsFolderName = QStringLiteral("Standards");
inline const QString SamplesFolderName = QStringLiteral("Samples");

inline const QString ChromatogramExtension = QStringLiteral(".sgf");
inline const QString RemovedExtension = QStringLiteral(".~sgf");
inline const QString ConcentrationExtension = QStringLiteral(".sc");
inline const QString RemovedConcentrationExtension = QStringLiteral(".~sc");

QString ProjectsFolder(const QString& programFolder); // ends in '/'
QString ProjectFolder(const QString& programFolder, const QString& name);

// A name cut to the 100 characters a project name may have.
QString CutProjectName(const QString& name);

// A file name that stays inside its folder: not empty, not "." or "..", no folder separator,
// no control character and none of the characters Windows refuses in file names. Names read
// from project files are checked with it before any file is touched.
bool IsSafeFileName(const QString& name);

// File names compare without regard to case, as on the systems the projects come from.
bool ContainsFileName(const QStringList& names, const QString& name);

// Replaces the text from the last dot on; a name without a dot gets the extension appended.
QString ReplaceLastExtension(const QString& name, const QString& extension);
// "Std1.sgf" -> "Std1.sgf.sc"
QString ConcentrationFileName(const QString& chromatogram);
// "Std1.sgf" -> "Std1.~sgf": the name of a chromatogram removed since the last save.
QString WorkingCopyName(const QString& chromatogram);
// "Std1.sgf" -> "Std1.sgf.~sc": the name of its concentration file meanwhile.
QString ConcentrationWorkingCopyName(const QString& chromatogram);

// Creates Projects/name with its Samples and Standards folders, each only when missing.
bool CreateProjectFolders(const QString& programFolder, const QString& name);
// Deletes a project folder with everything in it.
bool DeleteProjectFolder(const QString& programFolder, const QString& name);
// Copies a whole project folder, working copies included, to a new name that must not exist.
bool CopyProjectFolder(const QString& programFolder, const QString& from, const QString& to);

// Names of the project folders, sorted without regard to case.
QStringList ListProjects(const QString& programFolder);
// Names of the working copies ("*.~sgf", any case, hidden ones too) in a folder.
QStringList ListRemovedFiles(const QString& folder);

// Copying a chromatogram into a project folder when a standard or sample is added.
enum class AddChromatogramResult { Copied, AlreadyOpen, Failed };
AddChromatogramResult AddChromatogramFile(const QString& folder, const QString& sourcePath);

// Removing a standard or sample: renames its chromatogram (and a standard's concentration file)
// to the working-copy names, so that discarding the changes can restore them. When a working
// copy of that name exists already it holds the saved file, and the newer copy is deleted
// instead. False when the chromatogram could not be moved.
bool MoveToWorkingCopy(const QString& folder, const QString& chromatogram,
                       bool withConcentrationFile);

// File operations that report success instead of throwing.
bool RemoveFileQuietly(const QString& path);
// Renames over an existing file.
bool RenameReplacing(const QString& from, const QString& to);
