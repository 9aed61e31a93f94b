// The method and library commands of the main window: the library dialog flow, Open and Save
// of methods, and the method notes.
#include "AuralisInstCtrlPanTwo.h"
#include "ChromatogramView.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Library.h"
#include "MethodFile.h"
#include "RecordStream.h"
#include "TDlgNotes.h"
#include "TDlgOpenFile.h"
#include "TDlgSaveFile.h"
#include "TDlgSetScale.h"
#include "TMainForm.h"
#include "TfrmMethod.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace {

// Passed to UpdateLibraryEntry; returns true only when the user answers OK.
bool confirmOverwrite() {
    return orvi::showWarning(LibraryOverwriteQuestion, orvi::mbOK | orvi::mbCancel) ==
           orvi::ModalResult::OK;
}

} // namespace

// Fills the open dialog with the library entries of this kind for the current type, chooses a line
// (silently for a requested method, otherwise through the dialog) and calls load with that line's
// path. Returns true only when load ran.
bool TMainForm::OpenFromLibrary(LibraryKind kind, const std::function<void(const QString&)>& load) {
    TDlgOpenFile dialog(this);
    dialog.instrumentType = currentType();
    const bool methods = kind == LibraryKind::Method;
    dialog.folder = methods ? methodsFolder() : graphsFolder();
    const QString kindWord = methods ? "methods" : "chromatograms";

    try {
        const auto entries = orvi::readLibraryEntries(orvi::libraryIndexPath(dialog.folder));
        // No index file: a warning is shown and the dialog opens empty.
        if (!entries)
            orvi::showWarning(".lib-file does not exist, there are currently no " + kindWord +
                              " saved");
        else
            dialog.ListBox1->addItems(orvi::libraryLines(*entries, dialog.instrumentType));
    } catch (const EFOpenError& e) {
        // An index that cannot be read lists nothing; files can still be added.
        orvi::showError(QString::fromStdString(e.what()));
    }

#ifdef ORVI_PYROLYSIS
    // No autosampler program asks for a method here, and there is no silent first call.
    dialog.exec();
#else
    const QString requested = currentMethodPath.trimmed();
    int match = -1;
    // Example: requested "A" equals the name of item 2, so match is 2 and the loop stops; an empty
    // request skips the search.
    for (int i = 0; !requested.isEmpty() && i < dialog.ListBox1->count() && match < 0; ++i)
        if (orvi::libraryLineName(dialog.ListBox1->item(i)->text()) == requested)
            match = i;
    if (match >= 0) {
        request.requestedMethod = requested;
        dialog.acceptLine(match);
        // The path is reset because load sets it again from the chosen line.
        currentMethodPath = "untitled";
        request.runRequested = true;
    } else if (firstLibraryCall) {
        // The first call without a match shows no dialog, so it returns false as if cancelled.
        firstLibraryCall = false;
    } else {
        dialog.exec();
    }
#endif

    if (!dialog.accepted) {
        // Clearing this keeps a cancelled request from applying settings automatically.
        request.runRequested = false;
        return false;
    }
    const QString path = orvi::libraryLinePath(dialog.selectedLine());
    if (!QFileInfo::exists(path)) {
        orvi::showError("File does not exists " + path);
        return false;
    }
    // load runs only for a line whose file exists.
    load(path);
    return true;
}

void TMainForm::MitemLoadMethodClick() {
    const bool loaded = OpenFromLibrary(LibraryKind::Method, [this](const QString& path) {
        // The path is cut to 100 characters, the same limit used when a chromatogram records its
        // method.
        currentMethodPath = path.left(100);
        ReadSettingsFile("methodfile", path);
    });
    if (loaded) {
        ShowSettings("instrument");
        ResetAppliedSettings();
        methodFrame_->showNormal();
        MitemViewMethod->setChecked(true);
        // A requested method is applied without asking.
        if (request.runRequested ||
            orvi::showConfirmation("Apply Settings Now ?", orvi::mbOK | orvi::mbCancel) ==
                orvi::ModalResult::OK)
            btnApplySettingsClick();

        if (ChromatogramView* view = activeChromatogram()) {
            if (!view->hasPoints()) {
                ShowSettings("scale");
            } else if (!request.runRequested) {
                // Not for a method the autosampler program asked for: nobody is there to answer,
                // and the run that follows opens a window of its own that takes the scale.
                TDlgSetScale question(this);
                question.lblExplanation->setText(
                    "The scale-settings of this method will be set\r\n in the current active "
                    "chromatogram-window !!");
                const auto answer = static_cast<orvi::ModalResult>(question.exec());
                if (answer == orvi::ModalResult::OK) {
                    ShowSettings("scale");
                } else if (answer == orvi::ModalResult::Abort && NewChromatogramWindow) {
                    // Abort opens a new chromatogram window for the scale when that callback is
                    // set; otherwise nothing is shown.
                    NewChromatogramWindow();
                    ShowSettings("scale");
                }
            }
        }
    }
    if (request.runRequested) {
        request.runRequested = false;
        // Once the requested load is handled, the flag is cleared and status 32 is sent.
        SendStatusToAutoORVI(32);
    }
}

void TMainForm::MitemSaveMethodClick() {
    // The active chromatogram's scale is stored first, so it is saved in the method.
    if (activeChromatogram())
        StoreSettings("scale");
    TDlgSaveFile dialog(this);
    // Loops until a valid name is written to the library; cancel leaves without writing anything,
    // and a declined overwrite shows the dialog again.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString name = dialog.Edit1->text();
        if (!IsValidFileName(name)) {
            orvi::showWarning(name + " is not a valid filename");
            continue;
        }
        methodSavePath = orvi::methodFilePath(methodsFolder(), name);
        if (UpdateLibraryEntry(methodsFolder(), methodSavePath, currentType(), false,
                               orvi::Clock::dateTimeNow(), confirmOverwrite))
            break;
    }
    WriteSettingsFile("methodfile", methodSavePath);
    if (ChromatogramView* view = activeChromatogram())
        view->setMethodPath(methodSavePath.left(100));
}

void TMainForm::btnMainNotesClick() {
    if (currentMethodPath == "untitled") {
        orvi::showError("No method loaded!");
        return;
    }
    // The memo breaks lines with "\n"; stored notes carry the carriage return and line feed
    // pairs of the files' own platform.
    TDlgNotes dialog(this);
    // Stored notes are converted to text with CR LF pairs, then every pair or lone CR becomes
    // "\n"; "a\r\nb" shows as "a\nb" and is saved back as "a\r\nb".
    QString shown = ConvertNotes(TNotesConversion::char2lfcr, settings.notes);
    shown.replace("\r\n", "\n").replace('\r', '\n');
    dialog.Memo1->setPlainText(shown);
    dialog.exec();
    QString text = dialog.Memo1->toPlainText();
    text.replace('\n', "\r\n");
    settings.notes = ConvertNotes(TNotesConversion::lfcr2char, text);
    // Only the notes are written, to the current method's file.
    WriteSettingsFile("methodfile-notes", currentMethodPath);
}
