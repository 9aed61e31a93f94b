/*
 * One entry point for two builds. ORVI_PYROLYSIS picks the description: both use the startup
 * folder, and only the pyrolysis one names a startup subfolder. Only the plain one sets
 * talksToOtherPrograms. Either way the main form is shown and the event loop runs.
 */
#include "ProgramFolder.h"
#include "ProgramOptions.h"
#include "TMainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
#ifdef ORVI_PYROLYSIS
    const orvi::ProgramDescription program{
        .name = "PyroORVI",
        .summary = "records chromatograms of the pyrolysis build, with the furnace's MODBUS "
                   "temperature controller",
        .folder = orvi::ProgramDescription::Folder::Startup,
        .installedStartupSubfolder = orvi::ProgramFolder::kPyrolysisStartupSubfolder};
#else
    const orvi::ProgramDescription program{
        .name = "ORVI",
        .summary = "records chromatograms from the fluorescence detector over a serial line",
        .folder = orvi::ProgramDescription::Folder::Startup,
        .talksToOtherPrograms = true};
#endif
    return orvi::runProgram(argc, argv, program, [] {
        TMainForm mainForm;
        mainForm.show();
        return QApplication::exec();
    });
}
