#pragma once

#include <QDialog>

class QLabel;

// Shown without blocking while the detector is initialised or settings are applied; the caller
// sets the caption and frees it when the operation ends.
class TDlgPleaseWait : public QDialog {
    Q_OBJECT
public:
    explicit TDlgPleaseWait(QWidget* parent = nullptr);

    QLabel* lblPleaseWait = nullptr;
};
