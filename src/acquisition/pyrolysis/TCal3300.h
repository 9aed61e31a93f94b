#pragma once

#include "ComPort.h"
#include "ModbusRtu.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class Cal3300FrontPanel;

enum TBaudRate { br1200, br2400, br4800, br9600, br19200 };
enum TDataBits { N81, E81, O81 }; // always 8 data bits and 1 stop bit; no, even or odd parity
enum TErrors { Error1, Error2, Error3, Error4, Error5, ErrorC, ErrorH };

// Band, integral time, derivative time and cycle time of the controller's PID loop.
using TParameterSet = std::array<int, 4>;

// The furnace's temperature controller on a serial line (MODBUS RTU), shown as a small front
// panel. It runs one heating stage at a time: writes the set point, polls the temperature every
// second, starts the soak when the set point is reached and at the soak's end either reports it
// (the owner starts the next stage) or cools down to the initial temperature and reports the
// end of the program. It also runs the controller's self-tuning and reads the tuned parameters
// back.
//
// Every write of a set point or parameter is wrapped in the controller's lock and unlock steps
// and paced with pauses that keep the program running, so replies, polls and clicks are handled
// inside a write. Times are in ticks of 55 ms (18 ticks ~ 1 s).
class TCal3300 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRampRate = 9995;
    static constexpr int kMaxSoakTime = 3600; // seconds
    static constexpr int kFailuresInARow = 16;

    explicit TCal3300(QWidget* parent = nullptr);
    ~TCal3300() override;

    // --- properties -----------------------------------------------------------------------
    int ComNumber() const { return comNumber_; }
    void SetComNumber(int number);
    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate rate);
    int Address() const { return address_; }
    void SetAddress(int address); // 0 becomes 1, above 247 becomes 247
    TDataBits DataBits() const { return dataBits_; }
    void SetDataBits(TDataBits bits);
    QString FrameText() const { return frameText_; } // "N81", "E81" or "O81"
    bool RS485Mode() const { return rs485_; }
    void SetRS485Mode(bool on);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int RampRate() const { return rampRate_; } // degrees per hour
    // Takes the value as a 16-bit unsigned number, as the controller's register does, and holds
    // it to at most 9995.
    void SetRampRate(int rate);
    bool RampOn() const { return rampOn_; }
    void SetRampOn(bool on);
    QString RampText() const { return rampOn_ ? "  ON" : " OFF"; }
    int SoakTime() const { return soakTime_; } // seconds
    void SetSoakTime(int seconds);
    float SetPoint() const { return setPoint_; }
    // Held to 0..the SP1 maximum; also becomes the front panel's SP1.
    void SetSetPoint(float degrees);

    // --- events -----------------------------------------------------------------------------
    std::function<void(QObject* Sender)> OnClick;
    std::function<void(QObject* Sender, const QString& _message)> OnUpdate;
    std::function<void(QObject* Sender)> OnStartSoakTime;
    std::function<void(QObject* Sender)> OnEndSoakTime;
    std::function<void(QObject* Sender)> OnEndAnalysis;
    std::function<void(QObject* Sender, TErrors Error)> OnError;
    std::function<void(QObject* Sender)> OnReady;
    std::function<void(QObject* Sender)> OnIdle;
    std::function<void(QObject* Sender)> OnTemperatureDown;

    // --- operations -------------------------------------------------------------------------
    // Throws "Please select a valid Com port" for COM number 0 and "Com port in use" when
    // another program holds the port; other port errors pass through.
    void OpenController();
    void GoToInitialTemperature();
    void StartHeating();
    void EndProgram();
    void StartTuning(int target); // 1 at SetPoint, 2 at SetPoint2

    // --- public fields ----------------------------------------------------------------------
    float EditSetPoint = 450.0f; // SP1 on the front panel
    float SetPoint2 = 40.0f;     // the initial temperature the program returns to
    float ProcessTemperature = 0;
    float SetPoint1Min = 300, SetPoint1Max = 475;
    float SetPoint2Min = 40, SetPoint2Max = 100;
    TParameterSet ParameterSet1 = {250, 3, 1, 20}; // for heating
    TParameterSet ParameterSet2 = {140, 9, 3, 20}; // for returning to SetPoint2
    bool CoolAfterSoak = true;
    bool EndCoolingAtOnce = false;

    // --- program phases (read by the owner and by tests) --------------------------------------
    bool HeatingActive() const { return heatingActive_; }
    bool SoakStarted() const { return soakStarted_; }
    bool CoolingDown() const { return coolingDown_; }
    bool TuneRequested() const { return tuneRequested_; }
    bool TuneRunning() const { return tuneRunning_; }
    int TuneTarget() const { return tuneTarget_; }

    // --- the front panel ----------------------------------------------------------------------
    Cal3300FrontPanel* FrontPanel() const { return panel_; }
    orvi::ComPort& Port() { return port_; }
    QTimer DisplayTimer;
    int DisplayIntervalMs() const { return displayIntervalMs_; } // nominal
    // -1 none; 0 SP1, 1 SP2, 2 SPRR, 3 SPRN, 4 TIME, 5 COM, 6 ADDR, 7 BAUD, 8 DATA
    int SelectedParameter() const { return selected_; }
    void SelectClick();
    void KeyDown(bool up); // mouse down on UP or DOWN: starts the repeat
    void KeyUp(bool up);
    void KeyClick(bool up); // one step
    void DisplayTimerTimer();

