/*
 * Implements a chromatogram window. A fixed-width left panel holds the X and Y scale groups and
 * the "Method used" lines, a thin lime strip divides it from a cross-hair read-out, and below that
 * read-out sits a chart with one fast-line series. The scale edits and auto boxes drive the axes
 * through controlsOf, setAxisLimit and cbxAutoClick. applyScale and captureScale move a whole
 * ScaleSettings in and out, and showAxisLimits copies the axes back to the edits. After each draw
 * the chart calls back to paint the analysis-time marker and the cross-hair, and closeEvent
 * consults callbacks the owner sets.
 */
#include "TGraphForm.h"

#include "Chart.h"
#include "Dialogs.h"
#include "MethodUsedTexts.h"
#include "ScaleRules.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The panel's fixed width. fitLeftPanelFont is given this less the panel's 2+2 margins, the
// group's 4+2 margins and the group frame on both sides; with a one-pixel frame that is 97 - 4 - 6
// - 2 = 85 pixels.
constexpr int kLeftPanelWidth = 97;
// The colour addLivePoint gives the series.
const QColor kLiveColour(255, 0, 0);
const QColor kCrossHairColour(0, 128, 0);

// A decimal as a scale edit or a stored scale holds it; the edits take "." or ",".
std::optional<double> decimalOf(const QString& text) {
    double value = 0;
    // Blanks at either end are dropped first, so " 2.5 " reads the same as "2.5".
    if (!orvi::parseLocaleFloat(text.trimmed(), value))
        return std::nullopt;
    return value;
}

// The left panel keeps its 97 pixels; its font steps down until the longest "Method used"
// lines (gain 1000, emission, full pumps, currents with a decimal) fit in it.
void fitLeftPanelFont(QWidget& panel, int textWidth) {
    TInstrumentSettings widest;
    widest.Gain = 3;
    widest.Mode = 2;
    widest.Pump1 = widest.Pump2 = 100;
    widest.PrimaryCurrent = 37.5f;
    widest.BoostCurrent = 57.5f;
    const orvi::MethodUsedTexts texts = orvi::methodUsedTexts(widest);
    QFont font = panel.font();
    // Steps down by half a point from the panel's size to 5. The first size at which every text
    // fits is kept; if none fits, the last size tried stays. A font sized in pixels reports -1, so
    // the loop never runs and the font is left as it is.
    for (double points = font.pointSizeF(); points >= 5.0; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        if (std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
                return metrics.horizontalAdvance(text) <= textWidth;
            }))
            break;
    }
    panel.setFont(font);
}

} // namespace

bool setAxisRange(orvi::ChartAxis& axis, double minimum, double maximum) {
    // A reversed range is refused before the axis is touched.
    if (minimum > maximum)
        return false;
    try {
        // The end that moves towards the other is set second, so the two never cross part-way.
        // Going from 0..10 to 20..30, the maximum becomes 30 first and then the minimum 20. Going
        // from 20..30 to 0..10, the minimum goes to 0 first.
        if (minimum > axis.maximum()) {
            axis.setMaximum(maximum);
            axis.setMinimum(minimum);
        } else {
            axis.setMinimum(minimum);
            axis.setMaximum(maximum);
        }
    } catch (const orvi::AxisRangeError&) {
        // An automatic end still follows the data and bars the other end from passing it; the
        // value shows once the end is made manual.
        return false;
    }
    return true;
}

