/*
 * Shows the program's dialogs with Qt, each parented to the active window and run modally through
 * exec. message builds a QMessageBox whose buttons follow a fixed order and maps the clicked
 * button back to a ModalResult. The three file dialogs share runFileDialog, which applies
 * FileDialogOptions through prepareFileDialog. A cancelled dialog gives std::nullopt or false, and
 * an input query keeps the caller's value.
 */
#include "InteractiveDialogs.h"

#include "DialogText.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <array>
#include <vector>

namespace orvi {

namespace {

// Ties a MsgButton flag to its caption and the result it returns; "&" marks the caption's keyboard
// mnemonic.
struct ButtonInfo {
    MsgButton button;
    const char* text;
    ModalResult result;
};

// The order of the buttons on screen.
constexpr std::array<ButtonInfo, 7> buttonOrder{{
    {mbYes, "&Yes", ModalResult::Yes},
    {mbNo, "&No", ModalResult::No},
    {mbOK, "OK", ModalResult::OK},
    {mbCancel, "Cancel", ModalResult::Cancel},
    {mbAbort, "&Abort", ModalResult::Abort},
    {mbRetry, "&Retry", ModalResult::Retry},
    {mbIgnore, "&Ignore", ModalResult::Ignore},
}};

// Plain kinds, and any value the switch does not list, get no icon.
QMessageBox::Icon iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// This is the title a message box gets when no caption is given.
QString programTitle() {
    return QGuiApplication::applicationDisplayName();
}

// Empty options leave the dialog's defaults. The default suffix is always set, so an empty one
// clears it.
void prepareFileDialog(QFileDialog& dialog, const FileDialogOptions& options) {
    dialog.setWindowTitle(options.title);
    if (!options.initialDir.isEmpty())
        dialog.setDirectory(options.initialDir);
    if (!options.filter.isEmpty())
        dialog.setNameFilter(qtFileFilter(options.filter));
    // bareSuffix receives the configured suffix, and its result is what the dialog appends to a
    // name typed without one.
    dialog.setDefaultSuffix(bareSuffix(options.defaultSuffix));
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
}

// Returns std::nullopt on cancel or an empty selection, so a returned list holds at least one
// name.
std::optional<QStringList> runFileDialog(const FileDialogOptions& options,
                                         QFileDialog::AcceptMode mode,
                                         QFileDialog::FileMode fileMode) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    prepareFileDialog(dialog, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

} // namespace

ModalResult InteractiveDialogs::message(MsgKind kind, const QString& text, MsgButtons buttons,
                                        const QString& caption) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(iconOf(kind));
    box.setWindowTitle(caption.isEmpty() ? programTitle() : caption);
    // Texts may hold file names and operator input: never interpret them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(normaliseLineBreaks(text));
    // A call with no buttons shows a box with OK only.
    if (buttons == 0)
        buttons = mbOK;

    // One role for all keeps the buttons in the order added on every platform.
    std::vector<std::pair<QPushButton*, ModalResult>> added;
    // Buttons are added in table order, whatever order the flags were given in. For example,
    // mbCancel | mbYes | mbNo shows Yes, No, Cancel, and Cancel also becomes the Escape button.
    for (const ButtonInfo& info : buttonOrder) {
        if (buttons & info.button)
            added.emplace_back(box.addButton(info.text, QMessageBox::ActionRole), info.result);
        // The check on the flags makes sure added.back() is the Cancel button just added.
        if (info.button == mbCancel && (buttons & mbCancel))
            box.setEscapeButton(added.back().first);
    }
    // Flags outside the table add no button, and the box is then never shown.
    if (added.empty())
        return ModalResult::None;
    // The first button in table order is the default, for example Yes in a Yes/No box.
    box.setDefaultButton(added.front().first);
    // A box that only informs closes like OK. A question without Cancel cannot be dismissed:
    // QMessageBox ignores closing when it has no escape button.
    if (added.size() == 1)
        box.setEscapeButton(added.front().first);

    // The return value of exec is ignored because ActionRole buttons carry no standard code;
    // clickedButton tells which one was pressed.
    box.exec();
    for (const auto& [button, result] : added) {
        if (box.clickedButton() == button)
            return result;
    }
    return ModalResult::None;
}

std::optional<QString> InteractiveDialogs::openFile(const FileDialogOptions& options) {
    const auto files = runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    // Only the first selected name is returned.
    return files ? std::optional<QString>(files->front()) : std::nullopt;
}

std::optional<QStringList> InteractiveDialogs::openFiles(const FileDialogOptions& options) {
    return runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

std::optional<QString> InteractiveDialogs::saveFile(const FileDialogOptions& options) {
    // AnyFile allows a name that does not exist yet.
    const auto files = runFileDialog(options, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return files ? std::optional<QString>(files->front()) : std::nullopt;
}

std::optional<QString> InteractiveDialogs::chooseFolder(const QString& title,
                                                        const QString& initialDir) {
    // Qt returns an empty string when the folder dialog is cancelled.
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, initialDir);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QColor> InteractiveDialogs::chooseColour(const QColor& initial) {
    // Qt returns an invalid colour when the colour dialog is cancelled.
    const QColor colour = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

bool InteractiveDialogs::print(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // On acceptance the dialog has written the chosen settings into printer.
    return dialog.exec() == QDialog::Accepted;
}

void InteractiveDialogs::printPreview(QPrinter& printer,
                                      const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // The reference to paint stays valid because the dialog runs and ends inside this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

bool InteractiveDialogs::defaultPrinter(QPrinter& printer) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, printer is left unchanged.
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return true;
}

bool InteractiveDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString entered = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                  QLineEdit::Normal, value, &ok);
    if (ok)
        value = entered;
    return ok;
}

} // namespace orvi
