/*
 * Builds a fixed-pixel detector settings panel, keeps its own copy of each setting in member
 * fields, and sends the user's changes to the TAuralisInstNonVisTwo object through SettingChange
 * and the two Set handlers whenever SendsDirect allows. A 2 s timer drives TimerControlTimer,
 * which walks the detector's PollStep through status, primary-current and boost-current queries.
 * Every command runs inside WithPollStopped so that a poll query never lands in the middle of a
 * command. The lamp-current command leaves the poll stopped, and ActionConfirmed restarts it. The
 * Show methods refresh the read-only displays from readings and replies that have already been
 * decoded.
 */
#include "AuralisInstCtrlPanTwo.h"

#include "AuralisInstNonVisTwo.h"
#include "Clock.h"
#include "Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

namespace {

constexpr int kPollMs = 2000;
// The lamp current group starts at x 345 and is 164 wide, so it ends at 509 and fits in 512; the
// narrow width of 345 cuts the panel off just before that group.
constexpr int kFullWidth = 512;
constexpr int kNarrowWidth = 345; // without the lamp current group
constexpr int kHeight = 96;

const char* const kNavy = "#000080";
const char* const kGrey = "#808080";

// Creates a child owned by parent through Qt's parent-child tree and places it at an absolute
// position. No layout is used, so every position and size here is a fixed pixel value.
template <typename T> T* make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new T(parent);
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                  int h = 13) {
    auto* label = make<QLabel>(parent, name, x, y, w, h);
    label->setText(text);
    return label;
}

// ShowSignalLost writes this same placeholder back, so the two texts must be kept the same.
QLineEdit* makePresenceEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* edit = make<QLineEdit>(parent, name, x, y, w, 18);
    edit->setReadOnly(true);
    edit->setText("      #####");
    edit->setStyleSheet("QLineEdit { color: red; background: palette(button); }");
    return edit;
}

QFrame* makeRaisedPanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = make<QFrame>(parent, name, x, y, w, h);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

// A small filament lamp for the Set button of the lamp currents.
QIcon lampIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 230, 0));
    painter.drawEllipse(3, 1, 10, 10);
    painter.setBrush(Qt::gray);
    painter.drawRect(5, 11, 6, 4);
    return QIcon(pixmap);
}

} // namespace

TAuralisInstCtrlPanTwo::TAuralisInstCtrlPanTwo(QWidget* parent) : QFrame(parent) {
    setFixedSize(kFullWidth, kHeight);
    // The timer is only created here. It is started later, by SetEnabled(true), by
    // ActionConfirmed, or by WithPollStopped after a command.
    TimerControl = new QTimer(this);
    TimerControl->setObjectName("TimerControl");
    orvi::Clock::setInterval(*TimerControl, kPollMs);
    connect(TimerControl, &QTimer::timeout, this, &TAuralisInstCtrlPanTwo::TimerControlTimer);
    // This call must come before the three below, because they all use controls that BuildControls
    // creates.
    BuildControls();
    FitFont();
    // With the default ATamsolan type, this shows the lamp group, sets the full width, forces the
    // mode list to Emission and locks it.
    SetInstrumentType(instrumentType_);
    ApplyColours();
}

