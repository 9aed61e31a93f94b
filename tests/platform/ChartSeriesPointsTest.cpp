#include "Chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <qcustomplot.h>
#include <span>
#include <stdexcept>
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

// A chromatogram's point record: X then Y.
struct XY {
    double x, y;
};

TEST(ChartSeriesPoints, EachRefillDrawsExactlyItsOwnPointsInXOrder) {
    // Applied in turn to one file-order series, so that every fill lands on the storage the one
    // before left behind: longer, shorter, falling, empty and back. Filled from X and Y lists,
    // and from point records copied as a block (told whether X rises, as a reader finds it).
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
    for (const bool fromRecords : {false, true}) {
        SCOPED_TRACE(fromRecords ? "from point records" : "from X and Y lists");
        Chart chart;
        ChartSeries* series = chart.addSeries(SeriesKind::FastLine);
        series->setXOrdered(false);
        // A point added before the first leaves the library room kept free at the front.
        series->add(5, 50);
        series->add(1, 10);
        series->add(3, 30, QStringLiteral("labelled"));
        ASSERT_EQ(drawnPoints(chart),
                  (std::vector<std::pair<double, double>>{{1, 10}, {3, 30}, {5, 50}}));
        for (const Fill& fill : fills) {
            if (fromRecords) {
                std::vector<XY> records;
                for (std::size_t i = 0; i < fill.xs.size(); ++i)
                    records.push_back({fill.xs[i], fill.ys[i]});
                const bool rises = std::is_sorted(fill.xs.begin(), fill.xs.end());
                series->setPoints(std::span<const XY>(records), rises);
            } else {
                series->setPoints(fill.xs, fill.ys);
            }
            EXPECT_EQ(drawnPoints(chart), fill.drawn) << fill.name;
            ASSERT_EQ(series->count(), static_cast<int>(fill.xs.size())) << fill.name;
            for (int i = 0; i < series->count(); ++i) {
                EXPECT_EQ(series->x(i), fill.xs[static_cast<std::size_t>(i)]) << fill.name;
                EXPECT_EQ(series->y(i), fill.ys[static_cast<std::size_t>(i)]) << fill.name;
                EXPECT_EQ(series->label(i), QString()) << fill.name;
            }
            const auto extent = series->extent();
            ASSERT_EQ(extent.has_value(), !fill.xs.empty()) << fill.name;
            if (extent) {
                EXPECT_EQ(extent->maxY, *std::max_element(fill.ys.begin(), fill.ys.end()))
                    << fill.name;
            }
        }
        // A changed value lands on the drawn point of its X.
        series->setY(1, 55);
        EXPECT_EQ(drawnPoints(chart),
                  (std::vector<std::pair<double, double>>{{4, 40}, {5, 55}, {6, 60}}));
    }
}

using Drawn = std::vector<std::pair<double, double>>;

TEST(ChartSeriesPoints, IndexesKeepNamingTheirPointsWhileTheDrawingStaysInXOrder) {
    Chart chart;
    chart.resize(400, 300);
    chart.bottomAxis().setMinMax(0, 10);
    chart.leftAxis().setMinMax(0, 100);
    ChartSeries* series = chart.addSeries(SeriesKind::Point);
    series->setXOrdered(false);
    series->add(5, 50);
    series->add(1, 10);
    series->add(3, 30, QStringLiteral("c"));
    EXPECT_EQ(drawnPoints(chart), (Drawn{{1, 10}, {3, 30}, {5, 50}}));
    EXPECT_EQ((std::vector<double>{series->x(0), series->x(1), series->x(2)}),
              (std::vector<double>{5, 1, 3}));
    EXPECT_EQ(series->label(2), QStringLiteral("c"));

    // Moved past its neighbour and changed in value: the drawing follows, the index stays.
    series->setX(0, 2);
    series->setY(2, 33);
    EXPECT_EQ(drawnPoints(chart), (Drawn{{1, 10}, {2, 50}, {3, 33}}));
    EXPECT_EQ(series->x(0), 2);
    EXPECT_EQ(series->y(2), 33);
    chart.replotNow(); // lays the plot out, so the points lie apart in pixels
    for (int i = 0; i < series->count(); ++i)
        EXPECT_EQ(series->clickedPoint(series->pointPixel(i)), i) << i;

    // A copy names the same points by the same indexes.
    ChartSeries* copy = chart.addSeries(SeriesKind::Point);
    copy->assign(*series);
    for (int i = 0; i < series->count(); ++i) {
        EXPECT_EQ(copy->x(i), series->x(i)) << i;
        EXPECT_EQ(copy->y(i), series->y(i)) << i;
        EXPECT_EQ(copy->label(i), series->label(i)) << i;
    }
    EXPECT_THROW(series->x(3), std::out_of_range);
    EXPECT_THROW(series->y(-1), std::out_of_range);
}

