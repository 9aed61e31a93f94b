// Rebuilding the calibration of a project at the largest limits (100 standards, 20 species)
// and analysing 100 samples, each against only reading the same chromatogram files.
// Run with QT_QPA_PLATFORM=offscreen.
#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "ChromatogramFile.h"
#include "Integration.h"
#include "ProcessingSettings.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "StandardsTab.h"
#include "TMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int StandardCount = 100;
constexpr int SampleCount = 100;
constexpr int SpeciesCount = 20;
// Full files: 28800 points over 120 minutes, four per second.
constexpr int PointCount = 28800;
constexpr double Minutes = 120.0;
constexpr double PeakSpacing = Minutes / (SpeciesCount + 1);

double signalAt(double t, double scale) {
    double y = 100.0;
    for (int k = 1; k <= SpeciesCount; ++k)
        y += scale * 50.0 * k * std::exp(-std::pow((t - k * PeakSpacing) / 0.5, 2));
    return y;
}

void writeRun(const QString& path, double scale) {
    std::vector<orvi::ChromatogramPoint> points;
    points.reserve(PointCount);
    for (int i = 0; i < PointCount; ++i) {
        const double t = i * Minutes / PointCount;
        points.push_back({t, signalAt(t, scale)});
    }
    const TInstrumentSettings settings{.Gain = 1, .Mode = 0};
    orvi::writeChromatogramHeader(path, QStringLiteral("Bench"), QStringLiteral("bench"), settings);
    orvi::writeChromatogramPoints(path, points);
}

// A project of the largest size on disk, open in the processing window.
struct BenchProject {
    QTemporaryDir dir;
    QString folder = dir.path() + '/';
    std::unique_ptr<TMain> main;
    StandardsTab* standards = nullptr;
    CalibrationTab* calibration = nullptr;
    AnalysisTab* analysis = nullptr;

    BenchProject() {
        WriteSettings(folder + SettingsFileName, {SpeciesCount, StandardCount, SampleCount});
        main = std::make_unique<TMain>(folder);
        InstallProcessingTabs(*main);
        standards = StandardsTabOf(*main);
        calibration = CalibrationTabOf(*main);
        analysis = AnalysisTabOf(*main);
        Project& project = main->project();
        project.ProjectName = QStringLiteral("Bench");
        CreateProjectFolders(folder, project.ProjectName);
        for (int i = 0; i < StandardCount; ++i) {
            const QString name = QStringLiteral("S%1.sgf").arg(i);
            writeRun(StandardsFolder(project) + name, 1 + i);
            TStandardRec& standard = project.Standards[static_cast<std::size_t>(i)];
            standard.FileName = name;
            for (auto& result : standard.Results)
                result.Concentration = 1 + i;
        }
        for (int s = 0; s < SampleCount; ++s) {
            const QString name = QStringLiteral("U%1.sgf").arg(s);
            writeRun(SamplesFolder(project) + name, 0.5 + s);
            project.Samples[static_cast<std::size_t>(s)].FileName = name;
        }
        project.StandardCount = StandardCount;
        project.SampleCount = SampleCount;
        for (int k = 0; k < SpeciesCount; ++k) {
            TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
            species.Name = QString::number(k);
            species.StartTime = (k + 1) * PeakSpacing - 2;
            species.FinishTime = (k + 1) * PeakSpacing + 2;
            species.Started = species.Complete = true;
        }
        project.SpeciesCount = SpeciesCount;
        project.CurrentStandard = 0;
        const auto first = orvi::readChromatogramCurrentLayout(StandardsFolder(project) + "S0.sgf");
        RebuildSpecies(project, 0, first.data.points);
        main->show();
        standards->ProjectLoaded();
        calibration->ProjectLoaded();
        analysis->ProjectLoaded();
        QApplication::processEvents();
    }

    ~BenchProject() {
        main->project().Modified = false;
        main->project().ProjectIsNew = false;
    }

    void readAll(const QString& folder, const QString& prefix, int count) const {
        for (int i = 0; i < count; ++i) {
            auto read = orvi::readChromatogramCurrentLayout(folder + prefix + QString::number(i) +
                                                            QStringLiteral(".sgf"));
            benchmark::DoNotOptimize(read.data.points.data());
        }
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<BenchProject> theProject;

BenchProject& benchProject() {
    if (!theProject)
        theProject = std::make_unique<BenchProject>();
    return *theProject;
}

void BM_ReadStandardFiles(benchmark::State& state) {
    BenchProject& bench = benchProject();
    for (auto _ : state)
        bench.readAll(StandardsFolder(bench.main->project()), QStringLiteral("S"), StandardCount);
}
BENCHMARK(BM_ReadStandardFiles)->Unit(benchmark::kMillisecond);

void BM_RefreshCalibration(benchmark::State& state) {
    BenchProject& bench = benchProject();
    for (auto _ : state) {
        bench.main->project().CalibrationStale = true;
        bench.calibration->RefreshCalibration();
    }
}
BENCHMARK(BM_RefreshCalibration)->Unit(benchmark::kMillisecond);

void BM_ReadSampleFiles(benchmark::State& state) {
    BenchProject& bench = benchProject();
    for (auto _ : state)
        bench.readAll(SamplesFolder(bench.main->project()), QStringLiteral("U"), SampleCount);
}
BENCHMARK(BM_ReadSampleFiles)->Unit(benchmark::kMillisecond);

void BM_AnalyseSamples(benchmark::State& state) {
    BenchProject& bench = benchProject();
    Project& project = bench.main->project();
    for (auto _ : state) {
        project.CurrentSample = -1;
        for (int s = 0; s < SampleCount; ++s)
            bench.analysis->ShowSample(project.Samples[static_cast<std::size_t>(s)].FileName, s);
    }
}
BENCHMARK(BM_AnalyseSamples)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProject.reset();
    return 0;
}
