#include "Cal3300FrontPanel.h"
#include "ComPort.h"
#include "ControllerRig.h"

#include <QTimer>
#include <QToolButton>

QString ControllerRig::led() const {
    return cal->FrontPanel()->text();
}

namespace {

constexpr int kSetPoint = 127, kRampRate = 720, kRampOn = 980, kTune = 393;
constexpr int kBand = 133, kIntegral = 395, kDerivative = 396, kCycle = 397;

} // namespace

// A whole program: heat with the ramp, soak, cool to the initial temperature, end.
TEST_F(ControllerRig, heatingSoaksCoolsAndEnds) {
    // Cooling slow enough that a poll (a second apart) finds the furnace within ten degrees
    // above the initial temperature however the machine is loaded: 0.7 degrees a second there.
    sim->setTemperature(190.0);
    sim->setCoolingSeconds(120);
    cal->SetPoint2 = 100.0f;
    cal->SetSetPoint(200.0f);
    cal->SetRampRate(4920);
    cal->SetRampOn(true);
    cal->SetSoakTime(3);
    cal->OpenController();
    cal->StartHeating();

    ASSERT_TRUE(waitForEvent("EndAnalysis"));
    EXPECT_EQ(events,
              QStringList({"StartSoakTime", "EndSoakTime", "TemperatureDown", "EndAnalysis"}));
    // Parameter set 1, the ramp in degrees per hour and the set point in tenths, in that
    // order, each inside the lock and unlock steps.
    const QList<int> regs = writtenRegisters();
    const QList<int> heating = {768,       5376,    kBand,     kIntegral, kDerivative, kCycle,
                                kRampRate, kRampOn, kSetPoint, 768,       5632};
    ASSERT_GE(regs.size(), heating.size());
    EXPECT_EQ(regs.mid(0, heating.size()), heating);
    EXPECT_EQ(written(kRampRate), QList<int>({4920}));
    EXPECT_EQ(written(kSetPoint), QList<int>({2000, 1000}));
    // Cooling writes parameter set 2 and switches the ramp off.
    EXPECT_EQ(written(kRampOn), QList<int>({1, 0}));
    EXPECT_EQ(written(kBand), QList<int>({250, 140}));
    EXPECT_FALSE(cal->HeatingActive());
    EXPECT_TRUE(cal->FrontPanel()->btnSelect->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

// At time scale 40 a lock step's pause is 25 ms and a poll period 25 ms: replies held back
// 120 ms (a busy computer) must still acknowledge their own steps and be read as what they
// answer, not as the next request's, and no poll may give up on them.
TEST_F(ControllerRig, repliesLaterThanTheScaledPausesStillRunTheProgram) {
    sim->setReplyDelayMs(120);
    sim->setTemperature(440.0);
    sim->setCoolingSeconds(20);
    cal->SetPoint2 = 100.0f;
    cal->SetSetPoint(450.0f);
    cal->SetSoakTime(2);
    cal->OpenController();
    cal->StartHeating();
    ASSERT_TRUE(waitForEvent("EndAnalysis"));
    EXPECT_EQ(events,
              QStringList({"StartSoakTime", "EndSoakTime", "TemperatureDown", "EndAnalysis"}));
    EXPECT_TRUE(errors.isEmpty());
    // The stage's write and the cooling's, each step once inside one lock and one unlock: no
    // step was repeated for want of its echo.
    const QList<int> write = {768,    5376,    kBand,     kIntegral, kDerivative,
                              kCycle, kRampOn, kSetPoint, 768,       5632};
    EXPECT_EQ(writtenRegisters(), write + write);
    EXPECT_EQ(written(kSetPoint), QList<int>({4500, 1000}));
}

// A reading late enough to find the furnace already at the initial temperature, past the last
// ten degrees, still reports it near before the program ends.
TEST_F(ControllerRig, readingThatSkipsTheLastTenDegreesReportsTemperatureDownFirst) {
    sim->setTemperature(445.0);
    cal->SetPoint2 = 100.0f;
    cal->SetSetPoint(450.0f);
    cal->SetSoakTime(1);
    cal->OpenController();
    cal->StartHeating();
    ASSERT_TRUE(waitForEvent("EndSoakTime"));
    ASSERT_TRUE(orvi::waitUntil([&] { return sim->setPoint() == 100.0; }, 3600000));
    sim->setTemperature(100.0);
    ASSERT_TRUE(waitForEvent("EndAnalysis"));
    EXPECT_EQ(events,
              QStringList({"StartSoakTime", "EndSoakTime", "TemperatureDown", "EndAnalysis"}));
}

TEST_F(ControllerRig, stageWithoutRampSwitchesOffTheRampLeftOn) {
    sim->setTemperature(445.0);
    cal->CoolAfterSoak = false;
    cal->SetSetPoint(450.0f);
    cal->SetRampOn(false);
    cal->SetSoakTime(1);
    cal->OpenController();
    cal->StartHeating();
    ASSERT_TRUE(waitForEvent("EndSoakTime"));
    EXPECT_EQ(written(kRampOn), QList<int>({0}));
    EXPECT_TRUE(written(kRampRate).isEmpty());
    // Without cooling the end of the soak is all that happens: the furnace stays at the stage.
    orvi::pauseMs(3000);
    EXPECT_FALSE(events.contains("TemperatureDown"));
    EXPECT_FALSE(events.contains("EndAnalysis"));
    EXPECT_EQ(written(kSetPoint), QList<int>({4500}));
    EXPECT_FALSE(cal->CoolingDown());
}

// Stop ends the program while the stage's own write is still pausing between its registers:
// the stage's write must give way rather than send its set point afterwards.
TEST_F(ControllerRig, stopDuringAStagesWriteIsNotUndoneWhenTheWriteResumes) {
    sim->setTemperature(100.0);
    cal->SetPoint2 = 100.0f;
    cal->EndCoolingAtOnce = true;
    cal->SetSetPoint(450.0f);
    cal->OpenController();
    bool stopped = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!stopped && written(kBand).size() == 1) { // the stage's first parameter is in
            stopped = true;
            cal->EndProgram();
        }
    });
    watch.start();
    cal->StartHeating();
    watch.stop();
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(waitForEvent("EndAnalysis"));
    orvi::pauseMs(3000); // time for a stale write to show
    EXPECT_EQ(written(kSetPoint), QList<int>({1000}));
    EXPECT_EQ(sim->setPoint(), 100.0);
    EXPECT_FALSE(cal->HeatingActive());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ControllerRig, initialTemperatureReachedReportsReady) {
    sim->setTemperature(30.0);
    cal->SetPoint2 = 40.0f;
    cal->OpenController();
    cal->GoToInitialTemperature();
    ASSERT_TRUE(waitForEvent("Ready"));
    EXPECT_GE(cal->ProcessTemperature, 40.0f);
    EXPECT_EQ(written(kSetPoint), QList<int>({400}));
    EXPECT_EQ(written(kBand), QList<int>({140})); // parameter set 2
    EXPECT_EQ(cal->FrontPanel()->litColor(), QColor(0, 255, 0));
}

