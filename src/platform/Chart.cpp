/*
 * A chart widget on top of QCustomPlot that owns its series and two axis wrappers, and turns the
 * plot's mouse signals into point dragging, rubber-band zooming and click reports. The ChartAxis
 * objects hold the ranges and push them into the plot on every beforeReplot, so range changes take
 * effect at the next replot. The buffered overlay layer carries the rubber band and whatever
 * OnAfterDraw paints, and redraws without redrawing the data. Zooming saves both axes' state once,
 * and undoZoom restores it. Press, move and release share pressPos_, rubberBand_ and the drag
 * series between them.
 */
#include "Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPicture>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

namespace orvi {

namespace {
// A press that moves less than this many pixels is a click, not a zoom rectangle.
constexpr int dragThreshold = 4;
// How near a draggable point the press must be to pick it up.
constexpr int pickTolerance = 5;

// nextDefaultColour hands out the first of these that no series uses yet.
const QColor defaultPalette[] = {
    QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),     QColor(255, 160, 0),
    QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 64, 0),    QColor(255, 0, 255),
    QColor(0, 0, 128),   QColor(128, 128, 0), QColor(128, 128, 128), QColor(0, 0, 0),
};
} // namespace

// Draws on the plot's buffered top layer, which QCustomPlot can redraw on its own.
class ChartOverlay : public QCPLayerable {
public:
    explicit ChartOverlay(Chart& chart)
        : QCPLayerable(chart.plot(), QStringLiteral("overlay")), chart_(chart) {}

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        painter->setAntialiasing(false);
    }
    void draw(QCPPainter* painter) override { chart_.paintOverlay(*painter); }

private:
    Chart& chart_;
};

Chart::Chart(QWidget* parent) : QWidget(parent), plot_(new QCustomPlot(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    plot_->setMouseTracking(true);
    plot_->setBackground(background_);
    plot_->setLocale(QLocale());
    plot_->setAutoAddPlottableToLegend(false);
    // The overlay layer is one QCustomPlot creates itself; buffered, it can be replotted alone,
    // which repaintOverlay relies on to move the rubber band without redrawing the data.
    plot_->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmBuffered);
    overlay_ = new ChartOverlay(*this);
    bottom_ = std::make_unique<ChartAxis>(*this, plot_->xAxis, ChartAxis::Direction::Horizontal);
    left_ = std::make_unique<ChartAxis>(*this, plot_->yAxis, ChartAxis::Direction::Vertical);
    titleElement_ = new QCPTextElement(plot_, QString(), QFont(font().family(), 11, QFont::Bold));
    // The title takes a new first row above the axis rectangle.
    plot_->plotLayout()->insertRow(0);
    plot_->plotLayout()->addElement(0, 0, titleElement_);
    // Axis ranges set through ChartAxis reach the plot here, just before each drawing.
    connect(plot_, &QCustomPlot::beforeReplot, this, [this] { applyRanges(); });
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) { mousePressed(e); });
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { mouseMoved(e); });
    connect(plot_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) { mouseReleased(e); });
}

// Series remove their graphs from the plot, so they go before it.
Chart::~Chart() {
    series_.clear();
}

ChartSeries* Chart::addSeries(SeriesKind kind) {
    series_.push_back(std::make_unique<ChartSeries>(*this, kind, nextDefaultColour()));
    return series_.back().get();
}

ChartSeries* Chart::addSeriesCopy(const ChartSeries& other) {
    ChartSeries* series = addSeries(other.kind());
    series->assign(other);
    return series;
}

void Chart::removeSeries(ChartSeries* series) {
    // A drag in progress must not go on writing to the series destroyed below.
    if (dragSeries_ == series)
        dragSeries_ = nullptr;
    std::erase_if(series_, [series](const auto& owned) { return owned.get() == series; });
    replot();
}

void Chart::clearSeries() {
    dragSeries_ = nullptr;
    series_.clear();
    replot();
}

