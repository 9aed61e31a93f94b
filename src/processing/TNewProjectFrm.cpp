/*
 * Extends the shared project-name dialog with a Method combo, filled by FillProjectMethods, and a
 * Create/Cancel button box. Create is routed to the base dialog's AcceptName rather than straight
 * to accept. Method turns the chosen row into a TProjectMethod.
 */
#include "TNewProjectFrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

TNewProjectFrm::TNewProjectFrm(const QString& programFolder, QWidget* parent)
    : ProjectNameDialog(programFolder, QStringLiteral("New Project"), QStringLiteral("np_Name"),
                        parent),
      np_Method(new QComboBox(this)) {
    setObjectName(QStringLiteral("NewProjectFrm"));
    np_Method->setObjectName(QStringLiteral("np_Method"));
    FillProjectMethods(*np_Method);
    AddField(QStringLiteral("Method:"), np_Method);

    auto* buttons = new QDialogButtonBox(this);
    np_Create =
        buttons->addButton(QStringLiteral("Create New Project"), QDialogButtonBox::AcceptRole);
    np_Cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    np_Create->setObjectName(QStringLiteral("np_Create"));
    np_Cancel->setObjectName(QStringLiteral("np_Cancel"));
    AddBelow(buttons);
    // Create goes through AcceptName, so the base dialog decides whether it closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewProjectFrm::AcceptName);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNewProjectFrm::reject);
}

TProjectMethod TNewProjectFrm::Method() const {
    // The row index is cast directly, so the combo's rows must follow the order of TProjectMethod.
    return static_cast<TProjectMethod>(np_Method->currentIndex());
}
