/*
 * Shared machinery for the sampler simulators: take() logs each command and consumes any fault due
 * to it, and queue() chains timed work so answers leave in command order.
 */
#include "SamplerDeviceSimulator.h"

#include "Clock.h"
#include "PrefixFaults.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace orvi {

void SamplerDeviceSimulator::clearLog() {
    log_.clear();
    PtySimulator::clearLog();
}

namespace {
qint64 realMsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

bool SamplerDeviceSimulator::busy() const {
    return pending_ > 0;
}

SamplerDeviceSimulator::Fault SamplerDeviceSimulator::take(const QByteArray& command) {
    log_.append(command);
    if (printLog)
        std::fprintf(stderr, "%s\n", QByteArray(command).replace('\n', "\\n").constData());
    // Silences are checked first, so a command matching both kinds of prefix is silenced and keeps
    // its error count.
    if (takePrefixFault(silences_, command))
        return Fault::Silent;
    return takePrefixFault(errors_, command) ? Fault::Error : Fault::None;
}

void SamplerDeviceSimulator::queue(double ms, std::function<QByteArray()> done) {
    const qint64 now = realMsNow();
    // Example at scale 1: queuing 1000 ms at t=0 and then 400 ms at t=100 gives busyUntil_ 1400,
    // so the second callback fires after 1300 ms.
    busyUntil_ = std::max(now, busyUntil_) + Clock::scaledMs(ms);
    const int delay = int(busyUntil_ - now);
    QPointer<SamplerDeviceSimulator> self(this);
    ++pending_;
    QTimer::singleShot(std::max(0, delay), Qt::PreciseTimer, this, [self, done] {
        if (!self)
            return;
        --self->pending_;
        const QByteArray answer = done();
        if (!answer.isEmpty())
            self->send(answer);
    });
}

} // namespace orvi
