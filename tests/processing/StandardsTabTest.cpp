/*
 * Drives the standards page of the processing window through the TabsRig fixture as a user would:
 * adding standard files, clicking and dragging peak ends on the chart, editing cells of the
 * species table and using its menu actions. Every chromatogram comes from simulatedRun, whose
 * peaks scale with c, so each expected table row can be worked out by hand from that c. Modal
 * questions are answered in advance, by the fixture's scripted dialogs or by a ModalScript that
 * catches real windows, and each answer must be registered before the click that raises it. The
 * last two tests save the project and open it again to check what is restored.
 */
#include "ChartAxisGroups.h"
#include "DialogsInstallation.h"
#include "InteractiveDialogs.h"
#include "ModalScript.h"
#include "TOpenProjectFrm.h"
#include "TProgressFrm.h"
#include "TabsRig.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>

using namespace orvi;
using Col = StandardsTab::Column;

namespace {

using StandardsTabTest = TabsRig;

// Opens the saved project "Test" again from the Open Project dialog.
void reopenTestProject(TMain& main) {
    // The Open Project dialog is modal, so its handling is scripted before OpenProject1Click shows
    // it; the callback selects the single entry named Test and presses Open.
    ModalScript modals;
    modals.expect<TOpenProjectFrm>([](TOpenProjectFrm& dialog) {
        const auto items = dialog.op_Projects->findItems("Test", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.op_Projects->setCurrentItem(items.front());
        dialog.op_Open->click();
    });
    main.OpenProject1Click();
}

// The row of a species in the species table, as text, columns 2 to 11.
QStringList rowText(const StandardsTab& tab, int row) {
    QStringList cells;
    // Walks ColName to ColBaselineType in order, giving name, start, finish, retention, baseline,
    // peak signal, height, area, concentration and baseline type, the order in which the expected
    // rows below are written.
    for (int col = Col::ColName; col <= Col::ColBaselineType; ++col)
        cells << tab.s_Grid->cell(col, row);
    return cells;
}

TEST_F(StandardsTabTest, AddingStandardsKeepsTheLimitAndSkipsNamesAlreadyInTheProject) {
    // Chromatograms of c = 1, 2 and 3; only S1 and S2 are added here, S3 is kept for the second
    // batch.
    const QString s1 = graph("S1.sgf", 1), s2 = graph("S2.sgf", 2), s3 = graph("S3.sgf", 3);
    addStandards({s1, s2});
    EXPECT_EQ(project().StandardCount, 2);
    // Each added file is copied into the project's standards folder.
    EXPECT_TRUE(QFile::exists(StandardsFolder(project()) + "S2.sgf"));
    EXPECT_EQ(standards->s_SampleList->cell(0, 1), "S2.sgf");
    EXPECT_EQ(standards->s_Graph->title(), "Run S2.sgf") << "the last one added is displayed";
    EXPECT_EQ(standards->s_LblMethodGain->text(), "10");
    EXPECT_EQ(standards->s_LblMethodPump1->text(), "40%");
    // Adding a standard marks the calibration stale and the project modified.
    EXPECT_TRUE(project().CalibrationStale);
    EXPECT_TRUE(project().Modified);

    // A name already in the project is refused; the others go in.
    dialogs.expectOpenFiles(QStringList{s1, s3});
    // Registered before the click: S1 is refused with this one error, and S3 is still copied,
    // giving three standards.
    dialogs.expectMessage(MsgKind::Error, "This File is already open!", ModalResult::OK);
    standards->OpenStandardClick();
    EXPECT_EQ(project().StandardCount, 3);
    EXPECT_EQ(standards->s_SampleList->cell(0, 2), "S3.sgf");

    // 5 at most with 3 open: choosing 3 more is refused whole, naming the 2 still allowed.
    dialogs.expectOpenFiles(
        QStringList{graph("S4.sgf", 4), graph("S5.sgf", 5), graph("S6.sgf", 6)});
    dialogs.expectMessage(MsgKind::Error,
                          "You can only open 2 standards because the maximum allowed open will be "
                          "reached\rYou can change the maximum amount in the Settings.",
                          ModalResult::OK);
    // Only 5 - 3 = 2 more are allowed but 3 were chosen, so none is copied and the count stays 3.
    standards->OpenStandardClick();
    EXPECT_EQ(project().StandardCount, 3);
    EXPECT_FALSE(QFile::exists(StandardsFolder(project()) + "S4.sgf"));
}

// The Open dialog answered with fixed files; message boxes shown as the user sees them.
class RealMessageBoxes : public InteractiveDialogs {
public:
    explicit RealMessageBoxes(QStringList files) : files_(std::move(files)) {}
    std::optional<QStringList> openFiles(const FileDialogOptions&) override { return files_; }

private:
    // Returned on each openFiles call, whatever the options.
    QStringList files_;
};

TEST_F(StandardsTabTest, MessagesWhileAddingAreNotHiddenUnderTheProgressWindow) {
    const QString s1 = graph("S1.sgf", 1);
    addStandards({s1});
    RealMessageBoxes real({s1, graph("S2.sgf", 2)});
    // From here the page's dialogs come from real instead of the fixture's script.
    DialogsInstallation installed(real);
    const TProgressFrm& progress = main->ProgressFrm();
    ModalScript modals;
    // Starts true so the check also fails if the callback never runs; the callback stores whether
    // the progress window was visible while the box was open.
    bool progressShownWithTheBox = true;
    modals.expect<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.text(), "This File is already open!");
        progressShownWithTheBox = progress.isVisible();
        // Pressing the first button closes the box so OpenStandardClick can go on to S2.
        box.buttons().front()->click();
    });
    standards->OpenStandardClick();
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(progressShownWithTheBox) << "the stay-on-top progress window would cover the box";
    // S1 was already there, S1 again is refused, S2 goes in: 2.
    EXPECT_EQ(project().StandardCount, 2) << "the next file is added after the box";
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(StandardsTabTest, AFileThatIsNoChromatogramIsReportedAndNotKept) {
    const QString bad = folder + "Graphs/Bad.sgf";
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written straight into Graphs rather than through graph(), so it holds no chromatogram.
    file.write("not a chromatogram");
    file.close();
    // The bad file comes first, so this also shows that an error on one file does not stop the
    // next from being added.
    dialogs.expectOpenFiles(QStringList{bad, graph("S1.sgf", 1)});
    // Matched on the file name only, since the rest of the message is not fixed here.
    dialogs.expectMessageContaining(MsgKind::Error, "Bad.sgf", ModalResult::OK);
    standards->OpenStandardClick();
    EXPECT_EQ(project().StandardCount, 1);
    EXPECT_EQ(project().Standards[0].FileName, "S1.sgf");
    EXPECT_FALSE(QFile::exists(StandardsFolder(project()) + "Bad.sgf"));
}

