#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The 63.140's function-call dialogue, without a port. Every command is a call such as
// "move_z(160)" ended by a carriage return; the device answers "OK" when the command is done
// or "ERR" when it cannot do it. Sample exchange: "move_sample(1,5)\r" ... "OK\r".
namespace orvi::autosampler::d63140 {

// Every wait of the dialogue: alternative 2, "OK", is the only success.
inline constexpr char kReplies[] = "ERR^OK";
inline constexpr int kOk = 2;

// Time-outs in ticks of 55 ms.
inline constexpr int kFirstAnswerTicks = 18;      // position_read before a reset
inline constexpr int kResetTicks = 576;           // a reset homes every axis: ~32 s
inline constexpr int kPositionReadTicks = 36;     // ~2 s
inline constexpr int kProbeTicks = 144;           // a full probe stroke: ~8 s
inline constexpr int kMoveTicks = 198;            // across the tray: ~11 s
inline constexpr int kSecondWashAnswerTicks = 72; // the probe's descent into the wash station
inline constexpr int kRelayTicks = 72;
// Set-up writes answer at once; this is the wait granted to each answer.
inline constexpr int kSetupAnswerTicks = 72;

// The probe's top and its depth in the wash station.
inline constexpr char kProbeTop[] = "0";
inline constexpr char kWashDepth[] = "155";

// Command texts with their carriage return.
QByteArray positionRead();
QByteArray reset();
QByteArray moveZ(const QString& depth);
QByteArray moveXY(const QString& entry);
QByteArray moveSample(const QString& entry);
// Home and wash in tray coordinates (without rack addressing) and in rack terms.
QByteArray homeXY();     // move_xy(9,55)
QByteArray washXY();     // move_xy(13,14)
QByteArray washSample(); // move_sample(0,0)
QByteArray relayWrite(char relay, int state);
QByteArray setMaterial(const QString& material);
QByteArray setRack(int rack, int count);

// The position table of racks 0..4: entry 0 the probe depth, then "rack,tube" for every tube,
// rack after rack ("0,1" .. "0,6", "1,1" ...). Negative rack sizes count as empty.
QStringList positionTable(const QString& depth, const std::array<int, 5>& racks);
// The writes that tell the device the rack set-up: set_mat(0), then set_rack(r,n) for r 0..4.
QList<QByteArray> rackSetupCommands(const std::array<int, 5>& racks);

} // namespace orvi::autosampler::d63140
