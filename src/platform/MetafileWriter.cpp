/*
 * Turns a MetaPicture into metafile records through virtual hooks that each format implements.
 * write calls begin, then, shape by shape, selects a font or a pen and brush through select, sets
 * the text colour when it changes and emits the text or polyline. Finally it deletes the objects
 * still selected and passes finish the largest number of objects that existed at once. select
 * keeps the selected object when it is equal, else creates one in the lowest free slot, selects it
 * and deletes the one it replaced.
 */
#include "MetafileWriter.h"

#include <algorithm>

namespace orvi {

// Custom dash patterns and SolidLine both map to 0, a solid pen.
quint16 MetafileWriter::penStyle(Qt::PenStyle style) {
    switch (style) {
    case Qt::DashLine:
        return 1;
    case Qt::DotLine:
        return 2;
    case Qt::DashDotLine:
        return 3;
    case Qt::DashDotDotLine:
        return 4;
    case Qt::NoPen:
        return 5;
    default:
        return 0;
    }
}

// For example, QColor(0x12, 0x34, 0x56) becomes 0x00563412.
quint32 MetafileWriter::colorRef(const QColor& colour) {
    return static_cast<quint32>(colour.red()) | static_cast<quint32>(colour.green()) << 8 |
           static_cast<quint32>(colour.blue()) << 16;
}

template <class Create> void MetafileWriter::select(Kind kind, bool same, Create&& create) {
    // Equal only counts once an object of that kind exists, so the first shape always creates one.
    if (same && selected_[kind] >= 0)
        return;
    const auto free = std::find(slots_.begin(), slots_.end(), false);
    const int index = static_cast<int>(free - slots_.begin());
    if (free == slots_.end())
        slots_.push_back(true);
    else
        *free = true;
    // Counted while the old and new objects both exist. A pen in slot 0, a brush in slot 1 and a
    // new pen in slot 2 make 3.
    mostSlots_ =
        std::max(mostSlots_, static_cast<int>(std::count(slots_.begin(), slots_.end(), true)));
    create(index);
    // The new object is selected before the old one is deleted, so no selected object is ever
    // deleted.
    selectObject(index);
    if (selected_[kind] >= 0) {
        deleteObject(selected_[kind]);
        slots_[static_cast<std::size_t>(selected_[kind])] = false;
    }
    selected_[kind] = index;
}

QByteArray MetafileWriter::write(const MetaPicture& picture) {
    begin(picture);
    for (const MetaShape& shape : picture.shapes) {
        if (shape.kind == MetaShape::Kind::Text) {
            select(Font, shape.font == font_, [&](int index) { createFont(index, shape.font); });
            font_ = shape.font;
            // textColour_ starts out invalid, so the first text always sets its colour.
            if (shape.pen.colour != textColour_ || !textColour_.isValid()) {
                setTextColour(shape.pen.colour);
                textColour_ = shape.pen.colour;
            }
            text(shape.points.front(), shape.text, shape.advances);
            continue;
        }
        select(Pen, shape.pen == pen_, [&](int index) { createPen(index, shape.pen); });
        pen_ = shape.pen;
        const bool polygon = shape.kind == MetaShape::Kind::Polygon;
        // Polylines use the default hollow brush so nothing they draw is filled.
        const MetaBrush brush = polygon ? shape.brush : MetaBrush{};
        select(Brush, brush == brush_, [&](int index) { createBrush(index, brush); });
        brush_ = brush;
        poly(shape.points, polygon);
    }
    for (int& index : selected_) {
        if (index >= 0)
            deleteObject(index);
        index = -1;
    }
    return finish(mostSlots_);
}

} // namespace orvi
