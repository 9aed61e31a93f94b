#pragma once

#include "PtySimulator.h"

#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <array>
#include <deque>

namespace orvi {

// The 63.140 autosampler, from the instrument's side of its serial line. It takes function-call
// commands ended by a carriage return ("move_z(160)\r") one after another, as the device does:
// each is carried out in the time the mechanics need and then answered "OK\r", or "ERR\r" when
// the command is unknown, out of range, or asks for a sideways move with the probe down.
// A fitted dilutor's syringe commands ("syringe_wait", "syringe_size(2500)", ...) are echoed
// before their answer.
//
// Mechanics: the arm moves at 150 mm/s across a tray of 400 x 600 mm (tray coordinates of
// move_xy in centimetres), the probe at 60 mm/s over its 160 mm stroke; a reset homes every
// axis. All times follow ORVI_TIME_SCALE.
class AutosamplerSimulator : public PtySimulator {
public:
    struct LoggedCommand {
        QDateTime at; // wall-clock time of arrival
        QByteArray command;
    };

    explicit AutosamplerSimulator(QObject* parent = nullptr);

    // Faults: the next `count` commands that begin with `prefix` are answered "ERR", or not at
    // all; the line hangs up when a command beginning with `prefix` arrives.
    void answerErrorTo(const QByteArray& prefix, int count);
    void staySilentFor(const QByteArray& prefix, int count);
    void hangUpOn(const QByteArray& prefix);

    // State.
    int probeHeight() const { return z_; } // 0 at the top, in mm downwards
    // Where the arm stands: "x,y" in centimetres of the tray.
    QString position() const;
    // -1 until set_rack has named the rack.
    int rackSize(int rack) const { return rack >= 0 && rack < 5 ? racks_[rack] : -1; }
    QString material() const { return material_; }
    int relay(char relay) const { return relays_.value(relay, 0); }
    bool busy() const { return !queue_.empty(); }

    // Every command with its time of arrival, oldest first; cleared with clearLog().
    const QList<LoggedCommand>& log() const { return log_; }
    void clearLog();
    std::function<void(const LoggedCommand&)> onLogged;

protected:
    void handleCommand(const QByteArray& command) override;

private:
    struct Motion {
        double ms = 0;   // how long the mechanics take at time scale 1
        bool ok = false; // false: answered "ERR" at once
        std::function<void()> apply;
    };
    Motion plan(const QByteArray& command) const;
    void startNext();
    void finish();
    double xyMs(double x, double y) const;
    double zMs(int z) const;

    double x_ = 0; // centimetres
    double y_ = 0;
    int z_ = 0;
    std::array<int, 5> racks_{-1, -1, -1, -1, -1};
    QString material_;
    QHash<char, int> relays_;
    QHash<QByteArray, int> errors_;
    QHash<QByteArray, int> silences_;
    QByteArrayList hangUpPrefixes_;
    struct Pending {
        QByteArray command;
        bool silent = false;
        bool error = false;
    };
    std::deque<Pending> queue_;
    Motion current_;
    QTimer motionTimer_;
    QList<LoggedCommand> log_;
};

} // namespace orvi
