#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvi {

// An instrument on the master side of a pseudo-terminal. The program under test opens the slave
// device (devicePath()) as if it were a serial port. Line-oriented instruments override
// handleCommand(), which receives each command without its carriage return; binary protocols
// override handleBytes() and take the raw bytes as they arrive.
//
// The simulator keeps a descriptor of its own on the slave side, so the master does not see a
// hang-up while the program has the port closed; hangUp() closes both, and the program then
// sees the far end gone (read error, hang-up).
class PtySimulator : public QObject {
    Q_OBJECT
public:
    // Line settings the program applied to the slave side, read back through the master.
    struct LineSettings {
        int baud = 0;
        int dataBits = 0;
        int stopBits = 0;
        char parity = 'N'; // N, O, E, M or S
        bool raw = false;  // no echo, no line editing, no character translation
    };

    // Creates the pseudo-terminal pair at once; throws std::runtime_error when the system
    // refuses.
    explicit PtySimulator(QObject* parent = nullptr);
    ~PtySimulator() override;

    QString devicePath() const { return devicePath_; }
    bool isConnected() const { return masterFd_ >= 0; }
    LineSettings lineSettings() const;

    // Bytes to the program. Ignored after hangUp().
    void send(const QByteArray& bytes);
    // Closes the master side: the program sees the far end hang up. Final.
    void hangUp();

    // Every command received so far, without its carriage return, oldest first.
    const QByteArrayList& commands() const { return commands_; }
    // Every byte received so far.
    const QByteArray& received() const { return received_; }
    void clearLog();

    // Called after each command has been logged and handled; for tests and the launcher.
    std::function<void(const QByteArray& command)> onCommand;

protected:
    // Default: split at carriage return, log each command and pass it to handleCommand().
    // Line feeds are kept as part of the command text.
    virtual void handleBytes(const QByteArray& bytes);
    virtual void handleCommand(const QByteArray& command);

private:
    void readMaster();

    int masterFd_ = -1;
    int slaveKeepFd_ = -1;
    QString devicePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    QByteArray received_;
    QByteArrayList commands_;
};

} // namespace orvi