TEST(ChartSeriesPoints, AnXOrderedSeriesInsertsByXUntilAPointIsDraggedPastAnother) {
    Chart chart;
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    EXPECT_EQ(series->add(1, 10), 0);
    EXPECT_EQ(series->add(3, 30), 1);
    EXPECT_EQ(series->add(2, 20), 1);
    EXPECT_EQ(series->add(2, 21), 2); // after the equal X already there
    EXPECT_EQ(drawnPoints(chart), (Drawn{{1, 10}, {2, 20}, {2, 21}, {3, 30}}));
    // Dragging keeps the index of the dragged point; later points then simply come last.
    series->setX(0, 9);
    EXPECT_EQ(series->x(0), 9);
    EXPECT_EQ(series->add(0.5, 5), 4);
    EXPECT_EQ(drawnPoints(chart), (Drawn{{0.5, 5}, {2, 20}, {2, 21}, {3, 30}, {9, 10}}));
    // A damaged point without an X is drawn last and breaks nothing.
    series->add(std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ(series->count(), 6);
    EXPECT_EQ(series->x(4), 0.5);
    EXPECT_TRUE(std::isnan(drawnPoints(chart).back().first));
}

} // namespace

namespace {

// Two charts of one size and fixed axes, to compare what they draw.
struct ChartPair {
    Chart left, right;
    ChartPair() {
        for (Chart* chart : {&left, &right}) {
            chart->resize(400, 300);
            chart->bottomAxis().setMinMax(0, 10);
            chart->leftAxis().setMinMax(-10, 100);
        }
    }
};

std::vector<XY> rampPoints(int count, double slope) {
    std::vector<XY> points;
    for (int i = 0; i < count; ++i)
        points.push_back({i * 0.5, 3.0 + slope * i * (i % 3 == 0 ? 1.0 : 0.5)});
    return points;
}

} // namespace

TEST(ChartSeriesPoints, APartOfAnotherSeriesDrawsAndNamesExactlyThosePoints) {
    const std::vector<XY> points = rampPoints(20, 4);
    ChartPair charts;
    ChartSeries* whole = charts.left.addSeries(SeriesKind::FastLine);
    whole->setPoints(std::span<const XY>(points), true);
    ChartSeries* part = charts.left.addSeries(SeriesKind::Area);
    part->setTransparency(50);
    part->showPointsOf(*whole, 4, 11);

    // The same drawn from a copy of points 4..11.
    ChartSeries* wholeCopy = charts.right.addSeries(SeriesKind::FastLine);
    wholeCopy->setPoints(std::span<const XY>(points), true);
    const QImage withoutPart = charts.right.toImage();
    ChartSeries* copy = charts.right.addSeries(SeriesKind::Area);
    copy->setTransparency(50);
    copy->setPoints(std::span<const XY>(points).subspan(4, 8), true);
    for (ChartSeries* series : {part, copy})
        series->setColour(Qt::blue);
    EXPECT_EQ(charts.left.toImage(), charts.right.toImage());
    EXPECT_NE(charts.left.toImage(), withoutPart);

    ASSERT_EQ(part->count(), 8);
    for (int i = 0; i < part->count(); ++i) {
        EXPECT_EQ(part->x(i), points[static_cast<std::size_t>(4 + i)].x) << i;
        EXPECT_EQ(part->y(i), points[static_cast<std::size_t>(4 + i)].y) << i;
    }
    // Y from the points 4..11 alone: 3 + 4 * 4 / 2 at index 4, 3 + 4 * 9 at index 9.
    const auto extent = part->extent();
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->minX, 2.0);
    EXPECT_EQ(extent->maxX, 5.5);
    EXPECT_EQ(extent->minY, 3.0 + 2.0 * 4);
    EXPECT_EQ(extent->maxY, 3.0 + 4.0 * 9);
    charts.left.replotNow();
    EXPECT_EQ(part->clickedPoint(part->pointPixel(3)), 3);
    EXPECT_THROW(part->x(8), std::out_of_range);

    // A copy, as a report makes, holds those points of its own.
    const ChartSeries* copied = charts.right.addSeriesCopy(*part);
    ASSERT_EQ(copied->count(), 8);
    for (int i = 0; i < copied->count(); ++i)
        EXPECT_EQ(copied->y(i), part->y(i)) << i;
    EXPECT_FALSE(copied->drawsPartOf(*whole));
}

