// The messages between ORVI and AutoORVI as the two windows exchange them while a sequence runs
// against the simulated detector and autosampler.
#include "TwoProgramsRig.h"

#include <QFileInfo>
#include <QToolButton>

using namespace orvi::autosampler;

namespace {

TEST_F(TwoPrograms, MessageDialogueOfASequence) {
    const QString longName = QString(150, 'n') + QString(50, 'x');
    struct Case {
        const char* name;
        QList<QStringList> rows; // File Name, Method of rows with one run at position 1
        QStringList messages;
    };
    const Case cases[] = {
        {"the same method again starts at once: no 32",
         {{"S1", "Arsenic.smf"}, {"S2", "Arsenic.smf"}},
         // ORVI idle gets the stop of the start and sends nothing back.
         {"A 8", "A data S1", "A 30", "O 32", "A 5", "O 6", "O 7", "A data S2", "A 30", "O 6",
          "O 7", "A 7"}},
        {"another method is loaded first: 32, then 5",
         {{"S3", "Selenium.smf"}, {"S4", "Arsenic.smf"}},
         {"A 8", "A data S3", "A 30", "O 32", "A 5", "O 6", "O 7", "A data S4", "A 30", "O 32",
          "A 5", "O 6", "O 7", "A 7"}},
        {"a file name of 200 characters arrives as its first 150",
         {{longName, "Selenium.smf"}},
         {"A 8", "A data " + longName.left(150), "A 30", "O 32", "A 5", "O 6", "O 7", "A 7"}},
    };
    // One ORVI for all cases: it keeps the method of the case before.
    startBoth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r <= 2; ++r)
            autoOrvi->grdSequence->clearRow(r);
        for (int r = 0; r < c.rows.size(); ++r)
            row(r + 1, {"Yes", c.rows[r][0], "1", c.rows[r][1], "1", "Yes", "default.rly"});
        messages.clear();
        autoOrvi->btnStart->click();
        ASSERT_TRUE(waitFor([this] { return sequenceOver(); }));
        EXPECT_EQ(messages.join(", ").toStdString(), c.messages.join(", ").toStdString());
        for (const QStringList& r : c.rows)
            EXPECT_TRUE(QFileInfo::exists(folder.path("Graphs/" + r[0].left(150) + ".sgf")));
        EXPECT_EQ(autoOrvi->statusText(), "Run complete");
    }
}

// Stop in AutoORVI while ORVI records: ORVI stops and reports 8 twice; AutoORVI takes each as an
// aborted recording (wash move and abort phase), then runs its own abort phase.
TEST_F(TwoPrograms, StopWhileOrviRecordsIsAnsweredWithEightTwice) {
    folder.put("Relay Setting/default.rly",
               "[after autosampler move]\r\nb,1,0\r\n[abort]\r\nd,1,0\r\n");
    startBoth();
    row(1, {"Yes", "S1", "1", "Arsenic.smf", "2", "Yes", "default.rly"});
    autoOrvi->btnStart->click();
    ASSERT_TRUE(waitFor([this] { return recordingWithPoints(); }));
    messages.clear();
    sampler.clearLog();

    autoOrvi->btnStop->click();
    EXPECT_EQ(messages.join(", "), "A 8, O 8, O 8");
    EXPECT_FALSE(orvi->running);
    // Twice the after-move relay, the wash move and the abort relay, then Stop's abort relay.
    EXPECT_EQ(movesAndRelays().join(", "),
              "relay_write(b,1), move_sample(0,0), relay_write(d,1), relay_write(b,1), "
              "move_sample(0,0), relay_write(d,1), relay_write(d,1)");
    EXPECT_EQ(logCount("list_AbortRelay"), 3);
    EXPECT_EQ(autoOrvi->statusText(), "Recording Aborted");
    EXPECT_EQ(autoOrvi->grdSequence->cellImage(colStatus, 1), kImageAborted);
    EXPECT_TRUE(autoOrvi->btnStart->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(folder.path("Graphs/S1_01.sgf")));
    EXPECT_FALSE(QFileInfo::exists(folder.path("Graphs/S1_02.sgf")));
}

TEST_F(TwoPrograms, AutoOrviWithoutOrviRefusesTheStartAndSendsNothing) {
    startAutoOrvi();
    row(1, {"Yes", "S1", "1", "Arsenic.smf", "1", "Yes", "default.rly"});
    dialogs.expectMessage(orvi::MsgKind::Confirmation,
                          "Cannot communicate with ORVI. Please ensure that it is running before "
                          "starting a sequence",
                          orvi::ModalResult::OK, orvi::mbOK);
    autoOrvi->btnStart->click();
    dialogs.verify();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
    EXPECT_TRUE(sampler.log().isEmpty()) << "nothing moved";
    EXPECT_FALSE(autoOrvi->LinkOn);
    EXPECT_TRUE(autoOrvi->btnStart->isEnabled());
}

} // namespace
