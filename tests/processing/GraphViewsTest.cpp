/*
 * Exercises the chart on the Standards page with one standard loaded: automatic and manual axis
 * limits set through the edits and check boxes of its axis group, zooming, saving as an image,
 * printing and copying to the clipboard. The axis controls are reached through the s_Axes group,
 * and the other controls by their object names on the main window. Every message or file dialog
 * must be queued on the dialogs stub before the click that raises it, and verify() then checks
 * that it was shown. Files are written to a temporary folder.
 */
#include "ChartAxisGroups.h"
#include "ExternalReaders.h"
#include "ReadOnlyFolder.h"
#include "TabsRig.h"
#include "TempFolder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QImageReader>

using namespace orvi;

namespace {

// One standard of c = 1 displayed: times 0 to 9.75 minutes, signals 1 to 7.
struct GraphViewsTest : TabsRig {
    void SetUp() override {
        TabsRig::SetUp();
        addStandards({graph("S1.sgf", 1)});
        // Checks that the dialogs expected while loading are settled before any test queues its
        // own.
        dialogs.verify();
        axes = standards->s_Axes;
    }
    // Axis edits take effect only on Return, as their tooltip says, so the tests send that key
    // rather than just setting text.
    static void pressEnter(QLineEdit* edit) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }
    ChartAxis& xAxis() { return standards->s_Graph->bottomAxis(); }

    ChartAxisGroups* axes = nullptr;
    TempFolder out;
};

TEST_F(GraphViewsTest, AutoEditsShowTheChromatogramsLimitsToAHundredth) {
    const QString names[] = {"s_EdXMin", "s_EdXMax", "s_EdYMin", "s_EdYMax"};
    // While a limit is automatic, its edit shows the data's own limit and cannot be typed into.
    const QString expected[] = {"0", "9.75", "1", "7"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = main->findChild<QLineEdit*>(names[i]);
        ASSERT_NE(edit, nullptr) << names[i].toStdString();
        EXPECT_EQ(edit->text(), expected[i]) << names[i].toStdString();
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->toolTip(), "Press Enter to submit changes");
    }
    for (const char* name : {"s_ChkXMin", "s_ChkXMax", "s_ChkYMin", "s_ChkYMax", "a_ChkXMin"})
        EXPECT_TRUE(main->findChild<QCheckBox*>(name)->isChecked()) << name;
}

TEST_F(GraphViewsTest, UntickingAutoKeepsTheRangeUntilAValueIsApplied) {
    // Unticking only frees the edit: the axis keeps 9.75 until a value is entered and applied.
    axes->ChkXMax->click();
    EXPECT_TRUE(axes->EdXMax->isEnabled());
    EXPECT_FALSE(xAxis().automaticMaximum());
    EXPECT_EQ(xAxis().maximum(), 9.75);
    EXPECT_EQ(axes->EdXMax->text(), "9.75");

    axes->EdXMax->setText("6");
    pressEnter(axes->EdXMax);
    EXPECT_EQ(xAxis().maximum(), 6.0);
    EXPECT_EQ(xAxis().minimum(), 0.0);

    // Ticking again gives the end back to the data.
    axes->ChkXMax->click();
    EXPECT_EQ(xAxis().maximum(), 9.75);
    EXPECT_FALSE(axes->EdXMax->isEnabled());
}

TEST_F(GraphViewsTest, AMaximumBelowTheMinimumIsRefusedAndTheEditRestored) {
    axes->ChkXMax->click();
    axes->EdXMax->setText("-5");
    dialogs.expectMessage(MsgKind::Warning, "Maximum must be greater than or equal to the minimum",
                          ModalResult::OK);
    pressEnter(axes->EdXMax);
    dialogs.verify();
    // A refused value puts the axis's current limit back into the edit.
    EXPECT_EQ(axes->EdXMax->text(), "9.75");
    EXPECT_EQ(xAxis().maximum(), 9.75);

    axes->ChkXMin->click();
    axes->EdXMin->setText("12");
    dialogs.expectMessage(MsgKind::Warning, "Minimum must be less than or equal to the maximum",
                          ModalResult::OK);
    pressEnter(axes->EdXMin);
    dialogs.verify();
    EXPECT_EQ(axes->EdXMin->text(), "0");
    EXPECT_EQ(xAxis().minimum(), 0.0);

    axes->EdXMin->setText("abc");
    // Text that is not a number gives an error rather than a warning and leaves the minimum
    // unchanged.
    dialogs.expectMessage(MsgKind::Error, "'abc' is not a valid floating point value",
                          ModalResult::OK);
    pressEnter(axes->EdXMin);
    dialogs.verify();
    EXPECT_EQ(xAxis().minimum(), 0.0);
}

