// Finished runs filed into a project of the processing program, opened afterwards with that
// program's own loader.
#include "ResultCapture.h"

#include "ByteBuilder.h"
#include "ChromatogramFile.h"
#include "FormRig.h"
#include "ProjectFiles.h"
#include "ReadOnlyFolder.h"
#include "SequenceTable.h"
#include "SmallTmpfs.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

using namespace orvi;
using namespace orvi::autosampler;

namespace {

// A TFileNameRecord as "Calibration.sc" and "Analysis.sc" hold it: length byte, the name,
// zeros up to 256 bytes.
QByteArray listed(const QList<QByteArray>& names) {
    ByteBuilder bytes;
    for (const QByteArray& name : names)
        bytes.shortString(255, name);
    return bytes.bytes();
}

const QByteArray kNoSpecies(4, '\0'); // project method 0, "Not Specified (Numbered)"

// A project someone worked on in the processing program: the Arsenic method with one species
// integrated from 1.5 to 2.5 by area in red, its baseline "Average" ticked, and the standard
// Old.sgf of 2.5 ug/L.
const QByteArray kArsenicIntTimes =
    ByteBuilder().i32(1).shortString(50, "As(III)").f64(1.5).f64(2.5).i32(0).i32(0x0000ff).bytes();
const QByteArray kArsenicBaselines = ByteBuilder().shortString(50, "Average").u8(1).bytes();
const QByteArray kOldConcentration = ByteBuilder().f64(2.5).bytes();

// A chromatogram as the acquisition program leaves it in its "Graphs" folder: X every quarter
// minute up to 5, one peak at 2.
void writeRun(const QString& path, float peak = 100.0f) {
    std::vector<ChromatogramPoint> points;
    for (int i = 0; i <= 20; ++i)
        points.push_back({i * 0.25, i == 8 ? peak : 1.0});
    TInstrumentSettings settings;
    settings.Gain = 1;
    settings.Mode = 0;
    ASSERT_TRUE(writeChromatogramHeader(path, "Run", "untitled", settings));
    ASSERT_TRUE(writeChromatogramPoints(path, points));
}

QByteArray bytesOf(const QString& path) {
    return TempFolder::take(path);
}

// A program folder with a "Graphs" folder of finished runs.
struct ProgramFolder {
    explicit ProgramFolder(const QString& folder) : path(folder) { QDir().mkpath(path + "Graphs"); }
    QString run(const QString& name, float peak = 100.0f) const {
        const QString file = path + "Graphs/" + name + ".sgf";
        writeRun(file, peak);
        return file;
    }
    QString project(const QString& name, const QString& file = {}) const {
        return path + "Projects/" + name + "/" + file;
    }
    // Puts the worked-on Arsenic project described above into Projects/name.
    void arsenicProject(const QString& name) const {
        QDir().mkpath(project(name, "Standards"));
        QDir().mkpath(project(name, "Samples"));
        writeRun(project(name, "Standards/Old.sgf"));
        put(project(name, "Standards/Old.sgf.sc"), kOldConcentration);
        put(project(name, "Calibration.sc"), listed({"Old.sgf"}));
        put(project(name, "IntTimes.sc"), kArsenicIntTimes);
        put(project(name, "Baselines.sc"), kArsenicBaselines);
        put(project(name, "Analysis.sc"), {});
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QString path;
};

// Every file under a folder with its bytes: what must not change.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files[name] = bytesOf(folder + name);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (auto [name, bytes] : contents(folder + sub + "/").asKeyValueRange())
            files[sub + "/" + name] = bytes;
    return files;
}

Project opened(const QString& programFolder, const QString& name, QStringList* messages) {
    Project project(programFolder, {4, 10, 10});
    const ProjectFileResult result = LoadProject(project, name);
    EXPECT_TRUE(result.ok);
    *messages = result.messages;
    return project;
}

const QString kCaptureError = "Cannot create folder for storing result";

// --- through the main window ---------------------------------------------------------------------

struct CaptureWindow : FormRig {
    ProgramFolder program{folder.folder()};
    TForm1& form = create();

