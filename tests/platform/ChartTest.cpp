/*
 * Tests the Chart widget's behaviour: nearest-point hit testing with rounded pixel distances and
 * far-off values, converting between axis values and pixels, automatic and manual axis ends,
 * zooming by percent and by dragging, click and drag callbacks, x ordering of series, XOR colours,
 * the after-draw overlay, and export and rendering. The fixture shows a 600x400 chart and lays it
 * out before each test. Its helpers send synthetic mouse events to the canvas, so interaction
 * tests go through the widget's own event handling. Tests that read pixel positions first fix or
 * replot the axes, because the value-to-pixel mapping comes from the current layout.
 */
#include "Chart.h"

#include "ChartExport.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace orvi;

namespace {

class ChartTest : public ::testing::Test {
protected:
    // Showing the widget and processing events before the first replot makes plotRect and the axis
    // pixel mappings rest on the real 600x400 geometry.
    void SetUp() override {
        chart.resize(600, 400);
        chart.show();
        QApplication::processEvents();
        chart.replotNow();
    }

    // The event is delivered synchronously to the canvas rather than to the Chart; button is the
    // one that changed, and buttons is the set held after the event.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pos), QPointF(chart.canvas()->mapToGlobal(pos)), button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(chart.canvas(), &event);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, pos, button, button);
    }
    // A move that reports the left button held acts as a drag during a press; hover reports no
    // button held.
    void dragTo(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void hover(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        // The held state is NoButton because the button is already up once it is released.
        send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        press(pos, button);
        release(pos, button);
    }

    // Both axes manual over [0, 100], laid out.
    void manualAxes(double bottomMax = 100, double leftMax = 100) {
        chart.bottomAxis().setMinMax(0, bottomMax);
        chart.leftAxis().setMinMax(0, leftMax);
        chart.replotNow();
    }
    // Valid only after the axes are laid out, which manualAxes ensures by replotting.
    QPoint pixelOf(double x, double y) {
        return {chart.bottomAxis().valueToPixel(x), chart.leftAxis().valueToPixel(y)};
    }

    Chart chart;
};

TEST_F(ChartTest, NearestPointIsTheFirstOfTheSmallestRoundedPixelDistance) {
    struct Case {
        const char* name;
        std::vector<QPoint> offsets; // pixel offsets of the points from the mouse, in order
        int expected;
    };
    // Offsets are converted back to axis values, so each point lands on its pixel. In the diagonal
    // case the first point is 6 pixels away and the second is sqrt(50) ≈ 7.07, which rounds to 7,
    // so index 0 wins.
    const Case cases[] = {
        {"mouse on the middle point", {{-30, 0}, {0, 0}, {30, 0}}, 1},
        {"equal distances keep the first", {{-5, 0}, {5, 0}}, 0},
        // sqrt(10) = 3.16 rounds to 3, the same as the exact 3 of the second point
        {"distances equal after rounding keep the first", {{3, 1}, {3, 0}}, 0},
        {"a later point strictly nearer wins", {{4, 0}, {3, 0}}, 1},
        {"diagonal distance counts, not the horizontal one", {{0, 6}, {5, 5}}, 0},
        {"empty series", {}, -1},
    };
    manualAxes();
    const QPoint mouse = chart.plotRect().center();
    for (const Case& c : cases) {
        // Each case gets a fresh series that is removed afterwards, so no points carry over
        // between cases. Turning x ordering off keeps insertion order, so the expected index
        // matches the order of the offsets.
        ChartSeries* series = chart.addSeries(SeriesKind::Line);
        series->setXOrdered(false);
        for (QPoint offset : c.offsets) {
            const QPoint p = mouse + offset;
            series->add(chart.bottomAxis().pixelToValue(p.x()),
                        chart.leftAxis().pixelToValue(p.y()));
        }
        EXPECT_EQ(series->nearestPoint(mouse), c.expected) << c.name;
        chart.removeSeries(series);
    }
}

// Points beyond about ten thousand pixels from the mouse are not candidates, so the only point
// here yields -1.
TEST_F(ChartTest, NearestPointIgnoresPointsTenThousandPixelsAway) {
    manualAxes(1, 1);
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    // The plot is about 500 pixels wide for one unit: X = 40 lies some 20000 pixels off.
    series->add(40, 0.5);
    EXPECT_EQ(series->nearestPoint(chart.plotRect().center()), -1);
}

TEST_F(ChartTest, NearestPointMeasuresPointsFarOffTheScaleWithoutOverflow) {
    manualAxes(100, 10);
    const QPoint mouse = chart.plotRect().center();
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    series->setXOrdered(false);
    // 65536 pixels straight above the mouse: a square of 2^32, which wraps to 0 in 32 bits and
    // would make this the nearest point.
    series->add(chart.bottomAxis().pixelToValue(mouse.x()),
                chart.leftAxis().pixelToValue(mouse.y() - 65536));
    // Index 1 is 8 pixels to the right and is expected to beat both far points, one of which would
    // wrap to distance 0.
    series->add(chart.bottomAxis().pixelToValue(mouse.x() + 8),
                chart.leftAxis().pixelToValue(mouse.y()));
    // A peak clipped at 6553.5 on a 0..10 scale lies some 200000 pixels above the plot.
    series->add(50, 6553.5);
    EXPECT_EQ(series->nearestPoint(mouse), 1);
}

// Values at any magnitude, including DBL_MAX and infinity, must map to pixels well past the
// matching edge, but stay bounded in size.
TEST_F(ChartTest, ValuesFarOffTheScaleGivePixelsBeyondTheEdgeOnTheirSide) {
    manualAxes(100, 10);
    const QRect plot = chart.plotRect();
    const double huge = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    for (double far : {1e12, 1e300, huge, infinity}) {
        const int right = chart.bottomAxis().valueToPixel(far);
        const int left = chart.bottomAxis().valueToPixel(-far);
        const int above = chart.leftAxis().valueToPixel(far);
        const int below = chart.leftAxis().valueToPixel(-far);
        EXPECT_GT(right, plot.right() + 100000) << far;
        EXPECT_LT(left, plot.left() - 100000) << far;
        EXPECT_LT(above, plot.top() - 100000) << far;
        EXPECT_GT(below, plot.bottom() + 100000) << far;
        // Squared distances between such pixels still fit 64 bits.
        for (int pixel : {right, left, above, below})
            EXPECT_LE(std::abs(std::int64_t(pixel)), std::int64_t(1) << 30) << far;
    }
    // A point far off the scale and a point with a NaN x should both yield no hit, whether through
    // nearestPoint or through clickedPoint.
    ChartSeries* series = chart.addSeries(SeriesKind::Point);
    series->add(1e300, -1e300);
    series->add(std::numeric_limits<double>::quiet_NaN(), 5);
    EXPECT_EQ(series->nearestPoint(plot.center()), -1);
    EXPECT_EQ(series->clickedPoint(plot.center()), -1);
}

TEST_F(ChartTest, ValuesAndPixelsConvertBothWays) {
    manualAxes(100, 50);
    const QRect plot = chart.plotRect();
    ASSERT_GT(plot.width(), 300);
    EXPECT_EQ(chart.bottomAxis().valueToPixel(0), plot.left());
    // The maximum maps to left + width, one pixel past QRect::right(), which is left + width - 1.
    EXPECT_EQ(chart.bottomAxis().valueToPixel(100), plot.left() + plot.width());
    EXPECT_NEAR(chart.bottomAxis().valueToPixel(25), plot.left() + plot.width() / 4.0, 1);
    // Vertically the ends may fall one pixel outside, as the chart library draws them.
    EXPECT_NEAR(chart.leftAxis().valueToPixel(0), plot.top() + plot.height(), 1);
    EXPECT_NEAR(chart.leftAxis().valueToPixel(50), plot.top(), 1);
    EXPECT_NEAR(chart.leftAxis().valueToPixel(12.5), plot.top() + plot.height() * 0.75, 1);
    for (double v : {0.0, 12.5, 33.3, 99.9}) {
        // The round-trip tolerance is one pixel's worth of value: 100 units spread over the plot
        // width.
        const double perPixel = 100.0 / plot.width();
        EXPECT_NEAR(chart.bottomAxis().pixelToValue(chart.bottomAxis().valueToPixel(v)), v,
                    perPixel)
            << v;
    }
}

TEST_F(ChartTest, AutomaticEndsFollowTheDataAndManualEndsKeepTheirRange) {
    ChartAxis& x = chart.bottomAxis();
    ChartAxis& y = chart.leftAxis();
    ChartSeries* series = chart.addSeries(SeriesKind::FastLine);
    series->add(2, -1);
    series->add(8, 5);
    // With both ends automatic the axes span exactly the data's extremes, with no added margin.
    EXPECT_EQ(x.minimum(), 2);
    EXPECT_EQ(x.maximum(), 8);
    EXPECT_EQ(y.minimum(), -1);
    EXPECT_EQ(y.maximum(), 5);

    series->add(12, 7);
    EXPECT_EQ(x.maximum(), 12);
    EXPECT_EQ(y.maximum(), 7);

    // Unticking an end keeps what the axis shows; later data no longer moves it.
    x.setAutomaticMaximum(false);
    series->add(20, 0);
    EXPECT_EQ(x.maximum(), 12);
    EXPECT_EQ(x.minimum(), 2);
    EXPECT_TRUE(x.automaticMinimum());
    // automatic() is false as soon as either end is manual, even while the minimum stays
    // automatic.
    EXPECT_FALSE(x.automatic());

    // A value given to an automatic end shows only once the end is manual.
    y.setMinimum(-50);
    EXPECT_EQ(y.minimum(), -1);

    // Clearing the data leaves an automatic end at the value it holds.
    series->clear();
    // Once there is no data, the -50 stored earlier by setMinimum is what the y axis shows.
    EXPECT_EQ(y.minimum(), -50);
}

TEST_F(ChartTest, SettingALimitAcrossTheOtherEndIsRefused) {
    enum Order { MinimumFirst, MaximumFirst };
    struct Case {
        const char* name;
        double fromMin, fromMax, toMin, toMax;
        Order order;
        bool refused;
        double expectMin, expectMax;
    };
    // Each setter checks against the current other end. Moving [0, 10] to [20, 30] minimum first
    // sets 20 above the maximum of 10 and throws. The throw skips setMaximum, so the range stays
    // [0, 10]. A minimum equal to the maximum is accepted.
    const Case cases[] = {
        {"beyond the maximum, maximum first", 0, 10, 20, 30, MaximumFirst, false, 20, 30},
        {"beyond the maximum, minimum first", 0, 10, 20, 30, MinimumFirst, true, 0, 10},
        {"below the minimum, minimum first", 20, 30, 0, 10, MinimumFirst, false, 0, 10},
        {"below the minimum, maximum first", 20, 30, 0, 10, MaximumFirst, true, 20, 30},
        {"overlapping, minimum first", 0, 10, 5, 15, MinimumFirst, false, 5, 15},
        {"minimum equal to the maximum", 0, 10, 10, 10, MinimumFirst, false, 10, 10},
    };
    ChartAxis& axis = chart.bottomAxis();
    for (const Case& c : cases) {
        axis.setMinMax(c.fromMin, c.fromMax);
        bool refused = false;
        try {
            if (c.order == MinimumFirst) {
                axis.setMinimum(c.toMin);
                axis.setMaximum(c.toMax);
            } else {
                axis.setMaximum(c.toMax);
                axis.setMinimum(c.toMin);
            }
        } catch (const AxisRangeError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(axis.minimum(), c.expectMin) << c.name;
        EXPECT_EQ(axis.maximum(), c.expectMax) << c.name;
    }
    // setMinMax refuses a reversed pair outright.
    EXPECT_THROW(axis.setMinMax(5, 4), AxisRangeError);
}

TEST_F(ChartTest, ZoomByPercentShrinksAroundTheCentreAndUndoRestoresAutomaticAxes) {
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    series->add(0, 0);
    series->add(110, 220);
    // Zooming to 110 percent divides each span by 1.1 around its centre: 110 / 1.1 = 100 around 55
    // gives 5..105.
    chart.zoomPercent(110);
    // Width 110 becomes 100 around 55; height 220 becomes 200 around 110.
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum(), 5);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum(), 105);
    EXPECT_DOUBLE_EQ(chart.leftAxis().minimum(), 10);
    EXPECT_DOUBLE_EQ(chart.leftAxis().maximum(), 210);
    EXPECT_FALSE(chart.bottomAxis().automatic());

