#include "ProjectModel.h"

#include <algorithm>

Project::Project(const QString& programFolder, const ProjectLimits& limits)
    : ProgramFolder(programFolder) {
    Resize(limits);
}

void Project::Resize(const ProjectLimits& limits) {
    Limits = limits;
    const auto species = static_cast<std::size_t>(std::max(limits.MaxSpecies, 0));
    Species.resize(species);
    Standards.resize(static_cast<std::size_t>(std::max(limits.MaxStandards, 0)));
    Samples.resize(static_cast<std::size_t>(std::max(limits.MaxSamples, 0)));
    for (auto& standard : Standards)
        standard.Results.resize(species);
    for (auto& sample : Samples)
        sample.Results.resize(species);
}

void Project::ClearProject() {
    const ProjectLimits limits = Limits;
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
