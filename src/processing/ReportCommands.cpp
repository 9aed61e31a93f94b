/*
 * Builds printed reports of the Standards, Calibration and Analysis pages and runs the two print
 * commands. Each report reads the project and the text that the page's grids, labels and chart
 * currently show, so an item must be displayed before its report is made. Print All therefore
 * shows each item of the page in front in turn, builds its report, previews them together, then
 * shows again what was displayed before. Print Selected builds only the report of what is shown.
 */
#include "ReportCommands.h"

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "Chart.h"
#include "ChromatogramList.h"
#include "Dialogs.h"
#include "ProcessingReports.h"
#include "ProcessingTabs.h"
#include "ReportCells.h"
#include "StandardsTab.h"
#include "StringGrid.h"
#include "TMain.h"
#include "TProgressFrm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <stdexcept>
#include <vector>

namespace {

// Cells per row taken from the species grids and from the calibration grid.
constexpr int SpeciesCells = 9;
constexpr int CalibrationCells = 5;

QStringList gridCells(const orvi::StringGrid& grid, int first, int count, int stopColumn) {
    return ReportTableCells(
        grid.rowCount(), [&grid](int col, int row) { return grid.cell(col, row); }, first, count,
        stopColumn);
}

// The item a page shows and how to show another, for Print All.
struct PageItems {
    int count = 0;
    std::function<void(int item)> show;
    std::function<std::unique_ptr<ProjectReport>()> report;
};

// Any page other than Standards and Calibration is treated as the Analysis page.
PageItems itemsOfPageInFront(TMain& main) {
    Project& project = main.project();
    QWidget* page = main.PageControl1->currentWidget();
    if (page == main.TabStandards) {
        StandardsTab* tab = StandardsTabOf(main);
        return {project.StandardCount,
                [tab, &project](int i) {
                    tab->ShowStandard(project.Standards[std::size_t(i)].FileName, i);
                },
                [&main] { return StandardReport(main); }};
    }
    if (page == main.TabCalibration) {
        CalibrationTab* tab = CalibrationTabOf(main);
        // Calibration items are the rows of the sample list up to the first one with an empty
        // first cell.
        int listed = 0;
        while (listed < tab->c_SampleList->rowCount() &&
               !tab->c_SampleList->cell(0, listed).isEmpty())
            ++listed;
        return {
            listed,
            [tab](int row) { tab->c_SampleListSelectCell(selectListRow(*tab->c_SampleList, row)); },
            [&main] { return CalibrationReport(main); }};
    }
    AnalysisTab* tab = AnalysisTabOf(main);
    return {
        project.SampleCount,
        [tab, &project](int i) { tab->ShowSample(project.Samples[std::size_t(i)].FileName, i); },
        [&main] { return SampleReport(main); }};
}

// Shows again, after Print All, the item that was shown before.
std::function<void()> rememberShownItem(TMain& main) {
    Project& project = main.project();
    QWidget* page = main.PageControl1->currentWidget();
    if (page == main.TabStandards) {
        // The index is taken now; -1 (nothing displayed) shows nothing and is still passed to the
        // list selection.
        const int shown = project.CurrentStandard;
        return [&main, shown] {
            StandardsTab* tab = StandardsTabOf(main);
            if (shown >= 0 && shown < main.project().StandardCount)
                tab->ShowStandard(main.project().Standards[std::size_t(shown)].FileName, shown);
            selectListRow(*tab->s_SampleList, shown);
        };
    }
    if (page == main.TabCalibration) {
        CalibrationTab* tab = CalibrationTabOf(main);
        // The calibration's list row and species are captured now and shown again together
        // afterwards.
        const int row = tab->c_SampleList->currentRow();
        const int species = tab->CalibrationSpecies();
        return [tab, row, species] {
            tab->ShowCalibration(species);
            tab->c_SampleListSelectCell(selectListRow(*tab->c_SampleList, row));
        };
    }
    const int shown = project.CurrentSample;
    return [&main, shown] {
        AnalysisTab* tab = AnalysisTabOf(main);
        if (shown >= 0 && shown < main.project().SampleCount)
            tab->ShowSample(main.project().Samples[std::size_t(shown)].FileName, shown);
        selectListRow(*tab->a_SampleList, shown);
    };
}

} // namespace

std::unique_ptr<ProjectReport> StandardReport(TMain& main) {
    const Project& project = main.project();
    // There is no report when no standard is displayed, for example after a removal set
    // CurrentStandard to -1.
    if (project.CurrentStandard < 0 || project.CurrentStandard >= project.StandardCount)
        return nullptr;
    StandardsTab& tab = *StandardsTabOf(main);
    auto report = std::make_unique<TRptStandard>();
    // Nine grid cells are taken per species row from the name column, stopping at the first row
    // with no name.
    report->Fill(project.ProjectName,
                 project.Standards[std::size_t(project.CurrentStandard)].FileName,
                 gridCells(*tab.s_Grid, StandardsTab::ColName, SpeciesCells, StandardsTab::ColName),
                 tab.s_LblMethodPump2->text(), tab.s_LblMethodPump1->text(),
                 tab.s_LblMethodMode->text(), tab.s_LblMethodGain->text());
    report->SetChart(*tab.s_Graph);
    return report;
}

