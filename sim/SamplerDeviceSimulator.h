#pragma once

#include "PtySimulator.h"

#include <QHash>

namespace orvi {

// What the autosamplers other than the 63.140 share on the instrument's side of the line: a
// command log, faults injected per command prefix, and answers that leave in the order the
// commands came, each once the mechanics of the commands before it are done.
class SamplerDeviceSimulator : public PtySimulator {
public:
    using PtySimulator::PtySimulator;

    // The next `count` commands that begin with `prefix` are answered with the device's fault
    // answer, or not at all.
    void answerErrorTo(const QByteArray& prefix, int count) { errors_[prefix] = count; }
    void staySilentFor(const QByteArray& prefix, int count) { silences_[prefix] = count; }

    // Every command as the device took it (frames without their line feed and carriage
    // return), oldest first.
    const QByteArrayList& log() const { return log_; }
    void clearLog();
    // Whether the mechanics are still at work.
    bool busy() const;
    // Print each command to standard error as it arrives (the launcher's log).
    bool printLog = false;

protected:
    enum class Fault { None, Error, Silent };
    // Logs the command and takes the fault due to it.
    Fault take(const QByteArray& command);
    // Work of `ms` (at time scale 1) queued after the work in hand; `done` runs when it is over
    // and returns the answer to send then (none when empty).
    void queue(double ms, std::function<QByteArray()> done);

private:
    QHash<QByteArray, int> errors_;
    QHash<QByteArray, int> silences_;
    QByteArrayList log_;
    qint64 busyUntil_ = 0; // steady clock, real milliseconds
    int pending_ = 0;      // work queued and not yet done
};

} // namespace orvi
