#pragma once

#include "PyrolysisSequence.h"
#include "TCal3300.h"

#include <QString>

namespace orvi {
class IniFile;
}

// The temperature controller's settings as the section "Pyrolysis" of "chrom.ini" keeps them.
struct TTempController {
    bool UsePyrolysis = false;
    int ComPort = 2;  // n of COMn
    int Address = 1;  // 1..247
    int BaudRate = 3; // index into 1200, 2400, 4800, 9600, 19200
    QString DataFrame = "N81";
    int InitialTemperature = 40; // where the furnace waits between programs, degrees
    int MaxTemperature = 600;    // highest set point, degrees
};

namespace orvi::pyrolysis {

inline const QString kSection = QStringLiteral("Pyrolysis");
// Parameters for the initial temperature and for a stage when no tuning has been kept.
constexpr TParameterSet kInitialDefaults = {310, 26, 11, 98};
constexpr TParameterSet kStageDefaults = {140, 11, 5, 43};

// The seven controller keys; a missing key gives its default.
TTempController readTempController(const IniFile& ini);
void writeTempController(IniFile& ini, const TTempController& c);

// The frame by name; an unknown name means no parity, the controller's factory setting.
TDataBits dataBitsFromName(const QString& name);

// A parameter set kept in the section named after a temperature ("Sp_Band", "Sp_Intt",
// "Sp_Dert", "Sp_Cyct"); a missing section or key gives the defaults.
TParameterSet readParameterSet(const IniFile& ini, const QString& section,
                               const TParameterSet& defaults);
void writeParameterSet(IniFile& ini, const QString& section, const TParameterSet& set);

// The grid's rows under their labels "Stage 1" to "Stage 5". Writing erases the section and
// writes the rows up to the first empty temperature; reading gives each row's cells (label
// first), nothing for a key that is missing or empty.
void writeSequence(IniFile& ini, const Sequence& rows);
std::optional<QStringList> readStageCells(const IniFile& ini, int stage);
QString stageLabel(int stage); // "Stage 1" .. "Stage 5"

} // namespace orvi::pyrolysis
