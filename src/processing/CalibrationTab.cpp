/*
 * Builds the calibration page and keeps it in step with the project. RefreshCalibration, run each
 * time the page is shown, integrates the standards again through the standards page only while
 * CalibrationStale is set, then lists the complete, included species and shows the last one.
 * ShowCalibration gathers that species' points and fits them through FitCalibration, which writes
 * slope, intercept and r back into the species record. It then fills the grid, draws the points
 * and the trend line, and frames the axes. showing_, raised by a scoped rollback around each
 * programmatic change, makes the list and combo handlers ignore events that the page causes
 * itself.
 */
#include "CalibrationTab.h"

#include "Calibration.h"
#include "Chart.h"
#include "DisplayedChromatogram.h"
#include "GridBulkFill.h"
#include "ProcessingTabs.h"
#include "StandardsTab.h"
#include "StringGrid.h"
#include "TMain.h"
#include "TProgressFrm.h"
#include "Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Columns of the calibration table; column 0 shows the species colour.
enum Column { ColConc = 1, ColPeakHeight, ColPeakArea, ColResPercent, ColResConc, ColumnCount };

// The hidden column of the species list that holds the species index.
constexpr int SpeciesIndexColumn = 1;

} // namespace

CalibrationTab::CalibrationTab(TMain& main, QWidget* parent)
    : ProjectTab(main, parent), c_SampleList(new orvi::StringGrid(this)),
      c_Graph(new orvi::Chart(this)), c_Grid(new orvi::StringGrid(this)),
      c_CmboMeasuredBy(new QComboBox(this)), c_EdUnit(new QLineEdit(QStringLiteral("ppb"), this)),
      c_EdSlope(new QLineEdit(this)), c_EdIntercept(new QLineEdit(this)),
      c_EdCoeffitient(new QLineEdit(this)) {
    c_SampleList->setObjectName(QStringLiteral("c_SampleList"));
    c_Graph->setObjectName(QStringLiteral("c_Graph"));
    c_Grid->setObjectName(QStringLiteral("c_Grid"));
    c_CmboMeasuredBy->setObjectName(QStringLiteral("c_CmboMeasuredBy"));
    c_EdUnit->setObjectName(QStringLiteral("c_EdUnit"));
    c_EdSlope->setObjectName(QStringLiteral("c_EdSlope"));
    c_EdIntercept->setObjectName(QStringLiteral("c_EdIntercept"));
    c_EdCoeffitient->setObjectName(QStringLiteral("c_EdCoeffitient"));

    c_SampleList->setFixedRows(0);
    c_SampleList->setFixedCols(0);
    c_SampleList->setColumnCount(2);
    // The list leaves out species that are not listed, so a row number is not a species index;
    // each row keeps its index in this column, and c_SampleListSelectCell reads it back.
    c_SampleList->setColumnHidden(SpeciesIndexColumn, true);
    c_SampleList->setEditable(false);
    c_SampleList->setRowCount(1);
    c_SampleList->horizontalHeader()->setStretchLastSection(true);
    c_SampleList->setMaximumWidth(180);

    c_Graph->setTitle(QStringLiteral("Calibration"));
    c_Graph->bottomAxis().setTitle(QStringLiteral("Concentration"));
    c_Graph->leftAxis().setTitle(QStringLiteral("Peak Area"));
    c_Graph->setLegendVisible(false);
    c_PointSeries = c_Graph->addSeries(orvi::SeriesKind::Point);
    c_PointSeries->setPointSize(2);
    c_PointSeries->setMarksVisible(true);
    c_PointSeries->setMarkArrowLength(5);
    c_PointSeries->setXOrdered(false); // point i is standard i
    c_Trend = c_Graph->addSeries(orvi::SeriesKind::Line);

    c_Grid->setColumnCount(ColumnCount);
    c_Grid->setFixedRows(1);
    c_Grid->setFixedCols(1);
    c_Grid->setEditable(false);
    static const char* const headers[ColumnCount] = {"",          "Conc",  "Peak Height",
                                                     "Peak Area", "Res %", "Res Conc"};
    sizeGrid();
    for (int col = 0; col < ColumnCount; ++col)
        c_Grid->setCell(col, 0, QString::fromLatin1(headers[col]));
    c_Grid->setColumnWidth(0, 16);

    // c_CmboMeasuredByChange stores the chosen index itself as MeasuredBy, and ShowCalibration
    // shows index 1 for MeasuredByPeakHeight, so the order of these items is tied to those values.
    c_CmboMeasuredBy->addItems({QStringLiteral("Peak Area"), QStringLiteral("Peak Height")});
    c_EdUnit->setEnabled(false);
    for (QLineEdit* edit : {c_EdSlope, c_EdIntercept, c_EdCoeffitient})
        edit->setReadOnly(true);

    auto* panel = new QFormLayout;
    panel->addRow(QStringLiteral("Measured By:"), c_CmboMeasuredBy);
    panel->addRow(QStringLiteral("Unit:"), c_EdUnit);
    panel->addRow(QStringLiteral("Slope:"), c_EdSlope);
    panel->addRow(QStringLiteral("Y Intercept:"), c_EdIntercept);
    panel->addRow(QStringLiteral("Correlation Coefficient:"), c_EdCoeffitient);
    auto* side = new QVBoxLayout;
    side->addWidget(c_SampleList, 1);
    side->addLayout(panel);
    auto* upper = new QHBoxLayout;
    upper->addLayout(side);
    upper->addWidget(c_Graph, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 3);
    layout->addWidget(c_Grid, 2);

    // Both handlers return while showing_ is set. Otherwise setCurrentCell and setCurrentIndex,
    // called during the page's own updates, would show a species or rewrite its MeasuredBy.
    c_SampleList->OnSelectCell = [this](int, int row) {
        if (!showing_)
            c_SampleListSelectCell(row);
    };
    connect(c_CmboMeasuredBy, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            c_CmboMeasuredByChange(index);
    });
    setControlsEnabled(false);
}

