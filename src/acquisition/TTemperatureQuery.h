#pragma once

#include <QDialog>

class QDoubleSpinBox;

// Asks for the temperature at which the controller tunes itself, laid out like an input query.
class TTemperatureQuery : public QDialog {
    Q_OBJECT
public:
    explicit TTemperatureQuery(QWidget* parent = nullptr);

    QDoubleSpinBox* sedtTemperature = nullptr; // 40.0 .. 464.0 degrees
};
