#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QPrinter;

namespace orvi {

class Chart;

enum class ChartImageFormat { Bmp, Jpeg, Gif, Png, Wmf, Emf, Pdf };

// The format an extension names, in any case: ".bmp", ".jpg", ".gif", ".png", ".wmf", ".emf",
// ".pdf". Nothing for any other.
std::optional<ChartImageFormat> chartImageFormatOf(const QString& path);

struct JpegOptions {
    int quality = -1; // 0..100; -1 the writer's default
    bool progressive = false;
};

// The chart as a file of that format: raster formats at the chart's size on white, metafiles
// and PDF as vectors. Empty when encoding failed.
QByteArray chartFileBytes(Chart& chart, ChartImageFormat format, const JpegOptions& jpeg = {});

struct ChartSaveResult {
    bool written = false;
    QString error; // set when writing was tried and failed
};

// Saves the chart in the format of path's extension; an unknown extension writes nothing and
// is no error. The file appears whole or not at all: an existing file of that name is kept
// when writing fails.
ChartSaveResult saveChartAs(Chart& chart, const QString& path, const JpegOptions& jpeg = {});

// Writes bytes to path whole or not at all; the error names the file and the reason.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);

// Draws the chart on one page of the printer, as large as fits, keeping its aspect ratio.
// False when the printer could not be started.
bool printChart(Chart& chart, QPrinter& printer);
// The print preview of the chart, from which the user may print.
void previewChart(Chart& chart);
// Prints the chart on the default printer; a failure is reported in an error box naming the
// printer.
void printChartOnDefaultPrinter(Chart& chart);

// What to call a printer in a message: the file it writes to, or its name.
QString printerDescription(const QPrinter& printer);
// The error box after a printer failed.
void showPrintFailed(const QPrinter& printer);

} // namespace orvi
