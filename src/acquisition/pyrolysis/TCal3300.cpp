/*
 * Drives the temperature controller over a serial port with MODBUS RTU and mirrors it on a small
 * front panel. SendFrame sends one request at a time; dataAvailable collects replies, and
 * actOnReply reads each by pendingRegister_. Four port timer triggers (poll, soak, idle, heating)
 * pace the program: regular temperature reads, the end of a soak, dimming after a program, and the
 * heating alarm. Each parameter write runs lock, write, unlock, and writeGeneration_ lets a newer
 * write cancel an older one. The panel keys edit nine parameters through step and
 * DisplayTimerTimer.
 */
#include "TCal3300.h"

#include "Cal3300FrontPanel.h"
#include "Clock.h"
#include "FrontPanelSteps.h"

#include <QMouseEvent>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace {

// Registers of the controller; temperatures in tenths of a degree.
constexpr int kTemperature = 28;
constexpr int kSetPointRegister = 127;
constexpr int kBand = 133, kIntegral = 395, kDerivative = 396, kCycle = 397;
constexpr int kSelfTune = 393;
constexpr int kRampRateRegister = 720;
constexpr int kRampOnRegister = 980;
constexpr int kParameterChange = 768; // 5 before a change, 6 after it
// Locking and unlocking are each a write of 0 to these registers, made after a kParameterChange
// write; see LockController.
constexpr int kLock = 5376;
constexpr int kUnlock = 5632;

constexpr int kSecondTicks = 18;
constexpr int kHeatingTicks = 10800; // 9.9 min to reach the set point
constexpr int kIdleTicks = 64800;    // 59.4 min after a program
// The controller answers within a few tens of milliseconds, but a loaded computer can hold a
// reply back for some hundreds. At a raised time scale the pauses and the poll period shrink
// below that, so a reply is always given at least this much real time before it is missed
// (an unacknowledged lock step, "ErrC") or the next request goes out (its reply would be taken
// for the next one's: a set point read as the temperature). At scale 1 every wait for a reply
// is this long or longer already.
constexpr qint64 kReplyRealMs = 500;

// Indexed by TBaudRate.
constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200};
// Captions for selected_ 0 to 8, in the same order that step and selectedValueText switch on.
const char* const kParameterNames[] = {"SP1", "SP2",  "SPRR", "SPRN", "TIME",
                                       "COM", "ADDR", "BAUD", "DATA"};
constexpr int kParameterCount = 9;

// Registers hold tenths of a degree: 450.0 gives 4500, and 45.06 rounds to 451.
int tenths(float degrees) {
    return int(std::lround(degrees * 10.0));
}

// Five characters wide with one decimal, so 45.0 shows as " 45.0".
QString degreesText(double degrees) {
    return QString::asprintf("%5.1f", degrees);
}

QString numberText(int value) {
    return QString::asprintf("%4d", value);
}

} // namespace

TCal3300::TCal3300(QWidget* parent) : QWidget(parent), port_(this) {
    setFixedSize(75, 61);
    panel_ = new Cal3300FrontPanel(this);
    panel_->move(0, 0);
    panel_->btnSelect->setProperty("tag", -1);
    panel_->onSelect = [this] { SelectClick(); };
    panel_->onKeyDown = [this](bool up) { KeyDown(up); };
    panel_->onKeyUp = [this](bool up) { KeyUp(up); };
    panel_->onKeyClick = [this](bool up) { KeyClick(up); };

    port_.setBaud(9600);
    port_.setParity(orvi::Parity::pNone);
    port_.setDataBits(8);
    port_.setStopBits(1);
    port_.setRts(true);
    // Incoming bytes go to dataAvailable and expired triggers go to timerTrigger.
    port_.onTriggerAvail = [this](int count) { dataAvailable(count); };
    port_.onTriggerTimer = [this](int handle, int) { timerTrigger(handle); };

    DisplayTimer.setObjectName("DisplayTimer");
    orvi::Clock::setInterval(DisplayTimer, displayIntervalMs_);
    connect(&DisplayTimer, &QTimer::timeout, this, &TCal3300::DisplayTimerTimer);

    // The panel's COM setting steps only through the ports listed when the widget is built.
    portList_ = orvi::ComPort::existingPorts();
}

TCal3300::~TCal3300() {
    // The port's handlers reach into this object, which is half gone by the time the port
    // (a member) closes.
    port_.onTriggerAvail = nullptr;
    port_.onTriggerTimer = nullptr;
    port_.close();
}

