/*
 * Tests reading, writing, reverting and copying project folders: the name lists Calibration.sc and
 * Analysis.sc, each standard's concentration file, IntTimes.sc and Baselines.sc, and the working
 * copies that removed chromatograms leave behind. The fixture creates the folders of project
 * "Soil" in a temporary program folder. savedProject writes three chromatograms and builds the
 * matching in-memory Project, while save and load wrap SaveProject and LoadProject and fail the
 * test on a result that is not ok. Most tests save that project first, then damage or edit files
 * on disk and check what the calls report and rebuild, and that nothing else on disk changed.
 */
#include "ProjectFiles.h"

#include "ByteBuilder.h"
#include "ChromatogramFixture.h"
#include "Integration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Standards whose levels are 1, 5, 3 at X 2.5, 2.75, 3.0 (integration points 10 and 12)
// scaled by a factor, so each has its own peak.
std::vector<orvi::ChromatogramPoint> standardPoints(double scale) {
    // Point 11 is the peak top. With the points 0.25 apart, as the IntTimes.sc checks expect,
    // points 10..12 fall at 2.5..3.0.
    std::vector<double> levels(15, 0.0);
    levels[10] = 1 * scale;
    levels[11] = 5 * scale;
    levels[12] = 3 * scale;
    return evenlySpaced(levels);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // This is EXPECT rather than ASSERT, so a failed open still returns, with empty bytes, and the
    // following comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // Comparing the byte count stops the test on a short write as well as on a failed open.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray shortString(const QByteArray& text, int capacity) {
    return ByteBuilder().shortString(capacity, text).bytes();
}

// Back-to-back 256-byte records, the layout of Calibration.sc and Analysis.sc.
QByteArray nameList(const QList<QByteArray>& names) {
    QByteArray bytes;
    for (const QByteArray& name : names)
        bytes += shortString(name, 255);
    return bytes;
}

// One f64 per value, the layout of a standard's ".sgf.sc" concentration file.
QByteArray doubles(const std::vector<double>& values) {
    ByteBuilder bytes;
    for (double value : values)
        bytes.f64(value);
    return bytes.bytes();
}

// A chromatogram as the older acquisition program wrote it ("version108"): the same header
// (gain 10, ratio, both gases, pumps 50 %), then only 14401 slots, the points ended by an end
// mark.
QByteArray version108File(const std::vector<orvi::ChromatogramPoint>& points) {
    // The header is 11 + 101 + 101 bytes of strings plus 30 bytes of numbers, which makes 243, the
    // header size the other tests cut at.
    ByteBuilder bytes;
    bytes.shortString(10, "version108").shortString(100, "Old run").shortString(100, "untitled");
    bytes.i32(1).i32(0).u8(1).u8(1).i32(50).i32(50).i32(10).f32(-99).f32(-99);
    // Every one of the 14401 slots is 8 bytes; slots past the given points get the pair -1, -2.
    for (std::size_t i = 0; i < 14401; ++i) {
        if (i < points.size())
            bytes.f32(static_cast<float>(points[i].x)).f32(static_cast<float>(points[i].y));
        else
            bytes.f32(-1).f32(-2);
    }
    return bytes.bytes();
}

