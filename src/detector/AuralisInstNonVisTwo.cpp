#include "AuralisInstNonVisTwo.h"

#include "Clock.h"

#include <algorithm>
#include <climits>

using namespace orvi::detector;

namespace {
constexpr int kBoostDelayMs = 5000;
constexpr int kDefaultWarmUpMs = 60000;
// A drop of DSR must last this long (about 1 s) before the detector counts as lost.
constexpr int kLineDropTicks = 18;
// How often the silence watch looks; a loss shows at most this much after the limit.
constexpr int kSilenceCheckMs = 250;
constexpr double kSilenceMs = 3000;
constexpr double kSilenceFloorRealMs = 1000;
} // namespace

TAuralisInstNonVisTwo::TAuralisInstNonVisTwo(QObject* parent) : QObject(parent) {
    port_.setAutoOpen(false);
    port_.setComNumber(1);
    port_.setBaud(2400);
    port_.setDataBits(7);
    port_.setStopBits(2);
    port_.setParity(orvi::Parity::pNone);
    port_.onTriggerAvail = [this](int count) { HandleReceived(count); };
    port_.onTriggerModemStatus = [this](int handle) { HandleLineChange(handle); };
    port_.onTriggerTimer = [this](int handle, int) { HandleLineTimer(handle); };

    warmUpTimer_.setSingleShot(true);
    orvi::Clock::setInterval(warmUpTimer_, kDefaultWarmUpMs);
    connect(&warmUpTimer_, &QTimer::timeout, this, [this] { DoWarmUp(); });
    boostDelayTimer_.setSingleShot(true);
    // The lamp is specified for the boost 5000 ms after the primary current; a coarse timer
    // may fire up to 5 % early or late.
    boostDelayTimer_.setTimerType(Qt::PreciseTimer);
    orvi::Clock::setInterval(boostDelayTimer_, kBoostDelayMs);
    connect(&boostDelayTimer_, &QTimer::timeout, this, [this] { BoostDelayTimerTimer(); });

    sinceReading_.start();
    orvi::Clock::setInterval(silenceWatch_, kSilenceCheckMs);
    connect(&silenceWatch_, &QTimer::timeout, this, [this] { SilenceWatchTimer(); });
    silenceWatch_.start();
}

TAuralisInstNonVisTwo::~TAuralisInstNonVisTwo() {
    // The port outlives nothing that its handlers reach.
    port_.onTriggerAvail = nullptr;
    port_.onTriggerModemStatus = nullptr;
    port_.onTriggerTimer = nullptr;
}

void TAuralisInstNonVisTwo::SetWarmUpTime(int minutes) {
    if (minutes <= 0)
        return;
    orvi::Clock::setInterval(warmUpTimer_, std::min(minutes, INT_MAX / 60000) * 60000);
    warmUpTimer_.start();
}

void TAuralisInstNonVisTwo::DoCheckOperation(const QString& Reply, float Signal) {
    if (OnCheckOperation)
        OnCheckOperation(this, Signal, Reply);
}

void TAuralisInstNonVisTwo::DoSignalReady(const QString& Reply, float Signal) {
    if (OnSignalReady)
        OnSignalReady(this, Signal, Reply);
}

void TAuralisInstNonVisTwo::DoWarmUp() {
    if (OnWarmUp)
        OnWarmUp(this);
}

void TAuralisInstNonVisTwo::DoADAction(TADActions ADAction, bool Success) {
    if (OnADAction)
        OnADAction(this, ADAction, Success);
}

void TAuralisInstNonVisTwo::DoADError(TADActions ADAction, bool Success) {
    if (OnADError)
        OnADError(this, ADAction, Success);
}

void TAuralisInstNonVisTwo::DoSignalLost(bool Lost) {
    if (OnSignalLost)
        OnSignalLost(this, Lost);
}

double TAuralisInstNonVisTwo::SilenceLimitMs() {
    return std::max(kSilenceMs, kSilenceFloorRealMs * orvi::Clock::timeScale());
}

void TAuralisInstNonVisTwo::SilenceWatchTimer() {
    // A closed line is no silence, and a command wait takes the stream for itself: the count
    // starts again after either.
    if (!port_.isOpen() || WaitingForReply()) {
        sinceReading_.restart();
        return;
    }
    if (signalLost_ || sinceReading_.elapsed() < orvi::Clock::scaledMs(SilenceLimitMs()))
        return;
    signalLost_ = true;
    DoSignalLost(true);
}

void TAuralisInstNonVisTwo::ReadingArrived() {
    sinceReading_.restart();
    if (!signalLost_)
        return;
    signalLost_ = false;
    DoSignalLost(false);
}

void TAuralisInstNonVisTwo::SendCommand(const QByteArray& text) {
    if (!port_.isOpen())
        port_.open();
    if (!port_.dtr()) {
        port_.setDtr(true);
        port_.setRts(false);
    }
    port_.flushInBuffer();
    // A record cut short by the discard must not join the characters that follow.
    receiveBuffer_.clear();
    port_.putString(wireText(text));
}

