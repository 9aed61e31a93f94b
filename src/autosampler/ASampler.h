#pragma once

#include "ComPort.h"
#include "SamplerMessages.h"
#include "SamplerTypes.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

// The autosampler driver. Every operation writes its commands, waits for the answers while the
// event loop runs, retries moves as the model's dialogue allows, and reports through
// OnSamplerAction and OnSamplerError; a failure also shows the driver's error message, and the
// operation goes on once the user has closed it. Device failures never throw; faults of the port
// itself (a port that does not exist or is in use when the first command opens it) do.
//
// Each model speaks its own dialogue (63.140, Cetac, 63.130, 63.110 and 63.120); operations a
// model lacks do nothing.
class TASampler : public QObject {
    Q_OBJECT
public:
    explicit TASampler(QObject* parent = nullptr);
    ~TASampler() override;

    // --- published properties -------------------------------------------------------------
    // The port the driver writes to: its own, or in slave mode the shared one.
    orvi::ComPort* SlaveComPort() const { return port_; }
    // Sharing a port switches slave mode on (63.110 and 63.120 only); nullptr switches it off.
    void SetSlaveComPort(orvi::ComPort* port);
    bool Slave() const { return slave_; }
    // On: share the first serial port among the owner's (parent's) other children.
    void SetSlave(bool on);
    TSamplerTypes SamplerType() const { return type_; }
    // Reprograms the line and the default probe depth for the model.
    void SetSamplerType(TSamplerTypes type);
    int ComNumber() const { return port_->comNumber(); }
    // Passed to the port at once; an open port is closed and reopens on the new number with
    // the next command.
    void SetComNumber(int number);
    bool RaiseProbeCheck = false;
    int Tag = 0; // shown in the error messages: "#<Tag> Autosampler Error: ..."
    TSamplerActionEvent OnSamplerAction;
    TSamplerActionEvent OnSamplerError;
    // Asked for a port number when a command must open the port while ComNumber is 0; none
    // refuses the opening. Unset, the opening fails as for a port that does not exist.
    std::function<std::optional<int>()> OnSelectPort;

    // --- public state ---------------------------------------------------------------------
    // Entry 0 the probe depth, entries 1..n the positions in the device's terms.
    QStringList Positions;
    QString ProbeDepth;
    bool UseRacks = false;
    // Tubes in racks 0..4 (rack 0 holds the standards); 0 to 999 each.
    int RackSize0 = 0;
    int RackSize1 = 0;
    int RackSize2 = 0;
    int RackSize3 = 0;
    int RackSize4 = 0;
    int ProbeSpeed = 0; // 0 Fast, 1 Medium, 2 Slow, 3 Septum; sent by no command
    QString ExpectedReplies;
    int CurrentPosition = 0;
    int RetryCount = 0;
    bool ProbeIsUp = false;
    bool ProbeIsDown = false;
    bool IsHomed = false;
    bool AtPosition = false;
    bool LastMoveOk = false;
    QString CurrentTray;
    int StandardCount = 10;
    // 63.140: relay a is on while the probe stands in the wash station.
    bool WashRelay = false;
    bool DilutorEnabled = false;
    // Every received character but carriage return goes to ReceiveBuffer while set.
    bool CaptureReplies = false;
    QString ReceiveBuffer;

    // --- operations -----------------------------------------------------------------------
    void Initialise();
    void GoHome();
    bool RaiseProbe(const QString& Target = QStringLiteral("0"));
    void LowerProbe(const QString& Depth);
    bool SetValveInner();
    bool SetValveOuter();
    // Moves to Positions[Index] and lowers the probe; an index outside 1 .. size-1 does nothing.
    void MoveToPosition(int Index);
    // Moves without lowering and without retries; true on arrival.
    bool MoveTo(int Index);
    void GoToWash();
    void BuildPositionTable(int Rack0, int Rack1, int Rack2, int Rack3, int Rack4);
    void SetMaterial(const QString& Text);
    void SetRack(int Rack, int Count);
    void WriteRelay(char Relay, int State);

    // 63.110/63.120: the valve last selected (odd positions outer, even inner).
    bool ValveInner = false;
    bool ValveOuter = false;

    // --- autodilutor ----------------------------------------------------------------------
    // 0..2: the syringe through the 63.140's "syringe_" commands; 3: a pump on DilutorPort.
    int DilutorType = 1;
    orvi::ComPort* DilutorPort = nullptr; // the owner's, for type 3
    QString SyringeSize;                  // "50 µl" .. "50 ml"
    double SampleVolume = 0;              // ml
    int TotalVolume = 0;                  // ml after dilution
    QString DispenseSpeed = QStringLiteral("50");
    // Divisor of the aspirate and dispense time estimate; 0 refuses both.
    int DilutorRate = 0;
    QString PrimePosition = QStringLiteral("10"); // "0": at the wash station
    QString DilutionRack = QStringLiteral("4");
    QString DilutionTubes = QStringLiteral("60");
    QString DestinationRack = QStringLiteral("4");
    bool DilutorPrimed = false;
    bool SequenceLoaded = false;
    bool RangeSet = false;
    int SourceFirst = 0;
    int SourceLast = 0;
    int DestinationFirst = 0;
    int DestinationLast = 0;

