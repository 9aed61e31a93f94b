/*
 * Lays out the two printed A4 reports. Each gets a page header with the file name on the left and
 * the printing time on the right, then one detail band holding either the method's conditions and
 * notes or a chart with the method lines under it. printDetailOnce makes each report print its
 * detail band once per print run, and printedNow supplies the header's time text.
 */
#include "PrintReports.h"

#include "Chart.h"

#include <QDateTime>
#include <QLocale>

namespace {

constexpr double headerPoints = 8;
constexpr double bodyPoints = 10;

// Both reports have the file at the left and the time of printing at the right of a header.
std::pair<orvi::ReportLabel*, orvi::ReportLabel*> addFileHeader(orvi::Report& report) {
    report.pageHeader.heightMm = 8;
    orvi::ReportLabel* file = &report.pageHeader.addLabel(0, 0, 120, {}, headerPoints);
    orvi::ReportLabel* time = &report.pageHeader.addLabel(125, 0, 65, {}, headerPoints);
    // Right alignment makes the time end at the right edge of its label, beside the file name on
    // the same line.
    time->flags = Qt::AlignRight | Qt::AlignTop;
    return {file, time};
}

// A report of one record: its detail band prints once.
void printDetailOnce(orvi::Report& report) {
    // The flag is shared by both callbacks through a shared_ptr, so it lives on after this
    // function returns; OnBeforePrint resets it, so printing the report again yields its record
    // again.
    auto printed = std::make_shared<bool>(false);
    report.OnBeforePrint = [printed] { *printed = false; };
    // std::exchange returns the old value and stores true: the first request answers true (one
    // record), and every later one answers false, which ends the data.
    report.OnNeedData = [printed] { return !std::exchange(*printed, true); };
}

orvi::ReportLabel& underlinedHeading(orvi::ReportBand& band, double top, const QString& text) {
    orvi::ReportLabel& heading = band.addLabel(0, top, 0, text, bodyPoints);
    heading.font.setUnderline(true);
    return heading;
}

} // namespace

TprnMethodReport::TprnMethodReport() : orvi::Report(QPageSize(QPageSize::A4)) {
    std::tie(lblFileName, lblDateTime) = addFileHeader(*this);
    detail.heightMm = 50;
    underlinedHeading(detail, 2, QStringLiteral("Conditions :"));
    lblMethodLine1 = &detail.addLabel(5, 9, 185, {}, bodyPoints);
    lblMethodLine2 = &detail.addLabel(5, 14, 185, {}, bodyPoints);
    lblMethodLine3 = &detail.addLabel(5, 19, 185, {}, bodyPoints);
    lblMethodLine4 = &detail.addLabel(5, 24, 185, {}, bodyPoints);
    underlinedHeading(detail, 32, QStringLiteral("Notes :"));
    lblNotes = &detail.addLabel(5, 39, 185, {}, bodyPoints);
    lblNotes->wordWrap = true;
    printDetailOnce(*this);
}

TprnGraphReport::TprnGraphReport(const orvi::Chart& chart)
    : orvi::Report(QPageSize(QPageSize::A4)) {
    std::tie(lblFilename, lblDateTime) = addFileHeader(*this);
    // The chart spans 2 to 109, and the three method lines sit at 112, 118 and 124, all inside the
    // band's height of 130.
    detail.heightMm = 130;
    Chart1 = detail.setChart(QRectF(0, 2, 189, 107), chart);
    Chart1->setLegendVisible(false);
    Chart1->bottomAxis().setTicksVisible(false);
    lblPathMethodUsed = &detail.addLabel(0, 112, 190, {}, bodyPoints);
    lblMethodUsedLine1 = &detail.addLabel(0, 118, 190, {}, bodyPoints);
    lblMethodUsedLine2 = &detail.addLabel(0, 124, 190, {}, bodyPoints);
    printDetailOnce(*this);
}

// QLocale() is the default locale, so the date order and the format follow the user's settings.
QString printedNow() {
    return QStringLiteral("Printed: ") +
           QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}
