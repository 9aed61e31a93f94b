/*
 * Builds and drives the Analysis page, which holds a list of open sample files, a chart of the
 * displayed sample with one shaded area series per analysed species, and a results grid.
 * ShowSample reads a chromatogram, hands its points to the reading series through the shared
 * points_, and records the sample in the project. AnalyseSample then analyses points_ and fills
 * the area series and the grid rows. Cells are rewritten only when their value differs from the
 * one held in shownRows_. TabShown rebuilds a stale calibration and refits the species before it
 * analyses again. Removing, clearing and loading reset the list, the series, the grid and the
 * labels together.
 */
#include "AnalysisTab.h"

#include "AddChromatograms.h"
#include "Calibration.h"
#include "CalibrationTab.h"
#include "Chart.h"
#include "ChartAxisGroups.h"
#include "ChromatogramList.h"
#include "Dialogs.h"
#include "GridBulkFill.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "SampleAnalysis.h"
#include "StringGrid.h"
#include "TMain.h"
#include "Text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Every number in the grid has three decimals, so 1.5 shows as "1.500" with the locale's
// separator.
QString fixed3(double value) {
    return orvi::formatFixed(value, 3);
}

} // namespace

AnalysisTab::AnalysisTab(TMain& main, QWidget* parent)
    : ProjectTab(main, parent), a_SampleList(new orvi::StringGrid(this)),
      a_Graph(new orvi::Chart(this)), a_Grid(new orvi::StringGrid(this)),
      a_LblMethodGain(new QLabel(QStringLiteral("N/A"), this)),
      a_LblMethodMode(new QLabel(QStringLiteral("N/A"), this)),
      a_LblMethodPump1(new QLabel(QStringLiteral("N/A"), this)),
      a_LblMethodPump2(new QLabel(QStringLiteral("N/A"), this)),
      a_BtnRemoveSelected(new QPushButton(QStringLiteral("Close Selected"), this)),
      a_TBtnAdd(new QToolButton(this)) {
    labels_ = {a_LblMethodGain, a_LblMethodMode, a_LblMethodPump1, a_LblMethodPump2};
    a_SampleList->setObjectName(QStringLiteral("a_SampleList"));
    a_Graph->setObjectName(QStringLiteral("a_Graph"));
    a_Grid->setObjectName(QStringLiteral("a_Grid"));
    a_LblMethodGain->setObjectName(QStringLiteral("a_LblMethodGain"));
    a_LblMethodMode->setObjectName(QStringLiteral("a_LblMethodMode"));
    a_LblMethodPump1->setObjectName(QStringLiteral("a_LblMethodPump1"));
    a_LblMethodPump2->setObjectName(QStringLiteral("a_LblMethodPump2"));
    a_BtnRemoveSelected->setObjectName(QStringLiteral("a_BtnRemoveSelected"));
    a_TBtnAdd->setObjectName(QStringLiteral("a_TBtnAdd"));
    a_TBtnAdd->setText(QStringLiteral("Add Sample"));
    a_TBtnAdd->setToolTip(QStringLiteral("Add a new sample for analysis"));

    setUpChromatogramList(*a_SampleList);
    // The area series later draw slices of this series' points.
    a_Reading = setUpChromatogramChart(*a_Graph);
    a_Axes = new ChartAxisGroups(*a_Graph, QStringLiteral("a_"), this);

    a_Grid->setColumnCount(ColumnCount);
    a_Grid->setFixedRows(1);
    a_Grid->setFixedCols(1);
    a_Grid->setEditable(false);
    // There is one header row plus one row per species, so 5 species give 6 rows.
    a_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
    static const char* const headers[ColumnCount] = {
        "",         "Species", "Start",       "Finish",    "Retention",
        "Baseline", "Signal",  "Peak Height", "Peak Area", "Concentration"};
    for (int col = 0; col < ColumnCount; ++col)
        a_Grid->setCell(col, 0, QString::fromLatin1(headers[col]));
    a_Grid->setColumnWidth(ColColour, 16);
    // This must follow the row count, so that shownRows_ holds one entry per results row.
    forgetShownRows();

    auto* side = new QVBoxLayout;
    side->addWidget(a_SampleList, 1);
    side->addWidget(a_BtnRemoveSelected);
    side->addWidget(labels_.makeGroup(this));
    side->addWidget(a_Axes);
    auto* upper = new QHBoxLayout;
    upper->addLayout(side);
    upper->addWidget(a_Graph, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 3);
    layout->addWidget(a_Grid, 2);

    a_SampleList->OnSelectCell = [this](int, int row) { a_SampleListSelectCell(row); };
    connect(a_BtnRemoveSelected, &QPushButton::clicked, this,
            [this] { a_BtnRemoveSelectedClick(); });
    connect(a_TBtnAdd, &QToolButton::clicked, this, [this] { a_TBtnAddClick(); });
    // The list and the remove button stay disabled until a sample is displayed.
    setSampleControlsEnabled(false);
}

