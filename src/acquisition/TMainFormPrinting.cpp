// Printing the method and the active chromatogram, saving its chart as a bitmap, and exporting
// its points to a spreadsheet or to comma-separated values.
#include "AuralisInstCtrlPanTwo.h"
#include "Chart.h"
#include "ChartExport.h"
#include "Dialogs.h"
#include "MethodFile.h"
#include "PrintReports.h"
#include "PrintTexts.h"
#include "SpreadsheetExport.h"
#include "TGraphForm.h"
#include "TMainForm.h"
#include "TfrmMethod.h"

#include <QLabel>
#include <QPrinter>
#include <QSpinBox>

namespace {

// Writes the file named in a save dialog; a failure is shown naming the file.
void saveExport(const orvi::FileDialogOptions& options, const QByteArray& bytes) {
    // No path means the dialog was cancelled, and nothing is written.
    const std::optional<QString> path = orvi::Dialogs::instance().saveFile(options);
    if (!path)
        return;
    // writeWholeFile returns an error text only on failure.
    if (const auto error = orvi::writeWholeFile(*path, bytes))
        orvi::showError(*error);
}

// The active chromatogram window; without one the user is asked to select one and try again.
TGraphForm* activeOrAsk(const TMainForm& form, const QString& verb) {
    // Null after the message when no chromatogram window is active; callers then simply return.
    TGraphForm* window = form.activeGraphForm();
    if (!window)
        orvi::showInformation("Please select the Graph you want to " + verb + "\r\nand try again");
    return window;
}

} // namespace

void TMainForm::MitemPrintMethodClick() {
    // The lines come from the panel's settings, the type and the method window's filter and
    // analysis time.
    const orvi::MethodPrintLines lines =
        orvi::methodPrintLines(panelSettings(), currentType(), frmMethod->speFilter->value(),
                               frmMethod->ebxAnalysisTime->text());
    TprnMethodReport report;
    report.lblFileName->text = currentMethodPath;
    report.lblNotes->text = ConvertNotes(TNotesConversion::char2lfcr, settings.notes);
    report.lblDateTime->text = printedNow();
    report.lblMethodLine1->text = lines.line1;
    report.lblMethodLine2->text = lines.line2;
    report.lblMethodLine3->text = lines.line3;
    report.lblMethodLine4->text = lines.line4;
    // Opens a preview rather than printing directly.
    report.preview();
}

void TMainForm::MitemPrintChromatogramClick() {
    TGraphForm* window = activeOrAsk(*this, "print");
    if (!window)
        return;
    TprnGraphReport report(*window->Chart1);
    report.Chart1->setTitle(window->Chart1->title());
    report.lblFilename->text = window->FileName;
    report.lblDateTime->text = printedNow();
    // The last two captions, the currents, stay empty unless the chromatogram is ATamsolan_HPLC
    // and its current label is visible.
    orvi::MethodUsedCaptions captions{window->lblGain->text(),
                                      window->lblMode->text(),
                                      window->lblPump1->text(),
                                      window->lblPump2->text(),
                                      std::nullopt,
                                      std::nullopt};
    if (window->InstrumentTypeName == "ATamsolan_HPLC" && !window->lblPCurr->isHidden()) {
        captions.primaryCurrent = window->lblPCurr->text();
        captions.boostCurrent = window->lblBCurr->text();
    }
    const orvi::ChromatogramPrintLines lines =
        orvi::chromatogramPrintLines(window->MethodPath, captions);
    report.lblPathMethodUsed->text = lines.pathMethodUsed;
    report.lblMethodUsedLine1->text = lines.line1;
    report.lblMethodUsedLine2->text = lines.line2;
    // Each printed axis stops scaling itself and takes the window's current range, so the printout
    // keeps the zoom shown on screen.
    for (auto [to, from] : {std::pair{&report.Chart1->bottomAxis(), &window->Chart1->bottomAxis()},
                            std::pair{&report.Chart1->leftAxis(), &window->Chart1->leftAxis()}}) {
        const double minimum = from->minimum();
        const double maximum = from->maximum();
        to->setAutomatic(false);
        setAxisRange(*to, minimum, maximum);
    }

    QPrinter printer(QPrinter::HighResolution);
    report.setUpPrinter(printer);
    // A cancelled print dialog prints nothing; a failed print is reported naming the printer.
    if (!orvi::Dialogs::instance().print(printer))
        return;
    if (!report.print(printer))
        orvi::showPrintFailed(printer);
}

void TMainForm::MitemSaveChromatogramAsbmpClick() {
    TGraphForm* window = activeOrAsk(*this, "save");
    if (!window)
        return;
    orvi::FileDialogOptions options;
    // Filters take the form "description|pattern".
    options.filter = "Bitmaps (*.bmp)|*.bmp";
    options.defaultSuffix = "bmp";
    saveExport(options, orvi::chartFileBytes(*window->Chart1, orvi::ChartImageFormat::Bmp));
}

void TMainForm::btnXlsExportClick() {
    TGraphForm* window = activeOrAsk(*this, "export");
    if (!window)
        return;
    const std::vector<orvi::ChromatogramPoint> points = window->points();
    // Beyond the rows the format can count the rest would be lost without a word.
    if (points.size() > orvi::maxWorksheetPoints) {
        orvi::showError(QString("The chromatogram has %1 points; a spreadsheet file holds at most "
                                "%2.\r\nUse Export to CSV instead.")
                            .arg(points.size())
                            .arg(orvi::maxWorksheetPoints));
        return;
    }
    orvi::FileDialogOptions options;
    options.filter = "Microsoft Excel Workbook (*.xls)|*.xls";
    options.defaultSuffix = "xls";
    saveExport(options, orvi::chromatogramWorksheet(points));
}

void TMainForm::MitemExportToCsvClick() {
    TGraphForm* window = activeOrAsk(*this, "export");
    if (!window)
        return;
    orvi::FileDialogOptions options;
    options.filter = "CSV (Comma delimited) (*.csv)|*.csv";
    options.defaultSuffix = "csv";
    // The CSV export has no point limit.
    saveExport(options, orvi::chromatogramCsv(window->points()));
}
