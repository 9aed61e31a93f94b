#pragma once

#include <QString>
#include <functional>

class TMain;

// What adding standards and adding samples do differently.
struct ChromatogramAddition {
    QString Kind;    // in the limit messages: "standards" or "samples"
    int Open = 0;    // how many are open now
    int Maximum = 0; // how many may be open
    QString Folder;  // the project folder the files are copied into
    // Displays a copied file as the newest entry; false when it could not be read.
    std::function<bool(const QString& name)> Show;
    // The copied and displayed file joins the list of the tab.
    std::function<void(const QString& name)> Added;
};

// Asks for chromatogram files and copies each into the project, within the maximum: a file
// whose name the project folder holds already is skipped with "This File is already open!", one
// that cannot be copied or read is skipped with its error and leaves nothing behind. False when
// nothing was tried (limit reached, dialog cancelled, too many chosen).
bool AddChromatograms(TMain& main, const ChromatogramAddition& addition);
