#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Records of the project files, packed and little-endian as stored. Text fields are short
// strings: a length byte, then the capacity in Windows-1252 bytes (the rest zero).
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

#pragma pack(push, 1)

// "Calibration.sc" and "Analysis.sc": one chromatogram of the Standards or Samples folder.
struct TFileNameRecord {
    static constexpr int NameCapacity = 255;
    char FileName[NameCapacity + 1];
};

// A standard's "(file).sc": the concentration of species k in record k.
struct TConcentrationRecord {
    double Concentration;
};

// "IntTimes.sc" holds this prefix (the project method), then one record per species.
using TIntTimesPrefix = std::int32_t;
constexpr int IntTimesPrefixSize = sizeof(TIntTimesPrefix);

struct TIntTimesRecord {
    static constexpr int NameCapacity = 50;
    char Name[NameCapacity + 1];
    double StartTime; // minutes, the chromatogram's X unit
    double FinishTime;
    std::int32_t MeasuredBy; // 0 peak area, 1 peak height
    std::int32_t Colour;     // 0x00BBGGRR
};

// "Baselines.sc": record k belongs to species k of "IntTimes.sc".
struct TBaselineRecord {
    static constexpr int TypeCapacity = 50;
    char BaselineType[TypeCapacity + 1]; // "Average", "Start Point", "Finish Point" or a name
    std::uint8_t Included;               // 1 ticked in the species table
};

#pragma pack(pop)

static_assert(sizeof(TFileNameRecord) == 256);
static_assert(sizeof(TConcentrationRecord) == 8);
static_assert(sizeof(TIntTimesPrefix) == 4);
static_assert(sizeof(TIntTimesRecord) == 75);
static_assert(offsetof(TIntTimesRecord, StartTime) == 51);
static_assert(offsetof(TIntTimesRecord, FinishTime) == 59);
static_assert(offsetof(TIntTimesRecord, MeasuredBy) == 67);
static_assert(offsetof(TIntTimesRecord, Colour) == 71);
static_assert(sizeof(TBaselineRecord) == 52);
static_assert(offsetof(TBaselineRecord, Included) == 51);
