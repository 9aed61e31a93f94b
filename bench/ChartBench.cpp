// Cost of the live chromatogram chart against a bare polyline of the same points.
// Run with QT_QPA_PLATFORM=offscreen.
#include "Chart.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A full file's worth: 28800 points over 120 minutes, four per second.
constexpr int pointCount = 28800;
constexpr double minutes = 120.0;
const QSize chartSize(600, 400);

double signalAt(int i) {
    const double t = i * minutes / pointCount;
    return 100.0 + 800.0 * std::exp(-std::pow((t - 40.0) / 0.8, 2)) + (i % 7);
}

// A chart holding `count` points of a run, as the chromatogram window shows it.
struct LiveChart {
    orvi::Chart chart;
    orvi::ChartSeries* series;
    int next;

    explicit LiveChart(int count = pointCount) : next(count) {
        chart.resize(chartSize);
        chart.show();
        series = chart.addSeries(orvi::SeriesKind::FastLine);
        for (int i = 0; i < count; ++i)
            series->add(i * minutes / pointCount, signalAt(i));
        chart.bottomAxis().setMinMax(0, minutes * 2);
        chart.leftAxis().setMinMax(0, 1000);
        chart.replotNow();
    }
};

void BM_ChartAppendPointAndRepaint(benchmark::State& state) {
    LiveChart live;
    for (auto _ : state) {
        live.series->add(live.next * minutes / pointCount, signalAt(live.next));
        ++live.next;
        live.chart.replotNow();
    }
}
BENCHMARK(BM_ChartAppendPointAndRepaint)->Unit(benchmark::kMicrosecond);

// Appending alone, with few and with a full file's points already there: the cost must not grow
// with the points held (the repaint is what the benchmark above adds).
void BM_ChartAppendPoint(benchmark::State& state) {
    LiveChart live(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        live.series->add(live.next * minutes / pointCount, signalAt(live.next));
        ++live.next;
    }
}
BENCHMARK(BM_ChartAppendPoint)->Arg(1000)->Arg(pointCount)->Unit(benchmark::kNanosecond);

// What the chromatogram window does on a mouse move: hit test, nearest point, overlay repaint.
void BM_ChartMouseMoveRepaint(benchmark::State& state) {
    LiveChart live;
    int nearest = -1;
    live.chart.OnMouseMove = [&](QPoint pos) {
        nearest = live.chart.seriesAt(pos) ? live.series->nearestPoint(pos) : -1;
        live.chart.repaintOverlay();
    };
    const QRect plot = live.chart.plotRect();
    int step = 0;
    for (auto _ : state) {
        const QPoint pos(plot.left() + step++ % plot.width(), plot.center().y());
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(live.chart.canvas(), &move);
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_ChartMouseMoveRepaint)->Unit(benchmark::kMicrosecond);

// The floor: the same points as one polyline into an image of the chart's size.
void BM_PlainPolylineRepaint(benchmark::State& state) {
    QPolygonF line;
    line.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        line << QPointF(i * chartSize.width() / (2.0 * pointCount),
                        chartSize.height() * (1.0 - signalAt(i) / 1000.0));
    QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolyline(line);
    }
}
BENCHMARK(BM_PlainPolylineRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
