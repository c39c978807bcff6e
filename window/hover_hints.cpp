#include "hover_hints.h"

#include <QFont>
#include <QToolTip>
#include <QWidget>

namespace lumivane {

HoverHints::HoverHints(QObject* parent) : QObject(parent) {
    // The hints' own font; where it is missing the platform picks its nearest substitute.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    QToolTip::setFont(font);
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): see the header
void HoverHints::SetHint(QWidget* control, const QString& text) {
    control->setToolTip(text);
}

}  // namespace lumivane