void AnalysisTab::AddToolButtons(QToolBar& toolBar) {
    toolBar.addWidget(a_TBtnAdd);
    a_Axes->AddZoomButtons(toolBar);
}

void AnalysisTab::setSampleControlsEnabled(bool enabled) {
    a_SampleList->setEnabled(enabled);
    a_BtnRemoveSelected->setEnabled(enabled);
}

void AnalysisTab::a_TBtnAddClick() {
    Project& project = main_.project();
    ChromatogramAddition samples;
    samples.Kind = QStringLiteral("samples");
    samples.Open = project.SampleCount;
    samples.Maximum = project.Limits.MaxSamples;
    samples.Folder = SamplesFolder(project);
    // Show runs before Added: ShowSample with -1 fills the slot at SampleCount, and Added then
    // counts that slot in.
    samples.Show = [this](const QString& name) { return ShowSample(name, -1); };
    // The reference to project is used only during the AddChromatograms call below, while samples
    // is alive.
    samples.Added = [this, &project](const QString& name) {
        appendListRow(*a_SampleList, name);
        ++project.SampleCount;
    };
    // The project is marked modified whenever files were tried, even if none was added.
    if (AddChromatograms(main_, samples))
        main_.SetModified(true);
}

void AnalysisTab::a_SampleListSelectCell(int row) {
    // Clicks outside the list or on an empty cell are ignored.
    if (row < 0 || row >= a_SampleList->rowCount() || a_SampleList->cell(0, row).isEmpty())
        return;
    ShowSample(a_SampleList->cell(0, row), row);
}

bool AnalysisTab::ShowSample(const QString& file, int index) {
    Project& project = main_.project();
    // Reselecting the displayed sample reads nothing again. Index -1 always reads.
    if (index != -1 && index == project.CurrentSample)
        return true;
    // On a read failure the project and the chart are left as they were.
    if (!readDisplayedChromatogram(SamplesFolder(project) + file, read_))
        return false;
    a_Graph->setTitle(read_.title);
    auto shown = std::make_shared<std::vector<orvi::ChromatogramPoint>>(std::move(read_.points));
    fillSeries(*a_Reading, shown, read_.risesInTime);
    // The points shown before, which the series has let go of now, leave their storage for the
    // next chromatogram read.
    points_.swap(shown);
    // A count of 1 means only this function still refers to the old points, so their storage can
    // be reused.
    if (shown.use_count() == 1)
        read_.points = std::move(*shown);
    pointsRise_ = read_.risesInTime;
    if (index == -1) {
        // at() throws std::out_of_range when Samples has no slot at SampleCount.
        TSampleRec& sample = project.Samples.at(static_cast<std::size_t>(project.SampleCount));
        sample.FileName = file;
        // The new sample gets one empty result per species.
        sample.Results.assign(project.Species.size(), TSampleResult{});
        project.CurrentSample = project.SampleCount;
    } else {
        project.CurrentSample = index;
    }
    labels_.show(read_);
    AnalyseSample(project.CurrentSample);
    a_Axes->RefreshAutoEdits();
    setSampleControlsEnabled(true);
    return true;
}

void AnalysisTab::removeAreaSeries() {
    matchAreaSeries(0);
}

void AnalysisTab::emptyResultRows() {
    forgetShownRows();
    for (int row = 1; row < a_Grid->rowCount(); ++row)
        a_Grid->clearRow(row);
}

