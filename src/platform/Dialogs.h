#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace orvi {

// Plain: a box without icon (ShowMessage-style, or a box with only a caption).
enum class MsgKind { Error, Warning, Information, Confirmation, Plain };

// Buttons of a message box, combined with |. They always appear in the order Yes, No, OK,
// Cancel, Abort, Retry, Ignore whatever the platform's habit.
enum MsgButton : unsigned {
    mbOK = 1,
    mbCancel = 2,
    mbYes = 4,
    mbNo = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
};
using MsgButtons = unsigned;

enum class ModalResult { None, OK, Cancel, Yes, No, Abort, Retry, Ignore };

struct FileDialogOptions {
    QString title;
    QString initialDir;
    QString fileName; // proposed name
    // Qt filter text "Methods (*.smf);;All files (*)" or the Windows form
    // "Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg"; the latter is converted when shown.
    QString filter;
    QString defaultSuffix; // "smf", ".smf" or "*.smf"
};

// Every modal dialog of the suite goes through this service so that tests can answer them.
// The interactive implementation shows Qt dialogs; tests install a scripted one.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    static Dialogs& instance();
    // Installs an implementation and hands back the one it replaces (empty when none was in
    // use yet). Installing nothing returns to the interactive one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);

    // A message box of one of the kinds. The text is shown as given; "\r", "\r\n" and "\n\r"
    // each break the line once. No buttons means OK. caption empty: the program's title.
    virtual ModalResult message(MsgKind kind, const QString& text, MsgButtons buttons,
                                const QString& caption = {}) = 0;

    // File dialogs: the chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QStringList> openFiles(const FileDialogOptions& options) = 0;
    // Asks before overwriting an existing file.
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title,
                                                const QString& initialDir) = 0;
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // Print set-up on the given printer; false when cancelled.
    virtual bool print(QPrinter& printer) = 0;
    // A print preview of the pages paint draws on the printer it is given; the user may print
    // from it, which calls paint again with the printer chosen.
    virtual void printPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // Points the printer at the system's default printer without asking; false when there is
    // none.
    virtual bool defaultPrinter(QPrinter& printer) = 0;
    // A one-line text query; false when cancelled, value changed only on OK.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// Shorthands for the common boxes.
ModalResult showError(const QString& text, MsgButtons buttons = mbOK);
ModalResult showWarning(const QString& text, MsgButtons buttons = mbOK);
ModalResult showInformation(const QString& text, MsgButtons buttons = mbOK);
ModalResult showConfirmation(const QString& text, MsgButtons buttons);
// A box without icon, with OK; caption empty: the program's title.
void showMessage(const QString& text, const QString& caption = {});

} // namespace orvi