    chart.zoomPercent(110); // zooming twice undoes to the first state, not the second
    chart.undoZoom();
    // Undo returns both axes to automatic, and the next point moves the maximum to 200 again.
    EXPECT_TRUE(chart.bottomAxis().automatic());
    EXPECT_TRUE(chart.leftAxis().automatic());
    series->add(200, 300);
    EXPECT_EQ(chart.bottomAxis().maximum(), 200);
}

TEST_F(ChartTest, DraggingARectangleZoomsAndDraggingBackUndoes) {
    manualAxes();
    const QPoint from = pixelOf(20, 80);
    const QPoint to = pixelOf(60, 40);
    // The expected limits come from the pixels, not from 20/80 exactly, because pixel positions
    // are rounded. Screen y grows downward, so the y minimum comes from the lower point, to.
    const double x1 = chart.bottomAxis().pixelToValue(from.x());
    const double x2 = chart.bottomAxis().pixelToValue(to.x());
    const double y1 = chart.leftAxis().pixelToValue(to.y());
    const double y2 = chart.leftAxis().pixelToValue(from.y());

    click(from); // a click without movement zooms nothing
    EXPECT_FALSE(chart.zoomed());

    press(from);
    // An intermediate move occurs before the final position, as in a real drag.
    dragTo(from + QPoint(10, 10));
    dragTo(to);
    release(to);
    ASSERT_TRUE(chart.zoomed());
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum(), x1);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum(), x2);
    EXPECT_DOUBLE_EQ(chart.leftAxis().minimum(), y1);
    EXPECT_DOUBLE_EQ(chart.leftAxis().maximum(), y2);
    EXPECT_NEAR(x1, 20, 0.5);
    EXPECT_NEAR(y2, 80, 0.5);

    // Replotting makes the pixel mapping follow the zoomed axes before the reverse drag.
    chart.replotNow();
    // Dragging from lower right back to upper left undoes the zoom and restores the manual [0,
    // 100] range.
    press(to);
    dragTo(from);
    release(from);
    EXPECT_FALSE(chart.zoomed());
    EXPECT_EQ(chart.bottomAxis().minimum(), 0);
    EXPECT_EQ(chart.bottomAxis().maximum(), 100);
}

