/*
 * Simulates the autosampler's serial side: each command is logged, checked against the hang-up
 * prefixes and the one-shot fault counters, and queued, and only the front of the queue runs.
 * startNext asks plan for a Motion (a duration, whether it succeeds, and a state change), then
 * starts the single-shot timer for its scaled duration; finish applies the change, sends the echo
 * and answer, and starts the next command. State changes run only when the timer fires, so during
 * a command the arm still reads at its old position. A registry entry builds the simulator from
 * text options.
 */
#include "AutosamplerSimulator.h"

#include "Clock.h"
#include "PrefixFaults.h"
#include "SimulatorRegistry.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace orvi {

namespace {

constexpr double kArmMmPerS = 150.0;
constexpr double kProbeMmPerS = 60.0;
constexpr double kSettleMs = 300.0;  // the arm steadies before it answers
constexpr double kCommandMs = 40.0;  // reading the command and answering
constexpr double kSyringeMs = 200.0; // a syringe stroke of the dilutor
// move_z accepts heights from 0 to this many mm.
constexpr int kStrokeMm = 160;
// move_xy accepts whole centimetres within this width and depth.
constexpr double kTrayWidthCm = 40.0;
constexpr double kTrayDepthCm = 60.0;
// Wash station and the home corner in tray centimetres.
constexpr double kWashX = 13.0;
constexpr double kWashY = 14.0;

// "name(a,b)" -> name and its arguments; nothing when the text is not a call.
bool parseCall(const QByteArray& command, QByteArray& name, QList<QByteArray>& args) {
    // Only lower-case names with an argument list free of parentheses match, so anything else
    // around the call, such as a space before the parenthesis, makes it no call.
    static const QRegularExpression call(R"(^([a-z_]+)\(([^()]*)\)$)");
    const auto m = call.match(QString::fromLatin1(command));
    if (!m.hasMatch())
        return false;
    name = m.captured(1).toLatin1();
    args.clear();
    // split of an empty capture would give one empty argument, so "reset()" is kept at zero
    // arguments instead.
    if (!m.captured(2).isEmpty()) {
        for (const QString& a : m.captured(2).split(','))
            args.append(a.trimmed().toLatin1());
    }
    return true;
}

bool toInt(const QByteArray& text, int& value) {
    bool ok = false;
    // Empty, fractional or non-numeric text fails, so "move_z(1.5)" is refused.
    value = text.toInt(&ok);
    return ok;
}

} // namespace

AutosamplerSimulator::AutosamplerSimulator(QObject* parent) : PtySimulator(parent) {
    motionTimer_.setSingleShot(true);
    motionTimer_.setTimerType(Qt::PreciseTimer);
    // finish runs once per command, when that command's motion time has passed.
    connect(&motionTimer_, &QTimer::timeout, this, [this] { finish(); });
}

void AutosamplerSimulator::answerErrorTo(const QByteArray& prefix, int count) {
    errors_[prefix] = count;
}

void AutosamplerSimulator::staySilentFor(const QByteArray& prefix, int count) {
    silences_[prefix] = count;
}

void AutosamplerSimulator::hangUpOn(const QByteArray& prefix) {
    hangUpPrefixes_.append(prefix);
}

QString AutosamplerSimulator::position() const {
    return QString("%1,%2").arg(x_).arg(y_);
}

void AutosamplerSimulator::clearLog() {
    log_.clear();
    PtySimulator::clearLog();
}

void AutosamplerSimulator::handleCommand(const QByteArray& command) {
    // Logged before any fault check, so hung-up, silent and refused commands all appear in the
    // log.
    log_.append({QDateTime::currentDateTime(), command});
    if (onLogged)
        onLogged(log_.back());
    for (const QByteArray& prefix : hangUpPrefixes_) {
        // A hang-up wins over silence and error, and the command is never queued.
        if (command.startsWith(prefix)) {
            hangUp();
            return;
        }
    }
    Pending pending{command, takePrefixFault(silences_, command), false};
    // The error table is not consulted for a command already counted as silent.
    pending.error = !pending.silent && takePrefixFault(errors_, command);
    queue_.push_back(pending);
    // Only a command arriving at an empty queue starts at once; the others are started by finish
    // of the one before, so they run strictly one after another.
    if (queue_.size() == 1)
        startNext();
}

void AutosamplerSimulator::startNext() {
    if (queue_.empty())
        return;
    const Pending& next = queue_.front();
    // The front is planned only when it becomes current, so plan sees the state left by every
    // finished command.
    current_ = plan(next.command);
    // A faulted command takes only the command time and never changes state.
    if (next.error || next.silent) {
        current_.ok = false;
        current_.ms = kCommandMs;
        current_.apply = nullptr;
    }
    motionTimer_.start(Clock::scaledMs(current_.ms));
}

void AutosamplerSimulator::finish() {
    if (queue_.empty())
        return;
    const Pending done = queue_.front();
    queue_.pop_front();
    // Refused and faulted commands carry no apply; position_read and the syringe commands succeed
    // without one.
    if (current_.ok && current_.apply)
        current_.apply();
    if (!done.silent) {
        // The syringe commands are echoed before their answer.
        if (done.command.startsWith("syringe_"))
            send(done.command + "\r");
        send(current_.ok ? "OK\r" : "ERR\r");
    }
    startNext();
}

double AutosamplerSimulator::xyMs(double x, double y) const {
    // Centimetres times 10 give mm; e.g. from 0,0 to 3,4 is 50 mm: 40 + 300 + 50/150*1000 ≈ 673
    // ms.
    const double mm = std::hypot(x - x_, y - y_) * 10.0;
    return kCommandMs + kSettleMs + mm / kArmMmPerS * 1000.0;
}