TEST_F(StandardsTabTest, ClicksPlaceASpeciesAndDraggingMovesItsPointsAlongTheChromatogram) {
    addStandards({graph("S3.sgf", 3)});
    // Point 8 lies at 8 x 0.25 = 2.0 minutes, the start shown in the row.
    clickPoint(PeakAStart);
    // Started: named, coloured, ticked, start shown; not counted yet.
    EXPECT_EQ(project().SpeciesCount, 0);
    EXPECT_TRUE(standards->s_Grid->isChecked(Col::ColIncluded, 1));
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "", "", "", "", "", "", "0", ""}));
    EXPECT_TRUE(standards->s_TBtnPoints->isEnabled());

    // The second click completes the species; for c = 3 peak A reads 1, 4, 7, 4, 1.
    clickPoint(PeakAFinish);
    ASSERT_EQ(project().SpeciesCount, 1);
    // c = 3: peak 7 at 2.5 min over a flat baseline of 1; area c.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "3.000", "2.500", "1.000", "7.000",
                                                   "6.000", "3.000", "0", "Average"}));
    // Series 0 is the chromatogram and series 1 holds this species' two integration points.
    ASSERT_EQ(standards->s_Graph->seriesCount(), 2);
    const ChartSeries* points = standards->s_Graph->series(1);
    ASSERT_EQ(points->count(), 2);
    EXPECT_EQ(points->colour(), QColor(0, 255, 0)) << "the first species is green";

    // The finish point dragged onto point 11 (2.75 min, signal 4) sits on the chromatogram.
    // The line from (2.0, 1) to (2.75, 4) is 3 at the peak: height 4, area (16 - 4 x 3) / 4.
    dragPoint(0, 1, 11);
    EXPECT_DOUBLE_EQ(points->x(1), 2.75);
    EXPECT_DOUBLE_EQ(points->y(1), 4.0);
    // Point 11 lies at 11 x 0.25 = 2.75 minutes, matching the dragged x.
    EXPECT_EQ(project().Species[0].FinishIndex, 11);
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "2.750", "2.500", "3.000", "7.000",
                                                   "4.000", "1.000", "0", "Average"}));
    // The start dragged left onto point 7 adds one point of signal 1 under a line still at 1
    // there: the line from (1.75, 1) to (2.75, 4) is 3.25 at 2.5 min.
    dragPoint(0, 0, 7);
    EXPECT_DOUBLE_EQ(points->x(0), 1.75);
    // Point 7 lies at 7 x 0.25 = 1.75 minutes.
    EXPECT_EQ(project().Species[0].StartIndex, 7);
    // Sum 1 + 1 + 4 + 7 + 4 = 17 over 5 points: (17 - 5 x 3.25) / 4 = 0.1875.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "1.750", "2.750", "2.500", "3.250", "7.000",
                                                   "3.750", "0.188", "0", "Average"}));
}

