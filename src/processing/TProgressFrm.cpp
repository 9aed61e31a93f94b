#include "TProgressFrm.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TProgressFrm::TProgressFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ProgressBar1(new QProgressBar(this)),
      btnCancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("ProgressFrm"));
    setWindowTitle(QStringLiteral("Loading..."));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, &TProgressFrm::reject);
}

void TProgressFrm::Start(int items) {
    step_ = items > 0 ? 100 / items : 100;
    cancelled_ = false;
    ProgressBar1->setValue(0);
    show();
    raise();
}

void TProgressFrm::Step() {
    ProgressBar1->setValue(std::min(ProgressBar1->value() + step_, 100));
}

void TProgressFrm::Finish() {
    hide();
}

void TProgressFrm::reject() {
    cancelled_ = true;
    QDialog::reject();
}
