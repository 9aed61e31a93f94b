/*
 * Exercises PtySimulator through a raw file descriptor on its slave device. Written bytes are
 * split into commands at carriage returns, with a partial command kept across reads. Answers sent
 * from `handleCommand` come out at the slave, and `hangUp` signals POLLHUP and stops new opens. A
 * last test checks that SimulatorRegistry keeps one entry per name, the later one winning, and
 * lists entries sorted by name.
 */
#include "PtySimulator.h"

#include "Clock.h"
#include "SimulatorRegistry.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using orvi::PtySimulator;

namespace {

// Opens the slave side the way a program would, without the serial layer.
class SlaveFd {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal,
    // and `fd_` is −1 when the open fails.
    explicit SlaveFd(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY)) {}
    ~SlaveFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }
    void write(const QByteArray& bytes) const {
        ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size());
    }

private:
    int fd_;
};

// Answers every command with the command followed by "!\r", so a test can see answers come back.
class Echo : public PtySimulator {
protected:
    void handleCommand(const QByteArray& command) override { send(command + "!\r"); }
};

} // namespace

TEST(PtySimulator, splitsCommandsAtCarriageReturnAcrossReads) {
    PtySimulator sim;
    SlaveFd slave(sim.devicePath());
    ASSERT_GE(slave.fd(), 0);
    // "!J1" has no carriage return yet, so it stays pending and only "?I" counts as a command.
    slave.write("?I\r!J1");
    ASSERT_TRUE(orvi::waitUntil([&] { return sim.commands().size() == 1; }, 10000));
    // "9\r" completes "!J19", the second "\r" yields an empty command, and "*F0A" stays pending,
    // so it shows in `received()` but not in `commands()`.
    slave.write("9\r\r*F0A");
    ASSERT_TRUE(orvi::waitUntil([&] { return sim.commands().size() == 3; }, 10000));
    EXPECT_EQ(sim.commands(), QByteArrayList({"?I", "!J19", ""}));
    EXPECT_EQ(sim.received(), "?I\r!J19\r\r*F0A");
    sim.clearLog();
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST(PtySimulator, answersReachTheSlaveSide) {
    Echo sim;
    SlaveFd slave(sim.devicePath());
    slave.write("A1\r");
    ASSERT_TRUE(orvi::waitUntil([&] { return !sim.commands().isEmpty(); }, 10000));
    char buffer[16] = {};
    pollfd p{slave.fd(), POLLIN, 0};
    // Waits up to ten seconds for the answer before reading, so the read does not block.
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    // Expects the whole answer from a single read of at most 16 bytes.
    EXPECT_EQ(QByteArray(buffer, int(::read(slave.fd(), buffer, sizeof buffer))), "A1!\r");
}

TEST(PtySimulator, hangUpIsSeenAtTheSlaveSideAndStopsTheSimulator) {
    PtySimulator sim;
    SlaveFd slave(sim.devicePath());
    EXPECT_TRUE(sim.isConnected());
    sim.hangUp();
    EXPECT_FALSE(sim.isConnected());
    pollfd p{slave.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    // POLLHUP at the slave is how a program using the device would notice the hang-up.
    EXPECT_TRUE(p.revents & POLLHUP);
    // Sending after the hang-up must not fail the test.
    EXPECT_NO_FATAL_FAILURE(sim.send("ignored"));
    // Nobody else can open the device after the hang-up.
    EXPECT_LT(SlaveFd(sim.devicePath()).fd(), 0);
}

TEST(SimulatorRegistry, findsByNameAndReplacesARegistration) {
    const auto make = [](const orvi::SimulatorOptions&) {
        return std::make_unique<PtySimulator>();
    };
    // Both registrations use the same name, and the second replaces the first, as the default COM
    // number 11 shows.
    orvi::SimulatorRegistry::add({"zz-test", 9, make});
    orvi::SimulatorRegistry::add({"zz-test", 11, make});
    const orvi::SimulatorEntry* entry = orvi::SimulatorRegistry::find("zz-test");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->defaultComNumber, 11);
    EXPECT_EQ(orvi::SimulatorRegistry::find("no-such"), nullptr);
    const auto& all = orvi::SimulatorRegistry::entries();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
}
