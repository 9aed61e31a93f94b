/*
 * Drives a serial device through POSIX file descriptors behind the ComPort interface, with all
 * device state kept in the private Impl. openDevice resolves the COM number to a device, opens it
 * non-blocking, locks it, applies the line settings and then watches it. A socket notifier feeds
 * readAvailable, which appends to the input buffer that getChar, inBuffUsed and waitForAny
 * consume. On real ports a per-tick timer polls DSR and DCD; line changes and hang-ups both go
 * through lineChanged, which fires each armed modem-status trigger once. Timer triggers are
 * single-shot QTimers kept by handle in the same map, and closeDevice undoes all of this and drops
 * every trigger.
 */
#include "ComPort.h"

#include "Clock.h"
#include "PortMap.h"
#include "SerialTermios.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace orvi {

// Keeps the kind beside the message, so callers can branch on kind() while what() still carries
// the readable text.
ComPortError::ComPortError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

EBufferIsEmpty::EBufferIsEmpty() : ComPortError(Kind::BufferIsEmpty, "Buffer is empty") {}

namespace {

// COM numbers run from 1 to 256; openDevice rejects any others, and existingPorts scans exactly
// this range.
constexpr int kMaxComNumber = 256;
// Passed straight to poll() in writeAll, so it is real milliseconds and is not changed by the time
// scale.
constexpr int kWriteStallMs = 2000; // a write that cannot go on for this long is a fault

QString comName(int number) {
    return QString("COM%1").arg(number);
}

// Unix 98 pseudo-terminal slaves have the major numbers 136 to 143.
bool isPseudoTerminal(int fd) {
    // A descriptor that fstat cannot examine, or that is not a character device, counts as not a
    // pseudo-terminal.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

QString errorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A /dev/ttyS device node exists for every possible UART whether or not one is fitted; the
// kernel reports the UART type, 0 meaning no UART answered at that address.
bool isPhantomUart(const QString& device) {
    // Resolves links first, so a link to a ttyS node is judged by the node itself; a name outside
    // ttyS, or an unreadable type file, counts as a fitted device.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (!name.startsWith(QLatin1String("ttyS")))
        return false;
    QFile type("/sys/class/tty/" + name + "/type");
    if (!type.open(QIODevice::ReadOnly))
        return false;
    return type.readAll().trimmed() == "0";
}

// Timers and notifiers may be dropped from inside their own signal (a handler closes the port or
// removes its trigger), so they are deleted once control is back in the event loop.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
// A unique_ptr that hands its object to deleteLater() instead of deleting it on reset or
// destruction.
template <class T> using LaterPtr = std::unique_ptr<T, DeleteLater>;

} // namespace

// Holds the settings, which persist while the port is closed, and the state of one open device; fd
// is -1 whenever the port is closed.
struct ComPort::Impl {
    ComPort* q;
    int comNumber = 0;
    int baud = 9600;
    int dataBits = 8;
    int stopBits = 1;
    Parity parity = Parity::pNone;
    bool autoOpen = true;
    bool dtr = false;
    bool rts = false;

    int fd = -1;
    QString device;
    LaterPtr<QSocketNotifier> notifier;
    QTimer linePoll;            // real ports: DSR/DCD read every tick
    bool hasModemLines = false; // false on pseudo-terminals
    // Set once a read or status poll finds the device hung up or gone; writeAll and flushInBuffer
    // then leave the descriptor alone until the next open.
    bool farEndGone = false;
    bool dsr = false;
    bool dcd = false;
    // Set by lineChanged for whichever line moved on the last change, and cleared only by open and
    // close.
    bool deltaDsr = false;
    bool deltaDcd = false;
    // Bytes read but not yet consumed; the buffer grows until getChar, waitForAny or flushInBuffer
    // takes them.
    QByteArray input;

