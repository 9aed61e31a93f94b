#include "ChartSeries.h"

#include "Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <qcustomplot.h>

namespace orvi {

namespace {
// How far from the drawn line or a marker a click still hits the series.
constexpr int hitTolerance = 4;

double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0.0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// In 64 bits: a point far off the scale lies more than the 46341 pixels whose square an int
// holds.
std::int64_t squaredDistance(QPoint a, QPoint b) {
    const std::int64_t dx = a.x() - b.x();
    const std::int64_t dy = a.y() - b.y();
    return dx * dx + dy * dy;
}
} // namespace

// The graph's points, refilled in place: a fresh container for every chromatogram shown would
// cost a new half-megabyte allocation, and its page faults, each time.
class SeriesData : public QCPGraphDataContainer {
public:
    // Copies the points in their given order; returns whether their keys ascend (none below
    // the one before), else the container is left to be sorted.
    bool refill(const std::vector<double>& keys, const std::vector<double>& values) {
        // Every point is overwritten, so the room kept free at the front is simply taken back.
        mPreallocSize = 0;
        mPreallocIteration = 0;
        mData.resize(static_cast<qsizetype>(keys.size()));
        QCPGraphData* out = mData.data();
        bool falls = false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            out[i].key = keys[i];
            out[i].value = values[i];
            falls |= i > 0 && keys[i] < keys[i - 1];
        }
        return !falls;
    }
};

// The drawn series; adds the point labels on top of what QCPGraph draws.
class SeriesGraph : public QCPGraph {
public:
    SeriesGraph(ChartSeries& series, QCPAxis* key, QCPAxis* value)
        : QCPGraph(key, value), series_(series) {}

protected:
    void draw(QCPPainter* painter) override {
        QCPGraph::draw(painter);
        if (!series_.marksVisible_ || series_.labels_.isEmpty())
            return;
        painter->setPen(QPen(series_.colour_));
        const QFontMetrics metrics(painter->font());
        for (int i = 0; i < series_.count(); ++i) {
            const QString& text = series_.labels_.at(i);
            if (text.isEmpty())
                continue;
            const QPoint point = series_.pointPixel(i);
            const QPoint tip(point.x(), point.y() - series_.markArrowLength_);
            painter->drawLine(point, tip);
            QRect box = metrics.boundingRect(text).adjusted(-2, -1, 2, 1);
            box.moveCenter(QPoint(tip.x(), tip.y() - box.height() / 2));
            painter->setBrush(Qt::white);
            painter->drawRect(box);
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, text);
            painter->setPen(QPen(series_.colour_));
        }
    }

private:
    ChartSeries& series_;
};

ChartSeries::ChartSeries(Chart& chart, SeriesKind kind, const QColor& colour)
    : chart_(chart), kind_(kind), colour_(colour) {
    QCustomPlot* plot = chart.plot();
    graph_ = new SeriesGraph(*this, plot->xAxis, plot->yAxis);
    data_ = QSharedPointer<SeriesData>::create();
    graph_->setData(data_);
    if (kind_ == SeriesKind::Point)
        pointSize_ = 4;
    applyStyle();
}

ChartSeries::~ChartSeries() {
    chart_.plot()->removePlottable(graph_);
}

void ChartSeries::setTitle(const QString& title) {
    title_ = title;
    graph_->setName(title);
    chart_.replot();
}

void ChartSeries::setColour(const QColor& colour) {
    colour_ = colour;
    applyStyle();
}

void ChartSeries::setTransparency(int percent) {
    transparency_ = std::clamp(percent, 0, 100);
    applyStyle();
}

void ChartSeries::setPointSize(int pixels) {
    pointSize_ = std::max(0, pixels);
    applyStyle();
}

void ChartSeries::setShowInLegend(bool show) {
    showInLegend_ = show;
    applyStyle();
}

void ChartSeries::setVisible(bool visible) {
    visible_ = visible;
    graph_->setVisible(visible);
    changed();
}

