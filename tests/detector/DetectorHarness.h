#pragma once

#include "AuralisInstNonVisTwo.h"
#include "Clock.h"
#include "DetectorSimulator.h"
#include "PortMap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A detector component wired to the detector simulator over a real pseudo-terminal, with every
// event it raises recorded. The simulator's stream is off unless a test turns it on, so that
// only acknowledgements and the bytes a test sends cross the line.
struct DetectorHarness {
    static constexpr int kComNumber = 7;
    // Fast enough that a 54-tick time-out takes about 0.15 s.
    static constexpr double kTimeScale = 20.0;

    struct Action {
        TADActions action;
        bool success;
        bool operator==(const Action&) const = default;
    };
    struct Signal {
        QString reply;
        float signal;
    };

    QTemporaryDir dir;
    std::unique_ptr<orvi::DetectorSimulator> sim = std::make_unique<orvi::DetectorSimulator>();
    TAuralisInstNonVisTwo detector;
    std::vector<Action> actions; // OnADAction and OnADError in order
    std::vector<Signal> signalsReady;
    std::vector<Signal> checks;

    DetectorHarness() {
        orvi::Clock::setTimeScale(kTimeScale);
        sim->setReadingsPerSecond(0);
        const QString map = dir.filePath("comports.ini");
        orvi::PortMap::write(map, {{kComNumber, sim->devicePath()}});
        qputenv("ORVI_COMPORTS", map.toLocal8Bit());
        detector.SetPortNumber(kComNumber);
        detector.OnADAction = [this](QObject*, TADActions a, bool s) { actions.push_back({a, s}); };
        detector.OnADError = [this](QObject*, TADActions a, bool s) { actions.push_back({a, s}); };
        detector.OnSignalReady = [this](QObject*, float v, const QString& r) {
            signalsReady.push_back({r, v});
        };
        detector.OnCheckOperation = [this](QObject*, float v, const QString& r) {
            checks.push_back({r, v});
        };
    }

    // Opens the line the way the owner does: a reset that the simulator acknowledges.
    void connect() {
        ASSERT_TRUE(detector.ResetInstrument());
        actions.clear();
        sim->clearLog();
    }

    // Runs the event loop until the condition holds; false if it never did.
    static bool waitFor(const std::function<bool()>& done, int nominalMs = 200000) {
        return orvi::waitUntil(done, nominalMs);
    }

    // Everything the component has written so far, as the simulator received it: a marker
    // written behind it on the same line comes through last, so nothing written earlier is
    // still on its way. The line must be open.
    QByteArray lineReceived() {
        const qsizetype markers = sim->received().count(kMarker) + 1;
        detector.Port().putString(kMarker);
        if (!waitFor([&] { return sim->received().count(kMarker) == markers; }))
            return "(marker lost)";
        return QByteArray(sim->received()).replace(kMarker, "");
    }
    static inline const QByteArray kMarker = "#MARK\r";

    // Sends bytes from the detector (ending at a separator) and returns once the component has
    // taken them: a marker reply sent behind them has come through, and is then forgotten.
    bool fromDetector(const QByteArray& bytes) {
        sim->send(bytes + "ZZZ\r");
        const bool through =
            waitFor([&] { return !signalsReady.empty() && signalsReady.back().reply == "ZZZ"; });
        if (through)
            signalsReady.pop_back();
        return through;
    }
};
