/*
 * Builds the about dialog as three stacked labels and an OK button that accepts it. The memory
 * figure is read once, when the dialog is constructed, and does not refresh while the dialog is
 * open.
 */
#include "TAboutBox.h"

#include "ProcessInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    auto* layout = new QVBoxLayout(this);
    ProductName = new QLabel("Product Name: " + orvi::productName(), this);
    ProductName->setObjectName("ProductName");
    Version = new QLabel("Version: " + orvi::productVersion(), this);
    Version->setObjectName("Version");
    lblMemory = new QLabel(orvi::memoryUsedText(orvi::residentKiB()), this);
    lblMemory->setObjectName("lblMemory");
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(lblMemory);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
