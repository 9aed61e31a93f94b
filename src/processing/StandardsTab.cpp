/*
 * Implements the standards tab. It keeps a list of standard chromatograms, a chart of the
 * displayed one and a table with one row per species. Clicking a chromatogram point places a
 * species' start and then its finish, and dragging moves them. Table edits set the name,
 * concentration and baseline type, and the checkbox includes the species. The tab's state is
 * shared through the project: CurrentStandard chooses whose Results fill the table, and species k
 * has series speciesSeries_[k] and table row k + 1. Every change to species or standards marks the
 * calibration stale and the project modified.
 */
#include "StandardsTab.h"

#include "AddChromatograms.h"
#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "Chart.h"
#include "ChartAxisGroups.h"
#include "ChromatogramList.h"
#include "Dialogs.h"
#include "Integration.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "StringGrid.h"
#include "TMain.h"
#include "Text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Whether another species or one of the fixed baseline types already goes by `name`.
bool nameTaken(const Project& project, int k, const QString& name) {
    // The Baseline Type column holds either a fixed type or another species' name, so a species
    // named like a fixed type could not be told apart from it.
    for (const QString& fixed : {BaselineAverage, BaselineStartPoint, BaselineFinishPoint})
        if (name == fixed)
            return true;
    // Scans the whole Species array but counts only started species. Species k itself is skipped,
    // so a species keeping its own name is no clash.
    for (int other = 0; other < static_cast<int>(project.Species.size()); ++other) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(other)];
        if (other != k && species.Started && species.Name == name)
            return true;
    }
    return false;
}

const QString LimitAdvice = QStringLiteral("\rYou can change the maximum amount in the Settings.");
const QString NotApplicable = QStringLiteral("N/A");
constexpr int ResultDecimals = 3;

QString fixed3(double value) {
    return orvi::formatFixed(value, ResultDecimals);
}

