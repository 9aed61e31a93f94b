#pragma once

#include "Dialogs.h"

#include <initializer_list>

class QDialog;
class QHBoxLayout;

namespace orvi {

struct ResultButton {
    const char* objectName;
    const char* caption;
    ModalResult result;
};

// A row of push buttons, left to right, each closing the dialog so that exec() returns its
// result as an int.
QHBoxLayout* resultButtonRow(QDialog& dialog, std::initializer_list<ResultButton> buttons);

} // namespace orvi
