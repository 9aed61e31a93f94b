#pragma once

#include "RelayFile.h"

#include <functional>

// Loads relay files and performs their phases on the owner's autosampler. The owner supplies
// the log, the relay write and its flags; delays keep the event loop running, so messages and
// user commands are handled meanwhile.
class TRelayRunner {
public:
    // folder: the program's "Relay Setting" folder, ending with "/".
    explicit TRelayRunner(const QString& folder = {}) : folder_(folder) {}

    std::function<void(const QString&)> Log;
    std::function<void(char relay, int state)> WriteRelay;
    std::function<bool()> SamplerReady;  // phases other than abort run only then
    std::function<bool()> SamplerFailed; // no relay is switched after a reported error
    std::function<bool()> StopRequested; // ends a phase before its next write or delay

    void setFolder(const QString& folder) { folder_ = folder; }

    // Reads the named file of the folder into the phase lists, unless it is the one loaded
    // last. A missing file leaves every phase empty.
    void LoadRelayFile(const QString& Name);
    // Any phase but abort. A Stop ends a running delay at once.
    // Throws RelayConversionError on a state or delay that cannot be used; the phase ends there.
    void RunPhase(orvi::autosampler::RelayPhase phase);
    // Waits 2 seconds, then performs every entry, whatever the flags say.
    void RunAbortPhase();

    const QString& loadedName() const { return loaded_; }
    const orvi::autosampler::RelayLists& lists() const { return lists_; }

private:
    bool stopped() const { return StopRequested && StopRequested(); }
    // Flags obeyed: a stop ends the list before its next write or delay, and during a delay;
    // after a reported error relays are no longer switched.
    void runEntries(const QStringList& entries, bool obeyFlags);

    QString folder_;
    QString loaded_;
    orvi::autosampler::RelayLists lists_;
};