    // The run just completed, as the runner leaves it when ORVI reports the end of a run.
    void capture(const QString& project, const QString& runFileName, const QString& type) {
        form.Message.setRunFileName(runFileName);
        form.SampleType = type;
        form.CaptureResult(project);
    }
};

TEST(CaptureResult, aStandardAndASampleMakeANewProjectThatTheProcessingProgramOpens) {
    CaptureWindow rig;
    const QString standard = rig.program.run("Std1");
    const QString sample = rig.program.run("S1", 40);
    rig.capture("Arsenic", "Std1", "Standard");
    rig.capture("Arsenic", "S1", "Sample");
    EXPECT_TRUE(rig.dialogs.shown().isEmpty());

    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "Calibration.sc")), listed({"Std1.sgf"}));
    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "Analysis.sc")), listed({"S1.sgf"}));
    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "IntTimes.sc")), kNoSpecies);
    EXPECT_FALSE(QFileInfo::exists(rig.program.project("Arsenic", "Baselines.sc")));
    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "Standards/Std1.sgf")), bytesOf(standard));
    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "Samples/S1.sgf")), bytesOf(sample));
    const QFileInfo concentrations(rig.program.project("Arsenic", "Standards/Std1.sgf.sc"));
    EXPECT_TRUE(concentrations.isFile());
    EXPECT_EQ(concentrations.size(), 0);
    EXPECT_EQ(QDir(rig.program.project("Arsenic", "Standards")).entryList(QDir::Files),
              (QStringList{"Std1.sgf", "Std1.sgf.sc"}));
    EXPECT_EQ(QDir(rig.program.project("Arsenic", "Samples")).entryList(QDir::Files),
              QStringList{"S1.sgf"});

    QStringList messages;
    const Project project = opened(rig.program.path, "Arsenic", &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(project.StandardCount, 1);
    EXPECT_EQ(project.Standards[0].FileName, "Std1.sgf");
    EXPECT_EQ(project.Standards[0].Results[0].Concentration, 0.0);
    ASSERT_EQ(project.SampleCount, 1);
    EXPECT_EQ(project.Samples[0].FileName, "S1.sgf");
    EXPECT_EQ(project.SpeciesCount, 0);
    EXPECT_EQ(project.ProjectMethod, pmNumbered);
}

// Nothing to capture: no project, no message.
TEST(CaptureResult, withoutProjectNameOrTypeNothingHappens) {
    CaptureWindow rig;
    rig.program.run("S1");
    const struct {
        QString project, type;
    } cases[] = {{"", "Sample"}, {"   ", "Standard"}, {"Arsenic", ""}, {"Arsenic", " \t"}};
    for (const auto& c : cases) {
        rig.capture(c.project, "S1", c.type);
        EXPECT_FALSE(QFileInfo::exists(rig.program.path + "Projects"))
            << c.project.toStdString() << "/" << c.type.toStdString();
    }
    EXPECT_TRUE(rig.dialogs.shown().isEmpty());
}

// A run whose chromatogram never arrived (ORVI could not save it) is told, not listed.
TEST(CaptureResult, aMissingChromatogramIsShownAndNotListed) {
    CaptureWindow rig;
    rig.program.arsenicProject("Arsenic");
    const auto before = contents(rig.program.project("Arsenic"));
    rig.dialogs.expectMessage(MsgKind::Error,
                              kCaptureError + "\rThe chromatogram \"" + rig.program.path +
                                  "Graphs/S9.sgf\" was not found.",
                              ModalResult::OK, mbOK);
    rig.capture("Arsenic", "S9", "Sample");
    rig.dialogs.verify();
    ASSERT_EQ(rig.dialogs.shown().size(), 1);
    EXPECT_EQ(rig.dialogs.shown()[0].caption, "Error");
    EXPECT_EQ(contents(rig.program.project("Arsenic")), before);
}

// --- the capture itself --------------------------------------------------------------------------

class CaptureTest : public ::testing::Test {
protected:
    TempFolder folder;
    ProgramFolder program{folder.folder()};
};

