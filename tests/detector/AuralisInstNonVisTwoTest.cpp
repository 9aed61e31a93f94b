/*
 * Tests the detector driver TAuralisInstNonVisTwo against a simulated detector through
 * DetectorHarness. The areas covered are commands with their wire text, acknowledgement and
 * time-out, lamp current timing, warm-up, identification, decoding of the incoming byte stream,
 * the DSR/DCD line watch and the silence watch. Most tests run a command and then compare the
 * simulator's received bytes with the exact text. They also compare h.actions with the list of
 * (action, success) pairs the detector raised. A command returns only after its reply or time-out,
 * so checks follow the call directly. Timers are waited on with waitFor, and their intervals pass
 * through orvi::Clock's scale.
 */
#include "DetectorHarness.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

using Action = DetectorHarness::Action;

struct CommandCase {
    const char* name;
    std::function<void(TAuralisInstNonVisTwo&)> run;
    QByteArray wire;   // what the detector receives
    // The simulator is told to stay silent for commands starting with this text, which forces the
    // time-out path.
    QByteArray prefix; // the command's head, for telling the simulator to stay silent
    TADActions action;
};

// Gas index 0 is G1, 1 is G2 and 2 is G0. Pump percent is scaled to 255 and truncated, so 50 %
// gives 127.5, which becomes 0x7F. Lamp currents go out as hex, so 256 is "100" and 128 is "80".
const std::vector<CommandCase> kCommands = {
    {"reset", [](auto& d) { d.ResetInstrument(); }, "!Z00\r", "!Z", adResetInstrument},
    {"open analysis gas", [](auto& d) { d.OpenGas(0); }, "!G1H\r", "!G1", adOpenAnalysisGas},
    {"open dryer gas", [](auto& d) { d.OpenGas(1); }, "!G2H\r", "!G2", adOpenDryerGas},
    {"open cooling gas", [](auto& d) { d.OpenGas(2); }, "!G0H\r", "!G0", adOpenCoolingGas},
    {"close analysis gas", [](auto& d) { d.CloseGas(0); }, "!G1L\r", "!G1", adCloseAnalysisGas},
    {"close dryer gas", [](auto& d) { d.CloseGas(1); }, "!G2L\r", "!G2", adCloseDryerGas},
    {"close cooling gas", [](auto& d) { d.CloseGas(2); }, "!G0L\r", "!G0", adCloseCoolingGas},
    // 10 % of 255 is 25.5, truncated to 25 = 0x19.
    {"pump 1 at 10 %", [](auto& d) { d.SetPumpSpeed(1, 10); }, "!J19\r", "!J", adSetSpeedPump1},
    {"pump 1 at 100 %", [](auto& d) { d.SetPumpSpeed(1, 100); }, "!JFF\r", "!J", adSetSpeedPump1},
    {"pump 2 at 0 %", [](auto& d) { d.SetPumpSpeed(2, 0); }, "!K00\r", "!K", adSetSpeedPump2},
    {"pump 2 at 50 %", [](auto& d) { d.SetPumpSpeed(2, 50); }, "!K7F\r", "!K", adSetSpeedPump2},
    {"primary current 256", [](auto& d) { d.SendPrimaryCurrent(256); }, "!L100\r", "!L",
     adSetPrimaryCurrent},
    {"boost current 128", [](auto& d) { d.SendBoostCurrent(128); }, "!M80\r", "!M",
     adSetBoostCurrent},
    {"hydride valve to sample", [](auto& d) { d.SetHydrideValve(true); }, "!G3H\r", "!G3",
     adSetHydrideValve},
    {"hydride valve to blank", [](auto& d) { d.SetHydrideValve(false); }, "!G3L\r", "!G3",
     adSetHydrideValve},
    // Emission 0x20 + gain 100 0x80; Ratio 0x00 + gain 1000 0xC0.
    {"emission, gain 100", [](auto& d) { d.SetModeGain(2, 2); }, "!BA0\r", "!B", adSetModeGain},
    {"ratio, gain 1000", [](auto& d) { d.SetModeGain(0, 3); }, "!BC0\r", "!B", adSetModeGain},
    {"ref, gain 10", [](auto& d) { d.SetModeGain(1, 1); }, "!B70\r", "!B", adSetModeGain},
    {"filter factor 16", [](auto& d) { d.SetFilterFactor(16); }, "*F10\r", "*F", adFilterFactor},
};

