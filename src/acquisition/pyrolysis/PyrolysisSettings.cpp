/*
 * Reads and writes the Pyrolysis section of an INI file: the controller's connection and
 * temperature settings, the parameter sets kept per temperature, and the stage rows of the
 * sequence. Reads fall back on the defaults of a freshly built TTempController or on the given
 * parameter set, and the address and baud index are range-checked on the way in. Stage rows are
 * written as comma text under "Stage n" keys and come back as lists of cells.
 */
#include "PyrolysisSettings.h"

#include "IniFile.h"

namespace orvi::pyrolysis {

namespace {

// Set entry i is kept under key i, so the order of these keys and the parameter set's index order
// go together.
const char* const kParameterKeys[] = {"Sp_Band", "Sp_Intt", "Sp_Dert", "Sp_Cyct"};

} // namespace

TTempController readTempController(const IniFile& ini) {
    // A default-built TTempController supplies the fallback for every key.
    const TTempController d;
    TTempController c;
    c.UsePyrolysis = ini.readBool(kSection, "UsePyrolysis", d.UsePyrolysis);
    // An address outside 1..247 is pulled to the nearest end: 0 becomes 1 and 300 becomes 247.
    c.Address = std::clamp(ini.readInteger(kSection, "Address", d.Address), 1, 247);
    c.ComPort = ini.readInteger(kSection, "ComPort", d.ComPort);
    c.BaudRate = ini.readInteger(kSection, "BaudRate", d.BaudRate);
    // A baud index outside br1200..br19200 falls back to the default index rather than to the
    // nearest end.
    if (c.BaudRate < br1200 || c.BaudRate > br19200)
        c.BaudRate = d.BaudRate;
    c.DataFrame = ini.readString(kSection, "DataFrame", d.DataFrame);
    c.InitialTemperature = ini.readInteger(kSection, "InitialTemperature", d.InitialTemperature);
    c.MaxTemperature = ini.readInteger(kSection, "MaxTemperature", d.MaxTemperature);
    return c;
}

void writeTempController(IniFile& ini, const TTempController& c) {
    ini.writeBool(kSection, "UsePyrolysis", c.UsePyrolysis);
    ini.writeInteger(kSection, "Address", c.Address);
    ini.writeInteger(kSection, "ComPort", c.ComPort);
    ini.writeInteger(kSection, "BaudRate", c.BaudRate);
    ini.writeString(kSection, "DataFrame", c.DataFrame);
    ini.writeInteger(kSection, "InitialTemperature", c.InitialTemperature);
    ini.writeInteger(kSection, "MaxTemperature", c.MaxTemperature);
}

TDataBits dataBitsFromName(const QString& name) {
    if (name == "E81")
        return E81;
    if (name == "O81")
        return O81;
    return N81;
}

TParameterSet readParameterSet(const IniFile& ini, const QString& section,
                               const TParameterSet& defaults) {
    TParameterSet set;
    // Each entry falls back on its own, so a section that lacks only Sp_Dert still takes the other
    // three values from the file.
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i] = ini.readInteger(section, kParameterKeys[i], defaults[i]);
    return set;
}

void writeParameterSet(IniFile& ini, const QString& section, const TParameterSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i)
        ini.writeInteger(section, kParameterKeys[i], set[i]);
}

QString stageLabel(int stage) {
    return "Stage " + QString::number(stage);
}

void writeSequence(IniFile& ini, const Sequence& rows) {
    // Everything in the section is removed before the rows are written, so keys left from a longer
    // earlier sequence do not remain.
    ini.eraseSection(kSection);
    for (int i = 0; i < rows.size() && i < kStageCount && !rows[i].temperature.isEmpty(); ++i) {
        const StageRow& r = rows[i];
        // The label is written both as the key and as the first cell, which is why readStageCells
        // gives the label first.
        ini.writeString(
            kSection, stageLabel(i + 1),
            commaText({stageLabel(i + 1), r.temperature, r.rampMinutes, r.holdMinutes}));
    }
}

std::optional<QStringList> readStageCells(const IniFile& ini, int stage) {
    const QString value = ini.readString(kSection, stageLabel(stage), {});
    // A missing key reads as the empty default, so a missing key and an empty one both give
    // nothing.
    if (value.isEmpty())
        return std::nullopt;
    return splitCommaText(value);
}

} // namespace orvi::pyrolysis