// Species, integration times, baselines and concentrations a user defined stay as they were.
TEST_F(CaptureTest, aProjectWithSpeciesKeepsThemAndItsConcentrations) {
    program.arsenicProject("Arsenic");
    program.run("Std2");
    program.run("Old");
    ASSERT_TRUE(captureResult(program.path, "Arsenic", "Std2", "Standard"));
    // The same standard run again: its entered concentration stays.
    ASSERT_TRUE(captureResult(program.path, "Arsenic", "Old", "Standard"));

    EXPECT_EQ(bytesOf(program.project("Arsenic", "IntTimes.sc")), kArsenicIntTimes);
    EXPECT_EQ(bytesOf(program.project("Arsenic", "Baselines.sc")), kArsenicBaselines);
    EXPECT_EQ(bytesOf(program.project("Arsenic", "Standards/Old.sgf.sc")), kOldConcentration);
    EXPECT_EQ(bytesOf(program.project("Arsenic", "Standards/Std2.sgf.sc")), QByteArray());
    EXPECT_EQ(bytesOf(program.project("Arsenic", "Calibration.sc")),
              listed({"Old.sgf", "Std2.sgf", "Old.sgf"}));

    QStringList messages;
    const Project project = opened(program.path, "Arsenic", &messages);
    ASSERT_EQ(project.SpeciesCount, 1);
    EXPECT_EQ(project.Species[0].Name, "As(III)");
    EXPECT_EQ(project.Species[0].StartTime, 1.5);
    EXPECT_EQ(project.Species[0].FinishTime, 2.5);
    EXPECT_EQ(project.ProjectMethod, pmArsenic);
    ASSERT_EQ(project.StandardCount, 2);
    EXPECT_EQ(project.Standards[0].Results[0].Concentration, 2.5);
    EXPECT_EQ(project.Standards[1].FileName, "Std2.sgf");
}

TEST_F(CaptureTest, aNameCapturedTwiceIsListedTwiceWithTheLatestRunCopied) {
    program.run("S1", 10);
    ASSERT_TRUE(captureResult(program.path, "P", "S1", "Sample"));
    const QString second = program.run("S1", 20);
    ASSERT_TRUE(captureResult(program.path, "P", "S1", "Sample"));
    EXPECT_EQ(bytesOf(program.project("P", "Analysis.sc")), listed({"S1.sgf", "S1.sgf"}));
    EXPECT_EQ(bytesOf(program.project("P", "Samples/S1.sgf")), bytesOf(second));
    EXPECT_EQ(bytesOf(program.project("P", "IntTimes.sc")), kNoSpecies);
}

// The acquisition program receives run names cut to 150 characters and saves them so; the
// listed name and the copy use the same cut name, ".sgf" always kept.
TEST_F(CaptureTest, aLongRunNameIsListedCutTo154CharactersWithItsExtension) {
    const struct {
        int length;
        int kept;
    } cases[] = {{149, 149}, {150, 150}, {151, 150}, {200, 150}};
    for (const auto& c : cases) {
        const QString saved(c.kept, 'a');
        program.run(saved);
        const QString project = QString("P%1").arg(c.length);
        ASSERT_TRUE(captureResult(program.path, project, QString(c.length, 'a'), "Sample"));
        const QByteArray name = QByteArray(c.kept, 'a') + ".sgf";
        EXPECT_EQ(bytesOf(program.project(project, "Analysis.sc")), listed({name})) << c.length;
        EXPECT_TRUE(QFileInfo(program.project(project, "Samples/" + saved + ".sgf")).isFile())
            << c.length;
    }
}

// Names that would lead out of their folders are refused before anything is written.
TEST_F(CaptureTest, namesOutsideTheirFoldersAreRefused) {
    program.run("S1");
    EXPECT_EQ(captureResult(program.path, "../P", "S1", "Sample").error,
              "\"../P\" is not a valid project name.");
    EXPECT_EQ(captureResult(program.path, "P", "../S1", "Sample").error,
              "\"../S1.sgf\" is not a valid file name.");
    EXPECT_FALSE(QFileInfo::exists(program.path + "Projects"));
}

TEST_F(CaptureTest, aReadOnlyProjectIsReportedAndLeftAsItWas) {
    ReadOnlyFolder readOnly([](const QString& path) {
        const ProgramFolder p(path);
        p.arsenicProject("Arsenic");
        p.run("S1");
        p.run("Std2");
    });
    if (!readOnly.mounted())
        GTEST_SKIP() << "a read-only bind mount is not allowed here";
    const ProgramFolder ro(readOnly.folder());
    const auto before = contents(ro.project("Arsenic"));
    EXPECT_EQ(captureResult(ro.path, "Arsenic", "S1", "Sample").error,
              "The file \"" + ro.project("Arsenic", "Samples/S1.sgf") + "\" could not be written.");
    EXPECT_EQ(captureResult(ro.path, "Arsenic", "Std2", "Standard").error,
              "The file \"" + ro.project("Arsenic", "Standards/Std2.sgf") +
                  "\" could not be written.");
    EXPECT_EQ(captureResult(ro.path, "New", "S1", "Sample").error,
              "The folders of the project \"New\" could not be created.");
    EXPECT_EQ(contents(ro.project("Arsenic")), before);
}

