/*
 * Installs a borrowed Dialogs object as the dialog service for a scope without handing over
 * ownership. A private forwarding wrapper, which the service does own, passes every call on
 * unchanged to the borrowed object. The constructor installs the wrapper and keeps the service
 * that `install` hands back. The destructor reinstalls that service, and the wrapper it gets back
 * in return is destroyed as the discarded result.
 */
#include "DialogsInstallation.h"

namespace orvi {

namespace {

// The service owns what is installed; this lends it an object owned elsewhere.
class ForwardingDialogs : public Dialogs {
public:
    // Holds only a reference, so the target must outlive this object's installation.
    explicit ForwardingDialogs(Dialogs& target) : target_(target) {}

    ModalResult message(MsgKind kind, const QString& text, MsgButtons buttons,
                        const QString& caption) override {
        return target_.message(kind, text, buttons, caption);
    }
    std::optional<QString> openFile(const FileDialogOptions& options) override {
        return target_.openFile(options);
    }
    std::optional<QStringList> openFiles(const FileDialogOptions& options) override {
        return target_.openFiles(options);
    }
    std::optional<QString> saveFile(const FileDialogOptions& options) override {
        return target_.saveFile(options);
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& initialDir) override {
        return target_.chooseFolder(title, initialDir);
    }
    std::optional<QColor> chooseColour(const QColor& initial) override {
        return target_.chooseColour(initial);
    }
    bool print(QPrinter& printer) override { return target_.print(printer); }
    void printPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        target_.printPreview(printer, paint);
    }
    bool defaultPrinter(QPrinter& printer) override { return target_.defaultPrinter(printer); }
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override {
        return target_.inputQuery(caption, prompt, value);
    }

private:
    Dialogs& target_;
};

} // namespace

// `install` returns the service it replaces, which stays owned here until the destructor gives it
// back.
DialogsInstallation::DialogsInstallation(Dialogs& dialogs)
    : previous_(Dialogs::install(std::make_unique<ForwardingDialogs>(dialogs))) {}

DialogsInstallation::~DialogsInstallation() {
    // Reinstating the previous service returns the forwarder, which is destroyed as an unused
    // temporary.
    Dialogs::install(std::move(previous_));
}

} // namespace orvi
