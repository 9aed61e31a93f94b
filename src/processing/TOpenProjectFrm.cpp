/*
 * Lists the project folders found by ListProjects in a dialog that stays on top. Open Project and
 * a double-click both go through OpenClick, which accepts only when SelectedProject returns a
 * non-empty name. TMain reads SelectedProject after exec returns Accepted.
 */
#include "TOpenProjectFrm.h"

#include "ProjectFiles.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TOpenProjectFrm::TOpenProjectFrm(const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), op_Projects(new QListWidget(this)) {
    setObjectName(QStringLiteral("OpenProjectFrm"));
    setWindowTitle(QStringLiteral("Open Project"));
    op_Projects->setObjectName(QStringLiteral("op_Projects"));
    // Filled once at construction; with an empty list, Open never accepts.
    op_Projects->addItems(ListProjects(programFolder));

    auto* buttons = new QDialogButtonBox(this);
    op_Open = buttons->addButton(QStringLiteral("Open Project"), QDialogButtonBox::AcceptRole);
    op_Cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    op_Open->setObjectName(QStringLiteral("op_Open"));
    op_Cancel->setObjectName(QStringLiteral("op_Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(op_Projects);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TOpenProjectFrm::OpenClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOpenProjectFrm::reject);
    connect(op_Projects, &QListWidget::itemDoubleClicked, this, &TOpenProjectFrm::OpenClick);
}

QString TOpenProjectFrm::SelectedProject() const {
    const QListWidgetItem* item = op_Projects->currentItem();
    // A current item is not enough, because it can be deselected: only a selected current item
    // gives a name, otherwise an empty string is returned.
    return item && item->isSelected() ? item->text() : QString();
}

void TOpenProjectFrm::OpenClick() {
    // Without a selection the dialog stays open, so an accepted dialog always has a project name.
    if (!SelectedProject().isEmpty())
        accept();
}