// A full disk: the copy of the new run fails; the earlier copy of the same name, the lists and
// the species are as they were, and nothing half written is left behind.
TEST_F(CaptureTest, aFullDiskIsReportedAndLosesNothing) {
    const QString projects = program.path + "Projects";
    QDir().mkpath(projects);
    const SmallTmpfs disk(projects, "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): " << disk.error();

    program.run("S1", 10);
    program.arsenicProject("Arsenic");
    ASSERT_TRUE(captureResult(program.path, "Arsenic", "S1", "Sample"));
    disk.fill();
    const auto before = contents(program.project("Arsenic"));
    program.run("S1", 20);
    EXPECT_EQ(captureResult(program.path, "Arsenic", "S1", "Sample").error,
              "The file \"" + program.project("Arsenic", "Samples/S1.sgf") +
                  "\" could not be written.");
    EXPECT_EQ(contents(program.project("Arsenic")), before);
}

// --- the tick box and Clear ----------------------------------------------------------------------

TEST(CaptureControls, tickingAsksForTheProjectNameUntilOneIsGiven) {
    FormRig rig;
    TForm1& form = rig.create();
    // Empty and blank answers ask again; the name shows trimmed.
    rig.dialogs.expectInputQuery(QString());
    rig.dialogs.expectInputQuery(QString("   "));
    rig.dialogs.expectInputQuery(QString(" Arsenic run "));
    form.cbxCapture->click();
    rig.dialogs.verify();
    EXPECT_TRUE(form.cbxCapture->isChecked());
    EXPECT_EQ(form.ebxProject->text(), "Arsenic run");
    for (const ShownDialog& shown : rig.dialogs.shown()) {
        EXPECT_EQ(shown.caption, "Save Project As");
        EXPECT_EQ(shown.text, "Name Of Project");
    }

    form.cbxCapture->click();
    EXPECT_FALSE(form.cbxCapture->isChecked());
    EXPECT_EQ(form.ebxProject->text(), "");

    // A name the processing program could not open as a folder is asked for again.
    rig.dialogs.expectInputQuery(QString("As/Se"));
    rig.dialogs.expectMessage(MsgKind::Error,
                              "A project name cannot contain any of the characters \" * / : < > "
                              "? \\ |\rPlease enter a new project name.",
                              ModalResult::OK);
    rig.dialogs.expectInputQuery(QString(120, 'x'));
    form.cbxCapture->click();
    rig.dialogs.verify();
    EXPECT_EQ(form.ebxProject->text(), QString(100, 'x'));

    // Cancelled: no project, and no tick that would promise a capture.
    form.cbxCapture->click();
    rig.dialogs.expectInputQuery(std::nullopt);
    form.cbxCapture->click();
    rig.dialogs.verify();
    EXPECT_FALSE(form.cbxCapture->isChecked());
    EXPECT_EQ(form.ebxProject->text(), "");
}

TEST(CaptureControls, clearCapturesTheSelectedRowAndEmptiesTheLog) {
    CaptureWindow rig;
    rig.program.run("S7");
    rig.dialogs.expectInputQuery(QString("Arsenic"));
    rig.form.cbxCapture->click();
    rig.fillRow(1, {"Yes", "Std1", "1", "Arsenic.smf", "1", "No", "default.rly", "Standard"});
    rig.fillRow(2, {"Yes", "S7", "2", "Arsenic.smf", "1", "No", "default.rly", "Sample"});
    rig.grid().setCurrentCell(2, colFileName);
    rig.form.lbxLog->addItems({"AS Pos = 2", "list_afterDataCollect"});
    // The run in progress keeps its own name and type.
    rig.form.Message.setRunFileName("S1_02");
    rig.form.SampleType = "Standard";

    rig.form.btnClear->click();
    EXPECT_EQ(bytesOf(rig.program.project("Arsenic", "Analysis.sc")), listed({"S7.sgf"}));
    EXPECT_FALSE(QFileInfo::exists(rig.program.project("Arsenic", "Calibration.sc")));
    EXPECT_EQ(rig.form.lbxLog->count(), 0);
    EXPECT_EQ(rig.form.Message.runFileName(), "S1_02");
    EXPECT_EQ(rig.form.SampleType, "Standard");
    rig.dialogs.verify();
}

} // namespace