// The chromatogram point nearest in time to a dragged integration point: where the nearest
// point tool over the chromatogram stands while the mouse drags sideways.
int nearestPointByTime(const std::vector<orvi::ChromatogramPoint>& points, double time) {
    // A best of -1 means nothing has been measured yet, so the first point is always taken. On
    // ties the earlier index wins, and with no points the result is 0. Example: x = 1.0, 1.5, 2.0
    // and time 1.7 give distances 0.7, 0.2 and 0.3, so the result is 1.
    int nearest = 0;
    double best = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double distance = std::abs(points[i].x - time);
        if (best < 0 || distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace

// All widgets are created with this tab as their Qt parent, so they live as long as the tab does.
StandardsTab::StandardsTab(TMain& main, QWidget* parent)
    : ProjectTab(main, parent), s_SampleList(new orvi::StringGrid(this)),
      s_Graph(new orvi::Chart(this)), s_Grid(new orvi::StringGrid(this)),
      s_LblMethodGain(new QLabel(NotApplicable, this)),
      s_LblMethodMode(new QLabel(NotApplicable, this)),
      s_LblMethodPump1(new QLabel(NotApplicable, this)),
      s_LblMethodPump2(new QLabel(NotApplicable, this)), s_EdConcentration(new QLineEdit(this)),
      s_ConcApply(new QPushButton(QStringLiteral("Apply to All"), this)),
      s_BtnRemoveSelected(new QPushButton(QStringLiteral("Remove Selected"), this)),
      s_TBtnOpen(new QToolButton(this)), s_TBtnPoints(new QToolButton(this)),
      s_PopPoint(new QMenu(this)) {
    // The four method labels are shown together as one group and filled from each chromatogram
    // read (labels_.show).
    labels_ = {s_LblMethodGain, s_LblMethodMode, s_LblMethodPump1, s_LblMethodPump2};
    s_SampleList->setObjectName(QStringLiteral("s_SampleList"));
    s_Graph->setObjectName(QStringLiteral("s_Graph"));
    s_Grid->setObjectName(QStringLiteral("s_Grid"));
    s_LblMethodGain->setObjectName(QStringLiteral("s_LblMethodGain"));
    s_LblMethodMode->setObjectName(QStringLiteral("s_LblMethodMode"));
    s_LblMethodPump1->setObjectName(QStringLiteral("s_LblMethodPump1"));
    s_LblMethodPump2->setObjectName(QStringLiteral("s_LblMethodPump2"));
    s_EdConcentration->setObjectName(QStringLiteral("s_EdConcentration"));
    s_ConcApply->setObjectName(QStringLiteral("s_ConcApply"));
    s_ConcApply->setToolTip(QStringLiteral("Set the concentration of the current standard"));
    s_BtnRemoveSelected->setObjectName(QStringLiteral("s_BtnRemoveSelected"));
    s_TBtnOpen->setObjectName(QStringLiteral("s_TBtnOpen"));
    s_TBtnOpen->setText(QStringLiteral("Add Standard"));
    s_TBtnOpen->setToolTip(QStringLiteral("Add a new standard to the calibration"));
    s_TBtnPoints->setObjectName(QStringLiteral("s_TBtnPoints"));
    s_TBtnPoints->setText(QStringLiteral("Modify species"));
    s_TBtnPoints->setPopupMode(QToolButton::InstantPopup);
    s_TBtnPoints->setMenu(s_PopPoint);
    s_PopPoint->setObjectName(QStringLiteral("s_PopPoint"));
    s_DeleteSpecies = s_PopPoint->addAction(QStringLiteral("Delete Species"));
    s_DeleteSpecies->setObjectName(QStringLiteral("s_DeleteSpecies"));
    s_ChangeColour = s_PopPoint->addAction(QStringLiteral("Change Colour"));
    s_ChangeColour->setObjectName(QStringLiteral("s_ChangeColour"));

    setUpChromatogramList(*s_SampleList);
    // s_Reading is the chromatogram's own series. Clicks on it place integration points, while the
    // species series are added to the same chart later.
    s_Reading = setUpChromatogramChart(*s_Graph);
    s_Reading->setCursor(Qt::CrossCursor);
    s_Axes = new ChartAxisGroups(*s_Graph, QStringLiteral("s_"), this);
    buildSpeciesTable();

    auto* concentration = new QHBoxLayout;
    concentration->addWidget(new QLabel(QStringLiteral("Concentration:"), this));
    concentration->addWidget(s_EdConcentration);
    concentration->addWidget(s_ConcApply);
    auto* side = new QVBoxLayout;
    side->addWidget(s_SampleList, 1);
    side->addWidget(s_BtnRemoveSelected);
    side->addWidget(labels_.makeGroup(this));
    side->addLayout(concentration);
    side->addWidget(s_Axes);
    auto* upper = new QHBoxLayout;
    upper->addLayout(side);
    upper->addWidget(s_Graph, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 3);
    layout->addWidget(s_Grid, 2);

    s_SampleList->OnSelectCell = [this](int, int row) { s_SampleListSelectCell(row); };
    s_Graph->OnClickSeries = [this](orvi::ChartSeries& series, int index, Qt::MouseButton button,
                                    QPoint) {
        // Only left clicks that hit a point of the chromatogram series place integration points.
        // Clicks on species series or on empty chart space (index < 0) are ignored.
        if (&series == s_Reading && button == Qt::LeftButton && index >= 0)
            s_ReadingClick(index);
    };
    s_Graph->OnDragPoint = [this](orvi::ChartSeries& series, int index, double newX) {
        // The dragged series is mapped back to its species by its position in speciesSeries_,
        // which stays in species order. Drags on any other series are ignored.
        const auto found = std::find(speciesSeries_.begin(), speciesSeries_.end(), &series);
        if (found != speciesSeries_.end())
            DragPoint(static_cast<int>(found - speciesSeries_.begin()), index, newX);
    };
    connect(s_ConcApply, &QPushButton::clicked, this, [this] { s_ConcApplyClick(); });
    connect(s_BtnRemoveSelected, &QPushButton::clicked, this,
            [this] { s_BtnRemoveSelectedClick(); });
    connect(s_TBtnOpen, &QToolButton::clicked, this, [this] { OpenStandardClick(); });
    connect(s_PopPoint, &QMenu::aboutToShow, this, [this] { s_PopPointPopup(); });
    connect(s_DeleteSpecies, &QAction::triggered, this, [this] { s_DeleteSpeciesClick(); });
    connect(s_ChangeColour, &QAction::triggered, this, [this] { s_ChangeColourClick(); });
    // A right click on the table opens the same menu as the Modify species button, and aboutToShow
    // enables its actions before it appears.
    s_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(s_Grid, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { s_PopPoint->popup(s_Grid->viewport()->mapToGlobal(pos)); });

    // Standard controls stay disabled until a standard is shown or a project with a current
    // standard is loaded.
    setStandardControlsEnabled(false);
    s_TBtnPoints->setEnabled(false);
}

void StandardsTab::buildSpeciesTable() {
    s_Grid->setColumnCount(ColumnCount);
    s_Grid->setFixedRows(1);
    s_Grid->setFixedCols(1);
    static const char* const headers[ColumnCount] = {
        "",         "",       "Species",     "Start",     "Finish",        "Retention",
        "Baseline", "Signal", "Peak Height", "Peak Area", "Concentration", "Baseline Type"};
    // Row 0 holds the headers and row k + 1 belongs to species k. The row count follows the
    // capacity of the Species array, not SpeciesCount, so rows exist even for species not yet
    // placed.
    s_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
    for (int col = 0; col < ColumnCount; ++col)
        s_Grid->setCell(col, 0, QString::fromLatin1(headers[col]));
    s_Grid->setColumnWidth(ColColour, 16);
    s_Grid->setColumnWidth(ColIncluded, 24);
    s_Grid->setColumnEditor(ColConcentration, orvi::CellEditor::Float);
    s_Grid->setColumnEditor(ColBaselineType, orvi::CellEditor::ComboList);
    // Only name, concentration and baseline type are editable, and only in rows of counted
    // species. A species whose finish is not yet placed cannot be edited here.
    s_Grid->OnCanEditCell = [this](int col, int row) {
        return row >= 1 && row <= main_.project().SpeciesCount &&
               (col == ColName || col == ColConcentration || col == ColBaselineType);
    };
    s_Grid->OnGetEditorItems = [this](int, int, QStringList& items) {
        items = main_.project().BaselineTypes();
    };
    s_Grid->OnEditChange = [this](int col, int row, const QString& text) {
        s_GridEditChange(col, row, text);
    };
    s_Grid->OnEditingDone = [this](int col, int row) { s_GridEditingDone(col, row); };
    s_Grid->OnComboChange = [this](int, int row, int, const QString& text) {
        s_GridComboChange(row, text);
    };
    // The table reports every checkbox click, but only the Included column changes a species.
    s_Grid->OnCheckBoxClick = [this](int col, int row, bool state) {
        if (col == ColIncluded)
            s_GridCheckBoxClick(row, state);
    };
}

void StandardsTab::AddToolButtons(QToolBar& toolBar) {
    toolBar.addWidget(s_TBtnOpen);
    toolBar.addWidget(s_TBtnPoints);
    s_Axes->AddZoomButtons(toolBar);
}

bool StandardsTab::displaysStandard() const {
    const Project& project = main_.project();
    // A standard being added is displayed before it is counted.
    return project.CurrentStandard >= 0 && project.CurrentStandard <= project.StandardCount &&
           project.CurrentStandard < static_cast<int>(project.Standards.size());
}

bool StandardsTab::hasDisplayedStandard() const {
    // Points can be placed or dragged only when the displayed chromatogram has at least one point.
    return displaysStandard() && !points_.empty();
}

void StandardsTab::setStandardControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{s_SampleList, s_BtnRemoveSelected,
                                                            s_EdConcentration, s_ConcApply})
        control->setEnabled(enabled);
}