QColor Chart::nextDefaultColour() const {
    for (const QColor& colour : defaultPalette)
        if (std::none_of(series_.begin(), series_.end(),
                         [&](const auto& s) { return s->colour() == colour; }))
            return colour;
    // The argument is taken before the new series is added, so with twelve series in twelve
    // different colours the next gets index 12 % 12, red again.
    return defaultPalette[series_.size() % std::size(defaultPalette)];
}

void Chart::setTitle(const QString& title) {
    title_ = title;
    titleElement_->setText(title);
    replot();
}

void Chart::setTitleVisible(bool visible) {
    // Without this check a second call with true would insert another row for the same element.
    if (visible == titleVisible_)
        return;
    titleVisible_ = visible;
    QCPLayoutGrid* layout = plot_->plotLayout();
    if (visible) {
        layout->insertRow(0);
        layout->addElement(0, 0, titleElement_);
    } else {
        // take removes the element without deleting it, so it can be put back; simplify drops the
        // row left empty.
        layout->take(titleElement_);
        layout->simplify();
    }
    replot();
}

void Chart::setLegendVisible(bool visible) {
    plot_->legend->setVisible(visible);
    replot();
}

void Chart::setLegendSymbolWidth(int pixels) {
    plot_->legend->setIconSize(pixels, plot_->legend->iconSize().height());
    replot();
}

void Chart::setBackgroundColour(const QColor& colour) {
    background_ = colour;
    plot_->setBackground(colour);
    replot();
}

QColor Chart::xorOnBackground(const QColor& pen) const {
    // rgb() carries full alpha, which the exclusive or cancels, so the alpha is forced back.
    // Example: a white background and a red pen give cyan.
    return QColor::fromRgb((background_.rgb() ^ pen.rgb()) | 0xFF000000u);
}

void Chart::copySettingsFrom(const Chart& other) {
    setTitle(other.title_);
    setTitleVisible(other.titleVisible_);
    setBackgroundColour(other.background_);
    setLegendVisible(other.plot_->legend->visible());
    plot_->legend->setIconSize(other.plot_->legend->iconSize());
    for (auto [to, from] : {std::pair{bottom_.get(), other.bottom_.get()},
                            std::pair{left_.get(), other.left_.get()}}) {
        to->setTitle(from->title());
        to->restore(from->state());
        QCPAxis* toAxis = to->axis_;
        const QCPAxis* fromAxis = from->axis_;
        toAxis->setVisible(fromAxis->visible());
        toAxis->setTicks(fromAxis->ticks());
        toAxis->setNumberFormat(fromAxis->numberFormat());
        toAxis->setNumberPrecision(fromAxis->numberPrecision());
    }
    replot();
}

std::optional<std::pair<double, double>> Chart::dataExtent(ChartAxis::Direction direction) const {
    // Union of the visible series' extents along one direction, empty when no visible series has
    // an extent. Example: x from 0 to 10 and from 5 to 20 give (0, 20).
    std::optional<std::pair<double, double>> result;
    for (const auto& series : series_) {
        if (!series->visible())
            continue;
        // Part of the points of a series shown here lies within that series' extent.
        if (std::any_of(series_.begin(), series_.end(), [&series](const auto& whole) {
                return whole->visible() && series->drawsPartOf(*whole);
            }))
            continue;
        const auto extent = series->extent();
        if (!extent)
            continue;
        const bool horizontal = direction == ChartAxis::Direction::Horizontal;
        const double low = horizontal ? extent->minX : extent->minY;
        const double high = horizontal ? extent->maxX : extent->maxY;
        result = result ? std::pair{std::min(result->first, low), std::max(result->second, high)}
                        : std::pair{low, high};
    }
    return result;
}

QRect Chart::plotRect() const {
    return plot_->axisRect()->rect();
}