TEST(DetectorCommands, acknowledgedCommand_writesTextAndRaisesAction) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        DetectorHarness h;
        // No connect call precedes the command, so the command itself opens the line, as the port
        // check below shows.
        c.run(h.detector);
        EXPECT_EQ(h.sim->received(), c.wire);
        EXPECT_EQ(h.actions, (std::vector<Action>{{c.action, true}}));
        EXPECT_TRUE(h.detector.Port().isOpen());
        EXPECT_FALSE(h.detector.WaitingForReply());
    }
}

TEST(DetectorCommands, unansweredCommand_raisesErrorAfterTimeOut) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        DetectorHarness h;
        h.connect();
        // Only this command's head goes unanswered, so connect and other traffic behave normally.
        h.sim->setAnswering(c.prefix, false);
        c.run(h.detector);
        EXPECT_EQ(h.sim->received(), c.wire);
        EXPECT_EQ(h.actions, (std::vector<Action>{{c.action, false}}));
        // Only a failed reset gives up the line.
        EXPECT_EQ(h.detector.Port().isOpen(), c.action != adResetInstrument);
        EXPECT_FALSE(h.detector.WaitingForReply());
    }
}

TEST(DetectorCommands, filterFactor_isKeptOnlyWhenAcknowledged) {
    DetectorHarness h;
    h.detector.SetFilterFactor(16);
    // The factor is stored after the simulator acknowledges 16. The unanswered 8 leaves the stored
    // 16 in place.
    EXPECT_EQ(h.detector.LastFilterFactor, 16);
    h.sim->setAnswering("*F", false);
    h.detector.SetFilterFactor(8);
    EXPECT_EQ(h.detector.LastFilterFactor, 16);
}

TEST(DetectorCommands, hydrideValve_returnsWhetherAcknowledged) {
    DetectorHarness h;
    EXPECT_TRUE(h.detector.SetHydrideValve(true));
    h.sim->setAnswering("!G3", false);
    // The return value reflects the acknowledgement: true for the answered command, false for the
    // silenced one.
    EXPECT_FALSE(h.detector.SetHydrideValve(false));
}

TEST(DetectorCommands, turnOff_resetsThenClosesTheLine) {
    DetectorHarness h;
    // Starts the warm-up timer so the test can show that turning off stops it.
    h.detector.SetWarmUpTime(10);
    h.detector.TurnOffInstrument();
    EXPECT_EQ(h.sim->received(), "!Z00\r");
    EXPECT_EQ(h.actions,
              (std::vector<Action>{{adResetInstrument, true}, {adTurnOffInstrument, true}}));
    EXPECT_FALSE(h.detector.Port().isOpen());
    EXPECT_FALSE(h.detector.WarmUpTimer().isActive());
}

TEST(DetectorCommands, turnOffUnanswered_reportsResetThenTurnOffErrors) {
    DetectorHarness h;
    h.sim->setAnswering("!Z", false);
    h.detector.TurnOffInstrument();
    // A silent reset still ends in a closed line, and both actions are reported as failed.
    EXPECT_EQ(h.actions,
              (std::vector<Action>{{adResetInstrument, false}, {adTurnOffInstrument, false}}));
    EXPECT_FALSE(h.detector.Port().isOpen());
}

TEST(DetectorCommands, setIdle_sendsTheChosenPartsInOrder) {
    DetectorHarness h;
    h.detector.SetIdle(true, true, true, true, true, true);
    // With every flag set the order is pumps, then the three gas closes, then both lamp currents.
    // Pumps idle at 0x19, that is 10 %.
    EXPECT_EQ(h.sim->received(), "!J19\r!K19\r!G1L\r!G2L\r!G0L\r!L00\r!M00\r");
    h.sim->clearLog();
    // The second flag alone sends pump 2, and the fourth alone the dryer gas close.
    h.detector.SetIdle(false, true, false, true, false, false);
    EXPECT_EQ(h.sim->received(), "!K19\r!G2L\r");
}

