#pragma once

#include <QDialog>

class QLabel;

// Asks where a loaded method's scale goes. exec() returns an orvi::ModalResult: OK (the
// active window), Abort ("Open New Window") or Cancel; closing gives None.
class TDlgSetScale : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSetScale(QWidget* parent = nullptr);

    QLabel* lblExplanation = nullptr;
};