// ---- standards ----

void StandardsTab::OpenStandardClick() {
    Project& project = main_.project();
    ChromatogramAddition standards;
    // Show runs with index -1, so the new standard fills slot StandardCount. Added then lists it
    // and counts it, which makes that slot an ordinary standard.
    standards.Kind = QStringLiteral("standards");
    standards.Open = project.StandardCount;
    standards.Maximum = project.Limits.MaxStandards;
    standards.Folder = StandardsFolder(project);
    standards.Show = [this](const QString& name) { return ShowStandard(name, -1); };
    standards.Added = [this, &project](const QString& name) {
        appendListRow(*s_SampleList, name);
        ++project.StandardCount;
    };
    // When nothing is added, the calibration and the modified flag are left alone.
    if (!AddChromatograms(main_, standards))
        return;
    project.CalibrationStale = true;
    main_.SetModified(true);
}

void StandardsTab::s_SampleListSelectCell(int row) {
    // Rows out of range or with an empty file name are not standards and are ignored.
    if (row < 0 || row >= s_SampleList->rowCount() || s_SampleList->cell(0, row).isEmpty())
        return;
    ShowStandard(s_SampleList->cell(0, row), row);
}

void StandardsTab::showReadChromatogram() {
    s_Graph->setTitle(read_.title);
    // fillSeries must run before the swap, because it reads read_.points. After the swap points_
    // holds the new chromatogram without a copy, and read_ keeps the previous points as scratch.
    fillSeries(*s_Reading, read_.points, read_.risesInTime);
    points_.swap(read_.points);
    pointsRise_ = read_.risesInTime;
    labels_.show(read_);
    s_Axes->RefreshAutoEdits();
    s_Graph->replot();
}

