#include "TDlgLostCommunication.h"

#include "DialogText.h"
#include "Dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDlgLostCommunication::TDlgLostCommunication(int portNumber, QWidget* parent) : QDialog(parent) {
    setObjectName("DlgLostCommunication");
    setWindowTitle("Lost Communication ");
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* frameLayout = new QVBoxLayout(frame);
    lblTextLabel = new QLabel(frame);
    lblTextLabel->setObjectName("lblTextLabel");
    lblTextLabel->setText(orvi::normaliseLineBreaks(
        "Instrument Not Responding on COM " + QString::number(portNumber) + "\r\n" +
        "Please Do the following:" + "\r\n\n" + "1 - Check the Serial Link." + "\r\n" +
        "2 - Make sure the Instrument is (still) powered on." + "\r\n"));
    frameLayout->addWidget(lblTextLabel);
    layout->addWidget(frame);

    auto* row = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption, orvi::ModalResult r) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, r] { done(static_cast<int>(r)); });
        row->addWidget(b);
    };
    addButton("btnRetry", "Retry", orvi::ModalResult::Retry);
    addButton("btnInstrumentSetup", "Instrument Setup", orvi::ModalResult::Yes);
    addButton("btnCancel", "Cancel", orvi::ModalResult::Cancel);
    layout->addLayout(row);
}
