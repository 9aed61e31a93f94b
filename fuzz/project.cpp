// A processing project opened through LoadProject: the list, species and baseline files, two
// standard chromatograms with their concentration files and a sample, each from one part of the
// input (see Parts).
#include "FuzzInput.h"
#include "ProjectFiles.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString project = QStringLiteral("Projects/Fuzz/");
    QDir(orvi::fuzz::folder() + project).removeRecursively();
    orvi::fuzz::Parts parts(data, size);
    const char* const files[] = {
        "Calibration.sc",  "Analysis.sc",        "IntTimes.sc",
        "Baselines.sc",    "Standards/1.sgf",    "Standards/1.sgf.sc",
        "Standards/2.sgf", "Standards/2.sgf.sc", "Samples/1.sgf",
    };
    for (const char* file : files)
        orvi::fuzz::writeFile(project + QLatin1String(file), parts.next());
    Project loaded(orvi::fuzz::folder(), ProjectLimits{4, 4, 4});
    LoadProject(loaded, QStringLiteral("Fuzz"));
    return 0;
}
