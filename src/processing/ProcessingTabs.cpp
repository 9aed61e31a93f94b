/*
 * Builds the contents of the three processing pages and hands them to the main window. It then
 * adds each page's chart commands under its "s_", "c_" or "a_" prefix, the overlay buttons, table
 * export and report commands. The lookup functions cast a page's content back to its type.
 */
#include "ProcessingTabs.h"

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "GraphCommands.h"
#include "Overlays.h"
#include "ReportCommands.h"
#include "StandardsTab.h"
#include "TMain.h"
#include "TableExport.h"

// The contents must be set first: the installers below reach them through StandardsTabOf and the
// like, which return null before this.
void InstallProcessingTabs(TMain& main) {
    main.SetTabContent(main.TabStandards, new StandardsTab(main));
    main.SetTabContent(main.TabCalibration, new CalibrationTab(main));
    main.SetTabContent(main.TabSamples, new AnalysisTab(main));
    InstallGraphCommands(*StandardsTabOf(main)->s_Graph, *main.s_ToolBar, QStringLiteral("s_"),
                         main.ProgramFolder());
    InstallGraphCommands(*CalibrationTabOf(main)->c_Graph, *main.c_ToolBar, QStringLiteral("c_"),
                         main.ProgramFolder());
    InstallGraphCommands(*AnalysisTabOf(main)->a_Graph, *main.a_ToolBar, QStringLiteral("a_"),
                         main.ProgramFolder());
    InstallOverlayButtons(main);
    InstallTableExport(main);
    InstallReportCommands(main);
}

StandardsTab* StandardsTabOf(TMain& main) {
    // dynamic_cast gives null when the page holds no content or content of another type.
    return dynamic_cast<StandardsTab*>(main.TabContent(main.TabStandards));
}

CalibrationTab* CalibrationTabOf(TMain& main) {
    return dynamic_cast<CalibrationTab*>(main.TabContent(main.TabCalibration));
}

AnalysisTab* AnalysisTabOf(TMain& main) {
    return dynamic_cast<AnalysisTab*>(main.TabContent(main.TabSamples));
}