bool StandardsTab::ShowStandard(const QString& file, int index) {
    Project& project = main_.project();
    // Reselecting the standard already current neither rereads nor reintegrates it.
    if (index != -1 && index == project.CurrentStandard)
        return true;
    // A failed read leaves CurrentStandard and the display as they were.
    if (!readDisplayedChromatogram(StandardsFolder(project) + file, read_))
        return false;
    if (index == -1) {
        // at() throws if StandardCount is past the end of Standards. The slot's results start at
        // zero, one per species slot, so every species index has an entry.
        TStandardRec& standard =
            project.Standards.at(static_cast<std::size_t>(project.StandardCount));
        standard.FileName = file;
        standard.Results.assign(project.Species.size(), TStandardResult{});
        project.CurrentStandard = project.StandardCount;
    } else {
        project.CurrentStandard = index;
    }
    s_EdConcentration->clear();
    showReadChromatogram();
    setStandardControlsEnabled(true);
    if (project.SpeciesCount > 0) {
        // The species are integrated on this standard and their rows refilled with placedIndexes
        // false. Their stored times are then mapped onto this chromatogram's points, because the
        // indexes came from another standard.
        ShowStandardSpecies(project, project.CurrentStandard, points_, pointsRise_);
        for (int k = 0; k < static_cast<int>(speciesSeries_.size()); ++k)
            fillSpeciesRow(k, false);
    }
    return true;
}

// Integrates every species on the standard at index without changing the chart, points_ or the
// list. The chromatogram read stays in read_, but CurrentStandard becomes index.
bool StandardsTab::IntegrateStandard(int index) {
    Project& project = main_.project();
    if (index < 0 || index >= project.StandardCount)
        return false;
    if (!readDisplayedChromatogram(StandardsFolder(project) +
                                       project.Standards[static_cast<std::size_t>(index)].FileName,
                                   read_))
        return false;
    project.CurrentStandard = index;
    ShowStandardSpecies(project, index, read_.points, read_.risesInTime);
    return true;
}

void StandardsTab::s_BtnRemoveSelectedClick() {
    Project& project = main_.project();
    if (project.StandardCount == 0)
        return;
    // With no list selection (currentRow -1) the first standard is removed.
    const int row = std::clamp(s_SampleList->currentRow(), 0, project.StandardCount - 1);
    // With one standard left and a completed species on it, removing the standard also removes all
    // species, so the user must confirm. The species are cleared only after the removal succeeds.
    if (project.StandardCount == 1 && !project.Species.empty() && project.Species[0].Complete) {
        const orvi::ModalResult answer = orvi::showWarning(
            QStringLiteral("Removing this standard will result in the species set being removed "
                           "also.\rDo you wish to continue with the removal?"),
            orvi::mbYes | orvi::mbNo);
        if (answer != orvi::ModalResult::Yes)
            return;
        // The species go only with the standard they were defined on.
        if (!RemoveStandard(row))
            return;
        RemoveAllSpecies();
    } else if (!RemoveStandard(row)) {
        return;
    }
    project.CalibrationStale = true;
    main_.SetModified(true);
}

bool StandardsTab::RemoveStandard(int row) {
    Project& project = main_.project();
    if (row < 0 || row >= project.StandardCount)
        return false;
    const QString name = project.Standards[static_cast<std::size_t>(row)].FileName;
    // The file is moved away first. If that fails, the project entry, list and chart stay as they
    // were.
    if (!MoveToWorkingCopy(StandardsFolder(project), name, true)) {
        orvi::showError(QStringLiteral("Could not remove this standard."));
        return false;
    }
    project.RemoveStandardEntry(row);
    s_Reading->clear();
    points_.clear();
    s_SampleList->removeRow(row);
    if (project.StandardCount > 0) {
        // selectListRow returns the row it selects, which is then shown as the current standard.
        // After the last standard goes, the controls are disabled and cleared instead.
        s_SampleListSelectCell(selectListRow(*s_SampleList, row));
        return true;
    }
    setStandardControlsEnabled(false);
    s_EdConcentration->clear();
    labels_.setAll(QString());
    s_Graph->setTitle(QString());
    return true;
}

// ---- integration points ----

