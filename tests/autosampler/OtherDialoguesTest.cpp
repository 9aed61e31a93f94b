/*
 * Checks the sampler driver against a simulator of each model (Cetac, 63.130, 63.110, 63.120). A
 * parameterised test runs one driver call per case and compares two things: the commands the
 * simulator logged, with repeated status polls folded, and the events the driver reported. The
 * commands and events of a case's set-up are dropped first. Further tests cover the Cetac position
 * table, retry counts, register polling time-outs, single-letter datum and position failures, and
 * slave-mode line handling. Clock time scaling lets the long time-outs pass quickly.
 */
#include "Clock.h"
#include "DeviceRig.h"
#include "DialogueCetac.h"

#include <QSet>

namespace {

using Commands = QByteArrayList;
using Event = DeviceRig::Event;

// What the device took, with repeated status polls folded into one: how many polls a wait
// needs depends on the machine's load, their order does not.
Commands folded(const QByteArrayList& log) {
    // Only these letters are folded. Other repeated commands, such as the two "I" of a 63.110
    // initialise, stay as sent.
    static const QSet<QByteArray> polls{"R", "H", "P", "T"};
    Commands out;
    for (const QByteArray& c : log) {
        // A poll is dropped only when the last kept command is the same poll. For example, R, R,
        // B, R folds to R, B, R.
        if (!(polls.contains(c) && !out.isEmpty() && out.back() == c))
            out.append(c);
    }
    return out;
}

// The 63.130's register block around the writes, as the device reads the frames.
Commands block(const Commands& writes) {
    // For example, block({"Eb0"}) gives D1, O1, Eb0, O1, B, R. The closing R stands for however
    // many status polls the wait took.
    return Commands{"D1", "O1"} + writes + Commands{"O1", "B", "R"};
}

struct ExchangeCase {
    const char* name;
    TSamplerTypes type;
    // May be null. Its commands and events are cleared by rig.forget before run, so expected and
    // reported hold only what run causes.
    std::function<void(TASampler&)> setUp; // its commands and events are forgotten
    std::function<void(TASampler&)> run;
    Commands expected;
    // Across the cases below, the last field is true only where the driver reports a failure.
    std::vector<Event> reported;
};

class OtherDialogues : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(OtherDialogues, sendTheModelsCommandsAndReport) {
    const ExchangeCase& c = GetParam();
    DeviceRig rig(c.type);
    if (c.setUp)
        c.setUp(rig.sampler);
    // Without this, the home move in cetacRacks would show up as a HOME command and a homed event.
    rig.forget();
    c.run(rig.sampler);
    // A command that awaits no answer may still be on its way.
    orvi::waitUntil([&] { return folded(rig.sim->log()).size() >= c.expected.size(); }, 2000);
    // Test names are only indices, so the case's name is printed on failure to identify it.
    EXPECT_EQ(folded(rig.sim->log()), c.expected) << c.name;
    EXPECT_EQ(rig.events, c.reported) << c.name;
    rig.dialogs.verify();
}

// Cetac trays: 5 standards, then two racks of 60.
void cetacRacks(TASampler& s) {
    s.UseRacks = true;
    s.RackSize0 = 5;
    s.RackSize1 = 60;
    s.RackSize2 = 60;
    s.GoHome();
}

void ownTable(TASampler& s) {
    // Entry 0 is the depth ("35"). The cases below send it as Eb35 after a move, and for a lowered
    // probe whatever depth argument is given.
    s.Positions = {"35", "3/4", "5/6", "7/8"};
}

void initialised(TASampler& s) {
    // An empty entry 0 leaves no table depth. Entries 1 to 3 are the positions sent as they stand,
    // for example "2" for MoveToPosition(2).
    s.Positions = {"", "1", "2", "3"};
    s.Initialise();
}

void initialisedAndDown(TASampler& s) {
    initialised(s);
    s.LowerProbe("");
}

const Event homed{saGoHome, true, 0, false};

INSTANTIATE_TEST_SUITE_P(
    Sampler, OtherDialogues,
    ::testing::Values(
        // Cetac.
        ExchangeCase{
            "Cetac home", stCetac, nullptr, [](TASampler& s) { s.GoHome(); }, {"HOME"}, {homed}},
        ExchangeCase{"Cetac wash",
                     stCetac,
                     nullptr,
                     [](TASampler& s) { s.GoToWash(); },
                     {"RINSE"},
                     {{saGoToWash, true, 0, false}}},
        ExchangeCase{"Cetac raise",
                     stCetac,
                     nullptr,
                     [](TASampler& s) { s.RaiseProbe(); },
                     {"UP"},
                     {{saRaiseProbe, true, 0, false}}},
        ExchangeCase{"Cetac lower",
                     stCetac,
                     nullptr,
                     [](TASampler& s) { s.LowerProbe("140"); },
                     {"DOWN=140"},
                     {{saLowerProbe, true, 0, false}}},
        ExchangeCase{"Cetac initialise does nothing",
                     stCetac,
                     nullptr,
                     [](TASampler& s) { s.Initialise(); },
                     {},
                     {}},
        ExchangeCase{"Cetac standard 3 then down to the depth",
                     stCetac,
                     cetacRacks,
                     [](TASampler& s) { s.MoveToPosition(3); },
                     {"STD=3", "DOWN=140"},
                     {{saMoveToPosition, true, 3, false}, {saLowerProbe, true, 3, false}}},
        ExchangeCase{
            "Cetac tubes of one tray name the tray once",
            stCetac,
            cetacRacks,
            [](TASampler& s) {
                // Index 6 is the first tube after the five standards, so it is tube 0-0. Index 7
                // is 0-1, and the second move sends no new TRAY.
                s.MoveToPosition(6);
                s.MoveToPosition(7);
            },
            {"TRAY=60", "TUBE=0-0-140", "TUBE=0-1-140"},
            {{saMove_n_LowerProbe, true, 6, false}, {saMove_n_LowerProbe, true, 7, false}}},
        ExchangeCase{"Cetac rack 2 tube 1 runs on after rack 1's five rows",
                     stCetac,
                     cetacRacks,
                     [](TASampler& s) { s.MoveToPosition(5 + 60 + 1); },
                     {"TRAY=60", "TUBE=5-0-140"},
                     {{saMove_n_LowerProbe, true, 66, false}}},
        ExchangeCase{"Cetac MoveTo keeps the probe up",
                     stCetac,
                     cetacRacks,
                     [](TASampler& s) { EXPECT_TRUE(s.MoveTo(7)); },
                     {"TRAY=60", "TUBE=0-1-0"},
                     {{saMoveToPosition, true, 7, false}}},
        ExchangeCase{"Cetac without racks",
                     stCetac,
                     [](TASampler& s) {
                         // Without racks, entry 1 of the table is sent as an absolute position and
                         // entry 0 is not sent.
                         s.Positions = {"140", "12"};
                     },
                     [](TASampler& s) { s.MoveToPosition(1); },
                     {"ABS=12"},
                     {{saMove_n_LowerProbe, true, 1, false}}},
        ExchangeCase{"Cetac index beyond the table",
                     stCetac,
                     cetacRacks,
                     [](TASampler& s) {
                         // With 5 standards and two racks of 60 the table has 1 + 5 + 120 = 126
                         // entries, so 126 is one past the end. Index 0 is refused as well.
                         s.MoveToPosition(126);
                         s.MoveToPosition(0);
                     },
                     {},
                     {}},
        // 63.130.
        ExchangeCase{"63.130 home",
                     st63130,
                     nullptr,
                     [](TASampler& s) { s.GoHome(); },
                     block({"Eh99", "Ea0/0"}),
                     {homed}},
        ExchangeCase{"63.130 wash",
                     st63130,
                     ownTable,
                     [](TASampler& s) { s.GoToWash(); },
                     block({"Eh99", "Ef"}),
                     {{saGoToWash, true, 0, false}}},
        ExchangeCase{"63.130 position 2 with the table's depth",
                     st63130,
                     ownTable,
                     [](TASampler& s) { s.MoveToPosition(2); },
                     block({"Eh99", "Ea5/6", "Eb35"}),
                     {{saMove_n_LowerProbe, true, 2, false}}},
        ExchangeCase{"63.130 MoveTo",
                     st63130,
                     ownTable,
                     [](TASampler& s) { EXPECT_TRUE(s.MoveTo(3)); },
                     block({"Eh99", "Ea7/8"}),
                     {{saMoveToPosition, true, 3, false}}},
        ExchangeCase{"63.130 raise to the top",
                     st63130,
                     ownTable,
                     [](TASampler& s) { EXPECT_TRUE(s.RaiseProbe("0")); },
                     block({"Eb0"}),
                     {{saRaiseProbe, true, 0, false}}},
        ExchangeCase{"63.130 lower to the table's depth",
                     st63130,
                     ownTable,
                     [](TASampler& s) { s.LowerProbe("99"); },
                     block({"Eb35"}),
                     {{saLowerProbe, true, 0, false}}},
        ExchangeCase{"63.130 initialise does nothing",
                     st63130,
                     nullptr,
                     [](TASampler& s) { s.Initialise(); },
                     {},
                     {}},
        // 63.110.
        ExchangeCase{"63.110 initialise", st63110, nullptr, initialised, {"I", "I", "H"}, {homed}},
        ExchangeCase{"63.110 home",
                     st63110,
                     initialised,
                     [](TASampler& s) { s.GoHome(); },
                     {"H", "I", "I", "H"},
                     {homed}},
        ExchangeCase{"63.110 lower",
                     st63110,
                     initialised,
                     [](TASampler& s) { s.LowerProbe(""); },
                     {"D", "P"},
                     {{saLowerProbe, true, 0, false}}},
        ExchangeCase{"63.110 raise unchecked",
                     st63110,
                     initialisedAndDown,
                     [](TASampler& s) { s.RaiseProbe(); },
                     {"U"},
                     {{saRaiseProbe, true, 0, false}}},
        ExchangeCase{"63.110 raise checked",
                     st63110,
                     initialisedAndDown,
                     [](TASampler& s) {
                         // With the check on, the raise is followed by a poll. Without it, as in
                         // the case above, only U is sent.
                         s.RaiseProbeCheck = true;
                         s.RaiseProbe();
                     },
                     {"U", "P"},
                     {{saRaiseProbe, true, 0, false}}},
        ExchangeCase{"63.110 odd position: outer valve",
                     st63110,
                     initialised,
                     [](TASampler& s) { s.MoveToPosition(3); },
                     {"U", "F", "T", "3", "T", "D", "P"},
                     {{saRaiseProbe, true, 0, false},
                      {saSetValveOuter, true, 0, false},
                      {saMoveToPosition, true, 3, false},
                      {saLowerProbe, true, 3, false}}},
        ExchangeCase{"63.110 wash does nothing",
                     st63110,
                     initialised,
                     [](TASampler& s) { s.GoToWash(); },
                     {},
                     {}},
        // 63.120.
        ExchangeCase{"63.120 initialise", st63120, nullptr, initialised, {"I", "H"}, {homed}},
        ExchangeCase{"63.120 home with the probe up",
                     st63120,
                     initialised,
                     [](TASampler& s) { s.GoHome(); },
                     {"P", "I", "H"},
                     {homed}},
        ExchangeCase{"63.120 home with the probe down raises it first",
                     st63120,
                     initialisedAndDown,
                     [](TASampler& s) { s.GoHome(); },
                     {"P", "U", "I", "H"},
                     {{saRaiseProbe, true, 0, false}, homed}},
        ExchangeCase{"63.120 lower",
                     st63120,
                     initialised,
                     [](TASampler& s) { s.LowerProbe(""); },
                     {"D", "P"},
                     {{saLowerProbe, true, 0, false}}},
        ExchangeCase{"63.120 even position: inner valve",
                     st63120,
                     initialised,
                     [](TASampler& s) { s.MoveToPosition(2); },
                     {"P", "N", "2", "T", "D", "P"},
                     {{saSetValveInner, true, 2, false},
                      {saMoveToPosition, true, 2, false},
                      {saLowerProbe, true, 2, false}}},
        ExchangeCase{"63.120 wash does nothing",
                     st63120,
                     initialised,
                     [](TASampler& s) { s.GoToWash(); },
                     {},
                     {}}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::to_string(info.index); });

TEST(CetacPositions, tableNumbersTraysRowByRow) {
    // The zero rack sizes add no entries. The table is the depth, then the standards as STD=n,
    // then each rack's tubes as the rack size followed by row-column-depth, twelve to a row.
    const QStringList table = orvi::autosampler::dcetac::positionTable("140", {2, 60, 60, 0, 0});
    ASSERT_EQ(table.size(), 1 + 2 + 60 + 60);
    EXPECT_EQ(table[0], "140");
    EXPECT_EQ(table[1], "STD=1");
    // Index 3 follows the depth and the two standards, so it is rack 1's first tube.
    EXPECT_EQ(table[3], "60,0-0-140");
    EXPECT_EQ(table[3 + 13], "60,1-1-140");     // tube 14 of rack 1: 13 = 1 x 12 + 1
    EXPECT_EQ(table[2 + 60 + 1], "60,5-0-140"); // rack 2 tube 1: n = 60
    // Drops only the depth part, which is how MoveTo keeps the probe up.
    EXPECT_EQ(orvi::autosampler::dcetac::withoutDepth("5-0-140"), "5-0-0");
}

TEST(CetacRetries, homeIsTriedTwiceMoreThenReportedOnce) {
    // With 2 failures the third HOME succeeds. With 3 failures every try fails. Either way exactly
    // three HOME commands go out.
    for (const int failures : {2, 3}) {
        DeviceRig rig(stCetac);
        rig.device<orvi::CetacSimulator>().answerErrorTo("HOME", failures);
        if (failures == 3) {
            rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Initialising",
                                      orvi::ModalResult::OK, orvi::mbOK);
        }
        rig.sampler.GoHome();
        EXPECT_EQ(rig.count("HOME"), 3) << failures;
        const std::vector<Event> expected = failures == 2
                                                ? std::vector<Event>{homed}
                                                : std::vector<Event>{{saGoHome, false, 0, true}};
        EXPECT_EQ(rig.events, expected) << failures;
        // The retry counter is back at 0 whether the home succeeded or gave up, so the next
        // command starts with full retries.
        EXPECT_EQ(rig.sampler.RetryCount, 0);
        rig.dialogs.verify();
    }
}

