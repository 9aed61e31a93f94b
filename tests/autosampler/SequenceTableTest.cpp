/*
 * Tests the sequence-table helpers that the window uses, without any widgets: table validation,
 * the check on the row above an edit, the copy buffer, run file naming and the search for the next
 * included row. Each helper reads cells through a CellText callback that takes the column and then
 * the row. The local Table struct supplies that callback from a hash, so each case is just a few
 * filled rows on an otherwise empty grid.
 */
#include "SequenceTable.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace orvi::autosampler;

namespace {

// A sequence written as rows of columns 2..9 (Include, File Name, Position, Method, Runs,
// Ignore Warning, Relay File, Type); row 0 is the header.
struct Table {
    // Cells are keyed by (column, row). A cell that was never set reads as an empty string through
    // QHash::value.
    QHash<QPair<int, int>, QString> cells;
    // This is passed to the helpers as the grid's row count, so rows 1 to 9 are the data rows a
    // search can reach.
    int rows = 10;

    // Fills the columns from colInclude onward in order, so a shorter list leaves the remaining
    // columns empty; returning *this lets a case chain several rows.
    Table& row(int r, const QStringList& columns2to9) {
        for (int i = 0; i < columns2to9.size(); ++i)
            cells[{colInclude + i, r}] = columns2to9[i];
        return *this;
    }
    CellText reader() const {
        // The lambda captures this, so the Table must outlive the reader; each use here calls the
        // reader while its Table is still alive.
        return [this](int col, int row) { return cells.value({col, row}); };
    }
};

// Every column is filled, so a case varies only the position or the Include text.
const QStringList full(const char* position, const char* include = "Yes") {
    return {include, "S1", position, "As.smf", "1", "No", "default.rly", "Sample"};
}

TEST(TableIsValid, walksDownToTheFirstEmptyRowAndChecksIncludedRowsBelowIt) {
    struct Case {
        const char* name;
        Table table;
        int totalPositions;
        bool valid;
        QList<int> passed;
        QList<int> invalid;
    };
    const Case cases[] = {
        {"empty row 1: invalid without naming a row", Table{}, 153, false, {}, {}},
        {"blanks count as empty",
         Table{}.row(1, {" ", "  ", "", "", "", "", ""}),
         153,
         false,
         {},
         {}},
        {"rows 1 to 3 filled, row 4 empty",
         Table{}.row(1, full("1")).row(2, full("2")).row(3, full("153")),
         153,
         true,
         {1, 2, 3},
         {}},
        {"position 0 passes", Table{}.row(1, full("0")), 153, true, {1}, {}},
        {"one past the last position", Table{}.row(1, full("154")), 153, false, {}, {1}},
        {"empty, text and negative positions, each named",
         Table{}.row(1, full("")).row(2, full("x")).row(3, full("-1")).row(4, full("5")),
         153,
         false,
         {4},
         {1, 2, 3}},
        {"no racks: every position fails", Table{}.row(1, full("1")), 0, false, {}, {1}},
        {"an excluded row above the empty row is checked all the same",
         Table{}.row(1, full("999", "No")),
         153,
         false,
         {},
         {1}},
        {"an included row below an empty row is checked",
         Table{}.row(1, full("1")).row(3, full("999")),
         153,
         false,
         {1},
         {3}},
        {"an excluded row below an empty row is not",
         Table{}.row(1, full("1")).row(3, full("999", "No")),
         153,
         true,
         {1},
         {}},
    };
    // The walk stops at the first row whose columns are all empty or blank. Rows above it are
    // checked whatever their Include says, and rows below it only when included. A position passes
    // from 0 to totalPositions, so 154 fails against 153, and every position fails against zero
    // racks.
    for (const Case& c : cases) {
        const TableCheck check = checkTable(c.table.reader(), c.table.rows, c.totalPositions);
        EXPECT_EQ(check.valid, c.valid) << c.name;
        EXPECT_EQ(check.passedRows, c.passed) << c.name;
        EXPECT_EQ(check.invalidRows, c.invalid) << c.name;
    }
    EXPECT_EQ(invalidPositionMessage(12), "Auto Sampler Position on row 12 is invalid");
}

TEST(RowAboveIsComplete, needsTheRunColumnsAndTheTypeWhenCapturing) {
    struct Case {
        const char* name;
        QStringList above; // columns 2..9 of row 4
        bool capture;
        bool complete;
    };
    const Case cases[] = {
        {"all there", full("3"), false, true},
        {"no method", {"Yes", "S1", "3", "", "1", "", "", ""}, false, false},
        {"method of blanks", {"Yes", "S1", "3", "  ", "1", "", "", ""}, false, false},
        {"no include", {"", "S1", "3", "As.smf", "1", "", "", ""}, false, false},
        {"no runs", {"Yes", "S1", "3", "As.smf", "", "", "", ""}, false, false},
        {"warning and relay file are not needed",
         {"Yes", "S1", "3", "As.smf", "1", "", "", ""},
         false,
         true},
        {"type needed when capturing", {"Yes", "S1", "3", "As.smf", "1", "", "", ""}, true, false},
        {"type given when capturing", full("3"), true, true},
    };
    for (const Case& c : cases) {
        const Table t = Table{}.row(4, c.above);
        // Row 5 is the row being edited, so the check reads row 4. The cases show that Include,
        // Method and Runs are needed, that blanks count as missing, and that Type is needed only
        // when capturing.
        EXPECT_EQ(rowAboveIsComplete(t.reader(), 5, c.capture), c.complete) << c.name;
    }
    EXPECT_TRUE(rowAboveIsComplete(Table{}.reader(), 1, true)) << "row 1 has no row above";
}

TEST(CopyBuffer, cutsEachColumnToItsLength) {
    const QString relay25 = "relay-file-name-25-chars.";
    ASSERT_EQ(relay25.size(), 25);
    // There are nine inputs, one per copied column from Include to Sample Information. Each is cut
    // to its column's length: three characters for Include, position and runs, 150 for file name
    // and method, 20 for the relay file, 10 for the type and 127 for the sample information. The
    // Ignore Warning "Yes" is short enough to pass whole.
    const QStringList copied =
        copyBufferOf({"Yes!", QString(160, 'f'), "1234", QString(151, 'm'), "1000", "Yes", relay25,
                      "Standard-x-y", QString(130, 'i')});
    const QStringList expected{"Yes", QString(150, 'f'), "123",        QString(150, 'm'), "100",
                               "Yes", relay25.left(20),  "Standard-x", QString(127, 'i')};
    EXPECT_EQ(copied, expected);
    // An empty buffer still gives nine entries, one blank per column.
    EXPECT_EQ(copyBufferOf({}), QStringList(9, QString())) << "nothing copied pastes blanks";
}

TEST(RunFileName, oneRunKeepsTheNameMoreRunsAreNumberedFrom01) {
    const struct {
        int runs;
        int run;
        const char* name;
    } cases[] = {
        {0, 1, "S1"},      {1, 1, "S1"},       {2, 1, "S1_01"},     {3, 3, "S1_03"},
        {12, 9, "S1_09"},  {12, 10, "S1_10"},  {12, 12, "S1_12"},   {256, 100, "S1_100"},
        {256, 256, "S1_256"},
    };
    // With zero or one run the name is kept. With more runs the run number is appended, padded to
    // two digits, so run 9 of 12 is S1_09 and run 100 of 256 keeps its three digits.
    for (const auto& c : cases)
        EXPECT_EQ(runFileName("S1", c.runs, c.run), c.name) << c.runs << " runs, run " << c.run;
}

TEST(NextIncludedRow, takesOnlyAnExactYesFromTheGivenRowDown) {
    const Table t = Table{}
                        .row(1, full("1"))
                        .row(2, full("2", "No"))
                        .row(3, full("3", ""))
                        .row(4, full("4", " Yes"))
                        .row(5, full("5", "yes"))
                        .row(7, full("7"));
    // Only the exact text Yes counts. The search includes the given row itself, and 0 means that
    // no included row was found.
    EXPECT_EQ(nextIncludedRow(t.reader(), 1, t.rows), 1);
    EXPECT_EQ(nextIncludedRow(t.reader(), 2, t.rows), 7) << "No, empty, blanks and case skip";
    EXPECT_EQ(nextIncludedRow(t.reader(), 8, t.rows), 0);
    EXPECT_EQ(nextIncludedRow(t.reader(), 7, 7), 0) << "the last grid row is rows - 1";
}

} // namespace
