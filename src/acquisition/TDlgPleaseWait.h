#pragma once

#include <QDialog>

class QLabel;

// Shown without blocking while the detector is initialised or settings are applied; the caller
// sets the caption and frees it when the operation ends, which may be from a detector event
// while a message box is open. It never takes the focus, so that boxes are not made its
// children, and any window that was hands over to its owner rather than dying with it.
class TDlgPleaseWait : public QDialog {
    Q_OBJECT
public:
    explicit TDlgPleaseWait(QWidget* parent = nullptr);
    ~TDlgPleaseWait() override;

    QLabel* lblPleaseWait = nullptr;
};
