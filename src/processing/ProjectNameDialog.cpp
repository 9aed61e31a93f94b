/*
 * Builds the dialog that asks for a new project's name: a length-limited name field inside a form
 * group box, with a hidden panel below. The field's validator rejects forbidden characters as they
 * are typed. AcceptName asks CheckProjectName and either closes the dialog or shows the refusal in
 * the panel. Derived dialogs add their fields and widgets through AddField, InsertAbove and
 * AddBelow.
 */
#include "ProjectNameDialog.h"

#include "ProjectFiles.h"
#include "SpeciesDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QValidator::State ProjectNameValidator::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (c.unicode() < 0x20 || QStringLiteral("\"*/:<>?\\|").contains(c))
            return Invalid;
    return Acceptable;
}

void FillProjectMethods(QComboBox& combo) {
    combo.addItems(ProjectMethodNames());
    combo.setCurrentIndex(pmNumbered);
}

ProjectNameDialog::ProjectNameDialog(const QString& programFolder, const QString& caption,
                                     const QString& nameObject, QWidget* parent)
    : QDialog(parent), programFolder_(programFolder), nameEdit_(new QLineEdit(this)),
      namePanel_(new QLabel(this)), fieldsBox_(new QGroupBox(this)),
      fields_(new QFormLayout(fieldsBox_)), layout_(new QVBoxLayout(this)) {
    setWindowTitle(caption);
    nameEdit_->setObjectName(nameObject);
    nameEdit_->setMaxLength(ProjectNameLength);
    nameEdit_->setValidator(new ProjectNameValidator(nameEdit_));
    namePanel_->setObjectName(QStringLiteral("NamePanel"));
    namePanel_->setFrameShape(QFrame::Panel);
    namePanel_->setFrameShadow(QFrame::Sunken);
    namePanel_->hide();
    fieldsBox_->setFlat(true);
    fields_->addRow(QStringLiteral("Name:"), nameEdit_);
    layout_->addWidget(fieldsBox_);
    layout_->addWidget(namePanel_);
    // With a fixed size constraint the dialog takes its layout's size, so it grows when the panel
    // is shown.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

QString ProjectNameDialog::ProjectName() const {
    return nameEdit_->text();
}

void ProjectNameDialog::AcceptName() {
    const QString refusal = CheckProjectName(programFolder_, ProjectName());
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    // The texts break their lines with "\r\n", which a label shows as one break.
    namePanel_->setText(QString(refusal).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    namePanel_->show();
    adjustSize();
}

void ProjectNameDialog::AddField(const QString& label, QWidget* field) {
    fields_->addRow(label, field);
}

void ProjectNameDialog::InsertAbove(QWidget* widget) {
    layout_->insertWidget(layout_->indexOf(fieldsBox_), widget);
}

void ProjectNameDialog::AddBelow(QWidget* widget) {
    // Inserting just before the panel keeps it last, and widgets added in turn appear in call
    // order.
    layout_->insertWidget(layout_->indexOf(namePanel_), widget);
}
