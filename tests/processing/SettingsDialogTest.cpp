/*
 * Tests the processing settings kept in ORVI.ini: species, standards and samples maximums under
 * [Length], and the graphs folder under [Setup]. ChangeLimits refuses any maximum below what the
 * project uses, and the main window's Settings dialog ties reading, refusing and writing together.
 * Dialog tests run on MainWindowRig: they queue the expected modal dialog and message answers,
 * trigger the menu action, then inspect the project, the grid, the restart counter and the file.
 * Refused maximums are still written to the file, but arrays keep their size unless the user
 * restarts.
 */
#include "MainWindowRig.h"
#include "ProcessingSettings.h"
#include "StringGrid.h"
#include "TConfigFrm.h"

#include <QSpinBox>

namespace {

using orvi::ModalResult;
using orvi::MsgKind;

// Messages use \r as the line break; this restart prompt follows whatever refusal lines were
// built, as in SpeciesLine + StandardsLine + RestartLines.
const QString RestartLines = QStringLiteral(
    "\rYou must restart the software for the changes to take effect.\rDoing so will result is "
    "loss of current open data.\rWould you like to restart now?");
const QString SpeciesLine =
    QStringLiteral("There are more species set than the new Maximum Species value.\r");
// The tests pair this line with a refused standards maximum; it comes after the species line and
// before the samples line.
const QString StandardsLine =
    QStringLiteral("There are more samples open than the new Maximum Samples value.\r");
const QString SamplesLine = QStringLiteral(
    "There are more analysis samples open than the new Maximum Analysis Samples value.\r");

struct SettingsFileCase {
    const char* name;
    QByteArray text; // nullptr-like empty: no file
    ProjectLimits limits;
    QString graphs;
};

TEST(ReadSettings, DefaultsAndRanges) {
    // Missing, unparsable or below-1 values fall back to 1. Values above the dialog's spin ranges
    // are kept. A samples value too large to hold comes back as 1000 in this case.
    const SettingsFileCase cases[] = {
        {"no file", {}, {1, 1, 1}, ""},
        {"values",
         "[Length]\r\nSpecies=6\r\nStandards=12\r\nSamples=40\r\n[Setup]\r\nORVI=/lab/Graphs\r\n",
         {6, 12, 40},
         "/lab/Graphs"},
        {"one key", "[Length]\r\nSamples=7\r\n", {1, 1, 7}, ""},
        {"not numbers", "[Length]\r\nSpecies=many\r\nStandards=\r\n", {1, 1, 1}, ""},
        {"below 1", "[Length]\r\nSpecies=0\r\nStandards=-3\r\n", {1, 1, 1}, ""},
        {"above the dialog's ranges, kept as written",
         "[Length]\r\nSpecies=50\r\nStandards=101\r\nSamples=250\r\n",
         {50, 101, 250},
         ""},
        {"beyond what memory holds", "[Length]\r\nSamples=99999999\r\n", {1, 1, 1000}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("ORVI.ini");
        // An empty text stands for no file, so the missing-file defaults are read.
        if (!c.text.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        const ProcessingSettings settings = ReadSettings(path);
        EXPECT_EQ(settings.Limits.MaxSpecies, c.limits.MaxSpecies);
        EXPECT_EQ(settings.Limits.MaxStandards, c.limits.MaxStandards);
        EXPECT_EQ(settings.Limits.MaxSamples, c.limits.MaxSamples);
        EXPECT_EQ(settings.GraphsFolder, c.graphs);
    }
}

TEST(WriteSettings, KeepsTheGraphsFolderAndOtherKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ORVI.ini");
    // The folder is written first, so the test shows that WriteSettings leaves the [Setup] key in
    // place.
    WriteGraphsFolder(path, "/lab/Graphs");
    WriteSettings(path, {4, 30, 60});
    const ProcessingSettings settings = ReadSettings(path);
    EXPECT_EQ(settings.Limits.MaxSpecies, 4);
    EXPECT_EQ(settings.Limits.MaxStandards, 30);
    EXPECT_EQ(settings.Limits.MaxSamples, 60);
    EXPECT_EQ(settings.GraphsFolder, "/lab/Graphs");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The raw file is checked as well, so the keys must appear literally in this form.
    for (const char* line :
         {"[Length]", "Species=4", "Standards=30", "Samples=60", "[Setup]", "ORVI=/lab/Graphs"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST(ChangeLimits, RefusedMaximumsKeepTheirArrays) {
    const struct {
        const char* name;
        int species, standards, samples; // in use; arrays hold 5 of each
        bool halfDefined;                // one more species started after the complete ones
        ProjectLimits wanted;
        ProjectLimits arrays;
        QString lines;
    } cases[] = {
        {"all raised", 2, 2, 2, false, {8, 9, 10}, {8, 9, 10}, ""},
        {"lowered to the count", 3, 3, 3, false, {3, 3, 3}, {3, 3, 3}, ""},
        {"species and standards refused",
         4,
         4,
         1,
         false,
         {2, 3, 2},
         {5, 5, 2},
         SpeciesLine + StandardsLine},
        {"all refused, in order",
         4,
         4,
         4,
         false,
         {1, 1, 1},
         {5, 5, 5},
         SpeciesLine + StandardsLine + SamplesLine},
        {"species being defined counts", 2, 0, 0, true, {2, 5, 5}, {5, 5, 5}, SpeciesLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Arrays start at 5 of each; a refused maximum leaves its array at 5, while an accepted
        // one takes the wanted size.
        Project project(QString(), {5, 5, 5});
        for (int k = 0; k < c.species; ++k)
            project.Species[k].Started = project.Species[k].Complete = true;
        // Marks the slot right after the complete species; with species = 4 that is the fifth and
        // last slot. A started but incomplete species counts as in use, so 2 complete plus 1
        // started refuses a maximum of 2.
        project.Species[c.species].Started = c.halfDefined;
        project.SpeciesCount = c.species;
        project.StandardCount = c.standards;
        project.SampleCount = c.samples;
        const LimitsChange change = ChangeLimits(project, c.wanted);
        EXPECT_EQ(change.arraySizes.MaxSpecies, c.arrays.MaxSpecies);
        EXPECT_EQ(change.arraySizes.MaxStandards, c.arrays.MaxStandards);
        EXPECT_EQ(change.arraySizes.MaxSamples, c.arrays.MaxSamples);
        EXPECT_EQ(change.refused, c.lines);
    }
}

using SettingsDialogTest = MainWindowRig;

TEST_F(SettingsDialogTest, WithoutASettingsFileThereIsRoomForOneOfEach) {
    startNew("Fresh");
    const Project& project = main->project();
    EXPECT_EQ(project.Species.size(), 1u);
    EXPECT_EQ(project.Standards.size(), 1u);
    EXPECT_EQ(project.Samples.size(), 1u);
    EXPECT_EQ(main->GraphsFolder(), "");
    auto* grid = main->findChild<orvi::StringGrid*>("s_Grid");
    ASSERT_NE(grid, nullptr);
    // The grid has one row per species slot plus one more, here 2; later tests expect 7 rows for 6
    // slots and 51 for 50.
    EXPECT_EQ(grid->rowCount(), 2);
}

// A project of 3 species on 3 standards with 1 sample, opened with room for 4 of each.
struct LoweredMaximums : MainWindowRig {
    void SetUp() override {
        // Saved project with 3 standards, 1 sample and 3 species; the settings allow 4 of each.
        writeSavedProject("Soil", {"S1.sgf", "S2.sgf", "S3.sgf"}, {"A1.sgf"}, 3);
        writeSettings("[Length]\r\nSpecies=4\r\nStandards=4\r\nSamples=4\r\n");
        startWith("Soil");
        ASSERT_EQ(main->project().SpeciesCount, 3);
        ASSERT_EQ(main->project().StandardCount, 3);
    }

    void lowerSpeciesAndStandards() {
        // The spin boxes top out at 20 species and 100 standards and samples. The handler lowers
        // species to 2 and standards to 1, both below the 3 in use, and saves.
        modals.expect<TConfigFrm>([](TConfigFrm& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Settings");
            EXPECT_EQ(dialog.Limits().MaxSpecies, 4);
            EXPECT_EQ(dialog.SpinEdit1->maximum(), 20);
            EXPECT_EQ(dialog.SpinEdit2->maximum(), 100);
            EXPECT_EQ(dialog.SpinEdit3->maximum(), 100);
            dialog.SpinEdit1->setValue(2);
            dialog.SpinEdit2->setValue(1);
            dialog.btnSave->click();
        });
        // The expected dialog is queued above, before this call opens it.
        main->Configuration1Click();
    }
};

TEST_F(LoweredMaximums, BothLinesSpeciesFirstAndNoKeepsEverything) {
    // Answering No keeps the in-memory counts and the arrays of 4 and does not restart, yet the
    // lowered values are already in the file.
    dialogs.expectMessage(MsgKind::Information, SpeciesLine + StandardsLine + RestartLines,
                          ModalResult::No, orvi::mbYes | orvi::mbNo);
    lowerSpeciesAndStandards();
    const Project& project = main->project();
    EXPECT_EQ(project.SpeciesCount, 3);
    EXPECT_EQ(project.StandardCount, 3);
    EXPECT_EQ(project.Species.size(), 4u);
    EXPECT_EQ(project.Standards.size(), 4u);
    EXPECT_EQ(main->restarts, 0);
    const ProcessingSettings saved = ReadSettings(folder + "ORVI.ini");
    EXPECT_EQ(saved.Limits.MaxSpecies, 2);
    EXPECT_EQ(saved.Limits.MaxStandards, 1);
    EXPECT_EQ(saved.Limits.MaxSamples, 4);
}

TEST_F(LoweredMaximums, YesRestartsWithTheSavedProjectWhole) {
    // An unsaved standard is added first, so the restart can be shown to discard it.
    addStandard("S4.sgf");
    dialogs.expectMessage(MsgKind::Information, SpeciesLine + StandardsLine + RestartLines,
                          ModalResult::Yes);
    lowerSpeciesAndStandards();
    EXPECT_EQ(main->restarts, 1);
    // Unsaved changes are given up: the folder is back as last saved.
    EXPECT_FALSE(standardFileExists("Soil", "S4.sgf"));
    EXPECT_EQ(listedStandards("Soil"), (QStringList{"S1.sgf", "S2.sgf", "S3.sgf"}));
}

TEST_F(SettingsDialogTest, RaisingAMaximumAsksNothingAndTablesFollow) {
    writeSettings("[Length]\r\nSpecies=2\r\nStandards=2\r\nSamples=2\r\n");
    startNew("Fresh");
    modals.expect<TConfigFrm>([](TConfigFrm& dialog) {
        dialog.SpinEdit1->setValue(6);
        dialog.btnSave->click();
    });
    main->Configuration1Click();
    // Raising a maximum produces no message; the species array, each standard's results and the
    // grid grow at once.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(main->project().Species.size(), 6u);
    EXPECT_EQ(main->project().Standards[0].Results.size(), 6u);
    EXPECT_EQ(main->findChild<orvi::StringGrid*>("s_Grid")->rowCount(), 7);
    EXPECT_EQ(ReadSettings(folder + "ORVI.ini").Limits.MaxSpecies, 6);
}

TEST_F(SettingsDialogTest, AMaximumSetAboveTheDialogsRangeStays) {
    // 25 species on a project; the file, edited by hand, allows 50.
    writeSavedProject("Many", {"S1.sgf"}, {}, 25);
    // 50 is beyond the species spin box's maximum of 20; the project still opens with arrays of 50
    // and no warning.
    writeSettings("[Length]\r\nSpecies=50\r\nStandards=2\r\nSamples=2\r\n");
    startWith("Many");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(main->project().SpeciesCount, 25);
    EXPECT_EQ(main->project().Species.size(), 50u);
    EXPECT_EQ(main->findChild<orvi::StringGrid*>("s_Grid")->rowCount(), 51);

    // Saving another change in the dialog keeps the 50.
    modals.expect<TConfigFrm>([](TConfigFrm& dialog) {
        // The dialog shows 50, and saving a change to another field leaves the species maximum at
        // 50 rather than clamping it.
        EXPECT_EQ(dialog.SpinEdit1->value(), 50);
        dialog.SpinEdit2->setValue(3);
        dialog.btnSave->click();
    });
    main->Configuration1Click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    const ProcessingSettings saved = ReadSettings(folder + "ORVI.ini");
    EXPECT_EQ(saved.Limits.MaxSpecies, 50);
    EXPECT_EQ(saved.Limits.MaxStandards, 3);
}

TEST_F(SettingsDialogTest, ClosingTheDialogOtherwiseChangesNothing) {
    writeSettings("[Length]\r\nSpecies=2\r\n");
    startNew("Fresh");
    const QByteArray before = settingsText();
    modals.expect<TConfigFrm>([](TConfigFrm& dialog) {
        dialog.SpinEdit1->setValue(9);
        // Rejecting the dialog discards the edited 9: the file bytes and the array size stay as
        // before.
        dialog.reject();
    });
    main->Configuration1Click();
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(main->project().Species.size(), 2u);
}

TEST_F(SettingsDialogTest, LocateGraphsDirectory) {
    writeSettings("[Setup]\r\nORVI=/old/Graphs\r\n");
    startNew("Fresh");
    // A cancelled folder choice keeps the old folder; the picker opens at the current folder with
    // its own caption.
    dialogs.expectFolder(std::nullopt);
    main->LocateGraphsClick();
    EXPECT_EQ(main->GraphsFolder(), "/old/Graphs");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Locate the ORVI Graphs folder");
    EXPECT_EQ(dialogs.shown()[0].file.initialDir, "/old/Graphs");

    // A chosen folder replaces the old one both in the window and under [Setup] in ORVI.ini.
    dialogs.expectFolder(QStringLiteral("/lab/ORVI/Graphs"));
    main->LocateGraphsClick();
    EXPECT_EQ(main->GraphsFolder(), "/lab/ORVI/Graphs");
    EXPECT_EQ(ReadSettings(folder + "ORVI.ini").GraphsFolder, "/lab/ORVI/Graphs");
}

} // namespace