TGraphForm::TGraphForm(QWidget* parent) : QWidget(parent) {
    setObjectName("GraphForm");
    setWindowTitle("Untitled");
    // Closing the form hides it without deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* left = new QWidget(this);
    left->setObjectName("pnlLeft");
    left->setFixedWidth(kLeftPanelWidth);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    leftLayout->addWidget(buildScaleGroup("X scale", true));
    leftLayout->addWidget(buildScaleGroup("Y scale", false));

    gbxMethodUsed = new QGroupBox("Method used", left);
    gbxMethodUsed->setObjectName("gbxMethodUsed");
    auto* methodLayout = new QVBoxLayout(gbxMethodUsed);
    methodLayout->setContentsMargins(4, 2, 2, 2);
    methodLayout->setSpacing(0);
    // The six label members are reached through their addresses, so one loop both creates and
    // names them.
    QLabel** labels[] = {&lblGain, &lblMode, &lblPump1, &lblPump2, &lblPCurr, &lblBCurr};
    const char* names[] = {"lblGain", "lblMode", "lblPump1", "lblPump2", "lblPCurr", "lblBCurr"};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = new QLabel(gbxMethodUsed);
        (*labels[i])->setObjectName(names[i]);
        methodLayout->addWidget(*labels[i]);
    }
    methodLayout->addStretch();
    leftLayout->addWidget(gbxMethodUsed);
    leftLayout->addStretch();
    layout->addWidget(left);
    // Twice the style's frame width: one frame on each side of the group box.
    const int frame = 2 * left->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    fitLeftPanelFont(*left, kLeftPanelWidth - 4 - 6 - frame);

    // A two-pixel lime strip drawn as a divider between the panel and the chart; it does not
    // resize anything.
    auto* splitter = new QFrame(this);
    splitter->setObjectName("Splitter1");
    splitter->setFixedWidth(2);
    splitter->setAutoFillBackground(true);
    QPalette lime = splitter->palette();
    lime.setColor(QPalette::Window, QColor(0, 255, 0));
    splitter->setPalette(lime);
    layout->addWidget(splitter);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* strip = new QWidget(right);
    strip->setObjectName("pnlCrossHair");
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 1, 4, 1);
    // Both read-out labels are blue and share the strip's width equally.
    for (QLabel** l : {&lblPosCrossHairX, &lblPosCrossHairY}) {
        *l = new QLabel(strip);
        QPalette blue = (*l)->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        (*l)->setPalette(blue);
        stripLayout->addWidget(*l, 1);
    }
    lblPosCrossHairX->setObjectName("lblPosCrossHairX");
    lblPosCrossHairY->setObjectName("lblPosCrossHairY");
    rightLayout->addWidget(strip);

    Chart1 = new orvi::Chart(right);
    Chart1->setObjectName("Chart1");
    Chart1->setBackgroundColour(Qt::white);
    Chart1->setLegendVisible(false);
    Chart1->bottomAxis().setTitle("Time");
    Chart1->leftAxis().setTitle("Signal");
    // Unsmoothed and thinned to the pixels, so a repaint costs the same at 28800 points as at 100.
    Series1 = Chart1->addSeries(orvi::SeriesKind::FastLine);
    Series1->setXOrdered(true);
    Series1->setCursor(Qt::CrossCursor);
    // The chart calls these back: mouse moves update the read-out and the cross-hair, and each
    // draw ends with the overlay of ChartAfterDraw.
    Chart1->OnMouseMove = [this](QPoint pos) { ChartMouseMove(pos); };
    Chart1->OnAfterDraw = [this](QPainter& painter) { ChartAfterDraw(painter); };
    rightLayout->addWidget(Chart1, 1);
    layout->addWidget(right, 1);

    // Creation, then what showing sets.
    showBlankMethodUsed();
    // 92 pixels is also the height LoadFromFile gives a first-type file; Tamsolan files get 131.
    setMethodUsedHeight(92);
    setTitle("Chromatogram");
    lblPosCrossHairX->setText("X:     0.0");
    lblPosCrossHairY->setText("Y:     0.0");
}

TGraphForm::~TGraphForm() = default;

