#include "ChartSeries.h"

#include "Chart.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <qcustomplot.h>
#include <stdexcept>
#include <type_traits>
#include <utility>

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

namespace {
// X order with NaN last, a total order even for points from a damaged file.
bool keyLess(double a, double b) {
    return a < b || (std::isnan(b) && !std::isnan(a));
}

// A point's X and Y side by side, compared two at a time.
using KeyValue = double __attribute__((vector_size(2 * sizeof(double))));
static_assert(sizeof(KeyValue) == sizeof(QCPGraphData));

// Points are read as records of two doubles, X then Y, whatever type holds them: the bytes of a
// point of the graph or of the caller's type laid out the same way.
constexpr std::size_t recordSize = 2 * sizeof(double);

KeyValue keyValue(const unsigned char* record) {
    KeyValue pair;
    std::memcpy(&pair, record, sizeof pair);
    return pair;
}

double coordinate(const unsigned char* points, std::size_t index, std::size_t which) {
    double value;
    std::memcpy(&value, points + index * recordSize + which * sizeof(double), sizeof value);
    return value;
}

// Keeps the least and the greatest of values taken one after another in each lane (a NaN passed
// over, unless it stands there from the start).
void takeInto(KeyValue& low, KeyValue& high, KeyValue value) {
    low = value < low ? value : low;
    high = high < value ? value : high;
}

// The least and the greatest X and Y of points in X order (NaN last), as taking them one after
// another finds them: a NaN is passed over, unless the first point's, which then stands.
// Built also for processors with AVX2, chosen when the program starts: there a comparison takes
// two points' signals in one instruction that leaves its operands as they were.
__attribute__((target_clones("avx2", "default"))) SeriesExtent
sortedPointExtent(const unsigned char* points, std::size_t count) {
    // In X order the least X is the first; the greatest is the first of the last run of equal X
    // before the NaNs (all of them NaN when the first is).
    std::size_t last = count - 1;
    while (last > 0 && std::isnan(coordinate(points, last, 0)))
        --last;
    while (last > 0 && coordinate(points, last - 1, 0) == coordinate(points, last, 0))
        --last;
    // The signals two at a time in each of two running pairs, kept in named locals so that they
    // stay in registers and the comparisons do not wait on each other.
    const double firstY = coordinate(points, 0, 1);
    KeyValue low0 = {firstY, firstY}, low1 = low0, high0 = low0, high1 = low0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const auto twoSignals = [points](std::size_t from) {
            return __builtin_shufflevector(keyValue(points + from * recordSize),
                                           keyValue(points + (from + 1) * recordSize), 1, 3);
        };
        takeInto(low0, high0, twoSignals(i));
        takeInto(low1, high1, twoSignals(i + 2));
    }
    for (; i < count; ++i) {
        const double y = coordinate(points, i, 1);
        takeInto(low0, high0, KeyValue{y, y});
    }
    low0 = low1 < low0 ? low1 : low0;
    high0 = high0 < high1 ? high1 : high0;
    const double lowY = low0[1] < low0[0] ? low0[1] : low0[0];
    const double highY = high0[0] < high0[1] ? high0[1] : high0[0];
    return {coordinate(points, 0, 0), coordinate(points, last, 0), lowY, highY};
}
} // namespace

// The series' points as the graph draws them, in X order, refilled in place: a fresh container
// for every chromatogram shown would cost a new half-megabyte allocation, and its page faults,
// each time. Series that draw part of them share them.
class SeriesData : public QCPGraphDataContainer {
public:
    // Changes with every change of the points, and differs between any two containers, so that
    // what a series worked out from them is known to be current.
    std::uint64_t revision = nextRevision();
    void changed() { revision = nextRevision(); }

    // Points handed over by a caller and not copied in yet (records rising in X), alive while
    // this is held; count() counts them. Changes of the points drop them first.
    std::shared_ptr<const void> pending;
    std::size_t pendingCount = 0;

    int count() const { return pending ? static_cast<int>(pendingCount) : size(); }
    const unsigned char* pendingRecords() const {
        return static_cast<const unsigned char*>(pending.get());
    }
    // Copies the points handed over in, before anything reads or changes them.
    void settle() {
        if (!pending)
            return;
        const std::shared_ptr<const void> records = std::move(pending);
        resizeTo(pendingCount);
        std::memcpy(storage(), records.get(), pendingCount * recordSize);
    }

    QCPGraphData& at(int position) { return mData[mPreallocSize + position]; }
    const QCPGraphData& at(int position) const { return mData.at(mPreallocSize + position); }