// --- properties ---------------------------------------------------------------------------

void TCal3300::SetComNumber(int number) {
    // An unchanged number returns early, so the port is not reconfigured.
    if (number == comNumber_)
        return;
    comNumber_ = number;
    port_.setComNumber(number);
}

void TCal3300::SetBaudRate(TBaudRate rate) {
    if (rate == baudRate_)
        return;
    baudRate_ = rate;
    // rate indexes kBauds; the panel's step keeps it within br1200..br19200.
    port_.setBaud(kBauds[rate]);
}

void TCal3300::SetAddress(int address) {
    // Addresses are held to 1..247, the MODBUS slave address range.
    address_ = std::clamp(address, 1, 247);
}

void TCal3300::SetDataBits(TDataBits bits) {
    if (bits == dataBits_)
        return;
    dataBits_ = bits;
    // parities and texts are indexed by the frame, in the order N81, E81, O81.
    static const orvi::Parity parities[] = {orvi::Parity::pNone, orvi::Parity::pEven,
                                            orvi::Parity::pOdd};
    static const char* const texts[] = {"N81", "E81", "O81"};
    port_.setParity(parities[bits]);
    port_.setDataBits(8);
    port_.setStopBits(1);
    frameText_ = texts[bits];
}

void TCal3300::SetRS485Mode(bool on) {
    if (on == rs485_)
        return;
    rs485_ = on;
    // RTS is low in RS485 mode and high otherwise.
    port_.setRts(!on);
}

void TCal3300::SetCaption(const QString& caption) {
    caption_ = caption;
    showLed(caption);
}

void TCal3300::SetRampRate(int rate) {
    // A negative rate wraps through the 16-bit cast and then hits the maximum: -1 becomes 65535
    // and then kMaxRampRate.
    rampRate_ = std::min(int(quint16(rate)), kMaxRampRate);
}

void TCal3300::SetRampOn(bool on) {
    rampOn_ = on;
}

void TCal3300::SetSoakTime(int seconds) {
    soakTime_ = std::clamp(seconds, 0, kMaxSoakTime);
}

void TCal3300::SetSetPoint(float degrees) {
    // An equal value returns before EditSetPoint is touched, so a panel edit in progress is kept.
    if (degrees == setPoint_)
        return;
    // A maximum below zero (a settings file gone wrong) holds the set point at zero.
    setPoint_ = std::max(0.0f, std::min(degrees, SetPoint1Max));
    EditSetPoint = setPoint_;
}

// --- events ---------------------------------------------------------------------------------

void TCal3300::DoUpdate(const QString& message) {
    if (OnUpdate)
        OnUpdate(this, message);
}

void TCal3300::DoStartSoakTime() {
    if (OnStartSoakTime)
        OnStartSoakTime(this);
}

void TCal3300::DoEndAnalysis() {
    // A finished program starts the idle countdown, and DoIdle then dims the panel.
    arm(idleTrigger_, kIdleTicks);
    if (OnEndAnalysis)
        OnEndAnalysis(this);
}

void TCal3300::DoEndSoakTime() {
    if (OnEndSoakTime)
        OnEndSoakTime(this);
}

void TCal3300::DoError(TErrors code) {
    if (OnError)
        OnError(this, code);
}

void TCal3300::DoReady() {
    // Reaching the initial temperature also starts the idle countdown.
    arm(idleTrigger_, kIdleTicks);
    panel_->setLitColor(QColor(0, 255, 0));
    if (OnReady)
        OnReady(this);
}

void TCal3300::DoIdle() {
    panel_->setLitColor(QColor(0, 128, 128));
    if (OnIdle)
        OnIdle(this);
}

void TCal3300::DoTemperatureDown() {
    if (OnTemperatureDown)
        OnTemperatureDown(this);
}

void TCal3300::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (OnClick)
        OnClick(this);
}

// --- transport ------------------------------------------------------------------------------

void TCal3300::ensureOpen() {
    if (port_.isOpen())
        return;
    // A port in use is reported as a runtime_error with its own message; any other port error is
    // rethrown unchanged.
    try {
        port_.open();
    } catch (const orvi::ComPortError& e) {
        if (e.kind() == orvi::ComPortError::Kind::InUse)
            throw std::runtime_error("Com port in use");
        throw;
    }
    // The triggers are created only after a successful open, and a port that is already open
    // returns above, so they are created once. arm and disarm ignore negative handles.
    pollTrigger_ = port_.addTimerTrigger();
    soakTrigger_ = port_.addTimerTrigger();
    idleTrigger_ = port_.addTimerTrigger();
    heatingTrigger_ = port_.addTimerTrigger();
    // Polling starts kSecondTicks after the port opens.
    arm(pollTrigger_, kSecondTicks);
}

