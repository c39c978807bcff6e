// The desktop's colour emoji font, which the text area draws emoji in.
#pragma once

#include <QString>

#include <optional>

namespace lumivane {

// The family of the font that the desktop gives for "emoji", the generic family that GTK and
// the desktop draw emoji in, where that font has colour glyphs; nullopt where it has none, or
// where the system names no such font (Windows, whose Qt draws emoji in Segoe UI Emoji by
// itself). Asked of the system once, at the first call.
const std::optional<QString>& ColorEmojiFamily();

}  // namespace lumivane