TEST(DetectorCommands, lineLostDuringWait_endsCommandAsTimeOut) {
    DetectorHarness h;
    h.connect();
    h.sim->setAnswering("!M", false);
    // The line drops 300 ms (scaled) into the boost command's wait.
    QTimer::singleShot(orvi::Clock::scaledMs(300), [&] { h.sim->hangUp(); });
    h.detector.SendBoostCurrent(10);
    // The line watch may report the lost line first.
    EXPECT_NE(std::find(h.actions.begin(), h.actions.end(), Action{adSetBoostCurrent, false}),
              h.actions.end());
    // The boost command must end as failed and never as acknowledged.
    EXPECT_EQ(std::count(h.actions.begin(), h.actions.end(), Action{adSetBoostCurrent, true}), 0);
    EXPECT_FALSE(h.detector.WaitingForReply());
}

TEST(DetectorCommands, lampCurrents_sendBoostAfterTheDelay) {
    DetectorHarness h;
    h.connect();
    h.detector.SetLampCurrents(0x80, 0x40);
    EXPECT_EQ(h.sim->received(), "!L80\r");
    // Only the primary current is sent at once. The boost current waits on a timer of 5000 ms,
    // scaled.
    EXPECT_TRUE(h.detector.BoostDelayTimer().isActive());
    EXPECT_EQ(h.detector.BoostDelayTimer().interval(), orvi::Clock::scaledMs(5000));
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return h.actions.size() == 2; }));
    EXPECT_EQ(h.sim->received(), "!L80\r!M40\r");
    EXPECT_EQ(h.actions,
              (std::vector<Action>{{adSetPrimaryCurrent, true}, {adSetBoostCurrent, true}}));
    EXPECT_FALSE(h.detector.BoostDelayTimer().isActive());
    // The simulator ends up holding the boost byte 0x40.
    EXPECT_EQ(h.sim->boostByte(), 0x40);
}

// The lamp takes the boost current 5000 ms after the primary one. A coarse timer may fire up to
// 5 % early; a precise one never fires before its time, so no delay measured here may be short.
TEST(DetectorCommands, lampCurrents_boostNeverBeforeTheFullDelay) {
    DetectorHarness h;
    h.connect();
    orvi::Clock::setTimeScale(10.0); // 500 ms, long enough for a coarse timer to round
    // The scaled delay in milliseconds times 1,000,000 gives nanoseconds for comparison with
    // QElapsedTimer.
    const qint64 delayNs = qint64(orvi::Clock::scaledMs(5000)) * 1000000;
    QElapsedTimer clock;
    clock.start();
    qint64 primaryAt = 0;
    std::vector<qint64> delays;
    // Stamps the time of each primary command and records the time from it to the following boost
    // command.
    h.sim->onCommand = [&](const QByteArray& command) {
        if (command.startsWith("!L"))
            primaryAt = clock.nsecsElapsed();
        else if (command.startsWith("!M"))
            delays.push_back(clock.nsecsElapsed() - primaryAt);
    };
    // Three rounds, each waiting for its own boost, give three measured delays.
    for (int round = 1; round <= 3; ++round) {
        h.detector.SetLampCurrents(0x80, 0x40);
        ASSERT_TRUE(DetectorHarness::waitFor([&] { return int(delays.size()) == round; }));
    }
    EXPECT_EQ(h.detector.BoostDelayTimer().timerType(), Qt::PreciseTimer);
    for (qint64 d : delays)
        EXPECT_GE(d, delayNs) << "boost after " << d / 1000 << " us";
}

TEST(DetectorCommands, warmUp_notifiesOnceAfterItsTime) {
    DetectorHarness h;
    int warmUps = 0;
    h.detector.OnWarmUp = [&](QObject*) { ++warmUps; };
    // A warm-up time of 0 starts no timer.
    h.detector.SetWarmUpTime(0);
    EXPECT_FALSE(h.detector.WarmUpTimer().isActive());
    h.detector.SetWarmUpTime(1);
    // A warm-up time of 1 gives 60000 ms before scaling.
    EXPECT_EQ(h.detector.WarmUpTimer().interval(), orvi::Clock::scaledMs(60000));
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return warmUps > 0; }));
    // The timer is inactive after it fires, and the callback ran exactly once.
    EXPECT_FALSE(h.detector.WarmUpTimer().isActive());
    EXPECT_EQ(warmUps, 1);
}

struct IdentifyCase {
    const char* name;
    orvi::DetectorSimulator::Model model;
    int result;
    QByteArray wire;
};