TEST_F(StandardsTabTest, TheSecondClickMayLieLeftOfTheFirst) {
    addStandards({graph("S2.sgf", 2)});
    // The finish is clicked first, so the start column reads 3.000 and the finish 2.000, yet the
    // area comes out positive.
    placeSpecies(PeakAFinish, PeakAStart);
    // The peak between them is integrated all the same: signals 1, 3, 5, 3, 1 over a line at 1,
    // (13 - 5 x 1) / 4 = 2; the columns keep which point was placed first.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "3.000", "2.000", "2.500", "1.000", "5.000",
                                                   "4.000", "2.000", "0", "Average"}));
}

TEST_F(StandardsTabTest, DisplayingAnotherStandardKeepsTheTimesAndIntegratesItsOwnSignal) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
    // Peak B area for c = 2 is 1.25 x 2 = 2.5.
    placeSpecies(PeakBStart, PeakBFinish); // on S2: c = 2
    EXPECT_EQ(cell(Col::ColPeakArea, 1), "2.500");
    // The species keeps points 20 and 24 but is integrated on S1's signal: peak 4 + 3 x 1 = 7,
    // baseline 4 at 5.5 minutes, height 3, area 1.25 x 1.
    selectStandard(0); // S1: c = 1
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "5.000", "6.000", "5.500", "4.000", "7.000",
                                                   "3.000", "1.250", "0", "Average"}));
    EXPECT_EQ(standards->s_Graph->series(1)->x(0), 5.0);
    // The finish point sits on S1's signal at point 24, which is 6.
    EXPECT_EQ(standards->s_Graph->series(1)->y(1), 6.0);
}

