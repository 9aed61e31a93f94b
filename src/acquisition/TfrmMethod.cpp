/*
 * Builds the method window and passes its edits to the owner through std::function callbacks, each
 * checked for emptiness before it is called. The analysis time is reported when Enter is pressed
 * in its edit, or when ebxAnalysisTimeEnter is called directly. The filter factor is reported only
 * once it has been held within 1..64. The auto-apply box is pushed into the detector control
 * panel, which is built around the given detector and filled with starting values. Closing the
 * window minimises its MDI frame instead of destroying it.
 */
#include "TfrmMethod.h"

#include "AuralisInstCtrlPanTwo.h"
#include "FilterFactorKeys.h"
#ifdef ORVI_PYROLYSIS
#include "PyrolysisPanel.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmMethod::TfrmMethod(TAuralisInstNonVisTwo& detector, QWidget* parent) : QWidget(parent) {
    setObjectName("frmMethod");
    setWindowTitle("Method");
    auto* layout = new QHBoxLayout;

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel("Stop after (min)      (120 max)", this), 0, 0);
    ebxAnalysisTime = new QSpinBox(this);
    ebxAnalysisTime->setObjectName("ebxAnalysisTime");
    ebxAnalysisTime->setRange(1, 120);
    ebxAnalysisTime->setValue(15);
    ebxAnalysisTime->setToolTip("Enter number of minutes a chromatogram is recorded (press the "
                                "Enter key to apply changes)");
    // The filter sees key presses before the spin box does, so Enter can be taken as "apply".
    ebxAnalysisTime->installEventFilter(this);
    edits->addWidget(ebxAnalysisTime, 0, 1);

    edits->addWidget(new QLabel("Filter factor           (1-64)", this), 1, 0);
    speFilter = new QSpinBox(this);
    speFilter->setObjectName("speFilter");
    // The range is kept by the change handler, so that typed values out of it are corrected
    // rather than refused.
    speFilter->setRange(0, 99);
    speFilter->setValue(1);
    // Two typed digits at most, so the 0..99 range of the box is enough for anything typed.
    speFilter->findChild<QLineEdit*>()->setMaxLength(2);
    speFilter->installEventFilter(this);
    // valueChanged also fires on setValue from code, such as ReadSettingsFile, so values set that
    // way are clamped too.
    connect(speFilter, &QSpinBox::valueChanged, this, &TfrmMethod::speFilterChange);
    edits->addWidget(speFilter, 1, 1);

    cbxAutoApply = new QCheckBox("Auto apply settings", this);
    cbxAutoApply->setObjectName("cbxAutoApply");
    cbxAutoApply->setToolTip("Check to apply settings directly");
    connect(cbxAutoApply, &QCheckBox::clicked, this, &TfrmMethod::cbxAutoApplyClick);
    edits->addWidget(cbxAutoApply, 2, 0, 1, 2);
    layout->addLayout(edits);

    AuralisInstCtrlPanTwo1 = new TAuralisInstCtrlPanTwo(this);
    AuralisInstCtrlPanTwo1->setObjectName("AuralisInstCtrlPanTwo1");
    AuralisInstCtrlPanTwo1->SetAuralisInstNonVis(&detector);
    setStartingValues(*AuralisInstCtrlPanTwo1);
    layout->addWidget(AuralisInstCtrlPanTwo1);

#ifdef ORVI_PYROLYSIS
    // With pyrolysis, a vertical layout puts the hidden pyrolysis panel below the edits and the
    // control panel.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    pnlPyrolysis = new TPyrolysisPanel(this);
    pnlPyrolysis->hide();
    outer->addWidget(pnlPyrolysis);
#else
    setLayout(layout);
#endif
}

// What the panel holds until the settings file or a method replaces it: gases on and both
// pumps at half speed, so that a session that never reaches the detector shows no zeros the
// detector was never sent.
void TfrmMethod::setStartingValues(TAuralisInstCtrlPanTwo& panel) {
    panel.SetInstrumentType(ATamsolan_HPLC);
    panel.SetApplySettingsDirect(false);
    panel.SetGain(1);
    panel.SetMode(2);
    panel.SetAnalysisGas(true);
    panel.SetDryerGas(true);
    panel.SetPump1(50);
    panel.SetPump2(50);
    panel.SetPortNumber(0);
    panel.SetBaudRate(2400);
    panel.SetDataBits(7);
    panel.SetStopBits(2);
    panel.SetParity(orvi::Parity::pNone);
}

// An out-of-range value never reaches the callback. Typing 70 calls setValue(64); the handler runs
// again with 64, passes, and reports 64 once. Typing 0 gives 1 in the same way.
void TfrmMethod::speFilterChange(int value) {
    const int held = std::clamp(value, 1, 64);
    if (held != value) {
        speFilter->setValue(held); // raises this handler again with the held value
        return;
    }
    if (OnFilterFactorChange)
        OnFilterFactorChange(held);
}

void TfrmMethod::cbxAutoApplyClick() {
    const bool on = cbxAutoApply->isChecked();
    AuralisInstCtrlPanTwo1->SetApplySettingsDirect(on);
    // The current and pump-speed buttons are usable only while changes are sent directly.
    AuralisInstCtrlPanTwo1->btnSetCurrent->setEnabled(on);
    AuralisInstCtrlPanTwo1->btnSetPumpSpeed->setEnabled(on);
    if (OnAutoApplyClick)
        OnAutoApplyClick(on);
}

void TfrmMethod::ebxAnalysisTimeEnter() {
    // interpretText commits text still being typed, so value() returns what the edit shows.
    ebxAnalysisTime->interpretText();
    if (OnAnalysisTimeEnter)
        OnAnalysisTimeEnter(ebxAnalysisTime->value());
}

bool TfrmMethod::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ebxAnalysisTime &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ebxAnalysisTimeEnter();
            // Returning true consumes Enter, so the spin box does not handle it itself.
            return true;
        }
        if (watched == speFilter && !key->text().isEmpty()) {
            // Backspace is passed as character 8 so filterFactorKeyAccepted can judge it alongside
            // printable keys. A rejected key beeps and is swallowed.
            const QChar c = key->key() == Qt::Key_Backspace ? QChar(8) : key->text().at(0);
            if (!orvi::filterFactorKeyAccepted(speFilter->value(), c)) {
                QApplication::beep();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMethod::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window alive.
    event->ignore();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->showMinimized();
    if (OnClose)
        OnClose();
}