TEST_F(ChartTest, ClickOnASeriesReportsThePointHit) {
    manualAxes(10, 10);
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    for (int i = 0; i <= 10; ++i)
        series->add(i, 5);
    chart.replotNow();
    struct Case {
        const char* name;
        QPoint pos;
        Qt::MouseButton button;
        int expected; // -1: no click reported
    };
    // The y pixel two below the line at value 5 is still close enough to count as a click on the
    // line.
    const int belowLine = pixelOf(0, 5).y() + 2;
    const Case cases[] = {
        {"on point 3", pixelOf(3, 5), Qt::LeftButton, 3},
        {"on the line nearer point 4", {pixelOf(3.8, 5).x(), belowLine}, Qt::LeftButton, 4},
        {"on the line nearer point 3", {pixelOf(3.2, 5).x(), belowLine}, Qt::LeftButton, 3},
        {"right button on point 7", pixelOf(7, 5), Qt::RightButton, 7},
        {"well above the line", pixelOf(3, 7), Qt::LeftButton, -1},
        {"right of the last point", pixelOf(10, 5) + QPoint(20, 0), Qt::LeftButton, -1},
    };
    for (const Case& c : cases) {
        int reported = -1;
        Qt::MouseButton button = Qt::NoButton;
        // The callback is reassigned for each case so it captures that case's fresh locals. A case
        // that reports nothing leaves reported at -1.
        chart.OnClickSeries = [&](ChartSeries& s, int index, Qt::MouseButton b, QPoint) {
            EXPECT_EQ(&s, series);
            reported = index;
            button = b;
        };
        click(c.pos, c.button);
        EXPECT_EQ(reported, c.expected) << c.name;
        if (c.expected >= 0) {
            EXPECT_EQ(button, c.button) << c.name;
        }
    }
    // None of these clicks may start a zoom.
    EXPECT_FALSE(chart.zoomed());
}

