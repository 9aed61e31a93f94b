#pragma once

#include <QString>
#include <QStringList>

namespace orvi {

// Where a program keeps its methods, chromatograms, sequences, projects and settings.
//
// A program run from the build tree or from a copy in a lab folder keeps them beside its
// executable. An installed program (its executable in the bin folder of the prefix this build
// was configured for) cannot write there, so the four programs share one per-user folder
// instead, as copies installed in one folder share that folder.
namespace ProgramFolder {

// The subfolders every program folder holds.
const QStringList& fixedSubfolders();

// True when executableFolder is installedBinFolder (both compared after resolving links).
bool isInstalled(const QString& executableFolder, const QString& installedBinFolder);

// $XDG_DATA_HOME/orvi; the data home defaults to ~/.local/share, as it does when the variable
// holds a relative path.
QString userFolder();

// Makes the per-user folder ready: on the first start it is created, with the fixed
// subfolders and the example files copied from examplesFolder; later starts only add a fixed
// subfolder that has gone missing and never touch what is there. False when the folder cannot
// be created.
bool prepareUserFolder(const QString& folder, const QString& examplesFolder);

// Whether this process's executable is the installed one.
bool runningInstalled();
// The installed examples, copied into a new per-user folder.
QString installedExamplesFolder();

// The program folder of this process, without a trailing '/': the executable's folder, or for
// an installed program the per-user folder, made ready on first use.
QString current();

// Installed, the pyrolysis build starts in this folder inside the per-user one: its "chrom.ini"
// names another detector, its port and the furnace controller, and ORVI's settings written at
// closing would replace them (and the other way round).
inline const QString kPyrolysisStartupSubfolder = QStringLiteral("PyroORVI");

// The acquisition program's start-up folder: the current directory, except that an installed
// program started in a folder without "chrom.ini" (from the desktop menu) works in the
// per-user folder, or in installedSubfolder below it (made with its Methods and Graphs).
QString acquisitionStartup(const QString& installedSubfolder = {});

} // namespace ProgramFolder
} // namespace orvi
