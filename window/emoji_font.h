// Emoji in colour in every text of the window, where the desktop has a colour emoji font.
#pragma once

namespace lumivane {

// Puts the desktop's colour emoji font right after the UI font, so that a character the UI font
// lacks is drawn in colour before any monochrome font of the fallbacks. Called once, after the
// application is made and before any window. Where the desktop has no colour emoji font,
// nothing changes; text the UI font draws itself is drawn as before. Qt picks the font character
// by character, so an emoji that the UI font has itself (DejaVu Sans has faces and hearts) and a
// keycap, whose digit it has, stay in the UI font.
void PutColorEmojiAfterUiFont();

}  // namespace lumivane
