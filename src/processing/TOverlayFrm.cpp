/*
 * A two-list picker dialog: the given names start in the left list. The four arrow buttons carry
 * entries between the two lists through move. Overlay accepts only when the right list holds at
 * least two entries, and Cancel rejects at once. After acceptance, Overlayed reads the right list
 * top to bottom.
 */
#include "TOverlayFrm.h"

#include "Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TOverlayFrm::TOverlayFrm(const QStringList& available, QWidget* parent)
    : QDialog(parent), List1(new QListWidget(this)), List2(new QListWidget(this)),
      btnAdd(new QPushButton(QStringLiteral(">"), this)),
      btnAddAll(new QPushButton(QStringLiteral(">>"), this)),
      btnRemove(new QPushButton(QStringLiteral("<"), this)),
      btnRemoveAll(new QPushButton(QStringLiteral("<<"), this)),
      btnOverlay(new QPushButton(QStringLiteral("Overlay Chromatograms"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("OverlayFrm"));
    setWindowTitle(QStringLiteral("Overlay"));
    // Kept above its parent so the picker is not lost behind the main window while open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    List1->setObjectName(QStringLiteral("List1"));
    List2->setObjectName(QStringLiteral("List2"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAddAll->setObjectName(QStringLiteral("btnAddAll"));
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemoveAll->setObjectName(QStringLiteral("btnRemoveAll"));
    btnOverlay->setObjectName(QStringLiteral("btnOverlay"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Extended selection lets one ">" or "<" press carry several entries, which move handles by
    // checking each item's selected state.
    for (QListWidget* list : {List1, List2})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->addItems(available);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll})
        moves->addWidget(b);
    moves->addStretch();
    // Three columns: the lists sit in columns 0 and 2, and the arrow buttons, centred by the
    // stretches, sit between them in column 1.
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Overlayed:"), this), 0, 2);
    lists->addWidget(List1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(List2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOverlay);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TOverlayFrm::btnAddClick);
    connect(btnAddAll, &QPushButton::clicked, this, &TOverlayFrm::btnAddAllClick);
    connect(btnRemove, &QPushButton::clicked, this, &TOverlayFrm::btnRemoveClick);
    connect(btnRemoveAll, &QPushButton::clicked, this, &TOverlayFrm::btnRemoveAllClick);
    connect(btnOverlay, &QPushButton::clicked, this, &TOverlayFrm::btnOverlayClick);
    // Cancel bypasses btnOverlayClick, so it needs no minimum count.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TOverlayFrm::Overlayed() const {
    QStringList names;
    for (int i = 0; i < List2->count(); ++i)
        names << List2->item(i)->text();
    return names;
}

void TOverlayFrm::move(QListWidget* from, QListWidget* to, bool all) {
    // i advances only past items left in place, because takeItem shifts later items up by one.
    // With A, B, C and A, B selected: i=0 takes A; B moves to 0 and is taken; C at 0 stays, so i
    // becomes 1 and the loop ends.
    for (int i = 0; i < from->count();) {
        QListWidgetItem* item = from->item(i);
        if (all || item->isSelected()) {
            // Only the text is carried into a fresh item, so the moved entry arrives unselected.
            // The taken item is owned by the caller after takeItem, hence the delete below.
            to->addItem(from->takeItem(i)->text());
            delete item;
        } else {
            ++i;
        }
    }
}

void TOverlayFrm::btnAddClick() {
    move(List1, List2, false);
}

void TOverlayFrm::btnAddAllClick() {
    move(List1, List2, true);
}

void TOverlayFrm::btnRemoveClick() {
    move(List2, List1, false);
}

void TOverlayFrm::btnRemoveAllClick() {
    move(List2, List1, true);
}

void TOverlayFrm::btnOverlayClick() {
    // With fewer than two entries the error is shown and the dialog stays open for more to be
    // added.
    if (List2->count() < 2) {
        orvi::showError(
            QStringLiteral("You need atleast 2 chromatograms selected to be overlayed."));
        return;
    }
    accept();
}