TEST(DetectorIdentify, eachAnswerPattern_givesItsResult) {
    using Model = orvi::DetectorSimulator::Model;
    // Only the two first-type models get the second query ?O. Silence gives result 0.
    const IdentifyCase cases[] = {
        {"first type, no option answer", Model::FirstType, 1, "?I\r?O\r"},
        {"first type with option", Model::FirstTypeWithOption, 4, "?I\r?O\r"},
        {"unusable type", Model::Unusable, 2, "?I\r"},
        {"second type", Model::SecondType, 3, "?I\r"},
        {"silence", Model::Silent, 0, "?I\r"},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorHarness h;
        h.sim->setModel(c.model);
        EXPECT_EQ(h.detector.Identify(), c.result);
        EXPECT_EQ(h.sim->received(), c.wire);
        // Silence raises no error; any answer is reported as identified.
        const std::vector<Action> expected =
            c.result == 0 ? std::vector<Action>{} : std::vector<Action>{{adID, true}};
        EXPECT_EQ(h.actions, expected);
    }
}

struct StreamCase {
    const char* name;
    QByteArrayList chunks;
    std::vector<std::pair<QString, float>> signalsReady;
};

TEST(DetectorReceive, readingsAndReplies_decodeAndDropMalformedRecords) {
    // A record is four hex digits, a comma and a reply, ended by CR, and the reading is the hex
    // value over ten. So 0x1F40 = 8000 gives 800.0, 0x03E8 gives 100.0 and 0xFFFF gives 6553.5. A
    // malformed reading still reports its reply, with signal 0. Garbage ended by CR gives nothing,
    // and so do the two- and four-character replies.
    const StreamCase cases[] = {
        {"reading then reply", {"1F40,B20\r"}, {{"B20", 800.0f}}},
        {"record split over writes", {"1F", "40,B", "20\r"}, {{"B20", 800.0f}}},
        {"two records in one write", {"0001,B20\r03E8,C11\r"}, {{"B20", 0.1f}, {"C11", 100.0f}}},
        {"five digits are no reading", {"12345,B20\r"}, {{"B20", 0.0f}}},
        {"non-hex digit is no reading", {"1F4G,B20\r"}, {{"B20", 0.0f}}},
        {"garbage before a record", {"\x01\xff!?zz\r", "1F40,B20\r"}, {{"B20", 800.0f}}},
        {"long run without separators", {QByteArray(5000, 'Q') + "1F40,B20\r"}, {{"B20", 0.0f}}},
        {"short and long replies", {"B2\r", "B200\r"}, {}},
        {"status reply without a query", {"A1C\r"}, {{"A1C", 0.0f}}},
        {"full-scale reading", {"FFFF,X00\r"}, {{"X00", 6553.5f}}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorHarness h;
        h.connect();
        // The pieces go one by one with the event loop running between them; the last carries
        // the marker that shows everything was taken.
        for (qsizetype i = 0; i + 1 < c.chunks.size(); ++i) {
            h.sim->send(c.chunks[i]);
            orvi::waitTicks(2);
        }
        ASSERT_TRUE(h.fromDetector(c.chunks.back()));
        ASSERT_EQ(h.signalsReady.size(), c.signalsReady.size());
        for (size_t i = 0; i < c.signalsReady.size(); ++i) {
            EXPECT_EQ(h.signalsReady[i].reply, c.signalsReady[i].first);
            EXPECT_FLOAT_EQ(h.signalsReady[i].signal, c.signalsReady[i].second);
        }
        // No status query was pending, so even the A1C reply produces no check-operation report
        // and leaves the gas flags false.
        EXPECT_TRUE(h.checks.empty());
        EXPECT_FALSE(h.detector.AnalysisGasPresent);
    }
}

TEST(DetectorReceive, statusQuery_decodesGasAndFlame) {
    DetectorHarness h;
    h.connect();
    h.detector.QueryStatus();
    // The simulator starts with both gases flowing and the flame lit: A1C.
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return !h.checks.empty(); }));
    // 0x1C sets bits 2, 3 and 4, and all three flags come out true. The reply is also passed on
    // raw as a signal.
    EXPECT_EQ(h.sim->received(), "?A\r");
    EXPECT_EQ(h.checks[0].reply, "Gas1Gas2Flame");
    EXPECT_EQ(h.checks[0].signal, 0.0f);
    EXPECT_TRUE(h.detector.AnalysisGasPresent);
    EXPECT_TRUE(h.detector.DryerGasPresent);
    EXPECT_TRUE(h.detector.FlamePresent);
    EXPECT_FALSE(h.detector.StatusQueryPending());
    ASSERT_EQ(h.signalsReady.size(), 1u);
    EXPECT_EQ(h.signalsReady[0].reply, "A1C");
}

