#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace orvi {

class PtySimulator;

// Options given to a simulator on the launcher's command line (--option NAME:KEY=VALUE).
using SimulatorOptions = QMap<QString, QString>;

struct SimulatorEntry {
    QString name;         // as given to the launcher: --port NAME=COMn
    int defaultComNumber; // where the programs' default settings look for the instrument
    std::function<std::unique_ptr<PtySimulator>(const SimulatorOptions&)> create;
};

// Simulators register themselves from their own source file:
//   static const bool registered = orvi::SimulatorRegistry::add({"detector", 1, factory});
// The launcher links the simulator library whole, so every registration runs.
class SimulatorRegistry {
public:
    static bool add(SimulatorEntry entry);
    static const std::vector<SimulatorEntry>& entries(); // in order of name
    static const SimulatorEntry* find(const QString& name);
};

} // namespace orvi
