/*
 * Entry point of the calculation program: builds the main window for the current program folder,
 * installs its tabs and runs the start-up dialog. Only if that dialog succeeds is the window
 * maximised and the event loop started.
 */
#include "ProcessingTabs.h"
#include "ProgramFolder.h"
#include "ProgramOptions.h"
#include "TMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const orvi::ProgramDescription program{
        .name = "ORVICalc",
        .title = "ORVI Calc",
        .summary = "integrates peaks, fits calibration lines and computes sample concentrations",
        .usesSerialPorts = false};
    return orvi::runProgram(argc, argv, program, [] {
        // The trailing '/' makes the folder ready for appending file names.
        TMain mainWindow(orvi::ProgramFolder::current() + '/');
        InstallProcessingTabs(mainWindow);
        // Closing the start-up dialog without a choice ends the program with 0 before any window
        // shows.
        if (!mainWindow.RunStartupDialog())
            return 0;
        mainWindow.showMaximized();
        return QApplication::exec();
    });
}
