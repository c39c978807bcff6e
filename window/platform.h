// What the window asks of the system it runs on, in one place: the colour dialog. One source file
// holds it for each system: platform_windows.cpp, Windows' own dialog, which keeps nothing, and
// platform_qt.cpp, Qt's, everywhere else.
#pragma once

#include <optional>

#include <lumivane/color.h>

class QWidget;

namespace lumivane {

// Shows the colour dialog, modal to `owner`'s window, with black selected and sixteen white
// custom colour slots, whatever was chosen at an earlier opening, and waits until it is closed.
// The colour chosen, or nullopt where the dialog was cancelled. Nothing of it outlives the call.
std::optional<ColorValue> AskForColor(QWidget* owner);

}  // namespace lumivane
