#pragma once

#include "ADTypesLib.h"
#include "ComPort.h"
#include "DetectorProtocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

using TADActionEvent = std::function<void(QObject* Sender, TADActions ADAction, bool Success)>;
using TSignalReadyEvent = std::function<void(QObject* Sender, float Signal, const QString& Reply)>;
using TSignalLostEvent = std::function<void(QObject* Sender, bool Lost)>;

// The serial link to the atomic fluorescence detector. Each operation writes one short command,
// waits for the acknowledgement while the event loop runs, and reports through OnADAction
// (acknowledged) or OnADError (time-out). The detector's continuous output of readings and
// replies is decoded into OnSignalReady and OnCheckOperation, and after a successful reset the
// DSR and DCD lines are watched for a detector switched off or unplugged.
class TAuralisInstNonVisTwo : public QObject {
    Q_OBJECT
public:
    explicit TAuralisInstNonVisTwo(QObject* parent = nullptr);
    ~TAuralisInstNonVisTwo() override;

    TAuralisType AuralisType() const { return atDovrel; }
    int PortNumber() const { return port_.comNumber(); }
    void SetPortNumber(int value) { port_.setComNumber(value); }
    int BaudRate() const { return port_.baud(); }
    void SetBaudRate(int value) { port_.setBaud(value); }
    int DataBits() const { return port_.dataBits(); }
    void SetDataBits(int value) { port_.setDataBits(value); }
    int StopBits() const { return port_.stopBits(); }
    void SetStopBits(int value) { port_.setStopBits(value); }
    orvi::Parity Parity() const { return port_.parity(); }
    void SetParity(orvi::Parity value) { port_.setParity(value); }
    // Minutes until OnWarmUp; 0 or less leaves the warm-up timer as it is.
    void SetWarmUpTime(int minutes);

    // The serial line, for owners that check, close or reopen it.
    orvi::ComPort& Port() { return port_; }

    TSignalReadyEvent OnCheckOperation;
    TSignalReadyEvent OnSignalReady;
    std::function<void(QObject* Sender)> OnWarmUp;
    TADActionEvent OnADAction;
    TADActionEvent OnADError;
    // The detector streams readings all the time it is on. None for SilenceLimitMs() while the
    // line is open means it has stopped talking without hanging up (firmware stuck, cable
    // still in): raised with Lost true then, and with Lost false at the next reading.
    TSignalLostEvent OnSignalLost;
    // 3000 ms of the detector's time. At a raised time scale it never shrinks below one second
    // of real time: shorter pauses of a busy computer are no silent detector.
    static double SilenceLimitMs();
    bool SignalLost() const { return signalLost_; }

    // Operations. Each returns when its wait has ended. Opening the port may throw
    // orvi::ComPortError (no such port, port in use).
    bool ResetInstrument();
    void TurnOffInstrument();
#ifndef ORVI_PYROLYSIS
    // 0 no answer, 1 first type, 2 a type this program cannot use, 3 second type, 4 first type
    // with the option.
    int Identify();
    void SetFilterFactor(int Factor);
#endif
    void QueryStatus();
    void QueryPrimaryCurrent();
    void QueryBoostCurrent();
    void OpenGas(int Which); // 0 analysis gas, 1 dryer gas, 2 cooling gas
    void CloseGas(int Which);
    void SetPumpSpeed(int Pump, int Percent);
    // Primary now, boost 5 s later: the lamp needs the primary current to settle first.
    void SetLampCurrents(int PrimaryByte, int BoostByte);
    void SendPrimaryCurrent(int Byte);
    void SendBoostCurrent(int Byte);
    bool SetHydrideValve(bool Sample);
    void SetModeGain(int Mode, int Gain);
    void SetIdle(bool Pump1, bool Pump2, bool AnalysisGas, bool DryerGas, bool CoolingGas,
                 bool Currents);

    // Last decoded status reply.
    bool AnalysisGasPresent = false;
    bool DryerGasPresent = false;
    bool FlamePresent = false;
    // Step of the control panel's poll cycle.
    int PollStep = 0;
    // The filter factor the detector last acknowledged.
    int LastFilterFactor = 32;

    float LastValue() const {
        return lastValue_;
    }
    bool WaitingForReply() const {
        return waitDepth_ > 0;
    }
    bool StatusQueryPending() const {
        return statusQueryPending_;
    }
    bool PrimaryQueryPending() const {
        return primaryQueryPending_;
    }
    bool BoostQueryPending() const {
        return boostQueryPending_;
    }
    const QTimer& WarmUpTimer() const {
        return warmUpTimer_;
    }
    const QTimer& BoostDelayTimer() const {
        return boostDelayTimer_;
    }

protected:
    virtual void DoCheckOperation(const QString& Reply, float Signal);
    virtual void DoSignalReady(const QString& Reply, float Signal);
    virtual void DoWarmUp();
    virtual void DoADAction(TADActions ADAction, bool Success);
    virtual void DoADError(TADActions ADAction, bool Success);
    virtual void DoSignalLost(bool Lost);

private:
    void SendCommand(const QByteArray& text);
    int WaitForReply(const QByteArray& alternatives, int ticks);
    // Sends, waits and reports; true when acknowledged.
    bool Execute(const orvi::detector::Command& command);
    void HandleReceived(int count);
    void HandleReply(const QByteArray& reply);
    void HandleLineChange(int handle);
    void HandleLineTimer(int handle);
    void ArmLineWatch();
    void DisarmLineWatch();
    void BoostDelayTimerTimer();
    void SilenceWatchTimer();
    void ReadingArrived();

    orvi::ComPort port_;
    orvi::detector::StreamParser receiveBuffer_;
    float lastValue_ = 0;
    // Nested command waits (a handler may send while another command waits) each count, so the
    // received-data handler stands aside until the outermost wait has ended.
    int waitDepth_ = 0;
    bool statusQueryPending_ = false;
    bool primaryQueryPending_ = false;
    bool boostQueryPending_ = false;
    int pendingBoostCurrent_ = 0;
    int gainBits_ = 0;
    int modeBits_ = 0;
    QTimer warmUpTimer_;
    QTimer boostDelayTimer_;
    int lineTrigger_ = 0;
    int lineTimerTrigger_ = 0;
    bool lineWatchArmed_ = false;
    QTimer silenceWatch_;
    QElapsedTimer sinceReading_; // real time; restarted while the line is closed or a wait runs
    bool signalLost_ = false;
};
