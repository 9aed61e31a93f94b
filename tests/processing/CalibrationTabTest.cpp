#include "TabsRig.h"

using namespace orvi;
using Col = StandardsTab::Column;

namespace {

// Standards of c = 1, 2, 3 with both peaks placed. Peak A is given the concentrations 1, 2, 4
// and peak B 1, 2, 3, so that B lies on a perfect line and A does not.
struct CalibrationTabTest : TabsRig {
    void SetUp() override {
        TabsRig::SetUp();
        addThreeStandardsWithBothPeaks();
        typeIntoCell(Col::ColConcentration, 1, "4");
    }

    QStringList gridRow(int row) const {
        QStringList cells;
        for (int col = 1; col < calibration->c_Grid->columnCount(); ++col)
            cells << calibration->c_Grid->cell(col, row);
        return cells;
    }
    QStringList fitTexts() const {
        return {calibration->c_EdSlope->text(), calibration->c_EdIntercept->text(),
                calibration->c_EdCoeffitient->text()};
    }
};

TEST_F(CalibrationTabTest, ShowsTheLastIncludedSpeciesOnItsLine) {
    showPage(main->TabCalibration);
    ASSERT_EQ(calibration->c_SampleList->rowCount(), 2);
    EXPECT_EQ(calibration->c_SampleList->cell(0, 0), "0");
    EXPECT_EQ(calibration->c_SampleList->cell(0, 1), "1");
    EXPECT_EQ(calibration->CalibrationSpecies(), 1);
    EXPECT_FALSE(project().CalibrationStale);

    // Peak B: areas 1.25c on concentrations c.
    EXPECT_EQ(fitTexts(), (QStringList{"1.250", "0.000", "1.00000"}));
    EXPECT_EQ(gridRow(1), (QStringList{"1", "3.000", "1.250", "0.000", "0.000"}));
    EXPECT_EQ(gridRow(3), (QStringList{"3", "9.000", "3.750", "0.000", "0.000"}));
    EXPECT_EQ(gridRow(4), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(calibration->c_Graph->leftAxis().title(), "Peak Area");
    ASSERT_EQ(calibration->c_PointSeries->count(), 3);
    for (int i = 0; i < 3; ++i) {
        // Every standard carries its concentration mark, the first one included, and lies
        // inside the frame rather than on its edge.
        EXPECT_EQ(calibration->c_PointSeries->label(i), QString::number(i + 1));
        EXPECT_LT(calibration->c_Graph->bottomAxis().minimum(), calibration->c_PointSeries->x(i));
        EXPECT_GT(calibration->c_Graph->bottomAxis().maximum(), calibration->c_PointSeries->x(i));
        EXPECT_LT(calibration->c_Graph->leftAxis().minimum(), calibration->c_PointSeries->y(i));
        EXPECT_GT(calibration->c_Graph->leftAxis().maximum(), calibration->c_PointSeries->y(i));
    }
    EXPECT_EQ(calibration->c_PointSeries->colour(), QColor(255, 0, 0));
    ASSERT_EQ(calibration->c_Trend->count(), 2);
    EXPECT_DOUBLE_EQ(calibration->c_Trend->x(0), 0);
    EXPECT_DOUBLE_EQ(calibration->c_Trend->y(0), 0);
    EXPECT_DOUBLE_EQ(calibration->c_Trend->x(1), 3);
    EXPECT_DOUBLE_EQ(calibration->c_Trend->y(1), 3.75);
}

TEST_F(CalibrationTabTest, AnImperfectLineShowsItsResiduals) {
    showPage(main->TabCalibration);
    calibration->c_SampleList->setCurrentCell(0, 0);
    EXPECT_EQ(calibration->CalibrationSpecies(), 0);
    // Areas 1, 2, 3 on 1, 2, 4: slope (3 x 17 - 7 x 6) / (3 x 21 - 49) = 9/14, intercept
    // (6 - 7 x 9/14) / 3 = 0.5, r = 9 / sqrt(14 x 6) = 0.981981.
    EXPECT_EQ(fitTexts(), (QStringList{"0.643", "0.500", "0.98198"}));
    // Residuals (y - 0.5) x 14/9 - c: -2/9, 1/3, -1/9; in percent of c: -22.2, 16.7, -2.78.
    EXPECT_EQ(gridRow(1), (QStringList{"1", "2.000", "1.000", "-22.222", "-0.222"}));
    EXPECT_EQ(gridRow(2), (QStringList{"2", "4.000", "2.000", "16.667", "0.333"}));
    EXPECT_EQ(gridRow(3), (QStringList{"4", "6.000", "3.000", "-2.778", "-0.111"}));
    EXPECT_DOUBLE_EQ(calibration->c_Trend->x(1), 4);
}

TEST_F(CalibrationTabTest, MeasuredByPeakHeightFitsTheHeights) {
    showPage(main->TabCalibration);
    calibration->c_CmboMeasuredBy->setCurrentIndex(1);
    EXPECT_EQ(project().Species[1].MeasuredBy, MeasuredByPeakHeight);
    EXPECT_EQ(calibration->c_Graph->leftAxis().title(), "Peak Height");
    // Peak B heights 3c.
    EXPECT_EQ(fitTexts(), (QStringList{"3.000", "0.000", "1.00000"}));
    EXPECT_DOUBLE_EQ(calibration->c_PointSeries->y(1), 6);
    EXPECT_TRUE(project().Modified);
}

TEST_F(CalibrationTabTest, UntickingASpeciesTakesItOffThePage) {
    showPage(main->TabCalibration);
    showPage(main->TabStandards);
    standards->s_Grid->setCurrentCell(2, Col::ColIncluded);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(standards->s_Grid, &space);
    ASSERT_FALSE(project().Species[1].Included);

    ASSERT_EQ(calibration->c_SampleList->rowCount(), 1);
    EXPECT_EQ(calibration->c_SampleList->cell(0, 0), "0");
    EXPECT_EQ(calibration->CalibrationSpecies(), 0);
    EXPECT_EQ(fitTexts(), (QStringList{"0.643", "0.500", "0.98198"}));

    // With nothing ticked the page is empty and disabled.
    standards->s_Grid->setCurrentCell(1, Col::ColIncluded);
    QApplication::sendEvent(standards->s_Grid, &space);
    EXPECT_EQ(calibration->c_SampleList->rowCount(), 1);
    EXPECT_EQ(calibration->c_SampleList->cell(0, 0), "");
    EXPECT_EQ(calibration->CalibrationSpecies(), -1);
    EXPECT_EQ(fitTexts(), (QStringList{"", "", ""}));
    EXPECT_EQ(calibration->c_PointSeries->count(), 0);
    EXPECT_FALSE(calibration->c_CmboMeasuredBy->isEnabled());
}

TEST_F(CalibrationTabTest, PointsDraggedOnOneStandardReachEveryStandard) {
    showPage(main->TabCalibration);
    showPage(main->TabStandards);
    // Peak A's finish onto point 11: the line from (2.0, 1) to (2.75, 1 + c) is 1 + 2c/3 at
    // the peak; the area over points 8..11, ((4 + 4c) - 4 (1 + 2c/3)) / 4 = c/3.
    dragPoint(0, 1, 11);
    showPage(main->TabCalibration);
    calibration->c_SampleList->setCurrentCell(0, 0);
    EXPECT_EQ(calibration->c_Grid->cell(3, 1), "0.333");
    EXPECT_EQ(calibration->c_Grid->cell(3, 2), "0.667");
    EXPECT_EQ(calibration->c_Grid->cell(3, 3), "1.000");
}

TEST_F(CalibrationTabTest, FewerThanTwoStandardsLeaveThePageEmpty) {
    selectStandard(2);
    standards->s_BtnRemoveSelected->click();
    selectStandard(1);
    standards->s_BtnRemoveSelected->click();
    ASSERT_EQ(project().StandardCount, 1);
    showPage(main->TabCalibration);
    EXPECT_EQ(calibration->c_SampleList->cell(0, 0), "");
    EXPECT_EQ(calibration->c_Grid->cell(1, 1), "");
    EXPECT_FALSE(calibration->c_SampleList->isEnabled());
}

} // namespace