QWidget* TGraphForm::buildScaleGroup(const QString& caption, bool horizontal) {
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(horizontal ? "gbxXScale" : "gbxYScale");
    (horizontal ? gbxXScale : gbxYScale) = group;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel("auto", group), 0, 0);
    const QString axis = horizontal ? "X" : "Y";
    // Each limit takes two grid rows: the auto box and underlined caption on row r, and the edit
    // spanning both columns on row r + 1. The minimum uses rows 1 and 2, the maximum rows 3 and 4.
    // Names follow the axis letter, for example "ebxXasMinimumVal".
    const auto row = [&](int r, const QString& caption, bool minimum) {
        auto* box = new QCheckBox(group);
        box->setObjectName("cbx" + axis + "asAuto" + (minimum ? "Minimum" : "Maximum"));
        auto* label = new QLabel("<u>" + caption + "</u>", group);
        auto* edit = new QLineEdit(group);
        edit->setObjectName("ebx" + axis + "as" + (minimum ? "Minimum" : "Maximum") + "Val");
        // Key presses in the edit pass through eventFilter first.
        edit->installEventFilter(this);
        grid->addWidget(box, r, 0);
        grid->addWidget(label, r, 1);
        grid->addWidget(edit, r + 1, 0, 1, 2);
        // Connected to clicked, not toggled, so setting the box from code does not run
        // cbxAutoClick; setCheckedWithClick calls it by hand instead.
        connect(box, &QCheckBox::clicked, this, [this, box] { cbxAutoClick(box); });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { ebxValueEnter(edit); });
        return std::pair{box, edit};
    };
    auto [minBox, minEdit] = row(1, "Min.", true);
    auto [maxBox, maxEdit] = row(3, "Max.", false);
    if (horizontal) {
        cbxXasAutoMinimum = minBox, ebxXasMinimumVal = minEdit;
        cbxXasAutoMaximum = maxBox, ebxXasMaximumVal = maxEdit;
    } else {
        cbxYasAutoMinimum = minBox, ebxYasMinimumVal = minEdit;
        cbxYasAutoMaximum = maxBox, ebxYasMaximumVal = maxEdit;
    }
    return group;
}

QString TGraphForm::title() const {
    return Chart1->title();
}

void TGraphForm::setTitle(const QString& title) {
    Chart1->setTitle(title);
}

bool TGraphForm::titleChanged() const {
    // Compared as the file would store it, so that a title longer than a file holds does
    // not ask to be saved again and again.
    return orvi::chromatogramTitleLine(title()) != SavedTitle;
}

void TGraphForm::showMethodUsed(const TInstrumentSettings& settings, int groupHeight) {
    const orvi::MethodUsedTexts texts = orvi::methodUsedTexts(settings);
    QLabel* labels[] = {lblGain, lblMode, lblPump1, lblPump2, lblPCurr, lblBCurr};
    // The first type fills only gain, mode and the two pumps; the two current labels keep whatever
    // text they had.
    const int count = InstrumentTypeName == "ATamsolan_HPLC" ? 6 : 4;
    for (int i = 0; i < count; ++i)
        labels[i]->setText(texts[i]);
    setMethodUsedHeight(groupHeight);
}

void TGraphForm::showBlankMethodUsed() {
    const orvi::MethodUsedTexts texts = orvi::blankMethodUsedTexts();
    QLabel* labels[] = {lblGain, lblMode, lblPump1, lblPump2, lblPCurr, lblBCurr};
    const int count = InstrumentTypeName == "ATamsolan_HPLC" ? 6 : 4;
    for (int i = 0; i < count; ++i)
        labels[i]->setText(texts[i]);
}

void TGraphForm::setMethodUsedHeight(int pixels) {
    gbxMethodUsed->setFixedHeight(pixels);
    QLabel* labels[] = {lblGain, lblMode, lblPump1, lblPump2, lblPCurr, lblBCurr};
    // Lines beyond what the height holds are hidden, counting from the top.
    const int shown = orvi::methodUsedVisibleLines(pixels);
    for (int i = 0; i < 6; ++i)
        labels[i]->setVisible(i < shown);
}

void TGraphForm::addLivePoint(double minutes, double signal) {
    // Checked first so the colour is set once, on the first live point, rather than on every
    // point.
    if (Series1->colour() != kLiveColour)
        Series1->setColour(kLiveColour);
    Series1->add(minutes, signal);
}

