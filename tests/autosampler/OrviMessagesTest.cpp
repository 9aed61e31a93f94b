/*
 * Drives the autosampler window through the inter-application message channel. Each test sends a
 * one-byte code and then checks the window's status text, its run counter, the relay simulator and
 * the codes sent back to the ORVI-side endpoint. SetUp must finish, with the sampler ready and the
 * simulator idle, before any code is sent.
 */
#include "CopyData.h"
#include "FormRig.h"
#include "InterAppMessage.h"

#include <QListWidget>
#include <gtest/gtest.h>

using orvi::TInterAppMessage;

namespace {

// The autosampler program's window, initialised against the simulator, with a stand-in for
// ORVI's window that records the codes it receives.
struct OrviMessages : ::testing::Test {
    FormRig rig;
    QList<int> received;
    // Each message that reaches this endpoint is decoded, and only its Code is kept, so the tests
    // compare replies by code alone.
    orvi::CopyData orvi{"TMainForm", "ORVI", [this](quint32, const QByteArray& bytes) {
                            received << TInterAppMessage::fromBytes(bytes).Code;
                        }};
    TForm1* form = nullptr;

    void SetUp() override {
        rig.writeConfig(FormRig::config());
        // Only the recording-started test relies on this file: its during-data-collection phase
        // switches relay c to 1.
        rig.folder.put("Relay Setting/default.rly", "[during data collection]\r\nc,1,0\r\n");
        form = &rig.create(true);
        ASSERT_TRUE(rig.waitFor([this] { return form->SamplerReady && !rig.sim->busy(); }));
    }
    // The code is cut to one byte. A failed send ends only this helper, not the calling test.
    void sendCode(int code) {
        TInterAppMessage m;
        m.Code = quint8(code);
        ASSERT_TRUE(orvi.send("TForm1", "AutoORVI", 0, m.toBytes()));
    }
};

TEST_F(OrviMessages, StatusCodesShowTheirTexts) {
    const struct {
        int code;
        const char* status; // nullptr: unchanged
    } cases[] = {
        {11, "Orvi Application started successfully"},
        {1, "Initialisation complete"},
        {3, "Orvi failed to connect to COM Port"},
        {10, "Orvi Application has been closed"},
        {2, nullptr},
        {20, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from the same status and run count, so a code that should change
        // nothing must leave both as they were.
        form->SetStatus("before");
        form->RemainingRuns = 2;
        sendCode(c.code);
        EXPECT_EQ(form->statusText(), c.status ? QString(c.status) : QString("before"));
        EXPECT_EQ(form->RemainingRuns, c.code == 11 || c.code == 10 ? 0 : 2);
    }
    // None of the codes above draws a reply.
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(OrviMessages, MethodLoadedIsAnsweredWithStartOnlyWhileTheLinkIsOn) {
    sendCode(32);
    EXPECT_EQ(form->statusText(), "Orvi ready for data collection");
    EXPECT_TRUE(received.isEmpty());

    form->LinkOn = true;
    sendCode(32);
    EXPECT_EQ(received, QList<int>{5});

    // The stop request suppresses the reply: the list still holds only the first 5.
    form->StopRequested = true;
    sendCode(32);
    EXPECT_EQ(received, QList<int>{5});
}

TEST_F(OrviMessages, RecordingStartedRunsTheDuringDataCollectionPhaseAfterTheMessage) {
    sendCode(6);
    EXPECT_EQ(form->statusText(), "Reading Data");
    // Not inside the message: the phase waits for the one-shot timer.
    EXPECT_EQ(rig.sim->relay('c'), 0);
    ASSERT_TRUE(rig.waitFor([this] { return rig.sim->relay('c') == 1; }));
    EXPECT_TRUE(form->lbxLog->findItems("list_duringDataCollect", Qt::MatchExactly).size() == 1);
}

} // namespace