double AutosamplerSimulator::zMs(int z) const {
    // e.g. move_z(160) from the top: 40 + 160/60*1000 ≈ 2707 ms.
    return kCommandMs + std::abs(z - z_) / kProbeMmPerS * 1000.0;
}

AutosamplerSimulator::Motion AutosamplerSimulator::plan(const QByteArray& command) const {
    // Returned for every unparsable or out-of-range command: answered ERR after the command time.
    const Motion refused{kCommandMs, false, nullptr};
    QByteArray name;
    QList<QByteArray> args;
    if (!parseCall(command, name, args)) {
        if (command == "syringe_wait" || command == "syringe_reset")
            return {kSyringeMs, true, nullptr};
        if (command == "position_read" || command == "reset") {
            if (command == "position_read")
                return {kCommandMs, true, nullptr};
            // Probe up first, then the arm to the home corner.
            const double ms = zMs(0) + xyMs(0, 0);
            return {ms, true, [this] {
                        // plan is const, but its apply lambdas run later from finish, so they cast
                        // constness away to set the state.
                        auto* self = const_cast<AutosamplerSimulator*>(this);
                        self->z_ = 0;
                        self->x_ = 0;
                        self->y_ = 0;
                    }};
        }
        return refused;
    }
    auto* self = const_cast<AutosamplerSimulator*>(this);
    int a = 0;
    int b = 0;
    if (name == "move_z" && args.size() == 1 && toInt(args[0], a) && a >= 0 && a <= kStrokeMm)
        return {zMs(a), true, [self, a] { self->z_ = a; }};
    const auto moveTo = [&](double x, double y) -> Motion {
        // The arm does not drag a lowered probe through the tray.
        if (z_ != 0)
            return refused;
        return {xyMs(x, y), true, [self, x, y] {
                    self->x_ = x;
                    self->y_ = y;
                }};
    };
    if (name == "move_xy" && args.size() == 2 && toInt(args[0], a) && toInt(args[1], b) && a >= 0 &&
        a <= kTrayWidthCm && b >= 0 && b <= kTrayDepthCm)
        return moveTo(a, b);
    if (name == "move_sample" && args.size() == 2 && toInt(args[0], a) && toInt(args[1], b) &&
        a >= 0 && a < 5) {
        // move_sample(0,0) sends the arm to the wash station.
        if (a == 0 && b == 0)
            return moveTo(kWashX, kWashY);
        const int size = racks_[a];
        // A rack not yet set (-1) accepts any tube number from 1 up.
        if (b < 1 || (size >= 0 && b > size))
            return refused;
        // Rack 0 (standards) at the left edge, racks 1 to 4 side by side, five tubes a row.
        return moveTo(2.0 + a * 8.0 + ((b - 1) % 5) * 1.5, 20.0 + ((b - 1) / 5) * 2.0);
    }
    // Only relays a to d, each set to 0 or 1.
    if (name == "relay_write" && args.size() == 2 && args[0].size() == 1 && args[0][0] >= 'a' &&
        args[0][0] <= 'd' && toInt(args[1], b) && (b == 0 || b == 1)) {
        const char relay = args[0][0];
        return {kCommandMs, true, [self, relay, b] { self->relays_[relay] = b; }};
    }
    if (name == "set_rack" && args.size() == 2 && toInt(args[0], a) && toInt(args[1], b) &&
        a >= 0 && a < 5 && b >= 0 && b <= 999)
        return {kCommandMs, true, [self, a, b] { self->racks_[a] = b; }};
    // The syringe of a fitted dilutor: size, valve, aspirate and dispense.
    if (name.startsWith("syringe_") && !args.isEmpty())
        return {kSyringeMs, true, nullptr};
    if (name == "set_mat" && args.size() == 1) {
        const QString material = QString::fromLatin1(args[0]);
        return {kCommandMs, true, [self, material] { self->material_ = material; }};
    }
    return refused;
}

namespace {

// Options: err=PREFIX:N (answer ERR to the next N such commands), silent=PREFIX:N (no answer),
// hangup=PREFIX (hang up when such a command arrives), log=0 (no command log on stderr).
std::unique_ptr<PtySimulator> createAutosampler(const SimulatorOptions& options) {
    auto sampler = std::make_unique<AutosamplerSimulator>();
    // The option splits at its last colon: "move_z(:3" gives prefix "move_z(" and count 3; without
    // a colon the count is 1, and an empty prefix makes the option ignored.
    const auto fault = [](const QString& option, QByteArray& prefix, int& count) {
        const qsizetype colon = option.lastIndexOf(':');
        prefix = (colon < 0 ? option : option.left(colon)).toLatin1();
        count = colon < 0 ? 1 : option.mid(colon + 1).toInt();
        return !prefix.isEmpty();
    };
    QByteArray prefix;
    int count = 0;
    if (options.contains("err") && fault(options.value("err"), prefix, count))
        sampler->answerErrorTo(prefix, count);
    if (options.contains("silent") && fault(options.value("silent"), prefix, count))
        sampler->staySilentFor(prefix, count);
    if (options.contains("hangup"))
        sampler->hangUpOn(options.value("hangup").toLatin1());
    // Commands go to stderr unless log is exactly "0".
    if (options.value("log", "1") != "0") {
        sampler->onLogged = [](const AutosamplerSimulator::LoggedCommand& c) {
            std::fprintf(stderr, "autosampler %s %s\n", qPrintable(c.at.toString("hh:mm:ss.zzz")),
                         c.command.constData());
        };
    }
    return sampler;
}

// Registered while this file's statics are initialised, so "autosampler" can be created by name.
const bool registered = SimulatorRegistry::add({"autosampler", 3, createAutosampler});

} // namespace

} // namespace orvi
