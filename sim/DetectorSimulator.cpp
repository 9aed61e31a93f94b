/*
 * Simulates the detector's serial side: each command that answer accepts is sent as a record of a
 * reading and the reply text, and a timer sends an unrequested "B" record with the mode and gain
 * at the set rate. The reading comes from the ChromatogramSignal, whose peaks are timed in minutes
 * from when valve 3 was last switched on. Muting, prefix silencing and the model decide which
 * commands get any record at all.
 */
#include "DetectorSimulator.h"

#include "Clock.h"
#include "SimulatorRegistry.h"

namespace orvi {

namespace {

QByteArray hex2(int value) {
    // e.g. 10 gives "0A"; values above FF give more than two digits.
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

// Hex digits after a command's two-character prefix; -1 when they are not a number.
int commandValue(const QByteArray& command) {
    bool ok = false;
    // e.g. "!J1F" gives 31; "!J" or "!JZZ" gives -1.
    const int value = command.mid(2).toInt(&ok, 16);
    return ok ? value : -1;
}

} // namespace

DetectorSimulator::DetectorSimulator(QObject* parent)
    : PtySimulator(parent), signal_(20.0, 0.5, ChromatogramSignal::arsenicSpecies()) {
    connect(&streamTimer_, &QTimer::timeout, this, [this] { sendRecord("B" + hex2(modeGain_)); });
    // Four records a second, a 250 ms interval before scaling.
    setReadingsPerSecond(4);
}

void DetectorSimulator::setReadingsPerSecond(double rate) {
    if (rate <= 0) {
        streamTimer_.stop();
        return;
    }
    // e.g. rate 3 gives 333 ms.
    Clock::setInterval(streamTimer_, int(1000.0 / rate));
    streamTimer_.start();
}

void DetectorSimulator::setAnswering(const QByteArray& prefix, bool answer) {
    if (answer)
        silentPrefixes_.remove(prefix);
    else
        silentPrefixes_.insert(prefix);
}

void DetectorSimulator::setResponding(bool responding) {
    responding_ = responding;
}

void DetectorSimulator::handleCommand(const QByteArray& command) {
    if (!responding_)
        return;
    for (const QByteArray& prefix : silentPrefixes_) {
        if (command.startsWith(prefix))
            return;
    }
    if (auto reply = answer(command))
        sendRecord(*reply);
}

std::optional<QByteArray> DetectorSimulator::answer(const QByteArray& command) {
    if (command.size() < 2)
        return std::nullopt;
    const QByteArray head = command.left(2);
    const int value = commandValue(command);
    if (command == "!Z00")
        return QByteArray("V01");
    if (head == "!G" && command.size() == 4 && command[2] >= '0' && command[2] <= '3' &&
        (command[3] == 'H' || command[3] == 'L')) {
        const int valve = command[2] - '0';
        const bool on = command[3] == 'H';
        // Switching valve 3 on restarts the peak timing; switching it off leaves the injection
        // time as it was.
        if (valve == 3 && on)
            injectedAt_ = Clock::now();
        gas_[valve] = on;
        // Accepted commands are echoed without their first character, e.g. "!G3H" gives "G3H".
        return command.mid(1);
    }
    if ((head == "!J" || head == "!K") && value >= 0 && value <= 0xFF) {
        (head == "!J" ? pump1_ : pump2_) = value;
        return command.mid(1);
    }
    // Lamp currents take any non-negative value; only the read-back is capped.
    if ((head == "!L" || head == "!M") && value >= 0) {
        (head == "!L" ? primary_ : boost_) = value;
        return command.mid(1);
    }
    if (head == "!B" && value >= 0 && value <= 0xFF) {
        modeGain_ = value;
        return command.mid(1);
    }
    if (head == "*F" && value >= 0) {
        filterFactor_ = value;
        return command.mid(1);
    }
    if (command == "?I") {
        switch (model_) {
        case Model::FirstType:
        case Model::FirstTypeWithOption:
            return QByteArray("IF0");
        case Model::SecondType:
            return QByteArray("I00");
        case Model::Unusable:
            return QByteArray("I50");
        case Model::Silent:
            return std::nullopt;
        }
    }
    if (command == "?O" && model_ == Model::FirstTypeWithOption)
        return QByteArray("OE5");
    if (command == "?A") {
        // Valve 1 sets 0x04, valve 2 0x08, the flame 0x10; e.g. both valves with the flame give
        // "A1C".
        const int status = (gas_[1] ? 0x04 : 0) | (gas_[2] ? 0x08 : 0) | (flame_ ? 0x10 : 0);
        return "A" + hex2(status);
    }
    // Lamp current bytes above 255 read back as full scale.
    if (command == "?K")
        return "K" + hex2(std::min(primary_, 0xFF));
    if (command == "?J")
        return "J" + hex2(std::min(boost_, 0xFF));
    return std::nullopt;
}

double DetectorSimulator::minutesSinceInjection() const {
    // Days times 1440 give minutes; 0 before any injection.
    return injectedAt_ ? (Clock::now() - *injectedAt_) * 1440.0 : 0.0;
}

void DetectorSimulator::sendRecord(const QByteArray& reply) {
    // Checked again here because the stream timer keeps calling this while muted.
    if (!responding_)
        return;
    ++recordsSent_;
    // e.g. baseline 20 without noise reads 200 tenths, so "!Z00" is answered "00C8,V01\r".
    const double signal = signal_.sample(injected(), minutesSinceInjection());
    send(ChromatogramSignal::readingText(signal) + "," + reply + "\r");
}

namespace {

DetectorSimulator::Model modelFromName(const QString& name) {
    if (name == "first")
        return DetectorSimulator::Model::FirstType;
    if (name == "first-option")
        return DetectorSimulator::Model::FirstTypeWithOption;
    if (name == "unusable")
        return DetectorSimulator::Model::Unusable;
    if (name == "silent")
        return DetectorSimulator::Model::Silent;
    return DetectorSimulator::Model::SecondType;
}

// Options: model=first|first-option|second|unusable|silent, rate=records per second,
// baseline=signal units, noise=standard deviation, flame=0|1, mute-after=seconds until the
// detector stops responding, mute-for=seconds until it responds again (default: never).
std::unique_ptr<PtySimulator> createDetector(const SimulatorOptions& options) {
    auto detector = std::make_unique<DetectorSimulator>();
    bool muted = false;
    // A non-numeric mute-after leaves the detector responding; mute-for counts from the mute, so
    // it resumes at mute-after plus mute-for.
    const double muteAfter = options.value("mute-after").toDouble(&muted);
    if (muted && muteAfter >= 0) {
        DetectorSimulator* d = detector.get();
        // Parented to the detector, these timers go with it if it is destroyed first.
        QTimer::singleShot(Clock::scaledMs(muteAfter * 1000.0), d,
                           [d] { d->setResponding(false); });
        bool resumes = false;
        const double muteFor = options.value("mute-for").toDouble(&resumes);
        if (resumes && muteFor >= 0)
            QTimer::singleShot(Clock::scaledMs((muteAfter + muteFor) * 1000.0), d,
                               [d] { d->setResponding(true); });
    }
    // Unknown model names give the second type.
    detector->setModel(modelFromName(options.value("model", "second")));
    // A rate of zero or less stops the stream.
    detector->setReadingsPerSecond(options.value("rate", "4").toDouble());
    detector->setSignal(ChromatogramSignal(options.value("baseline", "20").toDouble(),
                                           options.value("noise", "0.5").toDouble(),
                                           ChromatogramSignal::arsenicSpecies()));
    detector->setFlame(options.value("flame", "1") != "0");
    return detector;
}

// Registered at static initialisation under "detector".
const bool registered = SimulatorRegistry::add({"detector", 1, createDetector});

} // namespace

} // namespace orvi
