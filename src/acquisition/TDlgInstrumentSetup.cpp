/*
 * Builds the instrument setup dialog as one form holding the instrument type list, a list of the
 * ports found on the computer, and OK and Cancel buttons. In pyrolysis builds, a check box enables
 * a group of temperature controller settings whose port list repeats the detector's port texts.
 * cbxTempControllerClick keeps the group's enabled state and text colour in step with that box.
 */
#include "TDlgInstrumentSetup.h"

#include "ComPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

TDlgInstrumentSetup::TDlgInstrumentSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgInstrumentSetup");
    setWindowTitle("Select Instrument");
    auto* layout = new QFormLayout(this);
    cbxInstrument = new QComboBox(this);
    cbxInstrument->setObjectName("cbxInstrument");
    // An entry's index is the instrument type, so the order of these names has to match the types.
    cbxInstrument->addItems({"Auralis Dovrel", "Auralis Dovrel Tamsolan"});
    layout->addRow("Instrument Type:", cbxInstrument);
    cbxPortNumber = new QComboBox(this);
    cbxPortNumber->setObjectName("cbxPortNumber");
    // Filled once, at construction; a port that appears later shows only in a new dialog.
    for (int n : orvi::ComPort::existingPorts())
        cbxPortNumber->addItem("COM" + QString::number(n));
    layout->addRow("Port:", cbxPortNumber);
#ifdef ORVI_PYROLYSIS
    cbxTempController = new QCheckBox("Use Temperature Controller", this);
    cbxTempController->setObjectName("cbxTempController");
    connect(cbxTempController, &QCheckBox::toggled, this,
            &TDlgInstrumentSetup::cbxTempControllerClick);
    layout->addRow(cbxTempController);
    pnlTempController = new QGroupBox(this);
    pnlTempController->setObjectName("pnlTempController");
    auto* controller = new QFormLayout(pnlTempController);
    // Each list is parented to the group box, so it is enabled and disabled together with the
    // group.
    const auto list = [this](const char* name, const QStringList& items) {
        auto* box = new QComboBox(pnlTempController);
        box->setObjectName(name);
        box->addItems(items);
        return box;
    };
    QStringList addresses;
    // Addresses 1 to 247 as texts, so the list index is the address minus one.
    for (int a = 1; a <= 247; ++a)
        addresses << QString::number(a);
    cbxAddress = list("cbxAddress", addresses);
    controller->addRow("Address:", cbxAddress);
    QStringList ports;
    // Copied from cbxPortNumber, so this has to run after that list is filled.
    for (int i = 0; i < cbxPortNumber->count(); ++i)
        ports << cbxPortNumber->itemText(i);
    cbxControllerPort = list("cbxControllerPort", ports);
    controller->addRow("Com Port:", cbxControllerPort);
    cbxBaudRate = list("cbxBaudRate", {"1200", "2400", "4800", "9600", "19200"});
    // Index 3 selects "9600" as the initial rate.
    cbxBaudRate->setCurrentIndex(3);
    controller->addRow("Baud Rate:", cbxBaudRate);
    cbxDataFrame = list("cbxDataFrame", {"N81", "E81", "O81"});
    controller->addRow("Data Frame:", cbxDataFrame);
    // The range is set before the value; otherwise a value such as 600 would be clamped by the
    // spin box's default range of 0 to 99.
    const auto spin = [this](const char* name, int low, int high, int value) {
        auto* edit = new QSpinBox(pnlTempController);
        edit->setObjectName(name);
        edit->setRange(low, high);
        edit->setValue(value);
        return edit;
    };
    sedtInitTemp = spin("sedtInitTemp", 40, 100, 40);
    controller->addRow("Initial Temperature", sedtInitTemp);
    sedtMaxTemp = spin("sedtMaxTemp", 100, 800, 600);
    controller->addRow("Maximum Temperature", sedtMaxTemp);
    layout->addRow(pnlTempController);
    // Run once so the group starts disabled and greyed, matching the unchecked box.
    cbxTempControllerClick();
#endif
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

#ifdef ORVI_PYROLYSIS
void TDlgInstrumentSetup::cbxTempControllerClick() {
    // The text colour is set by hand as well as the enabled state: grey 128,128,128 while
    // unchecked, black while checked.
    const bool on = cbxTempController->isChecked();
    pnlTempController->setEnabled(on);
    QPalette palette = pnlTempController->palette();
    palette.setColor(QPalette::WindowText, on ? QColor(Qt::black) : QColor(128, 128, 128));
    pnlTempController->setPalette(palette);
}
#endif
