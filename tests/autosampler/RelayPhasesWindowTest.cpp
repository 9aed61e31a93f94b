/*
 * Checks relay phases through the whole window. Creating the window loads the default relay file
 * and runs its initialisation phase, closing it runs the abort phase, and a bad entry shows its
 * conversion message without marking the sampler failed.
 */
#include "FormRig.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Copies the window's log list, item by item, into plain strings for comparison.
QStringList logOf(const TForm1& form) {
    QStringList lines;
    for (int i = 0; i < form.lbxLog->count(); ++i)
        lines << form.lbxLog->item(i)->text();
    return lines;
}

TEST(RelayPhasesWindow, InitialisationPhaseAfterStartAndAbortPhaseOnClose) {
    FormRig rig;
    rig.writeConfig(FormRig::config());
    rig.folder.put("Relay Setting/default.rly",
                   "[Initialisation]\r\nc,1,0\r\n[abort]\r\nb,1,0\r\nz,0,1\r\n");
    TForm1& form = rig.create(true);
    ASSERT_TRUE(rig.waitFor([&] { return form.SamplerReady && !rig.sim->busy(); }));
    EXPECT_EQ(rig.sim->relay('c'), 1);
    // The window's log holds the runner's log lines but no write lines.
    EXPECT_EQ(logOf(form), (QStringList{QString(15, ' '), "Relay file Load", "---------------",
                                        "list_initialise", "relay: c --> status: 1 --> delay: 0"}));

    rig.dialogs.expectMessage(orvi::MsgKind::Confirmation,
                              "Are you sure you want to close this application",
                              orvi::ModalResult::Yes);
    // Closing with a Yes answer runs the abort phase: b goes to 1, and z waits 1 s.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(rig.sim->relay('b'), 1);
    // The first five lines are the load header and the initialisation phase from above.
    EXPECT_EQ(logOf(form).mid(5),
              (QStringList{"list_AbortRelay", "relay: b --> status: 1 --> delay: 0",
                           "relay: z --> status: 0 --> delay: 1"}));
}

TEST(RelayPhasesWindow, ADamagedEntryEndsThePhaseWithItsMessageAndTheSamplerStaysReady) {
    FormRig rig;
    rig.writeConfig(FormRig::config());
    rig.folder.put("Relay Setting/default.rly", "[initialisation]\r\na,on,0\r\nb,1,0\r\n");
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "'on' is not a valid integer value",
                              orvi::ModalResult::OK);
    TForm1& form = rig.create(true);
    ASSERT_TRUE(rig.waitFor([&] { return form.SamplerReady && !rig.sim->busy(); }));
    rig.dialogs.verify();
    // The conversion error ends the phase at a, so b is never switched, and the error is shown
    // without marking the sampler failed.
    EXPECT_EQ(rig.sim->relay('b'), 0);
    EXPECT_FALSE(form.SamplerFailed);
}

} // namespace
