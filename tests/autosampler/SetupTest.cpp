/*
 * Tests the autosampler settings: the "_config.ini" file in the rig folder, the TfrmSetup dialog
 * that edits it, and how ReadSettings and InitialiseSampler pass its values to the ASampler1
 * driver and the sequence table. ModalScript answers each dialog as it opens. Every scripted
 * message must match in kind, text and result. The pure functions parseSamplerSettings and
 * needsConfiguration are checked last, on plain line lists.
 */
#include "CustomUtils.h"
#include "FormRig.h"
#include "SamplerSettings.h"
#include "TfrmSetup.h"

#include <QComboBox>
#include <QSpinBox>

using namespace orvi::autosampler;

namespace {

// Reads a file as a list of lines, so the written config can be compared key by key.
QStringList linesOf(const QString& path) {
    return Utils().ReadLines(path);
}

// A first start without "_config.ini": the message, the set-up dialog, and OK writes every key
// and starts the initialisation.
TEST(Setup, firstStartWithoutSettingsAsksForThemWritesThemAndInitialises) {
    FormRig rig;
    rig.dialogs.expectMessage(orvi::MsgKind::Plain, "Auto Sampler needs to be configured",
                              orvi::ModalResult::OK, orvi::mbOK);
    ModalScript script;
    script.expect<TfrmSetup>([](TfrmSetup& d) {
        EXPECT_EQ(d.windowTitle(), "Auto sampler Setting");
        EXPECT_EQ(d.cbxRelayFile->currentText(), "default.rly");
        EXPECT_EQ(d.cbxProbeSpeed->currentText(), "Medium");
        EXPECT_EQ(d.speZposition->value(), 160);
        // Port 3 is chosen by its text in the combo, and then OK accepts.
        d.cbxComPort->setCurrentIndex(d.cbxComPort->findText("3"));
        d.btnOKClick();
    });
    TForm1& form = rig.create(true);
    // Initialisation counts as done once the form is ready and the simulator is no longer busy.
    ASSERT_TRUE(rig.waitFor([&] { return form.SamplerReady && !rig.sim->busy(); }));
    EXPECT_EQ(rig.dialogs.shown().first().caption, "AutoORVi");
    // OK writes every key in this order. Medium is written as ProbeSpeed=1, and the rack list
    // 6+21+21+21+6 gives the 75 positions checked below.
    EXPECT_EQ(linesOf(rig.folder.path("_config.ini")),
              (QStringList{"[Setup]", "Sampler=63.140", "SamplerPort=3", "Tray=None",
                           "Racks=6,21,21,21,6", "Zposition=160", "ProbeSpeed=1",
                           "RelayFile=default.rly"}));
    EXPECT_FALSE(form.SamplerFailed);
    EXPECT_EQ(form.TotalPositions, 75);
    // Initialisation reads the position, resets, and reads the position again.
    EXPECT_EQ(rig.sim->commands().mid(0, 3),
              (QByteArrayList{"position_read", "reset", "position_read"}));
    EXPECT_EQ(form.statusText(), " ");
}

TEST(Setup, cancellingTheFirstSetUpLeavesTheAutosamplerAlone) {
    FormRig rig;
    rig.dialogs.expectMessage(orvi::MsgKind::Plain, "Auto Sampler needs to be configured",
                              orvi::ModalResult::OK);
    ModalScript script;
    // After the dialog is rejected, initialisation sends no command and the form stays not ready.
    script.expect<TfrmSetup>([](TfrmSetup& d) { d.reject(); });
    TForm1& form = rig.create();
    form.InitialiseSampler();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(form.SamplerReady);
    EXPECT_TRUE(rig.sim->commands().isEmpty());
}

TEST(Setup, dialogShowsTheStoredSettingsAndRefusesAPortThatIsGone) {
    FormRig rig;
    // The dialog shows no port for SamplerPort=200, and the racks differ from the default, which
    // shows that the stored values are loaded.
    rig.writeConfig(FormRig::config("6,60,40,21,6")
                        .replace("SamplerPort=3", "SamplerPort=200")
                        .replace("RelayFile=default.rly", "RelayFile=wash.rly"));
    // The raw bytes of the config before the dialog, used to show that a refused OK writes
    // nothing.
    const QByteArray before = TempFolder::take(rig.folder.path("_config.ini"));
    TForm1& form = rig.create();
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "COM PORT not selected", orvi::ModalResult::OK);
    ModalScript script;
    script.expect<TfrmSetup>([](TfrmSetup& d) {
        EXPECT_EQ(d.cbxComPort->currentText(), "");
        EXPECT_EQ(d.cbxRelayFile->currentText(), "wash.rly");
        // ProbeSpeed=2 from the default config shows as Slow, and Zposition=150 as the spin value.
        EXPECT_EQ(d.cbxProbeSpeed->currentText(), "Slow");
        EXPECT_EQ(d.speZposition->value(), 150);
        const char* racks[] = {"6", "60", "40", "21", "6"};
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(d.cbxRack[r]->currentText(), racks[r]) << r;
        d.btnOKClick();
        // With no port chosen, OK shows the error and keeps the dialog open; reject then closes
        // it.
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        d.reject();
    });
    form.btnSettingsClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(TempFolder::take(rig.folder.path("_config.ini")), before);
    EXPECT_FALSE(form.SamplerReady);
}

