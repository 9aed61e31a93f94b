/*
 * Three overlay commands build a modal overlay chart from items picked in a selection dialog, and
 * each one stops before any window opens when the dialog returns nothing. The standards and
 * samples commands read each chosen chromatogram from the project's folder into a fast line. They
 * then add one series per ticked, complete species: the start and finish integration points on
 * standards, or a shaded area cut from the analysis page's displayed points on samples. The
 * calibration command selects each chosen row in the calibration page's sample list and copies
 * that page's point and trend series. InstallOverlayButtons puts one button on each page's toolbar
 * and wires it to its command.
 */
#include "Overlays.h"

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "Chart.h"
#include "ChromatogramList.h"
#include "DisplayedChromatogram.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "StandardsTab.h"
#include "StringGrid.h"
#include "TMain.h"
#include "TOverlayFrm.h"
#include "TOverlayGraphFrm.h"
#include "TProgressFrm.h"

#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

// Width of the line sample beside each legend entry, shared by the chromatogram and calibration
// overlays.
constexpr int LegendSymbolWidth = 50;

// The names chosen in the overlay dialog; empty when it was cancelled.
QStringList chooseOverlaid(TMain& main, const QStringList& available) {
    // The dialog is a child of the main window and runs modally; only an accepted dialog yields
    // names.
    TOverlayFrm dialog(available, &main);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.Overlayed();
}

// One fast line per chromatogram of `folder`, titled with the chromatogram's title. A file that
// cannot be read has been reported naming it and is left out.
void addChromatograms(orvi::Chart& graph, const QString& folder, const QStringList& names,
                      const std::function<void()>& step) {
    // One data object is passed to every read in turn; only a successful read adds a series from
    // it.
    orvi::ChromatogramData data;
    for (const QString& name : names) {
        if (readDisplayedChromatogram(folder + name, data)) {
            orvi::ChartSeries* series = graph.addSeries(orvi::SeriesKind::FastLine);
            series->setTitle(data.title);
            fillSeries(*series, data.points, data.risesInTime);
        }
        // The step runs once per name, read or not, so a progress bar started with names.size()
        // still reaches its end when files fail.
        if (step)
            step();
    }
    graph.setLegendVisible(true);
    graph.setLegendSymbolWidth(LegendSymbolWidth);
}

// Species that are complete and ticked in the species table, in species order.
std::vector<int> tickedSpecies(const Project& project) {
    std::vector<int> ticked;
    // The index into project.Species is returned, not the record, because callers use it to reach
    // the species again.
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
        if (species.Complete && species.Included)
            ticked.push_back(k);
    }
    return ticked;
}

// The file names of the first `count` standards or samples, in list order.
template <class Record> QStringList fileNames(const std::vector<Record>& records, int count) {
    QStringList names;
    // `count` must not exceed records.size(), since operator[] is unchecked; records past `count`
    // are not open and are left out.
    for (int i = 0; i < count; ++i)
        names << records[static_cast<std::size_t>(i)].FileName;
    return names;
}

// The index of the last point not later than `time`; 0 when every point is later.
std::size_t lastNotLater(const std::vector<orvi::ChromatogramPoint>& points, double time) {
    // Every point is scanned, so on unsorted data this gives the last index in storage order.
    // Example: x = 0, 1, 2, 3 with time 2.5 gives 2, and time -1 gives 0.
    std::size_t found = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].x <= time)
            found = i;
    return found;
}

} // namespace

void s_BtnOverlayClick(TMain& main) {
    const Project& project = main.project();
    const QStringList names =
        chooseOverlaid(main, fileNames(project.Standards, project.StandardCount));
    if (names.isEmpty())
        return;
    TOverlayGraphFrm window(main.ProgramFolder(), &main);
    TProgressFrm& progress = main.ProgressFrm();
    // One progress step per chosen name, matching the one step addChromatograms takes for each
    // name.
    progress.Start(static_cast<int>(names.size()));
    main.PauseMilliseconds(50);
    addChromatograms(*window.Graph, StandardsFolder(project), names, [&] { progress.Step(); });
    progress.Finish();
    // The integration points of the standard displayed on the page.
    for (int k : tickedSpecies(project)) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
        // A two-point line joins the species' start and finish; it is titled with the species name
        // but kept out of the legend, so the legend lists only chromatograms.
        orvi::ChartSeries* points = window.Graph->addSeries(orvi::SeriesKind::Line);
        points->setColour(speciesQColor(species.Colour));
        points->setPointSize(2);
        points->setShowInLegend(false);
        points->setTitle(species.Name);
        points->add(species.StartTime, species.StartSignal);
        points->add(species.FinishTime, species.FinishSignal);
    }
    // Modal; the window and its series are destroyed when the user closes it.
    window.exec();
}

