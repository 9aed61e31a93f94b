#pragma once

#include "InstrumentSettings.h"

#include <QString>

namespace orvi {
class IniFile;
}

// How notes travel through a one-line INI value: carriage return as "#", line feed as "~".
enum class TNotesConversion {
    lfcr2char, // encode, before storing
    char2lfcr, // decode, before showing or printing
};
QString ConvertNotes(TNotesConversion mode, const QString& notes);

// Method files (".smf") and the settings file share the instrument sections; a method file adds
// "Scale_Settings" and "Notes". All reads fall back to the defaults below when a key is missing
// or does not convert; all writes go key by key, keeping every other key of the file.
namespace orvi {

// Reads the instrument section of `type` into `settings`: Gain (default 2), Mode (0 for the
// first type, 2 for the second), AnalysisGas and DryerGas (true), Pump1 and Pump2 (0) and
// AnalysisTime (15); a stored -1 in Gain or Mode reads as its default. Only the second type
// reads PrimaryCurrent and BoostCurrent ("0.0"); the first type's currents are left as they are.
void readInstrumentSection(const IniFile& ini, TInstrumentType type, TInstrumentSettings& settings);
// "FilterFactor" of the type's section, default 1. Method loads do not use it.
int readFilterFactor(const IniFile& ini, TInstrumentType type);
// Writes the type's section: the settings, the filter factor, and the currents for the
// second type only.
void writeInstrumentSection(IniFile& ini, TInstrumentType type, const TInstrumentSettings& settings,
                            int filterFactor);

// The chart scale stored with a method. Limits are decimal texts as the scale edits show them.
struct ScaleSettings {
    bool minimumAutoX = false;
    bool maximumAutoX = false;
    bool minimumAutoY = false;
    bool maximumAutoY = false;
    QString minimumX = QStringLiteral("0");
    QString maximumX = QStringLiteral("15");
    QString minimumY = QStringLiteral("0");
    QString maximumY = QStringLiteral("100");

    bool operator==(const ScaleSettings&) const = default;
};
ScaleSettings readScaleSettings(const IniFile& ini);
void writeScaleSettings(IniFile& ini, const ScaleSettings& scale);

// The notes as stored, still encoded; "Notes:" when the method has none.
QString readNotes(const IniFile& ini);
void writeNotes(IniFile& ini, const QString& encodedNotes);

} // namespace orvi
