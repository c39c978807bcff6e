/*
 * Turns colours into luminances, two luminances into a contrast ratio, and the ratios against
 * black and white into a text colour, which goes into a widget's palette beside its other roles.
 */
#include "contrast.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "conversions.h"

namespace lumivane {
namespace {

// An sRGB channel from 0 to 1 as linear light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& one, const QColor& other) {
    const double first = RelativeLuminance(one);
    const double second = RelativeLuminance(other);
    // The 0.05 on both sides keeps the divisor above zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableOn(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black; the choice turns at a luminance near 0.18, where both ratios are about
    // 4.6.
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

void SetTextReadableOn(QWidget* widget, ColorValue background,
                       std::initializer_list<QPalette::ColorRole> textRoles) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : textRoles) {
        palette.setColor(role, ReadableOn(ToQColor(background)));
    }
    widget->setPalette(palette);
}

void SetFixedBackground(QWidget* widget, QPalette::ColorRole role, ColorValue color,
                        QPalette::ColorRole textRole) {
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(color));
    // Set before the call below, which starts from the widget's current palette and so keeps this
    // colour.
    widget->setPalette(palette);
    SetTextReadableOn(widget, color, {textRole});
}

}  // namespace lumivane