std::vector<orvi::ChromatogramPoint> TGraphForm::points(qsizetype first) const {
    std::vector<orvi::ChromatogramPoint> result;
    // Taking the maximum with 0 keeps the reservation from going negative when first is past the
    // end. With 10 points, first = 4 gives 6 points and first = 12 gives none.
    result.reserve(std::max<qsizetype>(0, Series1->count() - first));
    for (int i = int(first); i < Series1->count(); ++i)
        result.push_back({Series1->x(i), Series1->y(i)});
    return result;
}

bool TGraphForm::hasPoints() const {
    return Series1->count() > 0;
}

orvi::ChromatogramReadResult TGraphForm::LoadFromFile(const QString& path) {
    orvi::ChromatogramReadResult result = orvi::loadChromatogram(path);
    // A failed read returns before anything on the form changes.
    if (!result)
        return result;
    const orvi::ChromatogramData& data = result.data;
    // Title, method path and method lines are taken only when the file held settings. The points
    // are taken either way and are added after any the series already holds.
    if (data.settings) {
        SavedTitle = data.title;
        setTitle(data.title);
        MethodPath = data.methodPath;
        showMethodUsed(*data.settings, InstrumentTypeName == "ATamsolan_HPLC" ? 131 : 92);
    }
    for (const orvi::ChromatogramPoint& p : data.points)
        Series1->add(p.x, p.y);
    // An empty point list gives no extent and leaves the axes as they were.
    if (const auto extent = orvi::chromatogramExtent(data.points)) {
        setAxisRange(Chart1->bottomAxis(), extent->minX, extent->maxX);
        setAxisRange(Chart1->leftAxis(), extent->minY, extent->maxY);
    }
    // The edits show the limits the axes actually took, which differ from the extent when
    // setAxisRange refused it.
    showAxisLimits();
    Chart1->replot();
    return result;
}

void TGraphForm::showAxisLimits() {
    ebxXasMinimumVal->setText(orvi::formatGeneral(Chart1->bottomAxis().minimum(), 4));
    ebxXasMaximumVal->setText(orvi::formatGeneral(Chart1->bottomAxis().maximum(), 4));
    ebxYasMinimumVal->setText(orvi::formatGeneral(Chart1->leftAxis().minimum(), 4));
    ebxYasMaximumVal->setText(orvi::formatGeneral(Chart1->leftAxis().maximum(), 4));
}

// Maps a box or an edit to its limit's four facts: the box, the edit, whether it is a minimum, and
// whether it is on the X axis.
TGraphForm::ScaleControls TGraphForm::controlsOf(const QObject* control) const {
    const ScaleControls all[] = {
        {cbxXasAutoMinimum, ebxXasMinimumVal, true, true},
        {cbxXasAutoMaximum, ebxXasMaximumVal, false, true},
        {cbxYasAutoMinimum, ebxYasMinimumVal, true, false},
        {cbxYasAutoMaximum, ebxYasMaximumVal, false, false},
    };
    for (const ScaleControls& c : all)
        if (control == c.box || control == c.edit)
            return c;
    // Only the eight scale controls are expected here.
    throw std::logic_error("not a scale control");
}

orvi::ChartAxis& TGraphForm::axisOf(const ScaleControls& c) const {
    return c.horizontal ? Chart1->bottomAxis() : Chart1->leftAxis();
}

// Sets one end of an axis from an edit's text; a text that is no number, or a limit that would
// pass the other end, is reported and the axis keeps its value.
void TGraphForm::setAxisLimit(const ScaleControls& c, const QString& text) {
    const std::optional<double> value = decimalOf(text);
    if (!value) {
        orvi::showError(orvi::notAFloatText(text));
        return;
    }
    orvi::ChartAxis& axis = axisOf(c);
    try {
        c.minimum ? axis.setMinimum(*value) : axis.setMaximum(*value);
    } catch (const orvi::AxisRangeError& e) {
        orvi::showError(QString::fromStdString(e.what()));
        return;
    }
    // Replotted only when the limit was taken.
    Chart1->replot();
}

