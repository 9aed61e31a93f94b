/*
 * Drives a shown StringGrid with synthetic key events and checks its editing rules and callbacks.
 * The fixture opens editors through editCell, finds the visible editor among the viewport's
 * children, types one character at a time and commits with Enter. Closed editors are deleted
 * later, so each case flushes them before opening the next. The cases cover which cells may be
 * edited, what the number editors let through in each locale, the order of change and done
 * callbacks, drop-down lists, tick boxes, and painting of shaded and heading cells.
 */
#include "StringGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

class StringGridTest : public ::testing::Test {
protected:
    // The grid is shown and events are processed so editors get real geometry and the painting
    // test has something to grab.
    void SetUp() override {
        grid.setColumnCount(12);
        grid.setRowCount(4);
        grid.resize(900, 200);
        grid.show();
        QApplication::processEvents();
    }
    // Tests change the default locale to check the number editors, so it is put back to C after
    // each one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Only a visible editor counts, which skips editors that are closed but not yet deleted; the
    // result is nullptr when no editor of that type is open.
    template <typename Editor> Editor* openEditor() {
        for (Editor* editor : grid.viewport()->findChildren<Editor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Editors closed by the grid are deleted on the next turn of the event loop.
    void flushClosedEditors() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The event is sent at once, not posted, and text is what an editor would insert for the key.
    static void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // Enter commits on the next turn of the event loop.
    static void commit(QWidget* editor) {
        key(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Each character is its own key press with no key code, so the editor's input rules judge
    // every character as it comes.
    static void type(QWidget* target, const QString& text) {
        for (QChar c : text)
            key(target, Qt::Key_unknown, QString(c));
    }

    StringGrid grid;
};

TEST_F(StringGridTest, EditingNeedsAMovableCellTheOwnerAllows) {
    struct Case {
        const char* name;
        int col, row;
        bool gridEditable;
        bool expected;
    };
    // Row 0 and column 0 are the fixed headings, and the owner's callback allows column 2 only, so
    // only the third case may open an editor.
    const Case cases[] = {
        {"fixed heading row", 2, 0, true, false},
        {"fixed first column", 0, 2, true, false},
        {"cell the owner allows", 2, 1, true, true},
        {"cell the owner refuses", 3, 1, true, false},
        {"allowed cell while the grid is not editable", 2, 1, false, false},
    };
    // Counting calls shows the owner's callback is consulted at least once.
    int asked = 0;
    grid.OnCanEditCell = [&](int col, int) {
        ++asked;
        return col == 2;
    };
    for (const Case& c : cases) {
        grid.setEditable(c.gridEditable);
        EXPECT_EQ(grid.editCell(c.col, c.row), c.expected) << c.name;
        EXPECT_EQ(grid.editing(), c.expected) << c.name;
        // Escape cancels any editor that opened, so the next case starts with none.
        if (QLineEdit* editor = openEditor<QLineEdit>())
            key(editor, Qt::Key_Escape);
        flushClosedEditors();
    }
    EXPECT_GT(asked, 0);
}

TEST_F(StringGridTest, NumberEditorsKeepOnlyWhatTheirKindAllows) {
    struct Case {
        const char* name;
        CellEditor editor;
        QLocale locale;
        QString typed;
        QString expected;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    // Characters the editor refuses are simply dropped, so a refused sign, letter or wrong
    // separator disappears and the digits around it join, as "1.5" becoming "15".
    const Case cases[] = {
        {"whole number drops letters", CellEditor::Integer, QLocale::c(), "4a2", "42"},
        {"whole number takes no sign", CellEditor::Integer, QLocale::c(), "-7", "7"},
        {"whole number takes no decimals", CellEditor::Integer, QLocale::c(), "1.5", "15"},
        {"decimal point in C locale", CellEditor::Float, QLocale::c(), "1.5", "1.5"},
        {"comma is not a decimal in C locale", CellEditor::Float, QLocale::c(), "1,5", "15"},
        {"decimal comma in German", CellEditor::Float, german, "1,5", "1,5"},
        {"point is not a decimal in German", CellEditor::Float, german, "1.5", "15"},
        {"plain text takes anything", CellEditor::Text, QLocale::c(), "As III", "As III"},
    };
    for (const Case& c : cases) {
        // The locale is set before the editor opens for the case, which decides whether point or
        // comma is the Float editor's decimal separator.
        QLocale::setDefault(c.locale);
        grid.setColumnEditor(3, c.editor);
        grid.setCell(3, 1, QString());
        ASSERT_TRUE(grid.editCell(3, 1)) << c.name;
        QLineEdit* editor = openEditor<QLineEdit>();
        ASSERT_NE(editor, nullptr) << c.name;
        editor->clear();
        type(editor, c.typed);
        commit(editor);
        EXPECT_EQ(grid.cell(3, 1), c.expected) << c.name;
        flushClosedEditors();
    }
}

TEST_F(StringGridTest, TextEditReportsEveryChangeAndThenTheEnd) {
    std::vector<QString> changes;
    std::vector<QString> doneWith;
    grid.OnEditChange = [&](int col, int row, const QString& text) {
        EXPECT_EQ(col, 2);
        EXPECT_EQ(row, 1);
        changes.push_back(text);
    };
    grid.OnEditingDone = [&](int col, int row) { doneWith.push_back(grid.cell(col, row)); };
    grid.setCell(2, 1, "0");
    ASSERT_TRUE(grid.editCell(2, 1));
    QLineEdit* editor = openEditor<QLineEdit>();
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes "D" replace the old "0", so the first change reported is "D" and
    // not "0D".
    editor->selectAll();
    type(editor, "DMA");
    commit(editor);
    // One change per character typed, then a single done call that already sees the committed
    // text.
    EXPECT_EQ(changes, (std::vector<QString>{"D", "DM", "DMA"}));
    EXPECT_EQ(doneWith, std::vector<QString>{"DMA"});
}

TEST_F(StringGridTest, DropDownChoiceFillsTheCellBeforeTheOwnerSeesIt) {
    // Three fixed choices plus the one OnGetEditorItems adds make four, so index 3 is "AsIII".
    grid.setColumnEditor(11, CellEditor::ComboList, {"Average", "Start Point", "Finish Point"});
    int listsAsked = 0;
    grid.OnGetEditorItems = [&](int, int, QStringList& items) {
        ++listsAsked;
        items << "AsIII";
    };
    std::vector<std::tuple<int, int, int, QString, QString>> changes;
    bool doneAfterChange = false;
    grid.OnComboChange = [&](int col, int row, int index, const QString& text) {
        // The cell value is recorded inside the callback to prove the grid wrote the choice into
        // the cell before calling it.
        changes.emplace_back(col, row, index, text, grid.cell(col, row));
        // The owner overwrites the cell here; the check below that the cell reads "Average" shows
        // the grid does not write the choice again afterwards.
        grid.setCell(col, row, "Average"); // as when a species picks its own name
    };
    grid.OnEditingDone = [&](int, int) { doneAfterChange = !changes.empty(); };

    ASSERT_TRUE(grid.editCell(11, 1));
    QComboBox* combo = openEditor<QComboBox>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 4);
    combo->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it to act as the user.
    emit combo->activated(3);

    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_tuple(11, 1, 3, QString("AsIII"), QString("AsIII")));
    EXPECT_EQ(grid.cell(11, 1), "Average");
    EXPECT_TRUE(doneAfterChange);
    EXPECT_FALSE(grid.editing());

    flushClosedEditors();
    ASSERT_TRUE(grid.editCell(11, 2));
    EXPECT_EQ(listsAsked, 2); // the list is built anew each time the editor opens
}

TEST_F(StringGridTest, TickBoxesToggleByTheUserEvenWhereEditingIsRefused) {
    // Editing is refused everywhere, yet tick boxes must still toggle by the user.
    grid.OnCanEditCell = [](int, int) { return false; };
    std::vector<std::tuple<int, int, bool>> clicks;
    grid.OnCheckBoxClick = [&](int col, int row, bool state) {
        clicks.emplace_back(col, row, state);
    };
    grid.addCheckBox(1, 2, true);
    // The program already turned the box on, so the first space below turns it off.
    grid.setChecked(1, 2, true); // set by the program: not reported
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(grid.editCell(1, 2)); // no text editor over a tick box

    // A space on the current cell toggles its tick box and reports each change with the new state.
    grid.setCurrentCell(2, 1);
    key(&grid, Qt::Key_Space, " ");
    EXPECT_FALSE(grid.isChecked(1, 2));
    key(&grid, Qt::Key_Space, " ");
    EXPECT_TRUE(grid.isChecked(1, 2));
    EXPECT_EQ(clicks, (std::vector<std::tuple<int, int, bool>>{{1, 2, false}, {1, 2, true}}));
    EXPECT_FALSE(grid.hasCheckBox(1, 1));
}

TEST_F(StringGridTest, HeadingsAndShadedCellsArePainted) {
    grid.setColumnWidth(1, 100);
    // The shaded cell runs from white at its left edge to blue at its right; pixels 2 px in from
    // each edge are sampled.
    grid.setCellShade(1, 1, Qt::white, QColor(0, 0, 255));
    // With no current cell or selection, no highlight covers the colours being sampled.
    grid.setCurrentCell(-1, -1);
    grid.clearSelection();
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    const QRect shaded = grid.visualRect(grid.model()->index(1, 1));
    const QColor left = image.pixelColor(shaded.left() + 2, shaded.center().y());
    const QColor right = image.pixelColor(shaded.right() - 2, shaded.center().y());
    EXPECT_GT(left.red(), 230) << "white end of the gradient";
    EXPECT_LT(right.red(), 25) << "blue end of the gradient";
    EXPECT_GT(right.blue(), 230);

    // Row 0 is a fixed heading, so it is painted in the palette's button colour.
    const QRect heading = grid.visualRect(grid.model()->index(0, 3));
    EXPECT_EQ(image.pixelColor(heading.center()), grid.palette().button().color());
}

} // namespace
