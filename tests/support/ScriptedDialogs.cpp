/*
 * Implements the scripted dialog service. Each override describes its call as a ShownDialog and
 * passes it to `take`, which records it, pops the next expectation, and checks the type, plus the
 * kind and text for message boxes. The override then turns a matching expectation into its return
 * value. A missing or mismatched expectation gives the cancelled result: Cancel or None for boxes,
 * nullopt, false or nothing done otherwise. Failures are non-fatal gtest failures, so the program
 * under test keeps running, and unmet expectations are reported by `verify`, which also runs at
 * destruction.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace orvi {

namespace {

// Readable names for failure messages, with "dialog" for any value outside the enum.
const char* typeName(DialogType type) {
    switch (type) {
    case DialogType::Message:
        return "message box";
    case DialogType::OpenFile:
        return "open dialog";
    case DialogType::OpenFiles:
        return "multiple open dialog";
    case DialogType::SaveFile:
        return "save dialog";
    case DialogType::Folder:
        return "folder dialog";
    case DialogType::Colour:
        return "colour dialog";
    case DialogType::Print:
        return "print dialog";
    case DialogType::InputQuery:
        return "input query";
    case DialogType::PrintPreview:
        return "print preview";
    case DialogType::DefaultPrinter:
        return "default printer";
    }
    return "dialog";
}

// Plain and any value outside the enum both end up as "plain".
const char* kindName(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error:
        return "error";
    case MsgKind::Warning:
        return "warning";
    case MsgKind::Information:
        return "information";
    case MsgKind::Confirmation:
        return "confirmation";
    case MsgKind::Plain:
        break;
    }
    return "plain";
}

// Ties a button flag to the result that pressing it returns and to its label.
struct ButtonName {
    MsgButton button;
    ModalResult result;
    const char* name;
};

// The order here fixes the order of names in `buttonsText`.
constexpr ButtonName buttonNames[] = {
    {mbOK, ModalResult::OK, "OK"},
    {mbCancel, ModalResult::Cancel, "Cancel"},
    {mbYes, ModalResult::Yes, "Yes"},
    {mbNo, ModalResult::No, "No"},
    {mbAbort, ModalResult::Abort, "Abort"},
    {mbRetry, ModalResult::Retry, "Retry"},
    {mbIgnore, ModalResult::Ignore, "Ignore"},
};

// For example mbYes | mbNo gives "Yes, No", and 0 gives an empty string.
QString buttonsText(MsgButtons buttons) {
    QStringList names;
    for (const ButtonName& b : buttonNames) {
        if (buttons & b.button)
            names << b.name;
    }
    return names.join(", ");
}

// Returns 0 for a result with no button, such as None, so `message` then rejects it as an answer.
MsgButtons buttonOf(ModalResult result) {
    for (const ButtonName& b : buttonNames) {
        if (b.result == result)
            return b.button;
    }
    return 0;
}

// Line breaks made visible, so that a "\r" against a "\n" shows in the failure.
std::string quoted(const QString& text) {
    QString shown = text;
    shown.replace("\r", "\\r").replace("\n", "\\n");
    return ('"' + shown + '"').toStdString();
}

// A message box reads like `error box "text" [OK]`, with the bracket only when buttons were
// passed. Any other dialog reads like `save dialog "title"`.
std::string describe(DialogType type, MsgKind kind, const QString& text, MsgButtons buttons) {
    if (type != DialogType::Message)
        return std::string(typeName(type)) + " " + quoted(text);
    std::string result = std::string(kindName(kind)) + " box " + quoted(text);
    if (buttons)
        result += " [" + buttonsText(buttons).toStdString() + "]";
    return result;
}

std::string describe(const ShownDialog& d) {
    return describe(d.type, d.kind, d.text, d.buttons);
}

// Kind, buttons, caption and file options keep their defaults, so only file dialogs and message
// boxes need to fill them.
ShownDialog dialogOf(DialogType type, const QString& text) {
    ShownDialog dialog;
    dialog.type = type;
    dialog.text = text;
    return dialog;
}

// A file dialog is described and matched by its title, and its full options are kept for tests
// that inspect `shown()`.
ShownDialog fileDialogOf(DialogType type, const FileDialogOptions& options) {
    ShownDialog dialog = dialogOf(type, options.title);
    dialog.file = options;
    return dialog;
}

} // namespace

// The prefix tells a partial-text expectation apart from an exact one in failure output.
std::string ScriptedDialogs::describeExpectation(const Expectation& e) {
    return (e.containing ? "one containing: " : "") + describe(e.type, e.kind, e.text, e.buttons);
}

ScriptedDialogs::ScriptedDialogs() = default;

// Verifying here means a test that forgets to call `verify` still fails for each dialog that never
// appeared.
ScriptedDialogs::~ScriptedDialogs() {
    verify();
}

// The type stays at its default, Message, and `cancel` does not apply to boxes.
void ScriptedDialogs::expectMessage(MsgKind kind, const QString& text, ModalResult answer,
                                    MsgButtons buttons) {
    Expectation e;
    e.kind = kind;
    e.text = text;
    e.buttons = buttons;
    e.answer = answer;
    expected_.push_back(e);
}

void ScriptedDialogs::expectMessageContaining(MsgKind kind, const QString& part, ModalResult answer,
                                              MsgButtons buttons) {
    // Reuses `expectMessage` and then marks the entry just queued as a substring match.
    expectMessage(kind, part, answer, buttons);
    expected_.back().containing = true;
}

void ScriptedDialogs::expect(DialogType type, bool cancel, const QStringList& values) {
    Expectation e;
    e.type = type;
    e.cancel = cancel;
    e.values = values;
    expected_.push_back(e);
}

// A missing path means the user cancelled. Either way `values` holds one entry, empty when
// cancelled, which `openFile` reads with `value(0)`.
void ScriptedDialogs::expectOpenFile(const std::optional<QString>& path) {
    expect(DialogType::OpenFile, !path, {path.value_or(QString())});
}

void ScriptedDialogs::expectOpenFiles(const std::optional<QStringList>& paths) {
    expect(DialogType::OpenFiles, !paths, paths.value_or(QStringList()));
}

void ScriptedDialogs::expectSaveFile(const std::optional<QString>& path) {
    expect(DialogType::SaveFile, !path, {path.value_or(QString())});
}

void ScriptedDialogs::expectFolder(const std::optional<QString>& folder) {
    expect(DialogType::Folder, !folder, {folder.value_or(QString())});
}

// A cancelled colour leaves an invalid QColor, which is never returned because the cancel flag
// wins.
void ScriptedDialogs::expectColour(const std::optional<QColor>& colour) {
    expect(DialogType::Colour, !colour);
    expected_.back().colour = colour.value_or(QColor());
}

void ScriptedDialogs::expectInputQuery(const std::optional<QString>& value) {
    expect(DialogType::InputQuery, !value, {value.value_or(QString())});
}

void ScriptedDialogs::expectPrint(const std::optional<QString>& pdfPath) {
    expect(DialogType::Print, !pdfPath, {pdfPath.value_or(QString())});
}

void ScriptedDialogs::expectPrintPreview(const std::optional<QString>& pdfPath) {
    expect(DialogType::PrintPreview, !pdfPath, {pdfPath.value_or(QString())});
}

void ScriptedDialogs::expectDefaultPrinter(const std::optional<QString>& pdfPath) {
    expect(DialogType::DefaultPrinter, !pdfPath, {pdfPath.value_or(QString())});
}

// Clearing after reporting keeps the destructor's own call from reporting the same expectations
// twice.
void ScriptedDialogs::verify() {
    for (const Expectation& e : expected_) {
        ADD_FAILURE() << "Expected dialog never shown: " << describeExpectation(e);
    }
    expected_.clear();
}

// Built from `shown_`, so it includes boxes that failed to match an expectation.
QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const ShownDialog& d : shown_) {
        if (d.type == DialogType::Message)
            texts << d.text;
    }
    return texts;
}

// Recording comes first, so `shown_` holds every dialog asked for, expected or not.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(const ShownDialog& dialog) {
    shown_.push_back(dialog);
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected " << describe(dialog);
        return std::nullopt;
    }
    const Expectation next = expected_.front();
    // Shown in the place of the expected one: the expectation is used up either way, so that
    // one wrong text is one failure.
    expected_.pop_front();
    // For non-message dialogs only the type is compared, and titles, options and prompts are left
    // for the test to inspect through `shown()`.
    bool matches = next.type == dialog.type;
    if (matches && dialog.type == DialogType::Message) {
        matches = next.kind == dialog.kind &&
                  (next.containing ? dialog.text.contains(next.text) : dialog.text == next.text);
    }
    if (!matches) {
        ADD_FAILURE() << "Unexpected " << describe(dialog) << "\n  while expecting "
                      << describeExpectation(next);
        return std::nullopt;
    }
    return next;
}

ModalResult ScriptedDialogs::message(MsgKind kind, const QString& text, MsgButtons buttons,
                                     const QString& caption) {
    ShownDialog dialog = dialogOf(DialogType::Message, text);
    dialog.kind = kind;
    dialog.buttons = buttons;
    dialog.caption = caption;
    // A failed box answers Cancel when it offers Cancel and None otherwise, as a user closing it
    // would.
    const ModalResult cancelled = buttons & mbCancel ? ModalResult::Cancel : ModalResult::None;
    const auto found = take(dialog);
    if (!found)
        return cancelled;
    // A box with no buttons given shows OK.
    const MsgButtons offered = buttons ? buttons : MsgButtons(mbOK);
    // The buttons are checked only when the expectation named some. A mismatch is reported but the
    // scripted answer is still used.
    if (found->buttons && found->buttons != offered) {
        ADD_FAILURE() << describe(dialog) << " should offer ["
                      << buttonsText(found->buttons).toStdString() << "]";
    }
    // For example, answering Yes on a box that offers only OK fails and returns the cancelled
    // result instead.
    if (!(buttonOf(found->answer) & offered)) {
        ADD_FAILURE() << "The scripted answer is not a button of the " << describe(dialog);
        return cancelled;
    }
    return found->answer;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogOptions& options) {
    const auto found = take(fileDialogOf(DialogType::OpenFile, options));
    if (!found || found->cancel)
        return std::nullopt;
    // `value(0)` returns an empty string if the expectation had no values.
    return found->values.value(0);
}

std::optional<QStringList> ScriptedDialogs::openFiles(const FileDialogOptions& options) {
    const auto found = take(fileDialogOf(DialogType::OpenFiles, options));
    if (!found || found->cancel)
        return std::nullopt;
    // An empty list is returned as chosen; only a cancel flag gives nullopt.
    return found->values;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogOptions& options) {
    const auto found = take(fileDialogOf(DialogType::SaveFile, options));
    if (!found || found->cancel)
        return std::nullopt;
    return found->values.value(0);
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& title,
                                                     const QString& initialDir) {
    FileDialogOptions options;
    options.title = title;
    options.initialDir = initialDir;
    const auto found = take(fileDialogOf(DialogType::Folder, options));
    if (!found || found->cancel)
        return std::nullopt;
    return found->values.value(0);
}

std::optional<QColor> ScriptedDialogs::chooseColour(const QColor& initial) {
    // The initial colour's name becomes the recorded text, so tests can check which colour the
    // dialog started from.
    const auto found = take(dialogOf(DialogType::Colour, initial.name()));
    if (!found || found->cancel)
        return std::nullopt;
    return found->colour;
}

bool ScriptedDialogs::print(QPrinter& printer) {
    const auto found = take(dialogOf(DialogType::Print, {}));
    if (!found || found->cancel)
        return false;
    // Printing goes to the scripted PDF file instead of a device, so tests can read what was
    // printed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(found->values.value(0));
    return true;
}

void ScriptedDialogs::printPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    const auto found = take(dialogOf(DialogType::PrintPreview, {}));
    if (!found || found->cancel)
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(found->values.value(0));
    // The program's paint callback runs only when the user did not close the preview.
    paint(printer);
}

bool ScriptedDialogs::defaultPrinter(QPrinter& printer) {
    const auto found = take(dialogOf(DialogType::DefaultPrinter, {}));
    if (!found || found->cancel)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(found->values.value(0));
    return true;
}

bool ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
    ShownDialog dialog = dialogOf(DialogType::InputQuery, prompt);
    dialog.caption = caption;
    const auto found = take(dialog);
    if (!found || found->cancel)
        return false;
    // `value` is changed only on confirmation, so a cancelled query leaves the caller's text as it
    // was.
    value = found->values.value(0);
    return true;
}

} // namespace orvi
