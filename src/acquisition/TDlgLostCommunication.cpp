/*
 * Builds the lost communication dialog: a boxed message naming the port, and three buttons whose
 * choice exec() returns as a ModalResult.
 */
#include "TDlgLostCommunication.h"

#include "DialogText.h"
#include "ResultButtons.h"

#include <QFrame>
#include <QLabel>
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
    // For port 3 the first line reads "Instrument Not Responding on COM 3". The mixed "\r\n" and
    // "\r\n\n" breaks pass through normaliseLineBreaks before they are shown.
    lblTextLabel->setText(orvi::normaliseLineBreaks(
        "Instrument Not Responding on COM " + QString::number(portNumber) + "\r\n" +
        "Please Do the following:" + "\r\n\n" + "1 - Check the Serial Link." + "\r\n" +
        "2 - Make sure the Instrument is (still) powered on." + "\r\n"));
    frameLayout->addWidget(lblTextLabel);
    layout->addWidget(frame);

    layout->addLayout(orvi::resultButtonRow(
        *this, {{"btnRetry", "Retry", orvi::ModalResult::Retry},
                {"btnInstrumentSetup", "Instrument Setup", orvi::ModalResult::Yes},
                {"btnCancel", "Cancel", orvi::ModalResult::Cancel}}));
}
