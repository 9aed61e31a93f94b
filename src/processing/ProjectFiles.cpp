/*
 * Saves, loads, reverts and discards a project kept as a folder of record files, with standards
 * and samples subfolders holding the chromatograms. SaveProject builds every file's bytes in
 * memory and writes them all as pending copies before swapping any in. A failed write therefore
 * leaves the saved files as they were. Loading fills a fresh Project and moves it in only at the
 * end, so a refused or failed load leaves the current one untouched. Revert puts removed working
 * copies back under their listed names and deletes chromatograms added since the save. Problems
 * that do not stop an operation are collected as messages.
 */
#include "ProjectFiles.h"

#include "Integration.h"
#include "ProjectListFiles.h"
#include "RecordStream.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The leading '\r' puts the advice on its own line after a limit message.
const QString LimitAdvice = QStringLiteral("\rYou can change the maximum amount in the Settings.");

QString missingChromatogram(const QString& file) {
    return QStringLiteral("The Chromatogram: \"%1\" could not be opened.").arg(file);
}

QString partialRecordMessage(const QString& file) {
    return QStringLiteral("The file \"%1\" ends with an incomplete record, which was ignored.")
        .arg(file);
}

// Deletes working copies in `folder` that belong to no open chromatogram.
void deleteRemovedFiles(const QString& folder, const QStringList& open) {
    // Each removed working copy goes together with its concentration working copy, whose name is
    // built from the removed file's name.
    for (const QString& removed : ListRemovedFiles(folder)) {
        if (ContainsFileName(open, removed))
            continue;
        RemoveFileQuietly(folder + removed);
        RemoveFileQuietly(
            folder +
            ReplaceLastExtension(removed, ChromatogramExtension + RemovedConcentrationExtension));
    }
}

// The standards and samples records differ in type but share FileName, hence two identical
// overloads.
QStringList openNames(const std::vector<TStandardRec>& records, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << records[static_cast<std::size_t>(i)].FileName;
    return names;
}

QStringList openNames(const std::vector<TSampleRec>& records, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << records[static_cast<std::size_t>(i)].FileName;
    return names;
}

// The chromatograms a list file names that can be opened, each checked and reported.
struct ListedChromatogram {
    QString name;
    orvi::ChromatogramData data;
};

std::vector<ListedChromatogram> readListedChromatograms(const std::vector<TFileNameRecord>& list,
                                                        const QString& folder,
                                                        QStringList& messages) {
    std::vector<ListedChromatogram> found;
    QStringList names;
    // Checks run in this order: safe name, duplicate, file present, readable, has points. The
    // first check that fails reports the entry and skips it.
    for (const TFileNameRecord& record : list) {
        const QString name = fileNameOf(record);
        if (!IsSafeFileName(name)) {
            messages << QStringLiteral("The Chromatogram: \"%1\" is not a valid file name and "
                                       "was left out.")
                            .arg(name);
            continue;
        }
        // Only entries accepted so far are compared, so a name whose first entry failed is checked
        // again and may be reported twice.
        if (ContainsFileName(names, name)) {
            messages << QStringLiteral("The Chromatogram: \"%1\" is listed more than once; only "
                                       "its first entry was opened.")
                            .arg(name);
            continue;
        }
        if (!QFileInfo(folder + name).isFile()) {
            messages << missingChromatogram(name);
            continue;
        }
        orvi::ChromatogramReadResult read = orvi::readChromatogramCurrentLayout(folder + name);
        if (!read.ok()) {
            messages << read.error;
            continue;
        }
        // A recording cut short (the acquisition program ended mid-run) keeps the points it
        // wrote as it went; only a file that never received any is left out.
        if (!read.data.complete && read.data.points.empty()) {
            messages << QStringLiteral("The Chromatogram: \"%1\" is incomplete (its recording "
                                       "may never have ended) and was left out.")
                            .arg(name);
            continue;
        }
        names << name;
        // The data is moved, so the read result is not used after this.
        found.push_back({name, std::move(read.data)});
    }
    return found;
}

