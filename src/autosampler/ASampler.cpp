/*
 * Drives several autosampler models (63.110/63.120, 63.130, 63.140 and Cetac) over a serial port
 * that is either its own or shared with another component. Operations switch on the sampler type:
 * the 63.140 steps are written inline, while the other models go partly to their own helpers.
 * Commands go out through SendCommand and answers are awaited with WaitForReply or WaitForText.
 * FinishProbe, FinishMove and FinishMoveTo turn the result into OnSamplerAction or OnSamplerError
 * and release the shared line. On a shared line DTR and RTS tell which side holds it, and failed
 * moves are retried by running the whole operation again, counted in RetryCount.
 */
#include "ASampler.h"

#include "Dialogs.h"
#include "Dialogue63110.h"
#include "Dialogue63130.h"
#include "Dialogue63140.h"
#include "DialogueCetac.h"
#include "TASamplerControlDlg.h"
#include "Text.h"

using namespace orvi::autosampler;

namespace {
// A failed wait is repeated while the count of failures is at most this: 21 attempts in all.
constexpr int kMaxRetryCount = 19;
} // namespace

TASampler::TASampler(QObject* parent) : QObject(parent) {
    // Builds the private port before anything else, so port_ points to a port from construction
    // on; with no earlier port the COM number starts at 0, which OpenPort resolves through
    // OnSelectPort.
    UseOwnPort();
    // The control dialog holds the texts in the language of the day; they are read once.
    messages_ = TASamplerControlDlg().Messages();
}

TASampler::~TASampler() {
    // Detaches the receive handler so the port can no longer call Captured on this object while it
    // is being destroyed.
    if (ownPort_)
        ownPort_->onBytesArrived = nullptr;
}

void TASampler::UseOwnPort() {
    // Read before the next line because replacing ownPort_ destroys the old private port, which
    // port_ may still point to; this also keeps the chosen COM number when switching from a shared
    // port.
    const int number = port_ ? port_->comNumber() : 0;
    ownPort_ = std::make_unique<orvi::ComPort>();
    ownPort_->setAutoOpen(false);
    ownPort_->setParity(orvi::Parity::pNone);
    ownPort_->setComNumber(number);
    // Only the private port feeds Captured; on a shared port the received bytes are not collected
    // here.
    ownPort_->onBytesArrived = [this](const QByteArray& bytes) { Captured(bytes); };
    port_ = ownPort_.get();
    slave_ = false;
    ApplyLineSettings();
}

void TASampler::ApplyLineSettings() {
    const LineSettings line = lineSettingsOf(type_);
    port_->setBaud(line.baud);
    port_->setDataBits(line.dataBits);
    port_->setStopBits(line.stopBits);
}

void TASampler::SetSlaveComPort(orvi::ComPort* port) {
    // A null port means going back to a private line, but only if the driver is currently sharing
    // one.
    if (!port) {
        if (slave_)
            UseOwnPort();
        return;
    }
    // Types that cannot share the line keep their own port, and passing the port already in use
    // changes nothing.
    if (!canShareLine(type_) || port == port_)
        return;
    // Destroys the private port; from here port_ belongs to the owner.
    ownPort_.reset();
    port_ = port;
    slave_ = true;
    // The owner removed the shared port: the driver falls back to a line of its own.
    connect(port, &QObject::destroyed, this, [this](QObject* gone) {
        if (slave_ && gone == port_) {
            port_ = nullptr;
            UseOwnPort();
        }
    });
}

void TASampler::SetSlave(bool on) {
    if (on == slave_)
        return;
    if (!on) {
        UseOwnPort();
        return;
    }
    // Without a parent there is nowhere to look for a shared port, so the driver stays on its own
    // line.
    if (!canShareLine(type_) || !parent())
        return;
    // Takes the first ComPort child of the parent; if there is none, nothing changes.
    const auto ports = parent()->findChildren<orvi::ComPort*>();
    if (!ports.isEmpty())
        SetSlaveComPort(ports.first());
}

void TASampler::SetSamplerType(TSamplerTypes type) {
    type_ = type;
    // Leaves the shared line first, so that the following line settings go to the port the new
    // type will actually use.
    if (slave_ && !canShareLine(type))
        UseOwnPort();
    ApplyLineSettings();
    // The probe depth is only overwritten when the type has a default; otherwise the previous
    // depth stays.
    if (const auto depth = defaultProbeDepth(type))
        ProbeDepth = *depth;
}

void TASampler::SetComNumber(int number) {
    // The same number is a no-op, so an open port stays open.
    if (number == port_->comNumber())
        return;
    // Closing first means the next open uses the new number.
    port_->close();
    port_->setComNumber(number);
}

