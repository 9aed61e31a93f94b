/*
 * Walks the arguments once and stops after the first refused one. "--capture" takes the next
 * argument as the project name, the first bare argument becomes the sequence, and anything else is
 * refused.
 */
#include "StartArguments.h"

#include "ProjectFolders.h"

namespace orvi::autosampler {

StartArguments parseStartArguments(const QStringList& args) {
    StartArguments parsed;
    for (qsizetype i = 0; i < args.size() && parsed.refused.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (arg == "--capture") {
            const QString name = i + 1 < args.size()
                                     ? ::CutProjectName(args[i + 1].trimmed()).trimmed()
                                     : QString();
            // A missing or unusable name refuses the name itself, or "--capture" when nothing
            // follows it; project is still set to the cut name.
            if (name.isEmpty() || !::IsSafeFileName(name))
                parsed.refused = i + 1 < args.size() ? args[i + 1] : arg;
            parsed.project = name;
            ++i;
        } else if (arg.startsWith('-') || !parsed.sequence.isEmpty()) {
            parsed.refused = arg;
        } else {
            parsed.sequence = arg;
        }
    }
    return parsed;
}

} // namespace orvi::autosampler
