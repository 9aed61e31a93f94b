/*
 * Builds the wait dialog as a title bar without window buttons over a label and a busy bar. On
 * destruction it hands its direct child windows to its parent.
 */
#include "TDlgPleaseWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TDlgPleaseWait::TDlgPleaseWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("DlgPleaseWait");
    setWindowTitle("Initialising Instrument");
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* layout = new QVBoxLayout(this);
    lblPleaseWait = new QLabel("Please Wait...", this);
    lblPleaseWait->setObjectName("lblPleaseWait");
    layout->addWidget(lblPleaseWait);
    // A busy bar stands in for the searching animation.
    auto* animation = new QProgressBar(this);
    animation->setObjectName("Animate1");
    // A range of 0 to 0 makes the bar show a busy indicator instead of a percentage.
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    layout->addWidget(animation);
}

TDlgPleaseWait::~TDlgPleaseWait() {
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (!child->isWindow())
            continue;
        const bool visible = child->isVisible();
        // setParent hides a widget, so its visibility is read before the call and restored after
        // it. Passing its window flags keeps it a window.
        child->setParent(parentWidget(), child->windowFlags());
        child->setVisible(visible);
    }
}
