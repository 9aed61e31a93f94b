#pragma once

#include "CopyData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <memory>

// One end of a message chain, run by the test process and by the partner program alike.
// A message carries a number n as text: n >= 0 logs "<name> enter n", sends n - 1 back to the
// peer while n > 0, then logs "<name> leave n". -1 makes the program quit after the handler,
// -2 kills it in the middle of handling, as a crash would.
// All ends append to one log file; because every send waits for its handler, the lines of both
// processes fall in the order the chain ran.
class ChainNode {
public:
    ChainNode(const QString& name, const QString& peerClass, const QString& peerTitle,
              const QString& logPath)
        : name_(name), peerClass_(peerClass), peerTitle_(peerTitle), logPath_(logPath) {}

    void attach(const QString& className) {
        copyData_ = std::make_unique<orvi::CopyData>(
            className, name_, [this](quint32, const QByteArray& bytes) { handle(bytes); });
    }
    orvi::CopyData& copyData() { return *copyData_; }

    bool sendToPeer(int n) {
        return copyData_->send(peerClass_, peerTitle_, 0, QByteArray::number(n));
    }

private:
    void handle(const QByteArray& bytes) {
        const int n = bytes.toInt();
        if (n == -1) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        if (n == -2) {
            log("crash");
            std::raise(SIGKILL);
        }
        log(QStringLiteral("enter %1").arg(n));
        if (n > 0 && !sendToPeer(n - 1))
            log("peer lost");
        log(QStringLiteral("leave %1").arg(n));
    }

    void log(const QString& what) {
        QFile file(logPath_);
        if (file.open(QIODevice::Append))
            file.write((name_ + ' ' + what + '\n').toUtf8());
    }

    QString name_, peerClass_, peerTitle_, logPath_;
    std::unique_ptr<orvi::CopyData> copyData_;
};
