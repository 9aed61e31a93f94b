#include "ChartExport.h"

#include "Chart.h"
#include "ExternalReaders.h"
#include "MetafileRecorder.h"
#include "ReadOnlyFolder.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 i32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// A red diagonal from (0, 0) to (10, 10) on axes of 0 to 10, "Time" along the bottom.
class ChartExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(600, 400);
        chart.show();
        chart.bottomAxis().setTitle(QStringLiteral("Time"));
        chart.leftAxis().setTitle(QStringLiteral("Signal"));
        ChartSeries* series = chart.addSeries(SeriesKind::Line);
        series->setColour(QColor(255, 0, 0));
        series->add(0, 0);
        series->add(10, 10);
        chart.bottomAxis().setMinMax(0, 10);
        chart.leftAxis().setMinMax(0, 10);
        QApplication::processEvents();
        chart.replotNow();
    }

    QPoint pixelOf(double x, double y) const {
        return {chart.bottomAxis().valueToPixel(x), chart.leftAxis().valueToPixel(y)};
    }

    // Whether some pixel within 3 of `at` is clearly red (JPEG blurs a thin line to pink).
    static bool redNear(const QImage& image, QPoint at) {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 150 && c.red() - c.green() > 60 && c.red() - c.blue() > 60)
                    return true;
            }
        return false;
    }

    Chart chart;
    TempFolder folder;
};

struct EmfRecord {
    quint32 type;
    qsizetype offset;
    quint32 size;
};

// Walks the records of an enhanced metafile, failing on any that does not fit.
std::vector<EmfRecord> emfRecords(const QByteArray& file) {
    std::vector<EmfRecord> records;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const quint32 size = u32(file, at + 4);
        EXPECT_EQ(size % 4, 0u) << "record at " << at;
        EXPECT_GE(size, 8u);
        if (size < 8 || at + size > file.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            break;
        }
        records.push_back({u32(file, at), at, size});
        at += size;
    }
    EXPECT_EQ(at, file.size());
    return records;
}

TEST_F(ChartExportTest, EachExtensionWritesAFileItsReaderDecodes) {
    const QPoint middle = pixelOf(5, 5);
    struct Case {
        const char* file;
        const char* qtFormat; // raster formats: what Qt's reader must find
    };
    const Case cases[] = {
        {"plot.bmp", "bmp"},   {"plot.JPG", "jpeg"},  {"plot.gif", "gif"},   {"plot.PNG", "png"},
        {"plot.wmf", nullptr}, {"plot.Emf", nullptr}, {"plot.pdf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.path(c.file);
        const ChartSaveResult result = saveChartAs(chart, path);
        ASSERT_TRUE(result.written) << result.error.toStdString();
        const QByteArray bytes = TempFolder::take(path);
        if (c.qtFormat) {
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), QByteArray(c.qtFormat));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(image.size(), chart.size());
            EXPECT_TRUE(redNear(image, middle));
            EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
        } else if (QByteArray(c.file).endsWith(".pdf")) {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            EXPECT_TRUE(pdfText(path).contains("Time"));
            EXPECT_TRUE(pdfText(path).contains("Signal"));
        } else if (QByteArray(c.file).endsWith(".wmf")) {
            const QString svg = folder.path("plot.svg");
            const ToolOutput converted = runTool("wmf2svg", {"-o", svg, path});
            ASSERT_TRUE(converted.ok) << converted.err.toStdString();
            const QString text = QString::fromUtf8(TempFolder::take(svg));
            // The converter writes a text element per character: join them in order.
            QString letters;
            for (const auto& m : QRegularExpression(">([^<]*)</text>").globalMatch(text))
                letters += m.captured(1);
            EXPECT_TRUE(letters.contains("Time")) << "axis title";
            EXPECT_TRUE(letters.contains("Signal")) << "axis title";
            EXPECT_TRUE(text.contains("rotate(-90") || text.contains("matrix(0.000000 -1.000000") ||
                        text.contains("matrix(-0.000000 -1.000000"))
                << "the left axis title turned upright";
            EXPECT_TRUE(text.contains("stroke:red") || text.contains("#ff0000") ||
                        text.contains("#FF0000"))
                << "red series line";
        }
    }
    EXPECT_FALSE(saveChartAs(chart, folder.path("plot.txt")).written);
    EXPECT_TRUE(saveChartAs(chart, folder.path("plot.txt")).error.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.path("plot.txt")));
    EXPECT_FALSE(saveChartAs(chart, folder.path("plot")).written);
}