void ChartSeries::setMarksVisible(bool visible) {
    marksVisible_ = visible;
    chart_.replot();
}

void ChartSeries::setMarkArrowLength(int pixels) {
    markArrowLength_ = pixels;
    chart_.replot();
}

void ChartSeries::applyStyle() {
    QColor faded = colour_;
    faded.setAlpha(qRound(255 * (100 - transparency_) / 100.0));
    const bool area = kind_ == SeriesKind::Area;
    graph_->setPen(QPen(area ? colour_ : faded));
    graph_->setBrush(area ? QBrush(faded) : QBrush(Qt::NoBrush));
    graph_->setLineStyle(kind_ == SeriesKind::Point ? QCPGraph::lsNone : QCPGraph::lsLine);
    graph_->setAdaptiveSampling(kind_ == SeriesKind::FastLine);
    graph_->setAntialiased(kind_ != SeriesKind::FastLine);
    if (pointSize_ > 0)
        graph_->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssSquare, faded, faded, pointSize_));
    else
        graph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    QCPLegend* legend = chart_.plot()->legend;
    if (showInLegend_ && !legend->hasItemWithPlottable(graph_))
        graph_->addToLegend(legend);
    else if (!showInLegend_)
        graph_->removeFromLegend(legend);
    chart_.replot();
}

QString ChartSeries::label(int index) const {
    return labels_.isEmpty() ? QString() : labels_.at(index);
}

int ChartSeries::add(double x, double y, const QString& label) {
    int index = count();
    if (xOrdered_ && !xs_.empty() && x < xs_.back())
        index = static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin());
    else if (!xs_.empty() && x < xs_.back())
        sorted_ = false;
    // Labels are kept, one per point, from the first labelled point on.
    if (!label.isEmpty() || !labels_.isEmpty()) {
        labels_.resize(count());
        labels_.insert(index, label);
    }
    if (index == count()) {
        xs_.push_back(x);
        ys_.push_back(y);
        // Constant time: the graph appends too when x is not below its last key.
        data_->add(QCPGraphData(x, y));
        if (extentValid_) {
            if (!extent_)
                extent_ = SeriesExtent{x, x, y, y};
            else
                extent_ = SeriesExtent{std::min(extent_->minX, x), std::max(extent_->maxX, x),
                                       std::min(extent_->minY, y), std::max(extent_->maxY, y)};
        }
        chart_.replot();
        return index;
    }
    xs_.insert(xs_.begin() + index, x);
    ys_.insert(ys_.begin() + index, y);
    rebuildGraph();
    return index;
}

void ChartSeries::setPoints(std::vector<double> xs, std::vector<double> ys) {
    ys.resize(xs.size());
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    pointsReplaced();
}

void ChartSeries::pointsReplaced() {
    labels_.clear();
    // The order is checked while the graph's copy is written: one pass over a whole
    // chromatogram instead of two.
    sorted_ = data_->refill(xs_, ys_);
    if (xOrdered_ && !sorted_) {
        std::vector<std::size_t> order(xs_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return xs_[a] < xs_[b]; });
        std::vector<double> sortedX, sortedY;
        sortedX.reserve(xs_.size());
        sortedY.reserve(ys_.size());
        for (std::size_t i : order) {
            sortedX.push_back(xs_[i]);
            sortedY.push_back(ys_[i]);
        }
        xs_.swap(sortedX);
        ys_.swap(sortedY);
        sorted_ = data_->refill(xs_, ys_);
    }
    graphRefilled();
}

void ChartSeries::setX(int index, double x) {
    xs_.at(index) = x;
    sorted_ = std::is_sorted(xs_.begin(), xs_.end());
    rebuildGraph();
}

void ChartSeries::setY(int index, double y) {
    ys_.at(index) = y;
    if (sorted_) {
        // Same order as the graph's data: change the value in place.
        (data_->begin() + index)->value = y;
        extentValid_ = false;
        changed();
    } else {
        rebuildGraph();
    }
}