QStringList sortedFiles(const QString& folder) {
    // Sorted so that comparisons do not depend on directory order; Hidden makes dot-files count
    // too.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

class ProjectFilesTest : public ::testing::Test {
protected:
    // The whole program folder lives here and is removed when the test ends.
    QTemporaryDir dir;
    QString programFolder;
    // Maximums of species, standards and samples, in that order, as the refusal cases show.
    ProjectLimits limits{5, 5, 5};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        programFolder = dir.path() + '/';
        ASSERT_TRUE(CreateProjectFolders(programFolder, "Soil"));
    }

    // The folder path ends in '/', since callers append "Standards/" and file names directly.
    QString folder() const { return ProjectFolder(programFolder, "Soil"); }
    QString standards() const { return folder() + "Standards/"; }
    QString samples() const { return folder() + "Samples/"; }

    // A saved project as the program builds it in memory: two species placed on the first
    // standard (species "AsIII" 10..12, "DMA" 10..11), standards Std1 and Std2 with their
    // concentrations, and sample S7.
    Project savedProject() {
        // The chromatograms must exist on disk, because loading integrates Std1 again and refuses
        // missing files.
        writeChromatogram(standards() + "Std1.sgf", standardPoints(1));
        writeChromatogram(standards() + "Std2.sgf", standardPoints(2));
        writeChromatogram(samples() + "S7.sgf", standardPoints(3));
        Project project(programFolder, limits);
        project.ProjectName = "Soil";
        project.ProjectMethod = pmArsenic;
        project.StandardCount = 2;
        project.Standards[0].FileName = "Std1.sgf";
        project.Standards[1].FileName = "Std2.sgf";
        project.CurrentStandard = 0;
        const auto points = standardPoints(1);
        // Each pair of calls places a start and a finish: the first pair defines species 0 over
        // 10..12 and the second species 1 over 10..11, as the loaded indices confirm.
        PlaceIntegrationPoint(project, 0, 10, points);
        PlaceIntegrationPoint(project, 0, 12, points);
        PlaceIntegrationPoint(project, 0, 10, points);
        PlaceIntegrationPoint(project, 0, 11, points);
        // Species 1 differs from species 0 in measure, inclusion and baseline, so the saved
        // records can be told apart.
        project.Species[1].MeasuredBy = MeasuredByPeakHeight;
        project.Species[1].Included = false;
        // Gives species 1 the "Start Point" baseline; species 0 keeps "Average", as Baselines.sc
        // then shows.
        ChooseBaselineType(project, 0, 1, "Start Point", points);
        project.Standards[0].Results[0].Concentration = 10;
        project.Standards[0].Results[1].Concentration = 2.5;
        project.Standards[1].Results[0].Concentration = 20;
        project.Standards[1].Results[1].Concentration = 5;
        project.SampleCount = 1;
        project.Samples[0].FileName = "S7.sgf";
        // Both flags are set so that the save test can see the save clear them.
        project.Modified = project.ProjectIsNew = true;
        return project;
    }

    // Loads into a fresh Project with the same limits; the messages are passed back only when
    // asked for.
    Project load(QStringList* messages = nullptr) {
        Project project(programFolder, limits);
        const ProjectFileResult result = LoadProject(project, "Soil");
        EXPECT_TRUE(result.ok) << result.messages.join('|').toStdString();
        if (messages)
            *messages = result.messages;
        return project;
    }

    void save(Project& project) {
        const ProjectFileResult result = SaveProject(project);
        ASSERT_TRUE(result.ok) << result.messages.join('|').toStdString();
    }
};

TEST_F(ProjectFilesTest, SaveWritesTheRecordLayouts) {
    Project project = savedProject();
    save(project);
    EXPECT_FALSE(project.Modified);
    EXPECT_FALSE(project.ProjectIsNew);

    const QByteArray calibration = readAll(folder() + "Calibration.sc");
    EXPECT_EQ(calibration, nameList({"Std1.sgf", "Std2.sgf"}));
    EXPECT_EQ(readAll(folder() + "Analysis.sc"), nameList({"S7.sgf"}));
    EXPECT_EQ(readAll(standards() + "Std1.sgf.sc"), doubles({10, 2.5}));
    EXPECT_EQ(readAll(standards() + "Std2.sgf.sc"), doubles({20, 5}));

    const QByteArray times = readAll(folder() + "IntTimes.sc");
    // 4 bytes of method, then 75 bytes per species: a 51-byte name, doubles at 51 and 59, and
    // int32s at 67 and 71. The second species starts at 4 + 75 = 79.
    ASSERT_EQ(times.size(), 4 + 2 * 75);
    // memcpy avoids unaligned reads; values are read in host byte order.
    const auto int32At = [&times](int offset) {
        std::int32_t value;
        std::memcpy(&value, times.constData() + offset, sizeof value);
        return value;
    };
    const auto doubleAt = [&times](int offset) {
        double value;
        std::memcpy(&value, times.constData() + offset, sizeof value);
        return value;
    };
    EXPECT_EQ(int32At(0), pmArsenic);
    EXPECT_EQ(times.mid(4, 51), shortString("AsIII", 50));
    // Start 2.5 and finish 3.0 are the times of points 10 and 12; DMA's finish of 2.75 is point
    // 11.
    EXPECT_EQ(doubleAt(4 + 51), 2.5);
    EXPECT_EQ(doubleAt(4 + 59), 3.0);
    EXPECT_EQ(int32At(4 + 67), 0);
    EXPECT_EQ(int32At(4 + 71), 0x00FF00);
    EXPECT_EQ(times.mid(79, 51), shortString("DMA", 50));
    EXPECT_EQ(doubleAt(79 + 59), 2.75);
    EXPECT_EQ(int32At(79 + 67), 1);
    EXPECT_EQ(int32At(79 + 71), 0x0000FF);

    // Each species takes 51 + 1 = 52 bytes; the partial-record case below adds 51 bytes, one short
    // of a record.
    EXPECT_EQ(readAll(folder() + "Baselines.sc"), shortString("Average", 50) + QByteArray(1, 1) +
                                                      shortString("Start Point", 50) +
                                                      QByteArray(1, 0));
    // The failed-save test shows that saves write ".~new" files first; none may remain after a
    // good save.
    EXPECT_EQ(sortedFiles(folder()),
              QStringList({"Analysis.sc", "Baselines.sc", "Calibration.sc", "IntTimes.sc"}))
        << "no file left behind by the save";
}

