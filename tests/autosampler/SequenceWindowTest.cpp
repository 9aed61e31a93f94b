/*
 * Drives the main sequence window through FormRig, which builds a TForm1 with its grid, a scratch
 * folder, scripted message dialogs and an autosampler simulator. The tests cover the initial
 * layout, the file lists behind the method and relay-file editors, and which rows may be edited.
 * They also cover the table check with its messages and status images, row copy, paste, insert and
 * delete, and the checks CanStart makes before a run. Grid cells are addressed as cell(column,
 * row), while setCurrentCell takes the row first.
 */
#include "FormRig.h"
#include "GridCellStream.h"
#include "SequenceTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace orvi::autosampler;

namespace {

// A complete row for columns 2 to 9, with position 3 and two runs; rows filled with it pass both
// the table check and the row-above check.
const QStringList kRow{"Yes", "S1", "3", "Arsenic.smf", "2", "No", "", "Sample"};

TEST(SequenceWindow, startsWithItsCaptionToolbarGridAndStatusBar) {
    FormRig rig;
    TForm1& form = rig.create();
    EXPECT_EQ(form.windowTitle(), "AutoORVI");
    EXPECT_EQ(form.size(), QSize(945, 372));
    QStringList hints;
    // Only direct children whose names start with btn are collected, so other tool buttons do not
    // shift the expected order of hints.
    for (QToolButton* b : form.ToolBar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->objectName().startsWith("btn"))
            hints << b->toolTip();
    }
    EXPECT_EQ(hints.mid(0, 14),
              (QStringList{"Auto Sampler Settings", "Open Sequence", "New Sequence",
                           "Save Sequence As..", "Start ", "Stop Sequence", "Run a single Row",
                           "Start From Row...", "Print Sequence", "Exit", "Copy Active Row",
                           "Paste copied Row", "Insert New row", "Delete Active Row"}));
    // The print button exists but is hidden.
    EXPECT_FALSE(form.btnPrint->isVisible());
    EXPECT_EQ(form.cbxCapture->text(), "Capture Result for ORVI Calc");
    EXPECT_TRUE(form.ebxProject->isReadOnly());
    EXPECT_EQ(form.lbxLog->width(), 223);
    EXPECT_EQ(form.pnlCaption->text(), "Status");
    EXPECT_EQ(form.pnlStatus->width(), 550);

    orvi::StringGrid& grid = rig.grid();
    EXPECT_EQ(grid.columnCount(), 11);
    EXPECT_EQ(grid.rowCount(), 100);
    // Row 0 holds the headers from sequenceHeaders, and column 0 numbers the rows from 1, so the
    // last of the 100 grid rows reads 99.
    for (int col = 0; col < 11; ++col)
        EXPECT_EQ(grid.cell(col, 0), sequenceHeaders()[col]);
    EXPECT_EQ(grid.cell(1, 0), "Status");
    EXPECT_EQ(grid.cell(10, 0), "Sample Information");
    EXPECT_EQ(grid.cell(0, 1), "1");
    EXPECT_EQ(grid.cell(0, 99), "99");
    const int widths[] = {50, 50, 50, 105, 52, 125, 37, 97, 84, 79};
    // Ten widths are checked, for columns 0 to 9; the last column's width is not checked.
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(grid.columnWidth(col), widths[col]) << col;
    EXPECT_EQ(grid.rowHeight(5), 20);
    EXPECT_EQ(form.currentGridRow(), 1);
    // The example sequences written outside the window start from the same grid.
    EXPECT_EQ(grid.contents().cells, newSequenceGrid().cells);
    // Single-shot, so each start of this timer fires it once.
    EXPECT_TRUE(form.InitialiseTimer.isSingleShot());
}

