/*
 * Keeps the simulator entries in one vector sorted by name. add places each entry by binary search
 * and replaces any entry of the same name, while entries and find read that same vector.
 */
#include "SimulatorRegistry.h"

#include "PtySimulator.h"

#include <algorithm>

namespace orvi {

namespace {

std::vector<SimulatorEntry>& table() {
    // A function-local static is built on first call, so adds made from other files' static
    // initialisers never meet an unconstructed vector.
    static std::vector<SimulatorEntry> entries;
    return entries;
}

} // namespace

bool SimulatorRegistry::add(SimulatorEntry entry) {
    auto& entries = table();
    const auto at = std::lower_bound(
        entries.begin(), entries.end(), entry.name,
        [](const SimulatorEntry& e, const QString& name) { return e.name < name; });
    if (at != entries.end() && at->name == entry.name)
        *at = std::move(entry);
    else
        entries.insert(at, std::move(entry));
    return true;
}

const std::vector<SimulatorEntry>& SimulatorRegistry::entries() {
    return table();
}

const SimulatorEntry* SimulatorRegistry::find(const QString& name) {
    for (const SimulatorEntry& e : table()) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

} // namespace orvi
