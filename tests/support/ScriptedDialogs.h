#pragma once

#include "Dialogs.h"
#include "DialogsInstallation.h"

#include <QList>
#include <deque>
#include <string>

namespace orvi {

enum class DialogType {
    Message,
    OpenFile,
    OpenFiles,
    SaveFile,
    Folder,
    Colour,
    Print,
    InputQuery,
    PrintPreview,
    DefaultPrinter
};

// One dialog as the program asked for it.
struct ShownDialog {
    DialogType type = DialogType::Message;
    MsgKind kind = MsgKind::Plain; // message boxes
    QString text;                  // message text, file or folder dialog title, query prompt
    MsgButtons buttons = 0;        // message boxes
    QString caption;               // message box or query caption
    FileDialogOptions file;        // file dialogs; folder dialogs fill title and initialDir
};

// The dialog service of tests: answers dialogs from a script and records every one shown.
// It installs itself for its lifetime, so a fixture member scripts one test.
//
// The test queues the dialogs it expects, in order, with the user's answers. A dialog that
// was not expected, or that differs from the next expectation (which it then uses up), fails
// the test quoting its text and is answered as if cancelled (Cancel, or None when the box has
// no Cancel). Expectations never met fail the test at verify() or destruction.
class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A box of this kind whose text is exactly `text`. When `buttons` is given the box must
    // offer exactly those; in any case `answer` must be one of the box's buttons.
    void expectMessage(MsgKind kind, const QString& text, ModalResult answer,
                       MsgButtons buttons = 0);
    // The same for a box whose text contains `part`.
    void expectMessageContaining(MsgKind kind, const QString& part, ModalResult answer,
                                 MsgButtons buttons = 0);
    // File, folder, colour and query dialogs: the user's choice, nothing to cancel.
    void expectOpenFile(const std::optional<QString>& path);
    void expectOpenFiles(const std::optional<QStringList>& paths);
    void expectSaveFile(const std::optional<QString>& path);
    void expectFolder(const std::optional<QString>& folder);
    void expectColour(const std::optional<QColor>& colour);
    void expectInputQuery(const std::optional<QString>& value);
    // Print set-up confirmed with the printer writing a PDF to `pdfPath`; nothing cancels.
    void expectPrint(const std::optional<QString>& pdfPath);
    // A print preview from which the user prints to a PDF at `pdfPath`, or which the user
    // closes without printing.
    void expectPrintPreview(const std::optional<QString>& pdfPath);
    // Printing on the default printer, which writes a PDF at `pdfPath`; nothing: no printer.
    void expectDefaultPrinter(const std::optional<QString>& pdfPath);

    // Fails the test for each expectation not yet met, then forgets them.
    void verify();

    const QList<ShownDialog>& shown() const { return shown_; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;

    ModalResult message(MsgKind kind, const QString& text, MsgButtons buttons,
                        const QString& caption = {}) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QStringList> openFiles(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& initialDir) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    bool print(QPrinter& printer) override;
    void printPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    bool defaultPrinter(QPrinter& printer) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

private:
    struct Expectation {
        DialogType type = DialogType::Message;
        MsgKind kind = MsgKind::Plain;
        QString text;
        bool containing = false;
        MsgButtons buttons = 0;
        ModalResult answer = ModalResult::None;
        bool cancel = false; // non-message dialogs
        QStringList values;  // chosen paths, folder, query value or PDF path
        QColor colour;
    };

    // Records the dialog and takes the next expectation when it matches; fails otherwise.
    std::optional<Expectation> take(const ShownDialog& dialog);
    void expect(DialogType type, bool cancel, const QStringList& values = {});
    static std::string describeExpectation(const Expectation& expectation);

    std::deque<Expectation> expected_;
    QList<ShownDialog> shown_;
    DialogsInstallation installation_{*this};
};

} // namespace orvi
