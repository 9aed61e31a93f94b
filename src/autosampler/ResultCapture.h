#pragma once

#include "FileResult.h"

#include <QString>

// Filing a finished run into a project of the processing program, so that a sequence's
// chromatograms open there ready to integrate.
namespace orvi::autosampler {

// The run types of the sequence grid that are filed.
inline const QString kTypeStandard = QStringLiteral("Standard");
inline const QString kTypeSample = QStringLiteral("Sample");

// The acquisition program receives run names cut to this length and saves the chromatogram
// under the cut name with ".sgf", so a listed name holds at most 154 characters.
constexpr int kCapturedNameLength = 150;

// The chromatogram name a run is recorded under: the run name cut as above, with ".sgf".
QString capturedFileName(const QString& runFileName);

// Copies programFolder + "Graphs/" + the run's chromatogram into the project (created with its
// folders when missing) and appends its name to "Calibration.sc" (a standard, which also gets
// an empty concentration file when it has none) or "Analysis.sc" (a sample). A project without
// "IntTimes.sc" gets one naming no species; an existing one is kept with the species,
// integration times and baselines defined in it. A name captured twice is listed twice.
//
// Nothing happens when the trimmed project name or type is empty. Every file is written in
// full beside its target before any target is replaced, so a failure (disk full, read-only
// project, chromatogram missing) changes nothing already in the project and is returned as a
// text for the user. programFolder ends in '/'.
FileResult captureResult(const QString& programFolder, const QString& projectName,
                         const QString& runFileName, const QString& sampleType);

} // namespace orvi::autosampler
