// Filing finished runs into a project of the processing program.
#include "Dialogs.h"
#include "ProjectFolders.h"
#include "ResultCapture.h"
#include "SequenceTable.h"
#include "StringGrid.h"
#include "TForm1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

using namespace orvi::autosampler;

void TForm1::CaptureResult(const QString& ProjectName) {
    CaptureResult(ProjectName, Message.runFileName(), SampleType);
}

void TForm1::CaptureResult(const QString& ProjectName, const QString& RunFileName,
                           const QString& Type) {
    const orvi::FileResult result =
        captureResult(programFolder + '/', ProjectName, RunFileName, Type);
    if (!result)
        orvi::Dialogs::instance().message(
            orvi::MsgKind::Error, "Cannot create folder for storing result\r" + result.error,
            orvi::mbOK, "Error");
}

void TForm1::cbxCaptureClick() {
    if (!cbxCapture->isChecked()) {
        ebxProject->clear();
        return;
    }
    QString name = ebxProject->text();
    for (;;) {
        if (!orvi::Dialogs::instance().inputQuery("Save Project As", "Name Of Project", name)) {
            // Without a project nothing would be captured: the tick would promise too much.
            cbxCapture->setChecked(false);
            ebxProject->clear();
            return;
        }
        name = CutProjectName(name.trimmed()).trimmed();
        if (name.isEmpty())
            continue;
        if (IsSafeFileName(name))
            break;
        orvi::showError("A project name cannot contain any of the characters \" * / : < > ? "
                        "\\ |\rPlease enter a new project name.");
    }
    ebxProject->setText(name);
}

void TForm1::CaptureInto(const QString& ProjectName) {
    cbxCapture->setChecked(true);
    ebxProject->setText(ProjectName);
}

void TForm1::btnClearClick() {
    const int row = currentGridRow();
    // The selected row's run, not the one in progress: its name and type stay as they are.
    CaptureResult(ebxProject->text(), grdSequence->cell(colFileName, row),
                  grdSequence->cell(colType, row));
    lbxLog->clear();
}
