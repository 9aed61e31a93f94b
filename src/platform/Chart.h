#pragma once

#include "ChartAxis.h"
#include "ChartSeries.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCustomPlot;
class QCPTextElement;
class QMouseEvent;
class QPainter;

namespace orvi {

class ChartOverlay;

// A chart of data series against a bottom and a left axis. Mouse input: a left drag towards the
// lower right zooms to the dragged rectangle, towards the upper left undoes the zoom; a left press
// on a point of a draggable series drags it sideways; a press on a series reports the point hit.
// Everything drawn after the chart itself (OnAfterDraw, the zoom rectangle) lies on an overlay
// that repaintOverlay() redraws without redrawing the series.
class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    ChartSeries* addSeries(SeriesKind kind);
    // A new series with the points and appearance of another (possibly another chart's).
    ChartSeries* addSeriesCopy(const ChartSeries& other);
    void removeSeries(ChartSeries* series);
    void clearSeries();
    int seriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries* series(int index) const { return series_.at(index).get(); }
    // The first colour of the default palette that no series uses.
    QColor nextDefaultColour() const;

    ChartAxis& bottomAxis() { return *bottom_; }
    ChartAxis& leftAxis() { return *left_; }
    const ChartAxis& bottomAxis() const { return *bottom_; }
    const ChartAxis& leftAxis() const { return *left_; }

    // Lines separated by '\n'.
    QString title() const { return title_; }
    void setTitle(const QString& title);
    void setTitleVisible(bool visible);
    void setLegendVisible(bool visible);
    // Width in pixels of the colour symbol in front of each legend entry.
    void setLegendSymbolWidth(int pixels);
    QColor backgroundColour() const { return background_; }
    void setBackgroundColour(const QColor& colour);
    // What a pen drawn in XOR mode shows over the chart's background.
    QColor xorOnBackground(const QColor& pen) const;
    // Titles, axes, legend and colours of another chart; the series stay.
    void copySettingsFrom(const Chart& other);

    // Extent of the visible series' data along one axis; empty without data.
    std::optional<std::pair<double, double>> dataExtent(ChartAxis::Direction direction) const;
    // The plot rectangle inside the axes, in widget coordinates (laid out at the last replot).
    QRect plotRect() const;
    // The topmost visible series under pos, with the point hit.
    ChartSeries* seriesAt(QPoint pos, int* pointIndex = nullptr) const;

    void zoomRect(const QRect& pixels);
    // Above 100 zooms in around the centre (110: each range becomes 100/110 of its width).
    void zoomPercent(double percent);
    // Back to the axes as they were before the first zoom.
    void undoZoom();
    bool zoomed() const { return zoomed_; }

    // Full redraw at the next pass of the event loop, so many changes cost one redraw.
    void replot();
    void replotNow();
    void repaintOverlay();

    // White background behind the chart; size empty: the widget's size.
    QImage toImage(QSize size = {});
    // Draws the chart as vectors into target; proportional keeps the widget's aspect ratio.
    void render(QPainter& painter, const QRectF& target, bool proportional = false);
    void copyToClipboard();

    // The widget that receives the mouse.
    QWidget* canvas() const;

    std::function<void(ChartSeries& series, int pointIndex, Qt::MouseButton button, QPoint pos)>
        OnClickSeries;
    // Raised while a point is dragged, after its X became newX; the handler may move it again.
    std::function<void(ChartSeries& series, int pointIndex, double newX)> OnDragPoint;
    std::function<void(QPoint pos)> OnMouseMove;
    // Draw on the overlay, in widget coordinates, after the chart is drawn.
    std::function<void(QPainter& painter)> OnAfterDraw;

protected:
    virtual void DoClickSeries(ChartSeries& series, int pointIndex, Qt::MouseButton button,
                               QPoint pos);
    virtual void DoDragPoint(ChartSeries& series, int pointIndex, double newX);
    virtual void DoMouseMove(QPoint pos);
    virtual void DoAfterDraw(QPainter& painter);

private:
    friend class ChartOverlay;
    friend class ChartSeries;
    friend class ChartAxis;
    void paintOverlay(QPainter& painter);
    void applyRanges();
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    QCustomPlot* plot() const { return plot_; }

    QCustomPlot* plot_;
    ChartOverlay* overlay_;
    QCPTextElement* titleElement_ = nullptr;
    std::unique_ptr<ChartAxis> bottom_;
    std::unique_ptr<ChartAxis> left_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
    QString title_;
    bool titleVisible_ = true;
    QColor background_ = Qt::white;

    bool zoomed_ = false;
    ChartAxis::State unzoomedBottom_{};
    ChartAxis::State unzoomedLeft_{};

    std::optional<QPoint> pressPos_;
    std::optional<QRect> rubberBand_;
    ChartSeries* dragSeries_ = nullptr;
    int dragIndex_ = -1;
};

} // namespace orvi
