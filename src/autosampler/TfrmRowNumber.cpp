/*
 * Builds a modal dialog with one spin box for a grid row and OK and Cancel buttons from
 * resultButtonRow. ask creates the dialog on the stack, runs it, and returns the row only when the
 * dialog ends with ModalResult::OK.
 */
#include "TfrmRowNumber.h"

#include "ResultButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TfrmRowNumber::TfrmRowNumber(const QString& caption, int lastRow, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmRowNumber");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    speRow = new QSpinBox(this);
    speRow->setObjectName("speRow");
    // The upper bound never drops below 1, so lastRow 0 still gives the valid range 1 to 1.
    speRow->setRange(1, std::max(lastRow, 1));
    speRow->setValue(1);
    auto* label = new QLabel("Row Number", this);
    label->setObjectName("lblRowNumber");
    label->setBuddy(speRow);
    form->addRow(label, speRow);
    layout->addLayout(form);
    layout->addLayout(
        orvi::resultButtonRow(*this, {{"btnOK", "OK", orvi::ModalResult::OK},
                                      {"btnCancel", "Cancel", orvi::ModalResult::Cancel}}));
}

std::optional<int> TfrmRowNumber::ask(const QString& caption, int lastRow, QWidget* parent) {
    TfrmRowNumber dialog(caption, lastRow, parent);
    // Selecting the text lets a typed number replace the preset 1 at once.
    dialog.speRow->selectAll();
    if (dialog.exec() != int(orvi::ModalResult::OK))
        return std::nullopt;
    return dialog.speRow->value();
}
