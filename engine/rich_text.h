// The fade as HTML for the web's rich-text editors and word processors, which take a colour
// from a FONT element's color or from a span's color style, some of them from one alone.
#pragma once

#include <string_view>

#include "color.h"
#include "fade.h"

namespace lumivane {

// GenerateFade's fade as HTML that rich-text editors keep, handed to `sink` in pieces: each
// character in exactly the colour a browser shows its FONT element in (ShownColor), written as
// both <font color="#RRGGBB"> and <span style="color:#RRGGBB"> around each run of characters of
// one colour. "&", "<" and ">" are escaped; a line break (CR LF, CR, LF, U+2028, U+2029) is a
// <br>, and a space that HTML would fold away (one at the start or the end of a line, or next
// to another) is a no-break space. A NUL is left out and a lone surrogate becomes U+FFFD, as
// the plain text's UTF-8 has them. Draws what GenerateFade draws; returns false, without
// calling `sink`, where GenerateFade returns no change.
bool GenerateFadeHtml(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                      const MarkupSink& sink, RandomSource& random = ProgramRandom());

}  // namespace lumivane
