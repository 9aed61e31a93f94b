#pragma once

#include "ProjectTab.h"

class QComboBox;
class QLineEdit;

namespace orvi {
class Chart;
class ChartSeries;
class StringGrid;
} // namespace orvi

// The "Calibration" page: the line of one included species through the points (concentration,
// response) of all open standards, with slope, intercept, correlation and residuals.
class CalibrationTab : public ProjectTab {
    Q_OBJECT
public:
    explicit CalibrationTab(TMain& main, QWidget* parent = nullptr);

    void ProjectCleared() override;
    void ProjectLoaded() override;
    void TabShown() override;
    void LimitsChanged() override;

    // Integrates every species on every standard again when something changed since the last
    // time, and lists the included species; the last one is shown.
    void RefreshCalibration();
    void ShowCalibration(int k);
    void c_SampleListSelectCell(int row);
    void c_CmboMeasuredByChange(int index);
    // Back to an empty page with its controls disabled.
    void EmptyCalibration();

    // The species shown, -1 for none.
    int CalibrationSpecies() const { return calibrationSpecies_; }

    orvi::StringGrid* c_SampleList;
    orvi::Chart* c_Graph;
    orvi::ChartSeries* c_PointSeries;
    orvi::ChartSeries* c_Trend;
    orvi::StringGrid* c_Grid;
    QComboBox* c_CmboMeasuredBy;
    QLineEdit* c_EdUnit;
    QLineEdit* c_EdSlope;
    QLineEdit* c_EdIntercept;
    QLineEdit* c_EdCoeffitient;

private:
    void setControlsEnabled(bool enabled);
    void sizeGrid();
    void frameCalibration();

    int calibrationSpecies_ = -1;
    bool showing_ =
        false; // the page fills its own controls: their change events are not the user's
};
