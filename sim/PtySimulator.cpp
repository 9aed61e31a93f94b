/*
 * Opens a pseudo-terminal pair for a simulated instrument and turns the bytes the program writes
 * to the slave into handleBytes() calls, which by default become handleCommand() calls.
 * readMaster(), driven by the read notifier, drains the nonblocking master, logs the bytes in
 * received_ and hands the whole chunk on. hangUp() ends it: once masterFd_ is -1, send() and reads
 * do nothing.
 */
#include "PtySimulator.h"

#include "SerialTermios.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace orvi {

namespace {

std::runtime_error systemError(const char* what) {
    return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

PtySimulator::PtySimulator(QObject* parent) : QObject(parent) {
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0)
        throw systemError("posix_openpt");
    if (::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0) {
        // Built before close() so that errno still describes the call that failed.
        const auto error = systemError("grantpt/unlockpt");
        ::close(masterFd_);
        throw error;
    }
    char name[128] = {};
    if (::ptsname_r(masterFd_, name, sizeof name) != 0) {
        const auto error = systemError("ptsname");
        ::close(masterFd_);
        throw error;
    }
    devicePath_ = QString::fromLocal8Bit(name);

    // Holding the slave open keeps the master from reading a hang-up while the program has the
    // port closed. Termios requests on the master act on the slave side.
    slaveKeepFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode turns off echo and line processing, so bytes pass unchanged until the program sets
    // its own; CLOCAL ignores the modem lines.
    termios tio{};
    if (::tcgetattr(masterFd_, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(masterFd_, TCSANOW, &tio);
    }
    ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);

    notifier_ = std::make_unique<QSocketNotifier>(masterFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtySimulator::readMaster);
}

PtySimulator::~PtySimulator() {
    hangUp();
}

PtySimulator::LineSettings PtySimulator::lineSettings() const {
    LineSettings s;
    termios tio{};
    // After hangUp or a failed read, the defaults are returned: zeros and parity 'N'.
    if (masterFd_ < 0 || ::tcgetattr(masterFd_, &tio) != 0)
        return s;
    s.baud = baudOf(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    if (!(tio.c_cflag & PARENB))
        s.parity = 'N';
    else if (tio.c_cflag & CMSPAR)
        s.parity = (tio.c_cflag & PARODD) ? 'M' : 'S';
    else
        s.parity = (tio.c_cflag & PARODD) ? 'O' : 'E';
    // True only when none of the listed flags is set in any of the three flag words.
    s.raw = !(tio.c_lflag & (ICANON | ECHO | ISIG)) && !(tio.c_iflag & (ICRNL | INLCR | IXON)) &&
            !(tio.c_oflag & OPOST);
    return s;
}

void PtySimulator::send(const QByteArray& bytes) {
    qsizetype done = 0;
    // Partial writes continue from where they stopped, and EINTR retries.
    while (masterFd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The program does not read and the pseudo-terminal buffer is full: like a real
            // line, the rest is lost.
            break;
        }
    }
}

// The destructor also calls this; a second call finds notifier_ null and both descriptors at -1,
// and does nothing.
void PtySimulator::hangUp() {
    if (notifier_) {
        // May run inside the notifier's own signal: delete it once back in the event loop.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    if (masterFd_ >= 0)
        ::close(masterFd_);
    if (slaveKeepFd_ >= 0)
        ::close(slaveKeepFd_);
    masterFd_ = -1;
    slaveKeepFd_ = -1;
}

void PtySimulator::clearLog() {
    commands_.clear();
    received_.clear();
}

void PtySimulator::readMaster() {
    QByteArray chunk;
    char buffer[4096];
    while (masterFd_ >= 0) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            chunk.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break; // EAGAIN: all read; EIO only when no slave is open, which the kept fd prevents
        }
    }
    // A wakeup with nothing to read does not reach handleBytes.
    if (chunk.isEmpty())
        return;
    received_.append(chunk);
    handleBytes(chunk);
}

void PtySimulator::handleBytes(const QByteArray& bytes) {
    // An incomplete command waits in pending_ across reads: "AB" and then "C\r" give the command
    // "ABC".
    pending_.append(bytes);
    qsizetype end;
    while ((end = pending_.indexOf('\r')) >= 0) {
        const QByteArray command = pending_.left(end);
        pending_.remove(0, end + 1);
        commands_.append(command);
        handleCommand(command);
        // Called after handleCommand, so onCommand sees the state the command left.
        if (onCommand)
            onCommand(command);
    }
}

void PtySimulator::handleCommand(const QByteArray&) {}

} // namespace orvi
