/*
 * Builds the X and Y axis groups of a chart page and routes their events to the chart's bottom or
 * left axis; each handler picks its controls by the pair (horizontal, maximum). A ticked box
 * leaves that end of the axis automatic and copies the data's limit into its disabled edit. An
 * unticked box lets Enter or Apply set that end from the edit's text. accepted_, indexed by slot,
 * holds the last text each edit had when its value was taken or shown, and restoreEdit puts that
 * text back after a refused entry.
 */
#include "ChartAxisGroups.h"

#include "Chart.h"
#include "Dialogs.h"
#include "Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returned by applyEdit as the refusal text; EdKeyDown shows one, ApplyClick joins both.
const QString MaximumBelowMinimum =
    QStringLiteral("Maximum must be greater than or equal to the minimum");
const QString MinimumAboveMaximum =
    QStringLiteral("Minimum must be less than or equal to the maximum");

// Index into accepted_: X min 0, X max 1, Y min 2, Y max 3.
int slot(bool horizontal, bool maximum) {
    return (horizontal ? 0 : 2) + (maximum ? 1 : 0);
}

// Passes Enter in an edit to the handler.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void(int key)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Every key press reaches the handler, which ignores all keys but Return and Enter. Only those
    // two are consumed, so other keys still reach the edit.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        handler_(key);
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

private:
    std::function<void(int)> handler_;
};

} // namespace

