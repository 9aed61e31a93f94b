/*
 * Builds the scale question: a warning icon beside an explanation label that the caller fills,
 * then OK, Open New Window and Cancel buttons mapped to OK, Abort and Cancel.
 */
#include "TDlgSetScale.h"

#include "ResultButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TDlgSetScale::TDlgSetScale(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgSetScale");
    setWindowTitle("Set scale settings");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    top->addWidget(picture);
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName("lblExplanation");
    // Stretch 1 gives the explanation all the width the icon leaves.
    top->addWidget(lblExplanation, 1);
    layout->addLayout(top);

    layout->addLayout(orvi::resultButtonRow(
        *this, {{"OKBtn", "OK", orvi::ModalResult::OK},
                {"btnOpenNewWindow", "Open New Window", orvi::ModalResult::Abort},
                {"CancelBtn", "Cancel", orvi::ModalResult::Cancel}}));
}