void TCal3300::SendFrame(const QByteArray& frame) {
    // Order matters here. The port is opened, the previous request gets its time to answer, and
    // late bytes are dropped so they are not read as this reply. Only then is the frame sent and
    // the reply clock restarted.
    ensureOpen();
    awaitReply();
    port_.flushInBuffer();
    port_.putString(frame);
    awaitingReply_ = true;
    sinceRequest_.start();
}

qint64 TCal3300::replyTimeLeftMs() const {
    // Real milliseconds left for the outstanding request, or zero when none is awaited; 120 ms
    // after sending, it is 380.
    return awaitingReply_ ? kReplyRealMs - sinceRequest_.elapsed() : 0;
}

void TCal3300::awaitReply() {
    const qint64 left = replyTimeLeftMs();
    // Waits only while a reply is still due, and returns as soon as dataAvailable clears
    // awaitingReply_.
    if (left > 0)
        orvi::waitUntil([this] { return !awaitingReply_; },
                        int(std::ceil(double(left) * orvi::Clock::timeScale())));
}

void TCal3300::ReadRegister(int reg) {
    // pendingRegister_ tells actOnReply how to read the next reply, so it is set before sending.
    pendingRegister_ = reg;
    SendFrame(orvi::modbus::readRequest(address_, reg));
}

void TCal3300::WriteRegister(int reg, int value, int progress, int pauseMs) {
    pendingRegister_ = reg;
    // acknowledged_ is cleared before sending; only actOnReply sets it again, for the lock-step
    // registers, once the echo matches.
    acknowledged_ = false;
    SendFrame(orvi::modbus::writeRequest(address_, reg, value));
    orvi::pauseMs(pauseMs);
    // After the fixed pause, any remaining reply time is waited out, so callers can read
    // acknowledged_ as soon as this returns.
    awaitReply();
    if (progress >= 0)
        setGauge(progress);
}

void TCal3300::dataAvailable(int count) {
    // Any arrival, valid or not, counts as an answer for poll's ErrC check.
    replySeen_ = true;
    QByteArray bytes;
    try {
        for (int i = 0; i < count; ++i)
            bytes.append(port_.getChar());
    } catch (const orvi::ComPortError&) {
        // A read failure drops the partial reply and stops waiting, so the next request is not
        // held back.
        reader_.clear();
        awaitingReply_ = false;
        return;
    }
    using Outcome = orvi::modbus::ReplyReader::Outcome;
    // Taken before add may empty the buffer, so the update shows the whole reply, including
    // earlier pieces.
    const QByteArray seen = reader_.buffer() + bytes;
    const Outcome outcome = reader_.add(bytes, address_);
    // A reply has been judged, sound or not, once nothing of it is left waiting for more bytes.
    if (reader_.buffer().isEmpty())
        awaitingReply_ = false;
    DoUpdate(QString::fromLatin1(seen));
    if (outcome == Outcome::Valid) {
        actOnReply(reader_.value());
    } else if (outcome == Outcome::TooManyInvalid) {
        showLed("ERR2");
        DoError(Error2);
    }
}

