#pragma once

class AnalysisTab;
class CalibrationTab;
class StandardsTab;
class TMain;

// Creates the contents of the three pages of the processing window and plugs them in, with the
// chart, overlay, table export and report commands of the pages.
void InstallProcessingTabs(TMain& main);

// The contents of each page, once installed; null before.
StandardsTab* StandardsTabOf(TMain& main);
CalibrationTab* CalibrationTabOf(TMain& main);
AnalysisTab* AnalysisTabOf(TMain& main);
