#pragma once

#include "ASampler.h"
#include "AutosamplerSimulator.h"
#include "Clock.h"
#include "PortMap.h"
#include "ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The driver on a real pseudo-terminal against the 63.140 simulator, with every event it raises
// recorded and its message boxes answered by a script.
struct SamplerRig {
    static constexpr int kComNumber = 3;
    // A move across the tray (~4 s) then takes 0.2 s and a 198-tick time-out 0.54 s.
    static constexpr double kTimeScale = 20.0;

    struct Event {
        TSamplerActions action;
        bool success;
        int position;
        bool error; // raised through OnSamplerError
        bool operator==(const Event&) const = default;
    };

    QTemporaryDir dir;
    orvi::ScriptedDialogs dialogs;
    std::unique_ptr<orvi::AutosamplerSimulator> sim =
        std::make_unique<orvi::AutosamplerSimulator>();
    TASampler sampler;
    std::vector<Event> events;

    SamplerRig() {
        orvi::Clock::setTimeScale(kTimeScale);
        const QString map = dir.filePath("comports.ini");
        orvi::PortMap::write(map, {{kComNumber, sim->devicePath()}});
        qputenv("ORVI_COMPORTS", map.toLocal8Bit());
        sampler.SetSamplerType(st63140);
        sampler.SetComNumber(kComNumber);
        sampler.OnSamplerAction = [this](QObject*, TSamplerActions a, bool s, int p) {
            events.push_back({a, s, p, false});
        };
        sampler.OnSamplerError = [this](QObject*, TSamplerActions a, bool s, int p) {
            events.push_back({a, s, p, true});
        };
    }

    // Racks 6 and 21 addressed as rack and tube, homed once so that the table exists; the log
    // and the events start empty afterwards.
    void homeWithRacks() {
        sampler.UseRacks = true;
        sampler.RackSize0 = 6;
        sampler.RackSize1 = 21;
        sampler.GoHome();
        ASSERT_EQ(sampler.Positions.size(), 28);
        forget();
    }

    void forget() {
        events.clear();
        sim->clearLog();
    }

    std::vector<Event> errors() const { return errorsAmong(events); }

    // The events raised through OnSamplerError.
    static std::vector<Event> errorsAmong(const std::vector<Event>& events) {
        std::vector<Event> found;
        for (const Event& e : events) {
            if (e.error)
                found.push_back(e);
        }
        return found;
    }
};