// --- transport --------------------------------------------------------------------------------

void TASampler::OpenPort() {
    // COM number 0 means no port has been chosen yet.
    if (port_->comNumber() == 0) {
        const std::optional<int> chosen = OnSelectPort ? OnSelectPort() : std::nullopt;
        // Both a missing handler and a handler that returns nothing end here.
        if (!chosen)
            throw orvi::ComPortError(orvi::ComPortError::Kind::DoesNotExist,
                                     "No serial port was chosen for the autosampler");
        // The choice stays on the port, so later opens do not ask again.
        port_->setComNumber(*chosen);
    }
    port_->open();
}

void TASampler::SendCommand(const QByteArray& text) {
    // In slave mode DTR on means the other component holds the shared line.
    if (slave_ && port_->dtr())
        TakeLine();
    if (!port_->isOpen())
        OpenPort();
    // Clears stale input so that an earlier answer is not taken for the answer to this command.
    port_->flushInBuffer();
    try {
        port_->putString(text);
    } catch (const orvi::ComPortError& e) {
        // A line that takes no more output is as good as a silent device: the wait tells.
        if (e.kind() != orvi::ComPortError::Kind::Io)
            throw;
    }
}

int TASampler::WaitForReply(const QByteArray& alternatives, int ticks) {
    // Records what is being awaited; the result is whatever waitForAny returns, and the 63.140
    // callers compare it with d63140::kOk.
    ExpectedReplies = QString::fromLatin1(alternatives);
    return port_->waitForAny(alternatives, ticks, false);
}

bool TASampler::WaitForText(const QByteArray& text, int ticks) {
    ExpectedReplies = QString::fromLatin1(text);
    // Any nonzero result from waitForAny counts as the text having arrived.
    return port_->waitForAny(text, ticks, true) != 0;
}

bool TASampler::Exchange(const QByteArray& command, int ticks) {
    SendCommand(command);
    // True only for the OK answer: a timeout or any other alternative gives false.
    return WaitForReply(d63140::kReplies, ticks) == d63140::kOk;
}

void TASampler::ReleaseLine() {
    // The DTR and RTS lines of a private port are left alone.
    if (slave_) {
        port_->setDtr(true);
        port_->setRts(false);
    }
}

void TASampler::TakeLine() {
    // It is called only in slave mode, from SendCommand when DTR shows the line released and from
    // RetryAgain.
    port_->setDtr(false);
    port_->setRts(true);
}

bool TASampler::RetryAgain() {
    // With RetryCount starting at 0, calls at counts 0 through 19 return true and raise the count;
    // the call at 20 resets it and returns false.
    if (RetryCount > kMaxRetryCount) {
        RetryCount = 0;
        return false;
    }
    ++RetryCount;
    // On a shared line the driver hands the line back and takes it again before the retry.
    if (slave_) {
        ReleaseLine();
        TakeLine();
    }
    return true;
}

void TASampler::Captured(const QByteArray& bytes) {
    if (!CaptureReplies)
        return;
    QByteArray kept = bytes;
    // Carriage returns are dropped before decoding as CP1252, so "OK\r\n" is appended as "OK\n".
    kept.replace('\r', QByteArray());
    ReceiveBuffer += orvi::fromCp1252(kept);
}

// --- reporting --------------------------------------------------------------------------------

void TASampler::DoSamplerAction(TSamplerActions action, bool success, int position) {
    if (OnSamplerAction)
        OnSamplerAction(this, action, success, position);
}

void TASampler::DoSamplerError(TSamplerActions action, bool success, int position) {
    if (OnSamplerError)
        OnSamplerError(this, action, success, position);
}

void TASampler::ReportOk(TSamplerActions action, int position) {
    // On success the shared line is released after the event, so the other component can use it
    // between steps.
    DoSamplerAction(action, true, position);
    ReleaseLine();
}

void TASampler::ReportFailed(TSamplerActions action, bool success, int position, SamplerText step) {
    DoSamplerError(action, success, position);
    ShowMessage({step});
}

QString TASampler::Message(std::initializer_list<SamplerText> steps) const {
    // Message entries are read at the text's value minus one, and a missing entry adds an empty
    // text. For example, Tag 2 with the ProbeError step gives "#2 ", the prefix text, a space and
    // the probe error text.
    QString text = QString("#%1 %2").arg(Tag).arg(messages_.value(int(SamplerText::Prefix) - 1));
    for (const SamplerText step : steps)
        text += " " + messages_.value(int(step) - 1);
    return text;
}