TEST_F(ChartTest, DraggingAPointMovesItSidewaysAndTheOwnerMaySnapIt) {
    manualAxes(10, 10);
    ChartSeries* reading = chart.addSeries(SeriesKind::FastLine);
    reading->add(0, 1);
    reading->add(10, 1);
    ChartSeries* marker = chart.addSeries(SeriesKind::Line);
    marker->add(2, 5);
    marker->add(6, 5);
    marker->setDragHorizontal(true);
    chart.replotNow();

    std::vector<std::pair<int, double>> drags;
    // The owner receives the proposed x and snaps the point itself with setX. The test then checks
    // that the series keeps 4.5 rather than the dragged 4.
    chart.OnDragPoint = [&](ChartSeries& s, int index, double newX) {
        EXPECT_EQ(&s, marker);
        drags.emplace_back(index, newX);
        s.setX(index, 4.5); // snapped along the chromatogram
    };
    const QPoint start = pixelOf(2, 5);
    const QPoint end(pixelOf(4, 5).x(), start.y() - 30); // vertical movement is ignored
    press(start);
    dragTo(end);
    release(end);

    // The drag reports exactly once, for index 0. The tolerance 10 / width is one pixel's worth of
    // x.
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].first, 0);
    // The x is expected near 4 because that is where the mouse was released.
    EXPECT_NEAR(drags[0].second, 4.0, 10.0 / chart.plotRect().width());
    EXPECT_EQ(marker->x(0), 4.5);
    EXPECT_EQ(marker->y(0), 5);
    EXPECT_EQ(marker->x(1), 6);
    EXPECT_FALSE(chart.zoomed());
}