void TCal3300::actOnReply(int value) {
    switch (pendingRegister_) {
    case kTemperature:
        // Example: 4523 tenths shows as 452.3, and the reading is then checked against the
        // program's phases.
        ProcessTemperature = value / 10.0f;
        showLed(degreesText(ProcessTemperature));
        checkPhases();
        break;
    case kSetPointRegister:
        // Readings above 3000 degrees are not shown.
        if (value / 10.0 <= 3000.0)
            showLed(degreesText(value / 10.0));
        break;
    case kParameterChange:
    case kLock:
    case kUnlock:
        // Mend: only the echo of this very write acknowledges it, not the late reply to a
        // reading sent just before.
        acknowledged_ = orvi::modbus::replyAnswers(reader_.reply(), orvi::modbus::kWriteSingle,
                                                   pendingRegister_);
        break;
    case kSelfTune:
        // Self-tuning is over when its register reads 0. Polling then pauses and the tuned
        // parameters are read back one by one, starting with the band.
        if (tuneRunning_ && value == 0) {
            tuneRunning_ = false;
            tuneRequested_ = false;
            tunePolls_ = 0;
            tuneCommandSent_ = false;
            tuneFinished_ = true;
            disarm(pollTrigger_);
            ReadRegister(kBand);
        }
        break;
    case kBand:
    case kIntegral:
    case kDerivative:
    case kCycle: {
        // Values are stored only while tuneTarget_ names set 1 or 2. WriteParameter sets it to 0
        // around its own writes of these registers, whose echoes would otherwise land in a set.
        if (tuneTarget_ != 1 && tuneTarget_ != 2)
            break;
        TParameterSet& set = tuneTarget_ == 1 ? ParameterSet1 : ParameterSet2;
        static const int order[] = {kBand, kIntegral, kDerivative, kCycle};
        // index is 0 to 3, because only these four registers reach this case.
        const int index = int(std::find(std::begin(order), std::end(order), pendingRegister_) -
                              std::begin(order));
        set[std::size_t(index)] = value;
        // Each reply requests the next register, in the order band, integral, derivative, cycle;
        // after the cycle, the soak trigger is armed for kSecondTicks.
        if (index < 3)
            ReadRegister(order[index + 1]);
        else
            arm(soakTrigger_, kSecondTicks);
        break;
    }
    default:
        break;
    }
}

void TCal3300::poll() {
    // A request sent 200 ms ago still has 300 ms left, so poll looks again one tick later instead
    // of reporting ErrC.
    if (!replySeen_ && replyTimeLeftMs() > 0) {
        arm(pollTrigger_, 1); // the reply still has time: look again a tick later
        return;
    }
    // Polling is not re-armed here, so it stays stopped until a write or a panel timeout starts it
    // again.
    if (!replySeen_) {
        SetCaption("ErrC");
        DoError(ErrorC);
        return;
    }
    // Polling repeats the last reading (the temperature, or the set point if that was last asked),
    // and a self-tune check is followed by a temperature read.
    if (pendingRegister_ == kTemperature || pendingRegister_ == kSelfTune)
        ReadRegister(kTemperature);
    else if (pendingRegister_ == kSetPointRegister)
        ReadRegister(kSetPointRegister);
    // Every tenth poll during tuning also asks whether self-tuning is over.
    if (tuneRunning_ && ++tunePolls_ >= 10) {
        orvi::pauseMs(100);
        ReadRegister(kSelfTune);
        tunePolls_ = 0;
    }
    arm(pollTrigger_, kSecondTicks);
    replySeen_ = false;
}

void TCal3300::timerTrigger(int handle) {
    if (handle == pollTrigger_) {
        poll();
    } else if (handle == soakTrigger_) {
        DoEndSoakTime();
        // With CoolAfterSoak, the end of the soak sends the furnace back to SetPoint2, and
        // checkPhases ends the program there. Without it, soakStarted_ is cleared, so the next
        // reading at or above the set point starts another soak.
        if (CoolAfterSoak) {
            coolingDown_ = true;
            WriteParameter(kSetPointRegister, tenths(SetPoint2));
            setSelectEnabled(false);
        } else {
            soakStarted_ = false;
        }
    } else if (handle == idleTrigger_) {
        DoIdle();
    } else if (handle == heatingTrigger_) {
        // The furnace did not reach its set point within kHeatingTicks of StartHeating or
        // StartTuning.
        DoError(ErrorH);
    }
}