ChartSeries* Chart::seriesAt(QPoint pos, int* pointIndex) const {
    // Searched from the last series added, so where several hit, the last added one wins; -1 from
    // clickedPoint is a miss.
    for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
        const int index = (*it)->clickedPoint(pos);
        if (index >= 0) {
            if (pointIndex)
                *pointIndex = index;
            return it->get();
        }
    }
    return nullptr;
}

void Chart::zoomRect(const QRect& pixels) {
    const QRect r = pixels.normalized();
    const double x1 = bottom_->pixelToValue(r.left());
    const double x2 = bottom_->pixelToValue(r.right());
    // Pixel rows grow downward, so the rectangle's bottom is the lower value.
    const double y1 = left_->pixelToValue(r.bottom());
    const double y2 = left_->pixelToValue(r.top());
    // The state is saved on the first zoom only, so undoZoom after several zooms goes back to the
    // range before all of them.
    if (!zoomed_) {
        unzoomedBottom_ = bottom_->state();
        unzoomedLeft_ = left_->state();
        zoomed_ = true;
    }
    bottom_->setMinMax(std::min(x1, x2), std::max(x1, x2));
    left_->setMinMax(std::min(y1, y2), std::max(y1, y2));
}

void Chart::zoomPercent(double percent) {
    // Zero or a negative percentage would divide by zero or flip the range.
    if (percent <= 0.0)
        return;
    if (!zoomed_) {
        unzoomedBottom_ = bottom_->state();
        unzoomedLeft_ = left_->state();
        zoomed_ = true;
    }
    for (ChartAxis* axis : {bottom_.get(), left_.get()}) {
        const double centre = (axis->minimum() + axis->maximum()) / 2.0;
        // Example: an axis 0..100 at 200 percent has centre 50 and half 25, giving 25..75; at 50
        // percent it widens to -50..150.
        const double half = (axis->maximum() - axis->minimum()) / 2.0 * 100.0 / percent;
        axis->setMinMax(centre - half, centre + half);
    }
}

void Chart::undoZoom() {
    if (!zoomed_)
        return;
    zoomed_ = false;
    bottom_->restore(unzoomedBottom_);
    left_->restore(unzoomedLeft_);
}

void Chart::replot() {
    // Queued, so several changes within one event give one replot.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::replotNow() {
    plot_->replot(QCustomPlot::rpImmediateRefresh);
}

void Chart::repaintOverlay() {
    plot_->layer(QStringLiteral("overlay"))->replot();
}

void Chart::applyRanges() {
    bottom_->applyRange();
    left_->applyRange();
}

void Chart::paintOverlay(QPainter& painter) {
    DoAfterDraw(painter);
    // The rubber band goes after the OnAfterDraw painting, so it stays on top.
    if (rubberBand_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(*rubberBand_);
    }
}

QImage Chart::toImage(QSize size) {
    // The chart's own size: the plot fills it, also while a hidden chart has not laid out yet.
    if (size.isEmpty())
        size = this->size();
    // The image starts white, so nothing the plot leaves unpainted is undefined.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    plot_->toPainter(&painter, size.width(), size.height());
    return image;
}

void Chart::render(QPainter& painter, const QRectF& target, bool proportional) {
    const QSize size = this->size();
    // Drawing into a painter does not replot, so the axis ranges a replot would apply (a copy
    // made for a report has never been replotted) are applied here.
    applyRanges();
    // Recorded at the widget's own size and then scaled, so the layout matches the one on screen.
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        plot_->toPainter(&recorder, size.width(), size.height());
    }
    double sx = target.width() / size.width();
    double sy = target.height() / size.height();
    // Example: a 400 x 300 chart into an 800 x 300 target gives sx 2 and sy 1, or 1 for both when
    // proportional.
    if (proportional)
        sx = sy = std::min(sx, sy);
    // Playing a picture scales it from the resolution it was recorded at to the target's
    // (1200 dpi on a PDF page): take that back, the target rectangle is in its pixels.
    const QPaintDevice* device = painter.device();
    // With a picture at 96 dpi and a device at 1200 dpi, this multiplies by 96 / 1200 = 0.08.
    sx *= double(picture.logicalDpiX()) / device->logicalDpiX();
    sy *= double(picture.logicalDpiY()) / device->logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(sx, sy);
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void Chart::copyToClipboard() {
    QApplication::clipboard()->setImage(toImage());
}

