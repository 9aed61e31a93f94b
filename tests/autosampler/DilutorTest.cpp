/*
 * Tests the dilutor support in two layers: the pure rules for unit conversion, pump strings, time
 * estimates, dilution steps and Cetac ranges, and then the driver with a dilutor attached. The
 * Cetac cases run on DeviceRig; the syringe pump on a second port, and the syringe commands sent
 * through the 63.140 line, run on SamplerRig. Message boxes are scripted in advance, and the
 * events are read back to show which step failed and whether the operation still succeeded.
 */
#include "DeviceRig.h"
#include "DialogueDilutor.h"
#include "SyringePumpSimulator.h"

namespace {

using namespace orvi::autosampler::dilutor;
using Commands = QByteArrayList;
using Event = DeviceRig::Event;

TEST(DilutorRules, syringeSizesAreSentInMicrolitres) {
    // Microlitre sizes pass through as written and millilitre sizes are multiplied by 1000; a size
    // not in the list, "3 ml", gives an empty string.
    const std::vector<std::pair<QString, QString>> sizes{{QString::fromUtf8("50 \u00b5l"), "50"},
                                                         {QString::fromUtf8("500 \u00b5l"), "500"},
                                                         {"1 ml", "1000"},
                                                         {"2.5 ml", "2500"},
                                                         {"50 ml", "50000"},
                                                         {"3 ml", ""}};
    for (const auto& [size, volume] : sizes)
        EXPECT_EQ(syringeVolume(size), volume) << size.toStdString();
    // The micro sign travels as the code page's byte 0xB5.
    EXPECT_EQ(QString::fromLatin1("50 \xb5l"), QString::fromUtf8("50 \u00b5l"));
}

TEST(DilutorRules, estimateAndPumpStrings) {
    // x = 10000 / 4 / 50 = 50 -> 50 x 65 x 18; x = 100 / 4 / 50 = 0.5 -> 0.5 x 100 x 18.
    EXPECT_EQ(estimateTicks(10000, 50, 4), 58500);
    EXPECT_EQ(estimateTicks(100, 50, 4), 900);
    // A zero for either of the last two arguments gives no estimate instead of a division by zero.
    EXPECT_FALSE(estimateTicks(10000, 50, 0).has_value());
    EXPECT_FALSE(estimateTicks(10000, 0, 4).has_value());
    // The speed is sent times six (50 gives V300) and the volume times 0.6 (10000 gives A6000), as
    // in pumpDispense: 20 gives V120 and 2500 gives D1500.
    EXPECT_EQ(pumpAspirate(10000, 50), "/1V300A6000R\r");
    EXPECT_EQ(pumpDispense(2500, 20), "/1V120D1500R\r");
    // A speed text beyond what six times fits in 32 bits is sent as written, not wrapped.
    EXPECT_EQ(pumpAspirate(10, 999999999), "/1V5999999994A6R\r");
}

TEST(DilutorRules, oneMillilitreInTenDrawsSixHundredFortyAndDilutesInTwoStrokes) {
    const DilutionSteps steps = dilutionSteps(1.0, 10);
    EXPECT_EQ(steps.sample, 640);                   // 1000 x 3000 / 5000 + 40
    EXPECT_EQ(steps.diluent, 5400);                 // 9000 x 3000 / 5000
    EXPECT_EQ(dilutionSteps(6.0, 10).sample, 3000); // capped at a full stroke
    // The 5400 diluent steps go out as a full stroke of 3000 and a remainder of 2400.
    const QList<QByteArray> program = dilutionProgram(steps, "60");
    EXPECT_EQ(program.front(), "LOAD-1\r");
    EXPECT_EQ(program.back(), "END\r");
    EXPECT_TRUE(program.contains("\\\\/1S20IA640R\r"));
    EXPECT_TRUE(program.contains("\\\\/1OA3000R\r"));
    EXPECT_TRUE(program.contains("\\\\/1OA2400R\r"));
    // Range for 4 racks of 60, counted from 0: the last rack runs from 3 x 60 = 180 to 4 x 60 - 1
    // = 239.
    const Range range = cetacRange("4", "60");
    EXPECT_EQ(range.first, 180);
    EXPECT_EQ(range.last, 239);
    EXPECT_EQ(cetacRange("x", "y").last, 239); // 4 racks of 60 when not numbers
    // Counts too large for 32 bits when multiplied stay exact: 99999 x 99999 = 9999800001.
    EXPECT_EQ(cetacRange("99999", "99999").last, Q_INT64_C(9999800000));
    // The first position is 99998 x 99999 = 9999700002.
    EXPECT_EQ(cetacRange("99999", "99999").first, Q_INT64_C(9999700002));
}

// The Cetac with its dilutor enabled: check, priming, program and range on a home move.
struct CetacDilutor : DeviceRig {
    // With 1.0 sample in a total of 10, a home move loads the 640-step program with diluent
    // strokes 3000 and 2400.
    CetacDilutor() : DeviceRig(stCetac) {
        sampler.DilutorEnabled = true;
        sampler.SampleVolume = 1.0;
        sampler.TotalVolume = 10;
    }
    orvi::CetacSimulator& cetac() { return device<orvi::CetacSimulator>(); }
};

TEST(CetacDilutor, aHomeMoveChecksPrimesLoadsTheProgramAndSetsTheRange) {
    CetacDilutor rig;
    rig.sampler.GoHome();
    EXPECT_EQ(rig.cetac().programSampleSteps(), 640);
    EXPECT_EQ(rig.cetac().programDiluentStrokes(), (QList<int>{3000, 2400}));
    const Commands log = rig.sim->log();
    const qsizetype from = log.indexOf("STORE");
    ASSERT_GE(from, 1);
    // The tray size goes out before STORE, and the range from cetacRange("4","60") follows it.
    EXPECT_EQ(log.mid(from - 1), (Commands{"TRAY=60", "STORE", "FROM-180", "TO-239"}));
    EXPECT_TRUE(log.contains("\\PRIME"));
    EXPECT_EQ(rig.events,
              (std::vector<Event>{{saPrimingDilutor, true, 0, false}, {saGoHome, true, 0, false}}));
    EXPECT_TRUE(rig.sampler.DilutorPrimed && rig.sampler.SequenceLoaded && rig.sampler.RangeSet);
    // Nothing changed: the next home move neither primes nor loads again.
    rig.forget();
    rig.sampler.GoHome();
    EXPECT_EQ(rig.sim->log(), (Commands{"HOME", "\\VER"}));
}

TEST(CetacDilutor, aFailedCheckSwitchesTheDilutorOffAndTheHomeMoveCompletes) {
    CetacDilutor rig;
    // A \VER that gets no answer fails the check: the dilutor is switched off and the home move
    // continues without priming or loading.
    rig.sim->staySilentFor("\\VER", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Dilutor Not present",
                              orvi::ModalResult::OK, orvi::mbOK);
    rig.sampler.GoHome();
    EXPECT_FALSE(rig.sampler.DilutorEnabled);
    EXPECT_EQ(rig.events,
              (std::vector<Event>{{saDilutorCheck, false, 0, true}, {saGoHome, true, 0, false}}));
    EXPECT_EQ(rig.sim->log(), (Commands{"HOME", "\\VER"}));
}

TEST(CetacDilutor, primingAndLoadingReportSuccessAfterAFailedStep) {
    CetacDilutor rig;
    // PrimeDilutor still returns true and sets DilutorPrimed after PRBB is answered with an error;
    // the failure shows only as a message.
    rig.sim->answerErrorTo("PRBB", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Priming Dilutor",
                              orvi::ModalResult::OK, orvi::mbOK);
    EXPECT_TRUE(rig.sampler.PrimeDilutor("3"));
    EXPECT_TRUE(rig.sampler.DilutorPrimed);
    EXPECT_EQ(rig.sim->log(), (Commands{"STD=3", "PRBB"}));
    rig.dialogs.verify();

    rig.forget();
    // In the same way, LoadDilutionProgram returns true when PMP ON gets no answer, and the
    // commands up to it have been sent.
    rig.sim->staySilentFor("PMP ON", 1);
    rig.dialogs.expectMessage(orvi::MsgKind::Error,
                              "#0 Autosampler Error: Loading dilution sequence",
                              orvi::ModalResult::OK, orvi::mbOK);
    EXPECT_TRUE(rig.sampler.LoadDilutionProgram());
    EXPECT_EQ(rig.sim->log(), (Commands{"LOAD-1", "RINSE", "UP", "PMP ON"}));
}

// The 63.140 with a syringe pump on a second line (dilutor type 3).
struct PumpRig : SamplerRig {
    static constexpr int kPumpCom = 4;
    orvi::SyringePumpSimulator pump;
    orvi::ComPort pumpPort;
    // Rewrites the port map that SamplerRig wrote, keeping the sampler port and adding COM4 for
    // the pump's simulator.
    PumpRig() {
        orvi::PortMap::write(dir.filePath("comports.ini"),
                             {{kComNumber, sim->devicePath()}, {kPumpCom, pump.devicePath()}});
        pumpPort.setComNumber(kPumpCom);
        pumpPort.setBaud(9600);
        sampler.DilutorType = 3;
        // Dilutor type 3 sends pump commands to this separate port instead of the sampler line.
        sampler.DilutorPort = &pumpPort;
    }
};

TEST(PumpDilutor, aspiratingTenMillilitresAtFiftySendsTheStepsAndWaitsUntilIdle) {
    PumpRig rig;
    // With the rate at 100 the estimate is 10000 / 100 / 50 = 2, and this tick count is passed to
    // OnDilutorWait once.
    rig.sampler.DilutorRate = 100;
    std::vector<int> shown;
    rig.sampler.OnDilutorWait = [&](int ticks) { shown.push_back(ticks); };
    EXPECT_TRUE(rig.sampler.Aspirate("10000", "50"));
    ASSERT_FALSE(rig.pump.log().isEmpty());
    // The pump log holds commands without the trailing carriage return that pumpAspirate adds.
    EXPECT_EQ(rig.pump.log().front(), "/1V300A6000R");
    EXPECT_EQ(rig.pump.plunger(), 6000);
    EXPECT_FALSE(rig.pump.busy());
    // x = 10000 / 100 / 50 = 2 -> 2 x 65 x 18.
    EXPECT_EQ(shown, std::vector<int>{2340});
}

TEST(PumpDilutor, aRateOfZeroIsRefusedWithAMessageAndNothingSent) {
    PumpRig rig;
    // One message is scripted for each refused call, Aspirate and Dispense, since the rig leaves
    // the rate at zero.
    for (int refused = 0; refused < 2; ++refused) {
        rig.dialogs.expectMessageContaining(orvi::MsgKind::Error, "the dilutor rate",
                                            orvi::ModalResult::OK, orvi::mbOK);
    }
    EXPECT_FALSE(rig.sampler.Aspirate("10000", "50"));
    EXPECT_FALSE(rig.sampler.Dispense("10000"));
    EXPECT_TRUE(rig.pump.log().isEmpty());
}

TEST(PumpDilutor, checkFindsTheIdlePumpAndSwitchesOffASilentOne) {
    {
        PumpRig rig;
        EXPECT_TRUE(rig.sampler.CheckDilutor());
        EXPECT_EQ(rig.pump.log(), (Commands{"/1QR"}));
    }
    {
        PumpRig rig;
        // A /1QR that gets no answer makes CheckDilutor return false and record a failed
        // saDilutorCheck.
        rig.pump.staySilentFor("/1QR", 1);
        rig.dialogs.expectMessage(orvi::MsgKind::Error, "#0 Autosampler Error: Dilutor Not present",
                                  orvi::ModalResult::OK, orvi::mbOK);
        EXPECT_FALSE(rig.sampler.CheckDilutor());
        EXPECT_EQ(rig.errors(), (std::vector<SamplerRig::Event>{{saDilutorCheck, false, 0, true}}));
    }
}

TEST(SyringeCommands, aSyringeOfTwoAndAHalfMillilitresIsSetInMicrolitres) {
    SamplerRig rig;
    // Dilutor type 1 sends syringe commands over the 63.140 line as syringe_ calls.
    rig.sampler.DilutorType = 1;
    EXPECT_TRUE(rig.sampler.SetSyringeSize("2.5 ml"));
    ASSERT_FALSE(rig.sim->commands().isEmpty());
    EXPECT_EQ(rig.sim->commands().front(), "syringe_size(2500)");
    // On the line the command is terminated by a carriage return, 19 bytes in all.
    EXPECT_EQ(rig.sim->received().left(19), QByteArray("syringe_size(2500)\r"));
}

TEST(SyringeCommands, theCheckThroughThe63140AsksForTheSyringeAndSetsItsSize) {
    SamplerRig rig;
    rig.sampler.DilutorType = 1;
    // "10 ml" becomes syringe_size(10000), with syringe_wait before it and twice after it.
    rig.sampler.SyringeSize = "10 ml";
    EXPECT_TRUE(rig.sampler.CheckDilutor());
    // The echo, then "OK"; the size is set and waited for.
    EXPECT_EQ(rig.sim->commands(),
              (Commands{"syringe_wait", "syringe_size(10000)", "syringe_wait", "syringe_wait"}));
    EXPECT_TRUE(rig.errors().empty());
}

TEST(SyringeCommands, aValveAndAnAspirateWaitForTheirEchoes) {
    SamplerRig rig;
    // Dilutor type 2 also goes over the sampler line; SetValve2 adds the port to the valve
    // command.
    rig.sampler.DilutorType = 2;
    rig.sampler.DilutorRate = 100;
    EXPECT_TRUE(rig.sampler.SetValve('O'));
    EXPECT_TRUE(rig.sampler.SetValve2('O', '4'));
    EXPECT_TRUE(rig.sampler.Aspirate("1000", "50"));
    const Commands sent = rig.sim->commands();
    EXPECT_TRUE(sent.contains("syringe_valve(O)"));
    EXPECT_TRUE(sent.contains("syringe_valve(O,4)"));
    EXPECT_TRUE(sent.contains("syringe_aspirate(1000,50)"));
}

} // namespace