void CalibrationTab::sizeGrid() {
    // One row per standard held, plus header row 0; it counts Standards itself, not StandardCount.
    c_Grid->setRowCount(static_cast<int>(main_.project().Standards.size()) + 1);
}

void CalibrationTab::setControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             c_CmboMeasuredBy, c_EdSlope, c_EdIntercept, c_EdCoeffitient, c_SampleList})
        control->setEnabled(enabled);
}

void CalibrationTab::EmptyCalibration() {
    // The guard keeps the list reset below from being taken as a user's selection.
    const QScopedValueRollback guard(showing_, true);
    calibrationSpecies_ = -1;
    // Shrinking to 0 and growing back leaves one row in place of the old species list, the same
    // single row the constructor starts with.
    c_SampleList->setRowCount(0);
    c_SampleList->setRowCount(1);
    c_PointSeries->clear();
    c_Trend->clear();
    for (int row = 1; row < c_Grid->rowCount(); ++row)
        c_Grid->clearRow(row);
    c_EdSlope->clear();
    c_EdIntercept->clear();
    c_EdCoeffitient->clear();
    setControlsEnabled(false);
}

void CalibrationTab::RefreshCalibration() {
    Project& project = main_.project();
    // A line needs at least two points. With fewer standards, or no species, the page is emptied
    // and the stale flag is cleared without integrating anything.
    if (project.StandardCount < 2 || project.SpeciesCount == 0) {
        EmptyCalibration();
        project.CalibrationStale = false;
        return;
    }
    // Without the flag the page keeps what it already shows, so returning to it does no
    // integration.
    if (project.CalibrationStale) {
        TProgressFrm& progress = main_.ProgressFrm();
        // One progress step per standard. Without a standards page nothing is integrated and the
        // bar is finished with no steps.
        progress.Start(project.StandardCount);
        main_.PauseMilliseconds(50);
        // Every species is integrated on every standard in turn; the last stays displayed.
        if (StandardsTab* standards = StandardsTabOf(main_)) {
            const int last = project.StandardCount - 1;
            for (int i = 0; i < last; ++i) {
                standards->IntegrateStandard(i);
                progress.Step();
            }
            // The loop above stops one short because the last standard is handed to ShowStandard
            // by its file name instead of to IntegrateStandard.
            standards->ShowStandard(project.Standards[static_cast<std::size_t>(last)].FileName,
                                    last);
            progress.Step();
        }
        progress.Finish();

        // Guarded to the end of the block, so filling the list and setting its current cell do not
        // run c_SampleListSelectCell.
        const QScopedValueRollback guard(showing_, true);
        c_SampleList->setRowCount(0);
        calibrationSpecies_ = -1;
        for (int k = 0; k < static_cast<int>(project.Species.size()); ++k) {
            const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
            if (!species.Complete || !species.Included)
                continue;
            const int row = c_SampleList->rowCount();
            c_SampleList->setRowCount(row + 1);
            c_SampleList->setCell(0, row, species.Name);
            c_SampleList->setCell(SpeciesIndexColumn, row, QString::number(k));
            // Overwritten for each listed species, so it ends as the last one listed, or -1 when
            // no species qualifies.
            calibrationSpecies_ = k;
        }
        if (calibrationSpecies_ < 0) {
            EmptyCalibration();
        } else {
            // The selection is made under the guard, so ShowCalibration is called directly here
            // rather than through the handler.
            c_SampleList->setCurrentCell(c_SampleList->rowCount() - 1, 0);
            ShowCalibration(calibrationSpecies_);
            setControlsEnabled(true);
        }
    }
    project.CalibrationStale = false;
}

