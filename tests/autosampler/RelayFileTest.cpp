/*
 * Tests the relay file in two layers. parseRelayFile splits the text into one list per phase by
 * header, and parseRelayEntry turns one line into a relay letter with state and delay conversions
 * that are checked only when asked for. TRelayRunner loads a file from its folder, remembering the
 * last file name, and runs a phase through the callbacks it is given: Log, WriteRelay,
 * SamplerReady, SamplerFailed and StopRequested. RunnerRig records those callbacks as strings, so
 * each test compares the full sequence of logs and writes.
 */
#include "Clock.h"
#include "RelayRunner.h"
#include "TempFolder.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace orvi::autosampler;

namespace {

TEST(RelayFile, HeadersCountInAnyCaseAndCommentsAndStrayLinesAreDropped) {
    // Headers match in any case and with surrounding spaces. Entries are trimmed and lowercased
    // but keep their inner spaces, and the last line needs no line break.
    const RelayLists lists = parseRelayFile("a,1,0\r\n" // before any header
                                            "' a comment\r\n"
                                            "  [Before AUTOSAMPLER move]  \r\n"
                                            "A,1,2\r\n"
                                            "\r\n"
                                            "   z , 0 , 5   \r\n"
                                            "  [Abort]\r\n"
                                            "b,0,0\r\n"
                                            "[other]\r\n"
                                            "[after data collection]\r\n"
                                            "[initialisation]\r\n"
                                            "c,1,1");
    // The "a,1,0" before any header is dropped, so "a,1,2" comes from "A,1,2".
    EXPECT_EQ(lists[RelayPhase::BeforeMove], (QStringList{"a,1,2", "z , 0 , 5"}));
    // An unknown header is kept as an entry; running the phase ignores it.
    EXPECT_EQ(lists[RelayPhase::Abort], (QStringList{"b,0,0", "[other]"}));
    // A header with no entries before the next header gives an empty list.
    EXPECT_TRUE(lists[RelayPhase::AfterDataCollect].isEmpty());
    EXPECT_EQ(lists[RelayPhase::Initialise], QStringList{"c,1,1"});
    EXPECT_TRUE(lists[RelayPhase::DuringDataCollect].isEmpty());
}

TEST(RelayFile, EntriesAndTheirConversions) {
    struct Case {
        const char* line;
        char relay; // 0: ignored
        int state;  // -1: conversion error
        int delay;  // -1: conversion error
    };
    // The line parses even when a value will not convert: the error is raised only when state() or
    // delaySeconds() is called. Valid states run 0 to 255 and delays 0 to 3599; a missing or
    // fractional delay fails.
    const Case cases[] = {
        {"a,1,2", 'a', 1, 2},     {"d,0,0", 'd', 0, 0},
        {"z,0,10", 'z', 0, 10},   {"b , 255 , 3599", 'b', 255, 3599},
        {"e,1,0", 0, 0, 0},       {"[other]", 0, 0, 0},
        {",1,0", 0, 0, 0},        {"a,x,0", 'a', -1, 0},
        {"a,1,3600", 'a', 1, -1}, {"a,1,-1", 'a', 1, -1},
        {"a,256,0", 'a', -1, 0},  {"a,1", 'a', 1, -1},
        {"c,1,2.5", 'c', 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = parseRelayEntry(c.line);
        // Lines with relay e, no relay, or a header give no entry at all.
        if (!c.relay) {
            EXPECT_FALSE(entry);
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->relay, c.relay);
        if (c.state < 0)
            EXPECT_THROW(entry->state(), RelayConversionError);
        else
            EXPECT_EQ(entry->state(), c.state);
        if (c.delay < 0)
            EXPECT_THROW(entry->delaySeconds(), RelayConversionError);
        else
            EXPECT_EQ(entry->delaySeconds(), c.delay);
    }
    EXPECT_EQ(parseRelayEntry("a,1,2")->logLine(), "relay: a --> status: 1 --> delay: 2");
}

// A runner over real files in a relay folder, recording what it logs and switches.
struct RunnerRig {
    TempFolder folder;
    // folder is declared first, so it exists before runner is built from its path.
    TRelayRunner runner{folder.folder()};
    QStringList events;
    bool ready = true;
    bool failed = false;
    bool stop = false;

    RunnerRig() {
        // Speeds the clock so the phases' delays pass quickly. The destructor sets it back to 1 so
        // later tests run in real time.
        orvi::Clock::setTimeScale(200.0);
        runner.Log = [this](const QString& line) { events << line; };
        runner.WriteRelay = [this](char relay, int state) {
            events << QStringLiteral("write %1 %2").arg(QLatin1Char(relay)).arg(state);
        };
        runner.SamplerReady = [this] { return ready; };
        runner.SamplerFailed = [this] { return failed; };
        runner.StopRequested = [this] { return stop; };
    }
    ~RunnerRig() { orvi::Clock::setTimeScale(1.0); }
};

// These three lines are logged each time a file is actually read.
const QStringList kLoadLines = {QString(15, ' '), "Relay file Load", "---------------"};

TEST(RelayRunner, APhaseLogsSwitchesAndPausesInFileOrder) {
    RunnerRig rig;
    // The runner drops e when loading. z logs and pauses 10 s but writes nothing, so only a and b
    // are switched.
    rig.folder.put("r.rly", "[before data collection]\r\na,1,0\r\ne,1,0\r\nz,0,10\r\nb,0,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    const double start = orvi::Clock::now();
    rig.runner.RunPhase(RelayPhase::BeforeDataCollect);
    // The clock difference is multiplied by 86400 to give seconds.
    const double waitedSeconds = (orvi::Clock::now() - start) * 86400.0;

    const QStringList expected = kLoadLines + QStringList{"list_beforeDataCollect",
                                                          "relay: a --> status: 1 --> delay: 0",
                                                          "write a 1",
                                                          "relay: z --> status: 0 --> delay: 10",
                                                          "relay: b --> status: 0 --> delay: 0",
                                                          "write b 0"};
    EXPECT_EQ(rig.events, expected);
    EXPECT_GE(waitedSeconds, 9.9); // within the clock's millisecond steps at this scale
}

TEST(RelayRunner, TheSameFileIsReadOnceAndAgainAfterAnother) {
    RunnerRig rig;
    rig.folder.put("one.rly", "[abort]\r\na,1,0\r\n");
    rig.folder.put("two.rly", "[abort]\r\nb,1,0\r\n");
    rig.runner.LoadRelayFile("one.rly");
    // The new content is not read, because the same name was loaded last, and the load header
    // appears only once.
    rig.folder.put("one.rly", "[abort]\r\nc,1,0\r\n");
    rig.runner.LoadRelayFile("one.rly");
    EXPECT_EQ(rig.runner.lists()[RelayPhase::Abort], QStringList{"a,1,0"});
    EXPECT_EQ(rig.events.count("Relay file Load"), 1);

    rig.runner.LoadRelayFile("two.rly");
    // After another file, the same name is read again: three loads in all.
    rig.runner.LoadRelayFile("one.rly");
    EXPECT_EQ(rig.runner.lists()[RelayPhase::Abort], QStringList{"c,1,0"});
    EXPECT_EQ(rig.events.count("Relay file Load"), 3);
}

TEST(RelayRunner, AMissingFileRunsEmptyPhasesThatLogOnlyTheirNames) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[initialisation]\r\na,1,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    // A missing file leaves every list empty rather than keeping r.rly's entries.
    rig.runner.LoadRelayFile("missing.rly");
    rig.events.clear();
    rig.runner.RunPhase(RelayPhase::Initialise);
    rig.runner.RunPhase(RelayPhase::AfterMove);
    EXPECT_EQ(rig.events, (QStringList{"list_initialise", "list_afterASMove"}));
}

TEST(RelayRunner, NothingRunsUnlessTheSamplerIsReadyAndNotStopped) {
    // One case is not ready, the other stopped. In both, only the phase name is logged.
    for (const auto& [ready, stop] : {std::pair{false, false}, std::pair{true, true}}) {
        RunnerRig rig;
        rig.folder.put("r.rly", "[after autosampler move]\r\na,1,0\r\n");
        rig.runner.LoadRelayFile("r.rly");
        rig.events.clear();
        rig.ready = ready;
        rig.stop = stop;
        rig.runner.RunPhase(RelayPhase::AfterMove);
        EXPECT_EQ(rig.events, QStringList{"list_afterASMove"});
    }
}

TEST(RelayRunner, AfterAReportedErrorEntriesPauseButSwitchNothing) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[after autosampler move]\r\na,1,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    rig.events.clear();
    rig.failed = true;
    rig.runner.RunPhase(RelayPhase::AfterMove);
    // The entry is still logged, and its delay still waits, but no write is made.
    EXPECT_EQ(rig.events, (QStringList{"list_afterASMove", "relay: a --> status: 1 --> delay: 0"}));
}

TEST(RelayRunner, AFailedWriteThatStopsSkipsTheRestOfThePhase) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[after data collection]\r\na,1,0\r\nb,1,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    rig.events.clear();
    // The driver's error event sets the stop and error flags.
    rig.runner.WriteRelay = [&rig](char, int) {
        rig.events << "write failed";
        rig.stop = rig.failed = true;
    };
    rig.runner.RunPhase(RelayPhase::AfterDataCollect);
    EXPECT_EQ(rig.events, (QStringList{"list_afterDataCollect",
                                       "relay: a --> status: 1 --> delay: 0", "write failed"}));
}

