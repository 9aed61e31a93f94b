#include "DisplayedChromatogram.h"

#include "ChartSeries.h"
#include "Dialogs.h"

#include <QLabel>
#include <algorithm>

QColor speciesQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

std::uint32_t speciesColourValue(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

std::optional<orvi::ChromatogramData> readDisplayedChromatogram(const QString& path) {
    orvi::ChromatogramReadResult read = orvi::readChromatogramCurrentLayout(path);
    if (!read) {
        orvi::showError(read.error);
        return std::nullopt;
    }
    return std::move(read.data);
}

void fillReadingSeries(orvi::ChartSeries& reading, const orvi::ChromatogramData& data) {
    std::vector<double> xs(data.points.size());
    std::vector<double> ys(data.points.size());
    std::transform(data.points.begin(), data.points.end(), xs.begin(),
                   [](const orvi::ChromatogramPoint& point) { return point.x; });
    std::transform(data.points.begin(), data.points.end(), ys.begin(),
                   [](const orvi::ChromatogramPoint& point) { return point.y; });
    reading.setXOrdered(false);
    reading.setPoints(std::move(xs), std::move(ys));
}

void MethodLabelSet::show(const orvi::ChromatogramData& data) const {
    if (!data.settings)
        return;
    const MethodLabels labels = MethodLabelsOf(*data.settings);
    if (labels.Gain)
        Gain->setText(*labels.Gain);
    if (labels.Mode)
        Mode->setText(*labels.Mode);
    Pump1->setText(labels.Pump1);
    Pump2->setText(labels.Pump2);
}

void MethodLabelSet::setAll(const QString& text) const {
    for (QLabel* label : {Gain, Mode, Pump1, Pump2})
        label->setText(text);
}
