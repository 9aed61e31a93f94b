/*
 * Reads and writes the processing settings through orvi::IniFile: three maximums under "Length",
 * and the graphs folder under the "ORVI" key of "Setup". ChangeLimits checks each array against
 * its new maximum, keeps the arrays that are still in use beyond it, and collects one line for
 * each. RestartQuestion wraps those lines in the restart prompt.
 */
#include "ProcessingSettings.h"

#include "IniFile.h"

#include <algorithm>

namespace {

const QString LengthSection = QStringLiteral("Length");
const QString SpeciesKey = QStringLiteral("Species");
const QString StandardsKey = QStringLiteral("Standards");
const QString SamplesKey = QStringLiteral("Samples");
const QString SetupSection = QStringLiteral("Setup");
const QString GraphsKey = QStringLiteral("ORVI");

} // namespace

ProcessingSettings ReadSettings(const QString& path) {
    const orvi::IniFile ini(path);
    const auto maximum = [&ini](const QString& key) {
        // Example: a missing key gives 1, 0 or -5 gives 1, 50 stays 50, and 5000 becomes 1000.
        return std::clamp(ini.readInteger(LengthSection, key, 1), 1, LargestFileLimit);
    };
    ProcessingSettings settings;
    settings.Limits.MaxSpecies = maximum(SpeciesKey);
    settings.Limits.MaxStandards = maximum(StandardsKey);
    settings.Limits.MaxSamples = maximum(SamplesKey);
    // A missing key gives an empty folder.
    settings.GraphsFolder = ini.readString(SetupSection, GraphsKey, QString());
    return settings;
}

void WriteSettings(const QString& path, const ProjectLimits& limits) {
    orvi::IniFile ini(path);
    ini.writeInteger(LengthSection, SpeciesKey, limits.MaxSpecies);
    ini.writeInteger(LengthSection, StandardsKey, limits.MaxStandards);
    ini.writeInteger(LengthSection, SamplesKey, limits.MaxSamples);
}

void WriteGraphsFolder(const QString& path, const QString& folder) {
    orvi::IniFile(path).writeString(SetupSection, GraphsKey, folder);
}

LimitsChange ChangeLimits(const Project& project, const ProjectLimits& limits) {
    LimitsChange change;
    // Returns the new maximum when it covers what is in use. Otherwise it returns the array's
    // current size and appends the message. Example: MaxStandards 5 with 8 standards open and an
    // array of 10 gives 10 plus the standards line.
    const auto keep = [&](int maximum, int inUse, std::size_t size, const char* line) {
        if (maximum >= inUse)
            return maximum;
        change.refused += QString::fromLatin1(line);
        return static_cast<int>(size);
    };
    // A species being defined sits after the complete ones; a smaller array would drop it.
    const auto defining = static_cast<std::size_t>(project.SpeciesCount);
    // The bound check avoids reading past a full array. Example: SpeciesCount 3, array size 5 and
    // Species[3].Started give 4 in use, so a new maximum of 3 is refused.
    const bool halfDefined = defining < project.Species.size() && project.Species[defining].Started;
    change.arraySizes.MaxSpecies = keep(
        limits.MaxSpecies, project.SpeciesCount + (halfDefined ? 1 : 0), project.Species.size(),
        "There are more species set than the new Maximum Species value.\r");
    change.arraySizes.MaxStandards =
        keep(limits.MaxStandards, project.StandardCount, project.Standards.size(),
             "There are more samples open than the new Maximum Samples value.\r");
    change.arraySizes.MaxSamples =
        keep(limits.MaxSamples, project.SampleCount, project.Samples.size(),
             "There are more analysis samples open than the new Maximum Analysis Samples "
             "value.\r");
    return change;
}

QString RestartQuestion(const QString& refused) {
    // Each refused line already ends in '\r', so the extra '\r' leaves a blank line before the
    // question.
    return refused + QStringLiteral("\rYou must restart the software for the changes to take "
                                    "effect.\rDoing so will result is loss of current open "
                                    "data.\rWould you like to restart now?");
}
