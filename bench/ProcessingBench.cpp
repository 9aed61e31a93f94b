// Rebuilding the calibration of a project at the largest limits (100 standards, 20 species)
// and analysing 100 samples, each against only reading the same chromatogram files; the
// ratios of their CPU times are printed at the end (the aim: within 2x). For instruction
// counts that a busy machine does not disturb, run one benchmark under
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*BM_AnalyseSamples*'
//   bench/ProcessingBench --benchmark_filter=BM_AnalyseSamples --benchmark_min_time=1e-9
// which runs it once.
#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "ChromatogramFile.h"
#include "Clock.h"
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
#include <map>
#include <memory>

namespace {

constexpr int StandardCount = 100;
constexpr int SampleCount = 100;
constexpr int SpeciesCount = 20;
// Full files: 28800 points over 120 minutes, four per second.
constexpr int PointCount = 28800;
constexpr double Minutes = 120.0;
constexpr double PeakSpacing = Minutes / (SpeciesCount + 1);

// The peaks of every species at scale 1 over a baseline of 0; each run scales them.
const std::vector<orvi::ChromatogramPoint>& peakShape() {
    static const std::vector<orvi::ChromatogramPoint> shape = [] {
        std::vector<orvi::ChromatogramPoint> points;
        points.reserve(PointCount);
        for (int i = 0; i < PointCount; ++i) {
            const double t = i * Minutes / PointCount;
            double y = 0;
            for (int k = 1; k <= SpeciesCount; ++k)
                y += 50.0 * k * std::exp(-std::pow((t - k * PeakSpacing) / 0.5, 2));
            points.push_back({t, y});
        }
        return points;
    }();
    return shape;
}

void writeRun(const QString& path, double scale) {
    std::vector<orvi::ChromatogramPoint> points = peakShape();
    for (orvi::ChromatogramPoint& point : points)
        point.y = 100.0 + scale * point.y;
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

    // Reading alone, as the pages read: one chromatogram after another into the same record.
    void readAll(const QString& folder, const QString& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            orvi::readChromatogramCurrentLayout(
                folder + prefix + QString::number(i) + QStringLiteral(".sgf"), read);
            benchmark::DoNotOptimize(read.points.data());
        }
    }
    orvi::ChromatogramData read;
};

// Made before the benchmarks run, gone before the application object.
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

// Prints, after the table, each processing benchmark's CPU time as a multiple of only reading
// the same files (the least CPU time of each over repetitions, steadier on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double cpu = run.GetAdjustedCPUTime();
            const auto known = leastCpu_.find(name);
            if (known == leastCpu_.end() || cpu < known->second)
                leastCpu_[name] = cpu;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_RefreshCalibration", "BM_ReadStandardFiles"},
            {"BM_AnalyseSamples", "BM_ReadSampleFiles"}};
        for (const auto& [work, reading] : pairs) {
            const auto w = leastCpu_.find(work);
            const auto r = leastCpu_.find(reading);
            if (w != leastCpu_.end() && r != leastCpu_.end() && r->second > 0)
                GetOutputStream() << work << " / " << reading << ": " << w->second / r->second
                                  << "x CPU time\n";
        }
    }

private:
    std::map<std::string, double> leastCpu_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The calibration's fixed pause before its loop is no work of ours: keep it short. The clock
    // took its scale from the environment when the program started, so it is set here.
    if (qEnvironmentVariableIsEmpty("ORVI_TIME_SCALE"))
        orvi::Clock::setTimeScale(50);
    benchmark::Initialize(&argc, argv);
    benchProject(); // made before any benchmark runs, so that no profile of one holds it
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theProject.reset();
    return 0;
}
