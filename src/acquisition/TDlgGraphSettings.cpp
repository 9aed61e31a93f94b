/*
 * Builds the title dialog: a labelled line edit at least 300 pixels wide and a default OK button
 * that accepts. There is no Cancel button; closing the window rejects, and the caller reads
 * ebxGraphTitle afterwards.
 */
#include "TDlgGraphSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgGraphSettings::TDlgGraphSettings(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgGraphSettings");
    setWindowTitle("Set chromatogram settings");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Graph Title", this));
    ebxGraphTitle = new QLineEdit(this);
    ebxGraphTitle->setObjectName("ebxGraphTitle");
    ebxGraphTitle->setMinimumWidth(300);
    layout->addWidget(ebxGraphTitle);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    layout->addLayout(row);
}