TEST(Setup, settingsReachTheDriverAndTheTable) {
    FormRig rig;
    rig.writeConfig(FormRig::config());
    TForm1& form = rig.create();
    // Preset to 0 so that the 2 read back must come from the file.
    form.ASampler1.ProbeSpeed = 0;
    ASSERT_TRUE(form.ReadSettings());
    // The default racks 6+60+60+21+6 give 153 positions.
    EXPECT_EQ(form.TotalPositions, 153);
    EXPECT_TRUE(form.ASampler1.UseRacks);
    EXPECT_EQ(form.ASampler1.ComNumber(), 3);
    EXPECT_EQ(form.ASampler1.ProbeDepth, "150");
    EXPECT_EQ(form.ASampler1.ProbeSpeed, 2);
    EXPECT_EQ(form.DefaultRelayFile, "default.rly");

    form.InitialiseSampler();
    ASSERT_TRUE(form.SamplerReady);
    const QStringList& table = form.ASampler1.Positions;
    // The list has one entry per position plus entry 0, which holds "150", the same text as
    // ProbeDepth. Entry n is "rack,slot" with racks counted from 0: positions 1 to 6 are rack 0, 7
    // starts rack 1, and 127 = 6+60+60+1 starts rack 3.
    ASSERT_EQ(table.size(), 154);
    EXPECT_EQ(table[0], "150");
    EXPECT_EQ(table[6], "0,6");
    EXPECT_EQ(table[7], "1,1");
    EXPECT_EQ(table[127], "3,1");
    EXPECT_EQ(table[153], "4,6");
    EXPECT_EQ(rig.sim->rackSize(3), 21);
}

TEST(Setup, probeSpeedOutOfRangeIsIgnored) {
    FormRig rig;
    // A probe speed of 5 is out of range, so ReadSettings still succeeds but keeps the preset 1.
    rig.writeConfig(FormRig::config().replace("ProbeSpeed=2", "ProbeSpeed=5"));
    TForm1& form = rig.create();
    form.ASampler1.ProbeSpeed = 1;
    EXPECT_TRUE(form.ReadSettings());
    EXPECT_EQ(form.ASampler1.ProbeSpeed, 1);
}

TEST(Setup, anotherModelIsRefusedAndNothingMoves) {
    FormRig rig;
    rig.writeConfig(FormRig::config().replace("Sampler=63.140", "Sampler=63.130"));
    TForm1& form = rig.create();
    // Model 63.130 is refused with this message and sets StopRequested, and no command reaches the
    // simulator.
    rig.dialogs.expectMessage(orvi::MsgKind::Plain,
                              "This application can only be used on a 63.140 autosampler",
                              orvi::ModalResult::OK);
    form.InitialiseSampler();
    EXPECT_TRUE(form.StopRequested);
    EXPECT_FALSE(form.SamplerReady);
    EXPECT_TRUE(rig.sim->commands().isEmpty());
    EXPECT_FALSE(form.CanStart(1));
}

TEST(Setup, damagedValuesAreNamedAndLeaveTheAutosamplerUninitialised) {
    struct Case {
        const char* from;
        const char* to;
        const char* named;
    };
    // Each case damages one key with text where a number belongs, a short rack list, or a rack
    // count of 2000000000. The error message must name the key in quotes.
    const Case cases[] = {{"SamplerPort=3", "SamplerPort=abc", "\"SamplerPort\""},
                          {"Racks=6,60,60,21,6", "Racks=6,60,x,21,6", "\"Racks\""},
                          {"Racks=6,60,60,21,6", "Racks=6,60", "\"Racks\""},
                          {"Racks=6,60,60,21,6", "Racks=6,60,60,21,2000000000", "\"Racks\""},
                          {"Zposition=150", "Zposition=deep", "\"Zposition\""}};
    for (const Case& c : cases) {
        // Each case gets a fresh rig, so its config and message script start empty; verify then
        // checks that this case's message was shown.
        FormRig rig;
        rig.writeConfig(FormRig::config().replace(c.from, c.to));
        TForm1& form = rig.create();
        rig.dialogs.expectMessageContaining(orvi::MsgKind::Error, c.named, orvi::ModalResult::OK);
        form.InitialiseSampler();
        EXPECT_FALSE(form.SamplerReady) << c.to;
        EXPECT_TRUE(rig.sim->commands().isEmpty()) << c.to;
        rig.dialogs.verify();
    }
}

TEST(SamplerSettings, readsKeysExactlyAndStopsAtAnotherModel) {
    const SamplerSettings s =
        parseSamplerSettings({"[Setup]", "Sampler=63.140", "SamplerPort=0", "racks=1,1,1,1,1",
                              "ProbeSpeed=3", "RelayFile=", "Zposition=0"});
    EXPECT_FALSE(s.wrongModel);
    EXPECT_EQ(s.port, 0);
    EXPECT_FALSE(s.racks) << "keys compare exactly";
    EXPECT_EQ(s.totalPositions(), 0);
    EXPECT_EQ(s.probeSpeed, 3);
    EXPECT_EQ(s.relayFile, "");
    EXPECT_EQ(s.probeDepth, "0");

    const SamplerSettings other =
        parseSamplerSettings({"[Setup]", "Sampler=None", "SamplerPort=abc"});
    EXPECT_TRUE(other.wrongModel);
    EXPECT_FALSE(other.port) << "nothing after the model is read";

    // Configuration is needed until a SamplerPort key is present; the model alone is not enough.
    EXPECT_TRUE(needsConfiguration({""}));
    EXPECT_TRUE(needsConfiguration({"[Setup]", "Sampler=63.140"}));
    EXPECT_FALSE(needsConfiguration({"[Setup]", "Sampler=63.140", "SamplerPort=1"}));
}

} // namespace
