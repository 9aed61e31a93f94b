/*
 * Records QPainter drawing as a flat list of metafile shapes. recordPicture opens a painter on a
 * RecordingDevice, whose RecordingEngine receives every primitive and maps it through the current
 * painter transform. The engine clips it to the bounding box of the clip, rounds it to whole
 * pixels and appends a MetaShape to the picture it holds by reference. Closed shapes with a brush
 * become filled polygons, everything else becomes outline pieces, and text items become Text
 * shapes with a scaled font and per-character advances. Pixmaps and state changes are accepted and
 * dropped; drawing reads the state only when it happens.
 */
#include "MetafileRecorder.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <cmath>
#include <optional>

namespace orvi {

namespace {

// Converts point sizes to pixels and gives the resolution and physical size the device reports, so
// fonts and metrics agree.
constexpr int recordingDpi = 96;

QColor onWhitePaper(const QColor& colour) {
    const double a = colour.alphaF();
    auto blend = [a](int c) { return static_cast<int>(std::lround(c * a + 255 * (1.0 - a))); };
    return QColor(blend(colour.red()), blend(colour.green()), blend(colour.blue()));
}

// lround rounds halves away from zero, so -0.5 becomes -1 and 0.5 becomes 1.
QPoint whole(const QPointF& p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

// Liang-Barsky: the part of segment a-b inside r, if any.
std::optional<std::pair<QPointF, QPointF>> clipSegment(QPointF a, QPointF b, const QRectF& r) {
    // Points on the segment are a + t * (b - a) for t in [0, 1]. Each side of r gives a ratio q/p
    // that narrows t0 and t1.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // p is zero when the segment runs parallel to that side; a negative q then puts the whole
        // segment outside it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        // Example: a=(-10,5), b=(10,5), r from x 0 to 20. The left side gives -10/-20 = 0.5, so t0
        // = 0.5; the right side gives 30/20 = 1.5, so t1 stays 1. The result runs from (0,5) to
        // (10,5).
        const double t = q[i] / p[i];
        // A negative p means the segment enters through this side, so t raises the start; a
        // positive p means it leaves, so t lowers the end.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // Once the start passes the end, no part of the segment is inside. Equal values still
        // yield a single-point segment.
        if (t0 > t1)
            return std::nullopt;
    }
    return std::pair{QPointF(a.x() + t0 * dx, a.y() + t0 * dy),
                     QPointF(a.x() + t1 * dx, a.y() + t1 * dy)};
}

// The pieces of a polyline inside r.
std::vector<QPolygonF> clipPolyline(const QPolygonF& line, const QRectF& r) {
    std::vector<QPolygonF> pieces;
    // A single point has no segment for clipSegment to process, so it is kept here when it lies
    // inside.
    if (line.size() == 1 && r.contains(line.front()))
        pieces.push_back(line);
    for (qsizetype i = 1; i < line.size(); ++i) {
        const auto part = clipSegment(line[i - 1], line[i], r);
        if (!part)
            continue;
        // A clipped segment that does not begin exactly where the last piece ended starts a new
        // piece. This happens when the line left r and came back.
        if (pieces.empty() || pieces.back().back() != part->first)
            pieces.push_back(QPolygonF{part->first});
        pieces.back() << part->second;
    }
    return pieces;
}

// Sutherland-Hodgman against each edge of r.
QPolygonF clipPolygon(QPolygonF polygon, const QRectF& r) {
    // Pairs the inside test for one side of r with the intersection of a crossing edge and that
    // side's line.
    struct Edge {
        std::function<bool(const QPointF&)> inside;
        std::function<QPointF(const QPointF&, const QPointF&)> cut;
    };
    // Only called for an edge whose ends lie on opposite sides of x, so b.x() - a.x() is never
    // zero.
    auto atX = [](double x) {
        return [x](const QPointF& a, const QPointF& b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    auto atY = [](double y) {
        return [y](const QPointF& a, const QPointF& b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    const Edge edges[] = {
        {[&](const QPointF& p) { return p.x() >= r.left(); }, atX(r.left())},
        {[&](const QPointF& p) { return p.x() <= r.right(); }, atX(r.right())},
        {[&](const QPointF& p) { return p.y() >= r.top(); }, atY(r.top())},
        {[&](const QPointF& p) { return p.y() <= r.bottom(); }, atY(r.bottom())},
    };
    for (const Edge& edge : edges) {
        QPolygonF out;
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF& current = polygon[i];
            // For the first vertex, previous wraps to the last one, so the closing edge is also
            // clipped.
            const QPointF& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
            // Inside to inside keeps current. Outside to inside adds the crossing, then current.
            // Inside to outside adds only the crossing.
            if (edge.inside(current)) {
                if (!edge.inside(previous))
                    out << edge.cut(previous, current);
                out << current;
            } else if (edge.inside(previous)) {
                out << edge.cut(previous, current);
            }
        }
        // Each side clips the previous side's output. An empty result skips the loop in later
        // passes, so the modulo never divides by zero.
        polygon = out;
    }
    return polygon;
}

// Declares every paint feature, so QPainter hands primitives over as given and each override maps
// them through transform() itself.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(MetaPicture& picture)
        : QPaintEngine(QPaintEngine::AllFeatures), picture_(picture) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Nothing is cached; the draw calls read the pen, brush and transform from state at the time
    // of drawing.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        // Every mode except PolylineMode counts as closed. The fill rule itself is not recorded.
        addPath(transform().map(polygon), mode != PolylineMode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        addPath(transform().map(polygon), mode != PolylineMode);
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            addPath(transform().map(QPolygonF{lines[i].p1(), lines[i].p2()}), false);
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            addPath(transform().map(QPolygonF{QPointF(lines[i].p1()), QPointF(lines[i].p2())}),
                    false);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            addPath(transform().map(QPolygonF(rects[i])), true);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            addPath(transform().map(QPolygonF(QRectF(rects[i]))), true);
    }
    void drawPath(const QPainterPath& path) override {
        // Curves are flattened by toSubpathPolygons in device coordinates. Every subpath of a path
        // with a brush counts as closed, open ones included.
        const bool filled = state->brush().style() != Qt::NoBrush;
        for (const QPolygonF& polygon : path.toSubpathPolygons(transform()))
            addPath(polygon, filled);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QPointF start = transform().map(p);
        // Text is dropped whole when its start point lies outside the clip; characters past the
        // edge are kept.
        if (const auto clip = clipRect(); clip && !clip->contains(start))
            return;
        MetaShape shape;
        shape.kind = MetaShape::Kind::Text;
        shape.points = {whole(start)};
        shape.text = item.text();
        const QFont& font = item.font();
        // The square root of the determinant's magnitude is the average linear scale; a uniform
        // scale of 2 has determinant 4 and gives 2.
        const double scale = std::sqrt(std::abs(transform().determinant()));
        // Points become pixels at 96 dpi: 12 pt is 12 * 96 / 72 = 16 px.
        const double pixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * recordingDpi / 72.0;
        // Y grows downwards, so a turn that looks counter-clockwise has a negative angle.
        const double degrees =
            -std::atan2(transform().m12(), transform().m11()) * 180.0 / 3.14159265358979;
        // Height is at least 1 px. Angle is in tenths of a degree: a painter rotated 90 degrees
        // has m12 1 and m11 0, giving -90 degrees and -900.
        shape.font = {font.family(), std::max(1, static_cast<int>(std::lround(pixels * scale))),
                      font.bold(), font.italic(), static_cast<int>(std::lround(degrees * 10))};
        // Text colour travels in the pen, which is then used only for its colour.
        shape.pen = {onWhitePaper(state->pen().color()), 1, Qt::SolidLine};
        // Advances are measured at the recorded pixel height so they match the font the player
        // creates. There is one entry per QChar, each measured alone.
        QFont measured = font;
        measured.setPixelSize(shape.font.pixelHeight);
        const QFontMetrics metrics(measured);
        for (const QChar c : shape.text)
            shape.advances.push_back(metrics.horizontalAdvance(c));
        picture_.shapes.push_back(std::move(shape));
    }

private:
    QTransform transform() const { return state->transform(); }

    // The clip in device pixels, as a rectangle around whatever clip is set.
    std::optional<QRectF> clipRect() const {
        QPainter* p = painter();
        // Without a painter or without clipping, shapes are recorded whole.
        if (!p || !p->hasClipping())
            return std::nullopt;
        return p->transform().mapRect(p->clipBoundingRect());
    }

    // A cosmetic width is already in device pixels and is left unscaled. Other widths scale with
    // the transform. Both are at least 1, so a zero-width pen records as 1.
    MetaPen pen() const {
        const QPen& pen = state->pen();
        const double scale = std::sqrt(std::abs(transform().determinant()));
        const int width = pen.isCosmetic()
                              ? std::max(1, static_cast<int>(std::lround(pen.widthF())))
                              : std::max(1, static_cast<int>(std::lround(pen.widthF() * scale)));
        return {onWhitePaper(pen.color()), width, pen.style()};
    }

    void addPath(const QPolygonF& polygon, bool closed) {
        if (polygon.isEmpty())
            return;
        const auto clip = clipRect();
        const Qt::BrushStyle brushStyle = state->brush().style();
        // Only a closed shape with a brush is filled. Every brush style other than NoBrush is
        // recorded as a solid brush of its colour.
        if (closed && brushStyle != Qt::NoBrush) {
            const QPolygonF inside = clip ? clipPolygon(polygon, *clip) : polygon;
            // Clipping can leave fewer than three vertices, which enclose no area, so nothing is
            // recorded.
            if (inside.size() < 3)
                return;
            MetaShape shape;
            shape.kind = MetaShape::Kind::Polygon;
            for (const QPointF& point : inside)
                shape.points << whole(point);
            shape.pen = pen();
            shape.brush = {onWhitePaper(state->brush().color()), false};
            picture_.shapes.push_back(std::move(shape));
            return;
        }
        // Without a brush, the shape is an outline only, and it draws nothing when there is no
        // pen.
        if (state->pen().style() == Qt::NoPen)
            return;
        QPolygonF line = polygon;
        // Repeats the first vertex so the outline of a closed shape returns to its start.
        if (closed && line.front() != line.back())
            line << line.front();
        const std::vector<QPolygonF> pieces =
            clip ? clipPolyline(line, *clip) : std::vector<QPolygonF>{line};
        for (const QPolygonF& piece : pieces) {
            MetaShape shape;
            shape.kind = MetaShape::Kind::Polyline;
            for (const QPointF& point : piece)
                shape.points << whole(point);
            shape.pen = pen();
            picture_.shapes.push_back(std::move(shape));
        }
    }

    MetaPicture& picture_;
};

// A fixed-size 96 dpi device whose only job is to hand QPainter the recording engine.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, MetaPicture& picture) : size_(size), engine_(picture) {}
    // paintEngine is const yet must return a writable engine, hence engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Whole millimetres at 96 dpi, in integer arithmetic: 960 px * 254 / 960 = 254 mm.
            return size_.width() * 254 / (recordingDpi * 10);
        case PdmHeightMM:
            return size_.height() * 254 / (recordingDpi * 10);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return recordingDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            // Any metric not handled above reads as 0.
            return 0;
        }
    }

private:
    QSize size_;
    mutable RecordingEngine engine_;
};

} // namespace

// The device refers to the picture, so it is declared after it and destroyed first.
MetaPicture recordPicture(QSize size, const std::function<void(QPainter&)>& paint) {
    MetaPicture picture;
    picture.size = size;
    RecordingDevice device(size, picture);
    QPainter painter(&device);
    paint(painter);
    // Ends the painter before the picture is returned, so every draw reaches the engine first.
    painter.end();
    return picture;
}

} // namespace orvi
