#pragma once

#include <memory>

class TMain;
class ProjectReport;

// The report of what a page shows: the displayed standard, the calibration shown or the
// displayed sample. Nothing when the page shows none.
std::unique_ptr<ProjectReport> StandardReport(TMain& main);
std::unique_ptr<ProjectReport> CalibrationReport(TMain& main);
std::unique_ptr<ProjectReport> SampleReport(TMain& main);

// "Print Selected": the report of the page in front, its pages counted, in the preview.
void PrintSelectedClick(TMain& main);
// "Print All": one report for every item of the page in front, shown together in one preview
// once all are made; the progress window's Cancel stops and shows nothing.
void PrintAllClick(TMain& main);

// Connects the "Print Report" buttons of the window to the two commands.
void InstallReportCommands(TMain& main);
