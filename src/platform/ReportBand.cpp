/*
 * Keeps a band's labels, lines and optional chart copy in millimetres and converts them to pixels
 * of whichever device paints them, using that device's vertical logical resolution for both axes.
 * Labels live behind unique_ptr, so references returned by addLabel survive later additions.
 * heightOn and draw both measure labels through labelRect, so the height a wrapped label claims
 * matches the space it is painted in.
 */
#include "ReportBand.h"

#include "Chart.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace orvi {

namespace {

constexpr double mmPerInch = 25.4;
// The copied chart is laid out at screen resolution, so its fonts and lines keep the
// proportions they have on screen.
constexpr double chartPixelsPerMm = 96.0 / mmPerInch;

// A 600 dpi printer gives 600 / 25.4, about 23.6 pixels per millimetre; a 96 dpi screen about
// 3.78.
double pixelsPerMm(const QPaintDevice& device) {
    return device.logicalDpiY() / mmPerInch;
}

// The label's rectangle in device pixels, as tall as its text needs.
QRectF labelRect(const ReportLabel& label, QPaintDevice& device, double leftMm, double topMm) {
    const double scale = pixelsPerMm(device);
    const QFontMetricsF metrics(label.font, &device);
    const double left = (leftMm + label.mm.left()) * scale;
    const double top = (topMm + label.mm.top()) * scale;
    double width = label.mm.width() * scale;
    if (width <= 0)
        width = metrics.horizontalAdvance(label.text) + 1;
    const int flags = label.flags | (label.wordWrap ? Qt::TextWordWrap : 0);
    // The 1e6-pixel height leaves the measurement unconstrained downwards, so only the wrapped
    // text decides the height.
    const QRectF needed = metrics.boundingRect(QRectF(left, top, width, 1e6), flags, label.text);
    // At least one line tall, so an empty text still takes a line.
    return {left, top, width, std::max(needed.height(), metrics.height())};
}

} // namespace

ReportBand::ReportBand() = default;
ReportBand::~ReportBand() = default;

ReportLabel& ReportBand::addLabel(double leftMm, double topMm, double widthMm, const QString& text,
                                  double pointSize, bool bold) {
    auto label = std::make_unique<ReportLabel>();
    label->text = text;
    // Height 0, since labelRect always takes the height from the text.
    label->mm = QRectF(leftMm, topMm, widthMm, 0);
    label->font = QFont(QStringLiteral("Arial"));
    label->font.setPointSizeF(pointSize);
    label->font.setBold(bold);
    labels_.push_back(std::move(label));
    return *labels_.back();
}

void ReportBand::addLine(const QLineF& mm) {
    lines_.push_back(mm);
}

Chart* ReportBand::setChart(const QRectF& mm, const Chart& source) {
    // Replaces any earlier chart, and with it every pointer returned for that chart.
    chart_ = std::make_unique<Chart>();
    // A 100 mm wide rectangle gives 100 x 96 / 25.4, about 377.95, rounded to 378 pixels.
    chart_->resize(QSizeF(mm.size() * chartPixelsPerMm).toSize());
    chart_->copySettingsFrom(source);
    for (int i = 0; i < source.seriesCount(); ++i)
        chart_->addSeriesCopy(*source.series(i));
    chartMm_ = mm;
    return chart_.get();
}

bool ReportBand::empty() const {
    return labels_.empty() && lines_.empty() && !chart_;
}

double ReportBand::heightOn(QPaintDevice& device) const {
    double height = heightMm;
    const double scale = pixelsPerMm(device);
    for (const auto& label : labels_)
        if (label->wordWrap)
            height = std::max(height, labelRect(*label, device, 0, 0).bottom() / scale);
    return height;
}

void ReportBand::draw(QPainter& painter, double leftMm, double topMm) const {
    QPaintDevice& device = *painter.device();
    const double scale = pixelsPerMm(device);
    painter.save();
    // A 0.2 mm pen, never thinner than one pixel: at 96 dpi 0.2 mm is about 0.76 pixels, so 1 is
    // used.
    painter.setPen(QPen(Qt::black, std::max(1.0, 0.2 * scale)));
    for (const QLineF& line : lines_)
        painter.drawLine(line.translated(leftMm, topMm).p1() * scale,
                         line.translated(leftMm, topMm).p2() * scale);
    for (const auto& label : labels_) {
        painter.setFont(label->font);
        painter.drawText(labelRect(*label, device, leftMm, topMm),
                         label->flags | (label->wordWrap ? Qt::TextWordWrap : 0), label->text);
    }
    if (chart_) {
        const QRectF target(chartMm_.translated(leftMm, topMm).topLeft() * scale,
                            chartMm_.size() * scale);
        // The chart was laid out at screen size and is scaled into the target, which is in device
        // pixels.
        chart_->render(painter, target);
    }
    painter.restore();
}

} // namespace orvi
