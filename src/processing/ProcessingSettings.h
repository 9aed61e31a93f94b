#pragma once

#include "ProjectModel.h"

#include <QString>

// "ORVI.ini" beside the processing program: the maximums a project may hold at once and the
// acquisition program's chromatogram folder.
inline const QString SettingsFileName = QStringLiteral("ORVI.ini");

// The ranges the Settings dialog offers.
constexpr int MaxSpeciesLimit = 20;
constexpr int MaxStandardsLimit = 100;
constexpr int MaxSamplesLimit = 100;
// The largest maximum taken from a file edited by hand: far beyond any project, yet the arrays
// it sizes (a result per species on every standard and sample) still fit in memory.
constexpr int LargestFileLimit = 1000;

struct ProcessingSettings {
    ProjectLimits Limits; // 1, 1, 1 when missing
    QString GraphsFolder; // empty when missing
};

// A missing file or key gives the default. A maximum below 1 (a file edited by hand) becomes 1,
// so that no value sizes the arrays to nothing; one above the dialog's range is kept as written
// up to LargestFileLimit.
ProcessingSettings ReadSettings(const QString& path);
// Writes the three maximums; raises orvi::IniFileError when the file cannot be written.
void WriteSettings(const QString& path, const ProjectLimits& limits);
void WriteGraphsFolder(const QString& path, const QString& folder);

// New maximums for a running program. A maximum below the number in use leaves its array as
// it is and adds its line to `refused` (species, standards, samples in that order); the other
// arrays are resized at once. The project's maximums become the new ones in any case.
struct LimitsChange {
    ProjectLimits arraySizes; // what the arrays hold afterwards
    QString refused;          // the lines of the maximums that need a restart, or empty
};
LimitsChange ChangeLimits(const Project& project, const ProjectLimits& limits);

// The restart question after the lines of ChangeLimits.
QString RestartQuestion(const QString& refused);
