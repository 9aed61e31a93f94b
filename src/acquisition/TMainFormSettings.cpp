// The settings routines of the main window: "chrom.ini", method files and the remembered
// instrument settings, copied between storage and the controls.
#include "AuralisInstCtrlPanTwo.h"
#include "ChromatogramView.h"
#include "Clock.h"
#include "IniFile.h"
#include "TMainForm.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

// Maps a group name to its stored settings group. Any name other than "idlemode" or
// "turnoffinstrument" gives Instrument, including "instrument" itself.
orvi::SettingsGroup settingsGroup(const QString& name) {
    if (name == "idlemode")
        return orvi::SettingsGroup::IdleMode;
    if (name == "turnoffinstrument")
        return orvi::SettingsGroup::TurnOffInstrument;
    return orvi::SettingsGroup::Instrument;
}

// These three names take the instrument branch of ShowSettings and StoreSettings. Any other name
// falls through to "scale", "communication" or the final auto-apply branch.
bool isInstrumentGroup(const QString& name) {
    return name == "instrument" || name == "idlemode" || name == "turnoffinstrument";
}

} // namespace

// Instrument sections are read in every mode. Only "ini_file" and "methodfile" go on to their own
// steps; any other mode stops after the instrument sections.
void TMainForm::ReadSettingsFile(const QString& mode, const QString& path) {
    const orvi::IniFile ini(path);
    settings.readInstrumentSections(ini);
    if (mode == "ini_file") {
        // The snapshot is taken straight after reading, one entry per instrument type.
        // WriteSettingsFile writes it back while the panel still holds its starting values.
        settingsAsRead_ = {settings.applied(ADovrel_HPLC), settings.applied(ATamsolan_HPLC)};
        const orvi::StartupValues v = settings.readStartup(ini);
        panel().SetInstrumentType(v.instrumentType);
        setAnalysisTime(v.analysisTime);
        frmMethod->speFilter->setValue(v.filterFactor); // its change handler keeps 1..64
#ifdef ORVI_PYROLYSIS
        readPyrolysisSettings(mode, ini);
#endif
    } else if (mode == "methodfile") {
        // The time is clamped before it reaches the edit. ebxAnalysisTimeEnter then acts as if
        // Enter had been pressed, so the method's time reaches OnAnalysisTimeEnter.
        settings.readMethodSections(ini);
        frmMethod->ebxAnalysisTime->setValue(
            orvi::clampAnalysisTime(settings.applied(currentType()).AnalysisTime));
        frmMethod->ebxAnalysisTimeEnter();
#ifdef ORVI_PYROLYSIS
        readPyrolysisSettings(mode, ini);
#endif
    }
}

// The instrument section is always written for the current type. The mode picks the extra part:
// startup values with the line settings and the auto-apply box for "ini_file", the scale for
// "methodfile", and the notes for "methodfile-notes".
void TMainForm::WriteSettingsFile(const QString& mode, const QString& path) {
    orvi::IniFile ini(path);
    // Until stored settings have been shown, the panel holds its starting values, which never
    // reached the detector: "chrom.ini" keeps what it held rather than taking them.
    const bool asRead = mode == "ini_file" && !panelShowsSettings_;
    settings.writeInstrumentSection(ini, currentType(),
                                    asRead ? settingsAsRead_[currentType()] : panelSettings());
#ifdef ORVI_PYROLYSIS
    writePyrolysisSettings(mode, ini);
#endif
    if (mode == "ini_file") {
        orvi::CommunicationSettings line;
        // The port is stored as text, for example 3 becomes "COM3". ShowSettings turns it back
        // into a number with comComPortNumber.
        line.comPort = "COM" + QString::number(AuralisInstNonVis1.PortNumber());
        line.baudRate = AuralisInstNonVis1.BaudRate();
        line.dataBits = AuralisInstNonVis1.DataBits();
        line.stopBits = AuralisInstNonVis1.StopBits();
        line.parity = AuralisInstNonVis1.Parity();
        settings.writeStartup(ini, currentType(), line, frmMethod->cbxAutoApply->isChecked());
    } else if (mode == "methodfile") {
        orvi::writeScaleSettings(ini, settings.scale);
    } else if (mode == "methodfile-notes") {
        orvi::writeNotes(ini, settings.notes);
    }
}

