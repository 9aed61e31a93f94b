#pragma once

#include "ChromatogramFile.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// Points with X = i * step minutes and the given signals.
inline std::vector<orvi::ChromatogramPoint> evenlySpaced(const std::vector<double>& levels,
                                                         double step = 0.25) {
    std::vector<orvi::ChromatogramPoint> points;
    for (std::size_t i = 0; i < levels.size(); ++i)
        points.push_back({static_cast<double>(i) * step, levels[i]});
    return points;
}

// A complete chromatogram file as the acquisition program writes it at the end of a run.
inline void writeChromatogram(const QString& path,
                              const std::vector<orvi::ChromatogramPoint>& points,
                              const QString& title = QStringLiteral("Fixture run")) {
    TInstrumentSettings settings;
    settings.Gain = 1;
    settings.Mode = 0;
    settings.Pump1 = 40;
    settings.Pump2 = 60;
    ASSERT_TRUE(orvi::writeChromatogramHeader(path, title, QStringLiteral("untitled"), settings));
    ASSERT_TRUE(orvi::writeChromatogramPoints(path, points));
}
