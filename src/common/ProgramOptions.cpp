/*
 * Handles the command line that all programs share. answerOptions scans the raw arguments for
 * "--version" and "--help" before any application object exists. runProgram then builds the
 * Application, rejects any argument left over, names the application and calls start(). helpText
 * puts the help together from the ProgramDescription, and the folder and environment lines follow
 * the same installed/not-installed choice that ProgramFolder makes at run time.
 */
#include "ProgramOptions.h"

#include "Application.h"
#include "PortMap.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#ifndef ORVI_VERSION
#define ORVI_VERSION "0"
#endif

namespace orvi {

namespace {

void print(FILE* stream, const QString& text) {
    // Text is converted to the local 8-bit encoding for the terminal. It is flushed at once, so it
    // appears even if the process exits straight after.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Text depends on two choices, the Folder kind and whether the program runs installed. For
// example, an installed Startup program with subfolder "PyroORVI" shows "<user folder>/PyroORVI"
// with "its own folder in the per-user folder the suite shares".
QString folderLines(const ProgramDescription& program) {
    const bool installed = ProgramFolder::runningInstalled();
    const QString user = ProgramFolder::userFolder();
    QString text;
    if (program.folder == ProgramDescription::Folder::Startup) {
        const QString own = program.installedStartupSubfolder;
        text += installed ? QString("Files: the current folder when it holds \"chrom.ini\" (its "
                                    "settings), else\n  %1\n  %2, with Methods and Graphs "
                                    "below it.\n")
                                .arg(own.isEmpty() ? user : user + '/' + own,
                                     own.isEmpty() ? "the per-user folder the suite shares"
                                                   : "its own folder in the per-user folder "
                                                     "the suite shares")
                          : QString("Files: the current folder, \"chrom.ini\" (its settings) "
                                    "with Methods and Graphs below it.\n");
    } else {
        // Program-folder programs name a single folder: the per-user one when installed, otherwise
        // the executable's folder.
        text += installed
                    ? QString("Files: %1\n  the per-user folder the suite shares.\n").arg(user)
                    : QString("Files: %1\n  the folder of this copy of the program.\n")
                          .arg(QCoreApplication::applicationDirPath());
    }
    // The first-start note applies only to the per-user folder, so it appears only when installed.
    if (installed)
        text += QString("  Its first start makes it, with the fixed subfolders\n  (%1)\n  and "
                        "the examples of %2.\n")
                    .arg(ProgramFolder::fixedSubfolders().join(", "),
                         ProgramFolder::installedExamplesFolder());
    if (program.usesSerialPorts)
        text += QString("Serial ports: COM numbers are looked up in the port map\n  %1\n  ([Ports] "
                        "COM1=/dev/ttyUSB0); a number without an entry is /dev/ttyS<n-1>.\n  "
                        "Real ports need membership of the group dialout.\n")
                    .arg(PortMap::filePath());
    return text;
}

QString environmentLines(const ProgramDescription& program) {
    QString text = "Environment:\n";
    text += "  XDG_DATA_HOME            the installed suite's files are in $XDG_DATA_HOME/orvi\n"
            "                           (default ~/.local/share/orvi)\n";
    // Each block is added only when the description's flag says the program reads those variables;
    // the time-scale line is always shown.
    if (program.usesSerialPorts)
        text +=
            "  ORVI_COMPORTS            the port map file\n"
            "  XDG_CONFIG_HOME          else the port map is $XDG_CONFIG_HOME/orvi/comports.ini\n"
            "                           (default ~/.config/orvi/comports.ini)\n";
    if (program.talksToOtherPrograms)
        text += "  XDG_RUNTIME_DIR          ORVI and AutoORVI find each other through sockets in\n"
                "                           $XDG_RUNTIME_DIR/orvi (default /tmp/orvi-<uid>)\n"
                "  ORVI_COPYDATA_NAMESPACE  only programs with the same value find each other\n";
    text += "  ORVI_TIME_SCALE          speeds up every timer and serial wait by this factor\n"
            "                           (default 1; for demonstrations and tests)\n";
    return text;
}

} // namespace

QString helpText(const ProgramDescription& program) {
    // The usage line for the program's own arguments appears only when it takes some. %3 carries
    // its explanation lines, which should end in a newline before the closing sentence.
    const QString usage = program.arguments.isEmpty()
                              ? QString()
                              : QString("Usage: %1 %2\n%3")
                                    .arg(program.name, program.arguments, program.argumentsHelp);
    // The multi-argument arg fills every %1 with the name, so the name appears in both the title
    // line and the usage line.
    return QString("%1 %2 - %3\n"
                   "Part of the ORVI suite for chemical speciation analysis.\n\n"
                   "Usage: %1 [--help | --version]\n"
                   "  --help     this text\n"
                   "  --version  the version\n")
               .arg(program.name, ORVI_VERSION, program.summary) +
           usage + "Without options the program starts its window.\n\n" + folderLines(program) +
           '\n' + environmentLines(program);
}

std::optional<int> answerOptions(int argc, char** argv, const ProgramDescription& program) {
    // All arguments are scanned, and the first option found wins: "prog foo --version" prints the
    // version. Anything else is left for noArgumentsLeft.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version") {
            print(stdout, QString("%1 %2\n").arg(program.name, ORVI_VERSION));
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            // The folders come from the executable's path, which needs the application object.
            int count = 1;
            QCoreApplication app(count, argv);
            print(stdout, helpText(program));
            return 0;
        }
    }
    return std::nullopt;
}

bool noArgumentsLeft(const QCoreApplication& app, const ProgramDescription& program) {
    // mid(1) drops the program name. By now the Application has taken out the options it knows, so
    // anything left is foreign.
    const QStringList args = app.arguments().mid(1);
    // A program that declares arguments reads them itself, so nothing is refused here for it.
    if (args.isEmpty() || !program.arguments.isEmpty())
        return true;
    // Only the first leftover argument is reported. The caller, runProgram, returns 2 itself.
    refuseArgument(program, args.first());
    return false;
}

int refuseArgument(const ProgramDescription& program, const QString& argument) {
    print(stderr,
          QString("%1: unknown argument '%2'\nTry '%1 --help'.\n").arg(program.name, argument));
    // Exit code 2 marks a command-line error; runProgram returns the same value.
    return 2;
}

int runProgram(int argc, char** argv, const ProgramDescription& program,
               const std::function<int()>& start) {
    // An answered option ends the program before the Application, and so any window system
    // connection, is created.
    if (const auto answered = answerOptions(argc, argv, program))
        return *answered;
    Application app(argc, argv);
    if (!noArgumentsLeft(app, program))
        return 2;
    // The title wins when set; otherwise the executable name serves as the application name.
    app.setApplicationName(program.title.isEmpty() ? program.name : program.title);
    return start();
}

} // namespace orvi