TEST_F(ChartTest, PointsKeepXOrderUnlessOrderingIsOff) {
    ChartSeries* ordered = chart.addSeries(SeriesKind::Line);
    ordered->add(1, 10);
    ordered->add(3, 30);
    // On an ordered series, add returns the insertion index: 2 falls between 1 and 3, at index 1.
    EXPECT_EQ(ordered->add(2, 20), 1);
    EXPECT_EQ(ordered->x(1), 2);
    EXPECT_EQ(ordered->y(2), 30);

    ChartSeries* unordered = chart.addSeries(SeriesKind::Line);
    unordered->setXOrdered(false);
    unordered->add(1, 10);
    unordered->add(3, 30);
    // With ordering off, the point is appended at index 2 whatever its x.
    EXPECT_EQ(unordered->add(2, 20), 2);
    EXPECT_EQ(unordered->x(1), 3);
}

TEST(ChartColour, XorPenOverTheBackground) {
    struct Case {
        const char* name;
        QColor background, pen, shown;
    };
    // The pen XOR the background gives the shown colour. White 255,255,255 with 255,255,0 leaves
    // 0,0,255; silver 192 with 63 gives 255. Green 0,128,0 on white gives 255,127,255.
    const Case cases[] = {
        // Marker pen: the background with its blue byte inverted; over it, pure blue shows.
        {"marker on white", Qt::white, QColor(255, 255, 0), QColor(0, 0, 255)},
        {"marker on silver", QColor(192, 192, 192), QColor(192, 192, 63), QColor(0, 0, 255)},
        {"green cross-hair on white", Qt::white, QColor(0, 128, 0), QColor(255, 127, 255)},
    };
    for (const Case& c : cases) {
        // Each case builds its own chart, which is never shown.
        Chart chart;
        chart.setBackgroundColour(c.background);
        EXPECT_EQ(chart.xorOnBackground(c.pen), c.shown) << c.name;
    }
}

