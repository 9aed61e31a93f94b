#pragma once

#include <QColor>
#include <QFrame>
#include <functional>

class QToolButton;

// The controller's front panel as drawn on screen: a four-digit seven-segment display, a bar
// gauge and the keys SELECT, UP and DOWN. It only shows what it is told and reports the keys;
// the controller component decides what they do.
class Cal3300FrontPanel : public QFrame {
    Q_OBJECT
public:
    explicit Cal3300FrontPanel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setLitColor(const QColor& color);
    QColor litColor() const { return lit_; }
    void setGauge(int percent);
    int gauge() const { return gauge_; }

    QToolButton* btnSelect = nullptr;
    QToolButton* btnUp = nullptr;
    QToolButton* btnDown = nullptr;

    // up: true for UP, false for DOWN.
    std::function<void()> onSelect;
    std::function<void(bool up)> onKeyDown;
    std::function<void(bool up)> onKeyUp;
    std::function<void(bool up)> onKeyClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor lit_ = QColor(0, 255, 0);
    int gauge_ = 0;
};
