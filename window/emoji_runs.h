// Where a text shows emoji, with no widget: the runs of units that a desktop draws as emoji, in
// colour, as Unicode's emoji standard (UTS #51) gives their presentation. Qt picks a font for
// each character alone, so the text area draws these runs in the colour emoji font itself.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace lumivane {

struct EmojiRun {
    qsizetype start;
    qsizetype length;

    friend bool operator==(const EmojiRun&, const EmojiRun&) = default;
};

// The emoji of `text`, from the left, one run for each sequence that is drawn as one emoji:
//   - a flag, two regional indicators (a lone one too);
//   - a keycap, one of 0-9 # * with U+20E3 after it, with or without U+FE0F between;
//   - a character that is an emoji by default (Emoji_Presentation), or another emoji character
//     with U+FE0F after it, or one that takes a skin tone with the skin tone after it; each with
//     its skin tone, U+FE0F and a tag sequence (the flags of England, Scotland and Wales) after
//     it where they are there. U+FE0E after the character asks for text, and makes it none;
//   - a skin tone alone;
//   - any of these joined by U+200D (ZWJ) to more of them, or to emoji characters without
//     U+FE0F, as older sequences leave it out.
// The emoji characters that are text by default (↔ ☀ ▶ ✔ ❤ © ™, digits) are no run alone.
std::vector<EmojiRun> EmojiRuns(QStringView text);

}  // namespace lumivane