TEST(ChartSeriesPoints, APartFollowsItsWholeUntilItGetsPointsOfItsOwn) {
    const std::vector<XY> points = rampPoints(20, 4);
    Chart chart;
    ChartSeries* whole = chart.addSeries(SeriesKind::FastLine);
    whole->setPoints(std::span<const XY>(points), true);
    ChartSeries* part = chart.addSeries(SeriesKind::Area);
    part->showPointsOf(*whole, 15, 25); // cut to the whole's last point, 19
    EXPECT_EQ(part->count(), 5);
    EXPECT_EQ(part->showInLegend(), true);

    // Refilled with fewer points: the part holds what is left of its stretch, and its extent
    // follows.
    const std::vector<XY> fewer = rampPoints(17, -1);
    whole->setPoints(std::span<const XY>(fewer), true);
    ASSERT_EQ(part->count(), 2);
    EXPECT_EQ(part->y(1), fewer[16].y);
    EXPECT_EQ(part->extent()->maxX, 8.0);

    // Changed on its own, it leaves the whole as it was.
    part->setY(0, 99);
    EXPECT_EQ(part->y(0), 99);
    EXPECT_EQ(whole->y(15), fewer[15].y);
    whole->setPoints(std::span<const XY>(points), true);
    EXPECT_EQ(part->count(), 2);
    EXPECT_EQ(part->y(1), fewer[16].y);

    // A chart's extent is that of the whole with its parts inside it.
    part->showPointsOf(*whole, 0, 3);
    const auto vertical = chart.dataExtent(ChartAxis::Direction::Vertical);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->second, whole->extent()->maxY);
}

