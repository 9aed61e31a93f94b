#pragma once

#include <QDateTime>
#include <functional>

class QTimer;

namespace orvi {

// All time of the suite goes through here. ORVI_TIME_SCALE (default 1) speeds every interval,
// tick wait and elapsed time up together, so tests and demonstrations run a one-minute analysis
// in one second at scale 60 while the recorded times still read in minutes.
class Clock {
public:
    static constexpr int kTickMs = 55; // the serial layer's tick: 18 ticks ~ 1 s

    static double timeScale();
    static void setTimeScale(double scale); // tests only; otherwise read from the environment once

    // Now as a date-time in days since 30 December 1899 (local time). Runs faster by the time
    // scale from the moment the program started, so differences of two readings scale too:
    // for intervals only, never for a date written or shown.
    static double now();
    // The wall-clock date and time in the same unit, at any time scale: for the dates written
    // into files and shown.
    static double dateTimeNow();
    static double toDateTime(const QDateTime& t);
    static QDateTime fromDateTime(double days);

    // Real milliseconds for a nominal interval, never below 1.
    static int scaledMs(double nominalMs);
    // Sets a timer's interval from a nominal interval in milliseconds.
    static void setInterval(QTimer& timer, int nominalMs);
};

// Waits that keep the program alive: they run a nested event loop, so timers, serial
// notifications, messages from the other program and user input are handled meanwhile.
// Each returns false when it ended early because the application is quitting (quit() or exit()
// while it ran). Once the main loop has returned, waits run normally again, so shutdown code can
// still talk to an instrument.
bool waitTicks(int ticks);
bool pauseMs(int nominalMs);
// Runs the event loop until done() is true or the nominal time-out expires; true when done.
bool waitUntil(const std::function<bool()>& done, int nominalMs);
bool applicationQuitting();

} // namespace orvi
