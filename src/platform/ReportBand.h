#pragma once

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace orvi {

class Chart;

// A text on a report band, placed in millimetres from the band's top left.
struct ReportLabel {
    QString text;
    QRectF mm;  // width 0: as wide as the text
    QFont font; // point sizes are printer points
    int flags = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false; // wraps within the width and grows downwards with its text
};

// One band of a report: labels, lines and at most one chart, and a height in millimetres that
// grows to hold wrapping labels.
class ReportBand {
public:
    ReportBand();
    ~ReportBand();
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    double heightMm = 0.0;
    bool enabled = true;

    ReportLabel& addLabel(double leftMm, double topMm, double widthMm, const QString& text,
                          double pointSize, bool bold = false);
    void addLine(const QLineF& mm);
    // The band draws a copy of the chart (its series and settings) in this rectangle; the
    // copy is the band's and can be changed through the pointer returned.
    Chart* setChart(const QRectF& mm, const Chart& source);
    Chart* chart() const { return chart_.get(); }

    bool empty() const;
    // The height the band takes on this device, wrapped labels included.
    double heightOn(QPaintDevice& device) const;
    // Draws the band with its top left at (left, top) millimetres of the painter's device.
    void draw(QPainter& painter, double leftMm, double topMm) const;

private:
    std::vector<std::unique_ptr<ReportLabel>> labels_;
    std::vector<QLineF> lines_;
    std::unique_ptr<Chart> chart_;
    QRectF chartMm_;
};

} // namespace orvi