TEST(ChartSeriesPoints, APartOfASeriesWhoseIndexesDoNotFollowXTakesThoseIndexes) {
    // File order 0..4 with X falling at index 2: the drawing is in X order, indexes are not.
    const std::vector<XY> points = {{0, 10}, {2, 20}, {1, 30}, {3, 40}, {4, 50}};
    Chart chart;
    ChartSeries* whole = chart.addSeries(SeriesKind::FastLine);
    whole->setXOrdered(false);
    whole->setPoints(std::span<const XY>(points), false);
    ChartSeries* part = chart.addSeries(SeriesKind::Area);
    part->showPointsOf(*whole, 1, 3);
    ASSERT_EQ(part->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(part->y(i), points[static_cast<std::size_t>(1 + i)].y) << i;
    EXPECT_EQ(drawnPoints(chart), (Drawn{{0, 10}, {1, 30}, {2, 20}, {3, 40}, {4, 50}}));
}

TEST(ChartSeriesPoints, ExtentsPassOverNaNsAndCountEveryPointWhateverTheCount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<XY> points;
        SeriesExtent expected;
    };
    const Case cases[] = {
        {"one point", {{2, 5}}, {2, 2, 5, 5}},
        {"lowest and highest last, after whole groups of four",
         {{0, 5}, {1, 6}, {2, 4}, {3, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, -2}},
         {0, 8, -2, 6}},
        {"a missing signal is passed over",
         {{0, 5}, {1, nan}, {2, -3}, {3, 7}, {4, 1}},
         {0, 4, -3, 7}},
        {"signals in every place of a group of four and after",
         {{0, 1}, {1, 2}, {2, 9}, {3, 0}, {4, 3}, {5, 3}, {6, -1}, {7, 4}, {8, 2}, {9, 8}},
         {0, 9, -1, 9}},
        {"a missing time is drawn last and passed over",
         {{3, 1}, {nan, 50}, {1, 2}, {2, -4}},
         {1, 3, -4, 50}},
        {"equal times at both ends", {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}}, {1, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        const auto rises = std::adjacent_find(c.points.begin(), c.points.end(), [](XY a, XY b) {
                               return !(a.x <= b.x);
                           }) == c.points.end();
        // Copied in at once, and shared (points that rise in X are then measured where they lie).
        for (const bool shared : {false, true}) {
            Chart chart;
            ChartSeries* series = chart.addSeries(SeriesKind::Line);
            if (shared)
                series->setPoints(std::make_shared<const std::vector<XY>>(c.points), rises);
            else
                series->setPoints(std::span<const XY>(c.points), rises);
            const auto extent = series->extent();
            ASSERT_TRUE(extent) << c.name;
            EXPECT_EQ(extent->minX, c.expected.minX) << c.name << shared;
            EXPECT_EQ(extent->maxX, c.expected.maxX) << c.name << shared;
            EXPECT_EQ(extent->minY, c.expected.minY) << c.name << shared;
            EXPECT_EQ(extent->maxY, c.expected.maxY) << c.name << shared;
        }
    }
    // A first signal that is missing stands for the range, as it always has.
    Chart chart;
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    const std::vector<XY> first = {{0, nan}, {1, 3}};
    series->setPoints(std::span<const XY>(first), true);
    EXPECT_TRUE(std::isnan(series->extent()->minY));
}

namespace {

using SharedPoints = std::shared_ptr<const std::vector<XY>>;

SharedPoints sharedRamp(int count, double slope) {
    return std::make_shared<const std::vector<XY>>(rampPoints(count, slope));
}

} // namespace

TEST(ChartSeriesPoints, SharedPointsAreCopiedInOnlyWhenSomethingNeedsThemAndDrawTheSame) {
    // Each way of needing the points, on a series sharing them (left) and on one given a copy
    // at once (right): the same answer, and the shared points let go of once copied in.
    struct Use {
        const char* name;
        std::function<QString(Chart&, ChartSeries&)> use;
    };
    const auto imageText = [](const QImage& image) {
        return QString::number(qHash(QByteArrayView(image.constBits(), image.sizeInBytes())));
    };
    const Use uses[] = {
        {"drawn into an image", [&](Chart& c, ChartSeries&) { return imageText(c.toImage()); }},
        {"drawn for printing",
         [&](Chart& c, ChartSeries&) {
             QImage page(400, 300, QImage::Format_RGB32);
             page.fill(Qt::white);
             QPainter painter(&page);
             c.render(painter, QRectF(0, 0, 400, 300));
             painter.end();
             return imageText(page);
         }},
        {"a point read back",
         [](Chart&, ChartSeries& s) {
             return QString::number(s.x(7)) + ' ' + QString::number(s.y(7));
         }},
        {"the nearest point to the mouse",
         [](Chart& c, ChartSeries& s) {
             c.replotNow();
             return QString::number(s.nearestPoint(QPoint(200, 150)));
         }},
        {"a click on the line",
         [](Chart& c, ChartSeries& s) {
             c.replotNow();
             const QPoint at = s.pointPixel(9); // a read: copies in
             return QString::number(s.clickedPoint(at));
         }},
        {"a copy for a report",
         [](Chart& c, ChartSeries& s) {
             const ChartSeries* copy = c.addSeriesCopy(s);
             return QString::number(copy->count()) + ' ' + QString::number(copy->y(19));
         }},
        {"a point changed",
         [](Chart&, ChartSeries& s) {
             s.setY(3, -7);
             return QString::number(s.y(3)) + ' ' + QString::number(s.y(4));
         }},
        {"a point added",
         [](Chart&, ChartSeries& s) {
             return QString::number(s.add(20, 1)) + ' ' + QString::number(s.count());
         }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        SharedPoints points = sharedRamp(20, 4);
        ChartPair charts;
        ChartSeries* shared = charts.left.addSeries(SeriesKind::FastLine);
        shared->setXOrdered(false);
        shared->setPoints(points, true);
        ChartSeries* copied = charts.right.addSeries(SeriesKind::FastLine);
        copied->setXOrdered(false);
        copied->setPoints(std::span<const XY>(*points), true);
        ChartSeries* sharedPart = charts.left.addSeries(SeriesKind::Area);
        sharedPart->showPointsOf(*shared, 4, 11);
        ChartSeries* copiedPart = charts.right.addSeries(SeriesKind::Area);
        copiedPart->showPointsOf(*copied, 4, 11);

        // Counted, measured and cut into parts without a copy.
        EXPECT_EQ(points.use_count(), 2);
        EXPECT_EQ(shared->count(), 20);
        EXPECT_EQ(sharedPart->count(), 8);
        for (const auto direction :
             {ChartAxis::Direction::Horizontal, ChartAxis::Direction::Vertical})
            EXPECT_EQ(charts.left.dataExtent(direction), charts.right.dataExtent(direction));
        EXPECT_EQ(sharedPart->extent()->maxY, copiedPart->extent()->maxY);
        EXPECT_EQ(points.use_count(), 2);

        EXPECT_EQ(use.use(charts.left, *shared), use.use(charts.right, *copied));
        EXPECT_EQ(points.use_count(), 1);
        EXPECT_EQ(imageText(charts.left.toImage()), imageText(charts.right.toImage()));
    }
}

TEST(ChartSeriesPoints, SharedPointsRefilledBeforeTheyAreNeededAreNeverCopied) {
    Chart chart;
    chart.resize(400, 300);
    ChartSeries* series = chart.addSeries(SeriesKind::FastLine);
    series->setXOrdered(false);
    SharedPoints first = sharedRamp(20, 4);
    series->setPoints(first, true);
    SharedPoints second = sharedRamp(5, 1);
    series->setPoints(second, true);
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2);
    series->clear();
    EXPECT_EQ(second.use_count(), 1);
    EXPECT_EQ(series->count(), 0);
    EXPECT_FALSE(series->extent());

    // Points that do not rise in X are put in order at once, indexes kept in file order.
    const auto falling =
        std::make_shared<const std::vector<XY>>(std::vector<XY>{{0, 10}, {2, 20}, {1, 30}});
    series->setPoints(falling, false);
    EXPECT_EQ(falling.use_count(), 1);
    EXPECT_EQ(series->y(1), 20);
    EXPECT_EQ(drawnPoints(chart), (Drawn{{0, 10}, {1, 30}, {2, 20}}));
}