// Example: project "A" with 25 species and a maximum of 20 gives: The project "A" holds 25
// species, more than the maximum of 20., followed by the advice.
QString limitMessage(const QString& project, qsizetype count, const QString& what, int maximum) {
    return QStringLiteral("The project \"%1\" holds %2 %3, more than the maximum of %4.")
               .arg(project)
               .arg(count)
               .arg(what)
               .arg(maximum) +
           LimitAdvice;
}

// Deletes chromatograms added since the save and restores removed ones under their listed
// names, replacing a newer copy of the same name.
void revertFolder(const QStringList& saved, const QString& folder, const QStringList& open,
                  bool withConcentrationFiles, QStringList& messages) {
    // Open chromatograms that are not in the saved list were added since the save and are deleted.
    // Unsafe names are skipped so that no path is built from them.
    for (const QString& name : open) {
        if (ContainsFileName(saved, name) || !IsSafeFileName(name))
            continue;
        RemoveFileQuietly(folder + name);
        if (withConcentrationFiles)
            RemoveFileQuietly(folder + ConcentrationFileName(name));
    }
    // A removed working copy is matched to a saved name by that name's working-copy form, ignoring
    // case. A copy with no match belongs to no saved entry and is deleted along with its
    // concentration copy.
    for (const QString& removed : ListRemovedFiles(folder)) {
        const auto listed = std::find_if(saved.begin(), saved.end(), [&](const QString& s) {
            return IsSafeFileName(s) &&
                   QString::compare(WorkingCopyName(s), removed, Qt::CaseInsensitive) == 0;
        });
        if (listed == saved.end()) {
            RemoveFileQuietly(folder + removed);
            RemoveFileQuietly(folder +
                              ReplaceLastExtension(removed, ChromatogramExtension +
                                                                RemovedConcentrationExtension));
            continue;
        }
        // Renaming replaces any newer file of the listed name; only this rename reports failure.
        if (!RenameReplacing(folder + removed, folder + *listed)) {
            messages
                << QStringLiteral("The Chromatogram: \"%1\" could not be restored.").arg(*listed);
            continue;
        }
        // A concentration working copy is restored only when it exists; its rename result is not
        // checked.
        const QString concentrations = ConcentrationWorkingCopyName(*listed);
        if (withConcentrationFiles && QFileInfo(folder + concentrations).isFile())
            RenameReplacing(folder + concentrations, folder + ConcentrationFileName(*listed));
    }
}
} // namespace

QString StandardsFolder(const Project& project) {
    // The trailing '/' lets callers append a file name directly.
    return ProjectFolder(project.ProgramFolder, project.ProjectName) + StandardsFolderName + '/';
}

QString SamplesFolder(const Project& project) {
    return ProjectFolder(project.ProgramFolder, project.ProjectName) + SamplesFolderName + '/';
}

QString CheckProjectName(const QString& programFolder, const QString& name) {
    // The empty check runs first; the existence check uses the cut name, as loading and Save As
    // do.
    if (name.isEmpty())
        return QStringLiteral(
            "The name field cannot be left blank.\r\nPlease enter a new project name.");
    if (QFileInfo::exists(ProjectFolder(programFolder, CutProjectName(name))))
        return QStringLiteral(
            "A project already exists with the given name.\r\nPlease enter a new project name.");
    return {};
}

