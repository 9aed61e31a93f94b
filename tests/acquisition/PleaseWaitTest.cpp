#include "TDlgPleaseWait.h"

#include <QMainWindow>
#include <QPointer>
#include <gtest/gtest.h>

// The apply dialog is freed when the boost current is acknowledged, which can happen while a
// message box is open; a box that took the dialog as its parent must outlive it.
TEST(PleaseWait, freeingItKeepsAWindowThatWasOpenedOverIt) {
    QMainWindow owner;
    owner.show();
    auto* wait = new TDlgPleaseWait(&owner);
    wait->show();
    EXPECT_TRUE(wait->testAttribute(Qt::WA_ShowWithoutActivating));

    QPointer<QDialog> box = new QDialog(wait);
    box->show();
    delete wait;
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_TRUE(box->isVisible());
    delete box.data();
}