void TCal3300::checkPhases() {
    const float t = ProcessTemperature;
    // The soak starts at the first reading at or above the set point while heating; 120 s of soak
    // arms 120 x 18 = 2160 ticks.
    if (t >= setPoint_ && heatingActive_ && !soakStarted_) {
        soakStarted_ = true;
        arm(soakTrigger_, soakTime_ * kSecondTicks);
        disarm(heatingTrigger_);
        DoStartSoakTime();
    }
    // Tuning on set 2 waits for SetPoint2; otherwise it waits for the stage set point.
    const float tuneAt = tuneTarget_ == 2 ? SetPoint2 : setPoint_;
    if (tuneRequested_ && !tuneRunning_ && t >= tuneAt) {
        tuneRunning_ = true;
        // The tune command is not sent again if WriteParameter already sent it in the same locked
        // session.
        if (!tuneCommandSent_)
            WriteParameter(kSelfTune, 3);
        setSelectEnabled(false);
        disarm(heatingTrigger_);
    }
    if (coolingDown_) {
        // A reading late enough to skip the last ten degrees still reports the furnace near
        // the initial temperature before the end of the program.
        if (t <= SetPoint2 + 10 && !temperatureDownSent_) {
            temperatureDownSent_ = true;
            DoTemperatureDown();
        }
        // Example: with SetPoint2 at 40, a reading of 49 reports the temperature down, and a
        // reading of 39 ends the program; with EndCoolingAtOnce, the first reading ends it.
        if (EndCoolingAtOnce || t <= SetPoint2) {
            coolingDown_ = false;
            temperatureDownSent_ = false;
            soakStarted_ = false;
            heatingActive_ = false;
            tuneFinished_ = false;
            // A program that ends before its set point was reached (stopped while heating)
            // must not report a furnace that failed to heat.
            disarm(heatingTrigger_);
            setSelectEnabled(true);
            DoEndAnalysis();
        }
    }
    // GoToInitialTemperature sets readyWanted_, and the first reading at or above SetPoint2
    // reports ready, only once.
    if (readyWanted_ && t >= SetPoint2) {
        readyWanted_ = false;
        DoReady();
    }
}

// --- writing --------------------------------------------------------------------------------

bool TCal3300::LockController() {
    // Two writes, each of which must be echoed: kParameterChange with 5, then kLock. A missing
    // echo on the first stops before the second.
    WriteRegister(kParameterChange, 5, -1, 1000);
    if (!acknowledged_)
        return false;
    WriteRegister(kLock, 0, -1, 1000);
    return acknowledged_;
}

bool TCal3300::UnlockController() {
    // The mirror of LockController, with 6 and then kUnlock.
    WriteRegister(kParameterChange, 6, -1, 1000);
    if (!acknowledged_)
        return false;
    WriteRegister(kUnlock, 0, -1, 1000);
    return acknowledged_;
}

