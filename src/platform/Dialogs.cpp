/*
 * Holds the one Dialogs implementation of the process and routes the shorthand boxes to it;
 * instance() creates the interactive one whenever nothing is installed.
 */
#include "Dialogs.h"

#include "InteractiveDialogs.h"

namespace orvi {

namespace {

std::unique_ptr<Dialogs>& installed() {
    // A function-local static, so the slot is ready for the first install or instance call,
    // whichever comes first.
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}

} // namespace

Dialogs& Dialogs::instance() {
    auto& dialogs = installed();
    if (!dialogs)
        dialogs = std::make_unique<InteractiveDialogs>();
    return *dialogs;
}

std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    // The replaced object goes to the caller; a reference got earlier from instance() stays valid
    // only while the caller keeps it alive.
    std::unique_ptr<Dialogs> previous = std::move(installed());
    installed() = std::move(dialogs);
    return previous;
}

ModalResult showError(const QString& text, MsgButtons buttons) {
    return Dialogs::instance().message(MsgKind::Error, text, buttons);
}

ModalResult showWarning(const QString& text, MsgButtons buttons) {
    return Dialogs::instance().message(MsgKind::Warning, text, buttons);
}

ModalResult showInformation(const QString& text, MsgButtons buttons) {
    return Dialogs::instance().message(MsgKind::Information, text, buttons);
}

ModalResult showConfirmation(const QString& text, MsgButtons buttons) {
    return Dialogs::instance().message(MsgKind::Confirmation, text, buttons);
}

void showMessage(const QString& text, const QString& caption) {
    Dialogs::instance().message(MsgKind::Plain, text, mbOK, caption);
}

} // namespace orvi
