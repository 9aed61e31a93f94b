/*
 * Checks how Report lays out and prints its bands. TableReport builds a report whose detail label
 * is refilled from a row list through OnNeedData, and whose footer page label is set through
 * OnPageFooter. previewPages scripts the print-preview dialog to print into a PDF in a temporary
 * folder and returns each page's text, which the tests search. The cases cover a table running
 * onto a second page, several reports previewed together, a word-wrapped label growing its band, a
 * chart band that keeps its own copy of a chart, and a preview closed without printing.
 */
#include "Report.h"

#include "Chart.h"
#include "ExternalReaders.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

// A table report: a header, a title, one detail row per entry of `rows`, a summary and a footer
// numbering the pages.
struct TableReport {
    // The callbacks capture this, so a copied or moved TableReport would keep callbacks that still
    // point at the original object and its labels; each test keeps the table where it was built.
    explicit TableReport(QStringList tableRows, const QString& name = QStringLiteral("Table"))
        : rows(std::move(tableRows)) {
        report.pageHeader.heightMm = 10;
        report.pageHeader.addLabel(0, 0, 0, "Header of " + name, 10, true);
        report.title.heightMm = 12;
        report.title.addLabel(0, 2, 0, QStringLiteral("Title band"), 12);
        report.detail.heightMm = 8;
        cell = &report.detail.addLabel(5, 1, 80, {}, 10);
        report.summary.heightMm = 10;
        report.summary.addLabel(0, 2, 0, QStringLiteral("End of table"), 10);
        report.pageFooter.heightMm = 12;
        report.pageFooter.addLabel(0, 2, 0, QStringLiteral("Signature:"), 8);
        report.pageFooter.addLine(QLineF(20, 6, 80, 6));
        pageLabel = &report.pageFooter.addLabel(150, 2, 40, {}, 8);
        // Resetting next here lets the same report run more than once, as in the first test where
        // prepare() counts the pages and the preview then prints them: without it the second run
        // would find every row already used and print none.
        report.OnBeforePrint = [this] { next = 0; };
        // Each call that returns true fills the single detail label with the next row, so the
        // detail band prints once per row; an empty list makes the first call return false,
        // leaving no detail rows.
        report.OnNeedData = [this] {
            if (next >= rows.size())
                return false;
            cell->text = rows[next++];
            return true;
        };
        // While total is 0 the footer shows only the page number; once a test stores the page
        // count from prepare() it shows "Page N of M".
        report.OnPageFooter = [this](int page) {
            pageLabel->text = total > 0 ? QString::asprintf("Page %d of %d", page, total)
                                        : QString::asprintf("Page %d", page);
        };
    }

    Report report;
    QStringList rows;
    qsizetype next = 0;
    // Page count for the footer; 0 means unknown.
    int total = 0;
    ReportLabel* cell = nullptr;
    ReportLabel* pageLabel = nullptr;
};

// Builds "Row 1" through "Row count"; a count below 1 gives an empty list.
QStringList numberedRows(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("Row %1").arg(i);
    return rows;
}

class ReportTest : public ::testing::Test {
protected:
    // The report previewed and printed from the preview into a PDF; its pages' texts.
    QStringList previewPages(const std::vector<Report*>& reports) {
        const QString pdf = folder.path("report.pdf");
        // The scripted answer must be queued before previewAll opens the dialog; verify then
        // checks the dialog was shown as scripted.
        dialogs.expectPrintPreview(pdf);
        Report::previewAll(reports);
        dialogs.verify();
        return pdfPages(pdf);
    }

    ScriptedDialogs dialogs;
    TempFolder folder;
};

