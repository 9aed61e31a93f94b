/*
 * Lets the user choose chromatogram files and copies each one into the project while keeping
 * within the addition's limit of open files. The limit is checked before the dialog opens and
 * again against the number of files chosen. Each file then goes through AddChromatogramFile and
 * the addition's Show callback, and only on success through its Added callback.
 */
#include "AddChromatograms.h"

#include "Dialogs.h"
#include "ProjectFiles.h"
#include "TMain.h"
#include "TProgressFrm.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The leading \r puts the advice on a line of its own under each limit message.
const QString LimitAdvice = QStringLiteral("\rYou can change the maximum amount in the Settings.");

} // namespace

bool AddChromatograms(TMain& main, const ChromatogramAddition& addition) {
    // With Maximum 20 and Open 20, no dialog is shown at all.
    if (addition.Open >= addition.Maximum) {
        orvi::showError(QStringLiteral("Unable to open any more %1 because the maximum number "
                                       "have been opened.")
                            .arg(addition.Kind) +
                        LimitAdvice);
        return false;
    }
    orvi::FileDialogOptions options;
    options.title = QStringLiteral("Open Chromatogram");
    options.filter = QStringLiteral("Chromatogram File (*.sgf)|*.sgf");
    options.defaultSuffix = QStringLiteral("sgf");
    options.initialDir = main.GraphsFolder();
    const std::optional<QStringList> chosen = orvi::Dialogs::instance().openFiles(options);
    if (!chosen || chosen->isEmpty())
        return false;
    // With Maximum 20, Open 18 and three files chosen, 21 > 20: nothing is copied, and the message
    // offers 2.
    if (chosen->size() + addition.Open > addition.Maximum) {
        orvi::showError(QStringLiteral("You can only open %1 %2 because the maximum allowed open "
                                       "will be reached")
                            .arg(addition.Maximum - addition.Open)
                            .arg(addition.Kind) +
                        LimitAdvice);
        return false;
    }
    main.PauseMilliseconds(50);
    TProgressFrm& progress = main.ProgressFrm();
    progress.Start(static_cast<int>(chosen->size()));
    for (const QString& path : *chosen) {
        const QString name = QFileInfo(path).fileName();
        // Copying comes before Show, because Show reads the copy inside the project folder.
        const AddChromatogramResult copied = AddChromatogramFile(addition.Folder, path);
        if (copied == AddChromatogramResult::AlreadyOpen) {
            orvi::showError(QStringLiteral("This File is already open!"));
            continue;
        }
        if (copied == AddChromatogramResult::Failed) {
            orvi::showError(QStringLiteral("The Chromatogram: \"%1\" could not be copied into "
                                           "the project.")
                                .arg(name));
            continue;
        }
        // A file that is no chromatogram is not kept in the project.
        if (!addition.Show(name)) {
            // The path is Folder and name joined with no separator, so Folder must already end
            // with one.
            QFile::remove(addition.Folder + name);
            continue;
        }
        addition.Added(name);
        // The progress form steps only for files that were added.
        progress.Step();
    }
    progress.Finish();
    // The result is true once files were tried, even if every one of them failed.
    return true;
}