TEST_F(ProjectFilesTest, LoadRebuildsWhatWasSaved) {
    Project saved = savedProject();
    save(saved);
    QStringList messages;
    const Project project = load(&messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    EXPECT_EQ(project.ProjectName, "Soil");
    EXPECT_EQ(project.ProjectMethod, pmArsenic);
    ASSERT_EQ(project.StandardCount, 2);
    EXPECT_EQ(project.Standards[1].FileName, "Std2.sgf");
    EXPECT_EQ(project.Standards[1].Results[0].Concentration, 20);
    EXPECT_EQ(project.Standards[1].Results[1].Concentration, 5);
    ASSERT_EQ(project.SampleCount, 1);
    EXPECT_EQ(project.Samples[0].FileName, "S7.sgf");
    EXPECT_EQ(project.CurrentStandard, 0);
    // A loaded project is marked for recalculating its calibration, but not as modified.
    EXPECT_TRUE(project.CalibrationStale);
    EXPECT_FALSE(project.Modified);

    ASSERT_EQ(project.SpeciesCount, 2);
    const TSpeciesRec& dma = project.Species[1];
    EXPECT_EQ(dma.Name, "DMA");
    EXPECT_EQ(dma.MeasuredBy, MeasuredByPeakHeight);
    EXPECT_EQ(dma.Colour, 0x0000FFu);
    EXPECT_EQ(dma.BaselineType, "Start Point");
    EXPECT_FALSE(dma.Included);
    EXPECT_TRUE(project.Species[0].Included);
    EXPECT_EQ(dma.StartIndex, 10);
    EXPECT_EQ(dma.FinishIndex, 11);
    // Integrated again on Std1: "AsIII" over 1, 5, 3 on the line (baseline 2, area 0.75),
    // "DMA" over 1, 5 on its start signal 1 (height 4, area (6 - 2) * 0.25).
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].PeakArea, 0.75);
    // DMA's "Start Point" line is its start signal at point 10, which is 1.
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[1].Baseline, 1);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[1].PeakArea, 1);
}

TEST_F(ProjectFilesTest, LongSpeciesNameIsCutAndBorrowedBaselineFollows) {
    // 51 characters, one more than the 50-character name field.
    const QString longName(51, 'x');
    Project project = savedProject();
    project.Species[0].Name = longName;
    // Species 1 borrows species 0's line by naming it as its baseline type.
    ChooseBaselineType(project, 0, 1, longName, standardPoints(1));
    save(project);

    const Project loaded = load();
    // Name and borrowed name are cut to the same 50 characters, so the borrowing still matches
    // after load.
    EXPECT_EQ(loaded.Species[0].Name, QString(50, 'x'));
    EXPECT_EQ(loaded.Species[1].BaselineType, QString(50, 'x'));
    // AsIII's line runs from 1 at 2.5 to 3 at 3.0, so at 2.75 it is 2.
    EXPECT_DOUBLE_EQ(loaded.Standards[0].Results[1].Baseline, 2)
        << "species 1 borrows the line of species 0";
}

TEST_F(ProjectFilesTest, BaselinesBorrowedInACircleAreBrokenWithAMessage) {
    Project project = savedProject();
    // Each species borrows the other's line, which leaves neither with a line of its own.
    project.Species[0].BaselineType = "DMA";
    project.Species[1].BaselineType = "AsIII";
    save(project);
    QStringList messages;
    const Project loaded = load(&messages);
    // The circle is broken at the first species, which falls back to "Average", while DMA keeps
    // borrowing.
    EXPECT_EQ(messages, QStringList{BorrowingCircleMessage("AsIII", "DMA")});
    EXPECT_EQ(loaded.Species[0].BaselineType, "Average");
    EXPECT_EQ(loaded.Species[1].BaselineType, "AsIII");
    // "DMA" over points 10..11 (signals 1, 5) borrows the line of "AsIII" at 2.75: 2.
    EXPECT_DOUBLE_EQ(loaded.Standards[0].Results[1].Baseline, 2);
    // Signals 1 and 5 less 2 each, summed to 2, times the 0.25 spacing, give 0.5.
    EXPECT_DOUBLE_EQ(loaded.Standards[0].Results[1].PeakArea, (6 - 2 * 2) * 0.25);
}

