// The autodilutor: syringe commands through the 63.140 (types 0 to 2) or a pump on a line of its
// own (type 3), the Cetac's dilution program, and the checks and priming on a home move.
#include "ASampler.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Dialogue63140.h"
#include "DialogueDilutor.h"
#include "Text.h"

using namespace orvi::autosampler;
using namespace orvi::autosampler::dilutor;

namespace {
constexpr int kSyringeTicks = 36;
constexpr int kLongSyringeTicks = 90;
constexpr int kSyringePolls = 15;
constexpr int kValveTicks = 72;
constexpr int kResetTicks = 378;
constexpr int kCheckTicks = 72;
constexpr int kProgramTicks = 18;
constexpr int kRangeTicks = 72;
constexpr int kShortestPumpWait = 72; // a pump move granted less is granted this
constexpr char kWaitCall[] = "syringe_wait";
constexpr char kSyringeDepth[] = "150"; // the probe in the tube the syringe draws from
} // namespace

// Opens the pump's line on first use and drops unread input, so the following wait sees only this
// command's answer.
void TASampler::SendToPump(const QByteArray& text) {
    if (!DilutorPort->isOpen())
        DilutorPort->open();
    DilutorPort->flushInBuffer();
    DilutorPort->putString(text);
}

bool TASampler::WaitOnPump(const QByteArray& text, int ticks) {
    return DilutorPort->waitForAny(text, ticks, false) != 0;
}

// The 63.140 echoes a syringe command before answering it; each of the two waits may take up to
// ticks, and a missing echo skips the wait for "OK".
bool TASampler::SyringeExchange(const QByteArray& command, int ticks) {
    SendCommand(command);
    return WaitForText(echoOf(command), ticks) && WaitForText("OK", ticks);
}

// Polls until the syringe reports idle; pump polls always wait kSyringeTicks whatever ticks is.
bool TASampler::SyringePolls(int polls, int ticks) {
    const bool pump = DilutorType == 3;
    for (int poll = 0; poll < polls; ++poll) {
        if (pump) {
            SendToPump(pumpQuery());
            if (WaitOnPump(kPumpIdle, kSyringeTicks))
                return true;
        } else {
            SendCommand(syringeCall(kWaitCall));
            if (WaitForText("OK", ticks))
                return true;
        }
    }
    return false;
}

// The first query must be answered, by kPumpAnswer or the echo of the wait call, before any idle
// poll is made; otherwise false at once.
bool TASampler::WaitSyringe() {
    if (DilutorType == 3) {
        if (!DilutorPort)
            return false;
        SendToPump(pumpQuery());
        if (!WaitOnPump(kPumpAnswer, kSyringeTicks))
            return false;
    } else {
        SendCommand(syringeCall(kWaitCall));
        if (!WaitForText(kWaitCall, kSyringeTicks))
            return false;
    }
    return SyringePolls(kSyringePolls, kSyringeTicks);
}

// The poll count comes from the estimate: 180 ticks give 10 polls, and anything below 18 gives
// none, so SyringePolls returns false. The one-second pause follows on every path.
bool TASampler::WaitSyringeLong(int Ticks) {
    bool idle = false;
    if (DilutorType == 3) {
        SendToPump(pumpQuery());
        idle = WaitOnPump(kPumpAnswer, kSyringeTicks) && SyringePolls(Ticks / 18, kSyringeTicks);
    } else {
        SendCommand(syringeCall(kWaitCall));
        idle = WaitForText(kWaitCall, kLongSyringeTicks) &&
               SyringePolls(Ticks / 18, kLongSyringeTicks);
    }
    orvi::pauseMs(1000);
    return idle;
}

bool TASampler::SetSyringeSize(const QString& SizeText) {
    if (DilutorType == 3)
        return true; // the pump knows its syringe
    SendCommand(syringeCall("syringe_size", syringeVolume(SizeText)));
    return WaitSyringe();
}

bool TASampler::ResetSyringe() {
    // The probe goes into the prime tube at syringe depth, or to the wash station for "0"; the
    // MoveTo result is ignored, and only a failed depth exchange aborts.
    if (PrimePosition != "0") {
        MoveTo(PrimePosition.toInt());
        if (!Exchange(d63140::moveZ(kSyringeDepth), kValveTicks))
            return false;
    } else {
        GoToWash();
    }
    if (DilutorType == 3) {
        if (!DilutorPort)
            return false;
        SendToPump(pumpReset());
        // The reset's own answers are not checked; WaitSyringe alone decides the result.
        WaitOnPump(kPumpAnswer, kResetTicks);
    } else {
        SendCommand(syringeCall("syringe_reset"));
        WaitForText("syringe_reset", kValveTicks);
        WaitForText("OK", kResetTicks);
    }
    return WaitSyringe();
}

bool TASampler::SetValve(char Port) {
    if (DilutorType == 3) {
        if (!DilutorPort)
            return false;
        SendToPump(pumpValve(Port));
        return WaitOnPump(kPumpAnswer, kValveTicks) && WaitSyringe();
    }
    return SyringeExchange(syringeCall("syringe_valve", QString(QChar::fromLatin1(Port))),
                           kValveTicks) &&
           WaitSyringe();
}

