// The 63.110's and 63.120's operations: single letters, probe and home state queries, position
// echoes.
#include "ASampler.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Dialogue63110.h"
#include "Text.h"

#include <QThread>

using namespace orvi::autosampler;
using namespace orvi::autosampler::d63110;

// Asks with "P" and returns the 1-based number of the kProbeStates alternative that arrived, or 0
// when none came within kProbeStateTicks; callers compare it with kUp and kDown.
int TASampler::ReadProbeState() {
    SendCommand(command('P'));
    return WaitForReply(kProbeStates, kProbeStateTicks);
}

// Asks with "H" and returns the matching kHomeStates alternative, or 0 on silence; Initialise63110
// compares it with kHomed and kHomeFault.
int TASampler::ReadHomeState() {
    SendCommand(command('H'));
    return WaitForReply(kHomeStates, kHomeStateTicks);
}

// Each poll writes the letter again and waits kPollTicks for the text, so the wait can last up to
// kPolls times kPollTicks; true at the first poll that sees it.
bool TASampler::PollFor(char letter, const QByteArray& text) {
    for (int poll = 0; poll < kPolls; ++poll) {
        SendCommand(command(letter));
        if (WaitForText(text, kPollTicks))
            return true;
    }
    return false;
}

// Only models that can share the line have this valve. The flags are set and the action reported
// as soon as the letter is written: no answer is awaited.
bool TASampler::SelectValve(bool outer) {
    if (!canShareLine(type_))
        return false;
    SendCommand(command(outer ? 'F' : 'N'));
    ValveOuter = outer;
    ValveInner = !outer;
    ReportOk(outer ? saSetValveOuter : saSetValveInner, CurrentPosition);
    return true;
}

void TASampler::Initialise63110() {
    for (;;) {
        // Cleared at the start of every round, so a failure below always reports IsHomed as false.
        IsHomed = false;
        SendCommand(command('I'));
        if (type_ == st63110) {
            // The 63.110 takes a second "I" and is deaf while it finds its datum.
            SendCommand(command('I'));
            QThread::msleep(orvi::Clock::scaledMs(kInitialisePauseMs));
        }
        const int state = ReadHomeState();
        if (state == kHomed) {
            RetryCount = 0;
            IsHomed = true;
            LastMoveOk = true;
            ReportOk(saGoHome, 0);
            return;
        }
        // A device that keeps reporting a fault is given up under the retry rule.
        if (state == kHomeFault && RetryAgain())
            continue;
        // Any other answer, 0 on time-out included, fails at once without a retry; RetryCount is
        // cleared here as on success, so the count does not carry into the next operation.
        RetryCount = 0;
        LastMoveOk = false;
        ReportFailed(saGoHome, IsHomed, 0, SamplerText::Initialising);
        return;
    }
}

void TASampler::GoHome63110() {
    if (type_ == st63120) {
        // A lowered probe is raised before initialising and a raised one initialises at once; any
        // other answer falls through to the failure report with LastMoveOk left as it was.
        switch (ReadProbeState()) {
        case kDown:
            RaiseProbe();
            Initialise();
            return;
        case kUp:
            Initialise();
            return;
        default:
            break;
        }
    } else {
        // The waits after "H" and the double "I" only give the device time; their results are
        // ignored, and only the PollFor below decides.
        SendCommand(command('H'));
        WaitForText(kHomedText, kHomeProbeTicks);
        SendCommand(command('I'));
        SendCommand(command('I'));
        WaitForText(kHomedText, kHomeProbeTicks);
        if (PollFor('H', kHomedText)) {
            IsHomed = true;
            ProbeIsUp = true;
            LastMoveOk = true;
            ReportOk(saGoHome, 0);
            return;
        }
        LastMoveOk = false;
    }
    ReportFailed(saGoHome, IsHomed, 0, SamplerText::SettingDatum);
    // A shared line stays open for the other users; the driver's own port is closed after a failed
    // home.
    if (!slave_)
        port_->close();
}

bool TASampler::Probe63110(bool raising) {
    (raising ? ProbeIsUp : ProbeIsDown) = false;
    // Only the flag of the target end was cleared; the other keeps its value until the move is
    // confirmed.
    SendCommand(command(raising ? 'U' : 'D'));
    // Without RaiseProbeCheck a raise counts as done once "U" is written; a lowering is always
    // confirmed by polling "P".
    const bool confirmed =
        raising && !RaiseProbeCheck ? true : PollFor('P', raising ? kUpText : kDownText);
    if (confirmed) {
        ProbeIsUp = raising;
        ProbeIsDown = !raising;
        ReportOk(raising ? saRaiseProbe : saLowerProbe, CurrentPosition);
        return true;
    }
    ReportFailed(raising ? saRaiseProbe : saLowerProbe, raising ? ProbeIsUp : ProbeIsDown,
                 CurrentPosition, raising ? SamplerText::RaisingProbe : SamplerText::LoweringProbe);
    return false;
}

