#pragma once

#include "ChromatogramFile.h"
#include "DisplayedChromatogram.h"
#include "ProjectTab.h"

#include <QString>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class ChartAxisGroups;

namespace orvi {
class Chart;
class ChartSeries;
class StringGrid;
} // namespace orvi

// The "Calibration Standards" page: the open standards, the displayed standard's chromatogram
// with the integration points of every species, the species table and the concentrations.
class StandardsTab : public ProjectTab {
    Q_OBJECT
public:
    // Columns of the species table.
    enum Column {
        ColColour = 0,
        ColIncluded = 1,
        ColName = 2,
        ColStart = 3,
        ColFinish = 4,
        ColRetention = 5,
        ColBaseline = 6,
        ColSignal = 7,
        ColPeakHeight = 8,
        ColPeakArea = 9,
        ColConcentration = 10,
        ColBaselineType = 11,
        ColumnCount = 12
    };

    explicit StandardsTab(TMain& main, QWidget* parent = nullptr);

    void ProjectCleared() override;
    void ProjectLoaded() override;
    void TabShown() override;
    void LimitsChanged() override;
    void AddToolButtons(QToolBar& toolBar) override;

    // Adds standards chosen in the Open Chromatogram dialog.
    void OpenStandardClick();
    void s_SampleListSelectCell(int row);
    // Displays a standard of the project; index -1 for one being added. False when its
    // chromatogram could not be read.
    bool ShowStandard(const QString& file, int index);
    // Integrates every species on a standard as displaying it does, without drawing it: for
    // passes over many standards of which only the last stays displayed.
    bool IntegrateStandard(int index);
    // A click on point i of the displayed chromatogram places an integration point.
    void s_ReadingClick(int i);
    // Integration point d (0 start, 1 finish) of species k was dragged; it settles on the
    // chromatogram point nearest to the dragged time.
    void DragPoint(int k, int d, double draggedTime);
    void s_GridEditChange(int col, int row, const QString& text);
    void s_GridEditingDone(int col, int row);
    void s_GridComboChange(int row, const QString& text);
    void s_GridCheckBoxClick(int row, bool state);
    void s_ConcApplyClick();
    void s_PopPointPopup();
    void s_DeleteSpeciesClick();
    void s_ChangeColourClick();
    void s_BtnRemoveSelectedClick();
    // False (with the error shown) when the chromatogram could not be moved aside.
    bool RemoveStandard(int row);
    // Removes every species: records, series, table rows and what the other pages show of
    // them.
    void RemoveAllSpecies();

    // The displayed standard's points, in file order.
    const std::vector<orvi::ChromatogramPoint>& DisplayedPoints() const { return points_; }

    orvi::StringGrid* s_SampleList;
    orvi::Chart* s_Graph;
    orvi::ChartSeries* s_Reading;
    orvi::StringGrid* s_Grid;
    ChartAxisGroups* s_Axes; // the X Axis and Y Axis groups and the zoom buttons
    QLabel* s_LblMethodGain;
    QLabel* s_LblMethodMode;
    QLabel* s_LblMethodPump1;
    QLabel* s_LblMethodPump2;
    QLineEdit* s_EdConcentration;
    QPushButton* s_ConcApply;
    QPushButton* s_BtnRemoveSelected;
    QToolButton* s_TBtnOpen;
    QToolButton* s_TBtnPoints;
    QMenu* s_PopPoint;
    QAction* s_DeleteSpecies;
    QAction* s_ChangeColour;

private:
    void buildSpeciesTable();
    void setStandardControlsEnabled(bool enabled);
    void clearSpeciesDisplay();
    // Row k + 1 from species k and its result on the displayed standard; placedIndexes: the
    // range integrated was the species' point indexes rather than its times.
    void fillSpeciesRow(int k, bool placedIndexes);
    void fillResultColumns(int k, double firstTime, double lastTime);
    void addSpeciesSeries(int k);
    void showSpeciesPoints(int k);
    // Shows what was last read into read_, which takes the storage of the points shown before.
    void showReadChromatogram();
    void speciesChanged();
    // A standard is displayed (its results are those the table shows)...
    bool displaysStandard() const;
    // ...and its chromatogram holds points to place and integrate on.
    bool hasDisplayedStandard() const;

    MethodLabelSet labels_;
    orvi::ChromatogramData read_; // the chromatogram last read
    std::vector<orvi::ChromatogramPoint> points_;
    bool pointsRise_ = true; // points_ never fall in time: searches may bisect
    std::vector<orvi::ChartSeries*> speciesSeries_; // entry k draws species k
    QString nameBeforeEdit_;                        // of the row being renamed
    int renamingRow_ = -1;
};