void TAuralisInstCtrlPanTwo::BuildControls() {
    gbxSignalReading = make<QGroupBox>(this, "gbxSignalReading", 3, 2, 87, 42);
    gbxSignalReading->setTitle("Signal Reading");
    pnlSignal = make<QLabel>(gbxSignalReading, "pnlSignal", 9, 17, 69, 19);
    pnlSignal->setAlignment(Qt::AlignCenter);
    pnlSignal->setText("#.###");

    pnlAnalysisGas = makeRaisedPanel(this, "pnlAnalysisGas", 3, 46, 87, 46);
    chkAnalysisGas = make<QCheckBox>(pnlAnalysisGas, "chkAnalysisGas", 4, 4, 80, 17);
    chkAnalysisGas->setText("Analysis Gas");
    ebxAnalysisGas = makePresenceEdit(pnlAnalysisGas, "ebxAnalysisGas", 4, 23, 79);

    pnlDryerGas = makeRaisedPanel(this, "pnlDryerGas", 92, 46, 75, 46);
    chkDryerGas = make<QCheckBox>(pnlDryerGas, "chkDryerGas", 4, 4, 68, 17);
    chkDryerGas->setText("Dryer Gas");
    ebxDryerGas = makePresenceEdit(pnlDryerGas, "ebxDryerGas", 4, 23, 67);

    pnlPump = makeRaisedPanel(this, "pnlPump", 169, 46, 173, 46);
    lblSpeedPump = makeLabel(pnlPump, "lblSpeedPump", "Speed Pump:", 4, 4, 62);
    lblPump1 = makeLabel(pnlPump, "lblPump1", "1 (%)", 69, 4, 47);
    lblPump2 = makeLabel(pnlPump, "lblPump2", "2 (%)", 121, 4, 47);
    // Loops over the addresses of the two members so both spin boxes get the same setup; comparing
    // the address with &speP1 picks each one's name and x position.
    for (QSpinBox** spin : {&speP1, &speP2}) {
        const bool first = spin == &speP1;
        *spin = make<QSpinBox>(pnlPump, first ? "speP1" : "speP2", first ? 69 : 121, 20, 47, 22);
        (*spin)->setRange(0, 100);
        (*spin)->setValue(0);
    }
    btnSetPumpSpeed = make<QPushButton>(pnlPump, "btnSetPumpSpeed", 4, 20, 33, 22);
    btnSetPumpSpeed->setText("Set");

    gbxGainMode = make<QGroupBox>(this, "gbxGainMode", 92, 2, 250, 42);
    gbxGainMode->setTitle("Gain and Mode Setting");
    lblGain = makeLabel(gbxGainMode, "lblGain", "Gain", 8, 20, 26);
    cbxGain = make<QComboBox>(gbxGainMode, "cbxGain", 36, 16, 80, 21);
    cbxGain->addItems({"1", "10", "100", "1000"});
    // Set before activated is connected below, so the initial selection ("100" for index 2) sends
    // nothing.
    cbxGain->setCurrentIndex(gain_);
    lblMode = makeLabel(gbxGainMode, "lblMode", "Mode", 130, 20, 30);
    cbxMode = make<QComboBox>(gbxGainMode, "cbxMode", 164, 16, 80, 21);
    cbxMode->addItems({"Ratio", "Ref", "Emission"});
    cbxMode->setCurrentIndex(mode_);

    gbxLampCurrent = make<QGroupBox>(this, "gbxLampCurrent", 345, 2, 164, 90);
    gbxLampCurrent->setTitle("Lamp Current Setting");
    lblPrimary = makeLabel(gbxLampCurrent, "lblPrimary", "Primary (mA):", 6, 20, 68);
    lblBoost = makeLabel(gbxLampCurrent, "lblBoost", "Boost (mA):", 6, 44, 68);
    lblFlameStatus = makeLabel(gbxLampCurrent, "lblFlameStatus", "Flame Status :", 6, 70, 68);
    lblFlame = makeLabel(gbxLampCurrent, "lblFlame", "#####", 78, 70, 50);
    lblPrimaryCurrent = makeLabel(gbxLampCurrent, "lblPrimaryCurrent", "##", 122, 20, 40);
    lblBoostCurrent = makeLabel(gbxLampCurrent, "lblBoostCurrent", "##", 122, 44, 40);
    for (QLabel* label : {lblFlame, lblPrimaryCurrent, lblBoostCurrent})
        label->setStyleSheet("QLabel { color: red; }");
    speCurrentPrimary = make<QDoubleSpinBox>(gbxLampCurrent, "speCurrentPrimary", 74, 16, 46, 21);
    speCurrentPrimary->setRange(0.0, 40.0);
    speCurrentBoost = make<QDoubleSpinBox>(gbxLampCurrent, "speCurrentBoost", 74, 40, 46, 21);
    speCurrentBoost->setRange(0.0, 60.0);
    for (QDoubleSpinBox* spin : {speCurrentPrimary, speCurrentBoost}) {
        spin->setDecimals(1);
        spin->setSingleStep(0.5);
    }
    btnSetCurrent = make<QPushButton>(gbxLampCurrent, "btnSetCurrent", 132, 64, 25, 21);
    btnSetCurrent->setIcon(lampIcon());
    btnSetCurrent->setToolTip("Set Lamp Current");

    // activated: the user's choice only; a selection made from code is no change.
    connect(cbxGain, &QComboBox::activated, this, [this] { SettingChange(cbxGain); });
    connect(cbxMode, &QComboBox::activated, this, [this] { SettingChange(cbxMode); });
    // toggled: also when a setter changes the box, so that the gas follows at once.
    connect(chkAnalysisGas, &QCheckBox::toggled, this, [this] { SettingChange(chkAnalysisGas); });
    connect(chkDryerGas, &QCheckBox::toggled, this, [this] { SettingChange(chkDryerGas); });
    // The pump and current boxes only update the fields; nothing goes to the detector until the
    // matching Set button is pressed.
    connect(speP1, &QSpinBox::valueChanged, this, [this](int value) { pump1_ = value; });
    connect(speP2, &QSpinBox::valueChanged, this, [this](int value) { pump2_ = value; });
    connect(speCurrentPrimary, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { primaryCurrent_ = float(value); });
    connect(speCurrentBoost, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { boostCurrent_ = float(value); });
    connect(btnSetPumpSpeed, &QPushButton::clicked, this,
            &TAuralisInstCtrlPanTwo::btnSetPumpSpeedClick);
    connect(btnSetCurrent, &QPushButton::clicked, this,
            &TAuralisInstCtrlPanTwo::btnSetCurrentClick);
}

