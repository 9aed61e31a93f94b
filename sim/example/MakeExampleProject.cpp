// Writes a program folder for the processing program with a ready example project:
//   make-example-project <folder>
// creates <folder>/ORVI.ini (room for 4 species, 10 standards, 10 samples; the Graphs folder
// below), <folder>/Graphs with every chromatogram, and the saved project
// <folder>/Projects/Arsenic example: four arsenic standards of 1, 2, 5 and 10 ug/L with the
// species integrated, and two samples of known content. The processing program finds
// "ORVI.ini" and "Projects" beside its executable, so copy it into <folder> and run it there.

#include "ChromatogramFile.h"
#include "ChromatogramSignal.h"
#include "IniFile.h"
#include "ProcessingSettings.h"
#include "ProjectFiles.h"
#include "SpeciesDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

constexpr double RunMinutes = 10.0;
constexpr int PointsPerMinute = 60; // one averaged reading a second
// Peak heights of the signal model belong to this concentration; others scale linearly.
constexpr double ModelConcentration = 10.0;
const QString ProjectName = QStringLiteral("Arsenic example");

// The signal of a run holding each species at the given concentration (ug/L).
std::vector<orvi::ChromatogramPoint> run(const std::vector<double>& concentrations, unsigned seed) {
    std::vector<orvi::SpeciesPeak> peaks = orvi::ChromatogramSignal::arsenicSpecies();
    for (std::size_t k = 0; k < peaks.size(); ++k)
        peaks[k].height *= concentrations[k] / ModelConcentration;
    orvi::ChromatogramSignal signal(50.0, 1.5, peaks, seed);
    std::vector<orvi::ChromatogramPoint> points;
    const int count = static_cast<int>(RunMinutes * PointsPerMinute);
    for (int i = 0; i < count; ++i) {
        const double minutes = double(i) / PointsPerMinute;
        points.push_back({minutes, signal.sample(true, minutes)});
    }
    return points;
}

bool writeRun(const QString& path, const QString& title,
              const std::vector<orvi::ChromatogramPoint>& points) {
    const TInstrumentSettings settings{.Gain = 1,
                                       .Mode = 0,
                                       .AnalysisGas = true,
                                       .Pump1 = 40,
                                       .Pump2 = 60,
                                       .AnalysisTime = static_cast<int>(RunMinutes)};
    orvi::FileResult result =
        orvi::writeChromatogramHeader(path, title, QStringLiteral("Arsenic.smf"), settings);
    if (result)
        result = orvi::writeChromatogramPoints(path, points);
    if (!result)
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
    return result.ok();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-example-project <program folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    const QString graphs = folder + QStringLiteral("Graphs/");
    if (QDir(ProjectFolder(folder, ProjectName)).exists()) {
        std::fprintf(stderr, "%s exists already; nothing written\n",
                     qPrintable(ProjectFolder(folder, ProjectName)));
        return 1;
    }
    if (!QDir().mkpath(graphs) || !CreateProjectFolders(folder, ProjectName)) {
        std::fprintf(stderr, "cannot create folders in %s\n", qPrintable(folder));
        return 1;
    }
    const ProjectLimits limits{4, 10, 10};
    WriteSettings(folder + SettingsFileName, limits);
    WriteGraphsFolder(folder + SettingsFileName, graphs);

    Project project(folder, limits);
    project.ProjectName = ProjectName;
    project.ProjectMethod = pmArsenic;

    const double standards[] = {1.0, 2.0, 5.0, 10.0};
    unsigned seed = 1;
    for (const double c : standards) {
        const QString file = QStringLiteral("Std %1 ugL.sgf").arg(c);
        const QString title = QStringLiteral("Arsenic standard %1 ug/L").arg(c);
        if (!writeRun(graphs + file, title, run({c, c, c, c}, seed++)) ||
            AddChromatogramFile(StandardsFolder(project), graphs + file) !=
                AddChromatogramResult::Copied)
            return 1;
        TStandardRec& standard = project.Standards[project.StandardCount++];
        standard.FileName = file;
        for (TStandardResult& result : standard.Results)
            result.Concentration = c;
    }
    // Samples of known content, so the analysis can be checked against them.
    const std::vector<double> samples[] = {{3.0, 0.5, 1.2, 6.0}, {7.5, 2.2, 0.0, 4.0}};
    for (std::size_t s = 0; s < std::size(samples); ++s) {
        const QString file = QStringLiteral("Sample %1.sgf").arg(s + 1);
        if (!writeRun(graphs + file, QStringLiteral("Well water %1").arg(s + 1),
                      run(samples[s], seed++)) ||
            AddChromatogramFile(SamplesFolder(project), graphs + file) !=
                AddChromatogramResult::Copied)
            return 1;
        project.Samples[project.SampleCount++].FileName = file;
    }

    // Integration windows four peak widths either side of each retention time.
    const auto peaks = orvi::ChromatogramSignal::arsenicSpecies();
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        TSpeciesRec& species = project.Species[k];
        species.Name = DefaultSpeciesName(pmArsenic, static_cast<int>(k));
        species.Colour = DefaultSpeciesColour(static_cast<int>(k));
        species.StartTime = peaks[k].retentionMinutes - 4 * peaks[k].widthMinutes;
        species.FinishTime = peaks[k].retentionMinutes + 4 * peaks[k].widthMinutes;
        species.Started = species.Complete = true;
        species.BaselineType = BaselineAverage;
    }
    project.SpeciesCount = static_cast<int>(peaks.size());

    const ProjectFileResult saved = SaveProject(project);
    for (const QString& message : saved.messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!saved.ok)
        return 1;
    // Read back as the processing program opens it.
    Project opened(folder, limits);
    const ProjectFileResult loaded = LoadProject(opened, ProjectName);
    for (const QString& message : loaded.messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!loaded.ok || !loaded.messages.isEmpty() || opened.SpeciesCount != project.SpeciesCount)
        return 1;
    std::printf("%s: %d standards, %d samples, %d species\n",
                qPrintable(ProjectFolder(folder, ProjectName)), opened.StandardCount,
                opened.SampleCount, opened.SpeciesCount);
    for (int k = 0; k < opened.SpeciesCount; ++k)
        std::printf("  %s peak area on the 1 ug/L standard: %.1f\n",
                    qPrintable(opened.Species[k].Name), opened.Standards[0].Results[k].PeakArea);
    return 0;
}
