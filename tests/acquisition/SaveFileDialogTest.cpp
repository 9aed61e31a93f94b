#include "TDlgSaveFile.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

// The edit starts with a single blank and keeps a rejected name; when the dialog comes up that
// text is selected, so that the name the operator types replaces it instead of being added to
// it (" run1.sgf").
TEST(SaveFileDialog, shown_selectsWhatTheEditHolds) {
    const struct {
        const char* name;
        QString before;
    } cases[] = {{"first showing", " "}, {"shown again after a rejected name", "a,b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDlgSaveFile dialog;
        dialog.Edit1->setText(c.before);
        // On a desktop the edit gets the focus by the window's activation, which selects
        // nothing by itself.
        dialog.Edit1->setFocus(Qt::ActiveWindowFocusReason);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
        EXPECT_EQ(dialog.Edit1->selectedText(), c.before);
    }
}