void CalibrationTab::c_SampleListSelectCell(int row) {
    Project& project = main_.project();
    if (project.SpeciesCount <= 0 || row < 0 || row >= c_SampleList->rowCount())
        return;
    bool ok = false;
    // The species index comes from the hidden column. An unreadable or out-of-range value, or an
    // incomplete species, leaves the shown species as it was.
    const int k = c_SampleList->cell(SpeciesIndexColumn, row).toInt(&ok);
    if (!ok || k < 0 || k >= static_cast<int>(project.Species.size()) ||
        !project.Species[static_cast<std::size_t>(k)].Complete)
        return;
    ShowCalibration(k);
    calibrationSpecies_ = k;
}

void CalibrationTab::c_CmboMeasuredByChange(int index) {
    Project& project = main_.project();
    // With no species shown the change is ignored, so the combo on its own never writes to the
    // project.
    if (calibrationSpecies_ < 0 || calibrationSpecies_ >= static_cast<int>(project.Species.size()))
        return;
    // Stores the index itself, then refits and redraws, which also rewrites slope, intercept and r
    // in the record, and marks the project modified.
    project.Species[static_cast<std::size_t>(calibrationSpecies_)].MeasuredBy = index;
    ShowCalibration(calibrationSpecies_);
    main_.SetModified(true);
}

