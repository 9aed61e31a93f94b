#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QSpinBox;
class TAuralisInstCtrlPanTwo;
class TAuralisInstNonVisTwo;
class TPyrolysisPanel;

// The method window: analysis time, filter factor and the auto-apply switch around the
// detector control panel. It lives as long as the program; closing only minimises it.
class TfrmMethod : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMethod(TAuralisInstNonVisTwo& detector, QWidget* parent = nullptr);

    QSpinBox* ebxAnalysisTime = nullptr; // minutes, 1..120; Enter applies
    QSpinBox* speFilter = nullptr;       // readings per point, 1..64
    QCheckBox* cbxAutoApply = nullptr;
    TAuralisInstCtrlPanTwo* AuralisInstCtrlPanTwo1 = nullptr;
#ifdef ORVI_PYROLYSIS
    // Below the rest; shown only while a temperature controller is used.
    TPyrolysisPanel* pnlPyrolysis = nullptr;
#endif

    // Raised with the edit's value once it is held within 1..64.
    std::function<void(int factor)> OnFilterFactorChange;
    // Enter in the analysis-time edit.
    std::function<void(int minutes)> OnAnalysisTimeEnter;
    std::function<void(bool checked)> OnAutoApplyClick;
    // The window was closed, that is minimised.
    std::function<void()> OnClose;

    void speFilterChange(int value);
    void cbxAutoApplyClick();
    // Enter in the analysis-time edit, also performed after a method has been read.
    void ebxAnalysisTimeEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static void setStartingValues(TAuralisInstCtrlPanTwo& panel);
};