TEST_F(StandardsTabTest, AnAddedStandardShowsItsOwnNumbersAndPoints) {
    addStandards({graph("S3.sgf", 3)});
    placeSpecies(PeakAStart, PeakAFinish);
    // Concentration 7 is set on S3 only and must come back when S3 is shown again.
    typeIntoCell(Col::ColConcentration, 1, "7");

    // c = 5 on a background 10 higher: peak A of 11, 16, 21, 16, 11 over a line at 11,
    // height 10, area (75 - 5 x 11) / 4; a new standard has concentration 0.
    auto raised = simulatedRun(5);
    for (auto& point : raised)
        point.y += 10;
    const QString s5 = folder + "Graphs/S5.sgf";
    writeChromatogram(s5, raised);
    // The newly added standard becomes the displayed one, so the row now shows S5's own numbers.
    addStandards({s5});
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "3.000", "2.500", "11.000",
                                                   "21.000", "10.000", "5.000", "0", "Average"}));
    const ChartSeries* points = standards->s_Graph->series(1);
    EXPECT_TRUE(points->visible());
    // Both points sit on S5's raised signal of 11, not on S3's level of 1.
    EXPECT_EQ(points->y(0), 11.0);
    EXPECT_EQ(points->y(1), 11.0);

    // A standard without points: its own concentration, nothing integrated, no points shown.
    const QString empty = folder + "Graphs/Empty.sgf";
    writeChromatogram(empty, {});
    addStandards({empty});
    // The name, concentration 0 and baseline type stay, while all integrated columns are empty.
    EXPECT_EQ(rowText(*standards, 1),
              (QStringList{"0", "", "", "", "", "", "", "", "0", "Average"}));
    EXPECT_FALSE(points->visible());

    // Back on the first standard, all of it is back.
    selectStandard(0);
    // S3's numbers and its concentration of 7 return.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "3.000", "2.500", "1.000", "7.000",
                                                   "6.000", "3.000", "7", "Average"}));
    EXPECT_TRUE(points->visible());
    EXPECT_EQ(points->y(0), 1.0);
}

TEST_F(StandardsTabTest, BorrowedBaselinesAreTheLendersOwnOnTheDisplayedStandard) {
    addStandards({graph("S2.sgf", 2)}); // c = 2
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    ASSERT_EQ(project().SpeciesCount, 2);

    struct Step {
        const char* name;
        int row;
        QString chosen;
        QStringList types;     // column 11 of rows 1 and 2 afterwards
        QStringList baselines; // column 6
        QStringList areas;     // column 9
    };
    const Step steps[] = {
        // Peak B on the baseline of peak A (1): height 9, area (30 - 5) / 4.
        {"B borrows A", 2, "0", {"Average", "0"}, {"1.000", "1.000"}, {"2.000", "6.250"}},
        // Peak B on its start signal 2: area (30 - 10) / 4.
        {"B on its start point",
         2,
         "Start Point",
         {"Average", "Start Point"},
         {"1.000", "2.000"},
         {"2.000", "5.000"}},
        // Peak A borrows B's start point: baseline 2, area (13 - 10) / 4.
        {"A borrows B", 1, "1", {"1", "Start Point"}, {"2.000", "2.000"}, {"0.750", "5.000"}},
        // A species cannot borrow its own baseline: its own name means Average.
        {"B chooses itself", 2, "1", {"1", "Average"}, {"4.000", "4.000"}, {"-1.750", "2.500"}},
    };
    // Steps run in order, each on top of the previous choices; in the last, A still borrows from
    // B, so when B returns to Average A follows it: baseline 4 and area (13 - 5 x 4) / 4 = -1.75,
    // while B's own area is 1.25 x 2 = 2.5.
    for (const Step& step : steps) {
        chooseBaselineType(step.row, step.chosen);
        EXPECT_EQ((QStringList{cell(Col::ColBaselineType, 1), cell(Col::ColBaselineType, 2)}),
                  step.types)
            << step.name;
        EXPECT_EQ((QStringList{cell(Col::ColBaseline, 1), cell(Col::ColBaseline, 2)}),
                  step.baselines)
            << step.name;
        EXPECT_EQ((QStringList{cell(Col::ColPeakArea, 1), cell(Col::ColPeakArea, 2)}), step.areas)
            << step.name;
    }
}