void AnalysisTab::forgetShownRows() {
    // There are rowCount - 1 entries, and none when the grid has no rows.
    shownRows_.assign(static_cast<std::size_t>(std::max(a_Grid->rowCount() - 1, 0)), ShownRow{});
}

void AnalysisTab::clearResultRow(int row) {
    a_Grid->clearRow(row);
    // Results row r uses entry r - 1.
    shownRows_[static_cast<std::size_t>(row - 1)] = ShownRow{};
}

void AnalysisTab::AnalyseSample(int s) {
    Project& project = main_.project();
    // An invalid sample index removes the shading but leaves the grid as it is.
    if (s < 0 || s >= static_cast<int>(project.Samples.size())) {
        removeAreaSeries();
        return;
    }
    // The :: prefix calls the free analysis function, not this member.
    const std::vector<SampleSpeciesAnalysis> analysed =
        ::AnalyseSample(project, s, *points_, pointsRise_);
    // Area series and results rows follow the order of analysed, so row r uses series r - 1.
    matchAreaSeries(analysed.size());
    const GridBulkFill fill(*a_Grid);
    int row = 1;
    for (const SampleSpeciesAnalysis& analysis : analysed) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(analysis.Species)];
        const QColor colour = speciesQColor(species.Colour);
        orvi::ChartSeries* area = areaSeries_[static_cast<std::size_t>(row - 1)];
        // Restyling a series redoes its pens and legend entry; samples mostly keep their species.
        if (area->colour() != colour)
            area->setColour(colour);
        if (area->title() != species.Name)
            area->setTitle(species.Name);
        // Drawn from the reading's own points, whose indexes are those of points_.
        area->showPointsOf(*a_Reading, analysis.First, analysis.Last);

        // Every cell of the row holds this sample's species: nothing of the row before can stay.
        const RowSpecies rowSpecies{species.Name, species.StartTime, species.FinishTime,
                                    species.Colour};
        ShownRow& shown = shownRows_[static_cast<std::size_t>(row - 1)];
        // After forgetShownRows, Species is empty, so all four species cells are written.
        if (shown.Species != rowSpecies) {
            a_Grid->setCellShade(ColColour, row, Qt::white, colour);
            a_Grid->setCell(ColName, row, species.Name);
            a_Grid->setCell(ColStart, row, fixed3(species.StartTime));
            a_Grid->setCell(ColFinish, row, fixed3(species.FinishTime));
            shown.Species = rowSpecies;
        }
        // Member pointers let one loop compare and write all six number columns.
        static constexpr std::pair<int, double TSampleResult::*> resultColumns[] = {
            {ColRetention, &TSampleResult::Retention},
            {ColBaseline, &TSampleResult::Baseline},
            {ColSignal, &TSampleResult::Signal},
            {ColPeakHeight, &TSampleResult::PeakHeight},
            {ColPeakArea, &TSampleResult::PeakArea},
            {ColConcentration, &TSampleResult::Concentration}};
        const TSampleResult& result = analysis.Result;
        for (const auto& [col, field] : resultColumns)
            if (!shown.Result || (*shown.Result).*field != result.*field)
                a_Grid->setCell(col, row, fixed3(result.*field));
        shown.Result = result;
        ++row;
    }
    // Rows of species analysed before and left out now would read as results of this sample.
    for (; row < a_Grid->rowCount(); ++row)
        clearResultRow(row);
    // The chart is replotted once, after all the series have been changed.
    a_Graph->replot();
}

void AnalysisTab::matchAreaSeries(std::size_t count) {
    // The shaded series of the last analysis are refilled rather than made anew: the chart
    // lays out its legend again for every series added or removed.
    while (areaSeries_.size() > count) {
        a_Graph->removeSeries(areaSeries_.back());
        areaSeries_.pop_back();
    }
    while (areaSeries_.size() < count) {
        orvi::ChartSeries* area = a_Graph->addSeries(orvi::SeriesKind::Area);
        area->setTransparency(50);
        areaSeries_.push_back(area);
    }
}