TEST_F(ControllerRig, tuningReadsTheTunedParametersIntoTheTargetSetAndCoolsDown) {
    sim->setTemperature(448.0);
    sim->setTuningSeconds(5);
    sim->setCoolingSeconds(20);
    sim->setTunedParameters({181, 17, 7, 31});
    cal->SetPoint2 = 100.0f;
    cal->SetSetPoint(450.0f);
    cal->OpenController();
    cal->StartTuning(1);

    ASSERT_TRUE(waitForEvent("EndAnalysis"));
    EXPECT_EQ(cal->ParameterSet1, (TParameterSet{181, 17, 7, 31}));
    EXPECT_EQ(cal->ParameterSet2, (TParameterSet{140, 9, 3, 20}));
    EXPECT_EQ(written(kTune), QList<int>({3, 0}));
    // The band and cycle time the self-tuning starts from, then parameter set 2 afterwards.
    EXPECT_EQ(written(kBand), QList<int>({1, 140}));
    EXPECT_EQ(written(kCycle), QList<int>({20, 20}));
    EXPECT_FALSE(cal->TuneRequested());
    EXPECT_FALSE(cal->TuneRunning());
}

TEST_F(ControllerRig, silentControllerShowsErrC) {
    sim->setTemperature(50.0);
    cal->OpenController();
    cal->GoToInitialTemperature();
    ASSERT_TRUE(waitForEvent("Ready"));
    sim->setFault(orvi::ControllerSimulator::Fault::Silent);
    ASSERT_TRUE(waitForError(ErrorC));
    EXPECT_EQ(led(), "ErrC");
    EXPECT_EQ(cal->Caption(), "ErrC");
    // The poll has stopped: no further requests.
    const int requests = sim->requestCount();
    orvi::pauseMs(3000);
    EXPECT_EQ(sim->requestCount(), requests);
}

