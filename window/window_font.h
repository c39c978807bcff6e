// The window's one font: the desktop's own family, at the largest size at which every text the
// window shows stands whole in its control's fixed box.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <lumivane/fade.h>

namespace lumivane {

// `desktop` is the font the desktop hands the window; `description` gives the caption the
// description label shows for each method, and `exitCaptions` those the Exit button takes
// besides its own at start. Measured with the application's style at its screen's scale.
QFont WindowFont(const QFont& desktop, QString (*description)(FadeMethod),
                 const QStringList& exitCaptions);

}  // namespace lumivane