QWidget* Chart::canvas() const {
    return plot_;
}

void Chart::mousePressed(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Buttons other than the left one only report a click: they never drag or start a zoom.
    if (event->button() != Qt::LeftButton) {
        int index = -1;
        if (ChartSeries* series = seriesAt(pos, &index))
            DoClickSeries(*series, index, event->button(), pos);
        return;
    }
    // A point of a draggable series within pickTolerance pixels (Manhattan distance) is picked up,
    // searching from the last series added. A pick-up ends the press before any click report or
    // rubber band.
    for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
        ChartSeries& series = **it;
        if (!series.dragHorizontal() || !series.visible())
            continue;
        const int index = series.nearestPoint(pos);
        if (index >= 0 && (series.pointPixel(index) - pos).manhattanLength() <= pickTolerance) {
            dragSeries_ = &series;
            dragIndex_ = index;
            return;
        }
    }
    // The press position is kept for a possible rubber band, and a click on a series is reported
    // as well.
    pressPos_ = pos;
    int index = -1;
    if (ChartSeries* series = seriesAt(pos, &index))
        DoClickSeries(*series, index, Qt::LeftButton, pos);
}

void Chart::mouseMoved(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragSeries_) {
        const double newX = bottom_->pixelToValue(pos.x());
        dragSeries_->setX(dragIndex_, newX);
        DoDragPoint(*dragSeries_, dragIndex_, newX);
        return;
    }
    if (pressPos_ && (event->buttons() & Qt::LeftButton)) {
        // The band appears after dragThreshold pixels and then follows the mouse, even back within
        // that distance.
        if ((pos - *pressPos_).manhattanLength() >= dragThreshold || rubberBand_) {
            rubberBand_ = QRect(*pressPos_, pos).normalized();
            repaintOverlay();
        }
        return;
    }
    // With no press under way, the cursor is the one the series under the mouse asks for, or the
    // plot's own.
    ChartSeries* series = seriesAt(pos);
    if (series && series->cursor())
        plot_->setCursor(*series->cursor());
    else
        plot_->unsetCursor();
    DoMouseMove(pos);
}

void Chart::mouseReleased(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    dragSeries_ = nullptr;
    const std::optional<QPoint> start = std::exchange(pressPos_, std::nullopt);
    const bool banded = rubberBand_.has_value();
    rubberBand_.reset();
    // Without both a press position and a shown band there is nothing to zoom; a shown band is
    // still erased from the overlay.
    if (!start || !banded) {
        if (banded)
            repaintOverlay();
        return;
    }
    // Dragging down and to the right zooms; any other direction undoes the zoom. Example: a press
    // at (10, 10) released at (50, 40) zooms, and released at (5, 40) undoes.
    if (pos.x() > start->x() && pos.y() > start->y())
        zoomRect(QRect(*start, pos));
    else
        undoZoom();
    repaintOverlay();
}

void Chart::DoClickSeries(ChartSeries& series, int pointIndex, Qt::MouseButton button, QPoint pos) {
    // The Do hooks are virtual and call their callback only when one is set.
    if (OnClickSeries)
        OnClickSeries(series, pointIndex, button, pos);
}

void Chart::DoDragPoint(ChartSeries& series, int pointIndex, double newX) {
    if (OnDragPoint)
        OnDragPoint(series, pointIndex, newX);
}

void Chart::DoMouseMove(QPoint pos) {
    if (OnMouseMove)
        OnMouseMove(pos);
}

void Chart::DoAfterDraw(QPainter& painter) {
    if (OnAfterDraw)
        OnAfterDraw(painter);
}

} // namespace orvi
