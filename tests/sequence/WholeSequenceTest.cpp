// A sequence from Start to its end: the autosampler's moves and relays, ORVI's chromatograms and
// library, the rows' status images and the project the runs are filed into.
#include "ByteBuilder.h"
#include "ProjectFiles.h"
#include "TwoProgramsRig.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace orvi::autosampler;

namespace {

// Every relay of the 63.140 in use, with pauses after the loop valve opens (relay a), the
// injection (c) and the rinse (d). In the autosampler's order of one run: initialisation,
// before the move, the move, after the move, the wash move, before and during data collection,
// after data collection.
const QByteArray kRelayFile = "' loop valve a, pump b, injection c, rinse d\r\n"
                              "[initialisation]\r\nb,1,0\r\n"
                              "  [Before Autosampler Move]  \r\na,1,2\r\n"
                              "[after autosampler move]\r\na,0,0\r\n"
                              "[before data collection]\r\nc,1,1\r\n"
                              "[during data collection]\r\nc,0,0\r\n"
                              "[after data collection]\r\nd,1,0\r\nz,0,3\r\n"
                              "[abort]\r\nd,0,0\r\n";

QStringList oneRun(const QString& position) {
    return {"relay_write(b,1)", "relay_write(a,1)", "move_sample(" + position + ")",
            "relay_write(a,0)", "move_sample(0,0)", "relay_write(c,1)",
            "relay_write(c,0)", "relay_write(d,1)"};
}

// A project worked on in the processing program: one species, integrated from 1.5 to 2.5 min.
const QByteArray kSpeciesIntTimes =
    ByteBuilder().i32(1).shortString(50, "As(III)").f64(1.5).f64(2.5).i32(0).i32(0x0000ff).bytes();
const QByteArray kSpeciesBaselines = ByteBuilder().shortString(50, "Average").u8(1).bytes();

TEST_F(TwoPrograms, WholeSequenceRunsMovesRecordsAndFilesEveryRun) {
    folder.put("Relay Setting/runs.rly", kRelayFile);
    QDir(folder.folder()).mkpath("Projects/River/Standards");
    QDir(folder.folder()).mkpath("Projects/River/Samples");
    folder.put("Projects/River/IntTimes.sc", kSpeciesIntTimes);
    folder.put("Projects/River/Baselines.sc", kSpeciesBaselines);
    startBoth();
    // Positions 1 (rack 0, tube 1) and 8 (rack 1, tube 2).
    row(1, {"Yes", "Std1", "1", "Arsenic.smf", "1", "Yes", "runs.rly", "Standard"});
    row(2, {"No", "Skipped", "2", "Arsenic.smf", "1", "Yes", "runs.rly", "Sample"});
    row(3, {"Yes", "S1", "8", "Arsenic.smf", "3", "Yes", "runs.rly", "Sample"});
    // Ticked as the user does it, minus the name dialog.
    autoOrvi->cbxCapture->setChecked(true);
    autoOrvi->ebxProject->setText("River");

    QMap<int, QList<int>> images; // row -> its status images, in the order they were set
    QObject::connect(autoOrvi->grdSequence, &QTableWidget::itemChanged,
                     [&](QTableWidgetItem* item) {
                         const int image = autoOrvi->grdSequence->cellImage(colStatus, item->row());
                         if (item->column() != colStatus || image < 0)
                             return;
                         QList<int>& seen = images[item->row()];
                         if (seen.isEmpty() || seen.last() != image)
                             seen << image;
                     });
    autoOrvi->btnStart->click();
    ASSERT_TRUE(waitFor([this] { return sequenceOver(); }));

    EXPECT_EQ(messages.join(", ").toStdString(),
              "A 8, A data Std1, A 30, O 32, A 5, O 6, O 7, A data S1_01, A 30, O 6, O 7, "
              "A data S1_02, A 30, O 6, O 7, A data S1_03, A 30, O 6, O 7, A 7");
    for (const char* name : {"Std1", "S1_01", "S1_02", "S1_03"})
        EXPECT_TRUE(QFileInfo::exists(folder.path(QString("Graphs/") + name + ".sgf"))) << name;
    EXPECT_FALSE(QFileInfo::exists(folder.path("Graphs/Skipped.sgf")));
    EXPECT_EQ(graphLibrary(), (QStringList{"Std1", "S1_01", "S1_02", "S1_03"}));

    // Each run moves to its row's position with the relay file's phases around it; the
    // excluded row's position 2 ("0,2") is never visited.
    const QStringList expected = oneRun("0,1") + oneRun("1,2") + oneRun("1,2") + oneRun("1,2");
    EXPECT_EQ(movesAndRelays().join("\n").toStdString(), expected.join("\n").toStdString());
    // The pauses of the file: nothing reaches the autosampler before they are over.
    const auto& log = sampler.log();
    const auto pauseAfter = [&](const QByteArray& command) {
        QList<qint64> gaps;
        for (int i = 0; i + 1 < log.size(); ++i)
            if (log[i].command == command)
                gaps << log[i].at.msecsTo(log[i + 1].at);
        return gaps;
    };
    for (const qint64 gap : pauseAfter("relay_write(a,1)"))
        EXPECT_GE(gap, 2000 / kTimeScale);
    EXPECT_EQ(pauseAfter("relay_write(d,1)").size(), 3) << "the last run ends with the sequence";
    for (const qint64 gap : pauseAfter("relay_write(d,1)"))
        EXPECT_GE(gap, 3000 / kTimeScale);

    // 20 from the table check, 18 while running, 20 when done; the excluded row is only
    // checked.
    EXPECT_EQ(images[1], (QList<int>{kImageFinished, kImageExecuting, kImageFinished}));
    EXPECT_EQ(images[2], (QList<int>{kImageFinished}));
    EXPECT_EQ(images[3], (QList<int>{kImageFinished, kImageExecuting, kImageFinished}));
    EXPECT_EQ(autoOrvi->statusText(), "Run complete");
    EXPECT_TRUE(autoOrvi->btnStart->isEnabled());

    // The processing program opens the project with the runs where they belong and the
    // species the user had defined.
    Project project(folder.folder(), {4, 10, 10});
    const ProjectFileResult opened = LoadProject(project, "River");
    ASSERT_TRUE(opened.ok) << opened.messages.join('\n').toStdString();
    ASSERT_EQ(project.StandardCount, 1);
    EXPECT_EQ(project.Standards[0].FileName, "Std1.sgf");
    ASSERT_EQ(project.SampleCount, 3);
    EXPECT_EQ(project.Samples[0].FileName, "S1_01.sgf");
    EXPECT_EQ(project.Samples[2].FileName, "S1_03.sgf");
    ASSERT_EQ(project.SpeciesCount, 1);
    EXPECT_EQ(project.Species[0].Name, "As(III)");
    EXPECT_EQ(TempFolder::take(folder.path("Projects/River/IntTimes.sc")), kSpeciesIntTimes);
}

// An "ERR" from the autosampler while ORVI records: the driver's message, then no move, relay
// write or message to ORVI any more, while ORVI finishes the recording in progress.
TEST_F(TwoPrograms, AutosamplerErrorStopsTheSequenceWhileTheRecordingFinishes) {
    folder.put("Relay Setting/runs.rly", kRelayFile);
    startBoth();
    row(1, {"Yes", "S1", "1", "Arsenic.smf", "3", "Yes", "runs.rly", "Sample"});
    // The injection relay switched off once recording has started fails.
    sampler.answerErrorTo("relay_write(c,0)", 10);
    dialogs.expectMessageContaining(orvi::MsgKind::Error, "Relay Failure", orvi::ModalResult::OK);
    autoOrvi->btnStart->click();
    ASSERT_TRUE(waitFor([this] { return autoOrvi->SamplerFailed; }));
    const QStringList relaysBefore = movesAndRelays();
    ASSERT_TRUE(waitFor([this] { return !orvi->running; }));
    dialogs.verify();

    EXPECT_EQ(messages.join(", ").toStdString(), "A 8, A data S1_01, A 30, O 32, A 5, O 6, O 7");
    EXPECT_EQ(movesAndRelays(), relaysBefore) << "nothing after the failure";
    EXPECT_EQ(movesAndRelays().last(), "relay_write(c,0)");
    EXPECT_TRUE(QFileInfo::exists(folder.path("Graphs/S1_01.sgf")));
    EXPECT_FALSE(QFileInfo::exists(folder.path("Graphs/S1_02.sgf")));
    EXPECT_EQ(autoOrvi->statusText(), "Auto sampler Error");
    EXPECT_FALSE(orvi->running);
}

} // namespace
