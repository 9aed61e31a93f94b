/*
 * Drives a shown TGraphForm through loading chromatogram files, applying and capturing axis
 * scales, live points, mouse read-outs and the analysis-time marker. Files are built byte by byte
 * with ByteBuilder and written to a temporary folder through put, so each test controls every
 * header field and slot. Scripted dialogs answer message boxes, and a test that expects one
 * registers it before the call that shows it. Several checks read visibility and pixel positions,
 * so the fixture's window is resized and shown before any test body runs.
 */
#include "ByteBuilder.h"
#include "Chart.h"
#include "ScriptedDialogs.h"
#include "TGraphForm.h"
#include "TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using orvi::ChromatogramPoint;

// Gain 100, emission, both gases, pumps 40 and 60 %, 15 minutes, currents 20 and 12.5 mA.
QByteArray settingsBytes() {
    // Four-byte integers and floats with one-byte gas flags make 30 bytes in all. The header
    // length used by the short-file test depends on this size.
    return ByteBuilder()
        .i32(2)
        .i32(2)
        .u8(1)
        .u8(1)
        .i32(40)
        .i32(60)
        .i32(15)
        .f32(20.0f)
        .f32(12.5f)
        .bytes();
}

// A chromatogram file laid out by hand: tag, then for other tags than "version1" the title,
// method path and settings, then `slotCount` slots of which the first hold the points.
QByteArray chromatogramBytes(const QByteArray& tag, const std::vector<ChromatogramPoint>& points,
                             int slotCount) {
    ByteBuilder b;
    // Where newer versions have a title, a method path and settings, a version1 file has a single
    // text field after the tag. LoadFromFile therefore has to branch on the tag.
    b.shortString(10, tag);
    if (tag == "version1")
        b.shortString(100, "unused field");
    else
        b.shortString(100, "Arsenic standard 2")
            .shortString(100, "/lab/Methods/As.smf")
            .raw(settingsBytes());
    // The loader must return only the five real points, so these -1, -2 filler pairs must never
    // show up as points.
    for (int i = 0; i < slotCount; ++i) {
        if (i < int(points.size()))
            b.f32(float(points[i].x)).f32(float(points[i].y));
        else
            b.f32(-1.0f).f32(-2.0f);
    }
    return b.bytes();
}

// Each test gets its own temporary folder, scripted dialogs and shown window. Tests that need a
// fresh window per case build a local TGraphForm instead.
struct GraphFormTest : ::testing::Test {
    TempFolder dir;
    orvi::ScriptedDialogs dialogs;
    TGraphForm window;

    GraphFormTest() {
        window.resize(461, 267);
        window.show();
    }

    QString put(const QString& name, const QByteArray& bytes) { return dir.put(name, bytes); }

    std::vector<ChromatogramPoint> shown() const { return window.points(); }

    // Sends a button-less move straight to the chart's canvas, which updates nearestPoint and the
    // cross-hair labels without a real cursor.
    void moveMouse(QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window.Chart1->canvas(), &move);
    }
};

const std::vector<ChromatogramPoint> kFivePoints = {
    {1.0, 10.0}, {2.0, 30.0}, {3.0, 50.0}, {4.0, 20.0}, {5.0, 15.0}};

