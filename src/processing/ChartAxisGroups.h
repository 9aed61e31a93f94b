#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace orvi {
class Chart;
class ChartAxis;
} // namespace orvi

// The "X Axis" and "Y Axis" groups of a chromatogram page and its zoom buttons. Controls are
// named with the page's prefix ("s_ChkXMin", "a_EdYMax", "s_XApply", "a_TBtnZoomIn").
//
// A ticked "Auto" box leaves its end of the axis to the data and shows the data's limit in its
// disabled edit, to 0.01; unticked, the axis keeps its present range and the edit takes a
// value with Enter or "Apply". A maximum below the minimum, or a minimum above the maximum, is
// refused with a warning and the edit shows its previous text again.
class ChartAxisGroups : public QWidget {
    Q_OBJECT
public:
    ChartAxisGroups(orvi::Chart& chart, const QString& prefix, QWidget* parent = nullptr);

    // After a chromatogram was displayed: each edit whose box is ticked shows the new limit.
    void RefreshAutoEdits();
    // "Zoom in on the chromatogram" and "Zoom out from the chromatogram".
    void AddZoomButtons(QToolBar& toolBar);

    // Handlers; `horizontal` picks the X group, `maximum` the Max row.
    void ChkClick(bool horizontal, bool maximum);
    void EdKeyDown(bool horizontal, bool maximum, int key);
    void ApplyClick(bool horizontal);
    void TBtnZoomInClick();
    void TBtnZoomOutClick();

    QCheckBox* Chk(bool horizontal, bool maximum) const;
    QLineEdit* Ed(bool horizontal, bool maximum) const;
    QPushButton* Apply(bool horizontal) const { return horizontal ? XApply : YApply; }

    QCheckBox* ChkXMin;
    QLineEdit* EdXMin;
    QCheckBox* ChkXMax;
    QLineEdit* EdXMax;
    QCheckBox* ChkYMin;
    QLineEdit* EdYMin;
    QCheckBox* ChkYMax;
    QLineEdit* EdYMax;
    QPushButton* XApply;
    QPushButton* YApply;
    QToolButton* TBtnZoomIn = nullptr;
    QToolButton* TBtnZoomOut = nullptr;

private:
    orvi::ChartAxis& axis(bool horizontal) const;
    QWidget* buildGroup(bool horizontal);
    void showAutoValue(bool horizontal, bool maximum);
    // Takes the edit's number as the limit: empty when taken, else the warning's text. A text
    // that is no number raises the conversion error.
    QString applyEdit(bool horizontal, bool maximum);
    void restoreEdit(bool horizontal, bool maximum);

    orvi::Chart& chart_;
    QString prefix_;
    // The text each edit showed before the user's last change, to undo it: X min, X max,
    // Y min, Y max.
    QString accepted_[4];
};
