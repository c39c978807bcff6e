// The fade as HTML for the web's rich-text editors and word processors, which take a colour
// from a FONT element's color or from a span's color style, some of them from one alone.
#pragma once

#include <string_view>

#include <lumivane/color.h>
#include <lumivane/fade.h>

namespace lumivane {

// GenerateFade's fade as HTML that rich-text editors keep, handed to `sink` in pieces: each
// character in exactly the colour a browser shows its FONT element in, written as both
// <span style="color:#RRGGBB"> and, inside it, <font color="#RRGGBB"> around each run of
// characters of one colour. Characters go by HTML's rules, as lumivane-fade's span format has
// them: "&", "<" and ">" escaped, and U+FFFD for a control character but tab and form feed, a
// noncharacter or a lone surrogate. A line break (CR LF, CR, LF, U+2028, U+2029) is a <br>, and
// a space that HTML would fold away (one at the start or the end of a line, or next to another)
// is a no-break space. Draws what GenerateFade draws; returns false, without calling `sink`,
// for an empty text.
bool GenerateFadeHtml(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                      const MarkupSink& sink, RandomSource& random);

}  // namespace lumivane
