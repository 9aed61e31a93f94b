/*
 * Draws a small front panel that imitates a four-column seven-segment display, with a gauge bar
 * and three keys. setText, setLitColor and setGauge store state and request a repaint. paintEvent
 * splits the text into four cells, turns each character into a segment bit mask, and fills lit
 * segments in lit_ and the rest in dark green. SELECT reports its clicks through onSelect. UP and
 * DOWN report press, release and click through onKeyDown, onKeyUp and onKeyClick, each with a flag
 * that is true for UP.
 */
#include "Cal3300FrontPanel.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <array>

namespace {

// Unlit segments and points are still drawn in this colour, so every digit's outline stays
// visible.
const QColor kUnlit(0x12, 0x34, 0x0E); // the dark green of segments that are off

// Segments a..g as bits 0..6 (a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle). Letters take the shapes instrument displays use; M, K and W have
// no true seven-segment form and get the nearest one.
int segments(QChar c) {
    // Matching ignores case. Unlisted characters, such as a space or a null cell, give 0, so all
    // segments stay unlit. For example, '7' gives 0x07, which lights a, b and c.
    switch (c.toUpper().unicode()) {
    case '0':
    case 'O':
    case 'D':
        return 0x3F;
    case '1':
    case 'I':
        return 0x06;
    case '2':
        return 0x5B;
    case '3':
        return 0x4F;
    case '4':
        return 0x66;
    case '5':
    case 'S':
        return 0x6D;
    case '6':
        return 0x7D;
    case '7':
        return 0x07;
    case '8':
    case 'B':
        return 0x7F;
    case '9':
        return 0x6F;
    case 'A':
        return 0x77;
    case 'C':
        return 0x39;
    case 'E':
        return 0x79;
    case 'F':
        return 0x71;
    case 'H':
    case 'K':
        return 0x76;
    case 'L':
        return 0x38;
    case 'M':
    case 'N':
        return 0x37;
    case 'P':
        return 0x73;
    case 'R':
        return 0x50;
    case 'T':
        return 0x78;
    case 'U':
    case 'V':
    case 'W':
        return 0x3E;
    case '-':
        return 0x40;
    default:
        return 0;
    }
}

// A key's picture, drawn rather than loaded: a dot for SELECT, triangles for UP and DOWN.
QIcon keyIcon(int kind) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // Kind 0 draws a dot, kind 1 an upward triangle with its apex at y 3, and any other kind a
    // downward one.
    if (kind == 0) {
        p.drawEllipse(QRectF(4, 4, 8, 8));
    } else {
        QPainterPath path;
        const bool up = kind == 1;
        path.moveTo(8, up ? 3 : 13);
        path.lineTo(14, up ? 12 : 4);
        path.lineTo(2, up ? 12 : 4);
        path.closeSubpath();
        p.drawPath(path);
    }
    return QIcon(pixmap);
}

struct Cell {
    QChar c;
    bool point = false;
};

// The text in the display's four columns, right-aligned; a point belongs to the character
// before it, as on the instrument, and only the last four characters fit.
std::array<Cell, 4> displayCells(const QString& text) {
    QList<Cell> all;
    for (const QChar c : text) {
        // A point with no character before it becomes its own cell, which segments draws blank. A
        // point after another point only sets the same flag again.
        if (c == '.' && !all.isEmpty())
            all.back().point = true;
        else
            all.append({c});
    }
    std::array<Cell, 4> cells{};
    // Example: "5.0" gives two cells, first = 0 and offset = 2, so '5' with its point lands in
    // column 2, '0' in column 3, and columns 0 and 1 stay blank. "123456" keeps "3456".
    const qsizetype first = std::max<qsizetype>(0, all.size() - 4);
    const qsizetype offset = 4 - (all.size() - first);
    for (qsizetype i = first; i < all.size(); ++i)
        cells[std::size_t(offset + i - first)] = all[i];
    return cells;
}

} // namespace

Cal3300FrontPanel::Cal3300FrontPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Cal3300FrontPanel");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(75, 61);
    const auto key = [this](const char* name, int kind, int left) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(keyIcon(kind));
        b->setAutoRaise(true);
        b->setGeometry(left, 36, 20, 20);
        return b;
    };
    btnSelect = key("btnSelect", 0, 2);
    btnUp = key("btnUp", 1, 26);
    btnDown = key("btnDown", 2, 50);
    btnSelect->setToolTip("SELECT");
    btnUp->setToolTip("UP");
    btnDown->setToolTip("DOWN");
    connect(btnSelect, &QToolButton::clicked, this, [this] {
        if (onSelect)
            onSelect();
    });
    for (QToolButton* b : {btnUp, btnDown}) {
        const bool up = b == btnUp;
        connect(b, &QToolButton::pressed, this, [this, up] {
            if (onKeyDown)
                onKeyDown(up);
        });
        connect(b, &QToolButton::released, this, [this, up] {
            if (onKeyUp)
                onKeyUp(up);
        });
        connect(b, &QToolButton::clicked, this, [this, up] {
            if (onKeyClick)
                onKeyClick(up);
        });
    }
}

// Identical text skips the repaint, so repeated calls with the same reading cost nothing.
void Cal3300FrontPanel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update();
}

void Cal3300FrontPanel::setLitColor(const QColor& color) {
    lit_ = color;
    update();
}

void Cal3300FrontPanel::setGauge(int percent) {
    // Values are held in 0..100, so the bar never leaves its rect: 50 gives 68 * 50 / 100 = 34 px.
    gauge_ = std::clamp(percent, 0, 100);
    update();
}

void Cal3300FrontPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect display(2, 2, 68, 30);
    p.fillRect(display, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const std::array<Cell, 4> cells = displayCells(text_);
    const double w = 11, h = 22, t = 2.4; // digit width, height, segment thickness
    // Length of each vertical segment: 22 / 2 - 1.5 * 2.4 = 7.4, leaving room for the corners and
    // the middle bar.
    const double half = h / 2 - 1.5 * t;
    for (std::size_t col = 0; col < cells.size(); ++col) {
        // Columns are 16 px apart, starting at x = 7, 23, 39 and 55. Each digit is 11 px wide,
        // with its point 1 px to the right.
        const double x = display.left() + 5 + double(col) * 16, y = display.top() + 4;
        const int on = segments(cells[col].c);
        const std::array<QRectF, 7> bars = {QRectF(x + t, y, w - 2 * t, t),                  // a
                                            QRectF(x + w - t, y + t, t, half),               // b
                                            QRectF(x + w - t, y + h / 2 + t / 2, t, half),   // c
                                            QRectF(x + t, y + h - t, w - 2 * t, t),          // d
                                            QRectF(x, y + h / 2 + t / 2, t, half),           // e
                                            QRectF(x, y + t, t, half),                       // f
                                            QRectF(x + t, y + h / 2 - t / 2, w - 2 * t, t)}; // g
        for (std::size_t s = 0; s < bars.size(); ++s)
            p.fillRect(bars[s], (on >> s) & 1 ? lit_ : kUnlit);
        p.setBrush(cells[col].point ? lit_ : kUnlit);
        p.drawEllipse(QRectF(x + w + 1, y + h - t, t, t));
    }

    const QRect gaugeRect(2, 30, 68, 5);
    p.fillRect(gaugeRect, Qt::black);
    // The filled width uses integer division: a gauge of 33 gives 68 * 33 / 100 = 22 px.
    p.fillRect(QRect(gaugeRect.left(), gaugeRect.top(), gaugeRect.width() * gauge_ / 100,
                     gaugeRect.height()),
               Qt::green);
}