TEST(DetectorReceive, pendingQuery_survivesRepliesOfOtherLetters) {
    DetectorHarness h;
    h.connect();
    h.sim->setAnswering("?A", false);
    h.detector.QueryStatus();
    // Bit 2 only: analysis gas; 0xE3 sets none of bits 2..4.
    ASSERT_TRUE(h.fromDetector("B20\rK80\r"));
    // Replies of other letters leave the status query pending. Only the next A reply is taken as
    // its answer.
    EXPECT_TRUE(h.detector.StatusQueryPending());
    ASSERT_TRUE(h.fromDetector("A04\r"));
    EXPECT_TRUE(h.detector.AnalysisGasPresent);
    EXPECT_FALSE(h.detector.DryerGasPresent);
    EXPECT_FALSE(h.detector.FlamePresent);
    EXPECT_EQ(h.checks.size(), 1u);
    h.detector.QueryStatus();
    ASSERT_TRUE(h.fromDetector("AE3\r"));
    EXPECT_FALSE(h.detector.AnalysisGasPresent);
    EXPECT_EQ(h.checks.size(), 2u);
}

struct CurrentCase {
    const char* name;
    int lampByte; // set on the detector first
    bool primary;
    QString reply;
    float milliamps;
};

TEST(DetectorReceive, lampCurrentQueries_reportMilliamps) {
    const CurrentCase cases[] = {
        {"primary 0xFF", 0xFF, true, "PrimaryCurrent", 40.0f},
        {"primary 0x80", 0x80, true, "PrimaryCurrent", 20.0f},
        {"primary 256 reads back as full scale", 0x100, true, "PrimaryCurrent", 40.0f},
        {"boost 0xFF", 0xFF, false, "BoostCurrent", 60.0f},
        {"boost 0x80", 0x80, false, "BoostCurrent", 30.0f},
        {"boost 0x40", 0x40, false, "BoostCurrent", 15.0f},
    };
    for (const CurrentCase& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorHarness h;
        if (c.primary) {
            // Each current is sent first so the simulator has a value to report when queried. The
            // 0x100 case reads back as 0xFF.
            h.detector.SendPrimaryCurrent(c.lampByte);
            h.detector.QueryPrimaryCurrent();
        } else {
            h.detector.SendBoostCurrent(c.lampByte);
            h.detector.QueryBoostCurrent();
        }
        ASSERT_TRUE(DetectorHarness::waitFor([&] { return !h.checks.empty(); }));
        EXPECT_EQ(h.checks[0].reply, c.reply);
        EXPECT_FLOAT_EQ(h.checks[0].signal, c.milliamps);
        // The reply's raw byte replaces the last reading.
        EXPECT_FLOAT_EQ(h.detector.LastValue(), float(std::min(c.lampByte, 0xFF)));
    }
}

TEST(DetectorReceive, streamFromSimulator_raisesOneSignalPerRecord) {
    DetectorHarness h;
    h.connect();
    h.sim->setSignal(orvi::ChromatogramSignal(80.0, 0.0, {}));
    h.sim->setReadingsPerSecond(4);
    // The simulator streams 80.0 four times a second. The test waits for at least three records,
    // each decoded to one signal.
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return h.signalsReady.size() >= 3; }));
    for (const auto& s : h.signalsReady) {
        // Emission mode, gain 1.
        EXPECT_EQ(s.reply, "B20");
        EXPECT_FLOAT_EQ(s.signal, 80.0f);
    }
}

TEST(DetectorLineWatch, hangUp_raisesDeltaDsrAfterTheDelay) {
    DetectorHarness h;
    h.connect();
    h.detector.SetWarmUpTime(10);
    // hangUp drops the line.
    h.sim->hangUp();
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return !h.actions.empty(); }));
    // After the delay the driver reports a failed DSR change and stops the warm-up timer started
    // above.
    EXPECT_EQ(h.actions, (std::vector<Action>{{adDeltaDSR, false}}));
    EXPECT_FALSE(h.detector.WarmUpTimer().isActive());
}

