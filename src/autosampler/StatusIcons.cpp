/*
 * Draws the three status images of column 1, keyed by their image numbers. Each is painted with
 * antialiasing by drawn into a transparent 16-pixel pixmap.
 */
#include "StatusIcons.h"

#include "SequenceTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

template <class Draw> QIcon drawn(Draw draw) {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

} // namespace

QHash<int, QIcon> sequenceStatusIcons() {
    using namespace orvi::autosampler;
    QHash<int, QIcon> icons;
    // Executing: a blue arrow head pointing along the row.
    icons.insert(kImageExecuting, drawn([](QPainter& p) {
                     QPainterPath arrow;
                     // A triangle with corners (3,2), (14,8) and (3,14), its tip at the middle of
                     // the right edge.
                     arrow.moveTo(3, 2);
                     arrow.lineTo(14, 8);
                     arrow.lineTo(3, 14);
                     arrow.closeSubpath();
                     p.fillPath(arrow, QColor(30, 100, 220));
                 }));
    // Aborted: a red cross.
    icons.insert(kImageAborted, drawn([](QPainter& p) {
                     p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
                     // Two diagonals from corner to corner with round ends form the cross.
                     p.drawLine(3, 3, 13, 13);
                     p.drawLine(13, 3, 3, 13);
                 }));
    // Finished: a green tick.
    icons.insert(kImageFinished, drawn([](QPainter& p) {
                     p.setPen(
                         QPen(QColor(20, 150, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                     // A short stroke down from (2,9) to (6,13), then a long one up to (14,3).
                     p.drawPolyline(QPolygon({QPoint(2, 9), QPoint(6, 13), QPoint(14, 3)}));
                 }));
    return icons;
}
