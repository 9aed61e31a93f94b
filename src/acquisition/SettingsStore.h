#pragma once

#include "ComPort.h"
#include "InstrumentSettings.h"
#include "MethodFile.h"

#include <QString>
#include <array>

namespace orvi {

class IniFile;

// Serial line of the detector as "chrom.ini" names it.
struct CommunicationSettings {
    QString comPort = QStringLiteral("COM1");
    int baudRate = 2400;
    int dataBits = 7;
    int stopBits = 2;
    Parity parity = Parity::pNone;

    bool operator==(const CommunicationSettings&) const = default;
};

// The three remembered sets besides the working one.
enum class SettingsGroup { Instrument, IdleMode, TurnOffInstrument };

// What the "ini_file" read of "chrom.ini" decides beyond the stored records.
struct StartupValues {
    TInstrumentType instrumentType = ADovrel_HPLC;
    int analysisTime = 15;
    int filterFactor = 1;
};

// The acquisition program's settings state and its file sections, without any window: the
// applied settings per instrument type, the working, idle and turn-off sets, the serial line,
// the scale and the notes of the loaded method.
class SettingsStore {
public:
    int analysisTime = 15;       // minutes, 1..120
    int filterFactor = 1;        // readings averaged per point, 1..64
    TInstrumentSettings working; // what the detector is believed to hold
    TInstrumentSettings idle;
    TInstrumentSettings turnOff;
    CommunicationSettings communication;
    bool applySettingsDirect = true;
    ScaleSettings scale;
    QString notes; // encoded: "#" for carriage return, "~" for line feed

    TInstrumentSettings& applied(TInstrumentType type) { return applied_[type]; }
    const TInstrumentSettings& applied(TInstrumentType type) const { return applied_[type]; }
    TInstrumentSettings& group(SettingsGroup group, TInstrumentType type);

    // Both instrument sections into the applied settings, with their defaults. The first
    // type has no lamp currents: its record keeps the currents it holds.
    void readInstrumentSections(const IniFile& ini);
    // The rest of "chrom.ini": type, serial line, auto apply; resets the scale to defaults.
    // An unknown parity name keeps the parity held so far.
    StartupValues readStartup(const IniFile& ini);
    // A method's scale and notes; the analysis time is the caller's (it passes the edit).
    void readMethodSections(const IniFile& ini);

    // The current type's section from the panel's values and the process-wide time and factor.
    void writeInstrumentSection(IniFile& ini, TInstrumentType type,
                                const TInstrumentSettings& panel) const;
    // Type, serial line (as the detector component holds it) and auto apply.
    void writeStartup(IniFile& ini, TInstrumentType type, const CommunicationSettings& line,
                      bool autoApply) const;

    // Working set = the group; the caller shows it on the panel.
    const TInstrumentSettings& showGroup(SettingsGroup group, TInstrumentType type);
    // Working set = the panel's values with the current analysis time; then the group = it.
    void storeGroup(SettingsGroup group, TInstrumentType type, const TInstrumentSettings& panel);
    // Makes every setting of the current type differ from the panel, so that the next Apply
    // sends them all.
    void resetApplied(TInstrumentType type);

private:
    std::array<TInstrumentSettings, 2> applied_{};
};

// The analysis-time edit's range.
int clampAnalysisTime(int minutes);
// Port number of a "COMn" text: up to four characters from the fourth on. Throws
// std::invalid_argument with a readable message when they are not a number.
int comPortNumber(const QString& comPort);
QString parityName(Parity parity);
// The folder the program works below: the current directory, with the root reduced to the
// empty text so that appended paths never hold "//".
QString startupFolderFrom(const QString& currentDirectory);

} // namespace orvi
