#pragma once

#include "ProjectFolders.h"
#include "ProjectModel.h"

#include <QString>
#include <QStringList>

QString StandardsFolder(const Project& project);
QString SamplesFolder(const Project& project);

// The text to show when a new project name is refused, empty when it is accepted.
QString CheckProjectName(const QString& programFolder, const QString& name);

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