void AnalysisTab::TabShown() {
    Project& project = main_.project();
    if (project.CurrentSample >= 0 && project.CurrentSample < a_SampleList->rowCount())
        selectListRow(*a_SampleList, project.CurrentSample);
    // The results are emptied first, so the early return below leaves no stale rows.
    emptyResultRows();
    // Fewer than two standards, or no species, leaves nothing to analyse.
    if (project.StandardCount < 2 || project.SpeciesCount == 0) {
        removeAreaSeries();
        return;
    }
    // Standards other than the displayed one hold results of the integration times before the
    // last change until the calibration is rebuilt.
    if (project.CalibrationStale)
        if (CalibrationTab* calibration = CalibrationTabOf(main_))
            calibration->RefreshCalibration();
    // Only complete species get a calibration line.
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k)
        if (project.Species[static_cast<std::size_t>(k)].Complete)
            FitCalibration(project, k);
    if (project.SampleCount == 0)
        return;
    // The row is clamped into the open samples: a current row of -1 gives 0, and 5 with 3 samples
    // gives 2.
    AnalyseSample(std::clamp(a_SampleList->currentRow(), 0, project.SampleCount - 1));
}

void AnalysisTab::a_BtnRemoveSelectedClick() {
    Project& project = main_.project();
    if (project.SampleCount == 0) {
        orvi::showError(QStringLiteral("There are no samples to remove."));
        return;
    }
    // Removing the last sample leaves no peaks to shade.
    if (project.SampleCount == 1)
        removeAreaSeries();
    if (RemoveSample(std::clamp(a_SampleList->currentRow(), 0, project.SampleCount - 1)))
        main_.SetModified(true);
}

bool AnalysisTab::RemoveSample(int row) {
    Project& project = main_.project();
    if (row < 0 || row >= project.SampleCount)
        return false;
    const QString name = project.Samples[static_cast<std::size_t>(row)].FileName;
    // If the file cannot be moved, the project, the list and the chart stay untouched.
    if (!MoveToWorkingCopy(SamplesFolder(project), name, false)) {
        orvi::showError(QStringLiteral("Could not remove this sample."));
        return false;
    }
    project.RemoveSampleEntry(row);
    a_Reading->clear();
    // The reading was cleared first, so the shared points are no longer in use by the series.
    points_->clear(); // the series has let go of them
    a_SampleList->removeRow(row);
    emptyResultRows();
    if (project.SampleCount > 0) {
        // The row selectListRow returns for the removed position is displayed next.
        a_SampleListSelectCell(selectListRow(*a_SampleList, row));
        return true;
    }
    // With no samples left, the page returns to its empty state.
    removeAreaSeries();
    setSampleControlsEnabled(false);
    labels_.setAll(QString());
    a_Graph->setTitle(QString());
    return true;
}

void AnalysisTab::ClearResults() {
    removeAreaSeries();
    emptyResultRows();
}

void AnalysisTab::ProjectCleared() {
    removeAreaSeries();
    a_Reading->clear();
    points_->clear(); // the series has let go of them
    // Every sample row goes, and the grid is sized again for the current species.
    a_SampleList->setRowCount(0);
    a_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
    emptyResultRows();
    labels_.setAll(QStringLiteral("N/A"));
    a_Graph->setTitle(QString());
    setSampleControlsEnabled(false);
}

void AnalysisTab::ProjectLoaded() {
    Project& project = main_.project();
    // One list row per open sample, showing its file name.
    a_SampleList->setRowCount(project.SampleCount);
    for (int i = 0; i < project.SampleCount; ++i)
        a_SampleList->setCell(0, i, project.Samples[static_cast<std::size_t>(i)].FileName);
    if (project.SampleCount == 0)
        return;
    // Displayed on first showing: the loaded project names sample 0 as current already.
    const int first = 0;
    // Resetting this keeps ShowSample's check for the current sample from skipping the read of
    // sample 0.
    project.CurrentSample = -1;
    selectListRow(*a_SampleList, first);
    ShowSample(project.Samples[first].FileName, first);
}

void AnalysisTab::LimitsChanged() {
    // The species count may have changed, so all rows are rewritten on the next analysis.
    a_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
    forgetShownRows();
}