bool TCal3300::WriteParameter(int reg, int value) {
    // Writes pause while the program runs on; a write begun meanwhile (Stop sending the
    // furnace back while a stage's write is under way) is the newer wish and wins: the
    // older one gives up rather than re-send its stale set point afterwards.
    const int generation = ++writeGeneration_;
    // current() turns false as soon as another WriteParameter or writeRampFromPanel takes a newer
    // generation during one of the waits below.
    const auto current = [&] { return writeGeneration_ == generation; };
    const auto write = [&](int r, int v, int progress = 45) {
        // Each step checks before and after its register write, since the write's waits let a
        // newer write run.
        if (!current())
            return false;
        WriteRegister(r, v, -1, 500);
        if (!current())
            return false; // the gauge is the newer write's now
        setGauge(progress);
        return true;
    };
    const auto writeSet = [&](const TParameterSet& set) {
        return write(kBand, set[0]) && write(kIntegral, set[1]) && write(kDerivative, set[2]) &&
               write(kCycle, set[3]);
    };

    setSelectEnabled(false);
    // Polling stays off through the lock, write and unlock steps so its reads do not interleave
    // with them; a successful unlock re-arms it.
    disarm(pollTrigger_);
    showLed("LOCK");
    setGauge(10);

    bool locked = false;
    // Up to kFailuresInARow lock attempts.
    for (int failures = 0; !locked && failures < kFailuresInARow; ++failures) {
        locked = LockController();
        if (!current())
            return false;
    }
    bool done = false;
    if (locked) {
        setGauge(35);
        if (heatingActive_) {
            // While heating, the stage's parameters (set 1) and its ramp are sent; while cooling,
            // set 2 is sent with the ramp switched off.
            if (coolingDown_) {
                if (!writeSet(ParameterSet2) || !write(kRampOnRegister, 0))
                    return false;
            } else {
                if (!writeSet(ParameterSet1))
                    return false;
                // The stage's ramp goes to the controller with the stage, and a stage without
                // one switches off the ramp the stage before may have left on.
                if (rampOn_) {
                    if (!write(kRampRateRegister, rampRate_) || !write(kRampOnRegister, 1, 55))
                        return false;
                    // lastRampRate_ and lastRampOn_ record what the controller now holds, so
                    // writeRampFromPanel can skip values that have not changed.
                    lastRampRate_ = rampRate_;
                } else if (!write(kRampOnRegister, 0)) {
                    return false;
                }
                lastRampOn_ = rampOn_;
            }
        }
        if (returnToSetPoint2_) {
            // Set by GoToInitialTemperature: the initial temperature's parameters (set 2) with the
            // ramp off, sent once.
            returnToSetPoint2_ = false;
            if (!writeSet(ParameterSet2) || !write(kRampOnRegister, 0))
                return false;
        }
        if (tuneRequested_ && !tuneRunning_) {
            // Not tuned values: their replies must not land in a parameter set.
            const int target = tuneTarget_;
            tuneTarget_ = 0;
            // Before self-tuning starts, the band register gets 1 and the cycle register 20.
            const bool written = write(kBand, 1) && write(kCycle, 20);
            tuneTarget_ = target;
            if (!written)
                return false;
        }
        if (tuneFinished_) {
            tuneFinished_ = false;
            tuneTarget_ = 0;
            // After a finished tune, the self-tune register is cleared and set 2 is restored
            // before the new value is written.
            if (!write(kSelfTune, 0) || !writeSet(ParameterSet2))
                return false;
        }
        if (!write(reg, value, 65))
            return false;
        const float tuneAt = tuneTarget_ == 2 ? SetPoint2 : setPoint_;
        // If the furnace is already at the tuning temperature, the tune command goes out in this
        // same locked session, and tuneCommandSent_ keeps checkPhases from sending it again.
        if (tuneRequested_ && !tuneRunning_ && ProcessTemperature >= tuneAt) {
            if (!write(kSelfTune, 3, 75))
                return false;
            tuneCommandSent_ = true;
        }

        // Up to kFailuresInARow unlock attempts. A success reads back the set point, then the
        // temperature, and restarts polling.
        for (int failures = 0; !done && failures < kFailuresInARow; ++failures) {
            showLed("UNLO");
            const bool unlocked = UnlockController();
            if (!current())
                return false;
            if (!unlocked)
                continue;
            setGauge(75);
            orvi::pauseMs(200);
            ReadRegister(kSetPointRegister);
            setGauge(95);
            orvi::pauseMs(200);
            setGauge(100);
            // The temperature is read last so that pendingRegister_ ends as kTemperature, and
            // polling goes on reading the temperature.
            ReadRegister(kTemperature);
            arm(pollTrigger_, kSecondTicks);
            done = true;
        }
    }
    // A newer write has taken over, and it now owns the gauge, the SELECT key and any error
    // report.
    if (!current())
        return false;
    // Either locking or unlocking failed on every attempt.
    if (!done) {
        showLed("ERR1");
        DoError(Error1);
    }
    setGauge(0);
    setSelectEnabled(true);
    return done;
}

// --- program operations ---------------------------------------------------------------------

void TCal3300::OpenController() {
    // Port number 0 means no port has been selected.
    if (comNumber_ == 0)
        throw std::runtime_error("Please select a valid Com port");
    // Leaves panel editing: the display timer stops and no parameter is selected.
    DisplayTimer.stop();
    SetCaption("");
    selected_ = -1;
    ensureOpen();
}

void TCal3300::GoToInitialTemperature() {
    tuneTarget_ = 0;
    returnToSetPoint2_ = true;
    WriteParameter(kSetPointRegister, tenths(SetPoint2));
    // Set after the write, so ready comes from the first reading at or above SetPoint2 after the
    // controller has the new set point.
    readyWanted_ = true;
}

void TCal3300::StartHeating() {
    tuneTarget_ = 0;
    heatingActive_ = true;
    // The set point is rounded to tenths first, so the soak check compares against what the
    // controller holds: 450.06 becomes 450.1.
    SetSetPoint(tenths(setPoint_) / 10.0f);
    WriteParameter(kSetPointRegister, tenths(setPoint_));
    // A Stop during the write has already ended this heating.
    if (!heatingActive_ || coolingDown_)
        return;
    setSelectEnabled(false);
    // Heating cancels the idle countdown and gives the furnace kHeatingTicks to reach the set
    // point.
    disarm(idleTrigger_);
    arm(heatingTrigger_, kHeatingTicks);
}

void TCal3300::StartTuning(int target) {
    tuneRequested_ = true;
    tuneTarget_ = target;
    WriteParameter(kSetPointRegister, tenths(target == 2 ? SetPoint2 : setPoint_));
    setSelectEnabled(false);
    disarm(idleTrigger_);
    // The heating alarm is armed only if tuning did not already start during the write.
    if (!tuneRunning_)
        arm(heatingTrigger_, kHeatingTicks);
}

