#include "line_shape.h"

#include <QPainter>
#include <QRect>

namespace lumivane {

LineShape::LineShape(QPoint from, QPoint to, QWidget* parent)
    : QWidget(parent), from_(from), to_(to) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel of room on every side, so that a horizontal or vertical line has a body.
    setGeometry(QRect(from, to).normalized().adjusted(-1, -1, 1, 1));
}

void LineShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawLine(from_ - pos(), to_ - pos());
}

}  // namespace lumivane
