#pragma once

#include "Clock.h"
#include "ControllerSimulator.h"
#include "PortMap.h"
#include "TCal3300.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The controller component on COM9, a pseudo-terminal with the controller simulator on its
// far end. At time scale 40 a one-second poll takes 25 ms and a whole locked write of a set
// point (about eight nominal seconds) a fifth of a second.
struct ControllerRig : ::testing::Test {
    static constexpr int kComNumber = 9;
    static constexpr double kTimeScale = 40.0;

    QTemporaryDir dir;
    std::unique_ptr<orvi::ControllerSimulator> sim = std::make_unique<orvi::ControllerSimulator>();
    std::unique_ptr<TCal3300> cal;
    QStringList events;
    QList<TErrors> errors;

    ControllerRig() {
        orvi::Clock::setTimeScale(kTimeScale);
        const QString map = dir.filePath("comports.ini");
        orvi::PortMap::write(map, {{kComNumber, sim->devicePath()}});
        qputenv("ORVI_COMPORTS", map.toLocal8Bit());
        cal = std::make_unique<TCal3300>();
        cal->SetComNumber(kComNumber);
        cal->OnStartSoakTime = [this](QObject*) { events << "StartSoakTime"; };
        cal->OnEndSoakTime = [this](QObject*) { events << "EndSoakTime"; };
        cal->OnTemperatureDown = [this](QObject*) { events << "TemperatureDown"; };
        cal->OnEndAnalysis = [this](QObject*) { events << "EndAnalysis"; };
        cal->OnReady = [this](QObject*) { events << "Ready"; };
        cal->OnError = [this](QObject*, TErrors e) { errors << e; };
    }
    ~ControllerRig() override { cal.reset(); }

    bool waitForEvent(const QString& name) {
        return orvi::waitUntil([&] { return events.contains(name); }, 3600000);
    }
    bool waitForError(TErrors e) {
        return orvi::waitUntil([&] { return errors.contains(e); }, 3600000);
    }
    // Values written to one register, in order.
    QList<int> written(int reg) const {
        QList<int> values;
        for (const auto& [r, v] : sim->writes())
            if (r == reg)
                values << v;
        return values;
    }
    // Registers written, in order.
    QList<int> writtenRegisters() const {
        QList<int> regs;
        for (const auto& w : sim->writes())
            regs << w.first;
        return regs;
    }
    QString led() const;
};
