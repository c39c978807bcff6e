// On Windows Qt finds the emoji font itself: its font database puts Segoe UI Emoji among the
// fallbacks of every font, and fontconfig is not there to ask.

#include "emoji_font.h"

namespace lumivane {

void PutColorEmojiAfterUiFont() {}

}  // namespace lumivane
