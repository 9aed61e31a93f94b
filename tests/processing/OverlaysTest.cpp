/*
 * Tests the overlay feature on the standards, calibration and samples pages by scripting the
 * overlay selection dialog and the overlay window. The fixture builds three standards with both
 * peaks placed. overlayAll queues a script for the selection dialog that records what it offers
 * and overlays everything. inspectOverlay queues one for the window that records each series drawn
 * and then closes it. Each test queues these scripts before it clicks the page's overlay button,
 * because the dialogs open during that call; it then checks modals.done() and the recorded fields.
 */
#include "Overlays.h"

#include "ModalScript.h"
#include "ProjectFiles.h"
#include "TOverlayFrm.h"
#include "TOverlayGraphFrm.h"
#include "TabsRig.h"

#include <QListWidget>

using namespace orvi;

namespace {

// Three standards of c = 1, 2, 3 with both peaks placed; species 1 unticked.
struct OverlaysTest : TabsRig {
    void SetUp() override {
        TabsRig::SetUp();
        // Every test starts from these three standards; verify settles any message box the setup
        // expected before a test queues its own.
        addThreeStandardsWithBothPeaks();
        dialogs.verify();
    }

    // The overlay dialog: everything overlaid.
    void overlayAll() {
        modals.expect<TOverlayFrm>([this](TOverlayFrm& d) {
            // Entries already on the overlay side come first, then those left in List1, so
            // 'available' holds every entry the dialog offered.
            available = d.Overlayed();
            for (int i = 0; i < d.List1->count(); ++i)
                available << d.List1->item(i)->text();
            // Moving every entry across before overlaying means every offered entry should be
            // drawn.
            d.btnAddAll->click();
            d.btnOverlay->click();
        });
    }
    // The overlay window: what it draws, then closed.
    void inspectOverlay() {
        modals.expect<TOverlayGraphFrm>([this](TOverlayGraphFrm& w) {
            caption = w.windowTitle();
            // One Seen per series, in the window's drawing order; the tests index seen by that
            // order.
            for (int i = 0; i < w.Graph->seriesCount(); ++i) {
                const ChartSeries* s = w.Graph->series(i);
                seen.push_back({s->kind(), s->title(), s->count(), s->showInLegend(), s->colour()});
            }
            // Rejecting closes the window, so the scripted modal call returns.
            w.reject();
        });
    }

    // The part of each drawn series that the tests compare.
    struct Seen {
        SeriesKind kind;
        QString title;
        int points;
        bool inLegend;
        QColor colour;
    };
    ModalScript modals;
    // Filled only by the scripts above, so each holds data only once its modal has run.
    QStringList available;
    QString caption;
    std::vector<Seen> seen;
};

TEST_F(OverlaysTest, FewerThanTwoEntriesAreRefusedAndTheDialogStaysOpen) {
    bool stillOpen = false;
    modals.expect<TOverlayFrm>([&](TOverlayFrm& d) {
        EXPECT_EQ(d.windowTitle(), "Overlay");
        // Only row 1 goes across, leaving S2.sgf alone on the overlay side, one short of the two
        // required.
        d.List1->item(1)->setSelected(true);
        d.btnAdd->click();
        EXPECT_EQ(d.Overlayed(), QStringList{"S2.sgf"});
        dialogs.expectMessage(MsgKind::Error,
                              "You need atleast 2 chromatograms selected to be overlayed.",
                              ModalResult::OK);
        // The refusal raises the queued error box; stillOpen records whether the dialog is still
        // visible after it.
        d.btnOverlay->click();
        stillOpen = d.isVisible();
        // Cancel ends the dialog so that the overlay click returns.
        d.btnCancel->click();
    });
    s_BtnOverlayClick(*main);
    dialogs.verify();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(modals.done());
}

TEST_F(OverlaysTest, ThreeStandardsGiveThreeTitledLinesAndTheTickedSpeciesPoints) {
    standards->s_GridCheckBoxClick(2, false);
    overlayAll();
    inspectOverlay();
    s_BtnOverlayClick(*main);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(available, (QStringList{"S1.sgf", "S2.sgf", "S3.sgf"}));
    EXPECT_EQ(caption, "Overlay");
    // Four series: one line for each of the three standards, then the species points.
    ASSERT_EQ(seen.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[std::size_t(i)].kind, SeriesKind::FastLine);
        EXPECT_EQ(seen[std::size_t(i)].title, QStringLiteral("Run S%1.sgf").arg(i + 1));
        EXPECT_EQ(seen[std::size_t(i)].points, 40);
        EXPECT_TRUE(seen[std::size_t(i)].inLegend);
    }
    // Three colours, one a line.
    EXPECT_NE(seen[0].colour, seen[1].colour);
    EXPECT_NE(seen[1].colour, seen[2].colour);
    // Species 0 only: its start and finish on the displayed standard, kept out of the legend.
    EXPECT_EQ(seen[3].points, 2);
    EXPECT_FALSE(seen[3].inLegend);
    EXPECT_EQ(seen[3].colour, speciesQColor(project().Species[0].Colour));
}

