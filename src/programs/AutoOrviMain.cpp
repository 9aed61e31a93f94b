/*
 * Entry point of the autosampler program. It hands runProgram a description that includes the
 * accepted start arguments and their help. The callback parses the arguments after the program
 * name and stops with refuseArgument on any refused one. Otherwise it shows the form and applies
 * the optional sequence and project before the event loop.
 */
#include "ProgramOptions.h"
#include "StartArguments.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace orvi::autosampler;
    const orvi::ProgramDescription program{
        .name = "AutoORVI",
        .summary = "runs an autosampler through a sequence of standards and samples and tells "
                   "ORVI what to record",
        .talksToOtherPrograms = true,
        .arguments = kStartArguments,
        .argumentsHelp = kStartArgumentsHelp};
    return orvi::runProgram(argc, argv, program, [&program] {
        const StartArguments start = parseStartArguments(QApplication::arguments().mid(1));
        if (!start.refused.isEmpty())
            return orvi::refuseArgument(program, start.refused);
        TForm1 form;
        form.show();
        // The sequence is loaded before CaptureInto names the project, and each is skipped when
        // its argument is absent.
        if (!start.sequence.isEmpty())
            form.LoadSequence(start.sequence);
        if (!start.project.isEmpty())
            form.CaptureInto(start.project);
        return QApplication::exec();
    });
}