TEST_F(ChartExportTest, JpegTakesQualityAndProgressiveScan) {
    const QByteArray plain = chartFileBytes(chart, ChartImageFormat::Jpeg, {95, false});
    const QByteArray progressive = chartFileBytes(chart, ChartImageFormat::Jpeg, {75, true});
    // SOF2 marks a progressive frame, SOF0 a baseline one.
    EXPECT_TRUE(progressive.contains(QByteArray("\xFF\xC2", 2)));
    EXPECT_FALSE(progressive.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_TRUE(plain.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_LT(progressive.size(), plain.size());
}

TEST_F(ChartExportTest, WmfHasAPlaceableHeaderAndConsistentSizes) {
    const QByteArray file = chartFileBytes(chart, ChartImageFormat::Wmf);
    ASSERT_GT(file.size(), 40);
    EXPECT_EQ(u32(file, 0), 0x9AC6CDD7u);
    EXPECT_EQ(u16(file, 10), 600); // right of the bounding box
    EXPECT_EQ(u16(file, 12), 400); // bottom
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= u16(file, i);
    EXPECT_EQ(u16(file, 20), checksum);
    const QByteArray wmf = file.mid(22);
    EXPECT_EQ(u16(wmf, 2), 9); // header words
    EXPECT_EQ(qsizetype(u32(wmf, 6)) * 2, wmf.size());
    // Records chain to an end record of three words.
    qsizetype at = 18;
    quint32 largest = 0;
    while (at < wmf.size()) {
        const quint32 words = u32(wmf, at);
        ASSERT_GE(words, 3u);
        largest = std::max(largest, words);
        if (u16(wmf, at + 4) == 0) {
            EXPECT_EQ(words, 3u);
            EXPECT_EQ(at + 6, wmf.size());
        }
        at += qsizetype(words) * 2;
    }
    EXPECT_EQ(at, wmf.size());
    EXPECT_EQ(u32(wmf, 12), largest);
}

TEST_F(ChartExportTest, EmfRecordsFromHeaderToEndOfFile) {
    const QByteArray file = chartFileBytes(chart, ChartImageFormat::Emf);
    const std::vector<EmfRecord> records = emfRecords(file);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().type, 1u); // header
    EXPECT_EQ(u32(file, 40), 0x464D4520u);
    EXPECT_EQ(u32(file, 48), quint32(file.size()));
    EXPECT_EQ(u32(file, 52), quint32(records.size()));
    EXPECT_EQ(i32(file, 16), 599); // bounds, inclusive
    EXPECT_EQ(i32(file, 20), 399);
    EXPECT_EQ(records.back().type, 14u); // end of file
    EXPECT_EQ(records.back().size, 20u);

    // The series: a polyline drawn with a red pen, from the lower left to the upper right of
    // the plot; objects used are created first.
    std::map<quint32, quint32> penColour; // handle -> COLORREF
    quint32 selectedPen = 0;
    bool redLine = false;
    bool timeText = false;
    for (const EmfRecord& r : records) {
        if (r.type == 38) // create pen
            penColour[u32(file, r.offset + 8)] = u32(file, r.offset + 24);
        if (r.type == 37 && penColour.count(u32(file, r.offset + 8)))
            selectedPen = u32(file, r.offset + 8);
        if (r.type == 4 && penColour[selectedPen] == 0x0000FFu) {
            const quint32 count = u32(file, r.offset + 24);
            EXPECT_EQ(r.size, 28 + 8 * count);
            const QPoint first(i32(file, r.offset + 28), i32(file, r.offset + 32));
            const QPoint last(i32(file, r.offset + 28 + 8 * (count - 1)),
                              i32(file, r.offset + 32 + 8 * (count - 1)));
            redLine |= (first - pixelOf(0, 0)).manhattanLength() <= 2 &&
                       (last - pixelOf(10, 10)).manhattanLength() <= 2;
        }
        if (r.type == 84) {
            const quint32 chars = u32(file, r.offset + 44);
            const quint32 offset = u32(file, r.offset + 48);
            QString text;
            for (quint32 i = 0; i < chars; ++i)
                text += QChar(u16(file, r.offset + offset + 2 * i));
            timeText |= text == QLatin1String("Time");
        }
    }
    EXPECT_TRUE(redLine);
    EXPECT_TRUE(timeText);
}

TEST(MetafileRecorderTest, ShapesAreCutAtTheClipRectangle) {
    const MetaPicture picture = recordPicture(QSize(200, 200), [](QPainter& painter) {
        painter.setClipRect(QRect(0, 0, 100, 100));
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(QPointF(-50, 50), QPointF(150, 50));
        painter.drawLine(QPointF(120, 120), QPointF(150, 150)); // wholly outside
        painter.setBrush(Qt::green);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(
            QPolygonF{QPointF(50, 50), QPointF(150, 50), QPointF(150, 150), QPointF(50, 150)});
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 20), QStringLiteral("in"));
        painter.drawText(QPointF(110, 20), QStringLiteral("out"));
    });
    std::vector<MetaShape> lines, polygons, texts;
    for (const MetaShape& s : picture.shapes)
        (s.kind == MetaShape::Kind::Polyline  ? lines
         : s.kind == MetaShape::Kind::Polygon ? polygons
                                              : texts)
            .push_back(s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (QVector<QPoint>{{0, 50}, {100, 50}}));
    EXPECT_EQ(lines[0].pen.colour, QColor(Qt::blue));
    ASSERT_EQ(polygons.size(), 1u);
    for (const QPoint& p : polygons[0].points) {
        EXPECT_GE(p.x(), 50);
        EXPECT_LE(p.x(), 100);
        EXPECT_GE(p.y(), 50);
        EXPECT_LE(p.y(), 100);
    }
    EXPECT_EQ(polygons[0].brush.colour, QColor(Qt::green));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("in"));
    EXPECT_EQ(texts[0].points.front(), QPoint(10, 20));
}

