#pragma once

#include "ReportBand.h"

#include <QPageSize>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace orvi {

// A banded page layout: page header at the top of every page, title band on the first page
// under it, one detail band per record, summary band after the last record, page footer at the
// bottom of every page. Detail records come from OnNeedData, which fills the detail band's
// labels and says whether there was one more. A band that does not fit above the footer goes
// to the next page.
class Report {
public:
    explicit Report(const QPageSize& pageSize = QPageSize(QPageSize::Letter),
                    double marginMm = 10.0);
    virtual ~Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    ReportBand pageHeader;
    ReportBand title;
    ReportBand detail;
    ReportBand summary;
    ReportBand pageFooter;

    // Called once before the first record of every pass over the report (prepare, preview,
    // print): the data source starts over.
    std::function<void()> OnBeforePrint;
    // Fills the detail band's labels with the next record; false when there is none.
    std::function<bool()> OnNeedData;
    // Before the page footer of page `page` (counted from 1 in this report) is drawn.
    std::function<void(int page)> OnPageFooter;

    QPageSize pageSize() const { return pageSize_; }
    void setPageSize(const QPageSize& size) { pageSize_ = size; }
    double marginMm() const { return marginMm_; }

    // Lays the report out once without printing and returns its number of pages.
    int prepare();
    // Sets page size, orientation and margins of a printer to this report's.
    void setUpPrinter(QPrinter& printer) const;
    // Draws the pages on an active painter of a paged device whose page is still blank; the
    // first page is the device's current one. Returns the number of pages drawn.
    int draw(QPainter& painter, QPagedPaintDevice& device);
    // Prints on a printer set up by the caller; false when the printer could not start.
    bool print(QPrinter& printer);
    // The preview with printing, through the dialog service.
    void preview();

    // Several reports in order as one document, each starting on a new page; the page size and
    // margins are the first report's.
    static bool printAll(const std::vector<Report*>& reports, QPrinter& printer);
    static void previewAll(const std::vector<Report*>& reports);

private:
    QPageSize pageSize_;
    double marginMm_;
};

// The default printer's paper size; US Letter when there is no printer.
QPageSize defaultPrinterPageSize();

} // namespace orvi