void StandardsTab::s_ReadingClick(int i) {
    Project& project = main_.project();
    if (!hasDisplayedStandard())
        return;
    // The species being built sits at index SpeciesCount in both branches, so the limit is checked
    // before its first or second point is placed.
    const int k = project.SpeciesCount;
    if (k >= project.Limits.MaxSpecies) {
        orvi::showError(QStringLiteral("Unable to create any more species because the maximum "
                                       "number have been created.") +
                        LimitAdvice);
        return;
    }
    const PointPlacement placed =
        PlaceIntegrationPoint(project, project.CurrentStandard, i, points_);
    if (placed == PointPlacement::Refused)
        return;
    const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    // On the first point, a one-point series is added and the row gets its colour, included check,
    // name, start time and a zero concentration. On the second point, the finish is appended and
    // the row is filled from the placed indexes.
    if (placed == PointPlacement::Started) {
        addSpeciesSeries(k);
        const int row = k + 1;
        s_Grid->clearRow(row);
        s_Grid->setCellShade(ColColour, row, Qt::white, speciesQColor(species.Colour));
        s_Grid->addCheckBox(ColIncluded, row, true);
        s_Grid->setCell(ColName, row, species.Name);
        s_Grid->setCell(ColStart, row, fixed3(species.StartTime));
        s_Grid->setCell(ColConcentration, row, QStringLiteral("0"));
    } else {
        speciesSeries_[static_cast<std::size_t>(k)]->add(species.FinishTime, species.FinishSignal);
        fillSpeciesRow(k, true);
    }
    s_TBtnPoints->setEnabled(true);
    speciesChanged();
}

void StandardsTab::addSpeciesSeries(int k) {
    const TSpeciesRec& species = main_.project().Species[static_cast<std::size_t>(k)];
    orvi::ChartSeries* series = s_Graph->addSeries(orvi::SeriesKind::Line);
    // The series must not be re-sorted by x, so point 0 stays the start and point 1 the finish
    // even when dragged past each other.
    series->setXOrdered(false); // point 0 stays the start point wherever it is dragged
    series->setColour(speciesQColor(species.Colour));
    series->setTitle(species.Name);
    series->setPointSize(2);
    series->setCursor(Qt::PointingHandCursor);
    series->setDragHorizontal(true);
    // The tag mirrors the species index. s_DeleteSpeciesClick renumbers the tags when a species
    // leaves.
    series->setTag(k);
    series->add(species.StartTime, species.StartSignal);
    if (species.Complete)
        series->add(species.FinishTime, species.FinishSignal);
    // Appending keeps speciesSeries_[k] parallel to Species only if this is called in species
    // order with no gaps.
    speciesSeries_.push_back(series);
}

// Copies the stored start and finish onto the series after they snap to chromatogram points. A
// one-point series gets only the start.
void StandardsTab::showSpeciesPoints(int k) {
    const TSpeciesRec& species = main_.project().Species[static_cast<std::size_t>(k)];
    orvi::ChartSeries* series = speciesSeries_[static_cast<std::size_t>(k)];
    if (series->count() > 0) {
        series->setX(0, species.StartTime);
        series->setY(0, species.StartSignal);
    }
    if (series->count() > 1) {
        series->setX(1, species.FinishTime);
        series->setY(1, species.FinishSignal);
    }
}

void StandardsTab::DragPoint(int k, int d, double draggedTime) {
    Project& project = main_.project();
    if (!hasDisplayedStandard() || k >= static_cast<int>(speciesSeries_.size()))
        return;
    // The drag position is snapped to the chromatogram point nearest in time. d is the dragged
    // series point: 0 is the start and 1 is the finish.
    const int j = nearestPointByTime(points_, draggedTime);
    DragIntegrationPoint(project, project.CurrentStandard, k, d, j, points_);
    showSpeciesPoints(k);
    const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    if (species.Complete)
        fillSpeciesRow(k, true);
    else
        s_Grid->setCell(ColStart, k + 1, fixed3(species.StartTime));
    // Species that borrow k's baseline change with it, so their rows are recomputed too.
    for (int other = 0; other < project.SpeciesCount; ++other)
        if (BorrowsBaselineFrom(project, other, k))
            fillSpeciesRow(other, true);
    speciesChanged();
}

void StandardsTab::fillResultColumns(int k, double firstTime, double lastTime) {
    const Project& project = main_.project();
    const int row = k + 1;
    const TStandardResult& result =
        project.Standards[static_cast<std::size_t>(project.CurrentStandard)]
            .Results[static_cast<std::size_t>(k)];
    // The shown times are those of the chromatogram points bounding the integration. The other
    // columns come from the current standard's results, all with three decimals.
    s_Grid->setCell(ColStart, row, fixed3(firstTime));
    s_Grid->setCell(ColFinish, row, fixed3(lastTime));
    s_Grid->setCell(ColRetention, row, fixed3(result.Retention));
    s_Grid->setCell(ColBaseline, row, fixed3(result.Baseline));
    s_Grid->setCell(ColSignal, row, fixed3(result.Signal));
    s_Grid->setCell(ColPeakHeight, row, fixed3(result.PeakHeight));
    s_Grid->setCell(ColPeakArea, row, fixed3(result.PeakArea));
}

