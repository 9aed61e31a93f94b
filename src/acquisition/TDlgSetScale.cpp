#include "TDlgSetScale.h"

#include "Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TDlgSetScale::TDlgSetScale(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgSetScale");
    setWindowTitle("Set scale settings");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    top->addWidget(picture);
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName("lblExplanation");
    top->addWidget(lblExplanation, 1);
    layout->addLayout(top);

    auto* row = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption, orvi::ModalResult r) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, r] { done(static_cast<int>(r)); });
        row->addWidget(b);
    };
    addButton("OKBtn", "OK", orvi::ModalResult::OK);
    addButton("btnOpenNewWindow", "Open New Window", orvi::ModalResult::Abort);
    addButton("CancelBtn", "Cancel", orvi::ModalResult::Cancel);
    layout->addLayout(row);
}
