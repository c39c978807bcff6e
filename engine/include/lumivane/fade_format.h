// How the fade is written out: the window's FONT markup, and any other format that stands a
// colour before each character, such as HTML5 spans, BBCode or a terminal's colours. A format is
// plain data, so that a program can keep its formats in one table; one writer writes them all.
#pragma once

#include <cstddef>
#include <string_view>

#include <lumivane/color.h>
#include <lumivane/fade.h>
#include <lumivane/output_buffer.h>

namespace lumivane {

// What a format does with the characters that its reader cannot take as they stand. The rules
// themselves are the engine's, one set for every output of the fade.
enum class CharacterRules {
    // Every character as it stands: the window's markup, BBCode.
    AsTheyAre,
    // HTML: "&", "<" and ">" escaped; U+FFFD for what HTML allows in no document (control
    // characters but its white space: tab, line feed, form feed and carriage return), for
    // noncharacters and for a lone surrogate.
    Html,
    // A terminal: U+FFFD for every control character but tab and the line breaks, so that a text
    // cannot steer the terminal, and for a lone surrogate.
    Terminal,
};

// What a format makes of a line break: CR, LF (CR LF being two characters of one break), U+2028
// and U+2029.
enum class LineBreaks {
    Colored,     // a character like any other, in its colour
    Bare,        // as it stands, with no colour: the format's reset first, where a colour is on
    BrThenBare,  // "<br>" (one for CR LF), then the break as it stands, with no colour
};

// How the colour of a character is written.
enum class ColorSyntax {
    MarkupDigits,  // the markup's colour text itself: its own 1 to 8 hexadecimal digits
    Hex,           // RRGGBB, the colour a browser shows for the markup's colour text
    Decimal,       // R;G;B in decimal, the same colour
};

struct FadeFormat {
    std::string_view opening;  // before the colour
    ColorSyntax color = ColorSyntax::Hex;
    std::string_view afterColor;  // between the colour and the character
    std::string_view closing;     // after the character
    // What turns a colour off where no closing does: before a bare line break and at the end,
    // while a colour is on.
    std::string_view reset;
    CharacterRules characters = CharacterRules::AsTheyAre;
    LineBreaks lineBreaks = LineBreaks::Colored;
};

// The window's markup, byte for byte: "<FONT COLOR=#" + colour text + ">" + c + "</FONT>" for
// every character, line breaks and markup characters included, nothing escaped.
inline constexpr FadeFormat kFontMarkup{
    "<FONT COLOR=#",           ColorSyntax::MarkupDigits, ">", "</FONT>", "",
    CharacterRules::AsTheyAre, LineBreaks::Colored};

// HTML5's spans, <span style="color:#RRGGBB">c</span>, by HTML's rules for the characters, with
// a <br> before each line break: lumivane-fade's span format, and the outer element of each run
// of one colour in the window's rich text.
inline constexpr FadeFormat kSpans{
    "<span style=\"color:#", ColorSyntax::Hex,      "\">", "</span>", "",
    CharacterRules::Html,    LineBreaks::BrThenBare};

// BBCode for forums, [color=#RRGGBB]c[/color]: every character as it stands, and each line break
// with no colour.
inline constexpr FadeFormat kBBCode{
    "[color=#", ColorSyntax::Hex, "]", "[/color]", "", CharacterRules::AsTheyAre, LineBreaks::Bare};

// A terminal's 24-bit colours, ESC[38;2;R;G;Bm before each character. The terminal's own colour
// comes back before each line break and at the end, so that a reader that stops at a line
// (| head) leaves no colour on.
inline constexpr FadeFormat kTerminalColors{
    "\x1B[38;2;",    ColorSyntax::Decimal, "m", "", "\x1B[39m", CharacterRules::Terminal,
    LineBreaks::Bare};

// The most units that a format may hold in each of its texts: before the colour, between the
// colour and the character, after the character, and in its reset.
inline constexpr std::size_t kMostBeforeColor = 24;
inline constexpr std::size_t kMostAfterColor = 8;
inline constexpr std::size_t kMostAfterCharacter = 16;
inline constexpr std::size_t kMostReset = 16;

// Whether the writer can write `format`: whether its texts keep to those bounds. A format that a
// program keeps in a table is checked when it is compiled: static_assert(Writable(format)).
[[nodiscard]] constexpr bool Writable(const FadeFormat& format) {
    return format.opening.size() <= kMostBeforeColor &&
           format.afterColor.size() <= kMostAfterColor &&
           format.closing.size() <= kMostAfterCharacter && format.reset.size() <= kMostReset;
}
static_assert(Writable(kFontMarkup) && Writable(kSpans));

// Writes the fade of `text` in `format` to `out`: each character in the colour that GenerateFade
// gives its FONT element, drawing what GenerateFade draws from `random`, and each character as
// the format's rules say. A format other than the markup writes the colour that a browser shows
// for the markup's colour text (ShownColor). The UTF-8 form takes valid UTF-8 (other bytes are
// written as they are); the UTF-16 form counts a surrogate pair as one character and any other
// unit, a lone surrogate included, as one of its own. Writes nothing for an empty text, or for a
// format that is not Writable, and returns whether it wrote. Does not flush `out`.
bool WriteFade(std::string_view text, const FadeFormat& format, FadeMethod method, ColorValue start,
               ColorValue end, OutputBuffer<char>& out, RandomSource& random);
bool WriteFade(std::u16string_view text, const FadeFormat& format, FadeMethod method,
               ColorValue start, ColorValue end, OutputBuffer<char16_t>& out, RandomSource& random);

}  // namespace lumivane
