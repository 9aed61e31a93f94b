/*
 * Checks the autosampler driver against a simulated 63.140 by comparing the commands the device
 * receives and the events the driver reports. A parameterised suite covers one operation per case,
 * and separate tests cover the rack position table, the retry limit, failure reports, port
 * selection, the line settings of each model and reply capture. Each test builds a fresh
 * SamplerRig, which holds the sampler, the simulator with its command log, the recorded events and
 * scripted message boxes. A case that needs a prepared state runs its set-up first and then clears
 * the log, so only the operation under test is compared.
 */
#include "Dialogue63140.h"
#include "SamplerRig.h"

#include <QObject>

namespace {

using Commands = QByteArrayList;

// One row of the suite: the name labels failures, a null setUp is skipped, run drives the sampler
// and expected is the whole command list in the order the device must receive it.
struct ExchangeCase {
    const char* name;
    std::function<void(SamplerRig&)> setUp; // after the rig is made, before the log is cleared
    std::function<void(TASampler&)> run;
    Commands expected;
};

// The fixture holds no state; each case builds its own rig inside the test body.
class SamplerExchange : public ::testing::TestWithParam<ExchangeCase> {};

// What crosses the wire for each operation, command by command, as the device receives it.
TEST_P(SamplerExchange, sendsTheDialogue) {
    const ExchangeCase& c = GetParam();
    SamplerRig rig;
    if (c.setUp)
        c.setUp(rig);
    // Clearing here drops what the set-up sent, for example the home move and rack writes of
    // withRacks, which would otherwise come before the expected commands.
    rig.forget();
    c.run(rig.sampler);
    // The match is exact and ordered, so an extra, missing or reordered command fails the case.
    EXPECT_EQ(rig.sim->commands(), c.expected) << c.name;
    EXPECT_TRUE(rig.errors().empty()) << c.name;
    // A busy simulator after the run means a reply the driver never read.
    EXPECT_FALSE(rig.sim->busy()) << c.name << ": an answer was left behind";
}

// Rack sizes 6 and 21 followed by three empty racks, the same sizes that kRackSetUp writes and
// that the table test reads back.
const std::array<int, 5> kRacks{6, 21, 0, 0, 0};
// The material write and then one set_rack per rack, racks 0 to 4 in order, with which a home move
// with racks ends; home cases append it to their expected list.
const Commands kRackSetUp{"set_mat(0)",    "set_rack(0,6)", "set_rack(1,21)",
                          "set_rack(2,0)", "set_rack(3,0)", "set_rack(4,0)"};

// Leaves the sampler homed with the 6 + 21 rack table, so position numbers resolve to rack and
// tube pairs.
void withRacks(SamplerRig& rig) {
    rig.homeWithRacks();
}

// Entry 0 is the depth and entries 1 and 2 are x,y pairs, so position 2 gives move_xy(30,40) and
// then move_z(150).
void withOwnTable(SamplerRig& rig) {
    // Without rack addressing the owner fills the table in tray coordinates.
    rig.sampler.Positions = {"150", "10,20", "30,40"};
}

// Parameter names are built from the index, since the case names hold spaces and punctuation that
// test names cannot take.
INSTANTIATE_TEST_SUITE_P(
    Sampler, SamplerExchange,
    ::testing::Values(
        ExchangeCase{
            "initialise with racks: the first home move comes before the table",
            [](SamplerRig& r) {
                // With racks enabled, Initialise reads the position twice around the reset and
                // then makes the same xy home move as a sampler without racks, before the rack
                // table goes out.
                r.sampler.UseRacks = true;
                r.sampler.RackSize0 = 6;
                r.sampler.RackSize1 = 21;
            },
            [](TASampler& s) { s.Initialise(); },
            Commands{"position_read", "reset", "position_read", "move_z(0)", "move_xy(9,55)"} +
                kRackSetUp},
        ExchangeCase{"home once the table exists", withRacks, [](TASampler& s) { s.GoHome(); },
                     Commands{"move_z(0)", "move_sample(0,1)"} + kRackSetUp},
        ExchangeCase{"home without racks",
                     nullptr,
                     [](TASampler& s) { s.GoHome(); },
                     {"move_z(0)", "move_xy(9,55)"}},
        ExchangeCase{"position 7 is the first tube of rack 1",
                     withRacks,
                     [](TASampler& s) { s.MoveToPosition(7); },
                     {"move_z(0)", "move_sample(1,1)", "move_z(160)"}},
        ExchangeCase{"position in tray coordinates, lowered to the table's depth",
                     withOwnTable,
                     [](TASampler& s) { s.MoveToPosition(2); },
                     {"move_z(0)", "move_xy(30,40)", "move_z(150)"}},
        ExchangeCase{"wash with racks",
                     withRacks,
                     [](TASampler& s) { s.GoToWash(); },
                     {"move_z(0)", "move_sample(0,0)", "move_z(155)"}},
        ExchangeCase{"wash without racks",
                     nullptr,
                     [](TASampler& s) { s.GoToWash(); },
                     {"move_z(0)", "move_xy(13,14)", "move_z(155)"}},
        ExchangeCase{"wash relay on at the wash station, off before the next raise",
                     withRacks,
                     [](TASampler& s) {
                         // The relay is switched on once the probe is down at the wash and off
                         // before the next raise; the move to position 2 sends no relay write,
                         // because the relay is already off.
                         s.WashRelay = true;
                         s.GoToWash();
                         s.MoveToPosition(1);
                         s.MoveToPosition(2);
                     },
                     {"move_z(0)", "move_sample(0,0)", "move_z(155)", "relay_write(a,1)",
                      "relay_write(a,0)", "move_z(0)", "move_sample(0,1)", "move_z(160)",
                      "move_z(0)", "move_sample(0,2)", "move_z(160)"}},
        ExchangeCase{"relay write",
                     nullptr,
                     [](TASampler& s) { s.WriteRelay('c', 1); },
                     {"relay_write(c,1)"}},
        ExchangeCase{"index 0 sends nothing",
                     withRacks,
                     [](TASampler& s) {
                         // Entry 0 of the table is the depth, not a position, so index 0 moves
                         // nothing and MoveTo returns false.
                         s.MoveToPosition(0);
                         EXPECT_FALSE(s.MoveTo(0));
                     },
                     {}},
        ExchangeCase{"index beyond the table sends nothing",
                     withRacks,
                     [](TASampler& s) {
                         // The table has 28 entries (the depth plus 6 + 21 tubes), so valid
                         // positions are 1 to 27 and 28 is refused without sending anything.
                         s.MoveToPosition(28);
                         EXPECT_FALSE(s.MoveTo(28));
                     },
                     {}},
        ExchangeCase{"move without lowering",
                     withRacks,
                     [](TASampler& s) { EXPECT_TRUE(s.MoveTo(3)); },
                     {"move_z(0)", "move_sample(0,3)"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// 63.140 table for racks of 6 and 21 tubes and the depth 160.
TEST(SamplerPositions, tableNumbersRackAfterRackBehindTheDepth) {
    // Entry 0 is the depth, followed by "rack,tube" pairs with tubes counted from 1: here 28
    // entries, where position 7 is "1,1".
    QStringList expected{"160"};
    for (int k = 1; k <= 6; ++k)
        expected << QString("0,%1").arg(k);
    for (int k = 1; k <= 21; ++k)
        expected << QString("1,%1").arg(k);
    EXPECT_EQ(orvi::autosampler::d63140::positionTable("160", kRacks), expected);

    // The home move must build the same table that positionTable returns.
    SamplerRig rig;
    rig.homeWithRacks();
    EXPECT_EQ(rig.sampler.Positions, expected);
    EXPECT_EQ(rig.sampler.StandardCount, 6);
    // The device took the set-up.
    EXPECT_EQ(rig.sim->material(), "0");
    // Sizes are read back from the simulator for all five racks, including the zero-sized ones.
    const int sizes[] = {6, 21, 0, 0, 0};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(rig.sim->rackSize(r), sizes[r]) << "rack " << r;
}

// Each set-up write is answered before the next command goes out, so a relay write right after
// a home move is reported only once the relay has switched.
TEST(SamplerPositions, setUpAnswersAreTakenBeforeTheNextCommand) {
    SamplerRig rig;
    rig.homeWithRacks();
    // Starts at -1 so that a missing report cannot pass as a relay that reads 0.
    int relayAtReport = -1;
    // The relay state is read at the moment the driver reports, so 1 proves the relay write was
    // answered before the report, even though the set-up writes of the home move went out just
    // before it.
    rig.sampler.OnSamplerAction = [&](QObject*, TSamplerActions a, bool, int) {
        if (a == saRelayTrigger)
            relayAtReport = rig.sim->relay('b');
    };
    rig.sampler.GoHome();
    rig.sampler.WriteRelay('b', 1);
    EXPECT_EQ(relayAtReport, 1);
}

// An error on the home move must leave Positions as it was, here still empty, and end in a single
// error event.
TEST(SamplerPositions, failedHomeKeepsTheTableItHad) {
    SamplerRig rig;
    rig.sampler.UseRacks = true;
    rig.sampler.RackSize0 = 6;
    // Every move_xy for the next 21 attempts is answered with an error.
    rig.sim->answerErrorTo("move_xy", 21);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Initialising",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.GoHome();
    EXPECT_TRUE(rig.sampler.Positions.isEmpty());
    // The fields are action, success flag, position and whether the event came through the error
    // handler.
    EXPECT_EQ(rig.errors(), (std::vector<SamplerRig::Event>{{saGoHome, false, 0, true}}));
}

// A position move that keeps failing is tried 21 times in all; only the last failure is
// reported, once, with the driver's message.
TEST(SamplerRetry, twentyOneErrorsGiveOneReportTwentyGiveNone) {
    struct Case {
        int errors;
        bool reported;
    };
    // 21 errors exhaust the attempts and are reported; 20 leave the final attempt to succeed,
    // which is not reported.
    for (const Case c : {Case{21, true}, Case{20, false}}) {
        SamplerRig rig;
        rig.homeWithRacks();
        // With 6 tubes in rack 0, position 9 is the third tube of rack 1, sent as
        // move_sample(1,3).
        rig.sim->answerErrorTo("move_sample", c.errors);
        if (c.reported)
            rig.dialogs.expectMessage(orvi::MsgKind::Error,
                                      "#0 Autosampler Error: Moving To Position",
                                      orvi::ModalResult::OK, orvi::mbOK);
        rig.sampler.MoveToPosition(9);
        int moves = 0;
        for (const QByteArray& command : rig.sim->commands())
            moves += command.startsWith("move_sample(1,3)");
        // Both runs make 21 attempts: 21 failures, or 20 failures and one success.
        EXPECT_EQ(moves, 21) << c.errors;
        if (c.reported) {
            // Success carries AtPosition, still set by the home move before.
            EXPECT_EQ(rig.errors(),
                      (std::vector<SamplerRig::Event>{{saMoveToPosition, true, 9, true}}));
            // After giving up, the probe stays at height 0 and is not lowered.
            EXPECT_EQ(rig.sim->probeHeight(), 0) << "lowered after giving up";
        } else {
            EXPECT_TRUE(rig.errors().empty());
            EXPECT_EQ(rig.sim->probeHeight(), 160);
            EXPECT_EQ(rig.sim->commands().back(), "move_z(160)");
            // After 20 failed moves the probe is lowered only once, after the move that succeeded.
            EXPECT_EQ(rig.sim->commands().count("move_z(160)"), 1) << "lowered once";
        }
        // The retry counter is back at 0 whichever way the move ended.
        EXPECT_EQ(rig.sampler.RetryCount, 0);
        // Checked in each pass, so the message is consumed when 21 errors are given and no message
        // appears when 20 are given.
        rig.dialogs.verify();
    }
}

TEST(SamplerRetry, aSilentMoveIsRetriedWithoutAMessage) {
    SamplerRig rig;
    rig.homeWithRacks();
    // A move_sample that gets no answer counts as a failure and is retried: two sends, no message,
    // and the probe still lowered to 160.
    rig.sim->staySilentFor("move_sample", 1);
    rig.sampler.MoveToPosition(2);
    EXPECT_TRUE(rig.errors().empty());
    EXPECT_EQ(rig.sim->commands().count("move_sample(0,2)"), 2);
    EXPECT_EQ(rig.sim->probeHeight(), 160);
}

// The far end hangs up while the arm moves: the move times out, the retry cannot raise the
// probe, and that failure is the one reported; nothing hangs and nothing throws.
TEST(SamplerFailures, hangUpDuringAMoveEndsAsAProbeError) {
    SamplerRig rig;
    rig.homeWithRacks();
    // The simulator drops the line when the move is received, so the move times out and the probe
    // cannot be raised.
    rig.sim->hangUpOn("move_sample");
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Probe Error",
                              orvi::ModalResult::OK, orvi::mbOK);
    EXPECT_NO_THROW(rig.sampler.MoveToPosition(3));
    // The report names saRaiseProbe rather than the move, with the requested position 3.
    EXPECT_EQ(rig.errors(), (std::vector<SamplerRig::Event>{{saRaiseProbe, false, 3, true}}));
}

TEST(SamplerFailures, silentInitialisationIsReportedAndClosesThePort) {
    SamplerRig rig;
    // Both position reads of Initialise go unanswered.
    rig.sim->staySilentFor("position_read", 2);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Initialising",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.Initialise();
    EXPECT_EQ(rig.errors(), (std::vector<SamplerRig::Event>{{saGoHome, false, 0, true}}));
    // After a failed initialisation the port is left closed.
    EXPECT_FALSE(rig.sampler.SlaveComPort()->isOpen());
}

TEST(SamplerFailures, relayFailureCarriesTheTagAndIsNotRetried) {
    SamplerRig rig;
    // The tag appears as "#3" at the start of the message; a rig with the default tag shows "#0".
    rig.sampler.Tag = 3;
    rig.sim->answerErrorTo("relay_write", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#3 Autosampler Error: Relay Failure",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.WriteRelay('d', 1);
    EXPECT_EQ(rig.errors(), (std::vector<SamplerRig::Event>{{saRelayTrigger, false, 0, true}}));
    // A single relay_write proves that a relay error is not retried.
    EXPECT_EQ(rig.sim->commands(), Commands{"relay_write(d,1)"});
}

TEST(SamplerFailures, aPortThatDoesNotExistThrowsFromTheFirstCommand) {
    SamplerRig rig;
    // Port 200 is not in the port map, so the failure comes as an exception from Initialise and no
    // event is recorded.
    rig.sampler.SetComNumber(200);
    EXPECT_THROW(rig.sampler.Initialise(), orvi::ComPortError);
    EXPECT_TRUE(rig.events.empty());
}

TEST(SamplerPort, portNumberZeroAsksForAPort) {
    SamplerRig rig;
    // Port 0 makes the driver ask OnSelectPort for a number once, keep the answer and then send
    // the relay write on that port.
    rig.sampler.SetComNumber(0);
    int asked = 0;
    rig.sampler.OnSelectPort = [&]() -> std::optional<int> {
        ++asked;
        return SamplerRig::kComNumber;
    };
    rig.sampler.WriteRelay('a', 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rig.sampler.ComNumber(), SamplerRig::kComNumber);
    EXPECT_EQ(rig.sim->relay('a'), 1);

    // A sampler outside the rig whose callback returns no port makes the write throw ComPortError.
    TASampler refused;
    refused.SetSamplerType(st63140);
    refused.OnSelectPort = [] { return std::optional<int>(); };
    EXPECT_THROW(refused.WriteRelay('a', 1), orvi::ComPortError);
}

// Line settings and depth follow the model; only the 63.110 and 63.120 share a line.
TEST(SamplerModels, typeSetsTheLineTheDepthAndTheSharingRules) {
    struct Case {
        TSamplerTypes type;
        int baud, dataBits, stopBits;
        const char* depth; // "" when the model keeps the depth it had
        bool canShare;
    };
    // Baud rate, data bits and stop bits for each model; the depth "" means the preset "77" must
    // survive the type change.
    const Case cases[] = {{st63110, 2400, 7, 2, "", true},
                          {st63120, 2400, 7, 2, "", true},
                          {st63130, 9600, 8, 1, "", false},
                          {stCetac, 9600, 8, 1, "140", false},
                          {st63140, 9600, 8, 1, "160", false}};
    for (const Case& c : cases) {
        // The owner is made inside the loop, so each pass starts with a new port and sampler, both
        // deleted with their Qt parent.
        QObject owner;
        auto* shared = new orvi::ComPort(&owner);
        auto* sampler = new TASampler(&owner);
        sampler->ProbeDepth = "77";
        sampler->SetSamplerType(c.type);
        const orvi::ComPort* port = sampler->SlaveComPort();
        EXPECT_EQ(port->baud(), c.baud) << c.type;
        EXPECT_EQ(port->dataBits(), c.dataBits) << c.type;
        EXPECT_EQ(port->stopBits(), c.stopBits) << c.type;
        EXPECT_EQ(port->parity(), orvi::Parity::pNone) << c.type;
        EXPECT_EQ(sampler->ProbeDepth, *c.depth ? c.depth : "77") << c.type;
        // Only the sharing models accept SetSlave(true), and then they use the port made at the
        // start of the pass.
        sampler->SetSlave(true);
        EXPECT_EQ(sampler->Slave(), c.canShare) << c.type;
        EXPECT_EQ(sampler->SlaveComPort() == shared, c.canShare) << c.type;
    }
}

TEST(SamplerModels, sharedLineGoesBackToAnOwnLine) {
    QObject owner;
    auto* shared = new orvi::ComPort(&owner);
    TASampler sampler(&owner);
    sampler.SetSamplerType(st63120);
    sampler.SetComNumber(4);
    sampler.SetSlaveComPort(shared);
    EXPECT_TRUE(sampler.Slave());
    // Once the shared port is deleted, the sampler must stop sharing and go back to its own line
    // with the 63.120 baud rate.
    delete shared; // the owner removes the shared port
    EXPECT_FALSE(sampler.Slave());
    ASSERT_NE(sampler.SlaveComPort(), nullptr);
    EXPECT_EQ(sampler.SlaveComPort()->baud(), 2400);

    sampler.SetSlaveComPort(new orvi::ComPort(&owner));
    EXPECT_TRUE(sampler.Slave());
    // Changing to a model that cannot share drops the shared port and uses an own line at 9600.
    sampler.SetSamplerType(st63140); // a model that cannot share
    EXPECT_FALSE(sampler.Slave());
    EXPECT_EQ(sampler.SlaveComPort()->baud(), 9600);
}

TEST(SamplerCapture, keepsEveryCharacterButCarriageReturn) {
    SamplerRig rig;
    // The relay write opens the line, so the simulator's reply bytes have a reader.
    rig.sampler.WriteRelay('a', 0); // opens the line
    rig.sampler.CaptureReplies = true;
    rig.sim->send("ab\rc\r");
    // Waits until three characters have arrived, since the carriage returns are dropped and only
    // "abc" is kept.
    ASSERT_TRUE(orvi::waitUntil([&] { return rig.sampler.ReceiveBuffer.size() >= 3; }, 20000));
    EXPECT_EQ(rig.sampler.ReceiveBuffer, "abc");
}

} // namespace
