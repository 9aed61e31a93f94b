/*
 * Runs a libmodbus RTU server at one end of a socket pair and passes the pseudo-terminal's bytes
 * through it: handleBytes writes them into our end, modbus_receive parses frames at the other, and
 * handleRequest refreshes the live registers, lets modbus_reply answer into the pair and drains
 * that answer back to the line, applying the chosen fault. A timer steps the furnace model every
 * 100 ms of scaled time, moving the temperature towards the set point register and ending a
 * self-tuning by writing the tuned parameters. Requests and model steps share one register
 * mapping.
 */
#include "ControllerSimulator.h"

#include "Clock.h"
#include "SimulatorRegistry.h"

#include <QStringList>
#include <cerrno>
#include <cmath>
#include <modbus/modbus.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace orvi {

namespace {

constexpr int kTemperature = 28;
constexpr int kSetPoint = 127;
constexpr int kTune = 393;
constexpr int kRampRate = 720;
constexpr int kRampOn = 980;
constexpr int kLockStep = 768;
constexpr int kParameters[4] = {133, 395, 396, 397};
// Register indices 0 to 5632 fit.
constexpr int kRegisterCount = 5633; // up to the unlock register 5632
constexpr int kStepMs = 100;

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A zero timeout makes poll only look, so drain never blocks.
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

QByteArray drain(int fd) {
    QByteArray out;
    char buffer[512];
    while (readable(fd)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    return out;
}

} // namespace

ControllerSimulator::ControllerSimulator(QObject* parent) : PtySimulator(parent) {
    // libmodbus talks to one end of a socket pair; the pseudo-terminal's bytes are passed
    // through it, so that the simulator keeps the line (and its hang-up) as every other one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wire_) != 0)
        throw std::runtime_error("socketpair failed");
    // No modbus_connect is called here; the context talks through the socket pair set below.
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    registers_ = modbus_mapping_new(0, 0, kRegisterCount, 0);
    if (!ctx_ || !registers_)
        throw std::runtime_error("libmodbus could not set up the server");
    modbus_set_socket(ctx_, wire_[1]);
    // A 50 ms byte timeout ends a frame cut short with an error rather than a wait.
    modbus_set_byte_timeout(ctx_, 0, 50000);
    modbus_set_slave(ctx_, address_);
    registers_->tab_registers[kSetPoint] = 400; // 40.0 degrees
    for (int i = 0; i < 4; ++i)
        registers_->tab_registers[kParameters[i]] = std::array{250, 3, 1, 20}[i];

    lastStep_ = Clock::now();
    Clock::setInterval(modelTimer_, kStepMs);
    connect(&modelTimer_, &QTimer::timeout, this, &ControllerSimulator::step);
    modelTimer_.start();
}

ControllerSimulator::~ControllerSimulator() {
    modbus_mapping_free(registers_);
    modbus_free(ctx_);
    ::close(wire_[0]);
    ::close(wire_[1]);
}

void ControllerSimulator::setAddress(int address) {
    address_ = address;
    modbus_set_slave(ctx_, address);
}

double ControllerSimulator::setPoint() const {
    return registers_->tab_registers[kSetPoint] / 10.0;
}

bool ControllerSimulator::rampOn() const {
    return registers_->tab_registers[kRampOn] != 0;
}

int ControllerSimulator::rampRate() const {
    return registers_->tab_registers[kRampRate];
}

int ControllerSimulator::registerValue(int reg) const {
    return registers_->tab_registers[reg];
}

void ControllerSimulator::handleBytes(const QByteArray& bytes) {
    // Bytes that cannot all be written are dropped.
    if (::write(wire_[0], bytes.constData(), bytes.size()) != bytes.size())
        return;
    unsigned char request[MODBUS_RTU_MAX_ADU_LENGTH];
    // Several frames arriving together are handled in turn.
    while (readable(wire_[1])) {
        const int length = modbus_receive(ctx_, request);
        if (length > 0) {
            handleRequest(request, length);
        } else if (length < 0) {
            // A frame with a bad CRC or cut short: a real controller drops it and waits for
            // the line to go quiet.
            drain(wire_[1]);
            break;
        }
        // 0: addressed to another controller.
    }
}

void ControllerSimulator::handleRequest(const unsigned char* request, int length) {
    ++requests_;
    const int function = request[1];
    // Big-endian fields of the request; e.g. writing 450 to 127 carries reg 0x007F and value
    // 0x01C2.
    const int reg = (request[2] << 8) | request[3];
    const int value = (request[4] << 8) | request[5];
    // Such requests are still counted, but a write is neither applied nor recorded.
    if (fault_ == Fault::Silent || (baud_ != 0 && lineSettings().baud != baud_))
        return;
    if (fault_ == Fault::RefuseLock && function == MODBUS_FC_WRITE_SINGLE_REGISTER &&
        reg == kLockStep && value == 5)
        return;

    if (function == MODBUS_FC_READ_HOLDING_REGISTERS) {
        // Refreshed before each read, so the reply holds the model's temperature in tenths and the
        // tuning flag.
        registers_->tab_registers[kTemperature] = quint16(std::lround(temperature_ * 10));
        registers_->tab_registers[kTune] = tuningLeft_ > 0 ? 3 : 0;
    }
    QByteArray replyTo(reinterpret_cast<const char*>(request), length);
    if (fault_ == Fault::WrongAddress)
        replyTo[0] = char(address_ % 247 + 1); // libmodbus answers from the request's address
    modbus_reply(ctx_, reinterpret_cast<const uint8_t*>(replyTo.constData()), length, registers_);
    // The reply lands on our end, where a fault can still change it before it is sent.
    QByteArray reply = drain(wire_[0]);

    if (function == MODBUS_FC_WRITE_SINGLE_REGISTER) {
        writes_.append({reg, value});
        if (reg == kTune)
            tuningLeft_ = value == 3 ? tuningSeconds_ : 0;
    }
    if (fault_ == Fault::BadCrc && !reply.isEmpty())
        reply[reply.size() - 1] = char(reply.back() ^ 0x5A);
    if (replyDelayMs_ > 0) // replies leave in the order they were asked for
        QTimer::singleShot(replyDelayMs_, Qt::PreciseTimer, this, [this, reply] { send(reply); });
    else
        send(reply);
}

void ControllerSimulator::step() {
    const double now = Clock::now();
    // Clock::now() counts days; e.g. a 0.1 s step gives dt = 0.1.
    const double dt = (now - lastStep_) * 86400.0; // seconds at time scale 1
    lastStep_ = now;
    if (dt <= 0)
        return;
    const double target = setPoint();
    if (temperature_ < target) {
        if (rampOn() && rampRate() > 0)
            temperature_ += rampRate() / 3600.0 * dt;
        else // aims a little above, so that the lag reaches the set point in finite time
            temperature_ += (target + 2.0 - temperature_) * (1.0 - std::exp(-dt / heatingSeconds_));
        // Capped so the model never overshoots the set point.
        temperature_ = std::min(temperature_, target);
    } else if (temperature_ > target) {
        const double cooled =
            kRoomTemperature + (temperature_ - kRoomTemperature) * std::exp(-dt / coolingSeconds_);
        temperature_ = std::max(cooled, target);
    }
    if (tuningLeft_ > 0) {
        tuningLeft_ -= dt;
        if (tuningLeft_ <= 0) {
            tuningLeft_ = 0;
            for (int i = 0; i < 4; ++i)
                registers_->tab_registers[kParameters[i]] = quint16(tuned_[i]);
        }
    }
}

namespace {

ControllerSimulator::Fault faultFromName(const QString& name) {
    if (name == "crc")
        return ControllerSimulator::Fault::BadCrc;
    if (name == "address")
        return ControllerSimulator::Fault::WrongAddress;
    if (name == "silent")
        return ControllerSimulator::Fault::Silent;
    if (name == "lock")
        return ControllerSimulator::Fault::RefuseLock;
    return ControllerSimulator::Fault::None;
}

// Options: address=1..247, baud=rate the line must run at (0 any), fault=crc|address|silent|
// lock, heating=, cooling=, tuning= seconds, tuned=band,integral,derivative,cycle, delay= real
// milliseconds every reply is held back.
std::unique_ptr<PtySimulator> createController(const SimulatorOptions& options) {
    auto controller = std::make_unique<ControllerSimulator>();
    // A non-numeric address gives 0.
    controller->setAddress(options.value("address", "1").toInt());
    controller->setBaud(options.value("baud", "0").toInt());
    controller->setReplyDelayMs(options.value("delay", "0").toInt());
    controller->setFault(faultFromName(options.value("fault")));
    controller->setHeatingSeconds(options.value("heating", "8").toDouble());
    controller->setCoolingSeconds(options.value("cooling", "40").toDouble());
    controller->setTuningSeconds(options.value("tuning", "20").toDouble());
    // Applied only with exactly four comma-separated values; a non-numeric one becomes 0.
    const QStringList tuned = options.value("tuned").split(',');
    if (tuned.size() == 4)
        controller->setTunedParameters(
            {tuned[0].toInt(), tuned[1].toInt(), tuned[2].toInt(), tuned[3].toInt()});
    return controller;
}

// Registered at static initialisation under "controller".
const bool registered = SimulatorRegistry::add({"controller", 2, createController});

} // namespace

} // namespace orvi