    bool WaitSyringe();
    bool WaitSyringeLong(int Ticks);
    bool SetSyringeSize(const QString& SizeText);
    bool ResetSyringe();
    bool SetValve(char Port);
    bool SetValve2(char Port, char Channel);
    // Ticks of 55 ms an aspirate or dispense takes; none while DilutorRate or Speed is 0.
    std::optional<int> EstimateTicks(double Volume, double Speed) const;
    bool Aspirate(const QString& VolumeText, const QString& SpeedText);
    bool Dispense(const QString& VolumeText);
    bool CheckDilutor();
    bool PrimeDilutor(const QString& PositionText);
    bool LoadDilutionProgram();
    bool SetDilutionRange();
    // Shown the computed wait of each aspirate and dispense while set (the control form's field).
    std::function<void(int ticks)> OnDilutorWait;

    // Whether the wash relay a was last switched on by the driver.
    bool WashRelayOn() const { return washRelayOn_; }

protected:
    virtual void DoSamplerAction(TSamplerActions action, bool success, int position);
    virtual void DoSamplerError(TSamplerActions action, bool success, int position);

private:
    // Position: a move reported as such; PositionLowered: one that takes the probe down with it.
    enum class MoveKind { Home, Wash, Position, PositionLowered };

    // Transport.
    void SendCommand(const QByteArray& text);
    // 1-based number of the alternative that arrived, 0 on time-out or a closed port.
    int WaitForReply(const QByteArray& alternatives, int ticks);
    bool WaitForText(const QByteArray& text, int ticks);
    // Sends one 63.140 command and waits for its answer; true on "OK". A write to a line that
    // has gone counts as unanswered.
    bool Exchange(const QByteArray& command, int ticks);
    void ReleaseLine();
    void TakeLine();
    // Counts a failed attempt under the retry rule: true while one more is due (the shared line
    // is handed back and taken again first), false when the operation gives up.
    bool RetryAgain();
    void OpenPort();

    // Reporting.
    void ReportOk(TSamplerActions action, int position);
    void ReportFailed(TSamplerActions action, bool success, int position,
                      orvi::autosampler::SamplerText step);
    // "#" Tag, then the prefix text and the step texts, each after a blank.
    QString Message(std::initializer_list<orvi::autosampler::SamplerText> steps) const;
    void ShowMessage(std::initializer_list<orvi::autosampler::SamplerText> steps);
    // The texts copied from the control dialog at construction, strasMessage1 first.
    QStringList messages_;

    bool WaitForMove(MoveKind kind, int ticks);
    bool MoveArrived(int ticks);
    bool FinishMove(MoveKind kind, bool arrived);
    // The end of a move without lowering or retries: reported on arrival, else the message.
    bool FinishMoveTo(int index, bool arrived);
    // Sets the raised or lowered flag and reports; "Probe Error" on failure.
    bool FinishProbe(bool raising, bool arrived);
    bool ValidIndex(int index) const { return index >= 1 && index < Positions.size(); }

    // 63.130.
    void SendBlock(const QList<QByteArray>& writes);
    bool Poll63130(int ticks);
    bool Probe63130(bool raising, const QString& height);

    // Cetac.
    bool CetacOk(int ticks);
    void MoveCetac(int index, bool lower);
    void SendTube(const QString& entry, bool keepDepth);

    // 63.110 and 63.120.
    void Initialise63110();
    void GoHome63110();
    bool Probe63110(bool raising);
    bool Probe63120(bool raising);
    bool Move63110(int index, bool lower);
    bool Move63120(int index, bool lower);
    bool FailMove63110(int index, bool lower);
    bool PollFor(char letter, const QByteArray& text);
    int ReadProbeState();
    int ReadHomeState();
    bool SelectValve(bool outer);

    // Autodilutor.
    bool SyringeExchange(const QByteArray& command, int ticks);
    void SendToPump(const QByteArray& text);
    bool WaitOnPump(const QByteArray& text, int ticks);
    bool SyringePolls(int polls, int ticks);
    bool SyringeMove(char move, const QString& volumeText, const QString& speedText);
    void DilutorHomeSteps();
    void UpdateDilutionRange();
    QString primedAt_;
    struct LoadedProgram {
        QString tubes;
        double sample = -1;
        int total = -1;
        bool operator==(const LoadedProgram&) const = default;
    };
    LoadedProgram loaded_;
    std::array<QString, 3> rangeInputs_;
    void UseOwnPort();
    void ApplyLineSettings();
    void Captured(const QByteArray& bytes);

    std::unique_ptr<orvi::ComPort> ownPort_;
    orvi::ComPort* port_ = nullptr;
    bool slave_ = false;
    TSamplerTypes type_ = st63110;
    bool washRelayOn_ = false;
};
