#pragma once

#include <QDialog>

class QPlainTextEdit;

// Free-text notes of the loaded method, shown decoded.
class TDlgNotes : public QDialog {
    Q_OBJECT
public:
    explicit TDlgNotes(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
};
