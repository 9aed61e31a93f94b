/*
 * Checks the fixed content of the autosampler control dialog: its title, the fifteen texts the
 * driver uses in its messages, and the controls found by object name with their captions, ranges
 * and starting values. It also checks the behaviour of the on/off button and the wait display.
 * Controls are found by object name, so renaming a control breaks these tests.
 */
#include "TASamplerControlDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TEST(ControlDialog, holdsTheFifteenDriverTexts) {
    TASamplerControlDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "AutoSampler Control");
    const QStringList texts = dialog.Messages();
    // ASSERT stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(texts.size(), 15);
    EXPECT_EQ(texts[0], "Autosampler Error:");
    EXPECT_EQ(texts[7], "Not present");
    EXPECT_EQ(texts[9], "Dilutor");
    EXPECT_EQ(texts[11], "Shared COM port: Cannot be closed");
    EXPECT_EQ(texts[14], "Relay Failure");
}

TEST(ControlDialog, controlsCarryTheirCaptionsRangesAndDefaults) {
    TASamplerControlDlg dialog;
    const std::pair<const char*, const char*> captions[] = {
        {"btnInitialise", "&Initialise"},
        {"btnWash", "Go To &Wash"},
        {"btnProbeDown", "Probe &Down"},
        {"btnProbeUp", "Probe &Up"},
        {"btnGoToPos", "Go To &Pos"},
        {"btnReset", "&Reset"},
        {"btnPrime", "Pri&me Dilutor"},
        {"btnAspirate", "&Aspirate"},
        {"btnAspirateDiluent", "Aspirate &Diluent"},
        {"btnDispense", "Di&spense"},
        {"btnDilute", "Di&lute"},
        {"btnResetTray", "Reset Tray"},
        {"btnSet", "&Set"}};
    // The "&" marks the keyboard shortcut letter; text() returns the caption with the ampersand as
    // written.
    for (const auto& [name, caption] : captions) {
        auto* b = dialog.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), caption);
    }
    auto* sample = dialog.findChild<QDoubleSpinBox*>("speSampleVolume");
    ASSERT_NE(sample, nullptr);
    EXPECT_DOUBLE_EQ(sample->value(), 1.0);
    EXPECT_DOUBLE_EQ(sample->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(sample->maximum(), 10.0);
    // Each tuple is object name, minimum, maximum and starting value; spePosition starts fixed at
    // 1 to 1.
    const std::tuple<const char*, int, int, int> spins[] = {
        {"speTotalVolume", 5, 100, 10}, {"speFlushVolume", 1, 5, 1},  {"speSpeedA", 1, 1000, 50},
        {"speSpeedD", 1, 1000, 50},     {"speSampleDelay", 1, 60, 1}, {"spePosition", 1, 1, 1}};
    for (const auto& [name, low, high, value] : spins) {
        auto* s = dialog.findChild<QSpinBox*>(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->minimum(), low) << name;
        EXPECT_EQ(s->maximum(), high) << name;
        EXPECT_EQ(s->value(), value) << name;
    }
    auto* onOff = dialog.findChild<QPushButton*>("swOnOff");
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->text(), "ON");
    // Each click toggles the caption between ON and OFF.
    onOff->click();
    EXPECT_EQ(onOff->text(), "OFF");
    onOff->click();
    EXPECT_EQ(onOff->text(), "ON");
    auto* wait = dialog.findChild<QLineEdit*>("ebxWait");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isReadOnly());
    // The tick count is shown as plain text in the read-only box; 2340 is the count the pump test
    // computes.
    dialog.ShowDilutorWait(2340);
    EXPECT_EQ(wait->text(), "2340");
    ASSERT_NE(dialog.findChild<QCheckBox*>("cbxRinsePumpOff"), nullptr);
    EXPECT_EQ(dialog.findChild<QCheckBox*>("cbxRinsePumpOff")->text(),
              "Turn the rinse pump off at end of analysis");
}

} // namespace
