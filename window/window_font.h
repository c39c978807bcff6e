// The window's one font: the desktop's own family, at the largest size at which every text the
// window shows stands whole in its control's fixed box.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QListWidget;

#include <lumivane/fade.h>

namespace lumivane {

// `desktop` is the font the desktop hands the window; `description` gives the caption the
// description label shows for each method, and `exitCaptions` those the Exit button takes
// besides its own at start. Measured with the application's style at its screen's scale.
QFont WindowFont(const QFont& desktop, QString (*description)(FadeMethod),
                 const QStringList& exitCaptions);

// Gives the list's entries equal rows that share its viewport, so that all of them show with no
// scroll bar, each with its text at the foot of its row. A font's line is often taller than
// its strokes (Noto Sans keeps a third of an em above the capitals, for accents): where the
// line is taller than the row, that empty top is what the row cuts, never a descender.
void ShareListRows(QListWidget& list);
// How far from the sides of its row Qt's styles draw an entry's text.
int ListTextMargin(const QListWidget& list);

}  // namespace lumivane