TEST(CetacRetries, aFailedTubeIsReportedAtOnce) {
    DeviceRig rig(stCetac);
    cetacRacks(rig.sampler);
    rig.forget();
    rig.sim->answerErrorTo("TUBE", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Moving To Position",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.MoveToPosition(6);
    // Only one TUBE command appears: a failed tube is not retried, unlike HOME.
    EXPECT_EQ(rig.sim->log(), (Commands{"TRAY=60", "TUBE=0-0-140"}));
    // The event carries AtPosition, still set by the home move before.
    EXPECT_EQ(rig.events, (std::vector<Event>{{saMoveToPosition, true, 6, true}}));
    EXPECT_FALSE(rig.sampler.LastMoveOk);
}

TEST(Register63130, aBusyMoveIsPolledUntilItEnds) {
    DeviceRig rig(st63130);
    ownTable(rig.sampler);
    rig.sampler.MoveToPosition(2);
    auto& device = rig.device<orvi::RegisterSamplerSimulator>();
    EXPECT_EQ(device.position(), "5/6");
    EXPECT_EQ(device.probeDepth(), "35");
    // Busy at first ("I"), then "E": the driver takes "E" once the device has been busy.
    EXPECT_GT(rig.count("R"), 1);
    EXPECT_EQ(rig.count("B"), 1);
    EXPECT_TRUE(rig.sampler.AtPosition);
    EXPECT_TRUE(rig.sampler.LastMoveOk);
}

TEST(Register63130, aSilentPollRepeatsTheMoveAndTwentyOneGiveUpWithOneMessage) {
    {
        DeviceRig rig(st63130);
        ownTable(rig.sampler);
        rig.sim->staySilentFor("R", 1);
        rig.sampler.MoveToPosition(2);
        // A single silent poll costs one repeat of the whole move, so B goes out twice, and the
        // move still ends well.
        EXPECT_EQ(rig.count("B"), 2);
        EXPECT_EQ(rig.events, (std::vector<Event>{{saMove_n_LowerProbe, true, 2, false}}));
    }
    {
        DeviceRig rig(st63130);
        // The 21 time-outs of 4 s, 84 s of clock time, then pass in under a second.
        orvi::Clock::setTimeScale(100); // 21 time-outs of 4 s
        ownTable(rig.sampler);
        rig.sim->staySilentFor("R", 1000);
        rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Moving To Position",
                                  orvi::ModalResult::OK, orvi::mbOK);
        rig.sampler.MoveToPosition(2);
        // One first try and twenty repeats give 21 B commands, followed by a single message and a
        // single failure event.
        EXPECT_EQ(rig.count("B"), 21);
        EXPECT_EQ(rig.events, (std::vector<Event>{{saMoveToPosition, false, 2, true}}));
        EXPECT_FALSE(rig.sampler.LastMoveOk);
        EXPECT_EQ(rig.sampler.RetryCount, 0);
    }
}

