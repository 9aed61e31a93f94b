#pragma once

#include "ProjectModel.h"

#include <QString>
#include <QStringList>

// Project folders live in ProgramFolder + "Projects/" + name, with the chromatogram copies in
// its "Standards" and "Samples" folders. Chromatogram copies are never modified: they are
// copied in, renamed to working copies when removed, and deleted or restored on save/revert.

constexpr int ProjectNameLength = 100;

inline const QString CalibrationFileName = QStringLiteral("Calibration.sc");
inline const QString IntTimesFileName = QStringLiteral("IntTimes.sc");
inline const QString BaselinesFileName = QStringLiteral("Baselines.sc");
inline const QString AnalysisFileName = QStringLiteral("Analysis.sc");
inline const QString StandardsFolderName = QStringLiteral("Standards");
inline const QString SamplesFolderName = QStringLiteral("Samples");

QString ProjectsFolder(const QString& programFolder); // ends in '/'
QString ProjectFolder(const QString& programFolder, const QString& name);
QString StandardsFolder(const Project& project);
QString SamplesFolder(const Project& project);

// A name cut to the 100 characters a project name may have.
QString CutProjectName(const QString& name);

// The text to show when a new project name is refused, empty when it is accepted.
QString CheckProjectName(const QString& programFolder, const QString& name);

// A file name that stays inside its folder: not empty, not "." or "..", no folder separator,
// no control character and none of the characters Windows refuses in file names.
bool IsValidFileName(const QString& name);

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

// Outcome of a project file operation: the texts to show, in order, as error boxes.
struct ProjectFileResult {
    bool ok = true; // false: nothing was changed (save) or the project was not opened (load)
    QStringList messages;
};

// Writes the project files of the open project and deletes the working copies of removed
// chromatograms. Every file is written in full beside the old one before any old one is
// replaced, so a failed save leaves the last saved project as it was. Clears Modified and
// ProjectIsNew on success.
ProjectFileResult SaveProject(Project& project);

// Reads Projects/name into `project` (folder and limits are kept). Listed chromatograms that
// are missing, unreadable, incomplete, listed twice or not valid file names are reported and
// left out; nothing on disk changes. A project holding more species, standards or samples than
// the limits is refused and `project` is left as it was. The first standard is displayed:
// species are placed and integrated on it (CurrentStandard 0) and CalibrationStale is set.
ProjectFileResult LoadProject(Project& project, const QString& name);

// Puts the project folder back to its last saved state: chromatograms added since are deleted,
// removed ones restored under their listed names.
ProjectFileResult RevertProject(const Project& project);

// Leaving a project without saving: a project never saved is deleted with its folder, any
// other one reverted.
ProjectFileResult DiscardProjectChanges(const Project& project);

// Copies the project folder to a new name (refused with "Could not copy the project
// directory." when that fails; nothing changes then), reverts the old folder so it stays as
// last saved, and saves the open project under the new name.
ProjectFileResult SaveProjectAs(Project& project, const QString& newName);
