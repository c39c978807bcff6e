// Contrast between two colours as WCAG 2.x measures it, and the text colour that reads best on a
// fixed background whatever colour scheme the desktop uses.
#pragma once

#include <QColor>

namespace lumivane {

// 0 for black to 1 for white, weighted as the eye sees red, green and blue.
double RelativeLuminance(const QColor& color);

// From 1 (the same luminance) to 21 (black on white); the same whichever colour is in front.
double ContrastRatio(const QColor& one, const QColor& other);

// Black or white, whichever contrasts more with `background`.
QColor ReadableOn(const QColor& background);

}  // namespace lumivane