ProjectFileResult SaveProject(Project& project) {
    const QString folder = ProjectFolder(project.ProgramFolder, project.ProjectName);
    const QString standards = StandardsFolder(project);
    std::vector<PendingFile> files;

    // The calibration file lists the standards in order. Each standard also gets its own
    // concentration file with one record per complete species, in species order.
    PendingFile calibration{folder + CalibrationFileName, {}};
    for (int i = 0; i < project.StandardCount; ++i) {
        const TStandardRec& standard = project.Standards[static_cast<std::size_t>(i)];
        PendingFile concentrations{standards + ConcentrationFileName(standard.FileName), {}};
        // Only the first SpeciesCount results are written, so a species still being defined is not
        // saved.
        for (int k = 0; k < project.SpeciesCount; ++k)
            appendRecord(
                concentrations.bytes,
                TConcentrationRecord{standard.Results[static_cast<std::size_t>(k)].Concentration});
        files.push_back(concentrations);
        appendRecord(calibration.bytes, fileNameRecord(standard.FileName));
    }
    files.push_back(calibration);

    PendingFile intTimes{folder + IntTimesFileName, {}};
    PendingFile baselines{folder + BaselinesFileName, {}};
    // The method prefix comes first; readProject reads back exactly IntTimesPrefixSize bytes
    // before the species records.
    appendRecord(intTimes.bytes, static_cast<TIntTimesPrefix>(project.ProjectMethod));
    for (int k = 0; k < project.SpeciesCount; ++k) {
        const TSpeciesRec& species = project.Species[static_cast<std::size_t>(k)];
        TIntTimesRecord times{};
        orvi::writeShortString(times.Name, TIntTimesRecord::NameCapacity, species.Name);
        times.StartTime = species.StartTime;
        times.FinishTime = species.FinishTime;
        times.MeasuredBy = species.MeasuredBy;
        times.Colour = static_cast<std::int32_t>(species.Colour);
        appendRecord(intTimes.bytes, times);
        // Baseline records follow the same species order, so record k here pairs with
        // integration-times record k.
        TBaselineRecord baseline{};
        orvi::writeShortString(baseline.BaselineType, TBaselineRecord::TypeCapacity,
                               species.BaselineType);
        baseline.Included = species.Included ? 1 : 0;
        appendRecord(baselines.bytes, baseline);
    }
    files.push_back(intTimes);
    files.push_back(baselines);

    PendingFile analysis{folder + AnalysisFileName, {}};
    for (int i = 0; i < project.SampleCount; ++i)
        appendRecord(analysis.bytes,
                     fileNameRecord(project.Samples[static_cast<std::size_t>(i)].FileName));
    files.push_back(analysis);

    // Phase one writes each file to its pending path. At the first failure, the pending files
    // before it are removed and the saved files are left as they were.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (writePending(files[i]))
            continue;
        for (std::size_t j = 0; j < i; ++j)
            QFile::remove(files[j].path + PendingSuffix);
        return {false,
                {QStringLiteral("The project could not be saved because the file \"%1\" "
                                "could not be written.")
                     .arg(files[i].path)}};
    }
    // Phase two swaps each pending file in. A failure is reported and leaves that pending file,
    // while the remaining files are still swapped.
    ProjectFileResult result;
    for (const PendingFile& file : files)
        if (!replaceWithPending(file.path))
            result.messages << QStringLiteral("The file \"%1\" could not be replaced; the new "
                                              "version was left as \"%2\".")
                                   .arg(file.path, file.path + PendingSuffix);
    result.ok = result.messages.isEmpty();

    // Removed working copies are deleted even when a swap failed.
    deleteRemovedFiles(standards, openNames(project.Standards, project.StandardCount));
    deleteRemovedFiles(SamplesFolder(project), openNames(project.Samples, project.SampleCount));
    // The project counts as saved only when every swap succeeded.
    if (result.ok) {
        project.Modified = false;
        project.ProjectIsNew = false;
    }
    return result;
}

