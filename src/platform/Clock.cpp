#include "Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <limits>

namespace orvi {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

double scaleFromEnvironment() {
    bool ok = false;
    const double scale = qEnvironmentVariable("ORVI_TIME_SCALE").toDouble(&ok);
    return ok && scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

// The scaled clock: a wall-clock reading taken once, advanced by the monotonic timer times the
// scale, so it never jumps with the system clock and speeds up as a whole.
struct ScaledClock {
    double scale = scaleFromEnvironment();
    double baseDays = Clock::toDateTime(QDateTime::currentDateTime());
    QElapsedTimer sinceBase;
    ScaledClock() { sinceBase.start(); }
    double now() const { return baseDays + double(sinceBase.elapsed()) * scale / kMsPerDay; }
};

ScaledClock& scaledClock() {
    static ScaledClock clock;
    return clock;
}

// Set when a wait's event loop was ended by the application quitting; cleared when the main
// loop has returned, so shutdown code after it can still wait for an instrument.
bool quitting = false;

// Started with the program rather than on first use, so now() counts from program start.
const bool clockStarted = (scaledClock(), true);

enum LoopExit { kDone = 1, kTimedOut = 2 };

// Runs a nested event loop until done() holds (checked each time the loop is about to sleep)
// or the real time-out passes. Returns kDone, kTimedOut, or anything else when the loop was
// ended from outside: the application is quitting.
int runNestedLoop(const std::function<bool()>& done, int realMs) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&loop] { loop.exit(kTimedOut); });
    QMetaObject::Connection check;
    if (done) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            check = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop,
                                     [&loop, &done] {
                                         if (done())
                                             loop.exit(kDone);
                                     });
        }
    }
    deadline.start(realMs);
    return loop.exec();
}

void watchMainLoopEnd() {
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { quitting = false; });
}

} // namespace

double Clock::timeScale() {
    return scaledClock().scale;
}

void Clock::setTimeScale(double scale) {
    ScaledClock& clock = scaledClock();
    clock.baseDays = clock.now(); // now() stays continuous across the change
    clock.sinceBase.restart();
    clock.scale = scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

double Clock::now() {
    return scaledClock().now();
}

double Clock::dateTimeNow() {
    return toDateTime(QDateTime::currentDateTime());
}

double Clock::toDateTime(const QDateTime& t) {
    const double days = double(kEpoch.daysTo(t.date()));
    return days + double(t.time().msecsSinceStartOfDay()) / kMsPerDay;
}

QDateTime Clock::fromDateTime(double days) {
    const double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * kMsPerDay);
    QDate date = kEpoch.addDays(qint64(whole));
    if (ms >= qint64(kMsPerDay)) { // rounding reached midnight
        ms = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

int Clock::scaledMs(double nominalMs) {
    const double real = nominalMs / timeScale();
    if (!(real >= 1.0))
        return 1;
    if (real >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::lround(real));
}

void Clock::setInterval(QTimer& timer, int nominalMs) {
    timer.setInterval(scaledMs(nominalMs));
}

bool waitTicks(int ticks) {
    return pauseMs(ticks * Clock::kTickMs);
}

bool pauseMs(int nominalMs) {
    if (!waitUntil({}, nominalMs))
        return !applicationQuitting();
    return true;
}

bool waitUntil(const std::function<bool()>& done, int nominalMs) {
    watchMainLoopEnd();
    if (done && done())
        return true;
    if (quitting)
        return false;
    const int result = runNestedLoop(done, nominalMs > 0 ? Clock::scaledMs(nominalMs) : 0);
    if (result == kDone)
        return true;
    if (result == kTimedOut)
        return done && done();
    quitting = true;
    return false;
}

bool applicationQuitting() {
    return quitting;
}

} // namespace orvi