TEST(RelayRunner, StopDuringADelayEndsThePhaseBeforeTheNextWrite) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[during data collection]\r\na,1,3599\r\nb,1,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    rig.events.clear();
    // The user presses Stop while the hour-long delay runs.
    rig.runner.WriteRelay = [&rig](char relay, int) {
        rig.events << QStringLiteral("write %1").arg(QLatin1Char(relay));
        // The timer can fire only if the delay's wait runs the Qt event loop. The test relies on
        // this to end the 3599 s delay before b.
        QTimer::singleShot(10, [&rig] { rig.stop = true; });
    };
    rig.runner.RunPhase(RelayPhase::DuringDataCollect);
    EXPECT_EQ(rig.events, (QStringList{"list_duringDataCollect",
                                       "relay: a --> status: 1 --> delay: 3599", "write a"}));
}

TEST(RelayRunner, AConversionErrorEndsThePhaseAtItsEntry) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[before autosampler move]\r\na,1,0\r\nb,on,0\r\nc,1,3600\r\n"
                            "[after autosampler move]\r\nc,1,3600\r\nd,1,0\r\n");
    rig.runner.LoadRelayFile("r.rly");
    rig.events.clear();
    EXPECT_THROW(rig.runner.RunPhase(RelayPhase::BeforeMove), RelayConversionError);
    EXPECT_THROW(rig.runner.RunPhase(RelayPhase::AfterMove), RelayConversionError);
    // In each phase the entry is logged with its raw text before conversion. b's bad state stops
    // the before-move phase before its c, and c's 3600 delay stops the after-move phase before d.
    EXPECT_EQ(rig.events,
              (QStringList{"list_beforeASMove", "relay: a --> status: 1 --> delay: 0", "write a 1",
                           "relay: b --> status: on --> delay: 0", "list_afterASMove",
                           "relay: c --> status: 1 --> delay: 3600"}));
}