int TAuralisInstNonVisTwo::WaitForReply(const QByteArray& alternatives, int ticks) {
    ++waitDepth_;
    int result = 0;
    try {
        result = port_.waitForAny(alternatives, ticks, false);
    } catch (const orvi::ComPortError& e) {
        // A line that fails during the wait (device gone) ends the wait like a time-out.
        if (e.kind() != orvi::ComPortError::Kind::Io) {
            --waitDepth_;
            throw;
        }
    }
    --waitDepth_;
    // The readings that came during the wait went to it.
    sinceReading_.restart();
    return result;
}

bool TAuralisInstNonVisTwo::Execute(const Command& command) {
    bool acknowledged = false;
    try {
        SendCommand(command.text);
        acknowledged = WaitForReply(command.awaited, command.ticks) != 0;
    } catch (const orvi::ComPortError& e) {
        // A write to a line that has gone counts as unanswered; open failures go to the caller.
        if (e.kind() != orvi::ComPortError::Kind::Io)
            throw;
    }
    if (acknowledged)
        DoADAction(command.action, true);
    else
        DoADError(command.action, false);
    return acknowledged;
}

bool TAuralisInstNonVisTwo::ResetInstrument() {
    const Command command = resetCommand();
    int result = 0;
    try {
        SendCommand(command.text);
        result = WaitForReply(command.awaited, command.ticks);
    } catch (const orvi::ComPortError& e) {
        if (e.kind() != orvi::ComPortError::Kind::Io)
            throw;
    }
    if (result == 0) {
        // Closed before the error is raised, so that its handler finds the final state.
        DisarmLineWatch();
        port_.close();
        DoADError(command.action, false);
        return false;
    }
    ArmLineWatch();
    DoADAction(command.action, true);
    return true;
}

void TAuralisInstNonVisTwo::TurnOffInstrument() {
    if (!ResetInstrument()) {
        DoADError(adTurnOffInstrument, false);
        return;
    }
    warmUpTimer_.stop();
    // Our own close is not a lost detector.
    DisarmLineWatch();
    port_.close();
    DoADAction(adTurnOffInstrument, true);
}

#ifndef ORVI_PYROLYSIS
int TAuralisInstNonVisTwo::Identify() {
    int result = 0;
    try {
        SendCommand(kIdentifyQuery);
        result = WaitForReply(kIdentifyReplies, kIdentifyTicks);
        if (result == 1) {
            SendCommand(kOptionQuery);
            if (WaitForReply(optionReplies(), kIdentifyTicks) != 0)
                result = 4;
        }
    } catch (const orvi::ComPortError& e) {
        if (e.kind() != orvi::ComPortError::Kind::Io)
            throw;
    }
    // Silence raises no error: the owner reads the result.
    if (result != 0)
        DoADAction(adID, true);
    return result;
}

void TAuralisInstNonVisTwo::SetFilterFactor(int Factor) {
    if (Execute(filterFactorCommand(Factor)))
        LastFilterFactor = Factor;
}
#endif

void TAuralisInstNonVisTwo::QueryStatus() {
    SendCommand(kStatusQuery);
    statusQueryPending_ = true;
}

void TAuralisInstNonVisTwo::QueryPrimaryCurrent() {
    SendCommand(kPrimaryQuery);
    primaryQueryPending_ = true;
}

void TAuralisInstNonVisTwo::QueryBoostCurrent() {
    SendCommand(kBoostQuery);
    boostQueryPending_ = true;
}

void TAuralisInstNonVisTwo::OpenGas(int Which) {
    if (auto command = gasCommand(Which, true))
        Execute(*command);
}

void TAuralisInstNonVisTwo::CloseGas(int Which) {
    if (auto command = gasCommand(Which, false))
        Execute(*command);
}

void TAuralisInstNonVisTwo::SetPumpSpeed(int Pump, int Percent) {
    if (auto command = pumpCommand(Pump, Percent))
        Execute(*command);
}

void TAuralisInstNonVisTwo::SetLampCurrents(int PrimaryByte, int BoostByte) {
    pendingBoostCurrent_ = BoostByte;
    SendPrimaryCurrent(PrimaryByte);
    orvi::Clock::setInterval(boostDelayTimer_, kBoostDelayMs);
    boostDelayTimer_.start();
}

void TAuralisInstNonVisTwo::BoostDelayTimerTimer() {
    boostDelayTimer_.stop();
    SendBoostCurrent(pendingBoostCurrent_);
}

void TAuralisInstNonVisTwo::SendPrimaryCurrent(int Byte) {
    Execute(primaryCurrentCommand(Byte));
}

void TAuralisInstNonVisTwo::SendBoostCurrent(int Byte) {
    Execute(boostCurrentCommand(Byte));
}