void TGraphForm::cbxAutoClick(QCheckBox* box) {
    const ScaleControls c = controlsOf(box);
    orvi::ChartAxis& axis = axisOf(c);
    const bool automatic = box->isChecked();
    // The edit is enabled only while its end is manual. Turning an end manual applies the edit's
    // current text at once, which reports an error if the text is no number.
    c.minimum ? axis.setAutomaticMinimum(automatic) : axis.setAutomaticMaximum(automatic);
    c.edit->setEnabled(!automatic);
    if (!automatic)
        setAxisLimit(c, c.edit->text());
    Chart1->replot();
}

void TGraphForm::ebxValueEnter(QLineEdit* edit) {
    // An empty edit is ignored without a message.
    if (!edit->text().isEmpty())
        setAxisLimit(controlsOf(edit), edit->text());
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without a character (arrows, Enter, Delete) keep their usual meaning.
        if (text.size() == 1 && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
            !orvi::acceptScaleEditKey(text.at(0), static_cast<QLineEdit*>(watched)->text())) {
            // For example, with "1.5" in the edit a further "." is refused: the beep sounds and
            // returning true swallows the key.
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphForm::setCheckedWithClick(QCheckBox* box, bool checked) {
    // setChecked does not emit clicked, so the handler is called by hand, and only when the state
    // really changes.
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    cbxAutoClick(box);
}

void TGraphForm::applyScale(orvi::ScaleSettings& scale, int analysisTime) {
    // The boxes are set before the edit texts, so a box turned manual here first applies the
    // edit's previous text. The ranges below then set the new values.
    setCheckedWithClick(cbxXasAutoMinimum, scale.minimumAutoX);
    setCheckedWithClick(cbxXasAutoMaximum, scale.maximumAutoX);
    ebxXasMinimumVal->setText(scale.minimumX);
    // The caller's scale is updated too: with a 15-minute analysis, a stored "10" becomes "15" and
    // a stored "20" stays "20".
    scale.maximumX = orvi::xMaximumForAnalysisTime(scale.maximumX, analysisTime);
    ebxXasMaximumVal->setText(scale.maximumX);
    setCheckedWithClick(cbxYasAutoMinimum, scale.minimumAutoY);
    setCheckedWithClick(cbxYasAutoMaximum, scale.maximumAutoY);
    ebxYasMinimumVal->setText(scale.minimumY);
    ebxYasMaximumVal->setText(scale.maximumY);

    // The automatic flags are set on the axes again, including those whose boxes did not change.
    Chart1->bottomAxis().setAutomaticMinimum(scale.minimumAutoX);
    Chart1->bottomAxis().setAutomaticMaximum(scale.maximumAutoX);
    Chart1->leftAxis().setAutomaticMinimum(scale.minimumAutoY);
    Chart1->leftAxis().setAutomaticMaximum(scale.maximumAutoY);
    // A method whose stored limits are no numbers leaves that axis as it was.
    const auto xMin = decimalOf(scale.minimumX), xMax = decimalOf(scale.maximumX);
    if (xMin && xMax)
        setAxisRange(Chart1->bottomAxis(), *xMin, *xMax);
    const auto yMin = decimalOf(scale.minimumY), yMax = decimalOf(scale.maximumY);
    if (yMin && yMax)
        setAxisRange(Chart1->leftAxis(), *yMin, *yMax);
    Chart1->replot();
}

orvi::ScaleSettings TGraphForm::captureScale() const {
    orvi::ScaleSettings s;
    const orvi::ChartAxis& x = Chart1->bottomAxis();
    const orvi::ChartAxis& y = Chart1->leftAxis();
    // Reads the axes, not the edits, so the stored limits are the ones in effect, including limits
    // an automatic end chose.
    s.minimumAutoX = x.automaticMinimum();
    s.maximumAutoX = x.automaticMaximum();
    s.minimumAutoY = y.automaticMinimum();
    s.maximumAutoY = y.automaticMaximum();
    s.minimumX = orvi::formatFloat(x.minimum());
    s.maximumX = orvi::formatFloat(x.maximum());
    s.minimumY = orvi::formatFloat(y.minimum());
    s.maximumY = orvi::formatFloat(y.maximum());
    return s;
}

void TGraphForm::analysisTimeChanged(int minutes) {
    // Stored for the marker that ChartAfterDraw draws at this time.
    analysisTime_ = minutes;
    Chart1->replot();
}

void TGraphForm::ChartMouseMove(QPoint pos) {
    mousePosition = pos;
    // The read-out shows the values under the cursor, not those of the nearest point; nearestPoint
    // only tells ChartAfterDraw to draw the cross-hair.
    if (Chart1->seriesAt(pos) == Series1) {
        nearestPoint = Series1->nearestPoint(pos);
        const orvi::ChartAxis& x = Chart1->bottomAxis();
        const orvi::ChartAxis& y = Chart1->leftAxis();
        lblPosCrossHairX->setText("X:     " + x.labelText(x.pixelToValue(pos.x())));
        lblPosCrossHairY->setText("Y:     " + y.labelText(y.pixelToValue(pos.y())));
    } else {
        // -1 means no cross-hair is drawn.
        nearestPoint = -1;
        lblPosCrossHairX->setText("X:");
        lblPosCrossHairY->setText("Y:");
    }
    // Only the overlay is redrawn, not the series.
    Chart1->repaintOverlay();
}

void TGraphForm::ChartAfterDraw(QPainter& painter) {
    const QRect plot = Chart1->plotRect();
    // The marker's pen is the background with its blue inverted; drawn as XOR over the
    // background it shows pure blue. The overlay is drawn apart from the series, so the colour
    // the XOR would give over the background is drawn directly.
    const QColor background = Chart1->backgroundColour().isValid()
                                  ? Chart1->backgroundColour()
                                  : palette().color(QPalette::Window);
    // For example, on white, 0xFFFFFF ^ 0x0000FF gives 0xFFFF00, and that XORed over white gives
    // 0x0000FF, pure blue.
    const QColor markerPen = QColor::fromRgb(background.rgb() ^ 0x0000FFu);
    // Placed at analysisTime_ on the X axis, in the same units as the points' time.
    const int markerX = Chart1->bottomAxis().valueToPixel(analysisTime_);
    painter.setPen(QPen(Chart1->xorOnBackground(markerPen), 1, Qt::SolidLine));
    painter.drawLine(markerX, plot.top(), markerX, plot.bottom());
    // The cross-hair runs through the mouse position, not through the nearest point.
    if (nearestPoint != -1) {
        painter.setPen(QPen(Chart1->xorOnBackground(kCrossHairColour), 1, Qt::SolidLine));
        painter.drawLine(mousePosition.x(), plot.top(), mousePosition.x(), plot.bottom());
        painter.drawLine(plot.left(), mousePosition.y(), plot.right(), mousePosition.y());
    }
}

void TGraphForm::closeEvent(QCloseEvent* event) {
    // IsRunning may be unset, in which case the running check is skipped.
    if (IsRunning && IsRunning()) {
        orvi::showError("Currently running analysis\n\r press stop first!");
        event->ignore();
        return;
    }
    // The question is asked only for a window that has points and a title differing from the saved
    // one; otherwise the window closes without asking.
    if (hasPoints() && titleChanged()) {
        switch (orvi::showConfirmation("Do you want to save " + FileName,
                                       orvi::mbYes | orvi::mbNo | orvi::mbCancel)) {
        case orvi::ModalResult::Yes:
            // A title that could not be saved keeps the window, so nothing is lost unasked.
            if (!OnSaveChange || !OnSaveChange(*this)) {
                event->ignore();
                return;
            }
            orvi::showInformation(" File saved : " + FileName);
            break;
        // No closes without saving. Cancel, or dismissing the box, keeps the window open.
        case orvi::ModalResult::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    // The owner is told before the close is accepted.
    if (OnFormClose)
        OnFormClose(*this);
    event->accept();
}
