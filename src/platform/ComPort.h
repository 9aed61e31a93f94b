#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace orvi {

enum class Parity { pNone, pOdd, pEven, pMark, pSpace };

class ComPortError : public std::runtime_error {
public:
    enum class Kind { DoesNotExist, InUse, PermissionDenied, BufferIsEmpty, Io };
    ComPortError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Raised by getChar() when no character is waiting.
class EBufferIsEmpty : public ComPortError {
public:
    EBufferIsEmpty();
};

// A serial line addressed by COM number. Numbers resolve to devices through the port map file
// ([Ports] COM5=/dev/ttyUSB0) named by ORVI_COMPORTS, else $XDG_CONFIG_HOME/orvi/comports.ini;
// an unmapped number n is /dev/ttyS<n-1>. Works on real ports and on pseudo-terminals, where
// DSR and DCD read on while the far end is connected and off once it has hung up.
class ComPort : public QObject {
    Q_OBJECT
public:
    explicit ComPort(QObject* parent = nullptr);
    ~ComPort() override;

    // Line settings; applied at once when the port is open. A new COM number takes effect on
    // the next open.
    int comNumber() const;
    void setComNumber(int number);
    int baud() const;
    void setBaud(int baud);
    int dataBits() const;
    void setDataBits(int bits);
    int stopBits() const;
    void setStopBits(int bits);
    Parity parity() const;
    void setParity(Parity parity);
    bool autoOpen() const;
    void setAutoOpen(bool on);

    bool isOpen() const;
    // Opening throws ComPortError: DoesNotExist, InUse, PermissionDenied (a device the user may
    // not open), or Io for other faults (a baud rate the system has no code for). Closing never
    // throws and drops the triggers.
    void setOpen(bool open);
    void open() { setOpen(true); }
    void close() { setOpen(false); }

    // Modem control lines; tolerated (remembered only) where the device has none.
    bool dtr() const;
    void setDtr(bool on);
    bool rts() const;
    void setRts(bool on);
    // Modem status lines and whether they changed since the modem-status trigger last fired.
    bool dsr() const;
    bool dcd() const;
    bool deltaDsr() const;
    bool deltaDcd() const;

    void flushInBuffer();
    // Opens the port first when closed and AutoOpen is on, else throws. Text sent after the far
    // end has gone is lost without an error, as on a dead line; the modem-status trigger tells.
    void putString(const QByteArray& text);
    // Reads one waiting character; throws EBufferIsEmpty when none waits.
    char getChar();
    int inBuffUsed() const;

    // Waits for the first of the '^'-separated texts while the event loop runs. Characters
    // are consumed up to the end of the match; the rest stay waiting. Returns the 1-based
    // number of the text that arrived, or 0 after the time-out (or when the application quits,
    // or at once when the port is closed); what arrived during a fruitless wait is consumed.
    int waitForAny(const QByteArray& alternatives, int ticks, bool ignoreCase = false);

    // Triggers. Each fires once and must be re-armed.
    int addModemStatusTrigger();            // armed at once for DSR or DCD changes
    void setModemStatusTrigger(int handle); // re-arm
    int addTimerTrigger();
    void setTimerTrigger(int handle, int ticks, bool activate);
    void removeTrigger(int handle);

    // Event handlers, called on the GUI thread.
    std::function<void(int count)> onTriggerAvail;
    std::function<void(int handle)> onTriggerModemStatus;
    std::function<void(int handle, int ticks)> onTriggerTimer;
    // Each chunk as it arrives, before any wait takes it; for owners that keep a copy.
    std::function<void(const QByteArray& bytes)> onBytesArrived;

    // The device a COM number names, and every number 1..256 whose device exists.
    static QString devicePath(int comNumber);
    // What to do about a serial device the user may not open: on Debian serial devices belong
    // to the group dialout.
    static QString permissionHint();
    static QList<int> existingPorts();

    // Line change injected by tests for drops a pseudo-terminal cannot produce (a hang-up
    // there is final).
    void injectLineState(bool dsr, bool dcd);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orvi
