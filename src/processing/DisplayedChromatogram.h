#pragma once

#include "ChromatogramFile.h"
#include "MethodLabels.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QWidget;

namespace orvi {
class Chart;
class ChartSeries;
} // namespace orvi

// Species colours are stored as 0x00BBGGRR.
QColor speciesQColor(std::uint32_t colour);
std::uint32_t speciesColourValue(const QColor& colour);

// A chromatogram of the project read for display into `into`, whose storage is reused. An
// unreadable file is reported in an error box naming it, and gives false.
bool readDisplayedChromatogram(const QString& path, orvi::ChromatogramData& into);

// A chart for one chromatogram at a time: no title yet, "Time" along the bottom, "Signal" up the
// left, no legend. Returns its reading series (a red fast line), to receive the chromatogram.
orvi::ChartSeries* setUpChromatogramChart(orvi::Chart& chart);

// Puts chromatogram points into a series in file order: series indexes follow the points.
// risesInTime: as the reader found it for these points (or the whole chromatogram they are
// part of).
void fillSeries(orvi::ChartSeries& series, std::span<const orvi::ChromatogramPoint> points,
                bool risesInTime);
// The same for points the series copies in only when it first needs them (a chart not painted
// between two chromatograms copies neither); it shares `points` until then.
void fillSeries(orvi::ChartSeries& series,
                std::shared_ptr<const std::vector<orvi::ChromatogramPoint>> points,
                bool risesInTime);

// The four "Method" labels of a tab. A gain or mode the detector does not have leaves its
// label as it was.
struct MethodLabelSet {
    QLabel* Gain = nullptr;
    QLabel* Mode = nullptr;
    QLabel* Pump1 = nullptr;
    QLabel* Pump2 = nullptr;

    void show(const orvi::ChromatogramData& data) const;
    void setAll(const QString& text) const;
    // The group "Method" with a caption before each label.
    QGroupBox* makeGroup(QWidget* parent) const;
};
