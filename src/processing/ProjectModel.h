#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Decides the default species names of a project; stored as the 4-byte prefix of "IntTimes.sc".
enum TProjectMethod : std::int32_t {
    pmNumbered = 0, // "Not Specified (Numbered)"
    pmArsenic = 1,
    pmSelenium = 2,
    pmMercury = 3,
};

// Responses a calibration can be built on (TSpeciesRec::MeasuredBy).
constexpr std::int32_t MeasuredByPeakArea = 0;
constexpr std::int32_t MeasuredByPeakHeight = 1;

// The three fixed entries at the head of the list of baseline types; species names follow them.
inline const QString BaselineAverage = QStringLiteral("Average");
inline const QString BaselineStartPoint = QStringLiteral("Start Point");
inline const QString BaselineFinishPoint = QStringLiteral("Finish Point");

// One species. Times are in the chromatogram's X unit (minutes); signals are detector units.
struct TSpeciesRec {
    QString Name;
    std::uint32_t Colour = 0; // 0x00BBGGRR
    std::int32_t MeasuredBy = MeasuredByPeakArea;
    double StartTime = 0;
    double StartSignal = 0; // signal of the displayed standard at StartTime
    double FinishTime = 0;
    double FinishSignal = 0;
    std::int32_t StartIndex = 0; // point indexes in the standard the points were placed on
    std::int32_t FinishIndex = 0;
    bool Started = false;
    bool Complete = false;  // only complete species are integrated, fitted and saved
    double Correlation = 0; // the correlation coefficient r of the last fit
    double Slope = 0;
    double Intercept = 0;
    // Shown in the species table: the baseline type text and the tick box that includes the
    // species in calibration, overlays and analysis.
    QString BaselineType;
    bool Included = true;
};

// Concentration is entered by the user; the rest comes from integrating the standard.
struct TStandardResult {
    double Concentration = 0;
    double Baseline = 0;
    double Retention = 0;
    double Signal = 0;
    double PeakHeight = 0;
    double PeakArea = 0;
};

// Note the order of Retention and Baseline, the reverse of TStandardResult.
struct TSampleResult {
    double Concentration = 0; // read off the species' calibration line
    double Retention = 0;
    double Baseline = 0;
    double Signal = 0;
    double PeakHeight = 0;
    double PeakArea = 0;
};

struct TStandardRec {
    QString FileName;                     // name of the copy in the project's Standards folder
    std::vector<TStandardResult> Results; // entry k for species k, MaxSpecies entries
};

struct TSampleRec {
    QString FileName; // name of the copy in the project's Samples folder
    std::vector<TSampleResult> Results;
};

// Limits a project may hold at once; defaults of a missing settings file.
struct ProjectLimits {
    int MaxSpecies = 1;
    int MaxStandards = 1;
    int MaxSamples = 1;
};

// The open project of the processing program. The three arrays always hold their maximum
// number of entries; the counts say how many are in use. The species being defined (started,
// not complete) sits at index SpeciesCount.
struct Project {
    QString ProgramFolder; // folder of the executable, ending in '/'
    QString ProjectName;   // at most 100 characters; empty when none
    TProjectMethod ProjectMethod = pmNumbered;
    ProjectLimits Limits;

    std::vector<TSpeciesRec> Species;
    std::vector<TStandardRec> Standards;
    std::vector<TSampleRec> Samples;
    int SpeciesCount = 0; // complete species only
    int StandardCount = 0;
    int SampleCount = 0;
    int CurrentStandard = -1;
    int CurrentSample = -1;

    bool Modified = false;
    bool ProjectIsNew = false;
    bool CalibrationStale = false;

    // An empty project in the given folder with arrays sized to the limits.
    Project(const QString& programFolder = QString(), const ProjectLimits& limits = {});

    // Resizes the arrays (and every result array) to new limits: new entries are zero, entries
    // beyond a maximum are dropped. Callers must not lower a maximum below the count in use.
    void Resize(const ProjectLimits& limits);

    // Empties species, standards and samples; keeps folder, name, method, limits and flags.
    void ClearProject();

    // Closes the gap a removed standard or sample leaves: the following entries move up one
    // place and the count drops. Nothing is displayed afterwards (Current... is -1).
    void RemoveStandardEntry(int index);
    void RemoveSampleEntry(int index);

    // Deletes species k; the species below move up, and their results on every standard and
    // sample (so the entered concentrations) move with them. Refused with the text to show while
    // another species is started but not complete.
    QString DeleteSpecies(int k);

    // Gives every started species the same concentration in one standard ("Apply to All").
    void ApplyConcentrationToAll(int standard, double concentration);

    // "Average", "Start Point", "Finish Point", then the name of every complete species in
    // species order: the choices of the species table's baseline column.
    QStringList BaselineTypes() const;
    // The place of a text in BaselineTypes(), -1 when it is not there; without building the list,
    // for the integration of every species on every standard.
    int BaselineTypePosition(const QString& type) const;
};