TEST_F(GraphViewsTest, ApplyWithBothLimitsWrongShowsOneBoxWithBothLines) {
    axes->ChkYMin->click();
    axes->ChkYMax->click();
    axes->EdYMax->setText("0");  // below the minimum 1
    axes->EdYMin->setText("50"); // above the maximum 7, which stayed
    // Each failed check adds its own line ending in '\r' to the one message, and neither limit
    // changes.
    dialogs.expectMessage(MsgKind::Warning,
                          "Maximum must be greater than or equal to the minimum\r"
                          "Minimum must be less than or equal to the maximum\r",
                          ModalResult::OK);
    axes->YApply->click();
    dialogs.verify();
    EXPECT_EQ(standards->s_Graph->leftAxis().minimum(), 1.0);
    EXPECT_EQ(standards->s_Graph->leftAxis().maximum(), 7.0);

    // Both right: the maximum first, then the minimum against it.
    axes->EdYMax->setText("20");
    // Checking the minimum 10 first, against the old maximum 7, would refuse it.
    axes->EdYMin->setText("10");
    axes->YApply->click();
    EXPECT_EQ(standards->s_Graph->leftAxis().minimum(), 10.0);
    EXPECT_EQ(standards->s_Graph->leftAxis().maximum(), 20.0);
}

TEST_F(GraphViewsTest, ZoomInNarrowsAroundTheCentreAndZoomOutUndoesAll) {
    axes->TBtnZoomIn->click();
    axes->TBtnZoomIn->click();
    // Each zoom keeps 100/110 of the width around the centre 4.875.
    const double half = 4.875 * (100.0 / 110.0) * (100.0 / 110.0);
    EXPECT_NEAR(xAxis().minimum(), 4.875 - half, 1e-9);
    EXPECT_NEAR(xAxis().maximum(), 4.875 + half, 1e-9);
    // One zoom-out returns the full range at once, not just one step.
    axes->TBtnZoomOut->click();
    EXPECT_EQ(xAxis().minimum(), 0.0);
    EXPECT_EQ(xAxis().maximum(), 9.75);
}

TEST_F(GraphViewsTest, SaveAsImageFollowsTheExtensionAndReportsAnUnwritableFolder) {
    auto* save = main->findChild<QToolButton*>("s_TBtnSaveImage");
    ASSERT_NE(save, nullptr);
    // The upper-case extension checks that the format is picked case-insensitively: the file must
    // be a PNG although bmp is the default.
    const QString png = out.path("plot.PNG");
    dialogs.expectSaveFile(png);
    save->click();
    dialogs.verify();
    const FileDialogOptions& options = dialogs.shown().back().file;
    EXPECT_EQ(options.title, "Save as Image");
    EXPECT_EQ(options.defaultSuffix, "bmp");
    EXPECT_EQ(options.initialDir, main->ProgramFolder());
    EXPECT_TRUE(options.filter.startsWith("Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF"));
    EXPECT_EQ(QImageReader(png).format(), "png");

    dialogs.expectSaveFile(out.path("plot.txt"));
    save->click();
    // An extension outside the filter leaves no file behind.
    EXPECT_FALSE(QFile::exists(out.path("plot.txt")));

    ReadOnlyFolder readOnly;
    if (!readOnly.mounted())
        GTEST_SKIP() << "read-only bind mounts need root";
    const QString blocked = readOnly.path("plot.emf");
    dialogs.expectSaveFile(blocked);
    // The error must name the path that could not be written.
    dialogs.expectMessageContaining(MsgKind::Error, blocked, ModalResult::OK);
    save->click();
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(GraphViewsTest, PrintPreviewAndPrintFromTheContextMenu) {
    auto* menu = main->findChild<QMenu*>("s_GraphPop");
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Copy to Clipboard", "Save as Image", "Print Preview", "Print"}));

    const QString preview = out.path("preview.pdf");
    // The stub sends both preview and print to PDF files, so their text can show the title and the
    // axis title.
    dialogs.expectPrintPreview(preview);
    main->findChild<QAction*>("s_GraphPopPrintPrev")->trigger();
    const QString printed = out.path("printed.pdf");
    dialogs.expectDefaultPrinter(printed);
    main->findChild<QAction*>("s_GraphPopPrint")->trigger();
    dialogs.verify();
    for (const QString& pdf : {preview, printed}) {
        EXPECT_TRUE(pdfText(pdf).contains("Run S1.sgf")) << pdf.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains("Time")) << pdf.toStdString();
    }
}

TEST_F(GraphViewsTest, CopyPutsTheChartOnTheClipboardOnWhite) {
    main->findChild<QToolButton*>("s_TBtnCopy")->click();
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), standards->s_Graph->size());
    // A corner pixel stays white, as the chart is drawn onto a white background.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
}

} // namespace
