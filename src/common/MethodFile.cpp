/*
 * Maps detector settings, the chart scale and the notes onto INI keys through IniFile. The
 * instrument section's name comes from the type. Reads fill in defaults, and writes go key by key.
 * ConvertNotes is a separate step that turns line breaks into one-line markers before writeNotes
 * and back again after readNotes.
 */
#include "MethodFile.h"

#include "IniFile.h"

QString ConvertNotes(TNotesConversion mode, const QString& notes) {
    QString out = notes;
    // A # or ~ typed into the notes themselves also becomes a line break on decoding, so "a#b"
    // decodes to "a" CR "b".
    if (mode == TNotesConversion::lfcr2char)
        out.replace(u'\r', u'#').replace(u'\n', u'~');
    else
        out.replace(u'#', u'\r').replace(u'~', u'\n');
    return out;
}

namespace orvi {
namespace {

const QString kScale = QStringLiteral("Scale_Settings");
const QString kNotes = QStringLiteral("Notes");

// Mode defaults to 2 (Emission) for ATamsolan_HPLC and to 0 (Ratio) for any other type.
int defaultMode(TInstrumentType type) {
    return type == ATamsolan_HPLC ? 2 : 0;
}

// -1 is the "not known" mark of a settings record that was saved before the detector
// confirmed it; a file never hands it back.
int readKnown(const IniFile& ini, const QString& section, const QString& key, int def) {
    const int value = ini.readInteger(section, key, def);
    // Only exactly -1 is replaced: a stored 5 reads as 5, and a stored -1 with def 2 reads as 2.
    // Other negative values pass through unchanged.
    return value == -1 ? def : value;
}

} // namespace

void readInstrumentSection(const IniFile& ini, TInstrumentType type,
                           TInstrumentSettings& settings) {
    const QString section = instrumentSectionName(type);
    settings.Gain = readKnown(ini, section, QStringLiteral("Gain"), 2);
    settings.Mode = readKnown(ini, section, QStringLiteral("Mode"), defaultMode(type));
    settings.AnalysisGas = ini.readBool(section, QStringLiteral("AnalysisGas"), true);
    settings.DryerGas = ini.readBool(section, QStringLiteral("DryerGas"), true);
    // The pumps and the analysis time use readInteger directly, so a stored -99 comes back as -99,
    // unlike Gain and Mode.
    settings.Pump1 = ini.readInteger(section, QStringLiteral("Pump1"), 0);
    settings.Pump2 = ini.readInteger(section, QStringLiteral("Pump2"), 0);
    settings.AnalysisTime = ini.readInteger(section, QStringLiteral("AnalysisTime"), 15);
    if (type == ATamsolan_HPLC) {
        // readFloat gives a double, and the cast rounds it to the nearest single: 0.1 is kept as
        // roughly 0.100000001.
        settings.PrimaryCurrent =
            float(ini.readFloat(section, QStringLiteral("PrimaryCurrent"), 0.0));
        settings.BoostCurrent = float(ini.readFloat(section, QStringLiteral("BoostCurrent"), 0.0));
    }
}

int readFilterFactor(const IniFile& ini, TInstrumentType type) {
    return ini.readInteger(instrumentSectionName(type), QStringLiteral("FilterFactor"), 1);
}

void writeInstrumentSection(IniFile& ini, TInstrumentType type, const TInstrumentSettings& settings,
                            int filterFactor) {
    const QString section = instrumentSectionName(type);
    ini.writeInteger(section, QStringLiteral("Gain"), settings.Gain);
    ini.writeInteger(section, QStringLiteral("Mode"), settings.Mode);
    ini.writeBool(section, QStringLiteral("AnalysisGas"), settings.AnalysisGas);
    ini.writeBool(section, QStringLiteral("DryerGas"), settings.DryerGas);
    ini.writeInteger(section, QStringLiteral("Pump1"), settings.Pump1);
    ini.writeInteger(section, QStringLiteral("Pump2"), settings.Pump2);
    ini.writeInteger(section, QStringLiteral("AnalysisTime"), settings.AnalysisTime);
    // FilterFactor shares the section but is read only by readFilterFactor, never by
    // readInstrumentSection.
    ini.writeInteger(section, QStringLiteral("FilterFactor"), filterFactor);
    // Currents are written only for the second type, matching the read, so a first-type section
    // never gains these keys.
    if (type == ATamsolan_HPLC) {
        ini.writeFloat(section, QStringLiteral("PrimaryCurrent"), settings.PrimaryCurrent);
        ini.writeFloat(section, QStringLiteral("BoostCurrent"), settings.BoostCurrent);
    }
}

ScaleSettings readScaleSettings(const IniFile& ini) {
    // A default-constructed record supplies every fallback, so the defaults live only in the
    // struct's member initialisers.
    const ScaleSettings d;
    ScaleSettings s;
    s.minimumAutoX = ini.readBool(kScale, QStringLiteral("MinimumAutoXas"), d.minimumAutoX);
    s.maximumAutoX = ini.readBool(kScale, QStringLiteral("MaximumAutoXas"), d.maximumAutoX);
    s.minimumAutoY = ini.readBool(kScale, QStringLiteral("MinimumAutoYas"), d.minimumAutoY);
    s.maximumAutoY = ini.readBool(kScale, QStringLiteral("MaximumAutoYas"), d.maximumAutoY);
    // The limits are read as plain text without any number conversion, so a non-numeric stored
    // value comes back unchanged.
    s.minimumX = ini.readString(kScale, QStringLiteral("MinimumXasValue"), d.minimumX);
    s.maximumX = ini.readString(kScale, QStringLiteral("MaximumXasValue"), d.maximumX);
    s.minimumY = ini.readString(kScale, QStringLiteral("MinimumYasValue"), d.minimumY);
    s.maximumY = ini.readString(kScale, QStringLiteral("MaximumYasValue"), d.maximumY);
    return s;
}

void writeScaleSettings(IniFile& ini, const ScaleSettings& s) {
    ini.writeBool(kScale, QStringLiteral("MinimumAutoXas"), s.minimumAutoX);
    ini.writeBool(kScale, QStringLiteral("MaximumAutoXas"), s.maximumAutoX);
    ini.writeBool(kScale, QStringLiteral("MinimumAutoYas"), s.minimumAutoY);
    ini.writeBool(kScale, QStringLiteral("MaximumAutoYas"), s.maximumAutoY);
    ini.writeString(kScale, QStringLiteral("MinimumXasValue"), s.minimumX);
    ini.writeString(kScale, QStringLiteral("MaximumXasValue"), s.maximumX);
    ini.writeString(kScale, QStringLiteral("MinimumYasValue"), s.minimumY);
    ini.writeString(kScale, QStringLiteral("MaximumYasValue"), s.maximumY);
}

QString readNotes(const IniFile& ini) {
    // The section and the key are both "Notes".
    return ini.readString(kNotes, kNotes, QStringLiteral("Notes:"));
}

void writeNotes(IniFile& ini, const QString& encodedNotes) {
    // The text is stored exactly as given, so line breaks must already be encoded with
    // ConvertNotes(lfcr2char).
    ini.writeString(kNotes, kNotes, encodedNotes);
}

} // namespace orvi
