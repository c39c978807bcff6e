#include "window/swatch.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "window/conversions.h"

namespace lumivane {

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

ColorValue Swatch::Color() const {
    return color_.value_or(ToColorValue(palette().color(QPalette::Base)));
}

void Swatch::SetColor(ColorValue color) {
    color_ = color;
    QPalette shown = palette();
    shown.setColor(QPalette::Base, ToQColor(color));
    setPalette(shown);
    // A screen reader tells the colour as the web writes it.
    setAccessibleDescription(ToQColor(color).name().toUpper());
}

void Swatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = contentsRect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace lumivane
