/*
 * Builds the autosampler control dialog's widgets in code, each under an object name, and collects
 * fifteen translatable driver texts into a list at construction. The autosampler buttons and the
 * position and depth boxes sit in a grid, while the dilutor buttons and its parameter form sit in
 * a group box. None of the buttons is connected to an action here. The only later update is
 * ShowDilutorWait, which writes a tick count into the read-only wait field the constructor
 * creates.
 */
#include "TASamplerControlDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace orvi::autosampler;

namespace {

// Creates a button owned by parent with the given object name and caption; an "&" in the caption
// marks the letter of its keyboard shortcut.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The value is set after the range, so a value outside low..high is clamped into it: whole(p, n,
// 1, 60, 100) shows 60.
QSpinBox* whole(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

TASamplerControlDlg::TASamplerControlDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ASamplerControlDlg");
    setWindowTitle("AutoSampler Control");
    // Keys go in order 1 to 15, so messages_[0] holds key 1's text and messages_[14] key 15's;
    // Messages() returns them in that order.
    for (int key = 1; key <= 15; ++key)
        messages_.append(samplerText(SamplerText(key)));

    auto* layout = new QVBoxLayout(this);
    auto* sampler = new QGridLayout;
    sampler->addWidget(button(this, "btnInitialise", "&Initialise"), 0, 0);
    sampler->addWidget(button(this, "btnWash", "Go To &Wash"), 0, 1);
    sampler->addWidget(button(this, "btnProbeDown", "Probe &Down"), 1, 0);
    sampler->addWidget(button(this, "btnProbeUp", "Probe &Up"), 1, 1);
    sampler->addWidget(button(this, "btnGoToPos", "Go To &Pos"), 2, 0);
    // Both limited to 1 in the form: the owner sets the real range.
    sampler->addWidget(whole(this, "spePosition", 1, 1, 1), 2, 1);
    sampler->addWidget(whole(this, "speDepth", 1, 1, 1), 2, 2);
    auto* onOff = button(this, "swOnOff", "ON");
    onOff->setCheckable(true);
    // The lambda gets the checked state: checked shows "OFF" and unchecked "ON". Using onOff as
    // the context object ties the connection's life to the button.
    connect(onOff, &QPushButton::toggled, onOff,
            [onOff](bool off) { onOff->setText(off ? "OFF" : "ON"); });
    sampler->addWidget(onOff, 0, 2);
    layout->addLayout(sampler);
    auto* rinse = new QCheckBox("Turn the rinse pump off at end of analysis", this);
    rinse->setObjectName("cbxRinsePumpOff");
    layout->addWidget(rinse);

    auto* dilutor = new QGroupBox("Autodilutor", this);
    auto* dilutorLayout = new QHBoxLayout(dilutor);
    auto* actions = new QVBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"btnReset", "&Reset"},        {"btnPrime", "Pri&me Dilutor"},
        {"btnAspirate", "&Aspirate"},  {"btnAspirateDiluent", "Aspirate &Diluent"},
        {"btnDispense", "Di&spense"},  {"btnDilute", "Di&lute"},
        {"btnResetTray", "Reset Tray"}};
    // Adds the dilutor buttons top to bottom in array order, each owned by the group box.
    for (const auto& [name, caption] : buttons)
        actions->addWidget(button(dilutor, name, caption));
    dilutorLayout->addLayout(actions);

    auto* parameters = new QGroupBox("Parameters", dilutor);
    auto* form = new QFormLayout(parameters);
    auto* sample = new QDoubleSpinBox(parameters);
    sample->setObjectName("speSampleVolume");
    // A range of 0.1 to 10 with one decimal and steps of 0.1 gives 100 selectable volumes.
    sample->setRange(0.1, 10);
    sample->setSingleStep(0.1);
    sample->setDecimals(1);
    sample->setValue(1.0);
    form->addRow("Sample volume", sample);
    form->addRow("Total Dilution volume", whole(parameters, "speTotalVolume", 5, 100, 10));
    form->addRow("Flush Volume", whole(parameters, "speFlushVolume", 1, 5, 1));
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(whole(parameters, "speSpeedA", 1, 1000, 50));
    speeds->addWidget(whole(parameters, "speSpeedD", 1, 1000, 50));
    form->addRow("Speed A & D", speeds);
    form->addRow("Sample Delay", whole(parameters, "speSampleDelay", 1, 60, 1));
    form->addRow(button(parameters, "btnSet", "&Set"));
    // Kept as a member because ShowDilutorWait writes to it later; read-only, so the user cannot
    // type into it.
    wait_ = new QLineEdit(parameters);
    wait_->setObjectName("ebxWait");
    wait_->setReadOnly(true);
    form->addRow(wait_);
    dilutorLayout->addWidget(parameters);
    layout->addWidget(dilutor);
}

void TASamplerControlDlg::ShowDilutorWait(int ticks) {
    wait_->setText(QString::number(ticks));
}
