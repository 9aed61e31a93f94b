#pragma once

#include <QString>
#include <QStringList>

// What AutoORVI is told on its command line: "[--capture PROJECT] [SEQUENCE]". A sequence file
// to open at start, and a project that finished runs are filed into, as if the user had opened
// the file and ticked "Capture Result for ORVI Calc".
namespace orvi::autosampler {

struct StartArguments {
    QString sequence; // empty: none
    QString project;  // empty: capture off
    QString refused;  // the first argument not understood; empty when all were
};

// args: without the program's name. The project name follows the tick box's rules (cut to its
// length, no characters a file name cannot hold); one it refuses is refused here.
StartArguments parseStartArguments(const QStringList& args);

inline constexpr char kStartArguments[] = "[--capture PROJECT] [SEQUENCE]";
inline constexpr char kStartArgumentsHelp[] =
    "  SEQUENCE           a sequence file (.asq) to open\n"
    "  --capture PROJECT  file every finished run into this ORVICalc project\n";

} // namespace orvi::autosampler