// Copies stored settings into the controls, and is the reverse of StoreSettings for the same group
// names.
void TMainForm::ShowSettings(const QString& group) {
    if (isInstrumentGroup(group)) {
        const TInstrumentSettings& s = settings.showGroup(settingsGroup(group), currentType());
        TAuralisInstCtrlPanTwo& p = panel();
        // Once stored settings have been shown, WriteSettingsFile writes the panel's values
        // instead of the snapshot taken when the settings were read.
        panelShowsSettings_ = true;
        p.SetGain(s.Gain);
        p.SetMode(s.Mode);
        p.SetAnalysisGas(s.AnalysisGas);
        p.SetDryerGas(s.DryerGas);
        p.SetPump1(s.Pump1);
        p.SetPump2(s.Pump2);
        setAnalysisTime(s.AnalysisTime);
        // The currents are set only for ATamsolan_HPLC. For other types the panel keeps whatever
        // currents it held.
        if (currentType() == ATamsolan_HPLC) {
            p.SetPrimaryCurrent(s.PrimaryCurrent);
            p.SetBoostCurrent(s.BoostCurrent);
        }
#ifdef ORVI_PYROLYSIS
        showPyrolysisSettings();
#endif
    } else if (group == "scale") {
        // The scale goes only to the active chromatogram view. With no view open, nothing is
        // applied.
        if (ChromatogramView* view = activeChromatogram())
            view->applyScale(settings.scale, settings.analysisTime);
    } else if (group == "communication") {
        // Only what changes is passed on: each change reconfigures the open line.
        const orvi::CommunicationSettings& c = settings.communication;
        TAuralisInstNonVisTwo& d = AuralisInstNonVis1;
        // Each value is compared with the detector's current one, so a group with no changes sends
        // no setter call.
        const int number = orvi::comPortNumber(c.comPort);
        if (d.PortNumber() != number)
            d.SetPortNumber(number);
        if (d.BaudRate() != c.baudRate)
            d.SetBaudRate(c.baudRate);
        if (d.DataBits() != c.dataBits)
            d.SetDataBits(c.dataBits);
        if (d.StopBits() != c.stopBits)
            d.SetStopBits(c.stopBits);
        if (d.Parity() != c.parity)
            d.SetParity(c.parity);
#ifdef ORVI_PYROLYSIS
        showPyrolysisSettings();
#endif
    } else {
        // Setting the box counts as a click, so that the panel sends changes directly exactly
        // when the box says so.
        frmMethod->cbxAutoApply->setChecked(settings.applySettingsDirect);
        frmMethod->cbxAutoApplyClick();
    }
}

// Reverse of ShowSettings: the controls' values are copied into the stored settings. Instrument
// groups are stored under the current instrument type.
void TMainForm::StoreSettings(const QString& group) {
    if (isInstrumentGroup(group)) {
        settings.storeGroup(settingsGroup(group), currentType(), panelSettings());
    } else if (group == "scale") {
        if (ChromatogramView* view = activeChromatogram())
            settings.scale = view->captureScale();
    } else if (group == "communication") {
        orvi::CommunicationSettings& c = settings.communication;
        c.comPort = "COM" + QString::number(AuralisInstNonVis1.PortNumber());
        // The panel is given the detector's port number, so both show the same port.
        panel().SetPortNumber(AuralisInstNonVis1.PortNumber());
        c.baudRate = AuralisInstNonVis1.BaudRate();
        c.dataBits = AuralisInstNonVis1.DataBits();
        c.stopBits = AuralisInstNonVis1.StopBits();
        c.parity = AuralisInstNonVis1.Parity();
    } else {
        settings.applySettingsDirect = frmMethod->cbxAutoApply->isChecked();
    }
}

void TMainForm::ResetAppliedSettings() {
    settings.resetApplied(currentType());
}

// Collects the panel's values into one settings record. AnalysisTime comes from
// settings.analysisTime, which setAnalysisTime keeps in step with the edit. Both currents are read
// whatever the instrument type.
TInstrumentSettings TMainForm::panelSettings() const {
    const TAuralisInstCtrlPanTwo& p = panel();
    TInstrumentSettings s;
    s.Gain = p.Gain();
    s.Mode = p.Mode();
    s.AnalysisGas = p.AnalysisGas();
    s.DryerGas = p.DryerGas();
    s.Pump1 = p.Pump1();
    s.Pump2 = p.Pump2();
    s.AnalysisTime = settings.analysisTime;
    s.PrimaryCurrent = p.PrimaryCurrent();
    s.BoostCurrent = p.BoostCurrent();
    return s;
}

// The analysis time, its edit and the analysis timer move together, so that a run always
// lasts as long as the edit says.
void TMainForm::setAnalysisTime(int minutes) {
    // The timer interval is given in milliseconds: 15 minutes gives 15 * 60000 = 900000 ms.
    settings.analysisTime = orvi::clampAnalysisTime(minutes);
    frmMethod->ebxAnalysisTime->setValue(settings.analysisTime);
    orvi::Clock::setInterval(AnalysisTimeTimer, settings.analysisTime * 60000);
}
