/*
 * Answers pump commands by matching the whole string, replying at once and then simulating the
 * motion. The steps change local copies of plunger, speed and valve while adding up the time they
 * take. The queued action writes the copies back once that time has passed. A Silent fault sends
 * no reply; an Error fault or a malformed command gets "/0b".
 */
#include "SyringePumpSimulator.h"

#include "SimulatorRegistry.h"

#include <QRegularExpression>
#include <cmath>

namespace orvi {

void SyringePumpSimulator::handleCommand(const QByteArray& command) {
    const Fault fault = take(command);
    if (fault == Fault::Silent)
        return;
    // The whole command must be "/1", then bare letters or a letter with digits, then "R";
    // anything else, including a trailing carriage return, fails the match.
    static const QRegularExpression shape(R"(^/1((?:[ZIOBEQ]|[VAPDS]\d+)+)R$)");
    const auto m = shape.match(QString::fromLatin1(command));
    if (fault == Fault::Error || !m.hasMatch()) {
        send("/0b\r");
        return;
    }
    const QString steps = m.captured(1);
    if (steps == "Q") {
        send(busy() ? "/0@\r" : "/0`\r");
        return;
    }
    send("/0`\r");
    static const QRegularExpression step(R"(([ZIOBEQ])|([VAPDS])(\d+))");
    // Working on copies leaves the pump's state unchanged until the queued action runs, so a
    // status query in between still sees the old position.
    int plunger = plunger_;
    int speed = speed_;
    char valve = valve_;
    double ms = 0;
    const auto travel = [&](int to) {
        // Example: from step 0 to A3000 at V1000 adds 3000 ms. The speed is clamped to 1 so that
        // V0 cannot divide by zero.
        ms += 1000.0 * std::abs(to - plunger) / std::max(speed, 1);
        // A D past home stops the plunger at 0, but the time still counts the full requested
        // distance.
        plunger = std::max(to, 0);
    };
    for (auto it = step.globalMatch(steps); it.hasNext();) {
        const auto s = it.next();
        // Group 1 holds a bare letter and group 2 a letter that takes a number; only one of them
        // is filled per match.
        const QChar letter = s.captured(1).isEmpty() ? s.captured(2)[0] : s.captured(1)[0];
        const int n = s.captured(3).toInt();
        switch (letter.toLatin1()) {
        case 'Z':
            travel(0);
            ms += 500; // finding home
            break;
        case 'V':
            speed = n;
            break;
        case 'A':
            travel(n);
            break;
        case 'P':
            travel(plunger + n);
            break;
        case 'D':
            travel(plunger - n);
            break;
        case 'S':
            break; // a speed code; V sets the speed in steps here
        default:
            // Every other letter the pattern admits sets the valve, and each switch costs 100 ms.
            valve = letter.toLatin1();
            ms += 100;
            break;
        }
    }
    queue(ms, [this, plunger, speed, valve] {
        plunger_ = plunger;
        speed_ = speed;
        valve_ = valve;
        return QByteArray();
    });
}

namespace {

std::unique_ptr<PtySimulator> createPump(const SimulatorOptions& options) {
    auto sim = std::make_unique<SyringePumpSimulator>();
    // Logging is on unless the "log" option is exactly "0".
    sim->printLog = options.value("log", "1") != "0";
    return sim;
}

// Runs during static initialisation, so the pump is listed under the default COM8 before main
// starts.
const bool registered = SimulatorRegistry::add({"syringepump", 8, createPump});

} // namespace

} // namespace orvi
