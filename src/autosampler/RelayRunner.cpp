/*
 * Loads a relay file into per-phase entry lists and plays one phase through the owner's callbacks.
 * LoadRelayFile fills lists_. RunPhase and RunAbortPhase each pick a list and hand a copy of it to
 * runEntries, which parses, logs, writes and waits for each line in turn. An unset callback is
 * skipped, or counts as false.
 */
#include "RelayRunner.h"

#include "Clock.h"
#include "Text.h"

#include <QFile>

using orvi::autosampler::RelayPhase;

void TRelayRunner::LoadRelayFile(const QString& Name) {
    // The name alone decides: the same name again does not reread the file, even if it changed on
    // disk.
    if (Name == loaded_)
        return;
    lists_ = {};
    // loaded_ is set before the open, so a missing file stays recorded as loaded and the next load
    // of the same name returns early with empty lists.
    loaded_ = Name;
    if (Log) {
        Log(QString(15, QLatin1Char(' ')));
        Log(QStringLiteral("Relay file Load"));
        Log(QStringLiteral("---------------"));
    }
    QFile file(folder_ + Name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    lists_ = orvi::autosampler::parseRelayFile(orvi::fromCp1252(file.readAll()));
}

void TRelayRunner::RunPhase(RelayPhase phase) {
    if (Log)
        Log(orvi::autosampler::relayListName(phase));
    // An unset SamplerReady counts as not ready, so no phase runs.
    if (!(SamplerReady && SamplerReady()) || lists_[phase].isEmpty() || stopped())
        return;
    // A copy: a message handled during a delay may load another file.
    runEntries(QStringList(lists_[phase]), true);
}

void TRelayRunner::RunAbortPhase() {
    if (Log)
        Log(orvi::autosampler::relayListName(RelayPhase::Abort));
    orvi::pauseMs(2000);
    runEntries(QStringList(lists_[RelayPhase::Abort]), false);
}

void TRelayRunner::runEntries(const QStringList& entries, bool obeyFlags) {
    // With obeyFlags false, stop is always false, so the abort list always runs to its end.
    const auto stop = [this, obeyFlags] { return obeyFlags && stopped(); };
    for (const QString& line : entries) {
        if (stop())
            return;
        const auto entry = orvi::autosampler::parseRelayEntry(line);
        if (!entry)
            continue;
        if (Log)
            Log(entry->logLine());
        const int state = entry->state();
        const int delay = entry->delaySeconds();
        if (stop())
            return;
        const bool failed = obeyFlags && SamplerFailed && SamplerFailed();
        // An entry for relay 'z' switches nothing, but its delay still runs.
        if (entry->relay != 'z' && !failed && WriteRelay)
            WriteRelay(entry->relay, state);
        if (stop())
            return;
        // Seconds become milliseconds for the wait: a delay of 3 waits up to 3000 ms, with stop
        // passed as the condition.
        if (delay > 0)
            orvi::waitUntil(stop, delay * 1000);
    }
}