void CalibrationTab::ShowCalibration(int k) {
    Project& project = main_.project();
    if (k < 0 || k >= static_cast<int>(project.Species.size()) ||
        !project.Species[static_cast<std::size_t>(k)].Complete)
        return;
    const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    // Setting the combo below would otherwise fire c_CmboMeasuredByChange and write MeasuredBy
    // back into the record.
    const QScopedValueRollback guard(showing_, true);
    const QColor colour = speciesQColor(species.Colour);
    c_PointSeries->clear();
    c_Trend->clear();
    c_PointSeries->setColour(colour);
    c_Trend->setColour(colour);

    const bool byHeight = species.MeasuredBy == MeasuredByPeakHeight;
    c_CmboMeasuredBy->setCurrentIndex(byHeight ? 1 : 0);
    c_Graph->leftAxis().setTitle(byHeight ? QStringLiteral("Peak Height")
                                          : QStringLiteral("Peak Area"));

    const std::vector<CalibrationPoint> points = CalibrationPoints(project, k);
    for (const CalibrationPoint& point : points)
        c_PointSeries->add(point.Concentration, point.Response,
                           orvi::formatFloat(point.Concentration));
    // FitCalibration writes the fit into the species record, so just showing a species updates its
    // stored slope, intercept and r.
    const CalibrationFit fit = FitCalibration(project, k);
    c_EdCoeffitient->setText(orvi::formatFixed(fit.Correlation, 5));
    c_EdSlope->setText(orvi::formatFixed(fit.Slope, 3));
    c_EdIntercept->setText(orvi::formatFixed(fit.Intercept, 3));

    const GridBulkFill fill(*c_Grid);
    // Standard i fills row i+1 below the header. Peak height and peak area are both shown,
    // whichever one the fit uses.
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const int row = i + 1;
        const TStandardResult& result =
            project.Standards[static_cast<std::size_t>(i)].Results[static_cast<std::size_t>(k)];
        const CalibrationResidual residual = ResidualOf(points[static_cast<std::size_t>(i)], fit);
        c_Grid->setCellShade(0, row, Qt::white, colour);
        c_Grid->setCell(ColConc, row, orvi::formatFloat(result.Concentration));
        c_Grid->setCell(ColPeakHeight, row, orvi::formatFixed(result.PeakHeight, 3));
        c_Grid->setCell(ColPeakArea, row, orvi::formatFixed(result.PeakArea, 3));
        c_Grid->setCell(ColResPercent, row, orvi::formatFixed(residual.ResPercent, 3));
        c_Grid->setCell(ColResConc, row, orvi::formatFixed(residual.ResConc, 3));
    }
    // Rows past the number of points are blanked; they exist when the grid holds more standards
    // than StandardCount.
    for (int row = static_cast<int>(points.size()) + 1; row < c_Grid->rowCount(); ++row)
        c_Grid->clearRow(row);

    const TrendLine line = CalibrationTrendLine(points, fit);
    c_Trend->add(line.X0, line.Y0);
    c_Trend->add(line.X1, line.Y1);
    frameCalibration();
}

void CalibrationTab::frameCalibration() {
    // The axes take in the origin, every standard and the trend line with a margin, so that
    // the points at the ends (a blank at 0 too) and their concentration marks are not cut off.
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (const orvi::ChartSeries* series : {c_PointSeries, c_Trend})
        for (int i = 0; i < series->count(); ++i) {
            xLow = std::min(xLow, series->x(i));
            xHigh = std::max(xHigh, series->x(i));
            yLow = std::min(yLow, series->y(i));
            yHigh = std::max(yHigh, series->y(i));
        }
    // 8% of the span on each side, or 1 when the span is zero. Concentrations from 0 to 50 give dx
    // 4 and an axis from -4 to 54; responses from 0 to 1000 give dy 80 and an axis from -80 to
    // 1160.
    const auto margin = [](double low, double high) {
        return high > low ? (high - low) * 0.08 : 1.0;
    };
    const double dx = margin(xLow, xHigh);
    const double dy = margin(yLow, yHigh);
    c_Graph->bottomAxis().setMinMax(xLow - dx, xHigh + dx);
    c_Graph->leftAxis().setMinMax(yLow - dy, yHigh + 2 * dy); // room for the marks above
}

void CalibrationTab::ProjectCleared() {
    // The grid follows the project's number of standards before the page is emptied.
    sizeGrid();
    EmptyCalibration();
    // EmptyCalibration's own guard has ended by here, so resetting the combo needs a new guard to
    // stay out of c_CmboMeasuredByChange.
    const QScopedValueRollback guard(showing_, true);
    c_CmboMeasuredBy->setCurrentIndex(0);
    c_Graph->leftAxis().setTitle(QStringLiteral("Peak Area"));
}

void CalibrationTab::ProjectLoaded() {
    // Enables the controls as soon as the project has species, before any calibration is shown.
    setControlsEnabled(main_.project().SpeciesCount > 0);
}

void CalibrationTab::TabShown() {
    RefreshCalibration();
}

void CalibrationTab::LimitsChanged() {
    sizeGrid();
}
