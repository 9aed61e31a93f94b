/*
 * Carries out the command protocols of three sampler simulators built on SamplerDeviceSimulator.
 * Each command first goes through take(), which logs it and decides any injected fault, and its
 * mechanical work is then queued with queue(), so answers leave in command order behind earlier
 * work. Position, depth and similar state change inside the queued callbacks, when the work ends,
 * not when the command arrives. The registered flag at the end adds all three to SimulatorRegistry
 * during static initialisation.
 */
#include "OtherSamplerSimulators.h"

#include "SimulatorRegistry.h"

#include <QRegularExpression>

namespace orvi {

namespace {

// Durations in milliseconds at time scale 1; queue() scales them through Clock::scaledMs.
constexpr double kAnswerMs = 30;
constexpr double kArmMs = 1000;  // across the tray
constexpr double kHomeMs = 1500; // every axis to its datum
constexpr double kProbeMs = 400; // a full probe stroke
constexpr double kRinseMs = 800; // to the rinse station and down into it
constexpr int kStrokeMm = 200;
constexpr double kPrimeMs = 3000; // the dilutor's lines flushed

// Columns of each tray size the device knows.
const QHash<int, int> kColumns{{21, 7}, {24, 8}, {40, 10}, {60, 12}, {90, 15}};

// A size missing from the table gives 0, which both TRAY= and TUBE= treat as a size the device
// does not know.
int columnsOf(int size) {
    return kColumns.value(size, 0);
}

// Text that is not a whole number fails through ok, so "DOWN=x" is refused rather than read as 0;
// the bounds are inclusive, so DOWN=200 passes and DOWN=201 does not.
bool number(const QString& text, int low, int high, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

void CetacSimulator::handleCommand(const QByteArray& command) {
    const Fault fault = take(command);
    if (fault == Fault::Silent)
        return;
    const QByteArray ok = "OK:\r";
    const QByteArray refused = "ERROR:\r";
    // An injected error answers "ERROR:" without doing the work, even to a valid command, and
    // still waits behind earlier work.
    if (fault == Fault::Error) {
        queue(kAnswerMs, [refused] { return refused; });
        return;
    }
    // Checked before any parsing, so during a load every line, "HOME" included, is stored as
    // program text and not carried out.
    if (answerProgramLine(command))
        return;
    // The dilutor's own commands come with a backslash before them.
    const QString text = QString::fromLatin1(command.startsWith('\\') ? command.mid(1) : command);
    const qsizetype eq = text.indexOf('=');
    // The key keeps its "=": "TUBE=5-0-140" gives key "TUBE=" and arg "5-0-140", while a bare
    // "DOWN" matches no branch and is refused.
    const QString key = eq < 0 ? text : text.left(eq + 1);
    const QString arg = eq < 0 ? QString() : text.mid(eq + 1);
    // The state change runs only when the queued time is over, and the answer is then "OK:".
    const auto work = [&](double ms, std::function<void()> apply) {
        queue(ms, [apply, ok] {
            apply();
            return ok;
        });
    };
    int value = 0;
    if (key == "HOME") {
        work(kHomeMs, [this] {
            position_ = "home";
            depth_ = 0;
        });
    } else if (key == "RINSE") {
        work(kRinseMs, [this] { position_ = "rinse"; });
    } else if (key == "UP") {
        work(kProbeMs, [this] { depth_ = 0; });
    } else if (key == "DOWN=" && number(arg, 0, kStrokeMm, value)) {
        work(kProbeMs, [this, value] { depth_ = value; });
    } else if (key == "STD=" && number(arg, 1, 999, value)) {
        work(kArmMs, [this, value] {
            position_ = QString("STD %1").arg(value);
            depth_ = 0;
        });
    } else if (key == "TRAY=" && number(arg, 1, 999, value) && columnsOf(value) > 0) {
        work(kAnswerMs, [this, arg] { tray_ = arg; });
    } else if (key == "TUBE=" && !tray_.isEmpty()) {
        static const QRegularExpression tube(R"(^(\d+)-(\d+)-(\d+)$)");
        const auto m = tube.match(arg);
        // Example: tray 60 gives 12 columns and 5 rows, so "TUBE=5-0-140" passes: column 0 is
        // below 12, row 5 is below 4 × 5 = 20, and depth 140 is within 200.
        const int columns = columnsOf(tray_.toInt());
        const int rows = tray_.toInt() / std::max(columns, 1);
        // The tray holds several racks of its size side by side: rows run on across them.
        if (!m.hasMatch() || m.captured(2).toInt() >= columns ||
            m.captured(1).toInt() >= 4 * rows || m.captured(3).toInt() > kStrokeMm) {
            queue(kAnswerMs, [refused] { return refused; });
            return;
        }
        // The digits are kept as sent, so "05-0" stays "05-0".
        const QString at = m.captured(1) + "-" + m.captured(2);
        const int depth = m.captured(3).toInt();
        // One answer after the arm's travel and a probe stroke, 1400 ms at scale 1.
        work(kArmMs + kProbeMs, [this, at, depth] {
            position_ = at;
            depth_ = depth;
        });
    } else if (key == "VER") {
        queue(kAnswerMs, [] { return QByteArray("Cetac ASX dilutor 1.0\r"); });
    } else if (key == "PRIME") {
        work(kPrimeMs, [] {});
    } else if (key == "PRBB" || key == "PRBA" || key == "PARK" || key == "STORE" ||
               text.startsWith("FROM-") || text.startsWith("TO-")) {
        work(kAnswerMs, [] {});
    } else if (key == "ABS=" && !arg.isEmpty()) {
        work(kArmMs, [this, arg] { position_ = arg; });
    } else {
        queue(kAnswerMs, [refused] { return refused; });
    }
}

// "LOAD-1" always starts a fresh program, even in the middle of a load; lines are stored raw,
// backslash included. Outside a load it returns false so that handleCommand parses the command.
// The program stays until the next "LOAD-1".
bool CetacSimulator::answerProgramLine(const QByteArray& command) {
    if (command == "LOAD-1") {
        loading_ = true;
        program_ = {command};
    } else if (!loading_) {
        return false;
    } else {
        program_.append(command);
    }
    const bool end = command == "END";
    loading_ = !end;
    queue(kAnswerMs, [end] { return end ? QByteArray("OK:\r") : QByteArray(">\r"); });
    return true;
}

// The four backslashes in the raw pattern match two literal backslashes at the start of the stored
// line; the first matching line gives the count, and -1 means no line matched.
int CetacSimulator::programSampleSteps() const {
    static const QRegularExpression draw(R"(^\\\\/1S20IA(\d+)R$)");
    for (const QByteArray& line : program_) {
        const auto m = draw.match(QString::fromLatin1(line));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return -1;
}

// Every matching line in program order; the list is empty when none match.
QList<int> CetacSimulator::programDiluentStrokes() const {
    static const QRegularExpression stroke(R"(^\\\\/1OA(\d+)R$)");
    QList<int> strokes;
    for (const QByteArray& line : program_) {
        const auto m = stroke.match(QString::fromLatin1(line));
        if (m.hasMatch())
            strokes.append(m.captured(1).toInt());
    }
    return strokes;
}

void SingleLetterSamplerSimulator::handleCommand(const QByteArray& command) {
    const Fault fault = take(command);
    // A bare carriage return gives an empty command, which is ignored.
    if (fault == Fault::Silent || command.isEmpty())
        return;
    constexpr double kLetterMs = 20;
    if (command == "I") {
        // A fault here leaves the datum unfound: "H" then answers "E".
        queue(kHomeMs, [this, fault] {
            homed_ = fault == Fault::None;
            down_ = false;
            position_ = "0";
            return QByteArray();
        });
    } else if (command == "H") {
        // homed_ is read when this short wait ends, so after an "I" it reflects the homing result.
        queue(kLetterMs, [this, fault] {
            return homed_ && fault == Fault::None ? QByteArray("H\r") : QByteArray("E\r");
        });
    } else if (command == "U" || command == "D") {
        const bool down = command == "D";
        // Under a fault the stroke time still passes, but the probe does not move; there is no
        // answer either way.
        queue(kProbeMs, [this, down, fault] {
            if (fault == Fault::None)
                down_ = down;
            return QByteArray();
        });
    } else if (command == "P") {
        queue(kLetterMs, [this, fault] {
            if (fault == Fault::Error)
                return QByteArray("E\r");
            return down_ ? QByteArray("S\r") : QByteArray("W\r");
        });
    } else if (command == "T") {
        queue(kLetterMs, [this] { return position_.toLatin1() + "\r"; });
    } else if (command == "N" || command == "F") {
        // Set at once, with no queued work and no answer, so it is not ordered behind arm motion;
        // faults do not stop it.
        valve_ = command[0];
    } else if (fault == Fault::None && !down_ && homed_) {
        // The arm does not drag a lowered probe through the tray, nor move before its datum.
        const QString target = QString::fromLatin1(command);
        // down_ and homed_ are tested when the command arrives, against the state that queued work
        // has already applied; when the test fails, nothing is queued and nothing is sent.
        queue(kArmMs, [this, target] {
            position_ = target;
            return target.toLatin1() + "\r";
        });
    }
}

// Replaces the base splitting, so commands() stays empty here while received() still logs the
// bytes. Outside a frame, only line feed and 'R' count. Inside one, every byte up to the carriage
// return belongs to the frame, and inFrame_ carries a frame across reads.
void RegisterSamplerSimulator::handleBytes(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (inFrame_) {
            if (c == '\r') {
                inFrame_ = false;
                frame(frame_);
            } else {
                frame_.append(c);
            }
        } else if (c == '\n') {
            inFrame_ = true;
            frame_.clear();
        } else if (c == 'R') {
            poll();
        }
    }
}

void RegisterSamplerSimulator::frame(const QByteArray& text) {
    // Error and Silent alike drop the frame, with no answer.
    if (take(text) != Fault::None)
        return; // a frame lost on the line
    if (text.startsWith('E') && text.size() >= 2) {
        // "Ea12" stores "12" in register a; a lone "E" is too short and is ignored.
        registers_[text[1]] = QString::fromLatin1(text.mid(2));
        return;
    }
    if (text != "B")
        return; // D1 and O1 select the device and frame the register set
    // A new run clears the busy mark, and the register set is moved out so the next set starts
    // empty. A "B" with no registers queues 0 ms of work.
    sawBusy_ = false;
    const QHash<char, QString> set = registers_;
    registers_.clear();
    double ms = 0;
    if (set.contains('a') || set.contains('f'))
        ms += kArmMs;
    if (set.contains('b'))
        ms += kProbeMs;
    queue(ms, [this, set] {
        // When both f and a are present, the wash station takes precedence.
        if (set.contains('f'))
            position_ = "wash";
        else if (set.contains('a'))
            position_ = set.value('a');
        // The arm travels with the probe at its travel height and leaves it there.
        if (set.contains('b'))
            depth_ = set.value('b');
        else if (set.contains('a') || set.contains('f'))
            depth_ = "0";
        return QByteArray();
    });
}

void RegisterSamplerSimulator::poll() {
    const Fault fault = take("R");
    if (fault == Fault::Silent)
        return;
    // An injected error answers "I" as if busy and marks sawBusy_. Example: "B", then "R" during
    // the work answers "I" and "R" after it answers "E"; with no poll during the work, the answer
    // is "01". Answers are sent at once, not queued.
    if (busy() || fault == Fault::Error) {
        sawBusy_ = true;
        send("I\r");
        return;
    }
    send(sawBusy_ ? "E\r" : "01\r");
}

namespace {

template <typename Simulator>
std::unique_ptr<PtySimulator> create(const SimulatorOptions& options) {
    auto sim = std::make_unique<Simulator>();
    sim->printLog = options.value("log", "1") != "0";
    return sim;
}

// With &&, a false result from any add skips the adds after it.
const bool registered =
    SimulatorRegistry::add({"cetac", 5, create<CetacSimulator>}) &&
    SimulatorRegistry::add({"sampler63120", 6, create<SingleLetterSamplerSimulator>}) &&
    SimulatorRegistry::add({"sampler63130", 7, create<RegisterSamplerSimulator>});

} // namespace

} // namespace orvi
