#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;
class QPushButton;

// "Loading...": shown, not modal, over long loops. Each item advances the bar by 100 divided
// by the number of items (whole numbers). Loops that may be stopped ask Cancelled().
class TProgressFrm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressFrm(QWidget* parent = nullptr);

    void Start(int items);
    void Step();
    void Finish();
    bool Cancelled() const { return cancelled_; }

    QProgressBar* ProgressBar1;
    QPushButton* btnCancel;

protected:
    void reject() override;

private:
    int step_ = 0;
    bool cancelled_ = false;
    QElapsedTimer sincePaint_; // the bar paints at once on each change unless held back
};
