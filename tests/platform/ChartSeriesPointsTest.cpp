#include "Chart.h"

#include <gtest/gtest.h>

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

} // namespace