TEST(MetafileRecorderTest, TranslucentColoursAreBlendedOntoWhite) {
    const MetaPicture picture = recordPicture(QSize(50, 50), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 255, 128)); // half covering blue
        painter.drawRect(QRect(0, 0, 10, 10));
    });
    ASSERT_EQ(picture.shapes.size(), 1u);
    // 255 * (1 - 128/255) = 127 of each white channel stays; blue is whole.
    EXPECT_EQ(picture.shapes[0].brush.colour, QColor(127, 127, 255));
}

TEST_F(ChartExportTest, AFolderThatCannotBeWrittenGivesAnErrorNamingTheFile) {
    ReadOnlyFolder readOnly;
    if (!readOnly.mounted())
        GTEST_SKIP() << "read-only bind mounts need root";
    for (const char* name : {"plot.png", "plot.wmf", "plot.pdf"}) {
        const QString path = readOnly.path(name);
        const ChartSaveResult result = saveChartAs(chart, path);
        EXPECT_FALSE(result.written) << name;
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

TEST_F(ChartExportTest, PrintPreviewKeepsTheAspectRatio) {
    chart.resize(300, 400); // taller than wide, on a landscape page
    chart.replotNow();
    ScriptedDialogs dialogs;
    const QString pdf = folder.path("chart.pdf");
    dialogs.expectPrintPreview(pdf);
    previewChart(chart);
    dialogs.verify();
    ASSERT_TRUE(
        runTool("pdftoppm", {"-png", "-r", "30", "-singlefile", pdf, folder.path("page")}).ok);
    const QImage page(folder.path("page.png"));
    ASSERT_FALSE(page.isNull());
    // The chart's white background is not seen on white paper: find the extent of the axes
    // and lines instead, which the chart draws from edge to edge of its plot.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y).lightness() < 200)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    // Stretched to the page it would be wider than tall.
    EXPECT_LT(drawn.width(), page.width() * 0.7);
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 0.75, 0.12);
}

TEST_F(ChartExportTest, PrintingOnAFailingPrinterNamesIt) {
    ReadOnlyFolder readOnly;
    if (!readOnly.mounted())
        GTEST_SKIP() << "read-only bind mounts need root";
    ScriptedDialogs dialogs;
    const QString pdf = readOnly.path("chart.pdf");
    dialogs.expectDefaultPrinter(pdf);
    dialogs.expectMessage(MsgKind::Error, "Printing on \"" + pdf + "\" failed.", ModalResult::OK);
    printChartOnDefaultPrinter(chart);
    dialogs.verify();

    dialogs.expectDefaultPrinter(std::nullopt);
    dialogs.expectMessage(MsgKind::Error, "There is no default printer to print on.",
                          ModalResult::OK);
    printChartOnDefaultPrinter(chart);
}

} // namespace
