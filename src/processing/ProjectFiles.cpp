#include "ProjectFiles.h"

#include "Integration.h"
#include "ProjectRecords.h"
#include "RecordStream.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

const QString ChromatogramExtension = QStringLiteral(".sgf");
const QString RemovedExtension = QStringLiteral(".~sgf");
const QString ConcentrationExtension = QStringLiteral(".sc");
const QString RemovedConcentrationExtension = QStringLiteral(".~sc");
// A file being written during a save, beside the one it will replace.
const QString PendingSuffix = QStringLiteral(".~new");

const QString LimitAdvice = QStringLiteral("\rYou can change the maximum amount in the Settings.");

fs::path toPath(const QString& path) {
    return fs::path(path.toStdString());
}

bool containsName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

QString missingChromatogram(const QString& file) {
    return QStringLiteral("The Chromatogram: \"%1\" could not be opened.").arg(file);
}

QString partialRecordMessage(const QString& file) {
    return QStringLiteral("The file \"%1\" ends with an incomplete record, which was ignored.")
        .arg(file);
}

// Records of a record file after `prefixSize` bytes; nullopt when the file does not exist.
template <typename Stream, typename Record> struct RecordFile {
    QByteArray prefix;
    std::vector<Record> records;
    bool partial = false; // bytes after the last whole record (or a short prefix)
};

template <typename Stream, typename Record>
std::optional<RecordFile<Stream, Record>> readRecordFile(const QString& path, int prefixSize = 0) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    RecordFile<Stream, Record> file;
    Stream stream(path, TRecordStream::Mode::ReadOnly);
    const std::int64_t size = stream.Size();
    if (size < prefixSize) {
        file.partial = size > 0;
        return file;
    }
    file.prefix.resize(prefixSize);
    stream.Read(file.prefix.data(), prefixSize);
    const std::int64_t count = (size - prefixSize) / stream.RecordSize();
    file.partial = (size - prefixSize) % stream.RecordSize() != 0;
    file.records.resize(static_cast<std::size_t>(count));
    for (Record& record : file.records)
        stream.ReadRecord(&record);
    return file;
}

// A whole file to be written: its bytes and the stream kind that writes it.
struct PendingFile {
    QString path;
    QByteArray bytes;
};

template <typename Record> void appendRecord(QByteArray& bytes, const Record& record) {
    bytes.append(reinterpret_cast<const char*>(&record), sizeof(Record));
}

TFileNameRecord fileNameRecord(const QString& name) {
    TFileNameRecord record{};
    orvi::writeShortString(record.FileName, TFileNameRecord::NameCapacity, name);
    return record;
}

// Writes the file beside its target; true when every byte arrived.
bool writePending(const PendingFile& file) {
    const QString pending = file.path + PendingSuffix;
    try {
        TRecordStream stream(pending, TRecordStream::Mode::Create);
        stream.Write(file.bytes.constData(), file.bytes.size());
    } catch (const std::exception&) {
        QFile::remove(pending);
        return false;
    }
    if (QFileInfo(pending).size() != file.bytes.size()) {
        QFile::remove(pending);
        return false;
    }
    return true;
}

bool replaceWithPending(const QString& path) {
    std::error_code error;
    fs::rename(toPath(path + PendingSuffix), toPath(path), error);
    return !error;
}

bool removeFile(const QString& path) {
    std::error_code error;
    fs::remove(toPath(path), error);
    return !error;
}

// Renames over an existing file; the restored file is the saved one.
bool renameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    fs::rename(toPath(from), toPath(to), error);
    return !error;
}