TEST_F(StandardsTabTest, RenamingASpeciesCarriesTheBaselinesBorrowedFromIt) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    // Species 1 borrows species 0's baseline, which is held under species 0's name.
    chooseBaselineType(2, "0");
    typeIntoCell(Col::ColName, 1, "AsIII");

    EXPECT_EQ(project().Species[0].Name, "AsIII");
    // The borrower's cell shows the new name, so the borrowing follows the rename.
    EXPECT_EQ(cell(Col::ColBaselineType, 2), "AsIII");
    // The three fixed types come first, then the species names, so the new name replaces 0 here as
    // well.
    EXPECT_EQ(project().BaselineTypes(),
              (QStringList{"Average", "Start Point", "Finish Point", "AsIII", "1"}));
    // Still borrowed after the next integration: on S1 (c = 1) peak B over A's baseline of 1
    // has area (25 - 5) / 4.
    selectStandard(0);
    EXPECT_EQ(cell(Col::ColBaseline, 2), "1.000");
    // On S1, 25 is peak B's sum 2 + 4 + 7 + 6 + 6, and 5 is five points on A's baseline of 1.
    EXPECT_EQ(cell(Col::ColPeakArea, 2), "5.000");
}

TEST_F(StandardsTabTest, AnEmptiedSpeciesNameGoesBackToTheOldOne) {
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    chooseBaselineType(2, "0");
    orvi::StringGrid& grid = *standards->s_Grid;
    ASSERT_TRUE(grid.editCell(Col::ColName, 1));
    QLineEdit* editor = openEditor<QLineEdit>(grid);
    ASSERT_NE(editor, nullptr);
    // Select all and Delete empty the editor; Return then commits the empty name.
    editor->selectAll();
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
    }
    // Lets the grid handle the commit before the checks.
    QApplication::processEvents();

    EXPECT_EQ(project().Species[0].Name, "0");
    EXPECT_EQ(cell(Col::ColName, 1), "0");
    // The borrowing is kept under the old name, so nothing needs to change.
    EXPECT_EQ(cell(Col::ColBaselineType, 2), "0") << "species 1 still borrows from species 0";
    EXPECT_EQ(project().BaselineTypes(),
              (QStringList{"Average", "Start Point", "Finish Point", "0", "1"}));
}

TEST_F(StandardsTabTest, ANameAlreadyInUseIsRefused) {
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    // A borrowed baseline is stored by name: two species of one name, or a species named like
    // a fixed type, would borrow from the wrong one once the project is opened again.
    for (const char* taken : {"0", "Average", "Start Point", "Finish Point"}) {
        // Each refusal is scripted before typing; the names cover the other species' name and all
        // three fixed types.
        dialogs.expectMessage(MsgKind::Error,
                              QStringLiteral("The name \"%1\" is already in use.\rPlease enter "
                                             "another species name.")
                                  .arg(QLatin1String(taken)),
                              ModalResult::OK);
        typeIntoCell(Col::ColName, 2, QLatin1String(taken));
        // After each refusal species 1 keeps its default name.
        EXPECT_EQ(project().Species[1].Name, "1") << taken;
        EXPECT_EQ(cell(Col::ColName, 2), "1") << taken;
    }
    // A free name is accepted and replaces 1 in the baseline types.
    typeIntoCell(Col::ColName, 2, "DMA");
    EXPECT_EQ(project().BaselineTypes(),
              (QStringList{"Average", "Start Point", "Finish Point", "0", "DMA"}));
}