void ChartSeries::clear() {
    xs_.clear();
    ys_.clear();
    labels_.clear();
    sorted_ = true;
    rebuildGraph();
}

void ChartSeries::assign(const ChartSeries& other) {
    title_ = other.title_;
    graph_->setName(title_);
    colour_ = other.colour_;
    transparency_ = other.transparency_;
    pointSize_ = other.pointSize_;
    showInLegend_ = other.showInLegend_;
    visible_ = other.visible_;
    graph_->setVisible(visible_);
    marksVisible_ = other.marksVisible_;
    markArrowLength_ = other.markArrowLength_;
    xs_ = other.xs_;
    ys_ = other.ys_;
    labels_ = other.labels_;
    sorted_ = other.sorted_;
    xOrdered_ = other.xOrdered_;
    applyStyle();
    rebuildGraph();
}

void ChartSeries::rebuildGraph() {
    data_->refill(xs_, ys_);
    graphRefilled();
}

void ChartSeries::graphRefilled() {
    if (!sorted_)
        data_->sort();
    extentValid_ = false;
    changed();
}

void ChartSeries::changed() {
    chart_.replot();
}

std::optional<SeriesExtent> ChartSeries::extent() const {
    if (!extentValid_) {
        extent_.reset();
        if (!xs_.empty()) {
            const auto [minX, maxX] = std::minmax_element(xs_.begin(), xs_.end());
            const auto [minY, maxY] = std::minmax_element(ys_.begin(), ys_.end());
            extent_ = SeriesExtent{*minX, *maxX, *minY, *maxY};
        }
        extentValid_ = true;
    }
    return extent_;
}

QPoint ChartSeries::pointPixel(int index) const {
    return {chart_.bottomAxis().valueToPixel(xs_.at(index)),
            chart_.leftAxis().valueToPixel(ys_.at(index))};
}

int ChartSeries::nearestPoint(QPoint pos) const {
    long long best = 10000;
    int found = -1;
    for (int i = 0; i < count(); ++i) {
        const auto distance = std::llround(std::sqrt(double(squaredDistance(pointPixel(i), pos))));
        if (distance < best) {
            best = distance;
            found = i;
        }
    }
    return found;
}

int ChartSeries::clickedPoint(QPoint pos) const {
    if (!visible_ || xs_.empty())
        return -1;
    int first = 0;
    int last = count() - 1;
    if (sorted_) {
        // Only points near pos horizontally can be hit, plus one neighbour on each side.
        const ChartAxis& axis = chart_.bottomAxis();
        const double low = axis.pixelToValue(pos.x() - hitTolerance - pointSize_);
        const double high = axis.pixelToValue(pos.x() + hitTolerance + pointSize_);
        first = static_cast<int>(std::lower_bound(xs_.begin(), xs_.end(), std::min(low, high)) -
                                 xs_.begin());
        last = static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), std::max(low, high)) -
                                xs_.begin());
        first = std::max(0, first - 1);
        last = std::min(count() - 1, last);
    }
    if (kind_ != SeriesKind::Point && count() > 1)
        return segmentHit(pos, first, last);
    const int reach = std::max(hitTolerance, pointSize_);
    int found = -1;
    std::int64_t best = reach * reach + 1;
    for (int i = first; i <= last; ++i) {
        const std::int64_t distance = squaredDistance(pointPixel(i), pos);
        if (distance < best) {
            best = distance;
            found = i;
        }
    }
    return found;
}

int ChartSeries::segmentHit(QPoint pos, int first, int last) const {
    int found = -1;
    double best = hitTolerance + 0.5;
    for (int i = first; i < last; ++i) {
        const QPoint a = pointPixel(i);
        const QPoint b = pointPixel(i + 1);
        const double distance = segmentDistance(pos, a, b);
        if (distance < best) {
            best = distance;
            found = squaredDistance(a, pos) <= squaredDistance(b, pos) ? i : i + 1;
        }
    }
    return found;
}

} // namespace orvi