void TASampler::ShowMessage(std::initializer_list<SamplerText> steps) {
    // The line is released before the error is shown, so failures also hand the shared line back.
    ReleaseLine();
    orvi::showError(Message(steps));
}

// --- operations -------------------------------------------------------------------------------

void TASampler::Initialise() {
    // Types that can share the line are set up by Initialise63110.
    if (canShareLine(type_)) {
        Initialise63110();
        return;
    }
    if (type_ != st63140)
        return; // the 63.130 and the Cetac need no initialisation
    // Both commands go out before either answer is read, so the two waits below collect their
    // answers in order.
    SendCommand(d63140::positionRead());
    SendCommand(d63140::reset());
    // The answers of the two only tell that the device is awake; a reset homes every axis.
    WaitForReply(d63140::kReplies, d63140::kFirstAnswerTicks);
    WaitForReply(d63140::kReplies, d63140::kResetTicks);
    // Only a successful position read leads to the home move, which builds the position table once
    // it arrives.
    if (Exchange(d63140::positionRead(), d63140::kPositionReadTicks)) {
        GoHome();
        return;
    }
    ReportFailed(saGoHome, false, 0, SamplerText::Initialising);
    // Closing the port means the next SendCommand opens it again.
    port_->close();
}

bool TASampler::RaiseProbe(const QString& Target) {
    switch (type_) {
    case st63110:
        return Probe63110(true);
    case st63120:
        return Probe63120(true);
    case st63130:
        return Probe63130(true, Target);
    case stCetac:
        // The flag is cleared before the move, so a failure leaves it false.
        ProbeIsUp = false;
        SendCommand(dcetac::up());
        return FinishProbe(true, CetacOk(dcetac::kProbeTicks));
    case st63140:
        break;
    }
    // Switches off the wash relay only if GoToWash switched it on.
    if (WashRelay && washRelayOn_) {
        WriteRelay('a', 0);
        washRelayOn_ = false;
    }
    ProbeIsUp = false;
    return FinishProbe(true, Exchange(d63140::moveZ(d63140::kProbeTop), d63140::kProbeTicks));
}

void TASampler::LowerProbe(const QString& Depth) {
    switch (type_) {
    case st63110:
        Probe63110(false);
        return;
    case st63120:
        Probe63120(false);
        return;
    case st63130:
        // The device's depth is the table's; the argument stands in while there is no table.
        Probe63130(false, Positions.isEmpty() ? Depth : Positions[0]);
        return;
    case stCetac:
        ProbeIsDown = false;
        SendCommand(dcetac::down(Depth));
        FinishProbe(false, CetacOk(dcetac::kProbeTicks));
        return;
    case st63140:
        break;
    }
    ProbeIsDown = false;
    FinishProbe(false, Exchange(d63140::moveZ(Depth), d63140::kProbeTicks));
}

bool TASampler::FinishProbe(bool raising, bool arrived) {
    // On failure the flag goes out as the success value; the inline callers clear it before the
    // move, so there it is false.
    bool& flag = raising ? ProbeIsUp : ProbeIsDown;
    const TSamplerActions action = raising ? saRaiseProbe : saLowerProbe;
    if (arrived) {
        flag = true;
        ReportOk(action, CurrentPosition);
        return true;
    }
    ReportFailed(action, flag, CurrentPosition, SamplerText::ProbeError);
    return false;
}

bool TASampler::SetValveInner() {
    return SelectValve(false);
}

bool TASampler::SetValveOuter() {
    return SelectValve(true);
}

void TASampler::GoHome() {
    switch (type_) {
    case st63110:
    case st63120:
        GoHome63110();
        return;
    case st63130:
        SendBlock(d63130::homeWrites());
        WaitForMove(MoveKind::Home, d63130::kPollTicks);
        return;
    case stCetac:
        IsHomed = false;
        SendCommand(dcetac::home());
        WaitForMove(MoveKind::Home, dcetac::kMoveTicks);
        return;
    case st63140:
        break;
    }
    IsHomed = false;
    // The probe is raised before any move across; if that fails, the failure is reported as an
    // initialisation failure.
    if (!RaiseProbe()) {
        ReportFailed(saGoHome, false, 0, SamplerText::Initialising);
        return;
    }
    QByteArray command = d63140::homeXY();
    // Entry 1 of the table is the first sample position; before the table is built, the plain home
    // move is used.
    if (UseRacks) {
        // The first home move after start comes before the table exists.
        if (Positions.size() > 1)
            command = d63140::moveSample(Positions[1]);
        // The current position becomes 1 whenever racks are used, even when the home move was used
        // instead of entry 1.
        CurrentPosition = 1;
    }
    SendCommand(command);
    WaitForMove(MoveKind::Home, d63140::kMoveTicks);
}

