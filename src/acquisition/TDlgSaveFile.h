#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the name of a method or chromatogram; the caller checks and completes the name.
class TDlgSaveFile : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSaveFile(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
