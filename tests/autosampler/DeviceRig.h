/*
 * Gives the tests for models other than the 63.140 the same kind of rig as SamplerRig: a simulator
 * picked by model, a port map in a temporary folder that points the sampler's port at it, and a
 * single event log. Tests call forget() after their set-up and then read the log or filter it
 * through errors().
 */
#pragma once

#include "ASampler.h"
#include "Clock.h"
#include "OtherSamplerSimulators.h"
#include "PortMap.h"
#include "SamplerRig.h"
#include "ScriptedDialogs.h"

#include <QTemporaryDir>
#include <memory>

// The driver set to a model other than the 63.140 on a real pseudo-terminal against that
// model's simulator, with its events recorded and its message boxes answered by a script.
struct DeviceRig {
    using Event = SamplerRig::Event;

    QTemporaryDir dir;
    orvi::ScriptedDialogs dialogs;
    std::unique_ptr<orvi::SamplerDeviceSimulator> sim;
    TASampler sampler;
    std::vector<Event> events;

    // The time scale, port map and environment variable are set before the sampler gets its port
    // number, so that number maps to the simulator's device.
    explicit DeviceRig(TSamplerTypes type) : sim(simulatorFor(type)) {
        orvi::Clock::setTimeScale(SamplerRig::kTimeScale);
        const QString map = dir.filePath("comports.ini");
        orvi::PortMap::write(map, {{SamplerRig::kComNumber, sim->devicePath()}});
        qputenv("ORVI_COMPORTS", map.toLocal8Bit());
        sampler.SetSamplerType(type);
        sampler.SetComNumber(SamplerRig::kComNumber);
        // Both handlers append to one vector in call order; the last field records which handler
        // fired.
        sampler.OnSamplerAction = [this](QObject*, TSamplerActions a, bool s, int p) {
            events.push_back({a, s, p, false});
        };
        sampler.OnSamplerError = [this](QObject*, TSamplerActions a, bool s, int p) {
            events.push_back({a, s, p, true});
        };
    }

    // Cetac and 63.130 get their own simulators; every other type falls to the default.
    static std::unique_ptr<orvi::SamplerDeviceSimulator> simulatorFor(TSamplerTypes type) {
        switch (type) {
        case stCetac:
            return std::make_unique<orvi::CetacSimulator>();
        case st63130:
            return std::make_unique<orvi::RegisterSamplerSimulator>();
        default:
            return std::make_unique<orvi::SingleLetterSamplerSimulator>();
        }
    }

    // A reference dynamic_cast throws std::bad_cast if the simulator is of another type.
    template <typename Simulator> Simulator& device() { return dynamic_cast<Simulator&>(*sim); }

    void forget() {
        events.clear();
        sim->clearLog();
    }

    std::vector<Event> errors() const { return SamplerRig::errorsAmong(events); }

    // Counts only whole-command matches in the log.
    int count(const QByteArray& command) const { return int(sim->log().count(command)); }
};