bool TASampler::Probe63120(bool raising) {
    const char letter = raising ? 'U' : 'D';
    const int wanted = raising ? kUp : kDown;
    const int opposite = raising ? kDown : kUp;
    (raising ? ProbeIsUp : ProbeIsDown) = false;
    SendCommand(command(letter));
    // The probe still at the other end gets the command again; a device that never moves it
    // is given up after as many of these as polls of one step.
    int resends = 0;
    for (;;) {
        // Without RaiseProbeCheck a raise is taken as at the top without asking the device.
        const int state = raising && !RaiseProbeCheck ? kUp : ReadProbeState();
        if (state == wanted) {
            RetryCount = 0;
            ProbeIsUp = raising;
            ProbeIsDown = !raising;
            ReportOk(raising ? saRaiseProbe : saLowerProbe, CurrentPosition);
            return true;
        }
        // Answers at the opposite end use up resends without touching RetryCount; an unknown state
        // or silence goes through RetryAgain. If kPolls were 3, three commands in all would reach
        // a probe that stays put.
        if (state == opposite ? ++resends < kPolls : RetryAgain()) {
            SendCommand(command(letter));
            continue;
        }
        RetryCount = 0;
        ReportFailed(raising ? saRaiseProbe : saLowerProbe, raising ? ProbeIsUp : ProbeIsDown,
                     CurrentPosition,
                     raising ? SamplerText::RaisingProbe : SamplerText::LoweringProbe);
        return false;
    }
}

bool TASampler::Move63110(int index, bool lower) {
    const QString& entry = Positions[index];
    // The device echoes the position entry in CP-1252 after "T", after the position and at each
    // poll.
    const QByteArray echo = orvi::toCp1252(entry);
    for (;;) {
        if (!ProbeIsUp) {
            // A failed raise has already reported its own error, so the move returns without the
            // move message.
            if (!RaiseProbe())
                return false;
            WaitForText(kUpText, kShortTicks);
        }
        SelectValve(outerValve(index));
        SendCommand(command('T'));
        WaitForText(echo, kPollTicks);
        SendCommand(position(entry));
        WaitForText(echo, kPollTicks);
        // Only these polls decide arrival; the two waits above just let the echoes pass.
        if (PollFor('T', echo)) {
            RetryCount = 0;
            AtPosition = true;
            CurrentPosition = index;
            ReportOk(saMoveToPosition, index);
            if (lower) {
                WaitForText(kUpText, kShortTicks);
                LowerProbe(Positions[0]);
            }
            return true;
        }
        // Only a move that lowers is retried, and then only while the retry rule allows.
        if (!(lower && RetryAgain()))
            break;
    }
    return FailMove63110(index, lower);
}

bool TASampler::Move63120(int index, bool lower) {
    const QString& entry = Positions[index];
    const QByteArray echo = orvi::toCp1252(entry);
    for (;;) {
        // Any answer other than down or up counts as a failed attempt of the outer loop.
        const int state = ReadProbeState();
        if (state == kDown || state == kUp) {
            if (state == kDown && !RaiseProbe())
                return false;
            // Unlike the 63.110, the position is recorded before arrival, so it holds the target
            // even when the move fails.
            CurrentPosition = index;
            SelectValve(outerValve(index));
            AtPosition = false;
            bool arrived = false;
            do {
                SendCommand(position(entry));
                SendCommand(command('T'));
                arrived = WaitForReply(echo, kMoveReplyTicks) != 0;
            } while (!arrived && lower && RetryAgain());
            if (arrived) {
                RetryCount = 0;
                AtPosition = true;
                ReportOk(saMoveToPosition, index);
                if (lower)
                    LowerProbe(Positions[0]);
                return true;
            }
            break;
        }
        if (!(lower && RetryAgain()))
            break;
    }
    return FailMove63110(index, lower);
}

bool TASampler::FailMove63110(int index, bool lower) {
    // A move that does not lower (MoveTo) is not retried and fails with the message alone.
    if (!lower)
        return FinishMoveTo(index, false);
    RetryCount = 0;
    ReportFailed(saMoveToPosition, AtPosition, index, SamplerText::MovingToPosition);
    return false;
}