// The pixel layout was drawn for 8-point "MS Sans Serif"; where another font stands in for it,
// the size steps down until every caption shows in full in its fixed box.
void TAuralisInstCtrlPanTwo::FitFont() {
    QFont font;
    // A list of fallback families, used in order when "MS Sans Serif" is not installed.
    font.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
    font.setStyleHint(QFont::SansSerif);
    // A size fits when no label text is wider than its label, no check box wants more width than
    // it has, and no group title's rectangle, as the style computes it, passes the group's right
    // edge.
    const auto fits = [this] {
        for (const QLabel* label : findChildren<QLabel*>())
            if (label->fontMetrics().horizontalAdvance(label->text()) > label->width())
                return false;
        for (const QCheckBox* box : findChildren<QCheckBox*>())
            if (box->sizeHint().width() > box->width())
                return false;
        for (const QGroupBox* group : findChildren<QGroupBox*>()) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            // right() is the last pixel inside the rectangle, so a value equal to the width
            // already lies outside the group.
            if (title.right() >= group->width())
                return false;
        }
        return true;
    };
    // Tries 8.0, 7.5 and so on down to 5.0, seven sizes in all. If none fits, 5.0 stays applied,
    // because the loop ends without restoring anything.
    for (double points = 8.0; points >= 5.0; points -= 0.5) {
        font.setPointSizeF(points);
        // Given to each control itself: a control with a style sheet does not take its
        // parent's font.
        setFont(font);
        for (QWidget* child : findChildren<QWidget*>())
            child->setFont(font);
        if (fits())
            return;
    }
}

void TAuralisInstCtrlPanTwo::ApplyColours() {
    // Group captions are navy while the panel is enabled and grey while it is disabled; the signal
    // text is red or grey in the same way.
    const QString caption = QString("QGroupBox { color: %1; }").arg(enabled_ ? kNavy : kGrey);
    for (QGroupBox* group : {gbxSignalReading, gbxGainMode, gbxLampCurrent})
        group->setStyleSheet(caption);
    pnlSignal->setStyleSheet(
        QString("QLabel { background: white; color: %1; border: 1px solid black; }")
            .arg(enabled_ ? "red" : kGrey));
}

void TAuralisInstCtrlPanTwo::SetEnabled(bool value) {
    enabled_ = value;
    setEnabled(value);
    // Every child is enabled first, and the lines below then lock the mode list and the Set
    // buttons again. The order matters: reversing it would undo those locks.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(value);
    // The second type always runs in emission mode: its mode list stays locked.
    cbxMode->setEnabled(value && instrumentType_ == ADovrel_HPLC);
    // applySettingsDirect_ is read only here. SetApplySettingsDirect just stores the flag, so the
    // buttons follow a change of it only on the next SetEnabled call.
    btnSetPumpSpeed->setEnabled(value && applySettingsDirect_);
    btnSetCurrent->setEnabled(value && applySettingsDirect_);
    if (value)
        TimerControl->start();
    else
        TimerControl->stop();
    ApplyColours();
}

void TAuralisInstCtrlPanTwo::SetInstrumentType(TInstrumentType value) {
    instrumentType_ = value;
    if (value == ADovrel_HPLC) {
        gbxLampCurrent->hide();
        setFixedWidth(kNarrowWidth);
        cbxMode->setEnabled(true);
    } else {
        gbxLampCurrent->show();
        setFixedWidth(kFullWidth);
        // setCurrentIndex does not emit activated, so this neither changes mode_ nor sends
        // anything to the detector.
        cbxMode->setCurrentIndex(2);
        cbxMode->setEnabled(false);
    }
}

void TAuralisInstCtrlPanTwo::SetGain(int value) {
    // Returns early on an unchanged value. The combo box change that follows also sends nothing,
    // since only activated is connected.
    if (value == gain_)
        return;
    gain_ = value;
    cbxGain->setCurrentIndex(value);
}

