#include "TDlgInstrumentSetup.h"

#include "ComPort.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

TDlgInstrumentSetup::TDlgInstrumentSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgInstrumentSetup");
    setWindowTitle("Select Instrument");
    auto* layout = new QFormLayout(this);
    cbxInstrument = new QComboBox(this);
    cbxInstrument->setObjectName("cbxInstrument");
    cbxInstrument->addItems({"Auralis Dovrel", "Auralis Dovrel Tamsolan"});
    layout->addRow("Instrument Type:", cbxInstrument);
    cbxPortNumber = new QComboBox(this);
    cbxPortNumber->setObjectName("cbxPortNumber");
    for (int n : orvi::ComPort::existingPorts())
        cbxPortNumber->addItem("COM" + QString::number(n));
    layout->addRow("Port:", cbxPortNumber);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}