// Each case uses its own window, so a title or label from one version cannot carry into the next.
TEST_F(GraphFormTest, loadsEachVersionWithItsHeaderAndPoints) {
    struct Case {
        const char* tag;
        int slotCount;
        const char* title; // the window's title afterwards
        const char* savedTitle;
        const char* methodPath;
        const char* gainLabel;
    };
    const Case cases[] = {
        {"version109", 28801, "Arsenic standard 2", "Arsenic standard 2", "/lab/Methods/As.smf",
         "Gain      100"},
        {"version108", 14401, "Arsenic standard 2", "Arsenic standard 2", "/lab/Methods/As.smf",
         "Gain      100"},
        // The oldest files carry no title, method or settings: the window keeps its own.
        {"version1", 7201, "Chromatogram", "", "", "Gain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TGraphForm w;
        const QString file = put("run.sgf", chromatogramBytes(c.tag, kFivePoints, c.slotCount));
        ASSERT_TRUE(w.LoadFromFile(file));
        EXPECT_EQ(w.points(), kFivePoints);
        EXPECT_EQ(w.title(), c.title);
        EXPECT_EQ(w.SavedTitle, c.savedTitle);
        EXPECT_EQ(w.MethodPath, c.methodPath);
        EXPECT_EQ(w.lblGain->text(), c.gainLabel);
        // A version1 window never saved its title: closing it must offer to save.
        EXPECT_EQ(w.titleChanged(), QString(c.tag) == "version1");
    }
}

// The instrument type decides the group's height and whether the two current labels show. ADovrel
// gets 92 with the currents hidden, ATamsolan 131 with them shown; these match the 4 and 6 lines
// of methodUsedVisibleLines.
TEST_F(GraphFormTest, loadedSettingsFillTheMethodUsedGroupByInstrumentType) {
    const QString file = put("run.sgf", chromatogramBytes("version109", kFivePoints, 28801));
    struct Case {
        const char* type;
        int height;
        bool currentsShown;
    };
    for (const Case& c : {Case{"ADovrel_HPLC", 92, false}, Case{"ATamsolan_HPLC", 131, true}}) {
        SCOPED_TRACE(c.type);
        TGraphForm w;
        w.InstrumentTypeName = c.type;
        // The window is shown before loading so that isVisible reflects what the load hides or
        // shows.
        w.show();
        ASSERT_TRUE(w.LoadFromFile(file));
        EXPECT_EQ(w.gbxMethodUsed->height(), c.height);
        EXPECT_EQ(w.lblMode->text(), "Mode     Emission");
        EXPECT_EQ(w.lblPump1->text(), "Pump1   40 %");
        EXPECT_EQ(w.lblPump2->text(), "Pump2   60 %");
        EXPECT_TRUE(w.lblPump2->isVisible());
        EXPECT_EQ(w.lblPCurr->isVisible(), c.currentsShown);
        EXPECT_EQ(w.lblBCurr->isVisible(), c.currentsShown);
        if (c.currentsShown) {
            EXPECT_EQ(w.lblBCurr->text(), "B.Curr.   12.5 mA");
        }
    }
}

TEST_F(GraphFormTest, shortFileLoadsOnlyThePointsItHolds) {
    // A run that never ended (header only), and a copy cut inside its third slot.
    const QByteArray whole = chromatogramBytes("version109", kFivePoints, 28801);
    struct Case {
        const char* name;
        int size;
        size_t points;
    };
    // 243 bytes is the version109 header with no slot. Each slot is two floats, 8 bytes, so 243 +
    // 2*8 + 5 keeps two whole slots and five bytes of the third. The load drops that partial slot.
    for (const Case& c : {Case{"header only", 243, 0}, Case{"cut in slot 3", 243 + 2 * 8 + 5, 2}}) {
        SCOPED_TRACE(c.name);
        TGraphForm w;
        ASSERT_TRUE(w.LoadFromFile(put("short.sgf", whole.left(c.size))));
        const std::vector<ChromatogramPoint> expected(kFivePoints.begin(),
                                                      kFivePoints.begin() + c.points);
        EXPECT_EQ(w.points(), expected);
    }
}

TEST_F(GraphFormTest, loadSetsTheAxesToThePointsAndShowsThemInTheEdits) {
    // Manual axes far right of the data: the minimum of 1 lies below the present maximum, but
    // the new maximum of 5 lies below the present minimum of 20, so the order matters.
    window.Chart1->bottomAxis().setAutomatic(false);
    window.Chart1->bottomAxis().setMinMax(20, 40);
    window.Chart1->leftAxis().setAutomatic(false);
    window.Chart1->leftAxis().setMinMax(-100, -60);
    ASSERT_TRUE(
        window.LoadFromFile(put("run.sgf", chromatogramBytes("version109", kFivePoints, 28801))));
    // After loading, both axes span exactly the data's extremes, X 1..5 and Y 10..50. The edits
    // show these with no trailing zeros.
    EXPECT_EQ(window.Chart1->bottomAxis().minimum(), 1.0);
    EXPECT_EQ(window.Chart1->bottomAxis().maximum(), 5.0);
    EXPECT_EQ(window.Chart1->leftAxis().minimum(), 10.0);
    EXPECT_EQ(window.Chart1->leftAxis().maximum(), 50.0);
    EXPECT_EQ(window.ebxXasMinimumVal->text(), "1");
    EXPECT_EQ(window.ebxXasMaximumVal->text(), "5");
    EXPECT_EQ(window.ebxYasMinimumVal->text(), "10");
    EXPECT_EQ(window.ebxYasMaximumVal->text(), "50");
}

TEST_F(GraphFormTest, scaleRaisesTheXMaximumToTheAnalysisTime) {
    struct Case {
        const char* stored;
        int analysisTime;
        const char* edit;
        double axisMaximum;
    };
    // This is the xMaximumForAnalysisTime rule, now traced through the edit and the bottom axis.
    for (const Case& c : {Case{"12.5", 10, "12.5", 12.5}, Case{"12.5", 15, "15", 15.0}}) {
        SCOPED_TRACE(std::to_string(c.analysisTime));
        orvi::ScaleSettings scale;
        scale.maximumX = c.stored;
        window.applyScale(scale, c.analysisTime);
        EXPECT_EQ(window.ebxXasMaximumVal->text(), c.edit);
        EXPECT_EQ(scale.maximumX, c.edit); // the method's scale keeps the raised value
        EXPECT_EQ(window.Chart1->bottomAxis().maximum(), c.axisMaximum);
    }
}

TEST_F(GraphFormTest, scaleMovesAnAxisWhollyPastItsPresentRange) {
    orvi::ScaleSettings scale; // manual ends: X 0..15, Y 0..100
    // A default ScaleSettings first sets known manual ranges to move away from.
    window.applyScale(scale, 15);
    scale.minimumY = "200";
    scale.maximumY = "300";
    scale.minimumX = "20";
    scale.maximumX = "30";
    // Every new end lies above the old range: the Y minimum of 200 is above the old maximum of
    // 100, and the X minimum of 20 above 15. As in the load test, the order of the two writes per
    // axis matters.
    window.applyScale(scale, 15);
    EXPECT_EQ(window.Chart1->leftAxis().minimum(), 200.0);
    EXPECT_EQ(window.Chart1->leftAxis().maximum(), 300.0);
    EXPECT_EQ(window.Chart1->bottomAxis().minimum(), 20.0);
    EXPECT_EQ(window.Chart1->bottomAxis().maximum(), 30.0);
    // And back below it.
    scale.minimumY = "-5";
    scale.maximumY = "5";
    window.applyScale(scale, 15);
    EXPECT_EQ(window.Chart1->leftAxis().minimum(), -5.0);
    EXPECT_EQ(window.Chart1->leftAxis().maximum(), 5.0);
    // None of the three moves brought up an error message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(GraphFormTest, automaticBoxesFollowTheDataAndManualOnesTheEdits) {
    // Live points feed the automatic ends, so Y then spans their extremes, 10..50.
    for (const auto& p : kFivePoints)
        window.addLivePoint(p.x, p.y);
    orvi::ScaleSettings scale;
    scale.minimumAutoY = true;
    scale.maximumAutoY = true;
    window.applyScale(scale, 15);
    EXPECT_TRUE(window.cbxYasAutoMinimum->isChecked());
    EXPECT_FALSE(window.ebxYasMinimumVal->isEnabled());
    EXPECT_EQ(window.Chart1->leftAxis().minimum(), 10.0);
    EXPECT_EQ(window.Chart1->leftAxis().maximum(), 50.0);

    // Clearing the box makes the end manual at the edit's value.
    window.ebxYasMaximumVal->setText("80");
    // The edit gets its text before the click, so turning automatic off picks up 80 rather than
    // the old end.
    window.cbxYasAutoMaximum->click();
    EXPECT_TRUE(window.ebxYasMaximumVal->isEnabled());
    EXPECT_EQ(window.Chart1->leftAxis().maximum(), 80.0);
    // Enter in an edit sets its end.
    window.ebxXasMaximumVal->setText("7.5");
    window.ebxValueEnter(window.ebxXasMaximumVal);
    EXPECT_EQ(window.Chart1->bottomAxis().maximum(), 7.5);

    // Text that is no number is reported and the axis keeps its value.
    dialogs.expectMessage(orvi::MsgKind::Error, "'7,5x' is not a valid floating point value",
                          orvi::ModalResult::OK);
    window.ebxXasMaximumVal->setText("7,5x");
    window.ebxValueEnter(window.ebxXasMaximumVal);
    EXPECT_EQ(window.Chart1->bottomAxis().maximum(), 7.5);
}

TEST_F(GraphFormTest, captureGivesTheAxesAsAScale) {
    // Manual X 2.5..30 and an automatic Y minimum go in. Capture reads them back, with the Y
    // maximum left at the default manual 100.
    orvi::ScaleSettings scale;
    scale.minimumX = "2.5";
    scale.maximumX = "30";
    scale.minimumAutoY = true;
    window.applyScale(scale, 15);
    const orvi::ScaleSettings captured = window.captureScale();
    EXPECT_EQ(captured.minimumX, "2.5");
    EXPECT_EQ(captured.maximumX, "30");
    EXPECT_TRUE(captured.minimumAutoY);
    EXPECT_FALSE(captured.maximumAutoY);
    EXPECT_EQ(captured.maximumY, "100");
}

// Points go onto a manual 0..15, 0..100 chart. replotNow draws them at once, so valueToPixel then
// maps to where the line lies.
TEST_F(GraphFormTest, mouseOverTheSeriesPicksTheNearestPointAndOffItResetsTheReadOut) {
    orvi::ScaleSettings scale; // X 0..15, Y 0..100, all manual
    window.applyScale(scale, 15);
    for (const auto& p : kFivePoints)
        window.addLivePoint(p.x, p.y);
    window.Chart1->replotNow();

    const orvi::ChartAxis& x = window.Chart1->bottomAxis();
    const orvi::ChartAxis& y = window.Chart1->leftAxis();
    // On the drawn line one pixel beside the third point (3, 50).
    const QPoint third(x.valueToPixel(3.0), y.valueToPixel(50.0));
    moveMouse(third + QPoint(0, 1));
    // nearestPoint is zero-based, so 2 is the third point, (3, 50).
    EXPECT_EQ(window.nearestPoint, 2);
    EXPECT_EQ(window.mousePosition, third + QPoint(0, 1));
    EXPECT_TRUE(window.lblPosCrossHairX->text().startsWith("X:     "));
    // The X read-out formats the mouse's own X through the axis's label text, not the X of the
    // point.
    EXPECT_EQ(window.lblPosCrossHairX->text(), "X:     " + x.labelText(x.pixelToValue(third.x())));

    // Far above the line, near the top of the plot.
    moveMouse(QPoint(x.valueToPixel(1.0), y.valueToPixel(95.0)));
    // Away from the line the index goes back to -1 and both read-outs drop to their bare captions,
    // unlike the "0.0" values shown at creation.
    EXPECT_EQ(window.nearestPoint, -1);
    EXPECT_EQ(window.lblPosCrossHairX->text(), "X:");
    EXPECT_EQ(window.lblPosCrossHairY->text(), "Y:");
}

TEST_F(GraphFormTest, analysisTimeMarkerShowsBlueOnTheWhiteChart) {
    orvi::ScaleSettings scale; // X 0..15
    window.applyScale(scale, 15);
    window.analysisTimeChanged(10);
    // The marker must be drawn before grab copies the chart.
    window.Chart1->replotNow();
    const QImage image = window.Chart1->grab().toImage();
    const int column = window.Chart1->bottomAxis().valueToPixel(10.0);
    // Sampling the plot's vertical centre keeps the pixel off the axes and frame.
    const int row = window.Chart1->plotRect().center().y();
    // White XOR (white with its blue inverted) = pure blue.
    EXPECT_EQ(QColor(image.pixel(column, row)), QColor(0, 0, 255));
    // A line one pixel wide: the chart beside it stays white.
    EXPECT_EQ(QColor(image.pixel(column + 3, row)), QColor(Qt::white));
}

// The starting texts differ from the reset ones. The cross-hair labels start at "0.0", and the
// Method used labels carry their names with no values.
TEST_F(GraphFormTest, creationShowsBlankCaptionsAndDefaultTexts) {
    EXPECT_EQ(window.windowTitle(), "Untitled");
    EXPECT_EQ(window.FileName, "Untitled");
    EXPECT_EQ(window.title(), "Chromatogram");
    EXPECT_EQ(window.nearestPoint, -1);
    EXPECT_EQ(window.lblGain->text(), "Gain");
    EXPECT_EQ(window.lblPump2->text(), "Pump2");
    EXPECT_EQ(window.gbxMethodUsed->height(), 92);
    EXPECT_EQ(window.lblPosCrossHairX->text(), "X:     0.0");
    EXPECT_EQ(window.lblPosCrossHairY->text(), "Y:     0.0");
}

} // namespace