TEST_F(ProjectFilesTest, ShortIntegrationTimesFileDefinesNoSpecies) {
    Project project = savedProject();
    save(project);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool reported;
    };
    // int32 2 in little-endian bytes, which the loader reads as pmSelenium.
    const QByteArray method("\x02\0\0\0", 4);
    // Four bytes hold the method alone and raise no message; 78 bytes leave 74 after the method,
    // short of one 75-byte species record, so that case is reported.
    const Case cases[] = {
        {"method only", method, false},
        {"78 bytes", method + QByteArray(74, 'a'), true},
    };
    for (const Case& c : cases) {
        writeBytes(folder() + "IntTimes.sc", c.bytes);
        QStringList messages;
        const Project loaded = load(&messages);
        EXPECT_EQ(loaded.SpeciesCount, 0) << c.name;
        EXPECT_EQ(loaded.ProjectMethod, pmSelenium) << c.name;
        EXPECT_EQ(loaded.StandardCount, 2) << c.name;
        EXPECT_EQ(messages.size(), c.reported ? 1 : 0) << c.name;
    }
}

TEST_F(ProjectFilesTest, MissingConcentrationFileGivesZeros) {
    Project project = savedProject();
    save(project);
    // Without Std1's concentration file, only Std1 reads as zeros; Std2 keeps its own.
    ASSERT_TRUE(QFile::remove(standards() + "Std1.sgf.sc"));
    const Project loaded = load();
    EXPECT_EQ(loaded.Standards[0].Results[0].Concentration, 0);
    EXPECT_EQ(loaded.Standards[0].Results[1].Concentration, 0);
    EXPECT_EQ(loaded.Standards[1].Results[0].Concentration, 20);
}

TEST_F(ProjectFilesTest, BadListedChromatogramsAreReportedAndLeftOut) {
    Project project = savedProject();
    save(project);
    writeChromatogram(standards() + "Std3.sgf", standardPoints(3));
    writeBytes(standards() + "Std3.sgf.sc", doubles({30, 7.5}));
    // The 243-byte header alone: a file cut before its first point.
    const QByteArray header = readAll(standards() + "Std1.sgf").left(243);
    writeBytes(standards() + "Cut.sgf", header);
    writeBytes(standards() + "Notes.sgf", "not a chromatogram");
    // Std1 and Std3 are good. The others are absent, leave the folder, are empty, are header-only,
    // are not a chromatogram, or differ from Std1.sgf only in case.
    writeBytes(folder() + "Calibration.sc",
               nameList({"Std1.sgf", "Missing.sgf", "../Std2.sgf", "", "Cut.sgf", "Notes.sgf",
                         "STD1.sgf", "Std3.sgf"}));
    QStringList messages;
    const Project loaded = load(&messages);

    ASSERT_EQ(loaded.StandardCount, 2);
    EXPECT_EQ(loaded.Standards[0].FileName, "Std1.sgf");
    EXPECT_EQ(loaded.Standards[1].FileName, "Std3.sgf");
    EXPECT_EQ(loaded.Standards[1].Results[0].Concentration, 30);
    EXPECT_EQ(loaded.Standards[1].Results[1].Concentration, 7.5);
    EXPECT_EQ(loaded.SpeciesCount, 2);
    // One message for each of the six bad entries, in list order; Missing.sgf's wording is fixed
    // and the rest need only name the file.
    ASSERT_EQ(messages.size(), 6) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], "The Chromatogram: \"Missing.sgf\" could not be opened.");
    const char* named[] = {"../Std2.sgf", "\"\"", "Cut.sgf", "Notes.sgf", "STD1.sgf"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(messages[i + 1].contains(named[i])) << messages[i + 1].toStdString();
    EXPECT_EQ(readAll(standards() + "Cut.sgf"), header) << "nothing on disk changes";
}