// Deletes working copies in `folder` that belong to no open chromatogram.
void deleteRemovedFiles(const QString& folder, const QStringList& open) {
    for (const QString& removed : ListRemovedFiles(folder)) {
        if (containsName(open, removed))
            continue;
        removeFile(folder + removed);
        removeFile(folder + ReplaceLastExtension(removed, ChromatogramExtension +
                                                              RemovedConcentrationExtension));
    }
}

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
    for (const TFileNameRecord& record : list) {
        const QString name = orvi::readShortString(record.FileName, TFileNameRecord::NameCapacity);
        if (!IsValidFileName(name)) {
            messages << QStringLiteral("The Chromatogram: \"%1\" is not a valid file name and "
                                       "was left out.")
                            .arg(name);
            continue;
        }
        if (containsName(names, name)) {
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
        if (!read.data.complete) {
            messages << QStringLiteral("The Chromatogram: \"%1\" is incomplete (its recording "
                                       "may never have ended) and was left out.")
                            .arg(name);
            continue;
        }
        names << name;
        found.push_back({name, std::move(read.data)});
    }
    return found;
}

QString limitMessage(const QString& project, qsizetype count, const QString& what, int maximum) {
    return QStringLiteral("The project \"%1\" holds %2 %3, more than the maximum of %4.")
               .arg(project)
               .arg(count)
               .arg(what)
               .arg(maximum) +
           LimitAdvice;
}

// The names a saved list file holds; empty when there is none.
template <typename Stream> QStringList savedNames(const QString& path) {
    QStringList names;
    if (const auto list = readRecordFile<Stream, TFileNameRecord>(path))
        for (const TFileNameRecord& record : list->records)
            names << orvi::readShortString(record.FileName, TFileNameRecord::NameCapacity);
    return names;
}

// Deletes chromatograms added since the save and restores removed ones under their listed
// names, replacing a newer copy of the same name.
void revertFolder(const QStringList& saved, const QString& folder, const QStringList& open,
                  bool withConcentrationFiles, QStringList& messages) {
    for (const QString& name : open) {
        if (containsName(saved, name) || !IsValidFileName(name))
            continue;
        removeFile(folder + name);
        if (withConcentrationFiles)
            removeFile(folder + ConcentrationFileName(name));
    }
    for (const QString& removed : ListRemovedFiles(folder)) {
        const auto listed = std::find_if(saved.begin(), saved.end(), [&](const QString& s) {
            return IsValidFileName(s) &&
                   QString::compare(WorkingCopyName(s), removed, Qt::CaseInsensitive) == 0;
        });
        if (listed == saved.end()) {
            removeFile(folder + removed);
            removeFile(folder + ReplaceLastExtension(removed, ChromatogramExtension +
                                                                  RemovedConcentrationExtension));
            continue;
        }
        if (!renameReplacing(folder + removed, folder + *listed)) {
            messages
                << QStringLiteral("The Chromatogram: \"%1\" could not be restored.").arg(*listed);
            continue;
        }
        const QString concentrations = ConcentrationWorkingCopyName(*listed);
        if (withConcentrationFiles && QFileInfo(folder + concentrations).isFile())
            renameReplacing(folder + concentrations, folder + ConcentrationFileName(*listed));
    }
}
} // namespace

QString ProjectsFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("Projects/");
}

QString ProjectFolder(const QString& programFolder, const QString& name) {
    return ProjectsFolder(programFolder) + name + '/';
}

QString StandardsFolder(const Project& project) {
    return ProjectFolder(project.ProgramFolder, project.ProjectName) + StandardsFolderName + '/';
}

QString SamplesFolder(const Project& project) {
    return ProjectFolder(project.ProgramFolder, project.ProjectName) + SamplesFolderName + '/';
}

QString CutProjectName(const QString& name) {
    return name.left(ProjectNameLength);
}

QString CheckProjectName(const QString& programFolder, const QString& name) {
    if (name.isEmpty())
        return QStringLiteral(
            "The name field cannot be left blank.\r\nPlease enter a new project name.");
    if (QFileInfo::exists(ProjectFolder(programFolder, CutProjectName(name))))
        return QStringLiteral(
            "A project already exists with the given name.\r\nPlease enter a new project name.");
    return {};
}

bool IsValidFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\"*/:<>?\\|").contains(c))
            return false;
    return true;
}

QString ReplaceLastExtension(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.left(dot)) + extension;
}

QString ConcentrationFileName(const QString& chromatogram) {
    return chromatogram + ConcentrationExtension;
}