void TAuralisInstCtrlPanTwo::SetMode(int value) {
    if (value == mode_)
        return;
    mode_ = value;
    cbxMode->setCurrentIndex(value);
}

void TAuralisInstCtrlPanTwo::SetAnalysisGas(bool value) {
    if (value == analysisGas_)
        return;
    // The field is stored before setChecked. setChecked emits toggled when the state flips, which
    // runs SettingChange; that reads back the same value and, if SendsDirect, switches the gas.
    analysisGas_ = value;
    chkAnalysisGas->setChecked(value);
}

void TAuralisInstCtrlPanTwo::SetDryerGas(bool value) {
    if (value == dryerGas_)
        return;
    dryerGas_ = value;
    chkDryerGas->setChecked(value);
}

void TAuralisInstCtrlPanTwo::SetPump1(int value) {
    // There is no early return here. setValue emits valueChanged only when the value differs, and
    // that writes pump1_ again; nothing is sent.
    pump1_ = value;
    speP1->setValue(value);
}

void TAuralisInstCtrlPanTwo::SetPump2(int value) {
    pump2_ = value;
    speP2->setValue(value);
}

void TAuralisInstCtrlPanTwo::SetPrimaryCurrent(float value) {
    primaryCurrent_ = value;
    speCurrentPrimary->setValue(value);
}

void TAuralisInstCtrlPanTwo::SetBoostCurrent(float value) {
    boostCurrent_ = value;
    speCurrentBoost->setValue(value);
}

// The timer is stopped whatever its state was. When restart is set, it is started again after send
// both on success and on an exception, and the exception then passes on to the caller. With
// restart false, the poll stays stopped on either path.
template <typename Send> void TAuralisInstCtrlPanTwo::WithPollStopped(bool restart, Send send) {
    TimerControl->stop();
    try {
        send();
    } catch (...) {
        if (restart)
            TimerControl->start();
        throw;
    }
    if (restart)
        TimerControl->start();
}

// Changes go to the detector only through a line that is open: a method loaded while no
// detector is connected, or after Turn Off closed the line, only fills the panel.
bool TAuralisInstCtrlPanTwo::SendsDirect() const {
    // All three must hold: the panel is in direct mode, a detector object is attached, and that
    // object's port is open.
    return applySettingsDirect_ && auralisInstNonVis_ && auralisInstNonVis_->Port().isOpen();
}

void TAuralisInstCtrlPanTwo::SettingChange(QObject* Sender) {
    // The field is updated from its control before the check below, so the panel keeps the user's
    // choice even when nothing is sent.
    if (Sender == cbxGain)
        gain_ = cbxGain->currentIndex();
    else if (Sender == cbxMode)
        mode_ = cbxMode->currentIndex();
    else if (Sender == chkAnalysisGas)
        analysisGas_ = chkAnalysisGas->isChecked();
    else if (Sender == chkDryerGas)
        dryerGas_ = chkDryerGas->isChecked();
    if (!SendsDirect())
        return;
    TAuralisInstNonVisTwo& detector = *auralisInstNonVis_;
    WithPollStopped(true, [&] {
        // A gain change and a mode change send the same command, and it always carries both
        // current indices. Gas index 0 is analysis gas and 1 is dryer gas.
        if (Sender == cbxGain || Sender == cbxMode)
            detector.SetModeGain(cbxMode->currentIndex(), cbxGain->currentIndex());
        else if (Sender == chkDryerGas)
            chkDryerGas->isChecked() ? detector.OpenGas(1) : detector.CloseGas(1);
        else if (Sender == chkAnalysisGas)
            chkAnalysisGas->isChecked() ? detector.OpenGas(0) : detector.CloseGas(0);
    });
}

void TAuralisInstCtrlPanTwo::btnSetPumpSpeedClick() {
    if (!SendsDirect())
        return;
    TAuralisInstNonVisTwo& detector = *auralisInstNonVis_;
    WithPollStopped(true, [&] {
        // The two pumps are sent one after the other, each in its own command. If pump 1 throws,
        // pump 2 is never sent; the button is restored first and the exception then leaves through
        // WithPollStopped.
        for (int pump : {1, 2}) {
            btnSetPumpSpeed->setEnabled(false);
            try {
                detector.SetPumpSpeed(pump, (pump == 1 ? speP1 : speP2)->value());
            } catch (...) {
                btnSetPumpSpeed->setEnabled(applySettingsDirect_);
                throw;
            }
            btnSetPumpSpeed->setEnabled(applySettingsDirect_);
        }
    });
}

