#pragma once

#include "PtySimulator.h"

#include <QList>
#include <QPair>
#include <QTimer>
#include <array>

struct _modbus;
struct _modbus_mapping_t;

namespace orvi {

// The furnace's temperature controller on the instrument side of its serial line: a MODBUS RTU
// server (libmodbus, so that the programs' own frames and CRC meet someone else's) in front of
// a furnace model. Registers hold tenths of a degree:
//   28 temperature (read), 127 set point, 720 ramp rate in degrees per hour, 980 ramp on,
//   393 self-tuning (3 starts it, reads 0 once it has finished), 133/395/396/397 band,
//   integral, derivative and cycle time, 768/5376/5632 the lock and unlock steps.
// The furnace heats with the ramp rate when the ramp is on and otherwise with a first-order
// lag, holds at the set point and cools by itself towards room temperature; all times follow
// the suite's time scale.
class ControllerSimulator : public PtySimulator {
    Q_OBJECT
public:
    static constexpr double kRoomTemperature = 25.0;

    enum class Fault {
        None,
        BadCrc,       // every reply with its last CRC byte spoilt
        WrongAddress, // every reply from the next address, with a sound CRC
        Silent,       // no replies at all
        RefuseLock    // everything answered except the first lock step (768 := 5)
    };

    explicit ControllerSimulator(QObject* parent = nullptr);
    ~ControllerSimulator() override;

    void setFault(Fault fault) { fault_ = fault; }
    // The bus address; requests for other addresses go unanswered.
    void setAddress(int address);
    // Answers only while the program's line runs at this rate; 0 answers at any rate.
    void setBaud(int baud) { baud_ = baud; }
    // Holds every reply back this many real milliseconds, at any time scale: a slow converter
    // on the line or a busy computer between the two ends.
    void setReplyDelayMs(int ms) { replyDelayMs_ = ms; }

    double temperature() const { return temperature_; }
    void setTemperature(double degrees) { temperature_ = degrees; }
    double setPoint() const;
    bool rampOn() const;
    int rampRate() const; // degrees per hour
    int registerValue(int reg) const;
    // Time constants of heating without ramp and of cooling, and the length of a self-tuning,
    // in seconds at time scale 1.
    void setHeatingSeconds(double s) { heatingSeconds_ = s; }
    void setCoolingSeconds(double s) { coolingSeconds_ = s; }
    void setTuningSeconds(double s) { tuningSeconds_ = s; }
    // Band, integral, derivative and cycle time that a self-tuning ends with.
    void setTunedParameters(const std::array<int, 4>& values) { tuned_ = values; }
    bool tuning() const { return tuningLeft_ > 0; }

    // Every register written, in order, with its value.
    const QList<QPair<int, int>>& writes() const { return writes_; }
    int requestCount() const { return requests_; }

protected:
    void handleBytes(const QByteArray& bytes) override;

private:
    void handleRequest(const unsigned char* request, int length);
    void step();

    _modbus* ctx_ = nullptr;
    _modbus_mapping_t* registers_ = nullptr;
    int wire_[2] = {-1, -1}; // [0] ours, [1] libmodbus's end
    Fault fault_ = Fault::None;
    int address_ = 1;
    int baud_ = 0;
    int replyDelayMs_ = 0;
    double temperature_ = kRoomTemperature;
    double heatingSeconds_ = 8.0;
    double coolingSeconds_ = 40.0;
    double tuningSeconds_ = 20.0;
    double tuningLeft_ = 0; // seconds
    std::array<int, 4> tuned_ = {180, 14, 6, 30};
    QTimer modelTimer_;
    double lastStep_ = 0; // Clock::now() of the last model step
    QList<QPair<int, int>> writes_;
    int requests_ = 0;
};

} // namespace orvi
