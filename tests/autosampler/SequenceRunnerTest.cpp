#include "CopyData.h"
#include "FormRig.h"
#include "InterAppMessage.h"
#include "SequenceTable.h"
#include "TfrmRowNumber.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvi::autosampler;
using orvi::TInterAppMessage;

namespace {

// The autosampler program's window against the 63.140 simulator, with a stand-in for ORVI's
// window that answers as ORVI does when the method is already loaded: 30 starts a recording
// (answered 6), and 8 stops one in progress (answered 8 twice). The test ends each recording
// with 7. Rows stand at position 0, the wash station, so the runs cost no travel.
struct SequenceRunner : ::testing::Test {
    FormRig rig;
    // What reached the stand-in: "data <file>" for run data, else the code.
    QStringList got;
    QList<TInterAppMessage> runData;
    bool recording = false;
    std::unique_ptr<orvi::CopyData> orvi;
    TForm1* form = nullptr;

    void SetUp() override {
        orvi = std::make_unique<orvi::CopyData>(
            "TMainForm", "ORVI", [this](quint32 word, const QByteArray& bytes) {
                const TInterAppMessage m = TInterAppMessage::fromBytes(bytes);
                if (word == 1) {
                    got << "data " + m.runFileName();
                    runData << m;
                    return;
                }
                got << QString::number(m.Code);
                if (m.Code == 30) {
                    recording = true;
                    answer(6);
                } else if (m.Code == 8 && recording) {
                    recording = false;
                    answer(8);
                    answer(8);
                }
            });
        rig.writeConfig(FormRig::config());
        form = &rig.create(true);
        ASSERT_TRUE(rig.waitFor([this] { return form->SamplerReady && !rig.sim->busy(); }));
    }

    void answer(int code) {
        TInterAppMessage m;
        m.Code = quint8(code);
        orvi->send("TForm1", "AutoORVI", 0, m.toBytes());
    }
    // The recording ran its time: ORVI reports 7, and the next run is prepared before the
    // send returns.
    void complete() {
        ASSERT_TRUE(recording);
        recording = false;
        answer(7);
    }
    void completeAll() {
        for (int i = 0; i < 1000 && recording; ++i)
            complete();
    }
    bool startCommandsEnabled() const {
        return form->btnStart->isEnabled() && form->btnRunSingle->isEnabled() &&
               form->btnStartFrom->isEnabled();
    }
    // Columns 2..9 of a row at the wash station.
    void row(int r, const QString& include, const QString& file, const QString& runs,
             const QString& ignoreWarning = "Yes") {
        rig.fillRow(
            r, {include, file, "0", "Arsenic.smf", runs, ignoreWarning, "default.rly", "Sample"});
    }
    QStringList log() const {
        QStringList lines;
        for (int i = 0; i < form->lbxLog->count(); ++i)
            lines << form->lbxLog->item(i)->text();
        return lines;
    }
    // The run data names in the order they were sent.
    QStringList names() const {
        QStringList out;
        for (const QString& g : got)
            if (g.startsWith("data "))
                out << g.mid(5);
        return out;
    }
};

TEST_F(SequenceRunner, IncludedRowsRunInOrderWithNumberedNamesAndTheSequenceEnds) {
    row(1, "Yes", "A", "1", "No");
    row(2, "No", "B", "2");
    row(3, "Yes", "C", "12");
    rig.grid().setCell(colRelayFile, 3, ""); // the set-up's default, default.rly
    row(4, "", "D", "1");
    form->btnStart->click();
    EXPECT_FALSE(startCommandsEnabled());
    EXPECT_EQ(got, (QStringList{"8", "data A", "30"}))
        << "the start stops a leftover recording, then hands over the first run";
    EXPECT_EQ(runData[0].methodName(), "Arsenic.smf");
    EXPECT_EQ(runData[0].IgnoreWarning, 0);
    EXPECT_EQ(runData[0].MoreRuns, 0);
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageExecuting);
    completeAll();

