// Cost of the live chromatogram chart against a bare polyline of the same points and against a
// floor that draws only what a screen can show. Run with QT_QPA_PLATFORM=offscreen.
#include "Chart.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <vector>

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

// The floor: what a screen can show of the points in view, found anew on every repaint. For
// each pixel column the lowest and the highest point falling in it (the chart's range is twice
// the run, as LiveChart sets it), joined in order: at most two vertices a column, drawn into an
// image of the chart's size.
struct DecimatedFloor {
    std::vector<double> xs, ys;
    QImage image{chartSize, QImage::Format_ARGB32_Premultiplied};
    QPolygonF line;

    DecimatedFloor() {
        for (int i = 0; i < pointCount; ++i) {
            xs.push_back(i * minutes / pointCount);
            ys.push_back(signalAt(i));
        }
    }

    void repaint() {
        const double xMax = minutes * 2;
        const double yMax = 1000.0;
        const int width = image.width();
        const double height = image.height();
        line.clear();
        int column = -1;
        double low = 0, high = 0;
        const auto endColumn = [&] {
            if (column < 0)
                return;
            line << QPointF(column, low);
            if (high != low)
                line << QPointF(column, high);
        };
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (xs[i] < 0 || xs[i] > xMax)
                continue;
            const int c = static_cast<int>(xs[i] / xMax * (width - 1));
            const double y = height * (1.0 - ys[i] / yMax);
            if (c != column) {
                endColumn();
                column = c;
                low = high = y;
            } else {
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        endColumn();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolyline(line);
    }
};

void BM_DecimatedFloorRepaint(benchmark::State& state) {
    DecimatedFloor floor;
    for (auto _ : state)
        floor.repaint();
    state.counters["vertices"] = static_cast<double>(floor.line.size());
}
BENCHMARK(BM_DecimatedFloorRepaint)->Unit(benchmark::kMicrosecond);

// CPU time of this process in microseconds: on a shared machine the wall clock also counts
// the time other programs had the processor.
double cpuUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// CPU microseconds of one floor repaint, measured once for the comparisons below.
double floorRepaintUs() {
    static const double us = [] {
        DecimatedFloor floor;
        floor.repaint(); // warm the image and the polygon's storage
        constexpr int rounds = 200;
        const double start = cpuUs();
        for (int i = 0; i < rounds; ++i)
            floor.repaint();
        return (cpuUs() - start) / rounds;
    }();
    return us;
}

// Reports the benchmark's CPU time per iteration (since `start`) as a multiple of the floor.
void reportAgainstFloor(benchmark::State& state, double start) {
    if (state.iterations() == 0)
        return;
    const double us = (cpuUs() - start) / static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorRepaintUs();
    state.counters["x_floor"] = us / floorRepaintUs();
}

void BM_ChartAppendPointAndRepaint(benchmark::State& state) {
    LiveChart live;
    floorRepaintUs();
    const double start = cpuUs();
    for (auto _ : state) {
        live.series->add(live.next * minutes / pointCount, signalAt(live.next));
        ++live.next;
        live.chart.replotNow();
    }
    reportAgainstFloor(state, start);
}
BENCHMARK(BM_ChartAppendPointAndRepaint)->Unit(benchmark::kMicrosecond);

// A whole repaint of the live chart with nothing appended, as after a resize or a zoom.
void BM_ChartRepaint(benchmark::State& state) {
    LiveChart live;
    floorRepaintUs();
    const double start = cpuUs();
    for (auto _ : state)
        live.chart.replotNow();
    reportAgainstFloor(state, start);
}
BENCHMARK(BM_ChartRepaint)->Unit(benchmark::kMicrosecond);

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
