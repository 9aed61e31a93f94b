/*
 * Declares the dialog whose single line edit holds a chromatogram's title.
 */
#pragma once

#include <QDialog>

class QLineEdit;

// Edits a chromatogram's title.
class TDlgGraphSettings : public QDialog {
    Q_OBJECT
public:
    explicit TDlgGraphSettings(QWidget* parent = nullptr);

    QLineEdit* ebxGraphTitle = nullptr;
};
