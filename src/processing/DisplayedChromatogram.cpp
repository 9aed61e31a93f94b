/*
 * Links a read chromatogram to its display. It packs species colours, reads a file and shows any
 * error to the user, prepares a chart with its single reading series, and writes detector method
 * settings into four labels. Reading fills a ChromatogramData that the caller owns, and fillSeries
 * then hands its points to the series that setUpChromatogramChart returned.
 */
#include "DisplayedChromatogram.h"

#include "Chart.h"
#include "Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QColor speciesQColor(std::uint32_t colour) {
    // Red sits in the low byte and blue in the third: 0x00336699 gives red 0x99, green 0x66 and
    // blue 0x33.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

std::uint32_t speciesColourValue(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

bool readDisplayedChromatogram(const QString& path, orvi::ChromatogramData& into) {
    const orvi::FileResult read = orvi::readChromatogramCurrentLayout(path, into);
    if (!read)
        orvi::showError(read.error);
    return read.ok();
}

orvi::ChartSeries* setUpChromatogramChart(orvi::Chart& chart) {
    chart.setTitle(QString());
    chart.bottomAxis().setTitle(QStringLiteral("Time"));
    chart.leftAxis().setTitle(QStringLiteral("Signal"));
    chart.setLegendVisible(false);
    orvi::ChartSeries* reading = chart.addSeries(orvi::SeriesKind::FastLine);
    reading->setColour(Qt::red);
    reading->setXOrdered(false);
    return reading;
}

void fillSeries(orvi::ChartSeries& series, std::span<const orvi::ChromatogramPoint> points,
                bool risesInTime) {
    // Cleared on every fill so that no ordering setting from an earlier chromatogram carries over;
    // risesInTime travels with the points instead.
    series.setXOrdered(false);
    // Copied in one block into the series' one copy of its points, which keeps its room from
    // the last fill.
    series.setPoints(points, risesInTime);
}

void fillSeries(orvi::ChartSeries& series,
                std::shared_ptr<const std::vector<orvi::ChromatogramPoint>> points,
                bool risesInTime) {
    series.setXOrdered(false);
    series.setPoints(std::move(points), risesInTime);
}

void MethodLabelSet::show(const orvi::ChromatogramData& data) const {
    // With no settings, every label keeps its previous text.
    if (!data.settings)
        return;
    const MethodLabels labels = MethodLabelsOf(*data.settings);
    if (labels.Gain)
        Gain->setText(*labels.Gain);
    if (labels.Mode)
        Mode->setText(*labels.Mode);
    // The pump texts are always written, unlike gain and mode, which are optional.
    Pump1->setText(labels.Pump1);
    Pump2->setText(labels.Pump2);
}

void MethodLabelSet::setAll(const QString& text) const {
    for (QLabel* label : {Gain, Mode, Pump1, Pump2})
        label->setText(text);
}

QGroupBox* MethodLabelSet::makeGroup(QWidget* parent) const {
    auto* group = new QGroupBox(QStringLiteral("Method"), parent);
    auto* layout = new QVBoxLayout(group);
    // Captions in display order; each row puts the caption before the caller's own label.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Gain", Gain}, {"Mode", Mode}, {"Pump 1", Pump1}, {"Pump 2", Pump2}};
    for (const auto& [caption, label] : rows) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromLatin1(caption), group));
        row->addWidget(label);
        layout->addLayout(row);
    }
    return group;
}
