// The forms lumivane-fade writes the fade in, each for where it goes: the window's FONT markup,
// HTML5 spans, a forum's BBCode, and a terminal's colours.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "color.h"
#include "fade.h"
#include "markup_output.h"

namespace lumivane::cli {

enum class Format {
    Font,    // the window's markup, byte for byte: <FONT COLOR=#…>c</FONT>
    Span,    // HTML5: <span style="color:#RRGGBB">c</span>, escaped; <br> at each line break
    BBCode,  // [color=#RRGGBB]c[/color]
    Ansi,    // ESC[38;2;R;G;Bm before each character, the terminal's colour back at line ends
};

inline constexpr std::array<Format, 4> kFormats = {Format::Font, Format::Span, Format::BBCode,
                                                   Format::Ansi};

// "font", "span", "bbcode" or "ansi", as the command line names it.
std::string_view FormatName(Format format);
std::optional<Format> ParseFormat(std::string_view name);

// Whether the format is HTML, which --page can wrap in a page.
constexpr bool IsHtml(Format format) {
    return format == Format::Font || format == Format::Span;
}

// Writes the fade of `text`, which must be UTF-8, in `format` to `output`: each character in the
// colour GenerateFade gives its FONT element, drawing what GenerateFade draws from `random`.
// Every format but Font writes that colour as the #RRGGBB (or R;G;B) a browser shows the
// element's colour text in, and writes line breaks (CR LF, CR, LF, U+2028, U+2029) with no
// colour. What a format's reader cannot take becomes U+FFFD: in Span the characters HTML does
// not allow in a document, in Ansi the control characters but tab and line breaks, so that a
// text cannot steer the terminal. Writes nothing for an empty text.
void WriteFade(std::string_view text, Format format, FadeMethod method, ColorValue start,
               ColorValue end, MarkupOutput& output, RandomSource& random = ProgramRandom());

}  // namespace lumivane::cli