QString WorkingCopyName(const QString& chromatogram) {
    return ReplaceLastExtension(chromatogram, RemovedExtension);
}

QString ConcentrationWorkingCopyName(const QString& chromatogram) {
    return ReplaceLastExtension(ConcentrationFileName(chromatogram), RemovedConcentrationExtension);
}

bool CreateProjectFolders(const QString& programFolder, const QString& name) {
    const QString folder = ProjectFolder(programFolder, name);
    QDir dir;
    return dir.mkpath(folder + SamplesFolderName) && dir.mkpath(folder + StandardsFolderName);
}

bool DeleteProjectFolder(const QString& programFolder, const QString& name) {
    if (!IsValidFileName(name))
        return false;
    std::error_code error;
    fs::remove_all(toPath(ProjectFolder(programFolder, name)), error);
    return !error;
}

bool CopyProjectFolder(const QString& programFolder, const QString& from, const QString& to) {
    if (!IsValidFileName(from) || !IsValidFileName(to))
        return false;
    const fs::path target = toPath(ProjectFolder(programFolder, to));
    std::error_code error;
    if (fs::exists(target, error))
        return false;
    fs::copy(toPath(ProjectFolder(programFolder, from)), target, fs::copy_options::recursive,
             error);
    if (!error)
        return true;
    // A half copy would hold the new name without being a project.
    std::error_code ignored;
    fs::remove_all(target, ignored);
    return false;
}