    // One entry serves either kind of trigger: modemStatus marks a status trigger; otherwise timer
    // holds the single-shot QTimer and ticks holds the last interval passed to the handler.
    struct Trigger {
        bool modemStatus = false;
        bool armed = false;
        int ticks = 0;
        LaterPtr<QTimer> timer;
        // Stopping before the deferred delete keeps an erased timer trigger from firing in the
        // meantime.
        ~Trigger() {
            if (timer)
                timer->stop();
        }
    };
    std::map<int, Trigger> triggers;
    // Handles are never reused while the object lives, even across close, so a stale handle finds
    // nothing.
    int nextHandle = 1;

    explicit Impl(ComPort* owner) : q(owner) {
        QObject::connect(&linePoll, &QTimer::timeout, q, [this] { pollModemLines(); });
    }

    void openDevice();
    void closeDevice();
    void applySettings();
    void applyControlLines();
    void readAvailable();
    void pollModemLines();
    void lineChanged(bool newDsr, bool newDcd);
    void markFarEndGone();
    void dropNotifier() {
        if (notifier)
            notifier->setEnabled(false);
        notifier.reset();
    }
    bool writeAll(const QByteArray& text);
};

// Only setOpen calls this, and only while closed. Each failure before fd is set closes the raw
// handle here; after fd is set, closeDevice does it.
void ComPort::Impl::openDevice() {
    const QString name = comName(comNumber);
    device = ComPort::devicePath(comNumber);
    // devicePath returns an empty path for numbers below 1, so this one check covers both the
    // range and an unresolvable number.
    if (comNumber < 1 || comNumber > kMaxComNumber || device.isEmpty())
        throw ComPortError(ComPortError::Kind::DoesNotExist, name + " does not exist");
    const QByteArray path = QFile::encodeName(device);
    // O_NONBLOCK lets readAvailable drain until EAGAIN and lets writeAll detect a full output
    // queue; O_NOCTTY keeps the port from becoming the controlling terminal.
    const int handle = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        // errno is saved before errorText and the QString work run, since they could change it.
        const int error = errno;
        const QString why = errorText();
        if (error == EBUSY)
            throw ComPortError(ComPortError::Kind::InUse,
                               QString("%1 (%2) is in use").arg(name, device));
        if (error == ENOENT || error == ENODEV || error == ENXIO || error == EIO)
            throw ComPortError(ComPortError::Kind::DoesNotExist,
                               QString("%1 (%2) does not exist").arg(name, device));
        if (error == EACCES || error == EPERM)
            throw ComPortError(
                ComPortError::Kind::PermissionDenied,
                QString("%1 (%2): permission denied\n%3").arg(name, device, permissionHint()));
        throw ComPortError(ComPortError::Kind::Io,
                           QString("%1 (%2) cannot be opened: %3").arg(name, device, why));
    }
    // Another process may hold the device; TIOCEXCL alone does not stop a privileged opener.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        throw ComPortError(ComPortError::Kind::InUse,
                           QString("%1 (%2) is in use").arg(name, device));
    }
    // A failing tcgetattr means the node is not a terminal at all, and that is reported as
    // DoesNotExist.
    termios tio{};
    if (::tcgetattr(handle, &tio) != 0) {
        ::close(handle);
        throw ComPortError(ComPortError::Kind::DoesNotExist,
                           QString("%1 (%2) is not a serial port").arg(name, device));
    }
    ::ioctl(handle, TIOCEXCL);
    // applySettings reads fd, so fd is set before it; if the line settings are refused,
    // closeDevice releases the lock and the descriptor, and the error passes on to the caller.
    fd = handle;
    try {
        applySettings();
    } catch (...) {
        closeDevice();
        throw;
    }
    ::tcflush(fd, TCIOFLUSH);
    input.clear();

    int status = 0;
    // A successful TIOCMGET marks a device with modem lines; pseudo-terminals fail it and take DSR
    // and DCD from their hang-up state instead.
    hasModemLines = ::ioctl(fd, TIOCMGET, &status) == 0;
    farEndGone = false;
    if (hasModemLines) {
        dsr = status & TIOCM_DSR;
        dcd = status & TIOCM_CAR;
        // Polled once per tick of 55 ms nominal, so at time scale 60 the interval falls to the 1
        // ms floor of scaledMs.
        linePoll.start(Clock::scaledMs(Clock::kTickMs));
    } else {
        // A pseudo-terminal whose master is already closed polls as hung up.
        pollfd p{fd, POLLIN, 0};
        // A zero time-out makes this a check of the current state, not a wait.
        const bool gone = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR));
        dsr = dcd = !gone;
        farEndGone = gone;
    }
    // Deltas restart at open, so the first change after opening is measured against the state just
    // read.
    deltaDsr = deltaDcd = false;
    // Reapplies the remembered DTR and RTS, which may have been set while the port was closed.
    applyControlLines();
    // A far end that is already gone gets no notifier, since a hung-up descriptor stays readable
    // and would fire without end.
    if (!farEndGone) {
        notifier.reset(new QSocketNotifier(fd, QSocketNotifier::Read));
        QObject::connect(notifier.get(), &QSocketNotifier::activated, q,
                         [this] { readAvailable(); });
    }
}

