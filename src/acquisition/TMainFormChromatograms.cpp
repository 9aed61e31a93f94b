// The chromatogram commands of the main window: New, the window a run or a load uses, naming
// and writing chromatogram files, Open and Save of chromatograms, and the title dialog.
#include "AuralisInstCtrlPanTwo.h"
#include "ChromatogramFile.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Library.h"
#include "RecordStream.h"
#include "TDlgGraphSettings.h"
#include "TDlgSaveFile.h"
#include "TGraphForm.h"
#include "TMainForm.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <algorithm>

namespace {

// The question UpdateLibraryEntry asks before it replaces an existing library entry; it returns
// true only when the user answers OK.
bool confirmOverwrite() {
    return orvi::showWarning(LibraryOverwriteQuestion, orvi::mbOK | orvi::mbCancel) ==
           orvi::ModalResult::OK;
}

// Returns null for a null child and for any child whose widget is not a TGraphForm, such as the
// method window's frame, so callers can pass any MDI child.
TGraphForm* graphFormOf(QMdiSubWindow* child) {
    return child ? qobject_cast<TGraphForm*>(child->widget()) : nullptr;
}

} // namespace

// Dereferences the tool buttons and actions, so it must run after they are created. It also fills
// NewChromatogramWindow and PressStop, which other code calls without knowing about TGraphForm.
void TMainForm::connectChromatogramCommands() {
    NewChromatogramWindow = [this]() -> ChromatogramView* { return New(); };
    PressStop = [this] { btnStopClick(); };
    connect(btnGraphSettings, &QToolButton::clicked, this, &TMainForm::btnGraphSettingsClick);
    connect(btnStart, &QToolButton::clicked, this, &TMainForm::btnStartClick);
    connect(btnStop, &QToolButton::clicked, this, &TMainForm::btnStopClick);
    connect(MitemLoadChromatogram, &QAction::triggered, this,
            &TMainForm::MitemLoadChromatogramClick);
    connect(MitemSaveChromatogram, &QAction::triggered, this,
            &TMainForm::MitemSaveChromatogramClick);
    connect(MitemPrintMethod, &QAction::triggered, this, &TMainForm::MitemPrintMethodClick);
    connect(MitemPrintChromatogram, &QAction::triggered, this,
            &TMainForm::MitemPrintChromatogramClick);
    connect(MitemSaveChromatogramAs, &QAction::triggered, this,
            &TMainForm::MitemSaveChromatogramAsbmpClick);
    connect(btnXlsExport, &QToolButton::clicked, this, &TMainForm::btnXlsExportClick);
    connect(MitemExportToExcel, &QAction::triggered, this, &TMainForm::btnXlsExportClick);
    connect(MitemExportToCsv, &QAction::triggered, this, &TMainForm::MitemExportToCsvClick);
    connect(&AnalysisTimeTimer, &QTimer::timeout, this, &TMainForm::AnalysisTimeTimerTimer);
}

// The new window reads the run state and saves title changes through callbacks into this form, so
// it needs no pointer back to the frame.
TGraphForm* TMainForm::New() {
    auto* window = new TGraphForm;
    window->IsRunning = [this] { return running; };
    window->OnSaveChange = [this](TGraphForm& w) { return SaveToFile("savechange-sgf", w); };
    window->OnFormClose = [this](TGraphForm& w) { graphFormClosed(w); };
    window->analysisTimeChanged(settings.analysisTime);
    QMdiSubWindow* frame = mdiArea->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->resize(461, frame->height());
    frame->show();
    mdiArea->setActiveSubWindow(frame);

    // Start is offered only when no run is in progress and the detector panel is enabled; Stop
    // keeps whatever state it had.
    const bool startable = !running && panel().Enabled();
    btnStart->setEnabled(startable);
    MitemStart->setEnabled(startable);
#ifdef ORVI_PYROLYSIS
    tuneFollowsStart();
#endif
    btnGraphSettings->setEnabled(true);
    btnXlsExport->setEnabled(true);
    MitemExportToExcel->setEnabled(true);
    MitemExportToCsv->setEnabled(true);
    ShowSettings("scale");
    // The Tamsolan type gets a taller frame: 461 by 307 against 461 by 267 for the other type.
    const bool tamsolan = currentType() == ATamsolan_HPLC;
    window->InstrumentTypeName = tamsolan ? "ATamsolan_HPLC" : "ADovrel_HPLC";
    frame->resize(461, tamsolan ? 307 : 267);
    // The frame places a new window beside the others, also past the client area's edge;
    // the area has no scroll bars, so the window is moved back inside it.
    const QSize client = mdiArea->viewport()->size();
    // For example, with a viewport 800 wide, a 461-wide frame placed at x 500 is moved to x 339.
    // When the viewport is narrower than the frame, the outer max puts it at 0.
    frame->move(std::max(0, std::min(frame->x(), client.width() - frame->width())),
                std::max(0, std::min(frame->y(), client.height() - frame->height())));
    for (QAction* a : {MitemSaveChromatogram, MitemSaveChromatogramAs, MitemPrintChromatogram})
        a->setVisible(true);
    return window;
}

TGraphForm* TMainForm::FindUntitledWindow() {
    // Front-most first, as the frame lists its children.
    const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the back-most child first, so walking it in reverse checks the
    // front-most window first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TGraphForm* window = graphFormOf(*it);
        if (window && window->windowTitle() == "Untitled") {
            mdiArea->setActiveSubWindow(*it);
            (*it)->raise();
            window->setFocus();
            return window;
        }
    }
    // New already makes the new window the active one, so nothing more is done here.
    return New();
}