// Older layouts, and the file of a run that never ended (the acquisition program was killed):
// its header and the slots written while it recorded, no end mark.
TEST_F(ProjectFilesTest, OlderShorterChromatogramsStayInTheProject) {
    Project project = savedProject();
    save(project);
    const QByteArray old = version108File(standardPoints(4));
    // A 243-byte header plus 14401 slots of 8 bytes.
    ASSERT_EQ(old.size(), 243 + 14401 * 8);
    writeBytes(standards() + "Old.sgf", old);
    writeBytes(standards() + "Old.sgf.sc", doubles({40, 10}));
    writeBytes(samples() + "Old.sgf", old);
    // Header plus 15 points of 8 bytes each, with nothing after them.
    const QByteArray killed = readAll(samples() + "S7.sgf").left(243 + 15 * 8);
    writeBytes(samples() + "Killed.sgf", killed);
    writeBytes(folder() + "Calibration.sc", nameList({"Std1.sgf", "Std2.sgf", "Old.sgf"}));
    writeBytes(folder() + "Analysis.sc", nameList({"S7.sgf", "Old.sgf", "Killed.sgf"}));

    QStringList messages;
    Project loaded = load(&messages);
    // No messages: older or cut-short files are loaded, not reported.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(loaded.StandardCount, 3);
    EXPECT_EQ(loaded.Standards[2].FileName, "Old.sgf");
    EXPECT_EQ(loaded.Standards[2].Results[0].Concentration, 40);
    ASSERT_EQ(loaded.SampleCount, 3);
    EXPECT_EQ(loaded.Samples[1].FileName, "Old.sgf");
    EXPECT_EQ(loaded.Samples[2].FileName, "Killed.sgf");

    // The next save keeps them in their lists, with the standard's concentrations.
    save(loaded);
    // The save writes them back to both lists unchanged, leaves the cut file alone and keeps
    // Old.sgf's concentrations.
    EXPECT_EQ(readAll(folder() + "Calibration.sc"), nameList({"Std1.sgf", "Std2.sgf", "Old.sgf"}));
    EXPECT_EQ(readAll(folder() + "Analysis.sc"), nameList({"S7.sgf", "Old.sgf", "Killed.sgf"}));
    EXPECT_EQ(readAll(samples() + "Killed.sgf"), killed);
    EXPECT_EQ(readAll(standards() + "Old.sgf.sc"), doubles({40, 10}));
}

TEST_F(ProjectFilesTest, PartialRecordsAreIgnoredAndReported) {
    Project project = savedProject();
    save(project);
    struct Case {
        QString file;
        int extraBytes;
    };
    // Each count is short of one record of its file: 256 for the name lists, 52 for Baselines.sc,
    // 75 for IntTimes.sc and 8 for a concentration file.
    const Case cases[] = {
        {"Calibration.sc", 100}, {"Analysis.sc", 255},         {"Baselines.sc", 51},
        {"IntTimes.sc", 74},     {"Standards/Std2.sgf.sc", 3},
    };
    for (const Case& c : cases) {
        const QString path = folder() + c.file;
        const QByteArray good = readAll(path);
        writeBytes(path, good + QByteArray(c.extraBytes, 'z'));
        QStringList messages;
        const Project loaded = load(&messages);
        const auto name = c.file.toStdString();
        ASSERT_EQ(messages.size(), 1) << name;
        EXPECT_TRUE(messages[0].contains(c.file)) << messages[0].toStdString();
        EXPECT_EQ(loaded.StandardCount, 2) << name;
        EXPECT_EQ(loaded.SampleCount, 1) << name;
        EXPECT_EQ(loaded.SpeciesCount, 2) << name;
        EXPECT_EQ(loaded.Species[1].BaselineType, "Start Point") << name;
        EXPECT_EQ(loaded.Standards[1].Results[1].Concentration, 5) << name;
        // The good bytes are restored so that each case spoils only its own file.
        writeBytes(path, good);
    }
}

TEST_F(ProjectFilesTest, MissingListFilesAreReported) {
    writeChromatogram(samples() + "S7.sgf", standardPoints(3));
    writeBytes(folder() + "Analysis.sc", nameList({"S7.sgf"}));
    // A method with no species; with no Calibration.sc the project has no standards, so no current
    // standard (-1).
    writeBytes(folder() + "IntTimes.sc", QByteArray(4, '\0'));
    QStringList messages;
    Project loaded = load(&messages);
    EXPECT_EQ(messages, QStringList{"The Calibration file could not be opened."});
    EXPECT_EQ(loaded.SampleCount, 1);
    EXPECT_EQ(loaded.CurrentStandard, -1);

    QFile::remove(folder() + "Analysis.sc");
    writeChromatogram(standards() + "Std1.sgf", standardPoints(1));
    writeBytes(folder() + "Calibration.sc", nameList({"Std1.sgf"}));
    QFile::remove(folder() + "IntTimes.sc");
    loaded = load(&messages);
    // Integration Times is reported before Analysis, in the order the loader reads them.
    EXPECT_EQ(messages, QStringList({"The Integration Times file could not be opened.",
                                     "The Analysis file could not be opened."}));
    EXPECT_EQ(loaded.StandardCount, 1);
}

