#pragma once

#include <QDialog>
#include <optional>

class QSpinBox;

// Asks for the grid row a sequence starts from ("Start From") or the single row to run ("Row to
// run"): a whole number, preset to 1.
class TfrmRowNumber : public QDialog {
    Q_OBJECT
public:
    // lastRow: the grid's last row, the largest number the field takes.
    TfrmRowNumber(const QString& caption, int lastRow, QWidget* parent = nullptr);

    QSpinBox* speRow = nullptr;

    // Shows the dialog modally; the number on OK, nothing on Cancel.
    static std::optional<int> ask(const QString& caption, int lastRow, QWidget* parent = nullptr);
};
