/*
 * Gives each autosampler model its serial line settings, its starting probe depth and whether it
 * can share a line.
 */
#include "SamplerTypes.h"

#include <QString>

namespace orvi::autosampler {

LineSettings lineSettingsOf(TSamplerTypes type) {
    // The two line-sharing models use 2400 baud, 7 data bits and 2 stop bits; every other model
    // uses 9600, 8 and 1.
    if (canShareLine(type))
        return {2400, 7, 2};
    return {9600, 8, 1};
}

std::optional<QString> defaultProbeDepth(TSamplerTypes type) {
    switch (type) {
    case st63140:
        return QStringLiteral("160");
    case stCetac:
        return QStringLiteral("140");
    default:
        return std::nullopt;
    }
}

bool canShareLine(TSamplerTypes type) {
    return type == st63110 || type == st63120;
}

} // namespace orvi::autosampler
