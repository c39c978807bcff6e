#include "swatch.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "conversions.h"

namespace lumivane {
namespace {

// A frame would reach a screen reader as a window's frame; a swatch is a picture of a colour.
QAccessibleInterface* SwatchAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(Swatch::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

void InstallSwatchAccessible() {
    QAccessible::installFactory(SwatchAccessible);
}

}  // namespace

// Installed once as each application is made, the program's and those that the window's tests
// and benchmark make themselves alike: wherever a swatch can be made, this file is linked in.
Q_COREAPP_STARTUP_FUNCTION(InstallSwatchAccessible)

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