// There is no pump branch: whatever DilutorType is, it goes over the sampler's line, 'O' and '1'
// giving the arguments "O,1".
bool TASampler::SetValve2(char Port, char Channel) {
    const QString arguments =
        QString("%1,%2").arg(QChar::fromLatin1(Port), QChar::fromLatin1(Channel));
    return SyringeExchange(syringeCall("syringe_valve", arguments), kValveTicks) && WaitSyringe();
}

std::optional<int> TASampler::EstimateTicks(double Volume, double Speed) const {
    return estimateTicks(Volume, Speed, DilutorRate);
}

bool TASampler::SyringeMove(char move, const QString& volumeText, const QString& speedText) {
    // Unparsable text reads as 0, so a speed of "abc" leaves no estimate and ends in the error
    // below.
    const double volume = volumeText.toDouble();
    const int speed = speedText.toInt();
    const std::optional<int> estimate = EstimateTicks(volume, speed);
    if (!estimate) {
        // The wait is estimated from the rate and speed; without them the syringe could be
        // left running with nobody waiting for it.
        ReleaseLine();
        orvi::showError(
            QString("#%1 %2 %3: the dilutor rate and the speed must be set (rate %4, "
                    "speed %5)")
                .arg(Tag)
                .arg(samplerText(SamplerText::Prefix), samplerText(SamplerText::Dilutor))
                .arg(DilutorRate)
                .arg(speedText));
        return false;
    }
    int ticks = *estimate;
    if (DilutorType == 3) {
        if (!DilutorPort)
            return false;
        // An estimate of 54 ticks or less is raised to kShortestPumpWait, so 40 becomes 72 while
        // 55 stays 55.
        ticks = ticks <= 54 ? kShortestPumpWait : ticks;
        if (OnDilutorWait)
            OnDilutorWait(ticks);
        SendToPump(move == 'A' ? pumpAspirate(volume, speed) : pumpDispense(volume, speed));
        // The answer is taken before the long wait, which runs even when the answer never came;
        // both are needed for true.
        const bool answered = WaitOnPump(kPumpAnswer, ticks);
        return WaitSyringeLong(ticks) && answered;
    }
    if (OnDilutorWait)
        OnDilutorWait(ticks);
    const QByteArray name = move == 'A' ? "syringe_aspirate" : "syringe_dispense";
    // An aspirate sends volume and speed, such as "10000,50"; a dispense sends only the volume,
    // and DispenseSpeed enters just the estimate.
    const QString arguments = move == 'A' ? volumeText + "," + speedText : volumeText;
    const bool answered = SyringeExchange(syringeCall(name, arguments), ticks);
    return WaitSyringeLong(ticks) && answered;
}

bool TASampler::Aspirate(const QString& VolumeText, const QString& SpeedText) {
    return SyringeMove('A', VolumeText, SpeedText);
}

bool TASampler::Dispense(const QString& VolumeText) {
    return SyringeMove('D', VolumeText, DispenseSpeed);
}

bool TASampler::CheckDilutor() {
    bool present = false;
    if (type_ == stCetac) {
        SendCommand("\\VER\r");
        // Only the second alternative, the Cetac's identification, counts as present; an error or
        // silence does not.
        present = WaitForReply("Error:^Cetac", kCheckTicks) == 2;
    } else if (type_ == st63140 && DilutorType == 3) {
        if (!DilutorPort)
            return false;
        SendToPump(pumpQuery());
        present = WaitOnPump(kPumpAnswer, kSyringeTicks) &&
                  DilutorPort->waitForAny(kPumpStates, kSyringeTicks) == kPumpIdleState &&
                  SetSyringeSize(SyringeSize);
    } else if (type_ == st63140) {
        SendCommand(syringeCall(kWaitCall));
        if (!WaitForText(kWaitCall, kSyringeTicks))
            return false; // no syringe command set at all: nothing to report
        present = WaitForReply(d63140::kReplies, kSyringeTicks) == d63140::kOk &&
                  SetSyringeSize(SyringeSize);
    } else {
        return false; // only the Cetac and the 63.140 carry a dilutor
    }
    // A missing dilutor is reported through OnSamplerError and the message, and DilutorHomeSteps
    // then disables it.
    if (present)
        return true;
    DoSamplerError(saDilutorCheck, false, 0);
    ShowMessage({SamplerText::Dilutor, SamplerText::NotPresent});
    return false;
}

