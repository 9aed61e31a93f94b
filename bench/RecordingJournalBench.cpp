// The live chart of a run with the recording journal writing beside it, against the same chart
// without: appending a reading and repainting, with every fourth reading (a second of a run at
// four readings a second) the journal handed the points since its last write, which its own
// thread writes and flushes to the disk. Both are measured in one run, iteration by iteration
// in turn, in CPU time of the chart's thread (the machine is shared; the wall clock counts other
// programs). Target: with/without within 1.1.
#include "Chart.h"
#include "RunJournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr int readingsPerSecond = 4;

double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// A run's chart that grows by one reading a call, ten minutes of points already there.
struct LiveRun {
    orvi::Chart chart;
    orvi::ChartSeries* series;
    std::vector<orvi::ChromatogramPoint> points;

    LiveRun() {
        chart.resize(600, 400);
        chart.show();
        series = chart.addSeries(orvi::SeriesKind::FastLine);
        chart.bottomAxis().setMinMax(0, 120);
        chart.leftAxis().setMinMax(0, 1000);
        for (int i = 0; i < 10 * 60 * readingsPerSecond; ++i)
            addReading();
        chart.replotNow();
    }
    void addReading() {
        const double x = double(points.size()) / readingsPerSecond / 60.0;
        const double y = 100.0 + 50.0 * std::sin(x * 7.0) + double(points.size() % 7);
        series->add(x, y);
        points.push_back({x, y});
    }
};

void BM_LiveChartWithAndWithoutJournal(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("run.sgf");
    {
        QFile header(path);
        header.open(QIODevice::WriteOnly);
        header.write(QByteArray(243, '\0'));
    }
    LiveRun plain;
    LiveRun journaled;
    RunJournal journal;
    journal.start(path);
    double plainUs = 0, journaledUs = 0;
    for (auto _ : state) {
        double start = threadCpuUs();
        plain.addReading();
        plain.chart.replotNow();
        plainUs += threadCpuUs() - start;

        start = threadCpuUs();
        journaled.addReading();
        journaled.chart.replotNow();
        if (journaled.points.size() % readingsPerSecond == 0 &&
            journaled.points.size() < std::size_t(orvi::sgf::MaxPoints))
            journal.append(std::span(journaled.points).subspan(journal.pointsQueued()));
        journaledUs += threadCpuUs() - start;
    }
    journal.finish();
    const double n = double(state.iterations());
    state.counters["without_us"] = plainUs / n;
    state.counters["with_us"] = journaledUs / n;
    state.counters["ratio"] = journaledUs / plainUs;
    if (!journal.error().isEmpty())
        state.SkipWithError(journal.error().toStdString().c_str());
}
BENCHMARK(BM_LiveChartWithAndWithoutJournal)->Unit(benchmark::kMicrosecond)->Iterations(4000);

} // namespace
