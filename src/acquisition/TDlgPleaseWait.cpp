#include "TDlgPleaseWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TDlgPleaseWait::TDlgPleaseWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("DlgPleaseWait");
    setWindowTitle("Initialising Instrument");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblPleaseWait = new QLabel("Please Wait...", this);
    lblPleaseWait->setObjectName("lblPleaseWait");
    layout->addWidget(lblPleaseWait);
    // A busy bar stands in for the searching animation.
    auto* animation = new QProgressBar(this);
    animation->setObjectName("Animate1");
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    layout->addWidget(animation);
}
