/*
 * Turns a Chart into the bytes of an image file, choosing the encoder from the path's extension,
 * and writes them through QSaveFile; it also prints and previews the chart. Raster formats come
 * from chart.toImage, metafiles from a picture recorded by Chart::render at the widget's size, and
 * PDF from rendering onto an A4 landscape page. Each encoder returns an empty array on failure,
 * which saveChartAs reports as an encoding error before it touches the file. Printing and preview
 * share printChart, which renders into the painter's viewport, keeping the aspect ratio.
 */
#include "ChartExport.h"

#include "Chart.h"
#include "Dialogs.h"
#include "EmfWriter.h"
#include "GifWriter.h"
#include "MetafileRecorder.h"
#include "WmfWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace orvi {

std::optional<ChartImageFormat> chartImageFormatOf(const QString& path) {
    // "jpeg" is not listed, so "chart.jpeg" gives no format.
    static const std::pair<const char*, ChartImageFormat> extensions[] = {
        {"bmp", ChartImageFormat::Bmp}, {"jpg", ChartImageFormat::Jpeg},
        {"gif", ChartImageFormat::Gif}, {"png", ChartImageFormat::Png},
        {"wmf", ChartImageFormat::Wmf}, {"emf", ChartImageFormat::Emf},
        {"pdf", ChartImageFormat::Pdf},
    };
    // The text after the last dot: "a.tar.PNG" gives "PNG", which matches Png.
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& [extension, format] : extensions)
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

namespace {

QByteArray rasterBytes(const QImage& image, const char* format, const JpegOptions& jpeg) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // BMP and PNG are passed default options, so their quality stays -1 (the writer's default) and
    // progressive stays off.
    writer.setQuality(jpeg.quality);
    writer.setProgressiveScanWrite(jpeg.progressive);
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        return {};
    return bytes;
}

QByteArray pdfBytes(Chart& chart) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setTitle(chart.title());
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    chart.render(painter, QRectF(painter.viewport()), true);
    painter.end();
    return bytes;
}

MetaPicture chartPicture(Chart& chart) {
    // The size is taken once, so the recording and its bounds agree.
    const QSize size = chart.size();
    return recordPicture(size, [&](QPainter& painter) {
        chart.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    });
}

} // namespace

QByteArray chartFileBytes(Chart& chart, ChartImageFormat format, const JpegOptions& jpeg) {
    switch (format) {
    case ChartImageFormat::Bmp:
        return rasterBytes(chart.toImage(), "BMP", {});
    case ChartImageFormat::Jpeg:
        // JPEG holds no alpha channel, so the image is converted to 24-bit RGB first.
        return rasterBytes(chart.toImage().convertToFormat(QImage::Format_RGB888), "JPEG", jpeg);
    case ChartImageFormat::Png:
        return rasterBytes(chart.toImage(), "PNG", {});
    case ChartImageFormat::Gif:
        return encodeGif(chart.toImage());
    case ChartImageFormat::Wmf:
        return WmfWriter().write(chartPicture(chart));
    case ChartImageFormat::Emf:
        return EmfWriter().write(chartPicture(chart));
    case ChartImageFormat::Pdf:
        return pdfBytes(chart);
    }
    // Reached only for a value outside the enumerators; empty, like a failed encoding.
    return {};
}

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failure
    // leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString());
    file.write(bytes);
    if (!file.commit())
        return QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
    return std::nullopt;
}

ChartSaveResult saveChartAs(Chart& chart, const QString& path, const JpegOptions& jpeg) {
    const auto format = chartImageFormatOf(path);
    // An unknown extension returns written false with an empty error, which callers read as no
    // error.
    if (!format)
        return {};
    const QByteArray bytes = chartFileBytes(chart, *format, jpeg);
    if (bytes.isEmpty())
        return {false, QStringLiteral("The chart could not be encoded for \"%1\".").arg(path)};
    if (auto error = writeWholeFile(path, bytes))
        return {false, *error};
    return {true, {}};
}

bool printChart(Chart& chart, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    chart.render(painter, QRectF(painter.viewport()), true);
    // The result of end() reports whether the page was finished.
    return painter.end();
}

void previewChart(Chart& chart) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The preview hands over the printer to draw on; a failure there is reported naming that
    // printer.
    Dialogs::instance().printPreview(printer, [&chart](QPrinter& target) {
        if (!printChart(chart, target))
            showPrintFailed(target);
    });
}

void printChartOnDefaultPrinter(Chart& chart) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Without a default printer nothing is printed and the user is told so.
    if (!Dialogs::instance().defaultPrinter(printer)) {
        showError(QStringLiteral("There is no default printer to print on."));
        return;
    }
    if (!printChart(chart, printer))
        showPrintFailed(printer);
}

QString printerDescription(const QPrinter& printer) {
    // A printer writing to a file is named by that file.
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

void showPrintFailed(const QPrinter& printer) {
    showError(QStringLiteral("Printing on \"%1\" failed.").arg(printerDescription(printer)));
}

} // namespace orvi