TEST_F(ControllerRig, controllerThatHangsUpShowsErrC) {
    sim->setTemperature(50.0);
    cal->OpenController();
    cal->GoToInitialTemperature();
    ASSERT_TRUE(waitForEvent("Ready"));
    sim->hangUp();
    ASSERT_TRUE(waitForError(ErrorC));
    EXPECT_EQ(led(), "ErrC");
}

TEST_F(ControllerRig, sixteenFailedLocksGiveErr1) {
    sim->setFault(orvi::ControllerSimulator::Fault::RefuseLock);
    cal->OpenController();
    cal->StartHeating();
    ASSERT_TRUE(waitForError(Error1));
    EXPECT_EQ(led(), "ERR1");
    EXPECT_EQ(sim->requestCount(), 16);
    EXPECT_TRUE(sim->writes().isEmpty());
}

TEST_F(ControllerRig, garbledRepliesGiveErr2AtTheSeventeenth) {
    sim->setFault(orvi::ControllerSimulator::Fault::BadCrc);
    cal->OpenController();
    cal->GoToInitialTemperature(); // sixteen locks, each answered with a bad CRC
    EXPECT_EQ(errors, QList<TErrors>({Error1}));
    cal->GoToInitialTemperature();
    ASSERT_GE(errors.size(), 2);
    EXPECT_EQ(errors[1], Error2);
}

TEST_F(ControllerRig, controllerOnAnotherAddressIsNeverTaken) {
    sim->setFault(orvi::ControllerSimulator::Fault::WrongAddress);
    cal->OpenController();
    cal->GoToInitialTemperature();
    EXPECT_EQ(errors, QList<TErrors>({Error1}));
    EXPECT_TRUE(events.isEmpty());
}

// A pseudo-terminal keeps the baud rate the program sets, so a controller set to another rate
// can be told apart: it never answers until the rates agree.
TEST_F(ControllerRig, controllerOnAnotherBaudRateAnswersOnceTheRatesAgree) {
    sim->setBaud(19200);
    sim->setTemperature(50.0);
    cal->OpenController();
    cal->GoToInitialTemperature();
    EXPECT_EQ(errors, QList<TErrors>({Error1}));
    EXPECT_EQ(led(), "ERR1");
    cal->SetBaudRate(br19200);
    cal->GoToInitialTemperature();
    ASSERT_TRUE(waitForEvent("Ready"));
    EXPECT_EQ(written(kSetPoint), QList<int>({400}));
}

TEST_F(ControllerRig, portHeldByAnotherProgramIsInUse) {
    orvi::ComPort other;
    other.setComNumber(kComNumber);
    other.open();
    try {
        cal->OpenController();
        FAIL() << "opened a port in use";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Com port in use");
    }
}

// A ramp rate edited on the panel goes to the controller when the display times out; a
// controller that refuses the lock gives ERR5.
TEST_F(ControllerRig, panelRampRateIsWrittenWhenTheDisplayTimesOut) {
    for (const bool refused : {false, true}) {
        if (refused) {
            orvi::pauseMs(2000); // the last reading's reply is in
            sim->setFault(orvi::ControllerSimulator::Fault::RefuseLock);
        }
        cal->OpenController();
        for (int i = 0; i < 3; ++i)
            cal->SelectClick();
        ASSERT_EQ(cal->Caption(), "SPRR");
        for (int i = 0; i < 5; ++i)
            cal->KeyClick(true);
        for (int tick = 0; tick < 10; ++tick)
            cal->DisplayTimerTimer();
        if (!refused) {
            EXPECT_EQ(written(kRampRate), QList<int>({5}));
            EXPECT_EQ(sim->rampRate(), 5);
            EXPECT_TRUE(errors.isEmpty());
        } else {
            EXPECT_EQ(errors, QList<TErrors>({Error5}));
            EXPECT_EQ(led(), "ERR5");
        }
    }
}