// Safe to call when already closed, as the destructor does; the settings and the DTR and RTS
// values survive for the next open.
void ComPort::Impl::closeDevice() {
    dropNotifier();
    linePoll.stop();
    triggers.clear(); // triggers belong to an open port
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    fd = -1;
    input.clear();
    dsr = dcd = deltaDsr = deltaDcd = false;
    farEndGone = false;
}

// Does nothing while closed, so the setters only store the value; openDevice calls it again with
// all the stored values.
void ComPort::Impl::applySettings() {
    if (fd < 0)
        return;
    termios tio{};
    ::tcgetattr(fd, &tio);
    if (!makeRawLine(tio, baud, dataBits, stopBits, parity))
        throw ComPortError(
            ComPortError::Kind::Io,
            QString("%1: unsupported baud rate %2").arg(comName(comNumber)).arg(baud));
    bool applied = ::tcsetattr(fd, TCSANOW, &tio) == 0;
    // Only EINVAL on a pseudo-terminal gets a second try; any other refusal, or a second refusal,
    // throws Io with the system's reason.
    if (!applied && errno == EINVAL && isPseudoTerminal(fd)) {
        // A pseudo-terminal always carries 8 data bits without parity and may refuse a request
        // for anything else; speed, stop bits and raw mode are what it keeps.
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR);
        tio.c_cflag |= CS8;
        applied = ::tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    if (!applied)
        throw ComPortError(
            ComPortError::Kind::Io,
            QString("%1: line settings refused: %2").arg(comName(comNumber), errorText()));
}

// Both lines are set from the remembered values each time, so setting one also reasserts the
// other.
void ComPort::Impl::applyControlLines() {
    if (fd < 0)
        return;
    // Pseudo-terminals have no modem lines and refuse these; the values are kept regardless.
    int bit = TIOCM_DTR;
    ::ioctl(fd, dtr ? TIOCMBIS : TIOCMBIC, &bit);
    bit = TIOCM_RTS;
    ::ioctl(fd, rts ? TIOCMBIS : TIOCMBIC, &bit);
}

// Drains the descriptor until EAGAIN, up to 4096 bytes per read, so one notification takes
// everything waiting. For example, 5000 waiting bytes arrive as reads of 4096 and 904 followed by
// EAGAIN, and the handlers see a single 5000-byte chunk.
void ComPort::Impl::readAvailable() {
    const qsizetype before = input.size();
    char buffer[4096];
    while (fd >= 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            input.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        markFarEndGone(); // 0 or an error: the far end has hung up or the device is gone
        break;
    }
    // onBytesArrived gets only the new bytes, while onTriggerAvail gets the whole buffered count:
    // with 10 bytes already waiting and 3 new, the chunk is 3 bytes and the count is 13.
    if (input.size() > before && q->onBytesArrived)
        q->onBytesArrived(input.mid(before));
    if (input.size() > before && q->onTriggerAvail)
        q->onTriggerAvail(int(input.size()));
}