void TASampler::MoveToPosition(int Index) {
    // An invalid index is ignored without any report.
    if (!ValidIndex(Index))
        return;
    switch (type_) {
    case st63110:
        Move63110(Index, true);
        return;
    case st63120:
        Move63120(Index, true);
        return;
    case st63130:
        CurrentPosition = Index;
        SendBlock(d63130::positionWrites(Positions[Index], Positions[0]));
        WaitForMove(MoveKind::PositionLowered, d63130::kPollTicks);
        return;
    case stCetac:
        MoveCetac(Index, true);
        return;
    case st63140:
        break;
    }
    // RaiseProbe has already reported the failure.
    if (!RaiseProbe())
        return;
    const QString& entry = Positions[Index];
    SendCommand(UseRacks ? d63140::moveSample(entry) : d63140::moveXY(entry));
    CurrentPosition = Index;
    // Entry 0 of the position table holds the lowering depth, not a position.
    if (WaitForMove(MoveKind::Position, d63140::kMoveTicks))
        LowerProbe(Positions[0]);
}

bool TASampler::MoveTo(int Index) {
    // Unlike MoveToPosition, this neither lowers the probe nor retries.
    if (!ValidIndex(Index))
        return false;
    switch (type_) {
    case st63110:
        return Move63110(Index, false);
    case st63120:
        return Move63120(Index, false);
    case st63130:
        CurrentPosition = Index;
        SendBlock(d63130::moveToWrites(Positions[Index]));
        AtPosition = false;
        // A failure goes to a message only; OnSamplerError is not raised.
        return FinishMoveTo(Index, Poll63130(d63130::kPollTicks));
    case stCetac:
        MoveCetac(Index, false);
        // MoveCetac leaves its result in AtPosition.
        return AtPosition;
    case st63140:
        break;
    }
    if (!RaiseProbe())
        return false;
    const QString& entry = Positions[Index];
    SendCommand(UseRacks ? d63140::moveSample(entry) : d63140::moveXY(entry));
    CurrentPosition = Index;
    AtPosition = false;
    // A single answer decides the result; there is no retry.
    return FinishMoveTo(Index, WaitForReply(d63140::kReplies, d63140::kMoveTicks) == d63140::kOk);
}

bool TASampler::FinishMoveTo(int index, bool arrived) {
    if (arrived) {
        AtPosition = true;
        ReportOk(saMoveToPosition, index);
        return true;
    }
    ShowMessage({SamplerText::MovingToPosition});
    return false;
}

void TASampler::GoToWash() {
    switch (type_) {
    case st63110:
    case st63120:
        // No wash move is made for these two types, and no event is raised.
        return; // the probe is rinsed where it stands
    case st63130:
        SendBlock(d63130::washWrites());
        WaitForMove(MoveKind::Wash, d63130::kPollTicks);
        return;
    case stCetac:
        SendCommand(dcetac::rinse());
        WaitForMove(MoveKind::Wash, dcetac::kMoveTicks);
        return;
    case st63140:
        break;
    }
    if (!RaiseProbe())
        return;
    // The move across and the descent are sent back to back; their answers are awaited after both
    // have gone out.
    SendCommand(UseRacks ? d63140::washSample() : d63140::washXY());
    SendCommand(d63140::moveZ(d63140::kWashDepth));
    // One answer per command: the move across, then the descent into the wash station.
    WaitForMove(MoveKind::Wash, d63140::kMoveTicks);
    WaitForMove(MoveKind::Wash, d63140::kSecondWashAnswerTicks);
    // The relay stays on until RaiseProbe switches it off.
    if (WashRelay) {
        WriteRelay('a', 1);
        washRelayOn_ = true;
    }
}

bool TASampler::WaitForMove(MoveKind kind, int ticks) {
    // Each model waits in its own way, and the outcome is reported and retried the same way for
    // all of them.
    return FinishMove(kind, MoveArrived(ticks));
}

bool TASampler::MoveArrived(int ticks) {
    switch (type_) {
    case st63130:
        AtPosition = false;
        // The 63.130 is polled until it reports arrival or the ticks run out.
        return Poll63130(ticks);
    case stCetac:
        return CetacOk(ticks);
    // The 63.110 and 63.120 also land here and wait for the 63.140 answers.
    default:
        return WaitForReply(d63140::kReplies, ticks) == d63140::kOk;
    }
}

