/*
 * Implements the library dialog: a list of library lines with OK, Cancel, Add and Delete buttons.
 * Add and Delete change the library through UpdateLibraryEntry, passing confirmOverwrite as its
 * question, and then update the list. OK and Cancel set accepted before closing, and acceptLine
 * sets it without the dialog being shown.
 */
#include "TDlgOpenFile.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// True only when the user picks OK in the overwrite warning.
bool confirmOverwrite() {
    return orvi::showWarning(LibraryOverwriteQuestion, orvi::mbOK | orvi::mbCancel) ==
           orvi::ModalResult::OK;
}

} // namespace

TDlgOpenFile::TDlgOpenFile(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgOpenFile");
    setWindowTitle("Load method or chromatogram");
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    layout->addWidget(ListBox1);
    auto* row = new QHBoxLayout;
    // Every button has autoDefault turned off, so Enter reaches only the default OK button,
    // whichever button has the focus.
    const auto addButton = [&](const char* name, const QString& caption,
                               void (TDlgOpenFile::*f)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, f);
        row->addWidget(b);
        return b;
    };
    OKBtn = addButton("OKBtn", "OK", &TDlgOpenFile::OKBtnClick);
    OKBtn->setDefault(true);
    CancelBtn = addButton("CancelBtn", "Cancel", &TDlgOpenFile::CancelBtnClick);
    btnAdd = addButton("btnAdd", "Add", &TDlgOpenFile::btnAddClick);
    btnDelete = addButton("btnDelete", "Delete", &TDlgOpenFile::btnDeleteClick);
    layout->addLayout(row);
}

QString TDlgOpenFile::selectedLine() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    // A current row that is not selected counts as no selection.
    return item && item->isSelected() ? item->text() : QString();
}

void TDlgOpenFile::acceptLine(int row) {
    ListBox1->setCurrentRow(row);
    // Only the row and the flag change; accept() is not called.
    accepted = true;
}

void TDlgOpenFile::btnAddClick() {
    // The folder ends in "Methods/" or "Graphs/"; the six characters before its last slash
    // tell the kind.
    const bool methods = folder.left(folder.size() - 1).right(6).toLower() == "method";
    orvi::FileDialogOptions options;
    options.initialDir = folder;
    options.defaultSuffix = methods ? "*.smf" : "*.sgf";
    options.title = methods ? "Select Method" : "Select Chromatogram";
    options.filter = methods ? " Method Files (*.smf)|*.smf" : " Chromatogram Files (*.sgf)|*.sgf";
    const std::optional<QString> chosen = orvi::Dialogs::instance().openFile(options);
    if (chosen) {
        const double now = orvi::Clock::dateTimeNow();
        // The library entry is updated before the list is searched for the name, so a file that is
        // already listed still reaches UpdateLibraryEntry.
        UpdateLibraryEntry(folder, *chosen, instrumentType, false, now, confirmOverwrite);
        const QString name = QFileInfo(*chosen).fileName();
        bool listed = false;
        // Each line's name, as libraryLineName takes it from the line, is compared with the chosen
        // file's name without its folder.
        for (int i = 0; i < ListBox1->count(); ++i)
            listed = listed || orvi::libraryLineName(ListBox1->item(i)->text()) == name;
        if (listed)
            orvi::showMessage("The method selected already exists in the library");
        else
            ListBox1->addItem(orvi::libraryLine(*chosen, now));
    }
    // Runs whether or not a file was chosen, leaving the folder as the process's current
    // directory.
    QDir::setCurrent(folder);
}

void TDlgOpenFile::btnDeleteClick() {
    const QString line = selectedLine();
    if (line.isEmpty())
        return;
    const QString path = orvi::libraryLinePath(line);
    if (orvi::showConfirmation("Delete the following file?\r\n" + path, orvi::mbYes | orvi::mbNo) !=
        orvi::ModalResult::Yes)
        return;
    // A declined confirmation above changes nothing. After a Yes, the library entry is marked
    // removed before the row and the file go.
    UpdateLibraryEntry(folder, path, orvi::LibraryEntry::RemovedType, false,
                       orvi::Clock::dateTimeNow(), confirmOverwrite);
    // Deleting the item removes its row from the list.
    delete ListBox1->currentItem();
    // The file is removed only if it exists; when it is missing, the library entry and the row are
    // still gone.
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

void TDlgOpenFile::OKBtnClick() {
    // Goes through selectedLine, so a highlighted row is required, not merely a current one.
    if (selectedLine().isEmpty()) {
        orvi::showInformation("No method selected.\r\nHighlight the method you wish to use.");
        return;
    }
    // Set before accept() so the flag is already true when exec() returns.
    accepted = true;
    accept();
}

void TDlgOpenFile::CancelBtnClick() {
    accepted = false;
    reject();
}
