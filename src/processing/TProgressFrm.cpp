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
    sincePaint_.invalidate();
    show();
    raise();
}

void TProgressFrm::Step() {
    // The loops that step the bar run without the event loop, so the bar paints itself within
    // setValue. Painting it for every item cost more than a quick item itself; no one sees
    // more than about 25 changes a second, and the last value is always painted.
    const int value = std::min(ProgressBar1->value() + step_, 100);
    const bool paint = value == 100 || !sincePaint_.isValid() || sincePaint_.elapsed() >= 40;
    ProgressBar1->setUpdatesEnabled(paint);
    ProgressBar1->setValue(value);
    ProgressBar1->setUpdatesEnabled(true);
    if (paint)
        sincePaint_.restart();
}

void TProgressFrm::Finish() {
    hide();
}

void TProgressFrm::reject() {
    cancelled_ = true;
    QDialog::reject();
}
