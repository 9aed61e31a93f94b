#include "CalibrationTab.h"
#include "MainWindowRig.h"
#include "StandardsTab.h"
#include "StringGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

namespace {

using orvi::ModalResult;
using orvi::MsgKind;

// A standard of concentration c: 40 points a quarter of a minute apart on a background of
// 1 + c (stronger standards carry more background). Species "0" is a peak at points 8..12 of
// 50c, 100c, 50c over that background, species "1" the flat stretch 20..24.
std::vector<orvi::ChromatogramPoint> standardRun(double c) {
    std::vector<double> levels(40, 1 + c);
    levels[9] += 50 * c;
    levels[10] += 100 * c;
    levels[11] += 50 * c;
    return evenlySpaced(levels);
}

struct BorrowedBaselineTest : MainWindowRig {
    // A saved project of standards of 1, 2 and 4 in which species "0" borrows the baseline of
    // species "1", further down the table, which takes its start point.
    void writeProject() {
        ASSERT_TRUE(CreateProjectFolders(folder, "Drift"));
        Project project(folder, {2, 3, 1});
        project.ProjectName = "Drift";
        const double concentrations[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            TStandardRec& standard = project.Standards[static_cast<std::size_t>(i)];
            standard.FileName = QStringLiteral("S%1.sgf").arg(i + 1);
            writeChromatogram(StandardsFolder(project) + standard.FileName,
                              standardRun(concentrations[i]));
            standard.Results[0].Concentration = concentrations[i];
            standard.Results[1].Concentration = concentrations[i];
        }
        project.StandardCount = 3;
        const auto first = standardRun(1);
        for (const int click : {8, 12, 20, 24})
            PlaceIntegrationPoint(project, 0, click, first);
        project.Species[0].BaselineType = "1";
        project.Species[1].BaselineType = "Start Point";
        const ProjectFileResult saved = SaveProject(project);
        ASSERT_TRUE(saved.ok) << saved.messages.join('|').toStdString();
    }

    CalibrationTab& calibration() { return *CalibrationTabOf(*main); }
    StandardsTab& standards() { return *StandardsTabOf(*main); }

    void showPage(QWidget* page) {
        main->PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
    }
    // The fit of species "0" as the Calibration page shows it.
    QStringList fitOfFirstSpecies() {
        showPage(main->TabCalibration);
        calibration().c_SampleList->setCurrentCell(0, 0);
        return {calibration().c_EdSlope->text(), calibration().c_EdIntercept->text(),
                calibration().c_EdCoeffitient->text()};
    }
};

// Species "0" over its baseline 1 + c (the start signal of species "1" on the same standard):
// signals sum to 5(1 + c) + 200c, so the area is (200c) x 0.25 = 50c. Concentrations 1, 2, 4
// against areas 50, 100, 200: slope 50, intercept 0, r 1.
const QStringList SoundFit{"50.000", "0.000", "1.00000"};

TEST_F(BorrowedBaselineTest, ABaselineBorrowedFromFurtherDownIsTheLendersOnEveryStandard) {
    writeProject();
    writeSettings("[Length]\r\nSpecies=2\r\nStandards=3\r\nSamples=1\r\n");
    startWith("Drift");
    main->show();
    EXPECT_EQ(fitOfFirstSpecies(), SoundFit);
    EXPECT_EQ(calibration().c_Grid->cell(3, 3), "200.000") << "peak area of the third standard";

    // Looking at the standards one by one and rebuilding changes nothing.
    showPage(main->TabStandards);
    for (int row : {1, 0, 2}) {
        standards().s_SampleList->setCurrentCell(row, 0);
        QApplication::processEvents();
    }
    EXPECT_EQ(standards().s_Grid->cell(StandardsTab::ColBaseline, 1), "5.000");
    EXPECT_EQ(standards().s_Grid->cell(StandardsTab::ColPeakArea, 1), "200.000");
    main->project().CalibrationStale = true;
    EXPECT_EQ(fitOfFirstSpecies(), SoundFit);
}

TEST_F(BorrowedBaselineTest, ABorrowingCircleIsBrokenWithAMessage) {
    writeProject();
    writeSettings("[Length]\r\nSpecies=2\r\nStandards=3\r\nSamples=1\r\n");
    startWith("Drift");
    main->show();
    QApplication::processEvents();
    StandardsTab& tab = standards();
    orvi::StringGrid& grid = *tab.s_Grid;
    ASSERT_TRUE(grid.editCell(StandardsTab::ColBaselineType, 2));
    QComboBox* combo = nullptr;
    for (QComboBox* editor : grid.viewport()->findChildren<QComboBox*>())
        if (editor->isVisible())
            combo = editor;
    ASSERT_NE(combo, nullptr);
    dialogs.expectMessage(MsgKind::Error,
                          "The species \"1\" cannot borrow the baseline of \"0\": that baseline "
                          "is borrowed, in turn, from \"1\".\rThe baseline of \"1\" is set to "
                          "\"Average\" instead.",
                          ModalResult::OK);
    const int index = combo->findText("0");
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.verify();
    EXPECT_EQ(grid.cell(StandardsTab::ColBaselineType, 2), "Average");
    EXPECT_EQ(grid.cell(StandardsTab::ColBaselineType, 1), "1");
    // On S1 (c = 1) species "1" over the flat background 2; species "0" borrows that.
    EXPECT_EQ(grid.cell(StandardsTab::ColBaseline, 2), "2.000");
    EXPECT_EQ(grid.cell(StandardsTab::ColBaseline, 1), "2.000");
}

} // namespace