TEST_F(StandardsTabTest, ConcentrationsBelongToTheDisplayedStandard) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    // Applies 20 to every species of the displayed standard, S2, the last one added.
    applyConcentration("20");
    // A single cell then overrides species 1 on S2 only.
    typeIntoCell(Col::ColConcentration, 2, "12.5");
    selectStandard(0);
    // Back on S1, 10 is applied to both of its species, leaving S2's values alone.
    applyConcentration("10");

    EXPECT_EQ(project().Standards[0].Results[0].Concentration, 10);
    EXPECT_EQ(project().Standards[0].Results[1].Concentration, 10);
    EXPECT_EQ(project().Standards[1].Results[0].Concentration, 20);
    EXPECT_EQ(project().Standards[1].Results[1].Concentration, 12.5);
    EXPECT_EQ(cell(Col::ColConcentration, 1), "10");
    selectStandard(1);
    EXPECT_EQ(cell(Col::ColConcentration, 2), "12.5");
    EXPECT_EQ(standards->s_EdConcentration->text(), "") << "emptied for each standard shown";

    dialogs.expectMessage(MsgKind::Error, "'ten' is not a valid floating point value",
                          ModalResult::OK);
    // A value that does not parse leaves the stored concentrations unchanged.
    applyConcentration("ten");
    EXPECT_EQ(project().Standards[1].Results[0].Concentration, 20);
}

TEST_F(StandardsTabTest, DeletingASpeciesWhileAnotherIsHalfDefinedIsRefused) {
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    clickPoint(PeakBStart); // species "1" started, not complete
    standards->s_Grid->setCurrentCell(1, Col::ColName);
    dialogs.expectMessage(MsgKind::Error, "You must first complete or remove Species: \"1\"",
                          ModalResult::OK);
    // Deleting the complete species 0 is refused while species 1 is only started.
    standards->s_DeleteSpecies->trigger();
    EXPECT_EQ(project().SpeciesCount, 1);
    EXPECT_EQ(cell(Col::ColName, 1), "0");
    // Three series remain: the chromatogram, the complete species and the started one.
    EXPECT_EQ(standards->s_Graph->seriesCount(), 3);

    // The half-defined one itself may go.
    standards->s_Grid->setCurrentCell(2, Col::ColName);
    // Deleting the started species itself is allowed and clears its slot.
    standards->s_DeleteSpecies->trigger();
    EXPECT_EQ(project().SpeciesCount, 1);
    EXPECT_EQ(cell(Col::ColName, 2), "");
    EXPECT_EQ(standards->s_Graph->seriesCount(), 2);
    EXPECT_FALSE(project().Species[1].Started);
}

TEST_F(StandardsTabTest, DeletingASpeciesMovesItsNeighboursWithTheirConcentrations) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    typeIntoCell(Col::ColConcentration, 1, "5");
    typeIntoCell(Col::ColConcentration, 2, "7");

    standards->s_Grid->setCurrentCell(1, Col::ColName);
    standards->s_PopPoint->popup(QPoint(0, 0)); // runs the popup check
    EXPECT_TRUE(standards->s_DeleteSpecies->isEnabled());
    // Closes the menu again; the action is then triggered directly.
    standards->s_PopPoint->hide();
    standards->s_DeleteSpecies->trigger();

    ASSERT_EQ(project().SpeciesCount, 1);
    // Species 1 moves up into row 1 with its name and its concentration 7, and on S2 (c = 2) peak
    // B reads 4 + 3 x 2 = 10, height 6, area 2.5.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"1", "5.000", "6.000", "5.500", "4.000",
                                                   "10.000", "6.000", "2.500", "7", "Average"}));
    EXPECT_EQ(cell(Col::ColName, 2), "");
    EXPECT_EQ(project().Standards[1].Results[0].Concentration, 7);
    ASSERT_EQ(standards->s_Graph->seriesCount(), 2);
    EXPECT_EQ(standards->s_Graph->series(1)->colour(), QColor(255, 0, 0))
        << "the remaining series is still the red one of species 1";
    EXPECT_EQ(project().BaselineTypes(),
              (QStringList{"Average", "Start Point", "Finish Point", "1"}));
    // The next species is placed in the freed row.
    placeSpecies(PeakAStart, PeakAFinish);
    EXPECT_EQ(cell(Col::ColName, 2), "1");
    EXPECT_EQ(cell(Col::ColPeakArea, 2), "2.000");
}