TEST_F(ProjectFilesTest, ProjectBeyondTheLimitsIsRefusedUnchanged) {
    Project saved = savedProject();
    save(saved);
    struct Case {
        const char* name;
        ProjectLimits limits;
        const char* what;
    };
    const Case cases[] = {
        {"species", {1, 5, 5}, "2 species"},
        {"standards", {5, 1, 5}, "2 standards"},
        {"samples", {5, 5, 0}, "1 samples"},
    };
    for (const Case& c : cases) {
        // The project is pre-named "Previous" to show that a refused load leaves it untouched.
        Project project(programFolder, c.limits);
        project.ProjectName = "Previous";
        const ProjectFileResult result = LoadProject(project, "Soil");
        EXPECT_FALSE(result.ok) << c.name;
        ASSERT_EQ(result.messages.size(), 1) << c.name;
        // The message gives the offending count, for example "2 species".
        EXPECT_TRUE(result.messages[0].contains(c.what)) << result.messages[0].toStdString();
        EXPECT_EQ(project.ProjectName, "Previous") << c.name;
        EXPECT_EQ(project.StandardCount, 0) << c.name;
    }
}

TEST_F(ProjectFilesTest, RemovedStandardIsDeletedOnSaveAndRestoredOnRevert) {
    Project saved = savedProject();
    save(saved);
    const QStringList savedFiles = sortedFiles(standards());
    const QByteArray std1 = readAll(standards() + "Std1.sgf");

    // Remove Std1 as the standards tab does: working copies, then the list closes up.
    const auto removeStd1 = [this]() {
        // Each call loads afresh, so the revert and the save each start from the saved project.
        Project project = load();
        // Removal renames the chromatogram to ".~sgf" and its concentrations to ".sgf.~sc", so
        // they can be brought back.
        EXPECT_TRUE(MoveToWorkingCopy(standards(), "Std1.sgf", true));
        EXPECT_EQ(sortedFiles(standards()),
                  QStringList({"Std1.sgf.~sc", "Std1.~sgf", "Std2.sgf", "Std2.sgf.sc"}));
        project.Standards.erase(project.Standards.begin());
        // The entries are refilled to five empty slots, the standards maximum in limits, after the
        // erase shifts Std2 to the front.
        project.Standards.resize(5, {"", std::vector<TStandardResult>(5)});
        project.StandardCount = 1;
        return project;
    };

    Project discarded = removeStd1();
    // Revert restores the working copies, so the files, Std1's bytes and its concentrations match
    // the last save.
    EXPECT_TRUE(RevertProject(discarded).ok);
    EXPECT_EQ(sortedFiles(standards()), savedFiles);
    EXPECT_EQ(readAll(standards() + "Std1.sgf"), std1);
    EXPECT_EQ(load().Standards[0].Results[1].Concentration, 2.5);

    Project kept = removeStd1();
    save(kept);
    // Saving instead deletes the working copies and drops Std1 from the list.
    EXPECT_EQ(sortedFiles(standards()), QStringList({"Std2.sgf", "Std2.sgf.sc"}));
    EXPECT_EQ(readAll(folder() + "Calibration.sc"), nameList({"Std2.sgf"}));
}

TEST_F(ProjectFilesTest, AdditionsSinceTheLastSaveAreDeletedOnRevert) {
    Project project = savedProject();
    save(project);
    const QStringList savedStandards = sortedFiles(standards());
    const QStringList savedSamples = sortedFiles(samples());

    const QString graphs = dir.path() + "/Graphs/";
    ASSERT_TRUE(QDir().mkpath(graphs));
    writeChromatogram(graphs + "Std9.sgf", standardPoints(4));
    writeChromatogram(graphs + "S8.sgf", standardPoints(4));
    EXPECT_EQ(AddChromatogramFile(standards(), graphs + "Std9.sgf"), AddChromatogramResult::Copied);
    EXPECT_EQ(AddChromatogramFile(samples(), graphs + "S8.sgf"), AddChromatogramResult::Copied);
    // Adding a name already in the folder is refused rather than copied over it.
    EXPECT_EQ(AddChromatogramFile(standards(), graphs + "Std9.sgf"),
              AddChromatogramResult::AlreadyOpen);
    writeBytes(standards() + "Std9.sgf.sc", doubles({1, 2})); // an empty-run capture leaves one
    project.Standards[2].FileName = "Std9.sgf";
    project.StandardCount = 3;
    project.Samples[1].FileName = "S8.sgf";
    project.SampleCount = 2;

    // Revert deletes chromatograms and concentration files that are not in the saved lists.
    EXPECT_TRUE(RevertProject(project).ok);
    EXPECT_EQ(sortedFiles(standards()), savedStandards);
    EXPECT_EQ(sortedFiles(samples()), savedSamples);
}

