/*
 * Exports the front page's grid as CSV. The page picks the grid, the columns and the column whose
 * empty cell ends the rows. A save dialog starting in the program folder gives the path,
 * TableCsvText builds the bytes, and writeWholeFile writes them, with any error shown.
 * InstallTableExport puts one button on each of three toolbars, and all three call the same
 * function.
 */
#include "TableExport.h"

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "ChartExport.h"
#include "Dialogs.h"
#include "ProcessingTabs.h"
#include "StandardsTab.h"
#include "StringGrid.h"
#include "TMain.h"
#include "TableCsv.h"

#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

void ExportTableClick(TMain& main) {
    QWidget* page = main.PageControl1->currentWidget();
    const orvi::StringGrid* grid = nullptr;
    std::vector<int> columns;
    int stopColumn = 0;
    if (page == main.TabStandards) {
        grid = StandardsTabOf(main)->s_Grid;
        for (int col = StandardsTab::ColName; col <= StandardsTab::ColConcentration; ++col)
            columns.push_back(col);
        stopColumn = StandardsTab::ColName;
    } else if (page == main.TabCalibration) {
        // Concentration, Peak Height, Peak Area, Res %, Res Conc: one row per standard.
        grid = CalibrationTabOf(main)->c_Grid;
        // Column 2 is Peak Height in the order above, so rows end at the first standard without
        // one.
        columns = {1, 2, 3, 4, 5};
        stopColumn = 2;
    } else {
        grid = AnalysisTabOf(main)->a_Grid;
        for (int col = AnalysisTab::ColName; col <= AnalysisTab::ColConcentration; ++col)
            columns.push_back(col);
        stopColumn = AnalysisTab::ColName;
    }
    orvi::FileDialogOptions options;
    options.title = QStringLiteral("Export Table");
    options.filter = QStringLiteral("CSV (Comma delimited) (*.csv)|*.csv");
    options.defaultSuffix = QStringLiteral("csv");
    options.initialDir = main.ProgramFolder();
    const std::optional<QString> path = orvi::Dialogs::instance().saveFile(options);
    if (!path)
        return;
    // The lambda only reads the grid during this call; rowCount bounds the rows it is asked for.
    const QByteArray text = TableCsvText(
        grid->rowCount(), [grid](int col, int row) { return grid->cell(col, row); }, columns,
        stopColumn);
    if (const auto error = orvi::writeWholeFile(*path, text))
        orvi::showError(*error);
}

void InstallTableExport(TMain& main) {
    for (auto [toolBar, prefix] : {std::pair{main.s_ToolBar, "s_"}, std::pair{main.c_ToolBar, "c_"},
                                   std::pair{main.a_ToolBar, "a_"}}) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(prefix) + QStringLiteral("TBtnExportCsv"));
        button->setText(QStringLiteral("Export Table (CSV)"));
        button->setToolTip(QStringLiteral("Save the table as comma-separated values"));
        // Every button runs the same export, which goes by the page in front rather than the
        // toolbar it sits on.
        QObject::connect(button, &QToolButton::clicked, &main, [&main] { ExportTableClick(main); });
        toolBar->addWidget(button);
    }
}