// Reports the loss as both lines dropping, so modem-status triggers fire once; if both lines
// already read off, lineChanged sees no change and nothing fires.
void ComPort::Impl::markFarEndGone() {
    dropNotifier(); // a hung-up device stays readable; watching it would spin
    farEndGone = true;
    lineChanged(false, false);
}

void ComPort::Impl::pollModemLines() {
    int status = 0;
    if (fd < 0)
        return;
    if (::ioctl(fd, TIOCMGET, &status) != 0) {
        linePoll.stop(); // unplugged adapter
        markFarEndGone();
        return;
    }
    lineChanged(status & TIOCM_DSR, status & TIOCM_CAR);
}

// Does nothing unless at least one line differs, so repeated polls of the same status fire no
// triggers. Example: with DSR and DCD both on, a poll that reads DSR off sets deltaDsr true and
// deltaDcd false, and each armed status trigger is disarmed and reported once.
void ComPort::Impl::lineChanged(bool newDsr, bool newDcd) {
    if (newDsr == dsr && newDcd == dcd)
        return;
    deltaDsr = newDsr != dsr;
    deltaDcd = newDcd != dcd;
    dsr = newDsr;
    dcd = newDcd;
    // Collect first: a handler may add, re-arm or remove triggers.
    std::vector<int> fired;
    for (auto& [handle, trigger] : triggers) {
        if (trigger.modemStatus && trigger.armed) {
            trigger.armed = false;
            fired.push_back(handle);
        }
    }
    // The list is fixed before any call, so a handler that removes another collected trigger does
    // not stop that handle from being reported.
    for (int handle : fired) {
        if (q->onTriggerModemStatus)
            q->onTriggerModemStatus(handle);
    }
}

// Returns false without an error when the far end is gone or goes during the write, and the rest
// of the text is dropped. It throws Io only when the line stays unwritable for kWriteStallMs with
// no hang-up.
bool ComPort::Impl::writeAll(const QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        if (fd < 0 || farEndGone)
            return false;
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // Waits up to 2 s of real time for room in the output queue; if the descriptor is
            // ready with no hang-up, the write resumes at the first unsent byte.
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kWriteStallMs) > 0 && !(p.revents & (POLLHUP | POLLERR)))
                continue;
            if (p.revents & (POLLHUP | POLLERR)) {
                markFarEndGone();
                return false;
            }
            throw ComPortError(
                ComPortError::Kind::Io,
                QString("%1: the line accepts no more output").arg(comName(comNumber)));
        }
        // EIO and the like: the far end hung up or the adapter was pulled. What was written is
        // lost as on a dead line; the modem-status trigger tells the owner.
        markFarEndGone();
        return false;
    }
    return true;
}

