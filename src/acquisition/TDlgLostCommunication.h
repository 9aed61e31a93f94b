#pragma once

#include <QDialog>

class QLabel;

// Offered when the detector stops answering. exec() returns an orvi::ModalResult: Retry,
// Yes for "Instrument Setup", Cancel; closing gives None.
class TDlgLostCommunication : public QDialog {
    Q_OBJECT
public:
    explicit TDlgLostCommunication(int portNumber, QWidget* parent = nullptr);

    QLabel* lblTextLabel = nullptr;
};