void TCal3300::EndProgram() {
    // A running soak is cut short. If none had started, soakStarted_ is set so that checkPhases
    // does not start one while cooling.
    if (soakStarted_)
        disarm(soakTrigger_);
    else
        soakStarted_ = true;
    DoEndSoakTime();
    // Cooling is set before the write so that, while heating, WriteParameter sends set 2 with the
    // ramp off, and checkPhases ends the program at SetPoint2.
    coolingDown_ = true;
    WriteParameter(kSetPointRegister, tenths(SetPoint2));
}

// --- front panel ----------------------------------------------------------------------------

void TCal3300::SelectClick() {
    // Polling pauses while the panel is being edited; writeRampFromPanel re-arms it when editing
    // times out.
    if (port_.isOpen())
        disarm(pollTrigger_);
    heldKey_ = 0;
    idleTicks_ = 0;
    // SELECT cycles through 0 to 8 and back to 0; from -1 (not editing), the first press selects
    // SP1.
    selected_ = selected_ + 1 >= kParameterCount ? 0 : selected_ + 1;
    // Entering SP2 holds it at or below the edited SP1.
    if (selected_ == 1)
        SetPoint2 = std::min(SetPoint2, EditSetPoint);
    SetCaption(kParameterNames[selected_]);
    DisplayTimer.start();
}

void TCal3300::KeyDown(bool up) {
    if (selected_ < 0)
        return;
    // Holding a key starts auto-repeat at 500 ms; each display tick then steps once and cuts the
    // interval by 10 ms, down to kFullSpeedIntervalMs.
    heldKey_ = up ? 1 : -1;
    idleTicks_ = 0;
    displayIntervalMs_ = 500;
    orvi::Clock::setInterval(DisplayTimer, displayIntervalMs_);
    DisplayTimer.start();
}

void TCal3300::KeyUp(bool) {
    heldKey_ = 0;
    // Releasing the key returns the timer to a 1000 ms blink.
    displayIntervalMs_ = 1000;
    orvi::Clock::setInterval(DisplayTimer, displayIntervalMs_);
}

void TCal3300::KeyClick(bool up) {
    if (selected_ < 0)
        return;
    idleTicks_ = 0;
    step(up);
}

void TCal3300::step(bool up) {
    const int sign = up ? 1 : -1;
    switch (selected_) {
    case 0:
    case 1: {
        float& value = selected_ == 0 ? EditSetPoint : SetPoint2;
        const float low = selected_ == 0 ? SetPoint1Min : SetPoint2Min;
        const float high = selected_ == 0 ? SetPoint1Max : SetPoint2Max;
        // Example at full speed: SP1 at 300 steps by 2.1, so UP gives 302.1, which is then held to
        // the parameter's limits.
        value += sign * orvi::cal3300::setPointStep(value, displayIntervalMs_);
        if (value >= high)
            value = high;
        if (value <= low)
            value = low;
        break;
    }
    case 2:
        // The ramp rate stops at 0 and kMaxRampRate; at 995 and full speed, DOWN gives 990 and UP
        // gives 1000.
        if (up && rampRate_ < kMaxRampRate)
            SetRampRate(rampRate_ + orvi::cal3300::rampRateStep(rampRate_, displayIntervalMs_));
        else if (!up && rampRate_ > 0)
            SetRampRate(std::max(
                0, rampRate_ - orvi::cal3300::rampRateStep(rampRate_, displayIntervalMs_)));
        break;
    case 3:
        // UP turns the ramp on and DOWN turns it off.
        SetRampOn(up);
        break;
    case 4:
        if ((up && soakTime_ < kMaxSoakTime) || (!up && soakTime_ > 0))
            SetSoakTime(soakTime_ + sign);
        break;
    case 5: {
        if (portList_.isEmpty())
            break;
        // A COM number missing from the list jumps to the first port. Otherwise the next or
        // previous port is taken, stopping at either end.
        const qsizetype at = portList_.indexOf(comNumber_);
        qsizetype next = at < 0 ? 0 : at + sign;
        next = std::clamp<qsizetype>(next, 0, portList_.size() - 1);
        SetComNumber(portList_[next]);
        break;
    }
    case 6:
        if ((up && address_ < 247) || (!up && address_ > 1))
            SetAddress(address_ + sign);
        break;
    case 7:
        // The baud and frame indices stop at their ends rather than wrapping.
        SetBaudRate(TBaudRate(std::clamp(int(baudRate_) + sign, int(br1200), int(br19200))));
        break;
    case 8:
        SetDataBits(TDataBits(std::clamp(int(dataBits_) + sign, int(N81), int(O81))));
        break;
    default:
        // Nothing is selected: there is no change and nothing is shown.
        return;
    }
    showLed(selectedValueText());
}

