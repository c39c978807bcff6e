// The program's pictures, drawn by resources/make_art.sh and compiled into it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QtGlobal>

namespace lumivane {

// The window's icon, in every size it is drawn in.
QIcon ProgramIcon();

// The banner, 450 × 63 points, drawn for the screen's pixel ratio.
QPixmap BannerPicture(qreal pixelRatio);

}  // namespace lumivane
