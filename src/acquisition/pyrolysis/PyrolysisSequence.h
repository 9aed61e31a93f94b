#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The furnace program of a pyrolysis analysis: up to five stages, each a row of three texts as
// typed into the grid: temperature (a decimal in the user's locale, degrees), ramp time and hold
// time (whole minutes). The sequence runs from the first row up to the first row whose
// temperature is empty.
namespace orvi::pyrolysis {

constexpr int kStageCount = 5;

struct StageRow {
    QString temperature;
    QString rampMinutes;
    QString holdMinutes;
};
using Sequence = QList<StageRow>; // kStageCount rows

// True when row 1 is filled and every row up to the first empty temperature converts (a decimal
// temperature, whole ramp and hold minutes). A ramp time of 0 passes.
bool sequenceValid(const Sequence& rows);
// Ramp plus hold minutes of the rows up to the first empty temperature; a row whose times do
// not convert adds nothing.
int sequenceMinutes(const Sequence& rows);

// What one stage asks of the controller.
struct StageProgram {
    float setPoint = 0;
    int rampRate = 0; // degrees per hour, as the controller's setter takes it (16-bit)
    bool rampOn = false;
    int soakSeconds = 0;
};
// The controller's program for a stage whose temperature is held to maxTemperature, from
// `previous` degrees (the initial temperature for the first stage, else the row before's).
// The ramp is (set point - previous) x (60 div ramp minutes), rounded halves to even, then taken
// as the controller's 16-bit register takes it and held to 9995: a stage below the one before
// gets 9995, a ramp over more than an hour 0 (ramp off). Nothing when a cell does not convert
// or the ramp time is 0.
std::optional<StageProgram> stageProgram(const StageRow& row, double previous,
                                         double maxTemperature);

// A row as the settings and method files keep it: its four cells (label, temperature, ramp,
// hold) as comma text, a cell holding a blank, a control character, a comma or a double quote
// in double quotes with inner quotes doubled: "Stage 1",450,5,2.
QString commaText(const QStringList& cells);
// Back into cells; an unquoted item also ends at a blank.
QStringList splitCommaText(const QString& text);

// Name of the INI section that keeps the parameters tuned at a temperature: the general
// decimal form in the user's locale, 450.0 giving "450" and 452.5 "452.5".
QString tuningSectionName(double temperature);

} // namespace orvi::pyrolysis