    // Every point is overwritten after this, so the room kept free at the front is taken back.
    void resizeTo(std::size_t count) {
        pending.reset();
        mPreallocSize = 0;
        mPreallocIteration = 0;
        mData.resize(static_cast<qsizetype>(count));
    }
    QCPGraphData* storage() { return mData.data(); }
    void makeRoom(std::size_t count) { mData.reserve(static_cast<qsizetype>(count)); }
    // Appends points after the last; false when an X lies below the one before it (or is NaN).
    bool append(const double* xs, const double* ys, int count) {
        const qsizetype first = mData.size();
        mData.resize(first + count);
        QCPGraphData* out = mData.data() + first;
        double previous = first > mPreallocSize ? out[-1].key : -qInf();
        bool ascending = true;
        for (int i = 0; i < count; ++i) {
            out[i].key = xs[i];
            out[i].value = ys[i];
            ascending &= xs[i] >= previous;
            previous = xs[i];
        }
        return ascending;
    }
    void insertAt(int position, const QCPGraphData& point) {
        mData.insert(mPreallocSize + position, point);
    }
    // The place of a new point of key x among positions from..to - 1: after every point of a
    // key not above it. Counted from `from`.
    int upperPosition(double x, int from, int to) const {
        const auto first = constBegin() + from;
        return static_cast<int>(
            std::upper_bound(first, constBegin() + to, x,
                             [](double v, const QCPGraphData& d) { return keyLess(v, d.key); }) -
            first);
    }
    int lowerPosition(double x, int from, int to) const {
        const auto first = constBegin() + from;
        return static_cast<int>(
            std::lower_bound(first, constBegin() + to, x,
                             [](const QCPGraphData& d, double v) { return keyLess(d.key, v); }) -
            first);
    }
    bool ascending() const { return std::is_sorted(constBegin(), constEnd(), byKey); }
    // Rearranged so that position j holds the point that was at from[j].
    void permute(const std::vector<int>& from) {
        QVector<QCPGraphData> moved(static_cast<qsizetype>(from.size()));
        for (std::size_t j = 0; j < from.size(); ++j)
            moved[static_cast<qsizetype>(j)] = at(from[j]);
        mPreallocSize = 0;
        mPreallocIteration = 0;
        mData.swap(moved);
    }

    static bool byKey(const QCPGraphData& a, const QCPGraphData& b) {
        return keyLess(a.key, b.key);
    }

private:
    static std::uint64_t nextRevision() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
};

