#pragma once

#include <QColor>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

class QCPGraph;
class QCPGraphData;

namespace orvi {

class Chart;
class SeriesData;
class SeriesGraph;

enum class SeriesKind {
    Line,     // joined points, anti-aliased
    FastLine, // joined points, no anti-aliasing, thinned when denser than the pixels
    Point,    // square markers only, optionally labelled
    Area,     // line with the area down to zero filled
};

struct SeriesExtent {
    double minX, maxX, minY, maxY;
};

// A data series owned by a Chart. Point indexes are the series' own: with X ordering on (the
// default) a point is inserted at its place by X, otherwise points keep the order they were added.
class ChartSeries {
public:
    ChartSeries(Chart& chart, SeriesKind kind, const QColor& colour);
    ~ChartSeries();
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    SeriesKind kind() const { return kind_; }
    Chart& chart() const { return chart_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);
    // 0 opaque .. 100 invisible; applies to the fill of an area series, else to line and markers.
    int transparency() const { return transparency_; }
    void setTransparency(int percent);
    // Square point markers of this many pixels; 0 draws none.
    void setPointSize(int pixels);
    int pointSize() const { return pointSize_; }
    void setShowInLegend(bool show);
    bool showInLegend() const { return showInLegend_; }
    void setVisible(bool visible);
    bool visible() const { return visible_; }
    // Point labels ("marks") above each labelled point, joined to it by an arrow line.
    void setMarksVisible(bool visible);
    void setMarkArrowLength(int pixels);
    // Mouse cursor over the series; none leaves the chart's own.
    void setCursor(std::optional<Qt::CursorShape> cursor) { cursor_ = cursor; }
    std::optional<Qt::CursorShape> cursor() const { return cursor_; }
    // Points can be dragged sideways with the left button.
    void setDragHorizontal(bool on) { dragHorizontal_ = on; }
    bool dragHorizontal() const { return dragHorizontal_; }
    void setXOrdered(bool on) { xOrdered_ = on; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    int count() const;
    // Throw std::out_of_range for an index outside 0..count() - 1.
    double x(int index) const;
    double y(int index) const;
    QString label(int index) const;
    // Returns the index the point got. Appending at or after the last X costs constant time.
    int add(double x, double y, const QString& label = {});
    // Replaces all points at once in one pass, however many (a whole chromatogram); ys is
    // taken to the length of xs. An X-ordered series sorts them by X, equal X in given order.
    void setPoints(std::vector<double> xs, std::vector<double> ys);
    // Appends the points of a refill, in order, to the series' only copy of them. Points are
    // gathered a few hundred at a time on the stack and copied over in one go, so that a whole
    // chromatogram costs no call per point.
    class PointWriter {
    public:
        PointWriter(const PointWriter&) = delete;
        PointWriter& operator=(const PointWriter&) = delete;
        void operator()(double x, double y) {
            if (used_ == kChunk)
                flush();
            xs_[used_] = x;
            ys_[used_] = y;
            ++used_;
        }

    private:
        friend class ChartSeries;
        explicit PointWriter(ChartSeries& series) : series_(series) {}
        void flush();

        static constexpr int kChunk = 512;
        ChartSeries& series_;
        int used_ = 0;
        double xs_[kChunk];
        double ys_[kChunk];
    };
    // The same, with fill(put) calling put(x, y) for each point in turn; count is how many
    // there will be, for the room. Refilling a series with as many points or fewer reuses its
    // storage.
    template <class Fill> void setPoints(std::size_t count, Fill&& fill) {
        PointWriter put = beginRefill(count);
        fill(put);
        endRefill(put);
    }
    // Replaces all points with records of two doubles, X then Y (such as a chromatogram's), in
    // one block copy with no call per point. risingX: the caller knows that no X lies below the
    // one before, which spares checking them; otherwise they are checked, and put in X order,
    // as any refill.
    template <class Point> void setPoints(std::span<const Point> points, bool risingX) {
        static_assert(isPointRecord<Point>, "points are copied as they lie in memory");
        copyPointRecords(points.data(), points.size(), risingX);
    }
    // The same, but points rising in X are copied in only when first needed: to be drawn (on
    // the screen, into an image or for printing), read back, searched or changed. A series
    // refilled many times between two paints copies the points of one. Until then the series
    // shares `points`, which their owner leaves unchanged while it is not their only holder
    // (use_count() above 1). Extents need no copy.
    template <class Point>
    void setPoints(std::shared_ptr<const std::vector<Point>> points, bool risingX) {
        static_assert(isPointRecord<Point>, "points are copied as they lie in memory");
        if (!risingX) {
            setPoints(std::span<const Point>(*points), false);
            return;
        }
        const std::size_t count = points->size();
        const void* records = points->data();
        sharePointRecords(std::shared_ptr<const void>(std::move(points), records), count);
    }
    void setX(int index, double x);
    void setY(int index, double y);
    void clear();
    // Draws the points of `whole` with the indexes first..last (cut to its points), as indexes
    // 0..last - first of this series, with no copy while the whole's indexes follow its X: the
    // two then share the one copy of them, and this series follows the whole's refills (cut to
    // what they hold) until it is given points of its own.
    void showPointsOf(const ChartSeries& whole, int first, int last);
    // Whether this series draws part of the points of `whole` (which draws them all).
    bool drawsPartOf(const ChartSeries& whole) const;
    // Copies the points and the appearance of another series (not its tag or tools).
    void assign(const ChartSeries& other);

    // Empty when the series has no point.
    std::optional<SeriesExtent> extent() const;

    // Pixel position of a point, rounded to whole pixels as it is drawn.
    QPoint pointPixel(int index) const;
    // The first point of the smallest rounded pixel distance to pos, searched from a best
    // distance of 10000 pixels; -1 when the series is empty or every point is farther.
    int nearestPoint(QPoint pos) const;
    // The point a click at pos hits: within a few pixels of the drawn line (the nearer end of
    // the segment hit) or of a marker; -1 when the click misses the series.
    int clickedPoint(QPoint pos) const;

private:
    friend class SeriesGraph;
    template <class Point>
    static constexpr bool
        isPointRecord = std::is_trivially_copyable_v<Point>&& std::is_standard_layout_v<Point> &&
                        sizeof(Point) == 2 * sizeof(double) && offsetof(Point, x) == 0 &&
                        offsetof(Point, y) == sizeof(double);
    void applyStyle();
    PointWriter beginRefill(std::size_t count);
    void appendRefill(const double* xs, const double* ys, int count);
    void endRefill(PointWriter& put);
    void copyPointRecords(const void* records, std::size_t count, bool risingX);
    // records: `count` points rising in X, alive as long as the pointer is held.
    void sharePointRecords(std::shared_ptr<const void> records, std::size_t count);
    const QCPGraphData& point(int position) const;
    // A series drawing part of another's points takes points of its own before it changes any,
    // a copy of those it draws when `keep`.
    void ownPoints(bool keep);
    void finishRefill();
    int position(int index) const;
    void sortGraphKeepingIndexes();
    void changed();
    int segmentHit(QPoint pos, int first, int last) const;

    Chart& chart_;
    SeriesKind kind_;
    SeriesGraph* graph_;
    // The points, held once: the graph draws them from here, in X order. A series that draws
    // part of another's shares its points and draws partLength_ of them from offset_.
    QSharedPointer<SeriesData> data_;
    int offset_ = 0;
    std::optional<int> partLength_;
    QString title_;
    QColor colour_;
    int transparency_ = 0;
    int pointSize_ = 0;
    bool showInLegend_ = true;
    bool visible_ = true;
    bool marksVisible_ = false;
    int markArrowLength_ = 8;
    std::optional<Qt::CursorShape> cursor_;
    bool dragHorizontal_ = false;
    bool xOrdered_ = true;
    int tag_ = 0;

    // Where each point (by the series' index) sits in data_; empty while the two orders are the
    // same, so that X ranges can be found by bisection.
    std::vector<int> order_;
    QVector<QString> labels_;     // empty until a point has a label, then one per point
    bool refillAscending_ = true; // no X of the refill under way below the one before
    mutable std::optional<SeriesExtent> extent_;
    mutable std::uint64_t extentRevision_ = 0; // of the points extent_ was found for
};

} // namespace orvi