void StandardsTab::fillSpeciesRow(int k, bool placedIndexes) {
    const Project& project = main_.project();
    const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    const int row = k + 1;
    // Rows of unstarted species, or shown with no standard, are left untouched.
    if (!species.Started || !displaysStandard())
        return;
    const TStandardResult& result =
        project.Standards[static_cast<std::size_t>(project.CurrentStandard)]
            .Results[static_cast<std::size_t>(k)];
    // The concentration belongs to the standard, not to the chromatogram, so it is shown even when
    // the chromatogram has no points.
    s_Grid->setCell(ColConcentration, row, orvi::formatFloat(result.Concentration));
    // A chromatogram without points has nothing to integrate nor to put the points on.
    orvi::ChartSeries* series = speciesSeries_[static_cast<std::size_t>(k)];
    series->setVisible(!points_.empty());
    if (points_.empty()) {
        for (int col = ColStart; col <= ColPeakArea; ++col)
            s_Grid->setCell(col, row, QString());
        return;
    }
    showSpeciesPoints(k);
    if (!species.Complete) {
        s_Grid->setCell(ColStart, row, fixed3(species.StartTime));
        return;
    }
    // The integrated range: the species' own point indexes after placing, dragging or
    // choosing a baseline; the last points not later than its times after a change of standard.
    const int size = static_cast<int>(points_.size());
    // Example: with 100 points and a stored StartIndex of 120, the clamp gives 99, so indexing
    // points_ stays in range.
    const int first = placedIndexes
                          ? std::clamp(species.StartIndex, 0, size - 1)
                          : LastPointNotLaterThan(points_, species.StartTime, pointsRise_);
    const int last = placedIndexes
                         ? std::clamp(species.FinishIndex, 0, size - 1)
                         : LastPointNotLaterThan(points_, species.FinishTime, pointsRise_);
    fillResultColumns(k, points_[static_cast<std::size_t>(first)].x,
                      points_[static_cast<std::size_t>(last)].x);
    s_Grid->setCell(ColBaselineType, row, species.BaselineType);
}

void StandardsTab::speciesChanged() {
    main_.project().CalibrationStale = true;
    main_.SetModified(true);
}

// ---- species table ----

void StandardsTab::s_GridEditChange(int col, int row, const QString& text) {
    Project& project = main_.project();
    const int k = row - 1;
    if (k < 0 || k >= project.SpeciesCount)
        return;
    TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    if (col == ColName) {
        // The name before the first keystroke of this edit is kept, so s_GridEditingDone can
        // restore it or pass it to species that borrowed under it.
        if (renamingRow_ != row) {
            renamingRow_ = row;
            nameBeforeEdit_ = species.Name;
        }
        species.Name = text;
        // The name and the series title follow each keystroke. Checks for empty or duplicate names
        // wait until editing is done.
        speciesSeries_[static_cast<std::size_t>(k)]->setTitle(text);
    } else if (col == ColConcentration && !text.isEmpty() && project.CurrentStandard >= 0) {
        // Text on its way to a number ("-", "1.") leaves the value as it was.
        double value = 0;
        if (orvi::parseLocaleFloat(text, value))
            project.Standards[static_cast<std::size_t>(project.CurrentStandard)]
                .Results[static_cast<std::size_t>(k)]
                .Concentration = value;
    }
}

void StandardsTab::s_GridEditingDone(int col, int row) {
    Project& project = main_.project();
    const int k = row - 1;
    if (k < 0 || k >= project.SpeciesCount)
        return;
    if (col == ColName && renamingRow_ == row) {
        renamingRow_ = -1;
        TSpeciesRec& renamed = project.Species[static_cast<std::size_t>(k)];
        // Results and borrowed baselines go by the name (the project files too), and an empty
        // one ends the re-integration pass over the table: such a name goes back to the old one.
        const bool empty = renamed.Name.trimmed().isEmpty();
        // An empty or duplicate name is rolled back in the record, the cell and the series title.
        // Only a duplicate is reported.
        if (empty || nameTaken(project, k, renamed.Name)) {
            if (!empty)
                orvi::showError(QStringLiteral("The name \"") + renamed.Name +
                                QStringLiteral("\" is already in use.\rPlease enter another "
                                               "species name."));
            renamed.Name = nameBeforeEdit_;
            s_Grid->setCell(ColName, row, renamed.Name);
            speciesSeries_[static_cast<std::size_t>(k)]->setTitle(renamed.Name);
            return;
        }
        const QString newName = renamed.Name;
        // Species that borrowed the baseline under the old name keep borrowing it.
        for (int other = 0; other < static_cast<int>(project.Species.size()); ++other) {
            TSpeciesRec& species = project.Species[static_cast<std::size_t>(other)];
            // An empty name, other than the one being renamed, ends the scan as the first unused
            // species slot.
            if (species.Name.isEmpty() && other != k)
                break;
            if (species.BaselineType == nameBeforeEdit_ && other != k) {
                species.BaselineType = newName;
                s_Grid->setCell(ColBaselineType, other + 1, newName);
            }
        }
    } else if (col == ColConcentration && project.CurrentStandard >= 0) {
        // Whatever stays in the cell is the stored value.
        s_Grid->setCell(
            ColConcentration, row,
            orvi::formatFloat(project.Standards[static_cast<std::size_t>(project.CurrentStandard)]
                                  .Results[static_cast<std::size_t>(k)]
                                  .Concentration));
    }
    // Baseline type and the included check mark their changes in their own handlers.
    if (col == ColName || col == ColConcentration)
        speciesChanged();
}

