/*
 * The start-up dialog, built on ProjectNameDialog. Above the base's fields it adds a "Current
 * Projects" list filled from the program folder with a Reopen button, then an "OR" label. Into the
 * fields it puts a method combo and a Create button. Reopen, by button or double-click, needs a
 * selected entry and accepts with Choice::Reopen. Create records Choice::Create and leaves
 * acceptance to the base's AcceptName.
 */
#include "TProjectFrm.h"

#include "ProjectFiles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TProjectFrm::TProjectFrm(const QString& programFolder, QWidget* parent)
    : ProjectNameDialog(programFolder, QStringLiteral("ORVI Calc Project"),
                        QStringLiteral("p_Name"), parent),
      p_Recent(new QListWidget(this)), p_Reopen(new QPushButton(QStringLiteral("Reopen Project"))),
      p_Method(new QComboBox(this)),
      p_Create(new QPushButton(QStringLiteral("Create New Project"))) {
    setObjectName(QStringLiteral("ProjectFrm"));
    p_Recent->setObjectName(QStringLiteral("p_Recent"));
    p_Reopen->setObjectName(QStringLiteral("p_Reopen"));
    p_Method->setObjectName(QStringLiteral("p_Method"));
    p_Create->setObjectName(QStringLiteral("p_Create"));

    auto* current = new QGroupBox(QStringLiteral("Current Projects"), this);
    auto* currentLayout = new QVBoxLayout(current);
    currentLayout->addWidget(p_Recent);
    currentLayout->addWidget(p_Reopen);
    InsertAbove(current);
    auto* orLabel = new QLabel(QStringLiteral("OR"), this);
    orLabel->setAlignment(Qt::AlignCenter);
    InsertAbove(orLabel);

    Fields().setTitle(QStringLiteral("New Project"));
    Fields().setFlat(false);
    FillProjectMethods(*p_Method);
    AddField(QStringLiteral("Method:"), p_Method);
    AddField(QString(), p_Create);

    p_Recent->addItems(ListProjects(programFolder));
    // With no projects listed Reopen stays disabled; a double-click cannot happen on an empty
    // list.
    p_Reopen->setEnabled(p_Recent->count() > 0);

    connect(p_Reopen, &QPushButton::clicked, this, &TProjectFrm::ReopenClick);
    connect(p_Recent, &QListWidget::itemDoubleClicked, this, &TProjectFrm::ReopenClick);
    connect(p_Create, &QPushButton::clicked, this, &TProjectFrm::CreateClick);
}

QString TProjectFrm::SelectedProject() const {
    const QListWidgetItem* item = p_Recent->currentItem();
    // A current item can remain after its selection is cleared, so it also has to be selected.
    // Otherwise the empty string makes ReopenClick do nothing.
    return item && item->isSelected() ? item->text() : QString();
}

TProjectMethod TProjectFrm::Method() const {
    // The combo's index is cast straight to the enum, so FillProjectMethods must fill it in the
    // enum's order.
    return static_cast<TProjectMethod>(p_Method->currentIndex());
}

void TProjectFrm::ReopenClick() {
    if (SelectedProject().isEmpty())
        return;
    choice_ = Choice::Reopen;
    accept();
}

void TProjectFrm::CreateClick() {
    // Set before AcceptName so the choice already reads Create if the base accepts.
    choice_ = Choice::Create;
    AcceptName();
}