TEST_F(ProjectFilesTest, RevertRestoresTheSavedFileOverAReaddedOne) {
    Project project = savedProject();
    save(project);
    const QByteArray saved = readAll(standards() + "Std1.sgf");

    // Remove the saved Std1, add a different Std1 from the Graphs folder, remove that too.
    ASSERT_TRUE(MoveToWorkingCopy(standards(), "Std1.sgf", true));
    // A different Std1 is added; removing it too must not replace the first working copy.
    writeChromatogram(standards() + "Std1.sgf", standardPoints(7));
    ASSERT_TRUE(MoveToWorkingCopy(standards(), "Std1.sgf", true));
    // The working copy taken first, the saved file, is kept over the later one.
    EXPECT_EQ(readAll(standards() + "Std1.~sgf"), saved) << "the saved copy is kept";
    writeChromatogram(standards() + "Std1.sgf", standardPoints(8));

    EXPECT_TRUE(RevertProject(project).ok);
    EXPECT_EQ(readAll(standards() + "Std1.sgf"), saved);
    EXPECT_EQ(readAll(standards() + "Std1.sgf.sc"), doubles({10, 2.5}));
}

TEST_F(ProjectFilesTest, FailedSaveLeavesTheSavedProject) {
    Project project = savedProject();
    save(project);
    const QByteArray calibration = readAll(folder() + "Calibration.sc");
    const QByteArray times = readAll(folder() + "IntTimes.sc");
    // A folder where the new integration times would be written makes that write fail.
    ASSERT_TRUE(QDir().mkpath(folder() + "IntTimes.sc.~new"));

    // The changes touch both Calibration.sc and IntTimes.sc, so the failure must leave both files
    // as saved.
    project.Standards[1].FileName.clear();
    project.StandardCount = 1;
    project.Species[0].Name = "Renamed";
    project.Modified = true;
    const ProjectFileResult result = SaveProject(project);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages[0].contains("IntTimes.sc"));
    // The failed save keeps the project modified and the old files, and leaves no
    // Calibration.sc.~new behind.
    EXPECT_TRUE(project.Modified);
    EXPECT_EQ(readAll(folder() + "Calibration.sc"), calibration);
    EXPECT_EQ(readAll(folder() + "IntTimes.sc"), times);
    EXPECT_FALSE(QFile::exists(folder() + "Calibration.sc.~new"));
}

TEST(WorkingCopyName, ReplacesTheLastExtension) {
    struct Case {
        QString name, chromatogram, concentrations;
    };
    // The chromatogram copy replaces the last extension with ".~sgf", or appends it when there is
    // none; the concentration copy appends ".~sc" to the name less any ".sgf".
    const Case cases[] = {
        {"Std1.sgf", "Std1.~sgf", "Std1.sgf.~sc"},
        {"S7.sgf", "S7.~sgf", "S7.sgf.~sc"},
        {"run.2.sgf", "run.2.~sgf", "run.2.sgf.~sc"},
        {"plain", "plain.~sgf", "plain.~sc"},
    };
    for (const Case& c : cases) {
        // Both names come from the chromatogram's name, not from each other.
        EXPECT_EQ(WorkingCopyName(c.name), c.chromatogram) << c.name.toStdString();
        EXPECT_EQ(ConcentrationWorkingCopyName(c.name), c.concentrations) << c.name.toStdString();
    }
}

TEST(IsSafeFileName, RefusesNamesLeavingTheirFolder) {
    for (const QString name : {"Std1.sgf", "run 2 (repeat).sgf", "Ä.sgf"})
        EXPECT_TRUE(IsSafeFileName(name)) << name.toStdString();
    // Refused: empty names, dot names, path separators, a drive colon, a wildcard and a control
    // character.
    for (const QString name :
         {"", ".", "..", "../x.sgf", "a/b.sgf", "a\\b.sgf", "c:x.sgf", "a?.sgf", "tab\t.sgf"})
        EXPECT_FALSE(IsSafeFileName(name)) << name.toStdString();
}

