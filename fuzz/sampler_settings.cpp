// The autosampler's "_config.ini" as the main window reads it: plain lines split at "=".
#include "CustomUtils.h"
#include "FuzzInput.h"
#include "SamplerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        orvi::fuzz::writeFile(QStringLiteral("_config.ini"), QByteArrayView(data, qsizetype(size)));
    const QStringList lines = Utils().ReadLines(path);
    try {
        const orvi::autosampler::SamplerSettings s = orvi::autosampler::parseSamplerSettings(lines);
        // The driver builds a table of this many positions: it must stay small.
        if (s.totalPositions() < 0 || s.totalPositions() > 5 * orvi::autosampler::kMaxRackSize)
            __builtin_trap();
    } catch (const orvi::autosampler::SettingsError&) {
    }
    return 0;
}