void StandardsTab::s_GridComboChange(int row, const QString& text) {
    Project& project = main_.project();
    const int k = row - 1;
    if (k < 0 || k >= project.SpeciesCount || !hasDisplayedStandard())
        return;
    // A refusal comes back as message text, empty on success. Every row is refilled before the
    // message appears, because the choice can change other species' results too.
    const QString refusal = ChooseBaselineType(project, project.CurrentStandard, k, text, points_);
    for (int other = 0; other < project.SpeciesCount; ++other)
        fillSpeciesRow(other, true);
    speciesChanged();
    if (!refusal.isEmpty())
        orvi::showError(refusal);
}

void StandardsTab::s_GridCheckBoxClick(int row, bool state) {
    Project& project = main_.project();
    const int k = row - 1;
    if (k < 0 || k >= static_cast<int>(project.Species.size()))
        return;
    // The Species.size bound lets the check reach any species slot, not just counted ones. The
    // calibration tab is refreshed at once, so inclusion shows without recomputing integrations.
    project.Species[static_cast<std::size_t>(k)].Included = state;
    project.CalibrationStale = true;
    if (CalibrationTab* calibration = CalibrationTabOf(main_))
        calibration->RefreshCalibration();
    main_.SetModified(true);
}

void StandardsTab::s_ConcApplyClick() {
    Project& project = main_.project();
    const QString text = s_EdConcentration->text().trimmed();
    // Empty text or no current standard does nothing. Text that does not parse is reported and
    // nothing changes.
    if (text.isEmpty() || project.CurrentStandard < 0)
        return;
    double value = 0;
    if (!orvi::parseLocaleFloat(text, value)) {
        orvi::showError(orvi::notAFloatText(text));
        return;
    }
    project.ApplyConcentrationToAll(project.CurrentStandard, value);
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k)
        if (project.Species[static_cast<std::size_t>(k)].Started)
            s_Grid->setCell(ColConcentration, k + 1, orvi::formatFloat(value));
    speciesChanged();
}

// ---- species menu ----

void StandardsTab::s_PopPointPopup() {
    // Both actions need the current table row to belong to a species with a series. The header row
    // and unused rows disable them.
    const int k = s_Grid->currentRow() - 1;
    const bool enabled =
        !speciesSeries_.empty() && k >= 0 && k < static_cast<int>(speciesSeries_.size());
    s_DeleteSpecies->setEnabled(enabled);
    s_ChangeColour->setEnabled(enabled);
}

void StandardsTab::s_DeleteSpeciesClick() {
    Project& project = main_.project();
    const int row = s_Grid->currentRow();
    const int k = row - 1;
    if (k < 0 || k >= static_cast<int>(speciesSeries_.size()))
        return;
    // Project::DeleteSpecies can refuse with a message, and then the display is not touched.
    const QString refusal = project.DeleteSpecies(k);
    if (!refusal.isEmpty()) {
        orvi::showError(refusal);
        return;
    }
    // The series, the table row and the results move up with their species.
    s_Graph->removeSeries(speciesSeries_[static_cast<std::size_t>(k)]);
    speciesSeries_.erase(speciesSeries_.begin() + k);
    for (std::size_t other = 0; other < speciesSeries_.size(); ++other)
        speciesSeries_[other]->setTag(static_cast<int>(other));
    s_Grid->removeRow(row);
    // Removing a row and appending a blank one keeps the row count at species capacity + 1, so row
    // k + 1 still matches species k.
    s_Grid->insertRow(s_Grid->rowCount());
    // The calibration is emptied after any species is deleted.
    if (CalibrationTab* calibration = CalibrationTabOf(main_))
        calibration->EmptyCalibration();
    if (speciesSeries_.empty())
        s_TBtnPoints->setEnabled(false);
    speciesChanged();
}

