#pragma once

#include "Dialogs.h"

namespace orvi {

// The dialogs a user sees: Qt message boxes and the Qt file, folder, colour, print and input
// dialogs, each modal on the active window.
class InteractiveDialogs : public Dialogs {
public:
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
};

} // namespace orvi
