#pragma once

#include <QString>
#include <stdexcept>

class QCPAxis;

namespace orvi {

class Chart;

// Raised when a limit would cross the opposite end of its axis; the axis is left unchanged.
class AxisRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One axis of a Chart. Each end is either automatic (it follows the data of the chart's visible
// series at every use) or manual (it keeps the value last given). Setting a limit never changes
// whether its end is automatic, so a value given to an automatic end shows only once that end is
// made manual; making an end manual keeps the range the axis shows at that moment.
class ChartAxis {
public:
    enum class Direction { Horizontal, Vertical };

    struct State {
        bool automaticMinimum;
        bool automaticMaximum;
        double minimum;
        double maximum;
    };

    ChartAxis(Chart& chart, QCPAxis* axis, Direction direction);

    QString title() const;
    void setTitle(const QString& title);
    void setVisible(bool visible);
    void setTicksVisible(bool visible);

    bool automatic() const { return automaticMinimum_ && automaticMaximum_; }
    void setAutomatic(bool on);
    bool automaticMinimum() const { return automaticMinimum_; }
    void setAutomaticMinimum(bool on);
    bool automaticMaximum() const { return automaticMaximum_; }
    void setAutomaticMaximum(bool on);

    // The limits in force: the data's extent for an automatic end (while there is data),
    // otherwise the value last set.
    double minimum() const;
    double maximum() const;
    // Refused with AxisRangeError when the new minimum lies above the present maximum, or the
    // new maximum below the present minimum: callers moving a range past its present one set the
    // far end first.
    void setMinimum(double value);
    void setMaximum(double value);
    // Both ends at once, made manual; refused only when minimum > maximum.
    void setMinMax(double minimum, double maximum);

    State state() const;
    void restore(const State& state);

    // Tick labels use QLocale::toString(value, format, precision) in the chart's locale.
    void setLabelFormat(char format, int precision);
    QString labelText(double value) const;

    // Pixel positions are in the chart widget's coordinates. Values far off the scale give
    // pixels held within 2^24 of the origin, so distances between them fit 64 bits.
    int valueToPixel(double value) const;
    double pixelToValue(int pixel) const;

    // Pushes the limits to the drawn axis; an empty or inverted range is widened for drawing
    // only.
    void applyRange();

private:
    friend class Chart;
    void changed();

    Chart& chart_;
    QCPAxis* axis_;
    Direction direction_;
    bool automaticMinimum_ = true;
    bool automaticMaximum_ = true;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};

} // namespace orvi