// Impl keeps a back pointer to this object for the callbacks and as the context of its
// connections.
ComPort::ComPort(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

// Closing here stops the line poll and the triggers before Impl and its timers go away.
ComPort::~ComPort() {
    d->closeDevice();
}

int ComPort::comNumber() const {
    return d->comNumber;
}
// Only stored; an open port keeps its device until it is reopened.
void ComPort::setComNumber(int number) {
    d->comNumber = number;
}
int ComPort::baud() const {
    return d->baud;
}
// While the port is open the new value is applied at once, and a refusal throws ComPortError Io.
void ComPort::setBaud(int baud) {
    d->baud = baud;
    d->applySettings();
}
int ComPort::dataBits() const {
    return d->dataBits;
}
void ComPort::setDataBits(int bits) {
    d->dataBits = bits;
    d->applySettings();
}
int ComPort::stopBits() const {
    return d->stopBits;
}
void ComPort::setStopBits(int bits) {
    d->stopBits = bits;
    d->applySettings();
}
Parity ComPort::parity() const {
    return d->parity;
}
void ComPort::setParity(Parity parity) {
    d->parity = parity;
    d->applySettings();
}
bool ComPort::autoOpen() const {
    return d->autoOpen;
}
// Only putString consults this flag.
void ComPort::setAutoOpen(bool on) {
    d->autoOpen = on;
}

bool ComPort::isOpen() const {
    return d->fd >= 0;
}

// Opening an open port or closing a closed one does nothing, so calling open() twice never reopens
// the device or drops triggers.
void ComPort::setOpen(bool open) {
    if (open == isOpen())
        return;
    if (open)
        d->openDevice();
    else
        d->closeDevice();
}

bool ComPort::dtr() const {
    return d->dtr;
}
void ComPort::setDtr(bool on) {
    d->dtr = on;
    d->applyControlLines();
}
bool ComPort::rts() const {
    return d->rts;
}
void ComPort::setRts(bool on) {
    d->rts = on;
    d->applyControlLines();
}
bool ComPort::dsr() const {
    return d->dsr;
}
bool ComPort::dcd() const {
    return d->dcd;
}
bool ComPort::deltaDsr() const {
    return d->deltaDsr;
}
bool ComPort::deltaDcd() const {
    return d->deltaDcd;
}

// The kernel's input queue is flushed only on a live descriptor; the local buffer is cleared in
// every case, including on a closed port.
void ComPort::flushInBuffer() {
    if (d->fd >= 0 && !d->farEndGone)
        ::tcflush(d->fd, TCIFLUSH);
    d->input.clear();
}

// An automatic open can throw any of the errors openDevice raises.
void ComPort::putString(const QByteArray& text) {
    if (!isOpen()) {
        if (!d->autoOpen)
            throw ComPortError(ComPortError::Kind::Io, comName(d->comNumber) + " is not open");
        open();
    }
    d->writeAll(text);
}

// Characters are taken from the front, so they come out in arrival order.
char ComPort::getChar() {
    if (d->input.isEmpty())
        throw EBufferIsEmpty();
    const char c = d->input.at(0);
    d->input.remove(0, 1);
    return c;
}

int ComPort::inBuffUsed() const {
    return int(d->input.size());
}

// Splits on '^', so "OK^ERROR" gives two texts numbered 1 and 2; empty pieces are skipped during
// matching but still count in the numbering.
int ComPort::waitForAny(const QByteArray& alternatives, int ticks, bool ignoreCase) {
    if (!isOpen())
        return 0;
    QByteArrayList texts = alternatives.split('^');
    if (ignoreCase) {
        for (QByteArray& t : texts)
            t = t.toLower();
    }
    int found = 0;
    qsizetype consumed = 0;
    // The text that completes first wins; of two completing at the same character, the one
    // listed first.
    const auto match = [&] {
        // The whole buffer is lowercased on every check, so with ignoreCase both sides are
        // compared in lower case.
        const QByteArray seen = ignoreCase ? d->input.toLower() : d->input;
        qsizetype bestEnd = -1;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts[i].isEmpty())
                continue;
            // Only the first occurrence of each text is used. Example: with buffer "xxERRORxOK"
            // and texts OK and ERROR, OK ends at 10 and ERROR at 7, so text 2 wins and the 7
            // characters through ERROR are removed, leaving "xOK".
            const qsizetype at = seen.indexOf(texts[i]);
            if (at < 0)
                continue;
            const qsizetype end = at + texts[i].size();
            if (bestEnd < 0 || end < bestEnd) {
                bestEnd = end;
                found = int(i) + 1;
            }
        }
        consumed = bestEnd;
        return bestEnd >= 0;
    };
    // Matched again after the loop: a handler's own wait inside this one may have taken the
    // characters since the match was seen.
    if (waitUntil(match, ticks * Clock::kTickMs) && match()) {
        d->input.remove(0, consumed);
        return found;
    }
    // What arrived during a fruitless wait was read by it.
    d->input.clear();
    return 0;
}

