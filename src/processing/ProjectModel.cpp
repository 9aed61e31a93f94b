/*
 * Keeps species, standards and samples in arrays sized to the limits, with counts saying how many
 * are in use. Every standard and sample holds one result per species entry. Removals move entries
 * within the arrays instead of erasing them: an entry moves to the end, emptied, so the used ones
 * stay at the front.
 */
#include "ProjectModel.h"

#include <algorithm>

Project::Project(const QString& programFolder, const ProjectLimits& limits)
    : ProgramFolder(programFolder) {
    Resize(limits);
}

void Project::Resize(const ProjectLimits& limits) {
    Limits = limits;
    // Negative maximums are taken as zero, so no array gets a wrapped huge size.
    const auto species = static_cast<std::size_t>(std::max(limits.MaxSpecies, 0));
    Species.resize(species);
    Standards.resize(static_cast<std::size_t>(std::max(limits.MaxStandards, 0)));
    Samples.resize(static_cast<std::size_t>(std::max(limits.MaxSamples, 0)));
    // Result arrays follow the species maximum, not SpeciesCount, so a species being defined
    // already has a result slot on every standard and sample.
    for (auto& standard : Standards)
        standard.Results.resize(species);
    for (auto& sample : Samples)
        sample.Results.resize(species);
}

void Project::ClearProject() {
    const ProjectLimits limits = Limits;
    // Clearing first matters, because resize keeps existing entries; only emptying the arrays
    // before Resize makes every entry default again.
    Species.clear();
    Standards.clear();
    Samples.clear();
    Resize(limits);
    SpeciesCount = 0;
    StandardCount = 0;
    SampleCount = 0;
    CurrentStandard = -1;
    CurrentSample = -1;
}

QStringList Project::BaselineTypes() const {
    QStringList types{BaselineAverage, BaselineStartPoint, BaselineFinishPoint};
    for (const auto& species : Species)
        if (species.Complete)
            types << species.Name;
    return types;
}

int Project::BaselineTypePosition(const QString& type) const {
    int position = 0;
    for (const QString& fixed : {BaselineAverage, BaselineStartPoint, BaselineFinishPoint}) {
        if (fixed == type)
            return position;
        ++position;
    }
    // Incomplete species take no place: with A complete, B not and C complete, "C" gives 4.
    for (const auto& species : Species) {
        if (!species.Complete)
            continue;
        if (species.Name == type)
            return position;
        ++position;
    }
    return -1;
}

namespace {

// Moves entry `index` of a fixed-size array to its end, emptied to `blank`.
template <typename Entry> void closeGap(std::vector<Entry>& entries, int index, Entry blank) {
    // The rotation moves the entry to the end and the following ones up: [A,B,C,D] with index 1
    // becomes [A,C,D,B], then [A,C,D,blank]. The index must be below the size.
    const auto at = entries.begin() + index;
    std::rotate(at, at + 1, entries.end());
    entries.back() = std::move(blank);
}

} // namespace

void Project::RemoveStandardEntry(int index) {
    if (index < 0 || index >= StandardCount)
        return;
    // The blank keeps one result per species entry, like every other standard.
    closeGap(Standards, index, TStandardRec{{}, std::vector<TStandardResult>(Species.size())});
    --StandardCount;
    CurrentStandard = -1;
}

void Project::RemoveSampleEntry(int index) {
    if (index < 0 || index >= SampleCount)
        return;
    closeGap(Samples, index, TSampleRec{{}, std::vector<TSampleResult>(Species.size())});
    --SampleCount;
    CurrentSample = -1;
}

QString Project::DeleteSpecies(int k) {
    if (k < 0 || k >= static_cast<int>(Species.size()) || !Species[k].Started)
        return {};
    // Deleting the species being defined leaves SpeciesCount unchanged, since it counts complete
    // species only.
    const bool defining = k == SpeciesCount;
    if (!defining && SpeciesCount < static_cast<int>(Species.size())) {
        const TSpeciesRec& halfDefined = Species[SpeciesCount];
        if (halfDefined.Started && !halfDefined.Complete)
            return QStringLiteral("You must first complete or remove Species: \"%1\"")
                .arg(halfDefined.Name);
    }
    closeGap(Species, k, TSpeciesRec{});
    for (auto& standard : Standards)
        closeGap(standard.Results, k, TStandardResult{});
    for (auto& sample : Samples)
        closeGap(sample.Results, k, TSampleResult{});
    if (!defining)
        --SpeciesCount;
    return {};
}

void Project::ApplyConcentrationToAll(int standard, double concentration) {
    auto& results = Standards.at(static_cast<std::size_t>(standard)).Results;
    for (std::size_t k = 0; k < Species.size(); ++k)
        if (Species[k].Started)
            results[k].Concentration = concentration;
}
