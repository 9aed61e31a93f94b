#pragma once

class TMain;

// Saves the table of the page in front (species, calibration or results) as a CSV file.
void ExportTableClick(TMain& main);

// "Export Table (CSV)" on each page's toolbar.
void InstallTableExport(TMain& main);