QStringList ListProjects(const QString& programFolder) {
    QStringList names = QDir(ProjectsFolder(programFolder))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList ListRemovedFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*") + RemovedExtension},
                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

AddChromatogramResult AddChromatogramFile(const QString& folder, const QString& sourcePath) {
    const QString name = QFileInfo(sourcePath).fileName();
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (containsName(present, name))
        return AddChromatogramResult::AlreadyOpen;
    return QFile::copy(sourcePath, folder + name) ? AddChromatogramResult::Copied
                                                  : AddChromatogramResult::Failed;
}

bool MoveToWorkingCopy(const QString& folder, const QString& chromatogram,
                       bool withConcentrationFile) {
    const auto move = [&folder](const QString& from, const QString& to) {
        if (QFileInfo::exists(folder + to))
            return removeFile(folder + from);
        return QFile::rename(folder + from, folder + to);
    };
    if (!IsValidFileName(chromatogram) || !QFileInfo(folder + chromatogram).isFile() ||
        !move(chromatogram, WorkingCopyName(chromatogram)))
        return false;
    // A concentration file that cannot be moved only loses the unsaved concentrations.
    if (withConcentrationFile && QFileInfo(folder + ConcentrationFileName(chromatogram)).isFile())
        move(ConcentrationFileName(chromatogram), ConcentrationWorkingCopyName(chromatogram));
    return true;
}

ProjectFileResult SaveProject(Project& project) {
    const QString folder = ProjectFolder(project.ProgramFolder, project.ProjectName);
    const QString standards = StandardsFolder(project);
    std::vector<PendingFile> files;

    PendingFile calibration{folder + CalibrationFileName, {}};
    for (int i = 0; i < project.StandardCount; ++i) {
        const TStandardRec& standard = project.Standards[static_cast<std::size_t>(i)];
        PendingFile concentrations{standards + ConcentrationFileName(standard.FileName), {}};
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
    ProjectFileResult result;
    for (const PendingFile& file : files)
        if (!replaceWithPending(file.path))
            result.messages << QStringLiteral("The file \"%1\" could not be replaced; the new "
                                              "version was left as \"%2\".")
                                   .arg(file.path, file.path + PendingSuffix);
    result.ok = result.messages.isEmpty();

    deleteRemovedFiles(standards, openNames(project.Standards, project.StandardCount));
    deleteRemovedFiles(SamplesFolder(project), openNames(project.Samples, project.SampleCount));
    if (result.ok) {
        project.Modified = false;
        project.ProjectIsNew = false;
    }
    return result;
}

namespace {

ProjectFileResult readProject(Project& project, const QString& name) {
    Project loaded(project.ProgramFolder, project.Limits);
    loaded.ProjectName = CutProjectName(name);
    const QString folder = ProjectFolder(loaded.ProgramFolder, loaded.ProjectName);
    if (!IsValidFileName(loaded.ProjectName) || !QFileInfo(folder).isDir())
        return {false, {QStringLiteral("The project \"%1\" could not be found.").arg(name)}};
    const QString standards = StandardsFolder(loaded);
    const QString samples = SamplesFolder(loaded);
    QStringList messages;

    std::vector<ListedChromatogram> standardFiles;
    const auto calibration =
        readRecordFile<TRecordCalibrationStream, TFileNameRecord>(folder + CalibrationFileName);
    if (calibration) {
        if (calibration->partial)
            messages << partialRecordMessage(CalibrationFileName);
        standardFiles = readListedChromatograms(calibration->records, standards, messages);
    } else {
        messages << QStringLiteral("The Calibration file could not be opened.");
    }

    std::vector<TIntTimesRecord> species;
    std::vector<TBaselineRecord> baselines;
    if (!standardFiles.empty()) {
        const auto intTimes = readRecordFile<TRecordIntTimesStream, TIntTimesRecord>(
            folder + IntTimesFileName, IntTimesPrefixSize);
        if (intTimes) {
            if (intTimes->partial)
                messages << partialRecordMessage(IntTimesFileName);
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
    if (std::ssize(species) > limits.MaxSpecies)
        refusals << limitMessage(name, std::ssize(species), QStringLiteral("species"),
                                 limits.MaxSpecies);
    if (std::ssize(standardFiles) > limits.MaxStandards)
        refusals << limitMessage(name, std::ssize(standardFiles), QStringLiteral("standards"),
                                 limits.MaxStandards);
    if (std::ssize(sampleFiles) > limits.MaxSamples)
        refusals << limitMessage(name, std::ssize(sampleFiles), QStringLiteral("samples"),
                                 limits.MaxSamples);
    if (!refusals.isEmpty())
        return {false, refusals};

    for (const ListedChromatogram& file : standardFiles) {
        TStandardRec& standard = loaded.Standards[static_cast<std::size_t>(loaded.StandardCount++)];
        standard.FileName = file.name;
        const QString concentrations = ConcentrationFileName(file.name);
        const auto records =
            readRecordFile<TRecordConcStream, TConcentrationRecord>(standards + concentrations);
        if (!records)
            continue;
        if (records->partial)
            messages << partialRecordMessage(StandardsFolderName + '/' + concentrations);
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
            rec.BaselineType = BaselineAverage;
            rec.Included = true;
        }
        loaded.SpeciesCount = static_cast<int>(species.size());
        const ChromatogramPoints displayed = standardFiles.front().data.points;
        RebuildSpecies(loaded, 0, displayed);
        if (!baselines.empty()) {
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

    project = std::move(loaded);
    return {true, messages};
}

} // namespace

ProjectFileResult LoadProject(Project& project, const QString& name) {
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
    revertFolder(savedNames<TRecordCalibrationStream>(folder + CalibrationFileName),
                 StandardsFolder(project), openNames(project.Standards, project.StandardCount),
                 true, result.messages);
    revertFolder(savedNames<TRecordAnalysisStream>(folder + AnalysisFileName),
                 SamplesFolder(project), openNames(project.Samples, project.SampleCount), false,
                 result.messages);
    result.ok = result.messages.isEmpty();
    return result;
}

ProjectFileResult DiscardProjectChanges(const Project& project) {
    if (!project.ProjectIsNew)
        return RevertProject(project);
    if (DeleteProjectFolder(project.ProgramFolder, project.ProjectName))
        return {};
    return {false,
            {QStringLiteral("The project folder \"%1\" could not be deleted.")
                 .arg(ProjectFolder(project.ProgramFolder, project.ProjectName))}};
}

ProjectFileResult SaveProjectAs(Project& project, const QString& newName) {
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
