/*
 * Checks the Samples page against two standards calibrated in SetUp: samples are loaded, selected,
 * removed or re-integrated, and the result grid, the shaded peak series on the chart and the
 * project's stored results are compared with values worked out from the test chromatograms. Each
 * test drives the page through the TabsRig helpers and the same widgets a user would touch, so
 * page switches and current-cell changes are what trigger the rebuilds under test. Dialogs are
 * scripted in advance through the dialogs stub, which must see each expected message in turn.
 */
#include "TabsRig.h"

using namespace orvi;
using Col = AnalysisTab::Column;

namespace {

// Two standards, c = 1 and 2, given those concentrations: both peaks calibrated through the
// origin, peak A with slope 1 and peak B with slope 1.25 (by area).
struct AnalysisTabTest : TabsRig {
    void SetUp() override {
        TabsRig::SetUp();
        addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2)});
        placeSpecies(PeakAStart, PeakAFinish);
        placeSpecies(PeakBStart, PeakBFinish);
        // Concentration 2 is applied before selectStandard(0), so it goes to the standard that is
        // current after loading; S1 then gets 1.
        applyConcentration("2");
        selectStandard(0);
        applyConcentration("1");
    }

    // Row 0 is skipped by the callers; rows 1 and 2 are the two species, and row 3 is expected
    // empty, which shows no stray third row.
    QStringList resultRow(int row) const {
        QStringList cells;
        for (int col = Col::ColName; col < Col::ColumnCount; ++col)
            cells << analysis->a_Grid->cell(col, row);
        return cells;
    }
    // Every series after the first is counted as a shaded peak; the tests treat series(1) as peak
    // A and series(2) as peak B.
    int areaSeriesCount() const { return analysis->a_Graph->seriesCount() - 1; }
};

TEST_F(AnalysisTabTest, SamplesAreReadOffTheCalibrationLines) {
    addSamples({graph("U4.sgf", 4)});
    showPage(main->TabSamples);
    EXPECT_EQ(analysis->a_Graph->title(), "Run U4.sgf");
    EXPECT_EQ(analysis->a_LblMethodMode->text(), "Ratio");
    // c = 4: peak A area 4, peak B area 5 over their straight-line baselines.
    EXPECT_EQ(resultRow(1), (QStringList{"0", "2.000", "3.000", "2.500", "1.000", "9.000", "8.000",
                                         "4.000", "4.000"}));
    // Peak B at c = 4: top 4 + 3 x 4 = 16, height 12, area 1.25 x 4 = 5, which the slope 1.25
    // turns back into 4.
    EXPECT_EQ(resultRow(2), (QStringList{"1", "5.000", "6.000", "5.500", "4.000", "16.000",
                                         "12.000", "5.000", "4.000"}));
    EXPECT_EQ(resultRow(3), (QStringList{"", "", "", "", "", "", "", "", ""}));
    EXPECT_DOUBLE_EQ(project().Samples[0].Results[1].Concentration, 4);

    // One shaded peak per species over the points of its range, half transparent.
    ASSERT_EQ(areaSeriesCount(), 2);
    const ChartSeries* shaded = analysis->a_Graph->series(1);
    EXPECT_EQ(shaded->kind(), SeriesKind::Area);
    EXPECT_EQ(shaded->transparency(), 50);
    // Five points from 2.0 to 3.0 minutes, a quarter minute apart; y(2) is the middle point, the
    // top of peak A at 1 + 2 x 4 = 9.
    ASSERT_EQ(shaded->count(), 5);
    EXPECT_DOUBLE_EQ(shaded->x(0), 2.0);
    EXPECT_DOUBLE_EQ(shaded->y(2), 9.0);
    EXPECT_EQ(analysis->a_Graph->series(2)->colour(), QColor(255, 0, 0));
}

