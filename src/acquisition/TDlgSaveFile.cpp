#include "TDlgSaveFile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TDlgSaveFile::TDlgSaveFile(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgSaveFile");
    setWindowTitle("Save method or chromatogram");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter Filename :", this));
    Edit1 = new QLineEdit(" ", this);
    Edit1->setObjectName("Edit1");
    layout->addWidget(Edit1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The edit's text is selected whenever the dialog comes up, so that a typed name replaces the
// initial blank, or a rejected name, instead of being appended to it.
void TDlgSaveFile::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
    Edit1->selectAll();
}
