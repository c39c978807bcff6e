// Windows names no emoji font to ask for; Qt's font database there puts Segoe UI Emoji among
// the fallbacks of every font, and draws an emoji in it by itself.

#include "emoji_font.h"

namespace lumivane {

const std::optional<QString>& ColorEmojiFamily() {
    static const std::optional<QString> kNone;
    return kNone;
}

}  // namespace lumivane
