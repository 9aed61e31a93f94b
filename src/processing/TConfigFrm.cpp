/*
 * Builds the Settings dialog from the project's current limits: one spin box per maximum in a
 * fixed-size form, with Save Changes accepting the dialog. Limits reads the three values back as
 * species, standards, samples, the same order the constructor filled them in.
 */
#include "TConfigFrm.h"

#include "ProcessingSettings.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// A maximum set above the dialog's range in the settings file stays on offer, so that saving
// other changes does not lower it.
QSpinBox* spinEdit(QWidget* parent, const char* name, int maximum, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The lower bound is always 1. With a maximum of 50 and a stored value of 80, the range
    // becomes 1 to 80, so 80 can still be kept; a stored value below 1 is clamped to 1 by
    // QSpinBox.
    spin->setRange(1, std::max(maximum, value));
    spin->setValue(value);
    return spin;
}

} // namespace

TConfigFrm::TConfigFrm(const ProjectLimits& limits, QWidget* parent)
    : QDialog(parent), SpinEdit1(spinEdit(this, "SpinEdit1", MaxSpeciesLimit, limits.MaxSpecies)),
      SpinEdit2(spinEdit(this, "SpinEdit2", MaxStandardsLimit, limits.MaxStandards)),
      SpinEdit3(spinEdit(this, "SpinEdit3", MaxSamplesLimit, limits.MaxSamples)),
      btnSave(new QPushButton(QStringLiteral("Save Changes"), this)) {
    setObjectName(QStringLiteral("ConfigFrm"));
    setWindowTitle(QStringLiteral("Settings"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Maximum Species:"), SpinEdit1);
    layout->addRow(QStringLiteral("Maximum Samples:"), SpinEdit2);
    layout->addRow(QStringLiteral("Maximum Analysis Samples:"), SpinEdit3);
    layout->addRow(btnSave);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // accept makes exec return Accepted, and Configuration1Click reads Limits only in that case.
    connect(btnSave, &QPushButton::clicked, this, &TConfigFrm::accept);
}

ProjectLimits TConfigFrm::Limits() const {
    // Braced in the order species, standards, samples, matching the three boxes.
    return {SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()};
}
