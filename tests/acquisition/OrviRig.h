#pragma once

#include "AuralisInstCtrlPanTwo.h"
#include "Clock.h"
#include "DetectorSimulator.h"
#include "ModalScript.h"
#include "PortMap.h"
#include "ScriptedDialogs.h"
#include "TMainForm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The acquisition program's main window in a workspace folder of its own, with the detector
// simulator on a pseudo-terminal as COM7 and COM1 mapped to a device that does not exist.
struct OrviRig : ::testing::Test {
    static constexpr int kComNumber = 7;
    // A 54-tick wait takes about 0.15 s, the one-second initialisation delay 50 ms.
    static constexpr double kTimeScale = 20.0;
    // Reported at start-up while the workspace has no method library yet.
    static inline const QString kMethodsMissing =
        ".lib-file does not exist, there are currently no methods saved";

    QTemporaryDir dir;
    std::unique_ptr<orvi::DetectorSimulator> sim = std::make_unique<orvi::DetectorSimulator>();
    orvi::ScriptedDialogs dialogs;
    ModalScript modals;
    std::unique_ptr<TMainForm> form;

    OrviRig() {
        orvi::Clock::setTimeScale(kTimeScale);
        sim->setReadingsPerSecond(0);
        QDir(dir.path()).mkpath("Methods");
        QDir(dir.path()).mkpath("Graphs");
        const QString map = dir.filePath("comports.ini");
        orvi::PortMap::write(
            map, {{kComNumber, sim->devicePath()}, {1, dir.filePath("no-such-device")}});
        qputenv("ORVI_COMPORTS", map.toLocal8Bit());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void writeFile(const QString& name, const QByteArray& text) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // "chrom.ini" naming the simulator's port; auto apply off so that the panel sends nothing
    // by itself and every command on the line comes from the operation under test. Eight data
    // bits: a pseudo-terminal keeps eight whatever is asked, and refuses seven once it has
    // been set up, so the line could not be reopened with seven.
    void writeSimulatorSettings(const QByteArray& communicationLines = {}) const {
        writeFile("chrom.ini", "[Instrument Communication Settings]\r\nComPort=COM7\r\n"
                               "DataBits=8\r\n" +
                                   communicationLines +
                                   "[Application Settings]\r\nApplySettingsDirect=0\r\n");
    }

    // Waits until everything the program has written to the detector so far is in the
    // simulator's log: a marker written behind it on the same line comes through last.
    void lineThrough() {
        const qsizetype markers = sim->commands().count(kMarker) + 1;
        form->AuralisInstNonVis1.Port().putString(kMarker + "\r");
        ASSERT_TRUE(
            orvi::waitUntil([&] { return sim->commands().count(kMarker) == markers; }, 200000));
    }
    static inline const QByteArray kMarker = "#MARK";

    void start() {
        form = std::make_unique<TMainForm>(nullptr, dir.path());
        form->show();
    }

    // Starts against the simulator and waits until the initialisation timer's handler, with
    // its apply and method load, has run.
    void startInitialised(orvi::DetectorSimulator::Model model) {
        sim->setModel(model);
        start();
        ASSERT_TRUE(orvi::waitUntil(
            [this] {
                return !form->InitializeInstrumentTimer.isActive() && form->isEnabled() &&
                       form->request.code != 11;
            },
            600000));
        quietPanel();
    }

    // The panel's poll asks for the status every few seconds; tests of what an operation
    // sends stop it once the operation has returned.
    void quietPanel() { form->panel().TimerControl->stop(); }

    // The commands the simulator received, without the poll's queries.
    QStringList commands() const {
        QStringList out;
        for (const QByteArray& c : sim->commands())
            out << QString::fromLatin1(c);
        return out;
    }
    // Waits until the last command received is `last`.
    bool waitForCommand(const QString& last) {
        return orvi::waitUntil(
            [&] { return !sim->commands().isEmpty() && sim->commands().back() == last.toLatin1(); },
            200000);
    }
};