TGraphForm* TMainForm::activeGraphForm() const {
    // Null while only the method window is open, and when the active child is the method window.
    return chromatogramWindowOpen() ? graphFormOf(mdiArea->activeSubWindow()) : nullptr;
}

void TMainForm::graphFormClosed(TGraphForm&) {
    // The method window and the closing one: it was the last chromatogram window.
    if (mdiArea->subWindowList().size() != 2)
        return;
    for (QToolButton* b : {btnStart, btnStop, btnGraphSettings, btnXlsExport})
        b->setEnabled(false);
    for (QAction* a : {MitemSaveChromatogram, MitemSaveChromatogramAs, MitemPrintChromatogram})
        a->setVisible(false);
}

// request.RunFileName is consumed on first use: it is reset to "Untitled" so that later saves ask
// again. The loop repeats the dialog after an invalid name or when UpdateLibraryEntry declines,
// for example after the overwrite question is cancelled, because FileName then stays "Untitled".
bool TMainForm::SaveToFile(const QString& mode, TGraphForm& window) {
    TDlgSaveFile dialog(this);
    bool confirmed = false;
    // A name the autosampler program supplied is taken once, without asking.
    if (!request.RunFileName.trimmed().isEmpty() && request.RunFileName != "Untitled") {
        dialog.Edit1->setText(request.RunFileName);
        request.RunFileName = "Untitled";
        confirmed = true;
    }
    while (window.FileName == "Untitled") {
        // confirmed skips the dialog only for the pass that took the autosampler's name.
        if (!confirmed && dialog.exec() != QDialog::Accepted) {
            // The caller tells a cancel from a failure by this marker and must reset it itself.
            window.FileName = "CancelPressed";
            return false;
        }
        confirmed = false;
        const QString name = dialog.Edit1->text();
        if (!IsValidFileName(name)) {
            orvi::showWarning(name + " is not a valid filename");
            continue;
        }
        // A library that cannot be opened throws EFOpenError, which ends the save before any file
        // is written.
        const QString path = orvi::chromatogramFilePath(graphsFolder(), name);
        try {
            if (UpdateLibraryEntry(graphsFolder(), path, currentType(), request.IgnoreWarning,
                                   orvi::Clock::dateTimeNow(), confirmOverwrite))
                window.FileName = path;
        } catch (const EFOpenError& e) {
            // No library, no file: the window stays unnamed and nothing pretends to be saved.
            orvi::showError(QString::fromStdString(e.what()));
            return false;
        }
    }

    orvi::FileResult result;
    if (mode == "savemethod-sgf") {
        result = orvi::writeChromatogramHeader(window.FileName, window.title(), currentMethodPath,
                                               settings.applied(currentType()));
    } else if (mode == "saveanalysis-sgf") {
        const std::vector<orvi::ChromatogramPoint> points = window.points();
        result = orvi::writeChromatogramPoints(window.FileName, points);
    } else if (mode == "savechange-sgf") {
        result = orvi::rewriteChromatogramTitle(window.FileName, window.title());
    }
    if (!result) {
        orvi::showError(result.error);
        return false;
    }
    // Only the header and title writes store the title, so only they update SavedTitle, the
    // reference for later change checks.
    if (mode != "saveanalysis-sgf")
        window.SavedTitle = orvi::chromatogramTitleLine(window.title());
    return true;
}

void TMainForm::MitemSaveChromatogramClick() {
    TGraphForm* window = activeGraphForm();
    if (!window) {
        orvi::showInformation("Please select the Graph you want to save\r\nand try again");
        return;
    }
    const bool saved = SaveToFile("savechange-sgf", *window);
    // A cancelled naming puts the marker back to "Untitled" and shows no message.
    if (window->FileName == "CancelPressed") {
        window->FileName = "Untitled";
        return;
    }
    if (saved)
        orvi::showInformation(" File saved : " + window->FileName);
}

// An empty untitled window is reused. A window with points gets a fresh window instead, and only a
// window created here is closed again when the library flow reports nothing loaded.
void TMainForm::MitemLoadChromatogramClick() {
    TGraphForm* target = chromatogramWindowOpen() ? FindUntitledWindow() : nullptr;
    TGraphForm* created = nullptr;
    if (!target || target->hasPoints())
        target = created = New();
    const bool loaded = OpenFromLibrary(LibraryKind::Chromatogram, [&](const QString& path) {
        TGraphForm* window = target;
        const orvi::ChromatogramReadResult result = window->LoadFromFile(path);
        if (!result) {
            orvi::showError(result.error);
            return;
        }
        window->FileName = path;
        window->setWindowTitle(path);
        for (QAction* a : {MitemSaveChromatogram, MitemSaveChromatogramAs, MitemPrintChromatogram})
            a->setVisible(true);
        // A following Apply compares the panel against the loaded chromatogram's settings.
        if (result.data.settings) {
            // Both the applied and the working settings are replaced, so the panel and the next
            // Apply start from the chromatogram's own settings.
            settings.applied(currentType()) = *result.data.settings;
            settings.working = *result.data.settings;
        }
    });
    if (!loaded && created)
        created->parentWidget()->close();
}

void TMainForm::btnGraphSettingsClick() {
    TGraphForm* window = activeGraphForm();
    if (!window)
        return;
    TDlgGraphSettings dialog(this);
    dialog.ebxGraphTitle->setText(window->title());
    dialog.exec();
    // The edited text is copied back however the dialog was closed.
    window->setTitle(dialog.ebxGraphTitle->text());
}
