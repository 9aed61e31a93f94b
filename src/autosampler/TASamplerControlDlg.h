#pragma once

#include "SamplerMessages.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;

// The autosampler control dialog. It holds the driver's translatable texts beside the captions
// of its controls; the driver makes one at construction only to copy the texts out. Its buttons
// carry no actions.
class TASamplerControlDlg : public QDialog {
    Q_OBJECT
public:
    explicit TASamplerControlDlg(QWidget* parent = nullptr);

    // strasMessage1 .. strasMessage15 in the dialog's language.
    QStringList Messages() const { return messages_; }
    // The read-only field that shows the wait computed for an aspirate or dispense, in ticks.
    void ShowDilutorWait(int ticks);

private:
    QStringList messages_;
    QLineEdit* wait_ = nullptr;
};