// The lists of methods and relay files are read each time their editor opens.
TEST(SequenceWindow, fileListsAreReadWhenTheEditorOpens) {
    FormRig rig;
    rig.create();
    orvi::StringGrid& grid = rig.grid();
    // Opens the editor on row 1 of the given column, reads its combo items and then deletes the
    // combo, so the next call's findChild finds the new editor rather than the old one.
    const auto items = [&](int col) {
        EXPECT_TRUE(grid.editCell(col, 1));
        QStringList texts;
        if (auto* combo = grid.findChild<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            delete combo;
        }
        return texts;
    };
    // The list starts with an empty entry and is sorted by name.
    EXPECT_EQ(items(colMethod), (QStringList{"", "Arsenic.smf", "Selenium.smf"}));
    rig.folder.put("Methods/Mercury.smf", "[Method]\r\n");
    // A method added to the folder after the first opening appears on the next opening, in its
    // sorted place.
    EXPECT_EQ(items(colMethod), (QStringList{"", "Arsenic.smf", "Mercury.smf", "Selenium.smf"}));
    EXPECT_EQ(items(colRelayFile), (QStringList{"", "default.rly", "wash.rly"}));
}

TEST(SequenceWindow, rowsAreEditedOnlyBelowACompleteRowWhichGetsTheDefaultRelayFile) {
    FormRig rig;
    TForm1& form = rig.create();
    form.DefaultRelayFile = "default.rly";
    for (int row = 1; row <= 3; ++row)
        rig.fillRow(row, kRow);
    // Row 4 lacks a method, so row 5 below it may not be edited.
    rig.fillRow(4, {"Yes", "S4", "4", "", "1"}); // no method
    orvi::StringGrid& grid = rig.grid();
    EXPECT_FALSE(grid.editCell(colFileName, 5));
    // The refused edit leaves row 4's relay file empty.
    EXPECT_EQ(grid.cell(colRelayFile, 4), "");
    grid.setCell(colMethod, 4, "Selenium.smf");
    // Once row 4 is complete, opening row 5 succeeds and fills row 4's empty relay file with
    // DefaultRelayFile.
    EXPECT_TRUE(grid.editCell(colFileName, 5));
    EXPECT_EQ(grid.cell(colRelayFile, 4), "default.rly");
    EXPECT_TRUE(grid.editCell(colInclude, 1)) << "row 1 is always open";
    EXPECT_FALSE(grid.editCell(colStatus, 2)) << "the status column is fixed";
}

TEST(SequenceWindow, tableCheckNamesEveryBadRowOnceAndMarksTheGoodOnes) {
    FormRig rig;
    TForm1& form = rig.create();
    form.TotalPositions = 153;
    // A table with no rows fails the check, and because no message is scripted for it, none may be
    // shown.
    EXPECT_FALSE(form.TableIsValid()) << "an empty table, without a message";
    rig.fillRow(1, kRow);
    // Position 154 is above TotalPositions 153.
    rig.fillRow(2, {"Yes", "S2", "154", "Arsenic.smf", "1"});
    rig.fillRow(3, {"Yes", "S3", "0", "Arsenic.smf", "1"});
    // Row 4 is excluded but lies above the first empty row, so its empty position is still
    // checked.
    rig.fillRow(4, {"No", "S4", "", "Arsenic.smf", "1"});
    // There is one error message per bad row, for rows 2 and 4, each with only an OK button.
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "Auto Sampler Position on row 2 is invalid",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "Auto Sampler Position on row 4 is invalid",
                              orvi::ModalResult::OK, orvi::mbOK);
    EXPECT_FALSE(form.TableIsValid());
    // Rows that pass get kImageFinished, while the failed row 2 keeps no image (-1).
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageFinished);
    EXPECT_EQ(rig.grid().cellImage(colStatus, 2), -1);
    EXPECT_EQ(rig.grid().cellImage(colStatus, 3), kImageFinished);
}