std::unique_ptr<ProjectReport> CalibrationReport(TMain& main) {
    const Project& project = main.project();
    CalibrationTab& tab = *CalibrationTabOf(main);
    const int k = tab.CalibrationSpecies();
    // A calibration species outside the array, such as -1, gives no report.
    if (k < 0 || k >= static_cast<int>(project.Species.size()))
        return nullptr;
    const TSpeciesRec& species = project.Species[std::size_t(k)];
    auto report = std::make_unique<TRptCalibration>();
    // Concentration to "Res Conc", as long as a standard has a peak height.
    constexpr int firstColumn = 1;
    constexpr int peakHeightColumn = 2;
    report->Fill(project.ProjectName, species.Name,
                 gridCells(*tab.c_Grid, firstColumn, CalibrationCells, peakHeightColumn),
                 tab.c_EdCoeffitient->text(), species.Intercept, species.Slope, species.MeasuredBy,
                 project.StandardCount);
    report->SetChart(*tab.c_Graph);
    return report;
}

std::unique_ptr<ProjectReport> SampleReport(TMain& main) {
    const Project& project = main.project();
    if (project.CurrentSample < 0 || project.CurrentSample >= project.SampleCount)
        return nullptr;
    AnalysisTab& tab = *AnalysisTabOf(main);
    auto report = std::make_unique<TRptSample>();
    report->Fill(project.ProjectName, project.Samples[std::size_t(project.CurrentSample)].FileName,
                 gridCells(*tab.a_Grid, AnalysisTab::ColName, SpeciesCells, AnalysisTab::ColName),
                 tab.a_LblMethodPump2->text(), tab.a_LblMethodPump1->text(),
                 tab.a_LblMethodMode->text(), tab.a_LblMethodGain->text());
    report->SetChart(*tab.a_Graph);
    return report;
}

void PrintSelectedClick(TMain& main) {
    try {
        // Only std::runtime_error is caught and shown as an error box; the report's pages are
        // counted before the preview.
        std::unique_ptr<ProjectReport> report = itemsOfPageInFront(main).report();
        if (!report)
            return;
        report->CountPages();
        report->preview();
    } catch (const std::runtime_error& error) {
        orvi::showError(QString::fromStdString(error.what()));
    }
}

void PrintAllClick(TMain& main) {
    const PageItems items = itemsOfPageInFront(main);
    if (items.count == 0)
        return;
    const std::function<void()> showAgain = rememberShownItem(main);
    TProgressFrm& progress = main.ProgressFrm();
    const QString caption = progress.windowTitle();
    progress.setWindowTitle(QStringLiteral("Generating Report..."));
    progress.Start(items.count);
    // Waits 50 ms with the progress window started before the first item is displayed.
    main.PauseMilliseconds(50);
    std::vector<std::unique_ptr<ProjectReport>> reports;
    bool complete = true;
    try {
        for (int i = 0; i < items.count; ++i) {
            // Showing the item first fills the page's grids and chart that the report reads; items
            // giving no report are left out.
            items.show(i);
            if (auto report = items.report())
                reports.push_back(std::move(report));
            progress.Step();
            // Lets the Cancel button be pressed between items.
            QCoreApplication::processEvents();
            if (progress.Cancelled()) {
                // A Cancel seen after the last item still counts as complete: with 3 items,
                // cancelling at i = 2 gives 3 == 3, and the preview is shown.
                complete = i + 1 == items.count;
                break;
            }
        }
    } catch (const std::runtime_error& error) {
        // A runtime error while showing or building stops the loop and suppresses the preview.
        complete = false;
        orvi::showError(QString::fromStdString(error.what()));
    }
    progress.Finish();
    progress.setWindowTitle(caption);
    if (complete && !reports.empty()) {
        // The preview gets raw pointers while reports still owns the reports.
        std::vector<orvi::Report*> document;
        for (const auto& report : reports)
            document.push_back(report.get());
        orvi::Report::previewAll(document);
    }
    // The reports are released before the earlier item is displayed again, whether or not a
    // preview ran.
    reports.clear();
    showAgain();
}

void InstallReportCommands(TMain& main) {
    // The handler keeps a reference to main, which must outlive the installed command.
    main.OnPrintReport = [&main](bool all) {
        if (all)
            PrintAllClick(main);
        else
            PrintSelectedClick(main);
    };
}
