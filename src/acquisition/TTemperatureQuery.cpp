/*
 * Builds a modal input query for a tuning temperature: a label, a spin box with one decimal from
 * 40.0 to 464.0 that starts at 40.0, and OK and Cancel buttons wired to accept and reject. The
 * caller reads sedtTemperature after the dialog returns.
 */
#include "TTemperatureQuery.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTemperatureQuery::TTemperatureQuery(QWidget* parent) : QDialog(parent) {
    setObjectName("TemperatureQuery");
    setWindowTitle("Tunning");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter Temperature", this));
    sedtTemperature = new QDoubleSpinBox(this);
    sedtTemperature->setObjectName("sedtTemperature");
    sedtTemperature->setRange(40.0, 464.0);
    sedtTemperature->setDecimals(1);
    sedtTemperature->setValue(40.0);
    layout->addWidget(sedtTemperature);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    // OK is the default button, so Enter in the spin box accepts the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
