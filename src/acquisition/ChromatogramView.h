#pragma once

#include "SettingsStore.h"

// What the main window asks of a chromatogram window: the method's scale, its analysis-time
// marker and whether it holds points. The chromatogram window implements it.
class ChromatogramView {
public:
    virtual ~ChromatogramView() = default;

    // Applies the scale; may raise the stored X maximum to the analysis time.
    virtual void applyScale(orvi::ScaleSettings& scale, int analysisTime) = 0;
    virtual orvi::ScaleSettings captureScale() const = 0;
    virtual bool hasPoints() const = 0;
    // Moves the analysis-time marker and repaints.
    virtual void analysisTimeChanged(int minutes) = 0;
    virtual void setMethodPath(const QString& path) = 0;
};
