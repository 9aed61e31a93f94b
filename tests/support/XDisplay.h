#pragma once

#include "Clock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A private X display (Xvfb) for programs that are driven by key presses, as a user would.
class XDisplay {
public:
    XDisplay() {
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted())
            return;
        orvi::waitUntil(
            [&] { return server_.canReadLine() || server_.state() != QProcess::Running; },
            120000); // nominal; only keeps a broken server from hanging the run
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty())
            name_ = ":" + QString::fromLatin1(number);
    }
    ~XDisplay() {
        server_.terminate(); // lets the server remove its lock and socket
        if (!server_.waitForFinished())
            server_.kill();
        server_.waitForFinished();
    }
    // Empty when no X server could be started.
    QString name() const { return name_; }

    // Runs xdotool against this display to its end; its output.
    QString xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        // Blocking: called from conditions that event loops evaluate, which must not nest.
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The windows of a title that are on the screen.
    int visible(const QString& title) const {
        return int(xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"})
                       .split('\n', Qt::SkipEmptyParts)
                       .size());
    }
    void keys(const QStringList& keys) const {
        xdotool(QStringList{"key", "--delay", "150"} + keys);
    }

private:
    QProcess server_;
    QString name_;
};