TEST_F(ProjectFilesTest, ListsProjectsAndWorkingCopies) {
    ASSERT_TRUE(CreateProjectFolders(programFolder, "alpha"));
    ASSERT_TRUE(CreateProjectFolders(programFolder, "Water"));
    writeBytes(ProjectsFolder(programFolder) + "stray.txt", "x");
    // Only folders are listed, sorted without regard to case; a missing program folder gives an
    // empty list.
    EXPECT_EQ(ListProjects(programFolder), QStringList({"alpha", "Soil", "Water"}));
    EXPECT_TRUE(ListProjects(programFolder + "nowhere/").isEmpty());

    for (const char* name : {"A.~sgf", "B.~SGF", ".hidden.~sgf", "A.sgf.~sc", "C.sgf", "D.~sgfx"})
        writeBytes(standards() + name, "x");
    // Only names ending ".~sgf", in any case and including hidden ones, count as removed
    // chromatograms; ".~sc", ".sgf" and ".~sgfx" do not.
    QStringList removed = ListRemovedFiles(standards());
    removed.sort();
    EXPECT_EQ(removed, QStringList({".hidden.~sgf", "A.~sgf", "B.~SGF"}));
}

TEST_F(ProjectFilesTest, ProjectNameCheck) {
    // Messages use "\r\n" line breaks; an empty string means the name is accepted.
    EXPECT_EQ(CheckProjectName(programFolder, ""),
              "The name field cannot be left blank.\r\nPlease enter a new project name.");
    EXPECT_EQ(CheckProjectName(programFolder, "Soil"),
              "A project already exists with the given name.\r\nPlease enter a new project name.");
    EXPECT_EQ(CheckProjectName(programFolder, "River"), "");
    // The Projects folder is created when it is missing.
    EXPECT_TRUE(CreateProjectFolders(dir.path() + "/fresh/", "First"))
        << "the Projects folder is created when missing";
    EXPECT_TRUE(QFileInfo(dir.path() + "/fresh/Projects/First/Standards").isDir());
}

} // namespace

namespace {

TEST_F(ProjectFilesTest, SaveAsKeepsTheOldProjectAsLastSaved) {
    Project project = savedProject();
    save(project);
    const QByteArray oldCalibration = readAll(folder() + "Calibration.sc");
    // An unsaved change: Std1 removed.
    ASSERT_TRUE(MoveToWorkingCopy(standards(), "Std1.sgf", true));
    // Removing the file first and then the entry matches the tab's order; the removal is not saved
    // before the copy.
    project.RemoveStandardEntry(0);

    const ProjectFileResult result = SaveProjectAs(project, "Soil copy");
    ASSERT_TRUE(result.ok) << result.messages.join('|').toStdString();
    EXPECT_EQ(project.ProjectName, "Soil copy");
    // The old folder is restored to its last save: Std1 is back from its working copy and
    // Calibration.sc is unchanged.
    EXPECT_EQ(sortedFiles(standards()),
              QStringList({"Std1.sgf", "Std1.sgf.sc", "Std2.sgf", "Std2.sgf.sc"}));
    EXPECT_EQ(readAll(folder() + "Calibration.sc"), oldCalibration);
    const QString copy = ProjectFolder(programFolder, "Soil copy");
    // The copy holds only what the project held in memory, so Std1 is absent there.
    EXPECT_EQ(sortedFiles(copy + "Standards"), QStringList({"Std2.sgf", "Std2.sgf.sc"}));
    EXPECT_EQ(readAll(copy + "Calibration.sc"), nameList({"Std2.sgf"}));

    // Saving as an existing name fails, and the project keeps its new name.
    const ProjectFileResult again = SaveProjectAs(project, "Soil");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.messages, QStringList{"Could not copy the project directory."});
    EXPECT_EQ(project.ProjectName, "Soil copy");
}

TEST_F(ProjectFilesTest, DiscardingANeverSavedProjectDeletesItsFolder) {
    Project project(programFolder, limits);
    project.ProjectName = "Soil";
    project.ProjectIsNew = true;
    // Never saved, so discarding removes its whole folder but keeps the Projects folder.
    EXPECT_TRUE(DiscardProjectChanges(project).ok);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(QFileInfo(ProjectsFolder(programFolder)).isDir());
}

} // namespace
