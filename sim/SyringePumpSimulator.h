#pragma once

#include "SamplerDeviceSimulator.h"

namespace orvi {

// The autodilutor's syringe pump on a line of its own. Command strings "/1...R" ended by a
// carriage return carry one or more steps: Z (home the plunger), I/O/B/E (valve), V<n> (speed,
// steps per second), A<n> (plunger to step n), P<n>/D<n> (draw/push n steps), S<n> (speed
// code). Each is answered "/0`" at once and then carried out; "/1QR" asks for the status:
// "/0@" while the plunger moves, "/0`" when idle. A fault answers "/0b".
class SyringePumpSimulator : public SamplerDeviceSimulator {
public:
    using SamplerDeviceSimulator::SamplerDeviceSimulator;

    int plunger() const { return plunger_; } // steps from home
    char valve() const { return valve_; }
    int speed() const { return speed_; }

protected:
    void handleCommand(const QByteArray& command) override;

private:
    int plunger_ = 0;
    char valve_ = 'I';
    int speed_ = 1000;
};

} // namespace orvi
