// Contrast between two colours as WCAG 2.x measures it, and the text colour that reads best on a
// fixed background whatever colour scheme the desktop uses.
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

#include <lumivane/color.h>

class QWidget;

namespace lumivane {

// 0 for black to 1 for white, weighted as the eye sees red, green and blue.
double RelativeLuminance(const QColor& color);

// From 1 (the same luminance) to 21 (black on white); the same whichever colour is in front.
double ContrastRatio(const QColor& one, const QColor& other);

// Black or white, whichever contrasts more with `background`.
QColor ReadableOn(const QColor& background);

// Sets the text colours `textRoles` of `widget` to black or white, whichever reads better on
// `background`: a desktop's colour scheme picks its text colours for its own backgrounds, not for
// the window's.
void SetTextReadableOn(QWidget* widget, ColorValue background,
                       std::initializer_list<QPalette::ColorRole> textRoles);

// A background colour of the window's own for `role`, with the text of `textRole` readable on it.
void SetFixedBackground(QWidget* widget, QPalette::ColorRole role, ColorValue color,
                        QPalette::ColorRole textRole);

}  // namespace lumivane