TEST_F(StandardsTabTest, ChangingAColourRecolorsTableAndChart) {
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    standards->s_Grid->setCurrentCell(1, Col::ColName);
    dialogs.expectColour(QColor(10, 20, 30));
    standards->s_ChangeColour->trigger();
    // Red 10 is 0x0A in the low byte and blue 30 is 0x1E in the third byte.
    EXPECT_EQ(project().Species[0].Colour, 0x1E140Au); // 0x00BBGGRR
    EXPECT_EQ(standards->s_Graph->series(1)->colour(), QColor(10, 20, 30));
}

TEST_F(StandardsTabTest, SpeciesBeyondTheMaximumAreRefused) {
    // These settings allow one species, and the window is rebuilt so that it reads them; the
    // following lines repeat the fixture's set-up for the new window.
    WriteSettings(folder + SettingsFileName, {1, 5, 5});
    main = std::make_unique<TMain>(folder);
    InstallProcessingTabs(*main);
    standards = StandardsTabOf(*main);
    main->project().ProjectName = QStringLiteral("Test");
    main->show();
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    dialogs.expectMessage(MsgKind::Error,
                          "Unable to create any more species because the maximum number have "
                          "been created.\rYou can change the maximum amount in the Settings.",
                          ModalResult::OK);
    // The first click of a second species is refused, so no new series is added.
    clickPoint(PeakBStart);
    EXPECT_EQ(standards->s_Graph->seriesCount(), 2);
}

TEST_F(StandardsTabTest, RemovingTheLastStandardAsksBeforeTheSpeciesGoToo) {
    addStandards({graph("S1.sgf", 1)});
    placeSpecies(PeakAStart, PeakAFinish);
    const QString question = "Removing this standard will result in the species set being removed "
                             "also.\rDo you wish to continue with the removal?";

    // Answering No leaves both the standard and its species in place.
    dialogs.expectMessage(MsgKind::Warning, question, ModalResult::No, mbYes | mbNo);
    standards->s_BtnRemoveSelected->click();
    EXPECT_EQ(project().StandardCount, 1);
    EXPECT_EQ(project().SpeciesCount, 1);

    // Answering Yes removes the standard and, with it, the species.
    dialogs.expectMessage(MsgKind::Warning, question, ModalResult::Yes, mbYes | mbNo);
    standards->s_BtnRemoveSelected->click();
    EXPECT_EQ(project().StandardCount, 0);
    EXPECT_EQ(project().SpeciesCount, 0);
    // The species slot is cleared, not just left uncounted.
    EXPECT_FALSE(project().Species[0].Started);
    EXPECT_EQ(cell(Col::ColName, 1), "");
    EXPECT_EQ(standards->s_Graph->seriesCount(), 1);
    EXPECT_EQ(standards->s_Reading->count(), 0);
    EXPECT_EQ(standards->s_Graph->title(), "");
    EXPECT_FALSE(standards->s_BtnRemoveSelected->isEnabled());
    EXPECT_FALSE(QFile::exists(StandardsFolder(project()) + "S1.sgf"));
    EXPECT_TRUE(QFile::exists(StandardsFolder(project()) + "S1.~sgf")) << "kept until saved";
}

