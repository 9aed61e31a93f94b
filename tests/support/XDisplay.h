#pragma once

#include "Clock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

// A private X display (Xvfb) for programs that are driven by key presses, as a user would.
class XDisplay {
public:
    // Servers that take the lowest free number race each other when several start at once
    // (tests run in parallel, other sessions on the machine) and can hand out a display whose
    // socket another server has taken over; a number derived from this process avoids that.
    XDisplay() {
        const int base = 300 + int(QCoreApplication::applicationPid() % 300) * 2;
        for (int n = base; n < base + 40 && name_.isEmpty(); ++n)
            start(n);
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
    // Starts a server on display n; a display in use ends the server at once.
    void start(int n) {
        // -noreset: by default the server resets when its last client leaves, and refuses
        // connections meanwhile; a program started just after an xdotool call (or after the
        // previous program quit) could then not connect.
        server_.start("Xvfb", {":" + QString::number(n), "-displayfd", "1", "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp", "-noreset"});
        if (!server_.waitForStarted())
            return;
        orvi::waitUntil(
            [&] { return server_.canReadLine() || server_.state() != QProcess::Running; },
            120000); // nominal; only keeps a broken server from hanging the run
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty() || server_.state() != QProcess::Running) {
            server_.waitForFinished();
            return;
        }
        name_ = ":" + QString::fromLatin1(number);
        // The number comes before the server takes clients every time; a program started
        // too early could not connect, so a client is let in first.
        QTimer wake;
        wake.start(20);
        orvi::waitUntil([&] { return !xdotool({"getdisplaygeometry"}).isEmpty(); }, 120000);
    }

    QProcess server_;
    QString name_;
};