bool TAuralisInstNonVisTwo::SetHydrideValve(bool Sample) {
    return Execute(hydrideValveCommand(Sample));
}

void TAuralisInstNonVisTwo::SetModeGain(int Mode, int Gain) {
    // An index out of range keeps the half last sent.
    if (auto bits = modeBits(Mode))
        modeBits_ = *bits;
    if (auto bits = gainBits(Gain))
        gainBits_ = *bits;
    Execute(modeGainCommand(modeBits_, gainBits_));
}

void TAuralisInstNonVisTwo::SetIdle(bool Pump1, bool Pump2, bool AnalysisGas, bool DryerGas,
                                    bool CoolingGas, bool Currents) {
    // Idle pump speed: slow enough to save reagents, fast enough to keep the lines wet.
    constexpr int kIdlePumpPercent = 10;
    if (Pump1)
        SetPumpSpeed(1, kIdlePumpPercent);
    if (Pump2)
        SetPumpSpeed(2, kIdlePumpPercent);
    if (AnalysisGas)
        CloseGas(0);
    if (DryerGas)
        CloseGas(1);
    if (CoolingGas)
        CloseGas(2);
    if (Currents) {
        SendPrimaryCurrent(0);
        SendBoostCurrent(0);
    }
}

void TAuralisInstNonVisTwo::HandleReceived(int count) {
    // The characters belong to the command wait in progress.
    if (WaitingForReply())
        return;
    for (int i = 0; i < count; ++i) {
        char c;
        try {
            c = port_.getChar();
        } catch (const orvi::EBufferIsEmpty&) {
            receiveBuffer_.clear();
            return;
        }
        auto item = receiveBuffer_.feed(c);
        if (!item)
            continue;
        if (item->kind == StreamItem::Kind::Reading) {
            lastValue_ = readingSignal(item->value);
            ReadingArrived();
        } else {
            HandleReply(item->reply);
        }
        // A handler above may have started a command wait; the rest is the wait's.
        if (WaitingForReply())
            return;
    }
}

void TAuralisInstNonVisTwo::HandleReply(const QByteArray& reply) {
    DoSignalReady(QString::fromLatin1(reply), lastValue_);
    const auto value = parseHex(QByteArrayView(reply).sliced(1));
    switch (reply.at(0)) {
    case 'A':
        if (!statusQueryPending_)
            return;
        statusQueryPending_ = false;
        if (value) {
            const GasStatus status = decodeStatus(*value);
            AnalysisGasPresent = status.analysisGas;
            DryerGasPresent = status.dryerGas;
            FlamePresent = status.flame;
            DoCheckOperation("Gas1Gas2Flame", 0);
        }
        return;
    case 'K':
        if (!primaryQueryPending_)
            return;
        primaryQueryPending_ = false;
        if (value) {
            lastValue_ = float(*value);
            DoCheckOperation("PrimaryCurrent", primaryCurrentMa(*value));
        }
        return;
    case 'J':
        if (!boostQueryPending_)
            return;
        boostQueryPending_ = false;
        if (value) {
            lastValue_ = float(*value);
            DoCheckOperation("BoostCurrent", boostCurrentMa(*value));
        }
        return;
    default:
        return;
    }
}

void TAuralisInstNonVisTwo::ArmLineWatch() {
    // Each successful reset starts a fresh watch; the old triggers go so that one line change
    // is not reported twice.
    DisarmLineWatch();
    lineTrigger_ = port_.addModemStatusTrigger();
    lineTimerTrigger_ = port_.addTimerTrigger();
    lineWatchArmed_ = true;
}

void TAuralisInstNonVisTwo::DisarmLineWatch() {
    if (!lineWatchArmed_)
        return;
    port_.removeTrigger(lineTrigger_);
    port_.removeTrigger(lineTimerTrigger_);
    lineWatchArmed_ = false;
}

void TAuralisInstNonVisTwo::HandleLineChange(int handle) {
    if (!lineWatchArmed_ || handle != lineTrigger_)
        return;
    const bool dsr = port_.dsr();
    const bool dcd = port_.dcd();
    const bool dsrChanged = port_.deltaDsr();
    const bool dcdChanged = port_.deltaDcd();
    port_.setModemStatusTrigger(lineTrigger_);
    // Both lines down may be a short glitch; only a drop that lasts counts.
    if (dsrChanged && !dsr && !dcd)
        port_.setTimerTrigger(lineTimerTrigger_, kLineDropTicks, true);
    if (dcdChanged && dsr)
        DoADAction(adDeltaDCD, true);
}

void TAuralisInstNonVisTwo::HandleLineTimer(int handle) {
    if (!lineWatchArmed_ || handle != lineTimerTrigger_ || port_.dsr())
        return;
    warmUpTimer_.stop();
    DoADError(adDeltaDSR, false);
}