ChartAxisGroups::ChartAxisGroups(orvi::Chart& chart, const QString& prefix, QWidget* parent)
    : QWidget(parent), chart_(chart), prefix_(prefix) {
    setObjectName(prefix + QStringLiteral("AxisGroups"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildGroup(true));
    layout->addWidget(buildGroup(false));
}

QWidget* ChartAxisGroups::buildGroup(bool horizontal) {
    const QString axisName = horizontal ? QStringLiteral("X") : QStringLiteral("Y");
    auto* group = new QGroupBox(axisName + QStringLiteral(" Axis"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Auto"), group), 0, 1);
    for (bool maximum : {false, true}) {
        const QString end = maximum ? QStringLiteral("Max") : QStringLiteral("Min");
        auto* box = new QCheckBox(group);
        box->setObjectName(prefix_ + QStringLiteral("Chk") + axisName + end);
        // Each end starts ticked, with its edit disabled and showing 0; that 0 is also the edit's
        // first accepted text.
        box->setChecked(true);
        auto* edit = new QLineEdit(QStringLiteral("0"), group);
        edit->setObjectName(prefix_ + QStringLiteral("Ed") + axisName + end);
        edit->setEnabled(false);
        edit->setToolTip(QStringLiteral("Press Enter to submit changes"));
        accepted_[slot(horizontal, maximum)] = edit->text();
        const int row = maximum ? 2 : 1;
        grid->addWidget(new QLabel(end, group), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(edit, row, 2);
        (horizontal ? (maximum ? ChkXMax : ChkXMin) : (maximum ? ChkYMax : ChkYMin)) = box;
        (horizontal ? (maximum ? EdXMax : EdXMin) : (maximum ? EdYMax : EdYMin)) = edit;
        connect(box, &QCheckBox::clicked, this,
                [this, horizontal, maximum] { ChkClick(horizontal, maximum); });
        // The filter is parented to its edit and goes with it.
        edit->installEventFilter(new EnterFilter(
            edit, [this, horizontal, maximum](int key) { EdKeyDown(horizontal, maximum, key); }));
    }
    auto* apply = new QPushButton(QStringLiteral("Apply"), group);
    apply->setObjectName(prefix_ + axisName + QStringLiteral("Apply"));
    grid->addWidget(apply, 3, 2);
    (horizontal ? XApply : YApply) = apply;
    connect(apply, &QPushButton::clicked, this, [this, horizontal] { ApplyClick(horizontal); });
    return group;
}

void ChartAxisGroups::AddZoomButtons(QToolBar& toolBar) {
    // Until this is called both zoom buttons stay null.
    TBtnZoomIn = new QToolButton(&toolBar);
    TBtnZoomIn->setObjectName(prefix_ + QStringLiteral("TBtnZoomIn"));
    TBtnZoomIn->setText(QStringLiteral("Zoom In"));
    TBtnZoomIn->setToolTip(QStringLiteral("Zoom in on the chromatogram"));
    TBtnZoomOut = new QToolButton(&toolBar);
    TBtnZoomOut->setObjectName(prefix_ + QStringLiteral("TBtnZoomOut"));
    TBtnZoomOut->setText(QStringLiteral("Zoom Out"));
    TBtnZoomOut->setToolTip(QStringLiteral("Zoom out from the chromatogram"));
    toolBar.addWidget(TBtnZoomIn);
    toolBar.addWidget(TBtnZoomOut);
    connect(TBtnZoomIn, &QToolButton::clicked, this, &ChartAxisGroups::TBtnZoomInClick);
    connect(TBtnZoomOut, &QToolButton::clicked, this, &ChartAxisGroups::TBtnZoomOutClick);
}

QCheckBox* ChartAxisGroups::Chk(bool horizontal, bool maximum) const {
    return horizontal ? (maximum ? ChkXMax : ChkXMin) : (maximum ? ChkYMax : ChkYMin);
}

QLineEdit* ChartAxisGroups::Ed(bool horizontal, bool maximum) const {
    return horizontal ? (maximum ? EdXMax : EdXMin) : (maximum ? EdYMax : EdYMin);
}

orvi::ChartAxis& ChartAxisGroups::axis(bool horizontal) const {
    return horizontal ? chart_.bottomAxis() : chart_.leftAxis();
}

void ChartAxisGroups::showAutoValue(bool horizontal, bool maximum) {
    const auto extent = chart_.dataExtent(horizontal ? orvi::ChartAxis::Direction::Horizontal
                                                     : orvi::ChartAxis::Direction::Vertical);
    // With no data extent the shown limit is 0. Halves round to even: 0.125 becomes 0.12 and 0.375
    // becomes 0.38.
    const double limit = extent ? (maximum ? extent->second : extent->first) : 0.0;
    // To the nearest hundredth, halves to the even neighbour.
    const double rounded = static_cast<double>(orvi::roundHalfEven(limit * 100.0)) / 100.0;
    QLineEdit* edit = Ed(horizontal, maximum);
    // Most charts shown one after another share their time axis: its edits keep their text.
    if (const QString text = orvi::formatFloat(rounded); edit->text() != text)
        edit->setText(text);
    // Recorded even when the text did not change, so a later restore returns to the data's limit.
    accepted_[slot(horizontal, maximum)] = edit->text();
}

void ChartAxisGroups::RefreshAutoEdits() {
    for (bool horizontal : {true, false})
        for (bool maximum : {false, true})
            if (Chk(horizontal, maximum)->isChecked())
                showAutoValue(horizontal, maximum);
}

void ChartAxisGroups::ChkClick(bool horizontal, bool maximum) {
    const bool automatic = Chk(horizontal, maximum)->isChecked();
    orvi::ChartAxis& a = axis(horizontal);
    if (maximum)
        a.setAutomaticMaximum(automatic);
    else
        a.setAutomaticMinimum(automatic);
    // Unticking enables the edit with the limit it last showed; ticking also refreshes that limit.
    Ed(horizontal, maximum)->setEnabled(!automatic);
    if (automatic)
        showAutoValue(horizontal, maximum);
    chart_.replot();
}

QString ChartAxisGroups::applyEdit(bool horizontal, bool maximum) {
    QLineEdit* edit = Ed(horizontal, maximum);
    double value = 0;
    // The trimmed text is parsed, but the untrimmed text is what gets recorded as accepted.
    if (!orvi::parseLocaleFloat(edit->text().trimmed(), value))
        throw std::runtime_error(orvi::notAFloatText(edit->text()).toStdString());
    orvi::ChartAxis& a = axis(horizontal);
    if (maximum) {
        // Each end is checked against the axis's present other end; equal ends pass.
        if (value < a.minimum())
            return MaximumBelowMinimum;
        a.setMaximum(value);
    } else {
        if (value > a.maximum())
            return MinimumAboveMaximum;
        a.setMinimum(value);
    }
    // accepted_ changes only after the axis has taken the value.
    accepted_[slot(horizontal, maximum)] = edit->text();
    chart_.replot();
    return {};
}

void ChartAxisGroups::restoreEdit(bool horizontal, bool maximum) {
    Ed(horizontal, maximum)->setText(accepted_[slot(horizontal, maximum)]);
}

void ChartAxisGroups::EdKeyDown(bool horizontal, bool maximum, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    try {
        const QString refused = applyEdit(horizontal, maximum);
        if (refused.isEmpty())
            return;
        // A refused range puts the previous text back, but text that is not a number is reported
        // and stays in the edit.
        orvi::showWarning(refused);
        restoreEdit(horizontal, maximum);
    } catch (const std::runtime_error& error) {
        orvi::showError(QString::fromStdString(error.what()));
    }
}

void ChartAxisGroups::ApplyClick(bool horizontal) {
    QString messages;
    try {
        // Max is applied before Min, so moving a 0..10 axis to 20..30 works: 30 passes against the
        // old minimum 0, then 20 passes against the new maximum 30. Applying Min first would
        // refuse 20 against 10.
        for (bool maximum : {true, false}) {
            const QString refused = applyEdit(horizontal, maximum);
            if (refused.isEmpty())
                continue;
            // Refusals are collected and shown as one warning, each one followed by a carriage
            // return.
            messages += refused + QLatin1Char('\r');
            restoreEdit(horizontal, maximum);
        }
    } catch (const std::runtime_error& error) {
        // A number that fails to parse stops the loop. An end applied before it stays applied, and
        // the warnings gathered so far are not shown.
        orvi::showError(QString::fromStdString(error.what()));
        return;
    }
    if (!messages.isEmpty())
        orvi::showWarning(messages);
}

void ChartAxisGroups::TBtnZoomInClick() {
    chart_.zoomPercent(110);
}

void ChartAxisGroups::TBtnZoomOutClick() {
    // Zooming out undoes the chart's zoom instead of zooming by a percentage.
    chart_.undoZoom();
}
