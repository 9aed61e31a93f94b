#include "ProgramOptions.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv) {
    const orvi::ProgramDescription program{
        .name = "AutoORVI",
        .summary = "runs an autosampler through a sequence of standards and samples and tells "
                   "ORVI what to record",
        .talksToOtherPrograms = true};
    return orvi::runProgram(argc, argv, program, [] {
        TForm1 form;
        form.show();
        return QApplication::exec();
    });
}
