#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

// The two detector families the acquisition program drives; the second has lamp currents and a
// flame sensor. The numbers are stored in library indexes and chosen in the control panel.
enum TInstrumentType : std::int32_t { ADovrel_HPLC = 0, ATamsolan_HPLC = 1 };

// One set of detector settings. Stored byte for byte in chromatogram files as a packed
// 30-byte little-endian record; encode() and decode() give that exact layout on any host.
#pragma pack(push, 1)
struct TInstrumentSettings {
    // "Not known" values: any of them makes the next Apply send every setting.
    static constexpr std::int32_t UnknownGain = -1;
    static constexpr std::int32_t UnknownMode = -1;
    static constexpr std::int32_t UnknownPump = -99;
    static constexpr float UnknownCurrent = -99.0f;
    static constexpr int Size = 30;
    using Bytes = std::array<char, Size>;

    std::int32_t Gain = UnknownGain; // 0..3 for gain 1, 10, 100, 1000
    std::int32_t Mode = UnknownMode; // 0 Ratio, 1 Ref., 2 Emission
    bool AnalysisGas = false;
    bool DryerGas = false;
    std::int32_t Pump1 = UnknownPump;      // percent
    std::int32_t Pump2 = UnknownPump;      // percent
    std::int32_t AnalysisTime = 0;         // minutes
    float PrimaryCurrent = UnknownCurrent; // mA, second instrument type only
    float BoostCurrent = UnknownCurrent;   // mA, second instrument type only

    Bytes encode() const;
    // Reads Size bytes; any non-zero Boolean byte counts as true.
    static TInstrumentSettings decode(const char* bytes);

    bool operator==(const TInstrumentSettings&) const = default;
};
#pragma pack(pop)

static_assert(sizeof(TInstrumentSettings) == TInstrumentSettings::Size);
static_assert(offsetof(TInstrumentSettings, Mode) == 4);
static_assert(offsetof(TInstrumentSettings, AnalysisGas) == 8);
static_assert(offsetof(TInstrumentSettings, DryerGas) == 9);
static_assert(offsetof(TInstrumentSettings, Pump1) == 10);
static_assert(offsetof(TInstrumentSettings, Pump2) == 14);
static_assert(offsetof(TInstrumentSettings, AnalysisTime) == 18);
static_assert(offsetof(TInstrumentSettings, PrimaryCurrent) == 22);
static_assert(offsetof(TInstrumentSettings, BoostCurrent) == 26);

namespace orvi {

// Section name of a type in settings and method files: "ADovrel" or "ATamsolan".
QString instrumentSectionName(TInstrumentType type);
// "ADovrel_HPLC" or "ATamsolan_HPLC", as chromatogram windows name their type.
QString instrumentTypeName(TInstrumentType type);

} // namespace orvi