// The drawn series; adds the point labels on top of what QCPGraph draws.
class SeriesGraph : public QCPGraph {
public:
    SeriesGraph(ChartSeries& series, QCPAxis* key, QCPAxis* value)
        : QCPGraph(key, value), series_(series) {}

protected:
    // A series that draws part of shared points draws no point outside its part.
    void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                              const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override {
        const auto [from, to] = ownPart(begin, end);
        QCPGraph::getOptimizedLineData(lineData, from, to);
    }
    void getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                                 QCPGraphDataContainer::const_iterator begin,
                                 QCPGraphDataContainer::const_iterator end) const override {
        const auto [from, to] = ownPart(begin, end);
        QCPGraph::getOptimizedScatterData(scatterData, from, to);
    }
    // Whatever QCustomPlot reads of the points, they are copied in first.
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const override {
        series_.data_->settle();
        return QCPGraph::selectTest(pos, onlySelectable, details);
    }
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const override {
        series_.data_->settle();
        return QCPGraph::getKeyRange(foundRange, inSignDomain);
    }
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange& inKeyRange) const override {
        series_.data_->settle();
        return QCPGraph::getValueRange(foundRange, inSignDomain, inKeyRange);
    }
    void draw(QCPPainter* painter) override {
        series_.data_->settle();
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
    using Iterator = QCPGraphDataContainer::const_iterator;
    std::pair<Iterator, Iterator> ownPart(Iterator begin, Iterator end) const {
        const Iterator first = mDataContainer->constBegin() + series_.offset_;
        const Iterator last = first + series_.count();
        begin = std::clamp(begin, first, last);
        return {begin, std::clamp(end, begin, last)};
    }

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

int ChartSeries::count() const {
    if (!partLength_)
        return data_->count();
    // The whole may have been refilled with fewer points since.
    return std::clamp(*partLength_, 0, std::max(data_->count() - offset_, 0));
}

const QCPGraphData& ChartSeries::point(int position) const {
    data_->settle();
    return data_->at(offset_ + position);
}

int ChartSeries::position(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("chart series point index out of range");
    return order_.empty() ? index : order_[static_cast<std::size_t>(index)];
}

double ChartSeries::x(int index) const {
    return point(position(index)).key;
}

double ChartSeries::y(int index) const {
    return point(position(index)).value;
}

int ChartSeries::add(double x, double y, const QString& label) {
    ownPoints(true);
    data_->settle();
    const int n = count();
    const int at = data_->upperPosition(x, 0, n);
    // An X-ordered series whose indexes follow X puts the point at its place by X; otherwise it
    // comes last, wherever its X puts it in the drawing.
    const bool byX = xOrdered_ && order_.empty();
    const int index = byX ? at : n;
    if (!byX && (at < n || !order_.empty())) {
        if (order_.empty()) {
            order_.resize(static_cast<std::size_t>(n));
            std::iota(order_.begin(), order_.end(), 0);
        }
        for (int& p : order_)
            if (p >= at)
                ++p;
        order_.push_back(at);
    }
    // Labels are kept, one per point, from the first labelled point on.
    if (!label.isEmpty() || !labels_.isEmpty()) {
        labels_.resize(n);
        labels_.insert(index, label);
    }
    const bool extentKnown = extentRevision_ == data_->revision;
    if (at == n)
        data_->add(QCPGraphData(x, y)); // constant time: appended
    else
        data_->insertAt(at, QCPGraphData(x, y));
    data_->changed();
    if (extentKnown) {
        if (!extent_)
            extent_ = SeriesExtent{x, x, y, y};
        else
            extent_ = SeriesExtent{std::min(extent_->minX, x), std::max(extent_->maxX, x),
                                   std::min(extent_->minY, y), std::max(extent_->maxY, y)};
        extentRevision_ = data_->revision;
    }
    changed();
    return index;
}

void ChartSeries::PointWriter::flush() {
    series_.appendRefill(xs_, ys_, used_);
    used_ = 0;
}

ChartSeries::PointWriter ChartSeries::beginRefill(std::size_t count) {
    ownPoints(false);
    data_->resizeTo(0);
    data_->makeRoom(count);
    refillAscending_ = true;
    return PointWriter(*this);
}

void ChartSeries::appendRefill(const double* xs, const double* ys, int count) {
    refillAscending_ &= data_->append(xs, ys, count);
}

void ChartSeries::endRefill(PointWriter& put) {
    put.flush();
    finishRefill();
}

// The graph's points are records of a key and a value, two doubles in that order: the same
// bytes as the X and Y records the caller hands over.
static_assert(std::is_trivially_copyable_v<QCPGraphData> &&
              std::is_standard_layout_v<QCPGraphData> &&
              sizeof(QCPGraphData) == 2 * sizeof(double) && offsetof(QCPGraphData, key) == 0 &&
              offsetof(QCPGraphData, value) == sizeof(double));

void ChartSeries::copyPointRecords(const void* records, std::size_t count, bool risingX) {
    ownPoints(false);
    // Points left from the last refill are overwritten, not made anew.
    data_->resizeTo(count);
    QCPGraphData* out = data_->storage();
    const auto* in = static_cast<const unsigned char*>(records);
    std::memcpy(out, in, count * recordSize);
    refillAscending_ = risingX || data_->ascending();
    finishRefill();
}

void ChartSeries::sharePointRecords(std::shared_ptr<const void> records, std::size_t count) {
    ownPoints(false);
    data_->resizeTo(0);
    data_->pending = std::move(records);
    data_->pendingCount = count;
    labels_.clear();
    order_.clear();
    data_->changed();
    changed();
}

void ChartSeries::finishRefill() {
    labels_.clear();
    order_.clear();
    if (!refillAscending_) {
        if (xOrdered_)
            std::stable_sort(data_->begin(), data_->end(), SeriesData::byKey);
        else
            sortGraphKeepingIndexes();
    }
    data_->changed();
    changed();
}

void ChartSeries::setPoints(std::vector<double> xs, std::vector<double> ys) {
    ys.resize(xs.size());
    setPoints(xs.size(), [&](PointWriter& put) {
        for (std::size_t i = 0; i < xs.size(); ++i)
            put(xs[i], ys[i]);
    });
}

// Sorts the drawn points by X, equal X in their present order, while every index keeps naming
// its point.
void ChartSeries::sortGraphKeepingIndexes() {
    const int n = count();
    std::vector<int> from(static_cast<std::size_t>(n));
    std::iota(from.begin(), from.end(), 0);
    std::stable_sort(from.begin(), from.end(),
                     [this](int a, int b) { return keyLess(data_->at(a).key, data_->at(b).key); });
    std::vector<int> to(from.size());
    for (int j = 0; j < n; ++j)
        to[static_cast<std::size_t>(from[static_cast<std::size_t>(j)])] = j;
    std::vector<int> order(static_cast<std::size_t>(n));
    bool same = true;
    for (int i = 0; i < n; ++i) {
        order[static_cast<std::size_t>(i)] = to[static_cast<std::size_t>(position(i))];
        same &= order[static_cast<std::size_t>(i)] == i;
    }
    data_->permute(from);
    order_.clear();
    if (!same)
        order_.swap(order);
}

void ChartSeries::setX(int index, double x) {
    const int at = position(index);
    ownPoints(true);
    data_->settle();
    data_->at(at).key = x;
    if (!data_->ascending())
        sortGraphKeepingIndexes();
    data_->changed();
    changed();
}

void ChartSeries::setY(int index, double y) {
    const int at = position(index);
    ownPoints(true);
    data_->settle();
    data_->at(at).value = y;
    data_->changed();
    changed();
}

void ChartSeries::clear() {
    ownPoints(false);
    data_->resizeTo(0);
    labels_.clear();
    order_.clear();
    data_->changed();
    changed();
}

void ChartSeries::showPointsOf(const ChartSeries& whole, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, whole.count() - 1);
    const int length = std::max(last - first + 1, 0);
    labels_.clear();
    order_.clear();
    xOrdered_ = false;
    if (!whole.order_.empty()) {
        // Indexes that do not follow the drawing name no one stretch of it: these points are
        // drawn from a copy, put in X order as any refill.
        setPoints(static_cast<std::size_t>(length), [&](PointWriter& put) {
            for (int i = first; i < first + length; ++i)
                put(whole.x(i), whole.y(i));
        });
        return;
    }
    if (data_ != whole.data_) {
        data_ = whole.data_;
        graph_->setData(data_);
    }
    offset_ = whole.offset_ + first;
    partLength_ = length;
    extentRevision_ = 0;
    changed();
}