TEST_F(ReportTest, ALongTableFlowsOntoMorePagesWithHeaderAndFooterOnEach) {
    // Letter paper less margins holds 259 mm: 10 header, 12 title and 12 footer leave room
    // for 28 rows of 8 mm on the first page, so 40 rows take two pages.
    TableReport table(numberedRows(40));
    // prepare() returns the page count without printing, so the footer of the printed pages can
    // say "of 2".
    table.total = table.report.prepare();
    ASSERT_EQ(table.total, 2);
    const QStringList pages = previewPages({&table.report});
    ASSERT_EQ(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains("Header of Table"));
        EXPECT_TRUE(pages[p].contains("Signature:"));
        EXPECT_TRUE(pages[p].contains(QString::asprintf("Page %d of 2", p + 1)));
    }
    EXPECT_TRUE(pages[0].contains("Title band"));
    EXPECT_FALSE(pages[1].contains("Title band"));
    // The trailing whitespace keeps "Row 28" from matching a row with a longer number such as "Row
    // 280".
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Row 28\\s")));
    EXPECT_FALSE(pages[0].contains("Row 29"));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Row 29\\s")));
    EXPECT_TRUE(pages[1].contains("Row 40"));
    EXPECT_TRUE(pages[1].contains("End of table"));
    // Every row once, in order.
    const QString all = pages.join('\n');
    // Each search starts where the previous row was found, so a row that is missing or out of
    // order fails the assertion; the word boundary keeps "Row 4" from matching inside "Row 40".
    qsizetype at = 0;
    for (int i = 1; i <= 40; ++i) {
        const qsizetype found =
            all.indexOf(QRegularExpression(QStringLiteral("Row %1\\b").arg(i)), at);
        ASSERT_GE(found, 0) << i;
        at = found;
    }
}

// Neither table is prepared, so total stays 0 and no footer says "of". The first report fits on
// one page and the second needs two, giving three pages numbered 1, 1, 2 because each report
// counts its own pages.
TEST_F(ReportTest, CombinedReportsStartOnNewPagesAndNumberTheirOwnPages) {
    TableReport first(numberedRows(2), QStringLiteral("First"));
    TableReport second(numberedRows(40), QStringLiteral("Second"));
    const QStringList pages = previewPages({&first.report, &second.report});
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Header of First"));
    EXPECT_TRUE(pages[0].contains("Page 1"));
    EXPECT_TRUE(pages[1].contains("Header of Second"));
    EXPECT_TRUE(pages[1].contains("Page 1"));
    EXPECT_TRUE(pages[2].contains("Page 2"));
    EXPECT_FALSE(pages.join("").contains("Page 1 of"));
}

// The 120 words cannot fit in a 100 mm label on one line, so with wordWrap the title band must
// grow past its 10 mm height.
TEST_F(ReportTest, AWrappingLabelGrowsItsBandAndPushesTheNextDown) {
    Report report(QPageSize(QPageSize::A4));
    report.title.heightMm = 10;
    QStringList words;
    for (int i = 1; i <= 120; ++i)
        words << QStringLiteral("word%1").arg(i);
    ReportLabel& notes = report.title.addLabel(0, 0, 100, words.join(' '), 10);
    notes.wordWrap = true;
    report.summary.heightMm = 10;
    report.summary.addLabel(0, 0, 0, QStringLiteral("After the notes"), 10);
    const QStringList pages = previewPages({&report});
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0];
    // Wrapped over many lines, every word kept, and the next band below the last line.
    EXPECT_GT(text.count('\n'), 8);
    for (const QString& word : words)
        EXPECT_TRUE(text.contains(QRegularExpression("\\b" + word + "\\b"))) << word.toStdString();
    // The summary text must come after the last wrapped word, so the grown title pushed the
    // summary band down.
    EXPECT_GT(text.indexOf("After the notes"), text.indexOf("word120"));
}

TEST_F(ReportTest, AChartBandDrawsACopyOfTheChart) {
    Chart source;
    source.resize(600, 300);
    source.bottomAxis().setTitle(QStringLiteral("Concentration"));
    source.leftAxis().setTitle(QStringLiteral("Peak Area"));
    ChartSeries* points = source.addSeries(SeriesKind::Point);
    points->add(1, 2);
    Report report;
    report.summary.heightMm = 100;
    // setChart returns the report's copy, which the test checks directly and in the printed page.
    Chart* copy = report.summary.setChart(QRectF(0, 0, 180, 90), source);
    // The copy is the report's own: changing the window's chart later does not reach it.
    source.bottomAxis().setTitle(QStringLiteral("Changed"));
    ASSERT_EQ(copy->seriesCount(), 1);
    EXPECT_EQ(copy->series(0)->x(0), 1.0);
    const QStringList pages = previewPages({&report});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Concentration"));
    EXPECT_TRUE(pages[0].contains("Peak Area"));
    EXPECT_FALSE(pages[0].contains("Changed"));
}

TEST_F(ReportTest, ClosingThePreviewPrintsNothing) {
    TableReport table(numberedRows(3));
    // std::nullopt scripts the preview to be closed without printing, so no PDF file may appear.
    dialogs.expectPrintPreview(std::nullopt);
    table.report.preview();
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(folder.path("report.pdf")));
}

} // namespace