TEST(Cal3300Settings, settersHoldTheirRanges) {
    TCal3300 cal;
    cal.SetSetPoint(500.0f);
    EXPECT_EQ(cal.SetPoint(), 475.0f);
    EXPECT_EQ(cal.EditSetPoint, 475.0f);
    cal.SetSetPoint(-3.0f);
    EXPECT_EQ(cal.SetPoint(), 0.0f);
    cal.SetPoint1Max = -5.0f; // a maximum from a settings file gone wrong
    cal.SetSetPoint(100.0f);
    EXPECT_EQ(cal.SetPoint(), 0.0f);
    cal.SetPoint1Max = 475.0f;

    struct Case {
        int given;
        int address;
    };
    for (const Case c : {Case{0, 1}, Case{250, 247}, Case{17, 17}}) {
        cal.SetAddress(c.given);
        EXPECT_EQ(cal.Address(), c.address) << c.given;
    }
    // The ramp rate is a 16-bit register: -1 arrives as 65535.
    for (const auto& [given, rate] : {std::pair{4920, 4920}, {10000, 9995}, {-1, 9995}}) {
        cal.SetRampRate(given);
        EXPECT_EQ(cal.RampRate(), rate) << given;
    }
    cal.SetRampOn(true);
    EXPECT_EQ(cal.RampText(), "  ON");
    cal.SetRampOn(false);
    EXPECT_EQ(cal.RampText(), " OFF");
}

// Pseudo-terminals keep neither parity nor seven data bits, so the frames are checked on what
// the component asks of its port.
TEST(Cal3300Settings, lineSettingsFollowBaudRateAndDataFrame) {
    TCal3300 cal;
    EXPECT_EQ(cal.Port().baud(), 9600);
    struct Case {
        TDataBits bits;
        orvi::Parity parity;
        const char* text;
    };
    for (const Case c :
         {Case{E81, orvi::Parity::pEven, "E81"}, Case{O81, orvi::Parity::pOdd, "O81"},
          Case{N81, orvi::Parity::pNone, "N81"}}) {
        cal.SetDataBits(c.bits);
        EXPECT_EQ(cal.Port().parity(), c.parity) << c.text;
        EXPECT_EQ(cal.Port().dataBits(), 8) << c.text;
        EXPECT_EQ(cal.Port().stopBits(), 1) << c.text;
        EXPECT_EQ(cal.FrameText(), c.text);
    }
    const std::pair<TBaudRate, int> bauds[] = {
        {br1200, 1200}, {br2400, 2400}, {br4800, 4800}, {br19200, 19200}, {br9600, 9600}};
    for (const auto& [rate, baud] : bauds) {
        cal.SetBaudRate(rate);
        EXPECT_EQ(cal.Port().baud(), baud);
    }
}

TEST(Cal3300Panel, heldUpSpeedsUpAndStopsAtTheMaximum) {
    TCal3300 cal;
    cal.SelectClick();
    ASSERT_EQ(cal.SelectedParameter(), 0);
    EXPECT_EQ(cal.Caption(), "SP1");
    cal.EditSetPoint = 300.0f;
    cal.KeyDown(true);
    EXPECT_EQ(cal.DisplayIntervalMs(), 500);
    // 500, 490, ... 30 ms: 48 ticks of 0.1 degree, the last one bringing the interval to 20.
    for (int tick = 0; tick < 48; ++tick)
        cal.DisplayTimerTimer();
    EXPECT_NEAR(cal.EditSetPoint, 304.8, 1e-3);
    EXPECT_EQ(cal.DisplayIntervalMs(), 20);
    // Full speed from 250 degrees on: 2.1 per tick, 81 ticks to 474.9, then held at 475.
    for (int tick = 0; tick < 81; ++tick)
        cal.DisplayTimerTimer();
    EXPECT_NEAR(cal.EditSetPoint, 474.9, 1e-3);
    cal.DisplayTimerTimer();
    EXPECT_EQ(cal.EditSetPoint, 475.0f);
    EXPECT_EQ(cal.FrontPanel()->text(), "475.0");
    cal.KeyUp(true);
    EXPECT_EQ(cal.DisplayIntervalMs(), 1000);
}

TEST(Cal3300Panel, selectCyclesThroughTheParametersAndTheDisplayTakesTheSetPointOver) {
    TCal3300 cal;
    const QStringList names = {"SP1", "SP2", "SPRR", "SPRN", "TIME", "COM", "ADDR", "BAUD", "DATA"};
    for (const QString& name : names) {
        cal.SelectClick();
        EXPECT_EQ(cal.Caption(), name);
    }
    cal.SelectClick();
    EXPECT_EQ(cal.Caption(), "SP1");
    cal.KeyClick(true);
    EXPECT_FLOAT_EQ(cal.EditSetPoint, 450.1f);
    EXPECT_EQ(cal.SetPoint(), 450.0f); // not before the display times out
    for (int tick = 0; tick < 10; ++tick)
        cal.DisplayTimerTimer();
    EXPECT_EQ(cal.SelectedParameter(), -1);
    EXPECT_EQ(cal.Caption(), "");
    EXPECT_FLOAT_EQ(cal.SetPoint(), 450.1f);
}
