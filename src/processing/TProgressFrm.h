#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QProgressBar;
class QPushButton;

namespace orvi {
class Dialogs;
}

// "Loading...": shown, not modal, over long loops. Each item advances the bar by 100 divided
// by the number of items (whole numbers). Loops that may be stopped ask Cancelled().
// It stays on top of the program's windows, so from Start to Finish it steps aside while any
// dialog of the loop (an error box about one file, say) is open, and comes back after it.
class TProgressFrm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressFrm(QWidget* parent = nullptr);
    ~TProgressFrm() override;

    void Start(int items);
    void Step();
    void Finish();
    bool Cancelled() const { return cancelled_; }

    QProgressBar* ProgressBar1;
    QPushButton* btnCancel;

protected:
    void reject() override;

private:
    void comeBack();

    // The dialog service in use before Start, while a stepping-aside one stands in for it.
    std::unique_ptr<orvi::Dialogs> outerDialogs_;
    int step_ = 0;
    bool cancelled_ = false;
    QElapsedTimer sincePaint_; // the bar paints at once on each change unless held back
};