void TAuralisInstCtrlPanTwo::btnSetCurrentClick() {
    if (!SendsDirect())
        return;
    TAuralisInstNonVisTwo& detector = *auralisInstNonVis_;
    // Current bytes: full scale 256 is 40 mA primary, 60 mA boost. The poll stays stopped until
    // the boost current, sent 5 s later, is confirmed.
    const int primary = int(orvi::roundHalfEven(speCurrentPrimary->value() / 40.0 * 256.0));
    const int boost = int(orvi::roundHalfEven(speCurrentBoost->value() / 60.0 * 256.0));
    // The poll is not restarted here, because SetLampCurrents returns right after the primary send
    // and only starts the boost delay timer. ActionConfirmed(adSetBoostCurrent) restarts it, while
    // the button is enabled again as soon as this call returns.
    WithPollStopped(false, [&] {
        btnSetCurrent->setEnabled(false);
        try {
            detector.SetLampCurrents(primary, boost);
        } catch (...) {
            btnSetCurrent->setEnabled(applySettingsDirect_);
            throw;
        }
        btnSetCurrent->setEnabled(applySettingsDirect_);
    });
}

void TAuralisInstCtrlPanTwo::TimerControlTimer() {
    // Nothing is polled while no detector is attached or its DSR line is off, and PollStep then
    // stays where it was.
    if (!auralisInstNonVis_ || !auralisInstNonVis_->Port().dsr())
        return;
    TAuralisInstNonVisTwo& detector = *auralisInstNonVis_;
    // Each tick sends at most one query and moves on to the next step; any unknown step falls back
    // to 0.
    switch (detector.PollStep) {
    case 0:
        detector.QueryStatus();
        detector.PollStep = 1;
        break;
    case 1:
        // With ATamsolan the cycle is status, primary, boost, which is three ticks, so each value
        // is asked for every 6 s. With ADovrel step 1 sends nothing, so the status is asked for
        // every 4 s.
        if (instrumentType_ == ATamsolan_HPLC) {
            detector.QueryPrimaryCurrent();
            detector.PollStep = 2;
        } else {
            detector.PollStep = 0;
        }
        break;
    case 2:
        detector.QueryBoostCurrent();
        detector.PollStep = 0;
        break;
    default:
        detector.PollStep = 0;
        break;
    }
}

void TAuralisInstCtrlPanTwo::ShowSignal(double value) {
    pnlSignal->setText(orvi::formatFixed(value, 1));
}

void TAuralisInstCtrlPanTwo::ShowSignalLost(bool lost) {
    // A lost signal shows "No signal" with a tooltip; a returning signal shows the "#.###"
    // placeholder until the next ShowSignal.
    pnlSignal->setText(lost ? "No signal" : "#.###");
    pnlSignal->setToolTip(lost ? "No reading from the detector for 3 s" : QString());
    if (!lost)
        return;
    // What the detector last reported is no longer known; its next replies fill these again.
    ebxAnalysisGas->setText("      #####");
    ebxDryerGas->setText("      #####");
    lblFlame->setText("#####");
    lblPrimaryCurrent->setText("##");
    lblBoostCurrent->setText("##");
}

void TAuralisInstCtrlPanTwo::ShowCheckOperation(const QString& reply, double value) {
    // For the status reply, value is not used: the three presence flags are read from the detector
    // object, which is why an unattached detector leaves the displays unchanged.
    if (reply == "Gas1Gas2Flame") {
        if (!auralisInstNonVis_)
            return;
        const TAuralisInstNonVisTwo& detector = *auralisInstNonVis_;
        lblFlame->setText(detector.FlamePresent ? "Present" : "Absent");
        ebxAnalysisGas->setText(detector.AnalysisGasPresent ? "    Present" : "     Absent");
        ebxDryerGas->setText(detector.DryerGasPresent ? "    Present" : "     Absent");
    } else if (reply == "PrimaryCurrent") {
        // For the two current replies, value is the current in mA, shown with one decimal.
        lblPrimaryCurrent->setText("P: " + orvi::formatFixed(value, 1));
    } else if (reply == "BoostCurrent") {
        lblBoostCurrent->setText("B: " + orvi::formatFixed(value, 1));
    }
}

void TAuralisInstCtrlPanTwo::ActionConfirmed(TADActions action) {
    // Only these two actions restart the poll; any other confirmation leaves the timer as it is.
    if (action == adSetBoostCurrent || action == adID)
        TimerControl->start();
}
