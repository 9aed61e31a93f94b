/*
 * Catches every exception that leaves an event handler in notify, logs it, shows it in an error
 * box, and lets the event loop continue.
 */
#include "Application.h"

#include "Dialogs.h"

#include <exception>

namespace orvi {

const QString Application::unexpectedErrorText = QStringLiteral("An unexpected error occurred.");

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        showException({});
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

void Application::showException(const QString& text) {
    // An empty or blank message, as from an exception of unknown type, falls back to the fixed
    // text.
    const QString shown = text.trimmed().isEmpty() ? unexpectedErrorText : text;
    qWarning("Unhandled exception in an event handler: %s", qUtf8Printable(shown));
    // Nothing may leave notify(): an exception passing through Qt's event loop ends the program.
    try {
        Dialogs::instance().message(MsgKind::Error, shown, mbOK);
    } catch (...) {
        qWarning("The error box could not be shown");
    }
}

} // namespace orvi
