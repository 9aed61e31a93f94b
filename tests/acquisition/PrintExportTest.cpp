/*
 * Checks export, print and save at two levels: the pure builders (chromatogramWorksheet,
 * methodPrintLines, chromatogramPrintLines) against exact bytes and strings, and the main window's
 * menu handlers driven through the rig, with scripted dialogs answering file, print and message
 * boxes. The samplePoints series feeds both levels, so exported numbers can be compared with the
 * exact doubles that went in. xlrdCells reads a written worksheet back with an outside Python
 * reader. Each fixture test starts without a chrom.ini or method library, so SetUp expects and
 * verifies the start-up error before the body runs.
 */
#include "ByteBuilder.h"
#include "Chart.h"
#include "ExternalReaders.h"
#include "OrviRig.h"
#include "PrintTexts.h"
#include "ReadOnlyFolder.h"
#include "SpreadsheetExport.h"
#include "TGraphForm.h"
#include "TempFolder.h"

#include <QImage>
#include <QRegularExpression>
#include <cstdlib>

using namespace orvi;

namespace {

// Point i sits at x = i/60 and y = 1000/3 + i/10, e.g. i = 3 gives (0.05, 333.6333…); y is never
// exactly representable, so the read-back checks test full double precision.
std::vector<ChromatogramPoint> samplePoints(int count) {
    std::vector<ChromatogramPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({i / 60.0, 1000.0 / 3.0 + i * 0.1});
    return points;
}

// The cells of the first sheet as xlrd, the reader of Debian's python3-xlrd, sees them: one
// line per cell, "row col repr(value)".
QStringList xlrdCells(const QString& path) {
    // Python's repr of a float prints the shortest text that reads back as the same double, so
    // exact comparisons on the C++ side are meaningful.
    const char* script = "import sys, xlrd\n"
                         "book = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252')\n"
                         "sheet = book.sheet_by_index(0)\n"
                         "for r in range(sheet.nrows):\n"
                         "    for c in range(sheet.ncols):\n"
                         "        print(r, c, repr(sheet.cell_value(r, c)))\n";
    // A failed run is reported but still returns its lines, possibly none, so the caller's count
    // assertion fails as well.
    const ToolOutput out = runTool(debianPython(), {"-c", script, path});
    EXPECT_TRUE(out.ok) << out.err.toStdString();
    return QString::fromUtf8(out.out).split('\n', Qt::SkipEmptyParts);
}

TEST(SpreadsheetExportTest, AnEmptyChromatogramIsTheFiftyByteWorksheet) {
    // Each record is a 16-bit id and a 16-bit body length followed by the body; the two text
    // records place "Time" at row 0 column 0 and "Signal" at row 0 column 1, their bodies being
    // four 16-bit fields plus the text.
    const QByteArray expected = ByteBuilder()
                                    .u16(0x0809)
                                    .u16(8)
                                    .u16(0)
                                    .u16(0x0010)
                                    .u16(0)
                                    .u16(0)
                                    .u16(0x0204)
                                    .u16(12)
                                    .u16(0)
                                    .u16(0)
                                    .u16(0)
                                    .u16(4)
                                    .raw("Time")
                                    .u16(0x0204)
                                    .u16(14)
                                    .u16(0)
                                    .u16(1)
                                    .u16(0)
                                    .u16(6)
                                    .raw("Signal")
                                    .u16(0x000A)
                                    .u16(0)
                                    .bytes();
    // 4+8, 4+12 (eight bytes of fields plus "Time"), 4+14 (plus "Signal") and 4+0: 12 + 16 + 18 +
    // 4 = 50.
    ASSERT_EQ(expected.size(), 50);
    EXPECT_EQ(chromatogramWorksheet({}), expected);
}

TEST(SpreadsheetExportTest, HundredPointsGiveTwoHundredNumbersThatXlrdReadsExactly) {
    const std::vector<ChromatogramPoint> points = samplePoints(100);
    const QByteArray file = chromatogramWorksheet(points);
    // 36 bytes per point for its two number cells, so 100 points give 3650 bytes.
    EXPECT_EQ(file.size(), 50 + 100 * 36);
    TempFolder folder;
    const QStringList cells = xlrdCells(folder.put("run.xls", file));
    // Two header cells plus two cells per point: 2 + 100 × 2 = 202.
    ASSERT_EQ(cells.size(), 202);
    EXPECT_EQ(cells[0], "0 0 'Time'");
    EXPECT_EQ(cells[1], "0 1 'Signal'");
    for (int i = 0; i < 100; ++i) {
        for (int column = 0; column < 2; ++column) {
            // Header cells come first and each point takes a row of its own, so point i, column c
            // is cells[2 + 2i + c] in row i + 1; e.g. i = 0, c = 1 is cells[3], row 1.
            const QStringList parts = cells[2 + 2 * i + column].split(' ');
            ASSERT_EQ(parts.size(), 3);
            EXPECT_EQ(parts[0].toInt(), i + 1);
            EXPECT_EQ(parts[1].toInt(), column);
            // Python's repr reads back as the same double.
            const double read = std::strtod(parts[2].toLatin1().constData(), nullptr);
            EXPECT_EQ(read, column == 0 ? points[std::size_t(i)].x : points[std::size_t(i)].y)
                << "row " << i + 1;
        }
    }
}

TEST(PrintTextsTest, MethodLinesByInstrumentType) {
    TInstrumentSettings settings;
    settings.Gain = 2;
    settings.Mode = 0;
    settings.Pump1 = 50;
    settings.Pump2 = 35;
    settings.PrimaryCurrent = 12.5f;
    settings.BoostCurrent = 20.0f;
    // Arguments after the settings are the instrument type, the filter factor and the analysis
    // time as text; gain index 2 prints as 100.
    const MethodPrintLines adovrel = methodPrintLines(settings, ADovrel_HPLC, 8, "15");
    EXPECT_EQ(adovrel.line1, "Gain      100; " + QString(12, ' ') + "Pump1   50 %;   ");
    EXPECT_EQ(adovrel.line2, "Mode     Ratio;      Pump2   35 %;   ");
    EXPECT_EQ(adovrel.line3, "Filter Factor: 8");
    EXPECT_EQ(adovrel.line4, "Analysis Time: 15");
    const MethodPrintLines tamsolan = methodPrintLines(settings, ATamsolan_HPLC, 8, "15");
    // The second type's lines are the first type's with the lamp current fields appended.
    EXPECT_EQ(tamsolan.line1, adovrel.line1 + "Primary Current   12.5 mA; ");
    EXPECT_EQ(tamsolan.line2, adovrel.line2 + "Boost Current      20 mA; ");
}

TEST(PrintTextsTest, ChromatogramLinesFromTheWindowsLabels) {
    const ChromatogramPrintLines blank =
        chromatogramPrintLines("C:/m.smf", {"Gain", "Mode", "Pump1", "Pump2", {}, {}});
    EXPECT_EQ(blank.pathMethodUsed, "Path Method used: C:/m.smf");
    EXPECT_EQ(blank.line1, "Method used:        Gain;             Pump1;  ");
    EXPECT_EQ(blank.line2, QString(28, ' ') + "Mode;   Pump2;  ");
    const ChromatogramPrintLines currents = chromatogramPrintLines(
        QString(200, 'x'), {"Gain      10", "Mode     Ref.", "Pump1   5 %", "Pump2   6 %",
                            QString("P.Curr.   12.5 mA"), QString("B.Curr.   20 mA")});
    // A 200-character path is cut: "Path Method used: " is 18 characters, so 118 leaves 100 of the
    // path.
    EXPECT_EQ(currents.pathMethodUsed.size(), 118);
    EXPECT_EQ(currents.line1, "Method used:        Gain      10;             Pump1   5 %;  "
                              "Primary Current   12.5 mA;  ");
    EXPECT_EQ(currents.line2, QString(28, ' ') + "Mode     Ref.;   Pump2   6 %;  "
                                                 "Boost Current      20 mA;  ");
}

// Starts with start() rather than startInitialised, so no detector setup is waited for; the tests
// only use windows and files.
struct PrintExport : OrviRig {
    void SetUp() override {
        dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
        start();
        dialogs.verify();
    }
    // A chromatogram window holding the sample points.
    TGraphForm* windowWithPoints(int count) {
        TGraphForm* window = form->New();
        for (const ChromatogramPoint& p : samplePoints(count))
            window->addLivePoint(p.x, p.y);
        // Replotting at once makes the chart draw its points before a bitmap or a printout is
        // taken of it.
        window->Chart1->replotNow();
        return window;
    }
    TempFolder out;
};

TEST_F(PrintExport, CommandsWithoutAChromatogramWindowAskToSelectOne) {
    struct Case {
        void (TMainForm::*command)();
        const char* text;
    };
    // Each case pairs a menu handler, called through its member pointer, with the box it must show
    // when no chromatogram window exists.
    const Case cases[] = {
        {&TMainForm::MitemPrintChromatogramClick,
         "Please select the Graph you want to print\r\nand try again"},
        {&TMainForm::MitemSaveChromatogramAsbmpClick,
         "Please select the Graph you want to save\r\nand try again"},
        {&TMainForm::btnXlsExportClick,
         "Please select the Graph you want to export\r\nand try again"},
        {&TMainForm::MitemExportToCsvClick,
         "Please select the Graph you want to export\r\nand try again"},
    };
    for (const Case& c : cases) {
        dialogs.expectMessage(MsgKind::Information, c.text, ModalResult::OK);
        (form.get()->*c.command)();
        // Verifying inside the loop ties a missing or wrong box to the command that caused it.
        dialogs.verify();
    }
}

TEST_F(PrintExport, SpreadsheetAndCsvOfTheActiveWindowReadBackToItsPoints) {
    windowWithPoints(100);
    const QString xls = out.path("run.xls");
    // Both the spreadsheet and the CSV read from the window New just made active.
    dialogs.expectSaveFile(xls);
    form->btnXlsExportClick();
    dialogs.verify();
    EXPECT_EQ(dialogs.shown().back().file.filter, "Microsoft Excel Workbook (*.xls)|*.xls");
    EXPECT_EQ(dialogs.shown().back().file.defaultSuffix, "xls");
    EXPECT_EQ(xlrdCells(xls).size(), 202);

    const QString csv = out.path("run.csv");
    dialogs.expectSaveFile(csv);
    form->MitemExportToCsvClick();
    dialogs.verify();
    // Lines end in CRLF, so splitting leaves one empty string after the final break.
    const QStringList lines = QString::fromUtf8(TempFolder::take(csv)).split("\r\n");
    ASSERT_EQ(lines.size(), 102); // header, 100 points, nothing after the last line break
    EXPECT_EQ(lines[0], "Time,Signal");
    const std::vector<ChromatogramPoint> points = samplePoints(100);
    for (int i = 0; i < 100; ++i) {
        const QStringList fields = lines[i + 1].split(',');
        ASSERT_EQ(fields.size(), 2);
        // The CSV text must also read back as exactly the doubles that were added.
        EXPECT_EQ(std::strtod(fields[0].toLatin1().constData(), nullptr), points[std::size_t(i)].x);
        EXPECT_EQ(std::strtod(fields[1].toLatin1().constData(), nullptr), points[std::size_t(i)].y);
    }
    EXPECT_TRUE(lines[101].isEmpty());
}

TEST_F(PrintExport, SavingTheChartWritesABitmapOfItsOnScreenSize) {
    TGraphForm* window = windowWithPoints(50);
    const QString bmp = out.path("chart.bmp");
    dialogs.expectSaveFile(bmp);
    form->MitemSaveChromatogramAsbmpClick();
    dialogs.verify();
    EXPECT_EQ(dialogs.shown().back().file.filter, "Bitmaps (*.bmp)|*.bmp");
    const QImage image(bmp, "BMP");
    ASSERT_FALSE(image.isNull());
    // The bitmap takes the chart widget's on-screen pixel size, not a fixed print size.
    EXPECT_EQ(image.size(), window->Chart1->size());
}

TEST_F(PrintExport, AnUnwritableFolderIsReportedAndNothingIsLeftBehind) {
    ReadOnlyFolder readOnly;
    // Without root the read-only mount cannot be made, so the test is skipped rather than failed.
    if (!readOnly.mounted())
        GTEST_SKIP() << "read-only bind mounts need root";
    windowWithPoints(10);
    const QString xls = readOnly.path("run.xls");
    dialogs.expectSaveFile(xls);
    // The error box must name the file the user chose.
    dialogs.expectMessageContaining(MsgKind::Error, xls, ModalResult::OK);
    form->btnXlsExportClick();
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(xls));
    // The form still being enabled shows a failed export leaves the window usable.
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(PrintExport, PrintedMethodShowsThePanelsConditionsAndNotes) {
    // Notes are stored converted by ConvertNotes; the printout must show them as two separate
    // lines again.
    form->settings.notes = ConvertNotes(TNotesConversion::lfcr2char, "First note\r\nSecond note");
    form->currentMethodPath = path("Methods/Arsenic.smf");
    const QString pdf = out.path("method.pdf");
    // The print preview is answered by writing a PDF, whose text pdfText extracts.
    dialogs.expectPrintPreview(pdf);
    form->MitemPrintMethodClick();
    dialogs.verify();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Arsenic.smf"));
    EXPECT_TRUE(text.contains("Printed: "));
    EXPECT_TRUE(text.contains("Conditions :"));
    EXPECT_TRUE(text.contains(QRegularExpression("Pump1\\s+\\S+\\s+%;")));
    EXPECT_TRUE(text.contains("Filter Factor: "));
    EXPECT_TRUE(text.contains("Analysis Time: "));
    EXPECT_TRUE(text.contains("Notes :"));
    EXPECT_TRUE(text.contains("First note"));
    EXPECT_TRUE(text.contains("Second note"));
    // The first instrument type has no lamp currents.
    EXPECT_FALSE(text.contains("Current"));
}

TEST_F(PrintExport, PrintedChromatogramCarriesTheBlankMethodCaptionsAndItsFile) {
    TGraphForm* window = windowWithPoints(30);
    window->FileName = "run1.sgf";
    window->MethodPath = "Methods/Arsenic.smf";
    const QString pdf = out.path("chromatogram.pdf");
    // The print dialog is answered with a PDF path, so the page content can be inspected.
    dialogs.expectPrint(pdf);
    form->MitemPrintChromatogramClick();
    dialogs.verify();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("run1.sgf"));
    EXPECT_TRUE(text.contains("Path Method used: Methods/Arsenic.smf"));
    EXPECT_TRUE(text.contains(QRegularExpression("Method used:\\s+Gain;\\s+Pump1;")));
    EXPECT_TRUE(text.contains(QRegularExpression("Mode;\\s+Pump2;")));
    EXPECT_TRUE(text.contains("Time"));
    EXPECT_TRUE(text.contains("Signal"));

    // Cancelling the print dialog prints nothing.
    dialogs.expectPrint(std::nullopt);
    form->MitemPrintChromatogramClick();
    dialogs.verify();
}

} // namespace
