/*
 * Checks that resultButtonRow builds a layout with one push button per entry in the order given,
 * each with its object name and caption, and that clicking any button closes the dialog with that
 * entry's ModalResult.
 */
#include "ResultButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvi;

TEST(ResultButtons, rowKeepsTheOrderAndEachButtonEndsTheDialogWithItsOwnResult) {
    struct Case {
        const char* button;
        ModalResult expected;
    };
    // Each case uses a fresh dialog because a click closes it. "btnSetup" maps to Yes, which shows
    // the result comes from the entry and not from the button's name or caption.
    for (const Case& c : {Case{"btnRetry", ModalResult::Retry}, Case{"btnSetup", ModalResult::Yes},
                          Case{"btnCancel", ModalResult::Cancel}}) {
        SCOPED_TRACE(c.button);
        QDialog dialog;
        auto* row = resultButtonRow(dialog, {{"btnRetry", "Retry", ModalResult::Retry},
                                             {"btnSetup", "Instrument Setup", ModalResult::Yes},
                                             {"btnCancel", "Cancel", ModalResult::Cancel}});
        (new QVBoxLayout(&dialog))->addLayout(row);
        ASSERT_EQ(row->count(), 3);
        EXPECT_EQ(row->itemAt(0)->widget()->objectName(), "btnRetry");
        EXPECT_EQ(static_cast<QPushButton*>(row->itemAt(1)->widget())->text(), "Instrument Setup");
        EXPECT_EQ(row->itemAt(2)->widget()->objectName(), "btnCancel");

        // open() shows the dialog without blocking, unlike exec(), so the test can click a button
        // and check the result at once.
        dialog.open();
        auto* button = dialog.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_FALSE(dialog.isVisible());
        // QDialog::result() is an int, so the expected ModalResult is cast to compare.
        EXPECT_EQ(dialog.result(), static_cast<int>(c.expected));
    }
}
