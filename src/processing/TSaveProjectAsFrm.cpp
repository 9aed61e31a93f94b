/*
 * A project name dialog with a Save Project As / Cancel button box under its fields. Saving goes
 * through the base's AcceptName, and cancelling rejects.
 */
#include "TSaveProjectAsFrm.h"

#include <QDialogButtonBox>
#include <QPushButton>

TSaveProjectAsFrm::TSaveProjectAsFrm(const QString& programFolder, QWidget* parent)
    : ProjectNameDialog(programFolder, QStringLiteral("Save Project As"), QStringLiteral("sa_Name"),
                        parent) {
    setObjectName(QStringLiteral("SaveProjectAsFrm"));
    auto* buttons = new QDialogButtonBox(this);
    sa_Save = buttons->addButton(QStringLiteral("Save Project As"), QDialogButtonBox::AcceptRole);
    sa_Cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    sa_Save->setObjectName(QStringLiteral("sa_Save"));
    sa_Cancel->setObjectName(QStringLiteral("sa_Cancel"));
    AddBelow(buttons);
    // The accept role routes to AcceptName, not accept, so the base handles the entered name
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TSaveProjectAsFrm::AcceptName);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSaveProjectAsFrm::reject);
}
