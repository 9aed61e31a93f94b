/*
 * Builds the notes dialog as an editable text pre-filled with "Notes:" and a Close button that
 * rejects; the caller reads Memo1 after exec() returns.
 */
#include "TDlgNotes.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgNotes::TDlgNotes(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgNotes");
    setWindowTitle("Method Notes");
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit("Notes:", this);
    Memo1->setObjectName("Memo1");
    layout->addWidget(Memo1);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}
