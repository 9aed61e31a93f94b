#pragma once

// How far one press of UP or DOWN moves a value on the controller's front panel. A held key
// repeats faster and faster; once the repeat interval is down to its shortest the steps grow
// with the value, so that a set point crosses hundreds of degrees in a few seconds.
namespace orvi::cal3300 {

constexpr int kFullSpeedIntervalMs = 20;

// Degrees per press of a set point: 0.1 while the repeat interval is above 20 ms; at full speed
// 0.5 below 50, 1.1 below 250 and 2.1 from 250 on.
float setPointStep(float value, int intervalMs);
// Degrees per hour per press of the ramp rate: 1, and at full speed 1 below 100, 5 below 1000
// and 10 from 1000 on.
int rampRateStep(int value, int intervalMs);

} // namespace orvi::cal3300