namespace {

ProjectFileResult readProject(Project& project, const QString& name) {
    // A fresh project with the same program folder and limits is filled; `project` is replaced
    // only when the load succeeds.
    Project loaded(project.ProgramFolder, project.Limits);
    loaded.ProjectName = CutProjectName(name);
    const QString folder = ProjectFolder(loaded.ProgramFolder, loaded.ProjectName);
    // The name is checked before any path built from it is tested.
    if (!IsSafeFileName(loaded.ProjectName) || !QFileInfo(folder).isDir())
        return {false, {QStringLiteral("The project \"%1\" could not be found.").arg(name)}};
    const QString standards = StandardsFolder(loaded);
    const QString samples = SamplesFolder(loaded);
    QStringList messages;

    std::vector<ListedChromatogram> standardFiles;
    const auto calibration =
        readRecordFile<TRecordCalibrationStream, TFileNameRecord>(folder + CalibrationFileName);
    // A missing calibration file is reported but loading goes on with no standards.
    if (calibration) {
        if (calibration->partial)
            messages << partialRecordMessage(CalibrationFileName);
        standardFiles = readListedChromatograms(calibration->records, standards, messages);
    } else {
        messages << QStringLiteral("The Calibration file could not be opened.");
    }

    std::vector<TIntTimesRecord> species;
    std::vector<TBaselineRecord> baselines;
    // Integration times and baselines are read only when some standard opened; without standards
    // no species are loaded.
    if (!standardFiles.empty()) {
        const auto intTimes = readRecordFile<TRecordIntTimesStream, TIntTimesRecord>(
            folder + IntTimesFileName, IntTimesPrefixSize);
        if (intTimes) {
            if (intTimes->partial)
                messages << partialRecordMessage(IntTimesFileName);
            // The method is taken only from a full prefix; otherwise it keeps the fresh project's
            // value.
            if (intTimes->prefix.size() == IntTimesPrefixSize) {
                TIntTimesPrefix method = 0;
                std::memcpy(&method, intTimes->prefix.constData(), sizeof method);
                loaded.ProjectMethod = static_cast<TProjectMethod>(method);
            }
            species = intTimes->records;
        } else {
            messages << QStringLiteral("The Integration Times file could not be opened.");
        }
        const auto baselineFile =
            readRecordFile<TRecordBaselineStream, TBaselineRecord>(folder + BaselinesFileName);
        // Baselines are used only when species were read.
        if (!species.empty() && baselineFile) {
            if (baselineFile->partial)
                messages << partialRecordMessage(BaselinesFileName);
            baselines = baselineFile->records;
        }
    }

    std::vector<ListedChromatogram> sampleFiles;
    const auto analysis =
        readRecordFile<TRecordAnalysisStream, TFileNameRecord>(folder + AnalysisFileName);
    if (analysis) {
        if (analysis->partial)
            messages << partialRecordMessage(AnalysisFileName);
        sampleFiles = readListedChromatograms(analysis->records, samples, messages);
    } else {
        messages << QStringLiteral("The Analysis file could not be opened.");
    }

    const ProjectLimits& limits = loaded.Limits;
    QStringList refusals;
    // Every count is checked before any array is filled, because the fills below index by count.
    if (std::ssize(species) > limits.MaxSpecies)
        refusals << limitMessage(name, std::ssize(species), QStringLiteral("species"),
                                 limits.MaxSpecies);
    if (std::ssize(standardFiles) > limits.MaxStandards)
        refusals << limitMessage(name, std::ssize(standardFiles), QStringLiteral("standards"),
                                 limits.MaxStandards);
    if (std::ssize(sampleFiles) > limits.MaxSamples)
        refusals << limitMessage(name, std::ssize(sampleFiles), QStringLiteral("samples"),
                                 limits.MaxSamples);
    // Any exceeded maximum refuses the whole load and leaves the project as it was.
    if (!refusals.isEmpty())
        return {false, refusals};

    for (const ListedChromatogram& file : standardFiles) {
        TStandardRec& standard = loaded.Standards[static_cast<std::size_t>(loaded.StandardCount++)];
        standard.FileName = file.name;
        const QString concentrations = ConcentrationFileName(file.name);
        const auto records =
            readRecordFile<TRecordConcStream, TConcentrationRecord>(standards + concentrations);
        // A missing concentration file leaves that standard's concentrations at their defaults
        // without a message.
        if (!records)
            continue;
        if (records->partial)
            messages << partialRecordMessage(StandardsFolderName + '/' + concentrations);
        // Example: 7 records with 5 results take the first 5; 3 records set 3 and leave the rest.
        const std::size_t count = std::min(records->records.size(), standard.Results.size());
        for (std::size_t k = 0; k < count; ++k)
            standard.Results[k].Concentration = records->records[k].Concentration;
    }
    for (const ListedChromatogram& file : sampleFiles)
        loaded.Samples[static_cast<std::size_t>(loaded.SampleCount++)].FileName = file.name;
    if (loaded.SampleCount > 0)
        loaded.CurrentSample = 0;

    if (loaded.StandardCount > 0) {
        loaded.CurrentStandard = 0;
        loaded.CalibrationStale = true;
        for (std::size_t k = 0; k < species.size(); ++k) {
            TSpeciesRec& rec = loaded.Species[k];
            rec.Name = orvi::readShortString(species[k].Name, TIntTimesRecord::NameCapacity);
            rec.StartTime = species[k].StartTime;
            rec.FinishTime = species[k].FinishTime;
            rec.MeasuredBy = species[k].MeasuredBy;
            rec.Colour = static_cast<std::uint32_t>(species[k].Colour);
            rec.Started = true;
            rec.Complete = true;
            // Average baseline and included are defaults; the baselines file replaces them below
            // when it was read.
            rec.BaselineType = BaselineAverage;
            rec.Included = true;
        }
        loaded.SpeciesCount = static_cast<int>(species.size());
        // The first standard's points serve as the displayed chromatogram for the rebuild and
        // integration.
        const ChromatogramPoints displayed = standardFiles.front().data.points;
        // Species are rebuilt with the default baselines. When saved baselines exist they are
        // applied, borrowing circles are broken with messages, and integration runs again.
        RebuildSpecies(loaded, 0, displayed);
        if (!baselines.empty()) {
            // Example: 4 species and 3 baseline records leave the last species on its defaults.
            const std::size_t count = std::min(baselines.size(), species.size());
            for (std::size_t k = 0; k < count; ++k) {
                loaded.Species[k].BaselineType =
                    orvi::readShortString(baselines[k].BaselineType, TBaselineRecord::TypeCapacity);
                loaded.Species[k].Included = baselines[k].Included != 0;
            }
            messages += BreakBorrowingCircles(loaded);
            IntegrateSpeciesPass(loaded, 0, displayed);
        }
    }

    // Only a complete load replaces the project.
    project = std::move(loaded);
    return {true, messages};
}

} // namespace

