/*
 * Keeps each end of one chart axis either automatic, following Chart::dataExtent at every read, or
 * manual, holding a stored value, and pushes the resulting range to the drawn QCustomPlot axis in
 * applyRange. Each setter ends in changed(), which only asks the chart for a deferred replot, so
 * several changes in a row cost one redraw. Pixel conversions first call the chart's applyRanges,
 * so that they use the limits the data gives now rather than those of the last replot.
 */
#include "ChartAxis.h"

#include "Chart.h"

#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace orvi {

ChartAxis::ChartAxis(Chart& chart, QCPAxis* axis, Direction direction)
    : chart_(chart), axis_(axis), direction_(direction) {
    // labelText reads this format character and precision back, so it formats values the same way
    // as the tick labels until setLabelFormat changes both.
    axis_->setNumberFormat("g");
    axis_->setNumberPrecision(6);
}

QString ChartAxis::title() const {
    return axis_->label();
}

void ChartAxis::setTitle(const QString& title) {
    axis_->setLabel(title);
    changed();
}

void ChartAxis::setVisible(bool visible) {
    axis_->setVisible(visible);
    changed();
}

void ChartAxis::setTicksVisible(bool visible) {
    axis_->setTicks(visible);
    changed();
}

void ChartAxis::setAutomatic(bool on) {
    setAutomaticMinimum(on);
    setAutomaticMaximum(on);
}

void ChartAxis::setAutomaticMinimum(bool on) {
    // Making an end manual stores what it shows at this moment (the data's extent), so the drawn
    // range does not jump; making it automatic again leaves the stored value for later.
    if (automaticMinimum_ && !on)
        minimum_ = minimum();
    automaticMinimum_ = on;
    changed();
}

void ChartAxis::setAutomaticMaximum(bool on) {
    if (automaticMaximum_ && !on)
        maximum_ = maximum();
    automaticMaximum_ = on;
    changed();
}

double ChartAxis::minimum() const {
    if (automaticMinimum_)
        if (const auto extent = chart_.dataExtent(direction_))
            return extent->first;
    return minimum_;
}

double ChartAxis::maximum() const {
    if (automaticMaximum_)
        if (const auto extent = chart_.dataExtent(direction_))
            return extent->second;
    return maximum_;
}

void ChartAxis::setMinimum(double value) {
    // Checked against the limit in force: with an automatic maximum and data from 0 to 10,
    // setMinimum(12) is refused even when the stored maximum is lower, and setMinimum(5) is
    // accepted.
    if (value > maximum())
        throw AxisRangeError("Axis minimum must not be greater than its maximum");
    minimum_ = value;
    changed();
}

void ChartAxis::setMaximum(double value) {
    if (value < minimum())
        throw AxisRangeError("Axis maximum must not be less than its minimum");
    maximum_ = value;
    changed();
}

void ChartAxis::setMinMax(double minimum, double maximum) {
    if (minimum > maximum)
        throw AxisRangeError("Axis minimum must not be greater than its maximum");
    // Only the two new values are checked, so this can move a range wholly past the present one in
    // a single call.
    automaticMinimum_ = automaticMaximum_ = false;
    minimum_ = minimum;
    maximum_ = maximum;
    changed();
}

ChartAxis::State ChartAxis::state() const {
    return {automaticMinimum_, automaticMaximum_, minimum_, maximum_};
}

void ChartAxis::restore(const State& state) {
    automaticMinimum_ = state.automaticMinimum;
    automaticMaximum_ = state.automaticMaximum;
    minimum_ = state.minimum;
    maximum_ = state.maximum;
    changed();
}

void ChartAxis::setLabelFormat(char format, int precision) {
    axis_->setNumberFormat(QString(QChar(format)));
    axis_->setNumberPrecision(precision);
    changed();
}

QString ChartAxis::labelText(double value) const {
    // Only the first character of the stored format is used, which is the single character
    // setLabelFormat stores.
    return chart_.plot()->locale().toString(value, axis_->numberFormat().at(0).toLatin1(),
                                            axis_->numberPrecision());
}

int ChartAxis::valueToPixel(double value) const {
    chart_.applyRanges();
    // A value far off the scale (a peak clipped at 6553.5 on a 0..10 scale, a zoomed chart, a
    // damaged file) lies millions of pixels away. It is held at a distance that is still off
    // any screen but whose squares and sums fit 64 bits; a NaN, which is never drawn, goes there
    // too.
    constexpr double farPixel = 1 << 24;
    const double pixel = axis_->coordToPixel(value);
    if (std::isnan(pixel))
        return -static_cast<int>(farPixel);
    // Rounded after clamping, so a value mapping to 3e7 pixels gives 16777216.
    return static_cast<int>(std::lround(std::clamp(pixel, -farPixel, farPixel)));
}

double ChartAxis::pixelToValue(int pixel) const {
    chart_.applyRanges();
    return axis_->pixelToCoord(pixel);
}

void ChartAxis::applyRange() {
    double low = minimum();
    double high = maximum();
    // Also true when either limit is NaN. Equal limits 5 and 5 get a margin of 0.5 and show 4.5 to
    // 5.5; two zeros show -1 to 1; inverted limits 8 and 2 get a margin of 0.8 and show 1.2 to
    // 8.8. The stored limits stay as they are.
    if (!(high > low)) {
        const double magnitude = std::max(std::fabs(low), std::fabs(high));
        const double margin = magnitude > 0.0 ? magnitude * 0.1 : 1.0;
        low = std::min(low, high) - margin;
        high = std::max(minimum(), maximum()) + margin;
    }
    axis_->setRange(low, high);
}

void ChartAxis::changed() {
    chart_.replot();
}

} // namespace orvi