TEST(SequenceWindow, copyPasteInsertAndDelete) {
    FormRig rig;
    TForm1& form = rig.create();
    orvi::StringGrid& grid = rig.grid();
    rig.fillRow(
        1, {"Yes", "S1", "3", "Arsenic.smf", "2", "No", "relay-file-name-25-chars.", "Sample"});
    grid.setCell(colSampleInformation, 1, "river water");
    form.SetRowStatus(1, kImageFinished);
    grid.setCurrentCell(1, colFileName);
    // Copies row 1 into the buffer; the paste then writes it over row 3.
    form.btnCopyRowClick();
    grid.setCurrentCell(3, colFileName);
    form.btnPasteRowClick();
    // The relay file arrives cut to its first 20 characters.
    EXPECT_EQ(grid.cell(colRelayFile, 3), "relay-file-name-25-c");
    EXPECT_EQ(grid.cell(colFileName, 3), "S1");
    EXPECT_EQ(grid.cell(colSampleInformation, 3), "river water");
    EXPECT_EQ(grid.cellImage(colStatus, 3), -1) << "the status is not copied";

    grid.setCurrentCell(2, colFileName);
    // Inserts a blank row at row 2, which moves the pasted row from 3 to 4 and grows the grid to
    // 101 rows; column 0 is renumbered so that each row shows its own number.
    form.btnInsertRowClick();
    EXPECT_EQ(grid.rowCount(), 101);
    EXPECT_EQ(grid.cell(colFileName, 2), "");
    EXPECT_EQ(grid.cell(colFileName, 4), "S1");
    for (int row = 1; row <= 100; ++row)
        ASSERT_EQ(grid.cell(colNumber, row), QString::number(row));

    grid.setCurrentCell(1, colFileName);
    // Deleting row 1 moves S1 from row 4 to row 3 and brings the count back to 100, while the
    // header row stays.
    form.btnDeleteRowClick();
    EXPECT_EQ(grid.rowCount(), 100);
    EXPECT_EQ(grid.cell(colFileName, 3), "S1");
    EXPECT_EQ(grid.cell(colNumber, 99), "99");
    EXPECT_EQ(grid.cell(colInclude, 0), "Include") << "the header stays";
}

// A run may not start while the autosampler has reported a failure, even though the start-up
// counted it as initialised.
TEST(SequenceWindow, startIsRefusedAfterAnAutosamplerFailure) {
    FormRig rig;
    rig.writeConfig(FormRig::config());
    // The simulator stays silent for two position_read commands, so the first initialisation
    // reports an error.
    rig.sim->staySilentFor("position_read", 2);
    TForm1& form = rig.create();
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Initialising",
                              orvi::ModalResult::OK);
    form.InitialiseSampler();
    // Both flags are set: the start-up counts the sampler as initialised but records the failure.
    EXPECT_TRUE(form.SamplerReady);
    EXPECT_TRUE(form.SamplerFailed);
    EXPECT_EQ(form.statusText(), "Auto sampler Error");
    rig.fillRow(1, kRow);
    // The failure alone refuses the start, even though row 1 is valid.
    EXPECT_FALSE(form.CanStart(1));
    EXPECT_EQ(form.statusText(), "Auto sampler not configured properly. Please ensure that the "
                                 "auto sampler is working before running tests");

    // Accepted settings initialise a failed autosampler again; then the start may go on.
    form.InitialiseSampler();
    EXPECT_TRUE(form.SamplerReady);
    EXPECT_FALSE(form.SamplerFailed);
    EXPECT_TRUE(form.CanStart(1));
    // A successful CanStart has also run the table check, which marks row 1 as finished.
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageFinished);
}

TEST(SequenceWindow, startIsRefusedForABadTableAndAnIncompleteRowAbove) {
    FormRig rig;
    rig.writeConfig(FormRig::config());
    TForm1& form = rig.create();
    form.InitialiseSampler();
    ASSERT_TRUE(form.SamplerReady);
    // With the sampler ready, the empty table is the reason given.
    EXPECT_FALSE(form.CanStart(1));
    EXPECT_EQ(form.statusText(), "Sequence Table has insufficient or incorrect entries");
    rig.fillRow(1, kRow);
    rig.fillRow(2, {"Yes", "S2", "4", "", "1"});
    // Starting at row 3 needs row 2 to be complete, and row 2 lacks a method.
    EXPECT_FALSE(form.CanStart(3));
    EXPECT_EQ(form.statusText(), "Row 3 has insufficient or an incorrect entry");
    // Starting at row 2 needs only row 1, which is complete.
    EXPECT_TRUE(form.CanStart(2));
}

} // namespace