ProjectFileResult LoadProject(Project& project, const QString& name) {
    // An exception thrown while reading becomes the message, and the project is unchanged because
    // the load never reached its move.
    try {
        return readProject(project, name);
    } catch (const std::exception& error) {
        // A file that exists but cannot be read: the project stays as it was.
        return {false, {QString::fromLocal8Bit(error.what())}};
    }
}

ProjectFileResult RevertProject(const Project& project) {
    ProjectFileResult result;
    const QString folder = ProjectFolder(project.ProgramFolder, project.ProjectName);
    // Standards have concentration files; samples do not.
    revertFolder(savedNames<TRecordCalibrationStream>(folder + CalibrationFileName),
                 StandardsFolder(project), openNames(project.Standards, project.StandardCount),
                 true, result.messages);
    revertFolder(savedNames<TRecordAnalysisStream>(folder + AnalysisFileName),
                 SamplesFolder(project), openNames(project.Samples, project.SampleCount), false,
                 result.messages);
    // The revert counts as clean only when nothing was reported.
    result.ok = result.messages.isEmpty();
    return result;
}

ProjectFileResult DiscardProjectChanges(const Project& project) {
    // A saved project is reverted to its files; a project never saved has its folder deleted
    // instead.
    if (!project.ProjectIsNew)
        return RevertProject(project);
    if (DeleteProjectFolder(project.ProgramFolder, project.ProjectName))
        return {};
    return {false,
            {QStringLiteral("The project folder \"%1\" could not be deleted.")
                 .arg(ProjectFolder(project.ProgramFolder, project.ProjectName))}};
}

ProjectFileResult SaveProjectAs(Project& project, const QString& newName) {
    // The folder is copied under the new name first, and a failed copy changes nothing. The old
    // folder is then reverted to its last save before the project is renamed and saved into the
    // copy.
    const QString name = CutProjectName(newName);
    if (!CopyProjectFolder(project.ProgramFolder, project.ProjectName, name))
        return {false, {QStringLiteral("Could not copy the project directory.")}};
    ProjectFileResult result = RevertProject(project);
    project.ProjectName = name;
    const ProjectFileResult saved = SaveProject(project);
    result.ok = result.ok && saved.ok;
    result.messages += saved.messages;
    return result;
}
