#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

// Chooses the detector type and its serial port among the ports that exist on this computer,
// free or in use, in ascending order.
class TDlgInstrumentSetup : public QDialog {
    Q_OBJECT
public:
    explicit TDlgInstrumentSetup(QWidget* parent = nullptr);

    QComboBox* cbxInstrument = nullptr; // index = instrument type
    QComboBox* cbxPortNumber = nullptr; // "COM" + number
#ifdef ORVI_PYROLYSIS
    // The furnace's temperature controller.
    QCheckBox* cbxTempController = nullptr;
    QGroupBox* pnlTempController = nullptr; // enabled while the box is checked
    QComboBox* cbxAddress = nullptr;        // "1" .. "247"
    QComboBox* cbxControllerPort = nullptr; // "COM" + number
    QComboBox* cbxBaudRate = nullptr;       // index = baud rate index
    QComboBox* cbxDataFrame = nullptr;      // "N81", "E81", "O81"
    QSpinBox* sedtInitTemp = nullptr;       // 40 .. 100
    QSpinBox* sedtMaxTemp = nullptr;        // 100 .. 800
    void cbxTempControllerClick();
#endif
};
