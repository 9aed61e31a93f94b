#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

class QPainter;

namespace orvi {

// Drawing reduced to what a Windows metafile can hold: pens, solid brushes, fonts, polylines,
// polygons and text, in whole pixels of a 96 dpi device. Colours are opaque: a translucent
// colour is blended onto white paper.
struct MetaPen {
    QColor colour;
    int width = 1; // pixels
    Qt::PenStyle style = Qt::SolidLine;
    bool operator==(const MetaPen&) const = default;
};

struct MetaBrush {
    QColor colour;
    bool hollow = true;
    bool operator==(const MetaBrush&) const = default;
};

struct MetaFont {
    QString family;
    int pixelHeight = 12; // em height
    bool bold = false;
    bool italic = false;
    int angle = 0; // of the baseline, tenths of a degree counter-clockwise
    bool operator==(const MetaFont&) const = default;
};

struct MetaShape {
    enum class Kind { Polyline, Polygon, Text };
    Kind kind = Kind::Polyline;
    QVector<QPoint> points; // text: the start of its baseline
    MetaPen pen;            // outline; NoPen draws none
    MetaBrush brush;        // polygons
    QString text;
    MetaFont font;
    std::vector<int> advances; // text: pixels from each character to the next
};

struct MetaPicture {
    QSize size;
    std::vector<MetaShape> shapes;
};

// Runs paint on a recording device of `size` pixels and returns what it drew, already clipped
// to the painter's clip rectangle (lines cut at its edge, text whose start lies outside left
// out), since simple metafile players ignore clipping state.
MetaPicture recordPicture(QSize size, const std::function<void(QPainter&)>& paint);

} // namespace orvi