TEST(SingleLetter, aDeviceThatKeepsFailingItsDatumIsGivenUpNotAskedForever) {
    DeviceRig rig(st63120);
    rig.sim->answerErrorTo("H", 2);
    rig.sampler.Initialise();
    // The first two H commands answer with an error, so the I-then-H datum pair is sent three
    // times until the third H succeeds.
    EXPECT_EQ(rig.sim->log(), (Commands{"I", "H", "I", "H", "I", "H"}));
    EXPECT_EQ(rig.events, (std::vector<Event>{homed}));
    EXPECT_TRUE(rig.sampler.IsHomed);
}

TEST(SingleLetter, a63120PositionThatNeverArrivesIsRetriedThenReportedOnce) {
    DeviceRig rig(st63120);
    initialised(rig.sampler);
    // The 21 waits of 14 s, 294 s of clock time, take about 3 s at this scale.
    orvi::Clock::setTimeScale(100); // 21 waits of 14 s
    rig.forget();
    rig.sim->staySilentFor("2", 1000);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Moving To Position",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.MoveToPosition(2);
    // The position command itself is resent: the silence is set up for "2", and 21 of them are
    // counted.
    EXPECT_EQ(rig.count("2"), 21);
    EXPECT_EQ(rig.errors(), (std::vector<Event>{{saMoveToPosition, false, 2, true}}));
}