void StandardsTab::s_ChangeColourClick() {
    Project& project = main_.project();
    const int row = s_Grid->currentRow();
    const int k = row - 1;
    if (k < 0 || k >= static_cast<int>(speciesSeries_.size()))
        return;
    TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
    const std::optional<QColor> chosen =
        orvi::Dialogs::instance().chooseColour(speciesQColor(species.Colour));
    // Cancelling the dialog changes nothing. The colour affects only the display, so the
    // calibration is not marked stale.
    if (!chosen)
        return;
    s_Grid->setCellShade(ColColour, row, Qt::white, *chosen);
    speciesSeries_[static_cast<std::size_t>(k)]->setColour(*chosen);
    species.Colour = speciesColourValue(*chosen);
    main_.SetModified(true);
}

// Removes every species series and clears the species rows while keeping the row count. It also
// drops any rename in progress, since its row may no longer exist.
void StandardsTab::clearSpeciesDisplay() {
    for (orvi::ChartSeries* series : speciesSeries_)
        s_Graph->removeSeries(series);
    speciesSeries_.clear();
    for (int row = 1; row < s_Grid->rowCount(); ++row)
        s_Grid->clearRow(row);
    renamingRow_ = -1;
    s_TBtnPoints->setEnabled(false);
}

void StandardsTab::RemoveAllSpecies() {
    Project& project = main_.project();
    // Every slot of the Species array, not just the counted ones, is reset to a default record.
    // The calibration and analysis tabs are emptied because their results depend on the species.
    for (TSpeciesRec& species : project.Species)
        species = TSpeciesRec{};
    project.SpeciesCount = 0;
    clearSpeciesDisplay();
    if (CalibrationTab* calibration = CalibrationTabOf(main_))
        calibration->EmptyCalibration();
    if (AnalysisTab* analysis = AnalysisTabOf(main_))
        analysis->ClearResults();
}

// ---- project ----

void StandardsTab::ProjectCleared() {
    // The table is resized to the current species capacity plus the header, and the method labels
    // go back to N/A.
    clearSpeciesDisplay();
    s_Reading->clear();
    points_.clear();
    s_SampleList->setRowCount(0);
    s_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
    s_EdConcentration->clear();
    labels_.setAll(NotApplicable);
    s_Graph->setTitle(QString());
    setStandardControlsEnabled(false);
}

void StandardsTab::ProjectLoaded() {
    Project& project = main_.project();
    clearSpeciesDisplay();
    s_SampleList->setRowCount(project.StandardCount);
    for (int i = 0; i < project.StandardCount; ++i)
        s_SampleList->setCell(0, i, project.Standards[static_cast<std::size_t>(i)].FileName);
    // Without a valid current standard, only the list is filled and the controls stay disabled.
    if (project.CurrentStandard < 0 || project.CurrentStandard >= project.StandardCount)
        return;
    // The species were placed on this standard and integrated when the project was read.
    if (readDisplayedChromatogram(
            StandardsFolder(project) +
                project.Standards[static_cast<std::size_t>(project.CurrentStandard)].FileName,
            read_))
        showReadChromatogram();
    setStandardControlsEnabled(true);
    selectListRow(*s_SampleList, project.CurrentStandard);
    for (int k = 0; k < project.SpeciesCount; ++k) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
        const int row = k + 1;
        addSpeciesSeries(k);
        s_Grid->setCellShade(ColColour, row, Qt::white, speciesQColor(species.Colour));
        s_Grid->addCheckBox(ColIncluded, row, species.Included);
        s_Grid->setCell(ColName, row, species.Name);
        s_Grid->setCell(ColBaselineType, row, species.BaselineType);
        // placedIndexes is false here, so the stored times are mapped onto the points just read.
        fillSpeciesRow(k, false);
    }
    s_TBtnPoints->setEnabled(project.SpeciesCount > 0);
}

void StandardsTab::TabShown() {
    const Project& project = main_.project();
    // Selecting the current standard's row goes through ShowStandard, which returns at once when
    // that standard is already current.
    if (project.CurrentStandard >= 0 && project.CurrentStandard < s_SampleList->rowCount())
        s_SampleListSelectCell(selectListRow(*s_SampleList, project.CurrentStandard));
}

void StandardsTab::LimitsChanged() {
    // The species limit can change the capacity of the Species array, and the table's rows follow
    // it.
    s_Grid->setRowCount(static_cast<int>(main_.project().Species.size()) + 1);
}
