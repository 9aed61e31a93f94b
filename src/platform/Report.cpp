/*
 * Lays out a banded report on any paged device, tracking the vertical position in millimetres.
 * draw places the header, title, detail and summary bands, starting a new page when a band would
 * overlap the footer. print, printAll and preview all go through draw, as does prepare, which
 * draws into a discarded PDF to count pages. The callbacks therefore run once per pass.
 */
#include "Report.h"

#include "ChartExport.h"
#include "Dialogs.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace orvi {

namespace {
constexpr double mmPerInch = 25.4;
} // namespace

Report::Report(const QPageSize& pageSize, double marginMm)
    : pageSize_(pageSize), marginMm_(marginMm) {}

int Report::draw(QPainter& painter, QPagedPaintDevice& device) {
    // Device height is printable pixels; dividing by pixels per millimetre gives millimetres. For
    // example, 1100 px at 100 dpi is 279.4 mm.
    const double pageHeight = device.height() / (device.logicalDpiY() / mmPerInch);
    const double footerHeight = pageFooter.enabled ? pageFooter.heightOn(device) : 0.0;
    const double bottom = pageHeight - footerHeight;
    int page = 1;
    double y = 0.0;

    auto startPage = [&] {
        y = 0.0;
        if (pageHeader.enabled) {
            pageHeader.draw(painter, 0, y);
            y += pageHeader.heightOn(device);
        }
    };
    auto endPage = [&] {
        if (!pageFooter.enabled)
            return;
        // OnPageFooter runs before the footer is drawn so it can fill the footer's labels with the
        // page number.
        if (OnPageFooter)
            OnPageFooter(page);
        pageFooter.draw(painter, 0, bottom);
    };
    // A band that does not fit under what the page holds starts the next page, unless the
    // page holds nothing but its header (the band would not fit on any page then).
    auto place = [&](ReportBand& band) {
        const double height = band.heightOn(device);
        const double top = pageHeader.enabled ? pageHeader.heightOn(device) : 0.0;
        // The y > top check stops endless page breaks: a band taller than the page still goes on a
        // page holding only its header.
        if (y + height > bottom && y > top) {
            endPage();
            device.newPage();
            ++page;
            startPage();
        }
        band.draw(painter, 0, y);
        y += height;
    };

    if (OnBeforePrint)
        OnBeforePrint();
    startPage();
    if (title.enabled)
        place(title);
    // OnNeedData is called only while the detail band is enabled; each true result places one more
    // detail band.
    while (detail.enabled && OnNeedData && OnNeedData())
        place(detail);
    if (summary.enabled)
        place(summary);
    endPage();
    return page;
}

void Report::setUpPrinter(QPrinter& printer) const {
    printer.setPageSize(pageSize_);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(marginMm_, marginMm_, marginMm_, marginMm_),
                           QPageLayout::Millimeter);
}

int Report::prepare() {
    // Drawing into a PDF in memory runs the full layout, with the report's page size and margins,
    // only to count pages.
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter writer(&discarded);
    writer.setPageSize(pageSize_);
    writer.setPageMargins(QMarginsF(marginMm_, marginMm_, marginMm_, marginMm_),
                          QPageLayout::Millimeter);
    QPainter painter(&writer);
    return draw(painter, writer);
}

bool Report::print(QPrinter& printer) {
    return printAll({this}, printer);
}

void Report::preview() {
    previewAll({this});
}

bool Report::printAll(const std::vector<Report*>& reports, QPrinter& printer) {
    QPainter painter;
    // When the painter cannot start on the printer, nothing is drawn.
    if (reports.empty() || !painter.begin(&printer))
        return false;
    bool first = true;
    for (Report* report : reports) {
        // Each report after the first starts on a new page of the same document.
        if (!first)
            printer.newPage();
        first = false;
        report->draw(painter, printer);
    }
    return painter.end();
}

void Report::previewAll(const std::vector<Report*>& reports) {
    if (reports.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Every report is previewed and printed with the first report's page size and margins.
    reports.front()->setUpPrinter(printer);
    Dialogs::instance().printPreview(printer, [&reports](QPrinter& target) {
        if (!printAll(reports, target))
            showPrintFailed(target);
    });
}

QPageSize defaultPrinterPageSize() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Falls back to Letter when there is no default printer or it reports no valid paper size.
    if (info.isNull() || !info.defaultPageSize().isValid())
        return QPageSize(QPageSize::Letter);
    return info.defaultPageSize();
}

} // namespace orvi
