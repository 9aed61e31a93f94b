#include "ResultCapture.h"

#include "ProjectFolders.h"
#include "ProjectListFiles.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <vector>

namespace orvi::autosampler {

namespace {

// The list file with one more name; nullopt when the saved one cannot be read.
template <typename Stream>
std::optional<PendingFile> appendedList(const QString& path, const QString& name) {
    PendingFile list{path, {}};
    try {
        if (const auto saved = readRecordFile<Stream, TFileNameRecord>(path))
            for (const TFileNameRecord& record : saved->records)
                appendRecord(list.bytes, record);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    appendRecord(list.bytes, fileNameRecord(name));
    return list;
}

// Copies the chromatogram beside its target in the project; true when all of it arrived.
bool copyPending(const QString& source, const QString& target) {
    const QString pending = target + PendingSuffix;
    RemoveFileQuietly(pending);
    if (QFile::copy(source, pending) && QFileInfo(pending).size() == QFileInfo(source).size())
        return true;
    RemoveFileQuietly(pending);
    return false;
}

QString writeError(const QString& path) {
    return QStringLiteral("The file \"%1\" could not be written.").arg(path);
}

} // namespace

QString capturedFileName(const QString& runFileName) {
    return runFileName.left(kCapturedNameLength) + ChromatogramExtension;
}

FileResult captureResult(const QString& programFolder, const QString& projectName,
                         const QString& runFileName, const QString& sampleType) {
    const QString project = projectName.trimmed();
    const QString type = sampleType.trimmed();
    if (project.isEmpty() || type.isEmpty())
        return {};
    // Names become paths: neither may lead out of its folder.
    if (!IsSafeFileName(project))
        return {QStringLiteral("\"%1\" is not a valid project name.").arg(project)};
    const QString name = capturedFileName(runFileName);
    if (!IsSafeFileName(name))
        return {QStringLiteral("\"%1\" is not a valid file name.").arg(name)};
    if (!CreateProjectFolders(programFolder, project))
        return {
            QStringLiteral("The folders of the project \"%1\" could not be created.").arg(project)};

    const QString folder = ProjectFolder(programFolder, project);
    const bool standard = type == kTypeStandard;
    const bool sample = type == kTypeSample;
    // Every file is first written beside its target; the targets are replaced in this order
    // once all are written, the list last, so it never names a chromatogram not in place.
    std::vector<QString> written;
    const auto fail = [&written](const QString& error) {
        for (const QString& path : written)
            RemoveFileQuietly(path + PendingSuffix);
        return FileResult{error};
    };
    const auto write = [&written](const PendingFile& file) {
        written.push_back(file.path);
        return writePending(file);
    };

    QString copy;
    if (standard || sample) {
        const QString source = programFolder + QStringLiteral("Graphs/") + name;
        if (!QFileInfo(source).isFile())
            return {QStringLiteral("The chromatogram \"%1\" was not found.").arg(source)};
        copy = folder + (standard ? StandardsFolderName : SamplesFolderName) + '/' + name;
        written.push_back(copy);
        if (!copyPending(source, copy))
            return fail(writeError(copy));
    }
    // A standard captured again keeps the concentrations entered for it.
    if (standard && !QFileInfo::exists(ConcentrationFileName(copy)) &&
        !write({ConcentrationFileName(copy), {}}))
        return fail(writeError(ConcentrationFileName(copy)));
    if (!QFileInfo::exists(folder + IntTimesFileName)) {
        PendingFile intTimes{folder + IntTimesFileName, {}};
        appendRecord(intTimes.bytes, TIntTimesPrefix{0}); // "Not Specified (Numbered)"
        if (!write(intTimes))
            return fail(writeError(intTimes.path));
    }
    if (standard || sample) {
        const QString path = folder + (standard ? CalibrationFileName : AnalysisFileName);
        const std::optional<PendingFile> list =
            standard ? appendedList<TRecordCalibrationStream>(path, name)
                     : appendedList<TRecordAnalysisStream>(path, name);
        if (!list)
            return fail(QStringLiteral("The file \"%1\" could not be read.").arg(path));
        if (!write(*list))
            return fail(writeError(path));
    }
    for (const QString& path : written)
        if (!replaceWithPending(path))
            return fail(writeError(path));
    return {};
}

} // namespace orvi::autosampler