bool TASampler::PrimeDilutor(const QString& PositionText) {
    // The priming is reported before it starts, whatever its outcome.
    ReportOk(saPrimingDilutor, 0);
    orvi::pauseMs(1000);
    bool done = true;
    if (type_ == stCetac) {
        // Each Cetac step waits its own time for "OK:", and the first that misses ends the
        // priming.
        for (const TimedCommand& step : cetacPriming(PositionText)) {
            SendCommand(step.command);
            if (!(done = WaitForText("OK:", step.ticks)))
                break;
        }
    } else if (type_ == st63140) {
        const auto z150 = [this] { return Exchange(d63140::moveZ(kSyringeDepth), kValveTicks); };
        // Picks the valve the syringe draws from; type 0 also moves to DestinationFirst, as
        // SetDilutionRange last left it, and lowers the probe into it.
        const auto intake = [&] {
            switch (DilutorType) {
            case 0:
                return SetValve('O') && MoveTo(DestinationFirst) && z150();
            case 1:
                return SetValve2('O', '1');
            case 2:
                return SetValve('O');
            default:
                return SetValve('E');
            }
        };
        const auto output = [&] {
            switch (DilutorType) {
            case 0:
                return Dispense("10000") && SetValve('B');
            case 1:
                return SetValve2('O', '4') && Dispense("10000") && SetValve2('O', '3');
            default:
                return SetValve('I') && Dispense("10000") && SetValve('B');
            }
        };
        // The chain stops at its first failing step: reset, probe to the top, intake, aspirate,
        // probe down, output.
        done = ResetSyringe() && Exchange(d63140::moveZ(d63140::kProbeTop), kValveTicks) &&
               intake() && Aspirate("10000", "50") && z150() && output();
    }
    // A failed priming only shows the message; the dilutor is marked primed and true is returned
    // in every case.
    if (!done)
        ShowMessage({SamplerText::PrimingDilutor});
    // The home move goes on whatever the priming did.
    DilutorPrimed = true;
    return true;
}

bool TASampler::LoadDilutionProgram() {
    const QList<QByteArray> lines =
        dilutionProgram(dilutionSteps(SampleVolume, TotalVolume), DilutionTubes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SendCommand(lines[i]);
        // Each line is taken with a prompt; the last one ends the program with "OK:".
        const bool last = i + 1 == lines.size();
        // A missed prompt stops the load with the message, yet the function still returns true, so
        // DilutorHomeSteps marks the program as loaded.
        if (!WaitForText(last ? "OK:" : ">", kProgramTicks)) {
            ShowMessage({SamplerText::LoadingDilution});
            break;
        }
    }
    return true;
}

bool TASampler::SetDilutionRange() {
    if (type_ == stCetac) {
        const Range range = cetacRange(DilutionRack, DilutionTubes);
        for (const QByteArray& command : cetacRangeCommands(DilutionTubes, range)) {
            SendCommand(command);
            if (!WaitForText("OK:", kRangeTicks)) {
                ShowMessage({SamplerText::SettingDilutionRange});
                break;
            }
        }
        return true;
    }
    // Text that is not an integer takes the default given, so an empty DilutionRack reads as rack
    // 3.
    const auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : fallback;
    };
    const std::array<int, 5> racks{RackSize0, RackSize1, RackSize2, RackSize3, RackSize4};
    // The last position of rack r (1..4): every tube of the racks before it and its own.
    const auto lastOf = [&](int r) {
        int last = 0;
        for (int i = 0; i <= std::clamp(r, 0, 4); ++i)
            last += racks[i];
        return last;
    };
    // The source may be rack 1 to 3 and the destination 1 to 4; rack 0, the standards, is never
    // chosen.
    const int source = std::clamp(number(DilutionRack, 3), 1, 3);
    SourceLast = lastOf(source);
    SourceFirst = SourceLast - (std::clamp(number(DilutionTubes, 60), 1, 9999) - 1);
    const int destination = std::clamp(number(DestinationRack, 4), 1, 4);
    DestinationLast = lastOf(destination);
    DestinationFirst = DestinationLast - racks[destination] + 1;
    return true;
}

void TASampler::UpdateDilutionRange() {
    const std::array<QString, 3> inputs{DilutionRack, DilutionTubes, DestinationRack};
    // Recomputed only on the first call or when one of the three texts changed; a change of the
    // rack sizes alone does not trigger it.
    if (RangeSet && inputs == rangeInputs_)
        return;
    SetDilutionRange();
    RangeSet = true;
    rangeInputs_ = inputs;
}

void TASampler::DilutorHomeSteps() {
    // A dilutor that fails the check is disabled, and the priming, program and range steps are
    // skipped.
    if (!CheckDilutor()) {
        DilutorEnabled = false;
        return;
    }
    // Priming is repeated when the prime position changed since the last priming.
    if (!DilutorPrimed || PrimePosition != primedAt_) {
        PrimeDilutor(PrimePosition);
        primedAt_ = PrimePosition;
    }
    if (type_ != stCetac)
        return; // the 63.140's range follows its position table
    orvi::pauseMs(1000);
    const LoadedProgram wanted{DilutionTubes, SampleVolume, TotalVolume};
    // The program is reloaded only when the tubes, sample or total volume differ from the last
    // load.
    if (!SequenceLoaded || !(wanted == loaded_)) {
        LoadDilutionProgram();
        SequenceLoaded = true;
        loaded_ = wanted;
    }
    orvi::pauseMs(1000);
    UpdateDilutionRange();
}
