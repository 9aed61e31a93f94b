/*
 * Modal dialog listing the existing COM ports, each item carrying its number, for picking a
 * replacement port. choose runs the dialog and returns the chosen number only when it closes with
 * OK.
 */
#include "PortSelectDialog.h"

#include "ComPort.h"
#include "ResultButtons.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvi {

PortSelectDialog::PortSelectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PortSelectDialog");
    setWindowTitle("Select Port");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The configured serial port is not valid.", this));
    layout->addWidget(new QLabel("Please choose another port.", this));
    lbxPorts = new QListWidget(this);
    lbxPorts->setObjectName("lbxPorts");
    // The COM number is stored in the item under Qt::UserRole, where chosenPort reads it back.
    for (int number : ComPort::existingPorts()) {
        auto* item = new QListWidgetItem(QString("COM%1").arg(number), lbxPorts);
        item->setData(Qt::UserRole, number);
    }
    // Selecting the first row means OK returns a port whenever the list is not empty.
    if (lbxPorts->count() > 0)
        lbxPorts->setCurrentRow(0);
    layout->addWidget(lbxPorts);
    layout->addLayout(resultButtonRow(
        *this, {{"btnOK", "OK", ModalResult::OK}, {"btnCancel", "Cancel", ModalResult::Cancel}}));
}

std::optional<int> PortSelectDialog::chosenPort() const {
    const QListWidgetItem* item = lbxPorts->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toInt();
}

std::optional<int> PortSelectDialog::choose(QWidget* parent) {
    PortSelectDialog dialog(parent);
    // Any result other than OK yields no port.
    if (dialog.exec() != int(ModalResult::OK))
        return std::nullopt;
    return dialog.chosenPort();
}

} // namespace orvi
