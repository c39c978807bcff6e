// How the fade is written out: the window's FONT markup, and any other format that stands a
// colour before each character, such as HTML5 spans, BBCode or a terminal's colours. A format is
// plain data, so that a program can keep its formats in one table; one writer writes them all.
#pragma once

#include <algorithm>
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
    Br,          // "<br>" in its place, one for CR LF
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

// The most units that the writer gives each part of an element, in UTF-8 and in UTF-16 alike:
// a colour, a character ("&amp;" is the longest escape; four bytes of UTF-8, U+FFFD three), and
// the text before and after a line break.
constexpr std::size_t MostColorUnits(ColorSyntax syntax) {
    switch (syntax) {
        case ColorSyntax::MarkupDigits:
            return 8;
        case ColorSyntax::Hex:
            return 6;
        case ColorSyntax::Decimal:
            return 11;  // 255;255;255
    }
    return 0;
}
inline constexpr std::size_t kMostCharacterUnits = 5;
inline constexpr std::string_view kBr = "<br>";

// The most units of the part that stands before each character of one colour.
constexpr std::size_t MostOpeningUnits(const FadeFormat& format) {
    return format.opening.size() + MostColorUnits(format.color) + format.afterColor.size();
}

// The most units that one character can take in `format`, its line break included.
constexpr std::size_t MostUnitsPerCharacter(const FadeFormat& format) {
    const std::size_t element =
        MostOpeningUnits(format) + kMostCharacterUnits + format.closing.size();
    const std::size_t lineBreak = format.reset.size() + kBr.size() + kMostCharacterUnits;
    return std::max(element, lineBreak);
}

// The limits of the writer: what stands before or after a character is held in small arrays of
// fixed size, which are copied whole.
inline constexpr std::size_t kMostOpeningUnits = 48;
inline constexpr std::size_t kMostPrefixUnits = 24;
inline constexpr std::size_t kMostAfterColorUnits = 8;
inline constexpr std::size_t kMostClosingUnits = 16;

// Whether the writer can write `format`. A format that a program keeps in a table is checked
// when it is compiled: static_assert(Writable(format)).
constexpr bool Writable(const FadeFormat& format) {
    return MostOpeningUnits(format) <= kMostOpeningUnits &&
           format.opening.size() <= kMostPrefixUnits &&
           format.afterColor.size() <= kMostAfterColorUnits &&
           format.closing.size() <= kMostClosingUnits && format.reset.size() <= kMostClosingUnits &&
           MostUnitsPerCharacter(format) <= OutputBuffer<char>::kMostRoom;
}
static_assert(Writable(kFontMarkup));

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