QString TCal3300::selectedValueText() const {
    switch (selected_) {
    case 0:
        return degreesText(EditSetPoint);
    case 1:
        return degreesText(SetPoint2);
    case 2:
        return numberText(rampRate_);
    case 3:
        return RampText();
    case 4:
        return numberText(soakTime_);
    case 5:
        return numberText(comNumber_);
    case 6:
        return numberText(address_);
    case 7:
        return numberText(kBauds[baudRate_]);
    case 8:
        // The leading blank places the three-letter frame on the right of the four digits.
        return " " + frameText_;
    default:
        return {};
    }
}

void TCal3300::DisplayTimerTimer() {
    // While a key is held, each tick is one auto-repeat step, and the blinking and the idle count
    // stand still.
    if (heldKey_ != 0) {
        step(heldKey_ > 0);
        if (displayIntervalMs_ > orvi::cal3300::kFullSpeedIntervalMs) {
            displayIntervalMs_ -= 10;
            orvi::Clock::setInterval(DisplayTimer, displayIntervalMs_);
        }
        return;
    }
    // Otherwise the display alternates between the value and the caption, and ten ticks without a
    // key press end editing.
    blinkValue_ = !blinkValue_;
    showLed(blinkValue_ ? selectedValueText() : caption_);
    if (++idleTicks_ < 10)
        return;

    DisplayTimer.stop();
    SetCaption("");
    selected_ = -1;
    // The edited SP1 is taken as the set point here.
    if (setPoint_ != EditSetPoint)
        SetSetPoint(EditSetPoint);
    if (port_.isOpen())
        writeRampFromPanel();
}

// The ramp rate edited on the panel goes to the controller at once; a set point waits for the
// next program.
void TCal3300::writeRampFromPanel() {
    // Nothing changed, so polling simply resumes.
    if (rampRate_ == lastRampRate_ && rampOn_ == lastRampOn_) {
        arm(pollTrigger_, kSecondTicks);
        return;
    }
    // Taking a new generation makes a running WriteParameter give up; this method checks its own
    // generation only at the end.
    const int generation = ++writeGeneration_;
    showLed("LOCK");
    setGauge(10);
    bool done = false;
    for (int failures = 0; !done && failures < kFailuresInARow; ++failures) {
        if (!LockController())
            continue;
        // The rate is written only when it has changed.
        if (rampRate_ != lastRampRate_) {
            WriteRegister(kRampRateRegister, rampRate_, 45, 500);
            lastRampRate_ = rampRate_;
        }
        lastRampOn_ = rampOn_;
        orvi::pauseMs(500);
        setGauge(80);
        for (int u = 0; !done && u < kFailuresInARow; ++u) {
            showLed("UNLO");
            if (!UnlockController())
                continue;
            setGauge(85);
            orvi::pauseMs(200);
            ReadRegister(kTemperature);
            arm(pollTrigger_, kSecondTicks);
            setGauge(100);
            done = true;
        }
        // After one successful lock the outer loop ends, whatever the unlock did; only lock
        // failures repeat it.
        break;
    }
    // A newer write started meanwhile, and it owns the display and any error report.
    if (writeGeneration_ != generation)
        return;
    if (!done) {
        showLed("ERR5");
        DoError(Error5);
        return;
    }
    setGauge(0);
}

// --- display --------------------------------------------------------------------------------

void TCal3300::arm(int handle, int ticks) {
    if (handle >= 0)
        port_.setTimerTrigger(handle, ticks, true);
}

void TCal3300::disarm(int handle) {
    if (handle >= 0)
        port_.setTimerTrigger(handle, 0, false);
}

void TCal3300::showLed(const QString& text) {
    panel_->setText(text);
}

void TCal3300::setGauge(int percent) {
    panel_->setGauge(percent);
}

// The SELECT key is disabled while a write or a program holds the controller.
void TCal3300::setSelectEnabled(bool on) {
    panel_->btnSelect->setEnabled(on);
}