TEST_F(OverlaysTest, AnUnreadableChromatogramIsNamedAndTheOthersAreStillDrawn) {
    // Overwriting S2.sgf with text makes that one file unreadable while it stays in the list.
    const QString broken = StandardsFolder(project()) + "S2.sgf";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a chromatogram");
    file.close();
    overlayAll();
    // Queued before the click: the error box for S2.sgf comes first, and the overlay window is
    // still expected after it.
    dialogs.expectMessageContaining(MsgKind::Error, "S2.sgf", ModalResult::OK);
    inspectOverlay();
    s_BtnOverlayClick(*main);
    dialogs.verify();
    ASSERT_TRUE(modals.done());
    // S2.sgf drops out, so S3.sgf becomes the second series.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Run S1.sgf");
    EXPECT_EQ(seen[1].title, "Run S3.sgf");
}

TEST_F(OverlaysTest, CalibrationsOverlayPointsAndTrendLinesTitledBySpecies) {
    showPage(main->TabCalibration);
    overlayAll();
    inspectOverlay();
    c_BtnOverlayClick(*main);
    ASSERT_TRUE(modals.done());
    // The calibration page offers species by number rather than by file name.
    EXPECT_EQ(available, (QStringList{"0", "1"}));
    ASSERT_EQ(seen.size(), 4u);
    // Species 0's points (one per standard, so 3), then its two-point trend line, titled with the
    // species number; seen[3] is species 1's line.
    EXPECT_EQ(seen[0].kind, SeriesKind::Point);
    EXPECT_EQ(seen[0].points, 3);
    EXPECT_EQ(seen[1].title, "0");
    EXPECT_EQ(seen[1].points, 2);
    EXPECT_EQ(seen[3].title, "1");
    // The page keeps showing the last species overlaid.
    EXPECT_EQ(calibration->CalibrationSpecies(), 1);
}

TEST_F(OverlaysTest, SamplesOverlayWithTheDisplayedSamplesShadedPeaks) {
    // Two samples, so the overlay has two run lines before the shaded peaks.
    addSamples({graph("A1.sgf", 1), graph("A2.sgf", 2)});
    showPage(main->TabSamples);
    overlayAll();
    inspectOverlay();
    a_BtnOverlayClick(*main);
    ASSERT_TRUE(modals.done());
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].title, "Run A1.sgf");
    EXPECT_EQ(seen[1].title, "Run A2.sgf");
    // Peak A from 2.0 to 3.0 minutes and peak B from 5.0 to 6.0: five points each.
    EXPECT_EQ(seen[2].kind, SeriesKind::Area);
    EXPECT_EQ(seen[2].points, 5);
    EXPECT_EQ(seen[3].points, 5);
    EXPECT_FALSE(seen[2].inLegend);
}

} // namespace
