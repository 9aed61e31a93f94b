#include "Chart.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>
#include <utility>

using namespace orvi;

namespace {

TEST(ChartSeriesPoints, AllPointsReplacedAtOnceKeepOrSortAsTheSeriesDoes) {
    struct Case {
        const char* name;
        bool xOrdered;
        std::vector<double> xs, ys;
        std::vector<double> expectedXs, expectedYs;
    };
    const Case cases[] = {
        {"rising points as given", true, {0, 1, 2}, {5, 6, 7}, {0, 1, 2}, {5, 6, 7}},
        {"X-ordered series sorts, equal X in given order",
         true,
         {2, 0, 1, 0},
         {7, 5, 6, 8},
         {0, 0, 1, 2},
         {5, 8, 6, 7}},
        {"file order kept", false, {2, 0, 1}, {7, 5, 6}, {2, 0, 1}, {7, 5, 6}},
        {"missing signals are zero", false, {0, 1}, {3}, {0, 1}, {3, 0}},
    };
    for (const Case& c : cases) {
        Chart chart;
        ChartSeries* series = chart.addSeries(SeriesKind::Line);
        series->add(-5, -5, QStringLiteral("old"));
        series->setXOrdered(c.xOrdered);
        series->setPoints(c.xs, c.ys);
        ASSERT_EQ(series->count(), static_cast<int>(c.expectedXs.size())) << c.name;
        for (int i = 0; i < series->count(); ++i) {
            EXPECT_EQ(series->x(i), c.expectedXs[static_cast<std::size_t>(i)]) << c.name;
            EXPECT_EQ(series->y(i), c.expectedYs[static_cast<std::size_t>(i)]) << c.name;
            EXPECT_EQ(series->label(i), QString()) << c.name;
        }
        const auto extent = series->extent();
        ASSERT_TRUE(extent) << c.name;
        EXPECT_EQ(extent->minX, *std::min_element(c.xs.begin(), c.xs.end())) << c.name;
    }
}

// What the chart draws of a series: the library's own copy of its points.
std::vector<std::pair<double, double>> drawnPoints(const Chart& chart) {
    std::vector<std::pair<double, double>> drawn;
    const auto* graph =
        qobject_cast<const QCPGraph*>(chart.findChild<QCustomPlot*>()->plottable(0));
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        drawn.emplace_back(it->key, it->value);
    return drawn;
}

TEST(ChartSeriesPoints, EachRefillDrawsExactlyItsOwnPointsInXOrder) {
    // Applied in turn to one file-order series, so that every fill lands on the storage the one
    // before left behind: longer, shorter, falling, empty and back.
    struct Fill {
        const char* name;
        std::vector<double> xs, ys;
        std::vector<std::pair<double, double>> drawn;
    };
    const Fill fills[] = {
        {"longer than before", {0, 1, 2, 3}, {1, 2, 3, 4}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"shorter and falling", {9, 8}, {90, 80}, {{8, 80}, {9, 90}}},
        {"none", {}, {}, {}},
        {"rising again", {4, 5, 6}, {40, 50, 60}, {{4, 40}, {5, 50}, {6, 60}}},
    };
    Chart chart;
    ChartSeries* series = chart.addSeries(SeriesKind::FastLine);
    series->setXOrdered(false);
    // A point added before the first leaves the library room kept free at the front.
    series->add(5, 50);
    series->add(1, 10);
    ASSERT_EQ(drawnPoints(chart), (std::vector<std::pair<double, double>>{{1, 10}, {5, 50}}));
    for (const Fill& fill : fills) {
        series->setPoints(fill.xs, fill.ys);
        EXPECT_EQ(drawnPoints(chart), fill.drawn) << fill.name;
        ASSERT_EQ(series->count(), static_cast<int>(fill.xs.size())) << fill.name;
        for (int i = 0; i < series->count(); ++i)
            EXPECT_EQ(series->x(i), fill.xs[static_cast<std::size_t>(i)]) << fill.name;
    }
    // A changed value lands on the drawn point of its X.
    series->setY(1, 55);
    EXPECT_EQ(drawnPoints(chart),
              (std::vector<std::pair<double, double>>{{4, 40}, {5, 55}, {6, 60}}));
}

} // namespace