bool TASampler::FinishMove(MoveKind kind, bool arrived) {
    // A successful home move builds the position table and homes the dilutor before it is
    // reported.
    if (arrived) {
        RetryCount = 0;
        AtPosition = true;
        LastMoveOk = true;
        switch (kind) {
        case MoveKind::Home:
            if (UseRacks)
                BuildPositionTable(RackSize0, RackSize1, RackSize2, RackSize3, RackSize4);
            if (DilutorEnabled)
                DilutorHomeSteps();
            ReportOk(saGoHome, 0);
            break;
        case MoveKind::Wash:
            ReportOk(saGoToWash, CurrentPosition);
            break;
        case MoveKind::Position:
            ReportOk(saMoveToPosition, CurrentPosition);
            break;
        case MoveKind::PositionLowered:
            ReportOk(saMove_n_LowerProbe, CurrentPosition);
            break;
        }
        return true;
    }
    LastMoveOk = false;
    // The Cetac tries its home move twice more and reports any other failed move at once.
    const bool again = type_ == stCetac
                           ? kind == MoveKind::Home && RetryCount++ < dcetac::kHomeRetries
                           : RetryAgain();
    // The rerun waits again and ends in this method with the same RetryCount, so the nested
    // retries share one limit.
    if (again) {
        // The whole operation again, from its first command; this wait stays a failure.
        switch (kind) {
        case MoveKind::Home:
            GoHome();
            break;
        case MoveKind::Wash:
            GoToWash();
            break;
        case MoveKind::Position:
        case MoveKind::PositionLowered:
            MoveToPosition(CurrentPosition);
            break;
        }
        // This stays false even when the rerun succeeds.
        return false;
    }
    // Resetting the count here gives the next operation the full number of retries.
    RetryCount = 0;
    switch (kind) {
    case MoveKind::Home:
        ReportFailed(saGoHome, false, 0, SamplerText::Initialising);
        break;
    case MoveKind::Wash:
        ReportFailed(saGoToWash, false, CurrentPosition, SamplerText::GoToWash);
        break;
    case MoveKind::Position:
    case MoveKind::PositionLowered:
        ReportFailed(saMoveToPosition, AtPosition, CurrentPosition, SamplerText::MovingToPosition);
        break;
    }
    return false;
}

void TASampler::BuildPositionTable(int Rack0, int Rack1, int Rack2, int Rack3, int Rack4) {
    const std::array<int, 5> racks{Rack0, Rack1, Rack2, Rack3, Rack4};
    // Other types keep their current table.
    if (type_ == stCetac) {
        // The Cetac knows its trays; the table only translates positions.
        Positions = dcetac::positionTable(ProbeDepth, racks);
        // The first rack holds the standards, so its size is the standard count.
        StandardCount = Rack0;
        return;
    }
    if (type_ != st63140)
        return;
    // Only the 63.140 also sends rack setup commands to the device.
    Positions = d63140::positionTable(ProbeDepth, racks);
    StandardCount = Rack0;
    if (UseRacks)
        UpdateDilutionRange();
    // A port error during setup is ignored, and the remaining commands are still sent.
    for (const QByteArray& command : d63140::rackSetupCommands(racks)) {
        try {
            // The device answers these too; an answer left waiting would be taken for the
            // answer of the next command, so each is taken here, whatever it says.
            Exchange(command, d63140::kSetupAnswerTicks);
        } catch (const orvi::ComPortError&) {
        }
    }
}

void TASampler::SetMaterial(const QString& Text) {
    if (type_ != st63140)
        return;
    // The answer is taken and discarded, and port errors are ignored.
    try {
        Exchange(d63140::setMaterial(Text), d63140::kSetupAnswerTicks);
    } catch (const orvi::ComPortError&) {
    }
}

void TASampler::SetRack(int Rack, int Count) {
    try {
        // The Cetac must answer with the OK text, but a timeout is not reported; other types send
        // nothing.
        if (type_ == stCetac) {
            SendCommand(dcetac::tray(QString::number(Rack)));
            WaitForText(dcetac::kOkText, dcetac::kTrayTicks);
        } else if (type_ == st63140) {
            Exchange(d63140::setRack(Rack, Count), d63140::kSetupAnswerTicks);
        }
    } catch (const orvi::ComPortError&) {
    }
}

void TASampler::WriteRelay(char Relay, int State) {
    if (type_ != st63140)
        return;
    // Only this relay write reports both success and failure, each with position 0.
    if (Exchange(d63140::relayWrite(Relay, State), d63140::kRelayTicks))
        ReportOk(saRelayTrigger, 0);
    else
        ReportFailed(saRelayTrigger, false, 0, SamplerText::RelayFailure);
}
