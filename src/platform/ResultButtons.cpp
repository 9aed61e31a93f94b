/*
 * Builds a row of push buttons, each closing its dialog through done() with its own result value.
 */
#include "ResultButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace orvi {

QHBoxLayout* resultButtonRow(QDialog& dialog, std::initializer_list<ResultButton> buttons) {
    // The layout has no parent; it is owned once the caller installs it.
    auto* row = new QHBoxLayout;
    for (const ResultButton& button : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(button.caption), &dialog);
        b->setObjectName(button.objectName);
        const int result = static_cast<int>(button.result);
        QObject::connect(b, &QPushButton::clicked, &dialog,
                         [&dialog, result] { dialog.done(result); });
        row->addWidget(b);
    }
    return row;
}

} // namespace orvi
