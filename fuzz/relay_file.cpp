// Relay files: every line of every phase parsed as an entry, its numbers converted as a phase
// would; a conversion may refuse, never fail otherwise.
#include "FuzzInput.h"
#include "RelayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvi::autosampler;
    const RelayLists lists = parseRelayFile(
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QStringList& phase : lists.lists) {
        for (const QString& line : phase) {
            const std::optional<RelayEntry> entry = parseRelayEntry(line);
            if (!entry)
                continue;
            (void)entry->logLine();
            try {
                const int state = entry->state();
                const int delay = entry->delaySeconds();
                if (state < 0 || state > 255 || delay < 0 || delay > 3599)
                    __builtin_trap(); // a value the phase would send or wait without checking
            } catch (const RelayConversionError&) {
            }
        }
    }
    return 0;
}
