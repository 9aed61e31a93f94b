#pragma once

#include <QString>
#include <functional>
#include <optional>

class QCoreApplication;

namespace orvi {

// What "--help" tells of a program.
struct ProgramDescription {
    QString name = {};    // the executable's name: "ORVI"
    QString title = {};   // the application's name where it differs: "ORVI Calc"
    QString summary = {}; // one line on what it does
    // Where its files are: the program folder, or for the acquisition program the start-up
    // folder.
    enum class Folder { Program, Startup } folder = Folder::Program;
    // Installed, a start-up folder of its own inside the per-user folder; empty: that folder.
    QString installedStartupSubfolder = {};
    bool usesSerialPorts = true;
    bool talksToOtherPrograms = false; // ORVI and AutoORVI find each other
    // Arguments the program reads itself besides the two options, as the usage line shows them
    // ("[SEQUENCE]"), and lines that explain them. Empty: it takes none.
    QString arguments = {};
    QString argumentsHelp = {};
};

// The programs take two options, "--help" and "--version", answered on standard output
// before any window opens. Returns the exit code when an option was answered or an argument
// was not understood, std::nullopt when the program is to start as usual. Called before the
// application object exists, so that it needs no display.
std::optional<int> answerOptions(int argc, char** argv, const ProgramDescription& program);

// After the application object has taken its own options (-platform, -style, ...): false,
// with a note on standard error, when an argument is left that no one understood. A program
// that takes arguments of its own reads them itself.
bool noArgumentsLeft(const QCoreApplication& app, const ProgramDescription& program);
// The note on standard error for an argument the program does not understand; the exit code.
int refuseArgument(const ProgramDescription& program, const QString& argument);

// A program's main(): answers the options, or makes the application object and runs start(),
// which opens the windows and gives the exit code.
int runProgram(int argc, char** argv, const ProgramDescription& program,
               const std::function<int()>& start);

// The text of "--help": what the program is, where it keeps its files, the environment
// variables it reads.
QString helpText(const ProgramDescription& program);

} // namespace orvi