    QStringList expected{"A"};
    for (const char* suffix :
         {"_01", "_02", "_03", "_04", "_05", "_06", "_07", "_08", "_09", "_10", "_11", "_12"})
        expected << QString("C") + suffix;
    EXPECT_EQ(names(), expected);
    // After each 7 the next run's data and its start; the last 7 is sent back.
    EXPECT_EQ(got.count("30"), 13);
    EXPECT_EQ(got.last(), "7");
    EXPECT_EQ(runData[1].IgnoreWarning, 1);
    EXPECT_EQ(runData[1].MoreRuns, 1);
    EXPECT_EQ(runData[12].MoreRuns, 1) << "the flag of the row, kept for its last run";
    EXPECT_TRUE(startCommandsEnabled());
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageFinished);
    EXPECT_EQ(rig.grid().cellImage(colStatus, 3), kImageFinished);
    EXPECT_EQ(form->statusText(), "Run complete");
    EXPECT_EQ(log().count("AS Pos = 0"), 2) << "one line per row, not per run";
    EXPECT_EQ(log().count("Relay file Load"), 1) << "default.rly, read at start-up, is kept";
}

// The run counter holds as many runs as the Runs cell takes (a byte would hold none of 256).
TEST_F(SequenceRunner, Runs256GivesAsManyRuns) {
    // A 63.110 rinses its probe where it stands and has no relays: the runs cost no wire time.
    form->ASampler1.SetSamplerType(st63110);
    row(1, "Yes", "S1", "256");
    form->btnStart->click();
    completeAll();
    const QStringList sent = names();
    ASSERT_EQ(sent.size(), 256);
    EXPECT_EQ(sent[0], "S1_01");
    EXPECT_EQ(sent[9], "S1_10");
    EXPECT_EQ(sent[255], "S1_256");
    EXPECT_TRUE(startCommandsEnabled());
}

TEST_F(SequenceRunner, StartFromRowAndSingleRowAskForTheRowAndRunFromThere) {
    struct Case {
        const char* name;
        QToolButton* TForm1::*command;
        const char* caption;
        std::optional<int> row; // none: cancelled
        QStringList names;
    };
    const Case cases[] = {
        {"start from 3", &TForm1::btnStartFrom, "Start From", 3, {"C", "E_01", "E_02"}},
        {"start from cancelled", &TForm1::btnStartFrom, "Start From", std::nullopt, {}},
        {"single row 4 though excluded", &TForm1::btnRunSingle, "Row to run", 4, {"D"}},
        {"single row of two runs", &TForm1::btnRunSingle, "Row to run", 5, {"E_01", "E_02"}},
    };
    row(1, "Yes", "A", "1");
    row(2, "Yes", "B", "1");
    row(3, "Yes", "C", "1");
    row(4, "No", "D", "1");
    row(5, "Yes", "E", "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        ModalScript modals;
        modals.expect<TfrmRowNumber>([&](TfrmRowNumber& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(d.findChild<QLabel*>("lblRowNumber")->text(), "Row Number");
            EXPECT_EQ(d.speRow->value(), 1);
            if (c.row)
                d.speRow->setValue(*c.row);
            d.findChild<QPushButton*>(c.row ? "btnOK" : "btnCancel")->click();
        });
        (form->*c.command)->click();
        completeAll();
        EXPECT_EQ(names(), c.names);
        EXPECT_TRUE(startCommandsEnabled());
        EXPECT_FALSE(form->SingleRowMode);
        if (c.row) {
            EXPECT_EQ(rig.grid().cellImage(colStatus, *c.row), kImageFinished);
        }
    }

    // A single row does not leave the next start in single-row mode.
    got.clear();
    form->btnStart->click();
    completeAll();
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "E_01", "E_02"}));
}

TEST_F(SequenceRunner, ASequenceOfExcludedRowsEndsAtOnceWithoutAStart) {
    row(1, "No", "A", "1");
    row(2, "", "B", "1");
    form->btnStart->click();
    EXPECT_EQ(got, QStringList{"8"});
    EXPECT_TRUE(startCommandsEnabled());
}