TEST_F(AnalysisTabTest, ARenamedOrMovedSpeciesShowsInTheResultsOfTheNextSample) {
    addSamples({graph("U4.sgf", 4), graph("U5.sgf", 5)});
    showPage(main->TabSamples);
    showPage(main->TabStandards);
    typeIntoCell(StandardsTab::ColName, 1, "AsIII");
    // Moving the start one point earlier takes it from 2.0 to 1.75 minutes; peak B's row must stay
    // as it was.
    dragPoint(0, 0, PeakAStart - 1); // peak A now from 1.75 min
    showPage(main->TabSamples);
    // Reselecting the sample is what rebuilds the results with the new name and start.
    analysis->a_SampleList->setCurrentCell(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(resultRow(1).mid(0, 3), (QStringList{"AsIII", "1.750", "3.000"}));
    EXPECT_EQ(resultRow(2).mid(0, 3), (QStringList{"1", "5.000", "6.000"}));
}

TEST_F(AnalysisTabTest, WithFewerThanTwoStandardsSamplesUseTheLastFittedLines) {
    addSamples({graph("U4.sgf", 4)});
    showPage(main->TabSamples);
    showPage(main->TabStandards);
    standards->s_BtnRemoveSelected->click(); // S1 goes, S2 stays
    ASSERT_EQ(project().StandardCount, 1);

    showPage(main->TabSamples);
    // With one standard left, the page shows no results and no shaded peaks for the sample already
    // open.
    EXPECT_EQ(resultRow(1), (QStringList{"", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(areaSeriesCount(), 0);

    // Peak A of c = 6 has area 6; the line fitted last has slope 1.
    addSamples({graph("U6.sgf", 6)});
    EXPECT_EQ(analysis->a_Grid->cell(Col::ColConcentration, 1), "6.000");
    // Peak B of c = 6 has area 7.5, and 7.5 / 1.25 gives the same 6, so both kept lines still
    // hold.
    EXPECT_EQ(analysis->a_Grid->cell(Col::ColConcentration, 2), "6.000");
    EXPECT_EQ(areaSeriesCount(), 2);
}

TEST_F(AnalysisTabTest, UntickedSpeciesHaveNoRowAndNoShadedPeak) {
    addSamples({graph("U4.sgf", 4)});
    // Row 1 of the standards grid is species "0", so after unticking, the only result row and the
    // only shaded peak belong to species "1", still in red.
    standards->s_Grid->setCurrentCell(1, StandardsTab::ColIncluded);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(standards->s_Grid, &space);
    showPage(main->TabSamples);
    EXPECT_EQ(resultRow(1).first(), "1");
    EXPECT_EQ(resultRow(2).first(), "");
    ASSERT_EQ(areaSeriesCount(), 1);
    EXPECT_EQ(analysis->a_Graph->series(1)->colour(), QColor(255, 0, 0));
}

TEST_F(AnalysisTabTest, ChangedIntegrationTimesReachTheAnalysisWithoutVisitingTheCalibration) {
    addSamples({graph("U4.sgf", 4)});
    // Peak A's finish dragged onto point 11 on S1: the area becomes c/3 on every chromatogram,
    // so the line through (1, 1/3) and (2, 2/3) gives the sample's 4/3 the concentration 4.
    dragPoint(0, 1, 11);
    showPage(main->TabSamples);
    // The peak area 4/3 is shown to three decimals.
    EXPECT_EQ(analysis->a_Grid->cell(Col::ColPeakArea, 1), "1.333");
    EXPECT_EQ(analysis->a_Grid->cell(Col::ColConcentration, 1), "4.000");
}

TEST_F(AnalysisTabTest, EachDisplayedSampleShadesItsOwnPeaks) {
    addSamples({graph("U4.sgf", 4), graph("U6.sgf", 6)});
    showPage(main->TabSamples);
    // Peak A's top is 1 + 2c, peak B's 4 + 3c; concentrations c on both lines.
    const struct {
        int row;
        double peakA, peakB;
        const char* concentration;
    } cases[] = {{0, 9, 16, "4.000"}, {1, 13, 22, "6.000"}, {0, 9, 16, "4.000"}};
    for (const auto& c : cases) {
        analysis->a_SampleList->setCurrentCell(c.row, 0);
        ASSERT_EQ(areaSeriesCount(), 2) << "sample row " << c.row;
        EXPECT_EQ(analysis->a_Graph->series(1)->count(), 5) << "sample row " << c.row;
        EXPECT_DOUBLE_EQ(analysis->a_Graph->series(1)->y(2), c.peakA) << "sample row " << c.row;
        EXPECT_DOUBLE_EQ(analysis->a_Graph->series(2)->y(2), c.peakB) << "sample row " << c.row;
        EXPECT_EQ(analysis->a_Graph->series(1)->colour(), QColor(0, 255, 0));
        // Peak B's row also reads c off its line, so its concentration follows the selected
        // sample.
        EXPECT_EQ(analysis->a_Grid->cell(Col::ColConcentration, 2), c.concentration)
            << "sample row " << c.row;
    }
}

TEST_F(AnalysisTabTest, EveryResultCellFollowsTheDisplayedSampleAlsoWhereNumbersRepeat) {
    addSamples({graph("U4.sgf", 4), graph("U6.sgf", 6)});
    showPage(main->TabSamples);
    // Retention, start, finish and baselines are the same for both samples; signal, height
    // and area grow with c (peak A: 1 + 2c, 2c, c; peak B: 4 + 3c, 3c, 1.25c), and both read
    // c off their lines.
    const QStringList c4a{"0",     "2.000", "3.000", "2.500", "1.000",
                          "9.000", "8.000", "4.000", "4.000"};
    const QStringList c4b{"1",      "5.000",  "6.000", "5.500", "4.000",
                          "16.000", "12.000", "5.000", "4.000"};
    const QStringList c6a{"0",      "2.000",  "3.000", "2.500", "1.000",
                          "13.000", "12.000", "6.000", "6.000"};
    // Peak B at c = 6: top 4 + 18 = 22, height 18, area 7.5.
    const QStringList c6b{"1",      "5.000",  "6.000", "5.500", "4.000",
                          "22.000", "18.000", "7.500", "6.000"};
    const struct {
        int row;
        bool leaveAndComeBack;
        QStringList a, b;
    } cases[] = {{1, false, c6a, c6b},
                 {0, false, c4a, c4b},
                 {0, true, c4a, c4b},
                 {1, true, c6a, c6b},
                 {0, false, c4a, c4b}};
    for (const auto& c : cases) {
        analysis->a_SampleList->setCurrentCell(c.row, 0);
        if (c.leaveAndComeBack) {
            showPage(main->TabStandards);
            showPage(main->TabSamples);
        }
        EXPECT_EQ(resultRow(1), c.a) << "sample row " << c.row;
        EXPECT_EQ(resultRow(2), c.b) << "sample row " << c.row;
    }
}

TEST_F(AnalysisTabTest, ClosingSamples) {
    dialogs.expectMessage(MsgKind::Error, "There are no samples to remove.", ModalResult::OK);
    // The handler is called directly because the button is disabled once no samples are open, as
    // the end of this test shows.
    analysis->a_BtnRemoveSelectedClick();

    addSamples({graph("U4.sgf", 4), graph("U6.sgf", 6)});
    showPage(main->TabSamples);
    analysis->a_SampleList->setCurrentCell(0, 0);
    analysis->a_BtnRemoveSelected->click();
    EXPECT_EQ(project().SampleCount, 1);
    EXPECT_EQ(project().Samples[0].FileName, "U6.sgf");
    EXPECT_EQ(analysis->a_Graph->title(), "Run U6.sgf");
    EXPECT_EQ(analysis->a_Grid->cell(Col::ColConcentration, 1), "6.000");
    // The removed sample's file stays in the samples folder under the ".~sgf" extension.
    EXPECT_TRUE(QFile::exists(SamplesFolder(project()) + "U4.~sgf"));

    // The remaining U6 is now current, so a second click empties the page and disables the button.
    analysis->a_BtnRemoveSelected->click();
    EXPECT_EQ(project().SampleCount, 0);
    EXPECT_EQ(areaSeriesCount(), 0);
    EXPECT_EQ(analysis->a_Reading->count(), 0);
    EXPECT_EQ(analysis->a_Graph->title(), "");
    EXPECT_EQ(analysis->a_LblMethodGain->text(), "");
    EXPECT_FALSE(analysis->a_BtnRemoveSelected->isEnabled());
}

TEST_F(AnalysisTabTest, SamplesBeyondTheMaximumAreRefused) {
    addSamples({graph("U1.sgf", 1), graph("U2.sgf", 2), graph("U3.sgf", 3), graph("U4.sgf", 4)});
    dialogs.expectOpenFiles(QStringList{graph("U5.sgf", 5), graph("U6.sgf", 6)});
    // With four open and room for one more, choosing two is refused as a whole: the count after
    // the later addSamples call is 5, not 6.
    dialogs.expectMessage(MsgKind::Error,
                          "You can only open 1 samples because the maximum allowed open will be "
                          "reached\rYou can change the maximum amount in the Settings.",
                          ModalResult::OK);
    analysis->a_TBtnAddClick();
    addSamples({graph("U5.sgf", 5)});
    dialogs.expectMessage(MsgKind::Error,
                          "Unable to open any more samples because the maximum number have been "
                          "opened.\rYou can change the maximum amount in the Settings.",
                          ModalResult::OK);
    // No open-files dialog is expected here: with the maximum reached, the refusal comes before
    // any file is chosen.
    analysis->a_TBtnAddClick();
    EXPECT_EQ(project().SampleCount, 5);
}

} // namespace
