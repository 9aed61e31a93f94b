#pragma once

#include "ChromatogramFile.h"
#include "DisplayedChromatogram.h"
#include "ProjectModel.h"
#include "ProjectTab.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class ChartAxisGroups;

namespace orvi {
class Chart;
class ChartSeries;
class StringGrid;
} // namespace orvi

// The "Analysis" page: the open samples, the displayed sample with the peak of every included
// species shaded, and the species' concentrations read off their calibration lines.
class AnalysisTab : public ProjectTab {
    Q_OBJECT
public:
    // Columns of the results table.
    enum Column {
        ColColour = 0,
        ColName = 1,
        ColStart = 2,
        ColFinish = 3,
        ColRetention = 4,
        ColBaseline = 5,
        ColSignal = 6,
        ColPeakHeight = 7,
        ColPeakArea = 8,
        ColConcentration = 9,
        ColumnCount = 10
    };

    explicit AnalysisTab(TMain& main, QWidget* parent = nullptr);

    void ProjectCleared() override;
    void ProjectLoaded() override;
    // The analysis refresh: fits every species again and analyses the selected sample.
    void TabShown() override;
    void LimitsChanged() override;
    void AddToolButtons(QToolBar& toolBar) override;

    void a_TBtnAddClick();
    void a_SampleListSelectCell(int row);
    // Displays a sample of the project; index -1 for one being added. False when its
    // chromatogram could not be read.
    bool ShowSample(const QString& file, int index);
    void AnalyseSample(int s);
    void a_BtnRemoveSelectedClick();
    bool RemoveSample(int row);
    // The species are gone: no results rows and no shaded peaks.
    void ClearResults();

    // The displayed sample's points, in file order.
    const std::vector<orvi::ChromatogramPoint>& DisplayedPoints() const { return *points_; }

    orvi::StringGrid* a_SampleList;
    orvi::Chart* a_Graph;
    orvi::ChartSeries* a_Reading;
    orvi::StringGrid* a_Grid;
    ChartAxisGroups* a_Axes; // the X Axis and Y Axis groups and the zoom buttons
    QLabel* a_LblMethodGain;
    QLabel* a_LblMethodMode;
    QLabel* a_LblMethodPump1;
    QLabel* a_LblMethodPump2;
    QPushButton* a_BtnRemoveSelected;
    QToolButton* a_TBtnAdd;

private:
    void removeAreaSeries();
    // One shaded series for each of `count` analysed species, in results order.
    void matchAreaSeries(std::size_t count);
    void emptyResultRows();
    void clearResultRow(int row);
    // The next analysis writes every cell of the results rows.
    void forgetShownRows();
    void setSampleControlsEnabled(bool enabled);

    // What a results row shows: of its species, which is the same for every sample, and the
    // numbers of the last sample. A cell is written only when what it shows changes (most
    // samples share a retention time, and a species without a calibration shows 0).
    struct RowSpecies {
        QString Name;
        double StartTime = 0;
        double FinishTime = 0;
        std::uint32_t Colour = 0;

        bool operator==(const RowSpecies&) const = default;
    };
    struct ShownRow {
        std::optional<RowSpecies> Species;
        std::optional<TSampleResult> Result;
    };

    MethodLabelSet labels_;
    orvi::ChromatogramData read_; // the chromatogram last read
    // Shared with the reading series until it copies them in: unchanged while shared.
    std::shared_ptr<std::vector<orvi::ChromatogramPoint>> points_ =
        std::make_shared<std::vector<orvi::ChromatogramPoint>>();
    bool pointsRise_ = true; // points_ never fall in time: searches may bisect
    std::vector<orvi::ChartSeries*> areaSeries_;
    std::vector<ShownRow> shownRows_; // entry r - 1 for results row r
};