void a_BtnOverlayClick(TMain& main) {
    const Project& project = main.project();
    const QStringList names = chooseOverlaid(main, fileNames(project.Samples, project.SampleCount));
    if (names.isEmpty())
        return;
    TOverlayGraphFrm window(main.ProgramFolder(), &main);
    // No step function is given, so the samples overlay shows no progress.
    addChromatograms(*window.Graph, SamplesFolder(project), names, {});
    // The shaded peaks of the sample displayed on the page.
    const std::vector<orvi::ChromatogramPoint>& displayed = AnalysisTabOf(main)->DisplayedPoints();
    for (int k : tickedSpecies(project)) {
        // With no displayed points, lastNotLater would return 0 and displayed[0] would be out of
        // range, so no area is added at all.
        if (displayed.empty())
            break;
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
        orvi::ChartSeries* area = window.Graph->addSeries(orvi::SeriesKind::Area);
        area->setColour(speciesQColor(species.Colour));
        area->setTransparency(50);
        area->setShowInLegend(false);
        area->setTitle(species.Name);
        // Example: displayed x = 0, 1, …, 10, start 2.5 and finish 5.2 give first 2 and last 5, so
        // points 2 to 5 are shaded. A finish earlier than the start gives last < first and an
        // empty area.
        const std::size_t first = lastNotLater(displayed, species.StartTime);
        const std::size_t last = lastNotLater(displayed, species.FinishTime);
        for (std::size_t i = first; i <= last; ++i)
            area->add(displayed[i].x, displayed[i].y);
    }
    window.exec();
}

void c_BtnOverlayClick(TMain& main) {
    CalibrationTab& tab = *CalibrationTabOf(main);
    QStringList available;
    // Only rows with text in column 0 are offered, so `available` can be shorter than the grid.
    for (int row = 0; row < tab.c_SampleList->rowCount(); ++row)
        if (!tab.c_SampleList->cell(0, row).isEmpty())
            available << tab.c_SampleList->cell(0, row);
    const QStringList names = chooseOverlaid(main, available);
    if (names.isEmpty())
        return;
    TOverlayGraphFrm window(main.ProgramFolder(), &main);
    TProgressFrm& progress = main.ProgressFrm();
    progress.Start(static_cast<int>(names.size()));
    main.PauseMilliseconds(50);
    // The calibration chart's settings are copied first; the legend settings after them match the
    // chromatogram overlays.
    window.Graph->copySettingsFrom(*tab.c_Graph);
    window.Graph->setLegendVisible(true);
    window.Graph->setLegendSymbolWidth(LegendSymbolWidth);
    for (const QString& name : names) {
        // The position is taken in `available`, not in the grid.
        const int row = static_cast<int>(available.indexOf(name));
        // Selection goes through the page's own cell handler, and the page's point and trend
        // series are copied only after it. The page is left on the last chosen row once the loop
        // ends.
        tab.c_SampleListSelectCell(selectListRow(*tab.c_SampleList, row));
        window.Graph->addSeriesCopy(*tab.c_PointSeries);
        // Only the trend copy gets the sample's name, so each name appears once in the legend.
        window.Graph->addSeriesCopy(*tab.c_Trend)->setTitle(name);
        progress.Step();
    }
    progress.Finish();
    window.exec();
    // The copied series are removed once the modal window has closed, before the window goes out
    // of scope.
    window.Graph->clearSeries();
}

void InstallOverlayButtons(TMain& main) {
    // One entry per page: toolbar, object name, caption and command.
    struct Button {
        QToolBar* toolBar;
        const char* name;
        const char* text;
        void (*handler)(TMain&);
    };
    const Button buttons[] = {
        {main.s_ToolBar, "s_BtnOverlay", "Overlay Chromatograms", s_BtnOverlayClick},
        {main.c_ToolBar, "c_BtnOverlay", "Overlay Calibrations", c_BtnOverlayClick},
        {main.a_ToolBar, "a_BtnOverlay", "Overlay Chromatograms", a_BtnOverlayClick},
    };
    for (const Button& b : buttons) {
        // The toolbar is the button's parent and owns it.
        auto* button = new QToolButton(b.toolBar);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QLatin1String(b.text));
        // The handler is captured by value because `buttons` is local; `main` as the context drops
        // the connection when the main window is destroyed.
        QObject::connect(button, &QToolButton::clicked, &main,
                         [&main, handler = b.handler] { handler(main); });
        b.toolBar->addWidget(button);
    }
}