TEST_F(StandardsTabTest, RemovingAStandardShowsTheOneMovedIntoItsRow) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2), graph("S3.sgf", 3)});
    placeSpecies(PeakAStart, PeakAFinish);
    // S2, in the middle, is displayed and removed; S3 moves into its row and is shown.
    selectStandard(1);
    standards->s_BtnRemoveSelected->click();
    EXPECT_EQ(project().StandardCount, 2);
    EXPECT_EQ(project().Standards[1].FileName, "S3.sgf");
    EXPECT_EQ(project().CurrentStandard, 1);
    EXPECT_EQ(standards->s_Graph->title(), "Run S3.sgf");
    // Peak A on S3 (c = 3) has area 3.
    EXPECT_EQ(cell(Col::ColPeakArea, 1), "3.000");
}

} // namespace

namespace {

TEST_F(StandardsTabTest, AReopenedProjectShowsItsSpeciesOnTheFirstStandard) {
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
    placeSpecies(PeakAStart, PeakAFinish);
    placeSpecies(PeakBStart, PeakBFinish);
    chooseBaselineType(2, "0");
    applyConcentration("2");
    selectStandard(0);
    applyConcentration("1");
    // A space on the Included cell of species 0 turns its tick off.
    standards->s_Grid->setCurrentCell(1, Col::ColIncluded);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(standards->s_Grid, &space);
    // Saving clears Modified, so reopening does not ask whether to save.
    main->SaveProjectClick();
    ASSERT_FALSE(project().Modified);

    reopenTestProject(*main);

    ASSERT_EQ(project().SpeciesCount, 2);
    EXPECT_EQ(standards->s_SampleList->rowCount(), 2);
    EXPECT_EQ(standards->s_Graph->title(), "Run S1.sgf");
    EXPECT_EQ(standards->s_Graph->seriesCount(), 3);
    // The Included ticks survive the save and the reopening.
    EXPECT_FALSE(standards->s_Grid->isChecked(Col::ColIncluded, 1));
    EXPECT_TRUE(standards->s_Grid->isChecked(Col::ColIncluded, 2));
    // On S1 (c = 1) peak B still borrows A's baseline of 1: area (25 - 5) / 4.
    EXPECT_EQ(rowText(*standards, 1), (QStringList{"0", "2.000", "3.000", "2.500", "1.000", "3.000",
                                                   "2.000", "1.000", "1", "Average"}));
    EXPECT_EQ(rowText(*standards, 2), (QStringList{"1", "5.000", "6.000", "5.500", "1.000", "7.000",
                                                   "6.000", "5.000", "1", "0"}));
    EXPECT_TRUE(standards->s_TBtnPoints->isEnabled());

    // The calibration page also reads the reopened project.
    showPage(main->TabCalibration);
    ASSERT_EQ(calibration->c_SampleList->rowCount(), 1);
    EXPECT_EQ(calibration->c_SampleList->cell(0, 0), "1");
}

TEST_F(StandardsTabTest, AReopenedProjectShowsTheAutomaticAxisLimitsOfTheStandardShown) {
    // S1 (c = 1): 0 to 9.75 minutes, signals 1 to 7; S2 (c = 3), shown last: signals up to 13.
    addStandards({graph("S1.sgf", 1), graph("S2.sgf", 3)});
    // S2 (c = 3) is displayed: peak B reaches 4 + 3 x 3 = 13.
    EXPECT_EQ(standards->s_Axes->EdYMax->text(), "13");
    main->SaveProjectClick();
    ASSERT_FALSE(project().Modified);

    reopenTestProject(*main);

    // After reopening, the first standard is displayed and its axes are computed from S1 rather
    // than kept from S2.
    ASSERT_EQ(standards->s_Graph->title(), "Run S1.sgf");
    const ChartAxisGroups& axes = *standards->s_Axes;
    EXPECT_EQ(axes.EdXMin->text(), "0");
    // 40 points a quarter of a minute apart end at 39 x 0.25 = 9.75.
    EXPECT_EQ(axes.EdXMax->text(), "9.75");
    EXPECT_EQ(axes.EdYMin->text(), "1");
    // S1's highest signal is peak B's 4 + 3 x 1 = 7.
    EXPECT_EQ(axes.EdYMax->text(), "7");
}

} // namespace
