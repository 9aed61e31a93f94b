#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <stdexcept>

// "_config.ini" of the autosampler program, section "Setup":
//   [Setup]
//   Sampler=63.140
//   SamplerPort=3
//   Tray=None
//   Racks=6,60,60,21,6
//   Zposition=160
//   ProbeSpeed=1
//   RelayFile=default.rly
namespace orvi::autosampler {

inline constexpr char kConfigFileName[] = "_config.ini";
inline constexpr char kSetupSection[] = "Setup";
inline constexpr char kSupportedModel[] = "63.140";
inline constexpr int kMaxRackSize = 999;
inline constexpr int kMaxProbeDepth = 160;

// A value of the file that cannot be used; the text names the key and the value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the file sets; a key that is missing leaves its member empty.
struct SamplerSettings {
    bool wrongModel = false; // "Sampler" names another model: nothing after it was read
    std::optional<int> port;
    std::optional<std::array<int, 5>> racks; // racks 0..4; present means rack addressing
    std::optional<QString> probeDepth;
    std::optional<int> probeSpeed; // only 0..3 count; other values are ignored
    std::optional<QString> relayFile;

    int totalPositions() const;
};

// Fewer than three lines means the autosampler was never configured.
bool needsConfiguration(const QStringList& lines);
// Reads the lines after the section header as key=value, keys compared exactly. Throws
// SettingsError for a port, rack count or depth that is not a whole number in range.
SamplerSettings parseSamplerSettings(const QStringList& lines);

} // namespace orvi::autosampler