bool ChartSeries::drawsPartOf(const ChartSeries& whole) const {
    return partLength_ && !whole.partLength_ && data_ == whole.data_;
}

void ChartSeries::ownPoints(bool keep) {
    if (!partLength_)
        return;
    auto own = QSharedPointer<SeriesData>::create();
    if (keep) {
        own->resizeTo(static_cast<std::size_t>(count()));
        if (count() > 0)
            std::memcpy(own->storage(), &point(0), std::size_t(count()) * sizeof(QCPGraphData));
    }
    data_ = own;
    graph_->setData(data_);
    offset_ = 0;
    partLength_.reset();
    extentRevision_ = 0;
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
    setPoints(static_cast<std::size_t>(other.count()), [&other](PointWriter& put) {
        for (int p = 0; p < other.count(); ++p)
            put(other.point(p).key, other.point(p).value);
    });
    order_ = other.order_;
    labels_ = other.labels_;
    xOrdered_ = other.xOrdered_;
    applyStyle();
}

void ChartSeries::changed() {
    chart_.replot();
}

std::optional<SeriesExtent> ChartSeries::extent() const {
    if (extentRevision_ != data_->revision) {
        extent_.reset();
        if (const int n = count(); n > 0) {
            // Points not copied in yet are looked at where they are.
            const unsigned char* first =
                data_->pending ? data_->pendingRecords() + std::size_t(offset_) * recordSize
                               : reinterpret_cast<const unsigned char*>(&point(0));
            extent_ = sortedPointExtent(first, static_cast<std::size_t>(n));
        }
        extentRevision_ = data_->revision;
    }
    return extent_;
}

QPoint ChartSeries::pointPixel(int index) const {
    const QCPGraphData& p = point(position(index));
    return {chart_.bottomAxis().valueToPixel(p.key), chart_.leftAxis().valueToPixel(p.value)};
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
    if (!visible_ || count() == 0)
        return -1;
    data_->settle();
    int first = 0;
    int last = count() - 1;
    if (order_.empty()) {
        // Only points near pos horizontally can be hit, plus one neighbour on each side.
        const ChartAxis& axis = chart_.bottomAxis();
        const double low = axis.pixelToValue(pos.x() - hitTolerance - pointSize_);
        const double high = axis.pixelToValue(pos.x() + hitTolerance + pointSize_);
        first = data_->lowerPosition(std::min(low, high), offset_, offset_ + count());
        last = data_->upperPosition(std::max(low, high), offset_, offset_ + count());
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