TEST(SingleLetter, aFailedHomeSettingDatumClosesTheOwnPort) {
    DeviceRig rig(st63120);
    rig.sim->answerErrorTo("P", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Setting Datum",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.GoHome();
    EXPECT_EQ(rig.errors(), (std::vector<Event>{{saGoHome, false, 0, true}}));
    // After the failure the driver's own port is closed, not just reported.
    EXPECT_FALSE(rig.sampler.SlaveComPort()->isOpen());
}

// Slave mode: the driver takes the shared line (DTR off, RTS on) for its commands and hands it
// back (DTR on, RTS off) when a step is reported. A pseudo-terminal has no modem lines, so the
// states are read from the port the driver shares.
TEST(SingleLetter, slaveModeTakesTheSharedLineAndHandsItBack) {
    DeviceRig rig(st63120);
    QObject owner;
    // The QObject owner is the port's parent and is destroyed at the end of the test. The port is
    // created with auto-open off, so opening it is left to the driver.
    auto* shared = new orvi::ComPort(&owner);
    shared->setComNumber(SamplerRig::kComNumber);
    shared->setAutoOpen(false);
    shared->setDtr(true); // the other component holds the line
    shared->setRts(false);
    rig.sampler.SetSlaveComPort(shared);
    ASSERT_TRUE(rig.sampler.Slave());
    std::vector<std::pair<bool, bool>> lineAtCommand;
    // The line state is sampled at each command the simulator takes, which is while the driver
    // should hold the line.
    rig.sim->onCommand = [&](const QByteArray&) {
        lineAtCommand.emplace_back(shared->dtr(), shared->rts());
    };
    rig.sampler.Positions = {"", "1", "2"};
    rig.sampler.Initialise();
    rig.sampler.MoveToPosition(1);
    ASSERT_FALSE(lineAtCommand.empty());
    for (const auto& [dtr, rts] : lineAtCommand) {
        EXPECT_FALSE(dtr);
        EXPECT_TRUE(rts);
    }
    // After the last reported step the line is handed back in the state it was given in.
    EXPECT_TRUE(shared->dtr());
    EXPECT_FALSE(shared->rts());
    EXPECT_EQ(rig.device<orvi::SingleLetterSamplerSimulator>().position(), "1");
    EXPECT_TRUE(rig.device<orvi::SingleLetterSamplerSimulator>().probeDown());
    // Position 1 is odd, so the outer valve F is set, as in the 63.110 odd-position case.
    EXPECT_EQ(rig.device<orvi::SingleLetterSamplerSimulator>().valve(), 'F');
}

} // namespace