TEST_F(ChartTest, AfterDrawHookPaintsOnTopAndRepaintsAlone) {
    manualAxes(10, 10);
    int calls = 0;
    chart.OnAfterDraw = [&](QPainter& painter) {
        ++calls;
        const QRect plot = chart.plotRect();
        const int x = chart.bottomAxis().valueToPixel(5);
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        painter.drawLine(x, plot.top(), x, plot.bottom());
    };
    // repaintOverlay alone is expected to run the hook.
    chart.repaintOverlay();
    EXPECT_GE(calls, 1);

    // The captured image includes the overlay: blue on the marker, and the white background five
    // pixels to its right.
    const QImage image = chart.toImage();
    const QPoint onMarker(chart.bottomAxis().valueToPixel(5), chart.plotRect().center().y());
    EXPECT_EQ(image.pixelColor(onMarker), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(onMarker + QPoint(5, 0)), QColor(Qt::white));
}

TEST_F(ChartTest, ExportsWriteReadableFiles) {
    ChartSeries* series = chart.addSeries(SeriesKind::Line);
    series->add(0, 0);
    series->add(1, 1);
    QTemporaryDir dir;
    for (const char* file : {"chart.png", "chart.bmp", "chart.jpg"}) {
        const QString path = dir.filePath(file);
        ASSERT_TRUE(saveChartAs(chart, path, {75, true}).written) << file;
        const QImage read(path);
        EXPECT_EQ(read.size(), chart.canvas()->size()) << file;
    }
    // An unknown extension writes nothing and leaves no file behind.
    EXPECT_FALSE(saveChartAs(chart, dir.filePath("chart.xyz")).written);
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.xyz")));

    // Printing draws the same chart scaled into the page area.
    series->setColour(QColor(255, 0, 0));
    chart.replotNow();
    // The page is twice the canvas size, so render scales by 2, and the data point 0.5,0.5 lands
    // at twice its canvas pixel. A 7x7 neighbourhood is searched for a strongly red pixel.
    QImage page(chart.canvas()->size() * 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        chart.render(painter, QRectF(page.rect()));
    }
    const QPoint middle = pixelOf(0.5, 0.5) * 2;
    bool redNearMiddle = false;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            redNearMiddle |= page.pixelColor(middle + QPoint(dx, dy)).red() > 200 &&
                             page.pixelColor(middle + QPoint(dx, dy)).green() < 60;
    EXPECT_TRUE(redNearMiddle);

    const QString pdf = dir.filePath("chart.pdf");
    ASSERT_TRUE(saveChartAs(chart, pdf).written);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with the %PDF header.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

} // namespace

// A report draws a copy of a chart that has never been shown or replotted: its automatic axes
// must still frame the data, not the empty chart's default range.
TEST(ChartRender, CopyNeverReplottedDrawsItsDataWithinAutomaticAxes) {
    // The source is sized but never shown or replotted. The copy gets its settings and a copy of
    // its series, so only render computes the automatic axes.
    Chart source;
    source.resize(600, 400);
    ChartSeries* series = source.addSeries(SeriesKind::FastLine);
    series->setColour(QColor(255, 0, 0));
    for (int i = 0; i <= 100; ++i)
        series->add(i * 0.1, 50 + 40 * (i % 2));

    Chart copy;
    copy.resize(600, 400);
    copy.copySettingsFrom(source);
    copy.addSeriesCopy(*source.series(0));

    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    copy.render(painter, QRectF(0, 0, 600, 400));
    painter.end();
    int red = 0;
    // Only exact pure-red pixels are counted.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
    // A zigzag between 50 and 90 across the plot: thousands of red pixels when it is in view.
    EXPECT_GT(red, 1000);
}
