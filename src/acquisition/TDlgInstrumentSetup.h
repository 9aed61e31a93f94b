#pragma once

#include <QDialog>

class QComboBox;

// Chooses the detector type and its serial port among the ports that exist on this computer,
// free or in use, in ascending order.
class TDlgInstrumentSetup : public QDialog {
    Q_OBJECT
public:
    explicit TDlgInstrumentSetup(QWidget* parent = nullptr);

    QComboBox* cbxInstrument = nullptr; // index = instrument type
    QComboBox* cbxPortNumber = nullptr; // "COM" + number
};