protected:
    virtual void DoUpdate(const QString& message);
    virtual void DoStartSoakTime();
    virtual void DoEndAnalysis();
    virtual void DoEndSoakTime();
    virtual void DoError(TErrors code);
    virtual void DoReady();
    virtual void DoIdle();
    virtual void DoTemperatureDown();

    void mousePressEvent(QMouseEvent* event) override;

private:
    // Transport.
    void ensureOpen();
    // Sends after the reply to the request before it, or after that reply's time is up.
    void SendFrame(const QByteArray& frame);
    void awaitReply();
    qint64 replyTimeLeftMs() const; // real milliseconds; 0 when no reply is awaited
    void ReadRegister(int reg);
    // No reply is awaited: it is read by the receive handler during the pause. progress < 0
    // leaves the gauge.
    void WriteRegister(int reg, int value, int progress, int pauseMs);
    void dataAvailable(int count);
    void actOnReply(int value);
    void timerTrigger(int handle);
    void poll();
    void checkPhases();

    bool LockController();
    bool UnlockController();
    // Lock, write the stage's parameters and r := v, unlock. False when it did not finish:
    // it failed (ERR1) or a newer write took over while it paused.
    bool WriteParameter(int reg, int value);
    void writeRampFromPanel();

    void arm(int handle, int ticks);
    void disarm(int handle);
    void showLed(const QString& text);
    void setGauge(int percent);
    void setSelectEnabled(bool on);
    void step(bool up);
    QString selectedValueText() const;

    orvi::ComPort port_;
    Cal3300FrontPanel* panel_ = nullptr;
    orvi::modbus::ReplyReader reader_;
    QList<int> portList_;

    int comNumber_ = 0;
    TBaudRate baudRate_ = br9600;
    int address_ = 1;
    TDataBits dataBits_ = N81;
    QString frameText_ = "N81";
    bool rs485_ = false;
    QString caption_;
    int rampRate_ = 0;
    bool rampOn_ = false;
    int soakTime_ = 45;
    float setPoint_ = 450.0f;

    int pendingRegister_ = 28;
    bool replySeen_ = false;
    bool awaitingReply_ = false;
    QElapsedTimer sinceRequest_;
    bool acknowledged_ = false;
    int tunePolls_ = 0;
    bool heatingActive_ = false;
    bool soakStarted_ = false;
    bool coolingDown_ = false;
    bool temperatureDownSent_ = false;
    bool returnToSetPoint2_ = false;
    bool tuneRequested_ = false;
    bool tuneRunning_ = false;
    bool tuneCommandSent_ = false;
    bool tuneFinished_ = false;
    int tuneTarget_ = 0;
    bool readyWanted_ = false;
    int lastRampRate_ = 0;
    bool lastRampOn_ = false;
    int writeGeneration_ = 0;

    int pollTrigger_ = -1;
    int soakTrigger_ = -1;
    int idleTrigger_ = -1;
    int heatingTrigger_ = -1;

    int selected_ = -1;
    int heldKey_ = 0; // 1 UP, -1 DOWN, 0 none
    int displayIntervalMs_ = 1000;
    int idleTicks_ = 0;
    bool blinkValue_ = false;
};
