#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The autodilutor's commands, without a port. Types 0 to 2 drive the syringe through the
// 63.140's own command set ("syringe_wait", answered by its echo and "OK"); type 3 is a syringe
// pump on a line of its own, spoken to with "/1...R" strings and answering "/0" followed by a
// status character ("`" idle, "@" busy). The Cetac takes a dilution program line by line.
namespace orvi::autosampler::dilutor {

// Pump steps per microlitre: 3000 steps for 5000 µl.
inline constexpr double kStepsPerMicrolitre = 0.6;
inline constexpr int kMaxSampleSteps = 3000;
// A diluent stroke is at most a full syringe of steps.
inline constexpr int kStrokeSteps = 3000;

// "2.5 ml" -> "2500" (µl); the micro sign is U+00B5. Empty for a size not in the list.
QString syringeVolume(const QString& size);

// Wait for an aspirate or dispense in ticks of 55 ms; none when the rate or speed is 0 (the
// estimate divides by both).
std::optional<int> estimateTicks(double volume, double speed, int rate);

// 63.140 syringe commands with their carriage return; echo() is the text the device echoes.
QByteArray syringeCall(const QByteArray& name, const QString& arguments = {});
QByteArray echoOf(const QByteArray& command);

// Pump (type 3) strings.
QByteArray pumpQuery(); // /1QR
QByteArray pumpReset(); // /1ZR
QByteArray pumpValve(char port);
// Aspirate moves the plunger to an absolute position, dispense pushes a volume out.
QByteArray pumpAspirate(double microlitres, int speed);
QByteArray pumpDispense(double microlitres, int speed);
inline constexpr char kPumpAnswer[] = "/0";
inline constexpr char kPumpIdle[] = "/0`";
// Status characters: busy, idle.
inline constexpr char kPumpStates[] = "@^`";
inline constexpr int kPumpIdleState = 2;

// Cetac dilution program for a sample of `sampleMl` in `totalMl`.
struct DilutionSteps {
    int sample; // steps drawn, with 40 for the air gap, at most a full stroke
    int diluent;
};
DilutionSteps dilutionSteps(double sampleMl, int totalMl);
// Every line of the program, "LOAD-1" to "END", with its carriage return.
QList<QByteArray> dilutionProgram(const DilutionSteps& steps, const QString& tubes);

// Cetac: the range of tube numbers the program works on, from the racks of the tray.
struct Range {
    qint64 first = 0; // wide enough for any product of two counts
    qint64 last = 0;
};
Range cetacRange(const QString& rack, const QString& tubes);
QList<QByteArray> cetacRangeCommands(const QString& tubes, const Range& range);

// Cetac priming at a position: each line with its time-out in ticks.
struct TimedCommand {
    QByteArray command;
    int ticks;
};
QList<TimedCommand> cetacPriming(const QString& position);

} // namespace orvi::autosampler::dilutor