TEST(DetectorLineWatch, shortDrop_raisesNothing) {
    DetectorHarness h;
    h.connect();
    h.detector.Port().injectLineState(false, false);
    h.detector.Port().injectLineState(true, false);
    // Well past the 18-tick delay.
    orvi::waitTicks(60);
    EXPECT_TRUE(h.actions.empty());
}

TEST(DetectorLineWatch, dcdChangeWhileDsrOn_raisesDeltaDcd) {
    DetectorHarness h;
    h.connect();
    h.detector.Port().injectLineState(true, false);
    h.detector.Port().injectLineState(true, true);
    // Each of the two state changes with DSR on raises its own DCD action.
    EXPECT_EQ(h.actions, (std::vector<Action>{{adDeltaDCD, true}, {adDeltaDCD, true}}));
}

TEST(DetectorLineWatch, secondReset_doesNotDoubleTheWatch) {
    DetectorHarness h;
    h.connect();
    // connect twice, one change, one action: the second connect does not install a second watch.
    h.connect();
    h.detector.Port().injectLineState(true, false);
    EXPECT_EQ(h.actions, (std::vector<Action>{{adDeltaDCD, true}}));
}

TEST(DetectorLineWatch, withoutReset_lineChangesRaiseNothing) {
    DetectorHarness h;
    h.detector.QueryStatus(); // opens the line without a reset
    h.detector.Port().injectLineState(false, false);
    orvi::waitTicks(60);
    EXPECT_TRUE(h.actions.empty());
}

// Records the simulator streams at four a second over a little more than the silence limit.
int limitRecords() {
    // At four records a second each record is 250 ms. With a 3000 ms limit this gives 12 + 4 = 16
    // records.
    return int(TAuralisInstNonVisTwo::SilenceLimitMs() / 250.0) + 4;
}

// A detector that stops talking while its line stays up (firmware stuck, cable still in).
TEST(DetectorSilenceWatch, noReadingsWhileOpen_reportedOnceThenClearedByTheNextReading) {
    DetectorHarness h;
    std::vector<bool> lost;
    h.detector.OnSignalLost = [&](QObject*, bool l) { lost.push_back(l); };
    h.connect();
    h.sim->setReadingsPerSecond(4);
    // Readings for longer than the limit: nothing to report.
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return h.sim->recordsSent() >= limitRecords(); }));
    EXPECT_TRUE(lost.empty());

    // The simulator stops both readings and replies while the line stays open.
    h.sim->setResponding(false);
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return !lost.empty(); }));
    EXPECT_TRUE(h.detector.SignalLost());
    // Commands go unanswered meanwhile; the loss is reported once.
    h.detector.QueryStatus();
    h.detector.OpenGas(0);
    // The two commands sent during the silence raise no second loss report.
    EXPECT_EQ(lost, std::vector<bool>{true});

    h.sim->setResponding(true);
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return lost.size() == 2; }));
    EXPECT_EQ(lost, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.detector.SignalLost());
}

TEST(DetectorSilenceWatch, limitIsThreeSecondsOfTheDetectorsTimeAndAtLeastOneRealSecond) {
    const struct {
        double scale, limitMs;
    } cases[] = {{1.0, 3000.0}, {3.0, 3000.0}, {5.0, 5000.0}, {30.0, 30000.0}};
    for (const auto& c : cases) {
        orvi::Clock::setTimeScale(c.scale);
        EXPECT_EQ(TAuralisInstNonVisTwo::SilenceLimitMs(), c.limitMs) << c.scale;
    }
}

TEST(DetectorSilenceWatch, closedLine_isNoSilence) {
    DetectorHarness h;
    std::vector<bool> lost;
    h.detector.OnSignalLost = [&](QObject*, bool l) { lost.push_back(l); };
    // The simulator streams before any connect, so no one is reading yet.
    h.sim->setReadingsPerSecond(4);
    // Longer than the limit with nobody listening.
    ASSERT_TRUE(DetectorHarness::waitFor([&] { return h.sim->recordsSent() >= limitRecords(); }));
    EXPECT_TRUE(lost.empty());
    // Opened: the count starts there, and readings keep it quiet.
    h.connect();
    // The count is taken at the moment of opening, so only records sent after it count toward the
    // limit.
    const int sent = h.sim->recordsSent();
    ASSERT_TRUE(
        DetectorHarness::waitFor([&] { return h.sim->recordsSent() >= sent + limitRecords(); }));
    EXPECT_TRUE(lost.empty());
}

} // namespace