TEST(RelayRunner, TheAbortPhaseWaitsTwoSecondsAndIgnoresEveryFlag) {
    RunnerRig rig;
    rig.folder.put("r.rly", "[abort]\r\na,0,0\r\ne,1,0\r\nz,0,1\r\n");
    rig.runner.LoadRelayFile("r.rly");
    rig.events.clear();
    rig.ready = false;
    // Every flag is set against running, yet the abort phase logs and writes regardless.
    rig.failed = rig.stop = true;
    const double start = orvi::Clock::now();
    rig.runner.RunAbortPhase();
    // At least 2 s of the phase's own wait plus z's 1 s delay, with a little allowed for clock
    // steps.
    EXPECT_GE((orvi::Clock::now() - start) * 86400.0, 2.97);
    EXPECT_EQ(rig.events, (QStringList{"list_AbortRelay", "relay: a --> status: 0 --> delay: 0",
                                       "write a 0", "relay: z --> status: 0 --> delay: 1"}));

    // Also when the list is empty.
    rig.runner.LoadRelayFile("missing.rly");
    const double again = orvi::Clock::now();
    rig.runner.RunAbortPhase();
    // An empty list still waits the 2 s.
    EXPECT_GE((orvi::Clock::now() - again) * 86400.0, 1.98);
}

} // namespace
