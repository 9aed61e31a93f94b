#include "ProcessingTabs.h"

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "StandardsTab.h"
#include "TMain.h"

void InstallProcessingTabs(TMain& main) {
    main.SetTabContent(main.TabStandards, new StandardsTab(main));
    main.SetTabContent(main.TabCalibration, new CalibrationTab(main));
    main.SetTabContent(main.TabSamples, new AnalysisTab(main));
}

StandardsTab* StandardsTabOf(TMain& main) {
    return dynamic_cast<StandardsTab*>(main.TabContent(main.TabStandards));
}

CalibrationTab* CalibrationTabOf(TMain& main) {
    return dynamic_cast<CalibrationTab*>(main.TabContent(main.TabCalibration));
}

AnalysisTab* AnalysisTabOf(TMain& main) {
    return dynamic_cast<AnalysisTab*>(main.TabContent(main.TabSamples));
}
