/*
 * Keeps the acquisition program's settings in memory and moves them to and from the sections of an
 * ini file. readInstrumentSections fills the applied records, one per instrument type, and must
 * run before readStartup, which takes the analysis time from the applied record of the type it
 * reads. readMethodSections then replaces the scale and the notes. The panel works through the
 * working record: showGroup copies a group into it, storeGroup copies the panel's values into it
 * and from it into the group, and resetApplied spoils it so that every setting differs.
 */
#include "SettingsStore.h"

#include "IniFile.h"

#include <algorithm>
#include <stdexcept>

namespace orvi {

namespace {

const QString kCommunication = QStringLiteral("Instrument Communication Settings");
const QString kApplication = QStringLiteral("Application Settings");

// Indexed by the Parity enum's value. readStartup turns a matched name's position into the enum
// and parityName turns the enum back into the name, so the order has to follow the enum.
const char* const kParityNames[] = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};

} // namespace

// The Instrument group has no record of its own and falls through to the applied record of the
// given type. The idle and turn-off records are shared by both types.
TInstrumentSettings& SettingsStore::group(SettingsGroup group, TInstrumentType type) {
    switch (group) {
    case SettingsGroup::IdleMode:
        return idle;
    case SettingsGroup::TurnOffInstrument:
        return turnOff;
    case SettingsGroup::Instrument:
        break;
    }
    return applied(type);
}

void SettingsStore::readInstrumentSections(const IniFile& ini) {
    readInstrumentSection(ini, ADovrel_HPLC, applied(ADovrel_HPLC));
    readInstrumentSection(ini, ATamsolan_HPLC, applied(ATamsolan_HPLC));
}

StartupValues SettingsStore::readStartup(const IniFile& ini) {
    StartupValues v;
    // A missing key reads as "Adovrel_HPLC". Any other stored text, such as the "ATamsolan_HPLC"
    // that writeStartup writes, selects the second type.
    v.instrumentType =
        ini.readString(kCommunication, "InstrumentType", "Adovrel_HPLC") == "Adovrel_HPLC"
            ? ADovrel_HPLC
            : ATamsolan_HPLC;
    // Taken from the applied record, so it is the stored time only when readInstrumentSections has
    // already run.
    v.analysisTime = applied(v.instrumentType).AnalysisTime;
    v.filterFactor = readFilterFactor(ini, v.instrumentType);

    const QString parity = ini.readString(kCommunication, "Parity", "pNone");
    // A name that matches none of the five leaves communication.parity as it was. For example,
    // "pEven" sits at index 2 and becomes that enum value.
    for (int i = 0; i < 5; ++i)
        if (parity == kParityNames[i])
            communication.parity = static_cast<Parity>(i);
    communication.comPort = ini.readString(kCommunication, "ComPort", "COM1");
    communication.dataBits = ini.readInteger(kCommunication, "DataBits", 7);
    communication.stopBits = ini.readInteger(kCommunication, "StopBits", 2);
    communication.baudRate = ini.readInteger(kCommunication, "BaudRate", 2400);
    applySettingsDirect = ini.readBool(kApplication, "ApplySettingsDirect", true);
    scale = ScaleSettings{};
    return v;
}

void SettingsStore::readMethodSections(const IniFile& ini) {
    scale = readScaleSettings(ini);
    notes = readNotes(ini);
}

void SettingsStore::writeInstrumentSection(IniFile& ini, TInstrumentType type,
                                           const TInstrumentSettings& panel) const {
    // Works on a copy so the panel's record is left unchanged; only the analysis time is replaced
    // by the store's own.
    TInstrumentSettings s = panel;
    s.AnalysisTime = analysisTime;
    // Qualified with orvi:: so the call reaches the free function that also takes the filter
    // factor, rather than this member, which would hide it.
    orvi::writeInstrumentSection(ini, type, s, filterFactor);
}

void SettingsStore::writeStartup(IniFile& ini, TInstrumentType type,
                                 const CommunicationSettings& line, bool autoApply) const {
    ini.writeString(kCommunication, "InstrumentType",
                    type == ADovrel_HPLC ? "Adovrel_HPLC" : "ATamsolan_HPLC");
    ini.writeString(kCommunication, "Parity", parityName(line.parity));
    ini.writeString(kCommunication, "ComPort", line.comPort);
    ini.writeInteger(kCommunication, "DataBits", line.dataBits);
    ini.writeInteger(kCommunication, "StopBits", line.stopBits);
    ini.writeInteger(kCommunication, "BaudRate", line.baudRate);
    ini.writeBool(kApplication, "ApplySettingsDirect", autoApply);
}

const TInstrumentSettings& SettingsStore::showGroup(SettingsGroup g, TInstrumentType type) {
    // The copy is returned, not the group, so panel edits reach the group only through storeGroup.
    working = group(g, type);
    return working;
}

void SettingsStore::storeGroup(SettingsGroup g, TInstrumentType type,
                               const TInstrumentSettings& panel) {
    // Only these fields come from the panel. Other fields keep what showGroup put in working, and
    // for the first type that includes the currents.
    working.Gain = panel.Gain;
    working.Mode = panel.Mode;
    working.AnalysisGas = panel.AnalysisGas;
    working.DryerGas = panel.DryerGas;
    working.Pump1 = panel.Pump1;
    working.Pump2 = panel.Pump2;
    working.AnalysisTime = analysisTime;
    if (type == ATamsolan_HPLC) {
        working.PrimaryCurrent = panel.PrimaryCurrent;
        working.BoostCurrent = panel.BoostCurrent;
    }
    // Written back through group(), so for SettingsGroup::Instrument this replaces the applied
    // record of the type.
    group(g, type) = working;
}

void SettingsStore::resetApplied(TInstrumentType type) {
    // Each field is set to its Unknown value, or for the gas flags inverted, so that it differs
    // from what working held. The Tamsolan record also gets unknown currents and has its mode set
    // to 2.
    working.Gain = TInstrumentSettings::UnknownGain;
    working.Mode = TInstrumentSettings::UnknownMode;
    working.AnalysisGas = !working.AnalysisGas;
    working.DryerGas = !working.DryerGas;
    working.Pump1 = TInstrumentSettings::UnknownPump;
    working.Pump2 = TInstrumentSettings::UnknownPump;
    if (type == ATamsolan_HPLC) {
        working.PrimaryCurrent = TInstrumentSettings::UnknownCurrent;
        working.BoostCurrent = TInstrumentSettings::UnknownCurrent;
        working.Mode = 2;
    }
    // Only the applied record is replaced; the idle and turn-off records keep their values.
    applied(type) = working;
}

int clampAnalysisTime(int minutes) {
    // For example, 0 becomes 1 and 200 becomes 120; values inside the range pass unchanged.
    return std::clamp(minutes, 1, 120);
}

int comPortNumber(const QString& comPort) {
    // For "COM12" the text from the fourth character on is "12", so the result is 12. "COM" gives
    // the empty text, which fails to convert and throws.
    const QString digits = comPort.mid(3, 4);
    bool ok = false;
    const int n = digits.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(digits).toStdString());
    return n;
}

QString parityName(Parity parity) {
    return QString::fromLatin1(kParityNames[static_cast<int>(parity)]);
}

QString startupFolderFrom(const QString& currentDirectory) {
    // Only the exact text "/" is reduced; "/data" is returned as it is.
    return currentDirectory == QLatin1String("/") ? QString() : currentDirectory;
}

} // namespace orvi