// The map entry is created in place; a status trigger has no timer.
int ComPort::addModemStatusTrigger() {
    const int handle = d->nextHandle++;
    Impl::Trigger& t = d->triggers[handle];
    t.modemStatus = true;
    t.armed = true;
    return handle;
}

// Unknown handles and timer handles are ignored.
void ComPort::setModemStatusTrigger(int handle) {
    const auto it = d->triggers.find(handle);
    if (it != d->triggers.end() && it->second.modemStatus)
        it->second.armed = true;
}

int ComPort::addTimerTrigger() {
    const int handle = d->nextHandle++;
    Impl::Trigger& t = d->triggers[handle];
    // Released through deleteLater, because removeTrigger may run inside this timer's own timeout
    // handler.
    t.timer.reset(new QTimer);
    t.timer->setSingleShot(true);
    t.timer->setTimerType(Qt::PreciseTimer);
    // The handle is looked up again because the trigger may have been removed, or the port closed,
    // while the timeout was queued.
    QObject::connect(t.timer.get(), &QTimer::timeout, this, [this, handle] {
        const auto it = d->triggers.find(handle);
        if (it == d->triggers.end())
            return;
        // Disarmed before the callback, so the handler can re-arm it with setTimerTrigger.
        it->second.armed = false;
        if (onTriggerTimer)
            onTriggerTimer(handle, it->second.ticks);
    });
    return handle;
}

// Restarting an active timer replaces its interval, and activate false stops the timer and disarms
// it. For example, 18 ticks at scale 1 start a 990 ms timer.
void ComPort::setTimerTrigger(int handle, int ticks, bool activate) {
    const auto it = d->triggers.find(handle);
    if (it == d->triggers.end() || it->second.modemStatus)
        return;
    Impl::Trigger& t = it->second;
    t.ticks = ticks;
    t.armed = activate;
    if (activate)
        t.timer->start(Clock::scaledMs(double(ticks) * Clock::kTickMs));
    else
        t.timer->stop();
}

// Erasing runs Trigger's destructor, which stops the timer before its deferred delete; an unknown
// handle does nothing.
void ComPort::removeTrigger(int handle) {
    d->triggers.erase(handle);
}

QString ComPort::permissionHint() {
    return QStringLiteral("Add yourself to the group dialout (sudo adduser $USER dialout), then "
                          "log out and in again.");
}

// Reads the map file on every call, so edits take effect at the next open. Unmapped numbers follow
// the ttyS rule: COM1 is /dev/ttyS0 and COM5 is /dev/ttyS4, while numbers below 1 give an empty
// path.
QString ComPort::devicePath(int comNumber) {
    const QMap<int, QString> map = PortMap::read(PortMap::filePath());
    const auto it = map.constFind(comNumber);
    if (it != map.cend())
        return *it;
    return comNumber >= 1 ? QString("/dev/ttyS%1").arg(comNumber - 1) : QString();
}

QList<int> ComPort::existingPorts() {
    // Reads the map once for the whole scan; a mapped device replaces the ttyS default for its
    // number, and a ttyS node with no UART behind it is left out.
    const QMap<int, QString> map = PortMap::read(PortMap::filePath());
    QList<int> ports;
    for (int n = 1; n <= kMaxComNumber; ++n) {
        const QString device = map.value(n, QString("/dev/ttyS%1").arg(n - 1));
        if (QFileInfo::exists(device) && !isPhantomUart(device))
            ports.append(n);
    }
    return ports;
}

// Goes through the same path as a polled change, so the deltas and armed status triggers behave as
// they would for a real line change.
void ComPort::injectLineState(bool dsr, bool dcd) {
    d->lineChanged(dsr, dcd);
}

} // namespace orvi
