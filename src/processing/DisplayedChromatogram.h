#pragma once

#include "ChromatogramFile.h"
#include "MethodLabels.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;

namespace orvi {
class ChartSeries;
}

// Species colours are stored as 0x00BBGGRR.
QColor speciesQColor(std::uint32_t colour);
std::uint32_t speciesColourValue(const QColor& colour);

// A chromatogram of the project read for display. An unreadable file is reported in an error
// box naming it, and gives nothing.
std::optional<orvi::ChromatogramData> readDisplayedChromatogram(const QString& path);

// Puts the points into the reading series in file order, so that series indexes are the
// chromatogram's point indexes.
void fillReadingSeries(orvi::ChartSeries& reading, const orvi::ChromatogramData& data);

// The four "Method" labels of a tab. A gain or mode the detector does not have leaves its
// label as it was.
struct MethodLabelSet {
    QLabel* Gain = nullptr;
    QLabel* Mode = nullptr;
    QLabel* Pump1 = nullptr;
    QLabel* Pump2 = nullptr;

    void show(const orvi::ChromatogramData& data) const;
    void setAll(const QString& text) const;
};
