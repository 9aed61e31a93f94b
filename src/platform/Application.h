#pragma once

#include <QApplication>

namespace orvi {

// The application object of every program. An exception escaping an event handler ends that
// handler only: its message is shown in an error box and the program goes on with the next
// event, so that a fault in one command never takes unsaved work down with the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shown for exceptions that carry no message of their own.
    static const QString unexpectedErrorText;

private:
    static void showException(const QString& text);
};

} // namespace orvi