// ORVI answers the stop of a start twice when a recording of its own was running; the
// sequence being started goes on.
TEST_F(SequenceRunner, StartingWhileOrviRecordsStopsThatRecordingAndStillRuns) {
    row(1, "Yes", "A", "1");
    recording = true;
    form->btnStart->click();
    EXPECT_EQ(got, (QStringList{"8", "data A", "30"}));
    EXPECT_FALSE(log().contains("list_AbortRelay"));
    EXPECT_FALSE(startCommandsEnabled());
    complete();
    EXPECT_TRUE(startCommandsEnabled());
}

TEST_F(SequenceRunner, StopDuringARelayDelayEndsItAndHandsNothingOver) {
    rig.folder.put("Relay Setting/slow.rly",
                   "[before data collection]\r\nz,0,3000\r\nc,1,0\r\n[abort]\r\nd,1,0\r\n");
    rig.fillRow(1, {"Yes", "A", "0", "Arsenic.smf", "3", "Yes", "slow.rly", "Sample"});
    // Stop is pressed once the log shows the delay begun.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (log().contains("relay: z --> status: 0 --> delay: 3000")) {
            watch.stop();
            form->btnStop->click();
        }
    });
    watch.start(5);
    form->btnStart->click();
    // 3000 s at this time scale are 150 s: the stop ended the delay.
    EXPECT_FALSE(watch.isActive());
    EXPECT_EQ(names(), QStringList{"A_01"});
    EXPECT_FALSE(got.contains("30")) << got.join(',').toStdString();
    EXPECT_EQ(rig.sim->relay('c'), 0) << "nothing after the delay";
    EXPECT_EQ(rig.sim->relay('d'), 1) << "the abort phase ran";
    EXPECT_TRUE(startCommandsEnabled());
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageAborted);
}

TEST_F(SequenceRunner, OrviGoneWhileTheSequenceWaitsStopsItAndSaysSo) {
    row(1, "Yes", "A", "2");
    form->btnStart->click();
    ASSERT_TRUE(recording);
    orvi.reset();
    ASSERT_TRUE(rig.waitFor([this] { return startCommandsEnabled(); }));
    EXPECT_EQ(form->statusText(), "ORVI is no longer running: the sequence has been stopped");
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageAborted);
    EXPECT_TRUE(log().contains("list_AbortRelay"));
    EXPECT_FALSE(form->LinkOn);
}

TEST_F(SequenceRunner, OrviGoneAtASendStopsTheSequenceAndSaysSo) {
    rig.folder.put("Relay Setting/pause.rly", "[before data collection]\r\nz,0,1\r\n");
    rig.fillRow(1, {"Yes", "A", "0", "Arsenic.smf", "1", "Yes", "pause.rly", "Sample"});
    // ORVI quits as soon as it has taken the run data: the start code finds it gone.
    orvi.reset();
    orvi = std::make_unique<orvi::CopyData>("TMainForm", "ORVI",
                                            [this](quint32 word, const QByteArray&) {
                                                got << QString::number(word);
                                                if (word == 1)
                                                    QTimer::singleShot(0, [this] { orvi.reset(); });
                                            });
    form->OrviWatch.setInterval(3600000); // only the send can find out
    form->btnStart->click();
    EXPECT_EQ(got, (QStringList{"0", "1"})); // the stop, the run data, no start
    EXPECT_EQ(form->statusText(), "ORVI is no longer running: the sequence has been stopped");
    EXPECT_TRUE(startCommandsEnabled());
    EXPECT_TRUE(log().contains("list_AbortRelay"));
}

TEST_F(SequenceRunner, ARowWhoseRunsAreNotANumberEndsTheSequenceNamingTheRow) {
    row(1, "Yes", "A", "1");
    row(2, "Yes", "B", "many");
    form->btnStart->click();
    complete();
    EXPECT_EQ(got, (QStringList{"8", "data A", "30"})) << "nothing for a row that cannot run";
    EXPECT_EQ(form->statusText(), "Row 2 has insufficient or an incorrect entry");
    EXPECT_TRUE(startCommandsEnabled());
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), kImageFinished);
}

} // namespace
