// The one set of rules by which every output of the fade writes a character: what is a line
// break, what is escaped, and what is replaced, for the window's markup, its rich text and
// lumivane-fade's formats alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <lumivane/fade_format.h>

#include "characters.h"

namespace lumivane::detail {

// What an output makes of a character, by its rules.
enum class CharacterKind : std::uint8_t {
    Plain,      // as it stands
    LineBreak,  // as the output's line-break rule says
    Replaced,   // U+FFFD: the reader cannot take the character
    Ampersand,  // the three that HTML escapes
    LessThan,
    GreaterThan,
};

constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// U+FDD0 to U+FDEF, and the last two code points of every plane.
constexpr bool IsNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFEU) == 0xFFFEU;
}

// A surrogate's code point: a lone surrogate of UTF-16, which no reader takes.
constexpr bool IsSurrogateCodePoint(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// HTML allows no control character in a document but its white space, and no noncharacter.
constexpr bool HtmlRefuses(char32_t c) {
    const bool whiteSpace = c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
    return (IsControl(c) && !whiteSpace) || IsNoncharacter(c) || IsSurrogateCodePoint(c);
}

constexpr CharacterKind Classify(char32_t c, CharacterRules rules) {
    if (IsLineBreak(c)) {
        return CharacterKind::LineBreak;
    }
    switch (rules) {
        case CharacterRules::AsTheyAre:
            return CharacterKind::Plain;
        case CharacterRules::Html:
            if (c == u'&') {
                return CharacterKind::Ampersand;
            }
            if (c == u'<') {
                return CharacterKind::LessThan;
            }
            if (c == u'>') {
                return CharacterKind::GreaterThan;
            }
            return HtmlRefuses(c) ? CharacterKind::Replaced : CharacterKind::Plain;
        case CharacterRules::Terminal:
            // A control character steers the terminal: ESC starts a command, BS moves back.
            return (IsControl(c) && c != u'\t') || IsSurrogateCodePoint(c) ? CharacterKind::Replaced
                                                                           : CharacterKind::Plain;
    }
    return CharacterKind::Plain;
}

// ---- How the outputs spell what they write in a character's place ----
// Each spelling stands here alone, and every output takes it from here in its own units: HTML's
// three escapes, its line break and its no-break space, and U+FFFD.

// A spelling in the units of an output, at most kMostSpellingUnits of them.
inline constexpr std::size_t kMostSpellingUnits = 8;
template <typename Char>
struct Spelling {
    std::array<Char, kMostSpellingUnits> units{};
    std::size_t length = 0;

    constexpr std::basic_string_view<Char> View() const { return {units.data(), length}; }
};

// ASCII, a unit to a byte, in either output.
template <typename Char, std::size_t N>
constexpr Spelling<Char> SpelledAscii(const char (&ascii)[N]) {
    static_assert(N - 1 <= kMostSpellingUnits);
    Spelling<Char> spelling;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        spelling.units[i] = static_cast<Char>(ascii[i]);
    }
    spelling.length = N - 1;
    return spelling;
}

// A code point of the first plane from U+0800 on: three bytes of UTF-8, one unit of UTF-16.
template <typename Char>
constexpr Spelling<Char> SpelledCodePoint(char16_t c) {
    Spelling<Char> spelling;
    if constexpr (sizeof(Char) == 1) {
        spelling.units = {static_cast<Char>(0xE0U | c >> 12U),
                          static_cast<Char>(0x80U | (c >> 6U & 0x3FU)),
                          static_cast<Char>(0x80U | (c & 0x3FU))};
        spelling.length = 3;
    } else {
        spelling.units[0] = c;
        spelling.length = 1;
    }
    return spelling;
}

template <typename Char>
inline constexpr Spelling<Char> kAmpersandEscape = SpelledAscii<Char>("&amp;");
template <typename Char>
inline constexpr Spelling<Char> kLessThanEscape = SpelledAscii<Char>("&lt;");
template <typename Char>
inline constexpr Spelling<Char> kGreaterThanEscape = SpelledAscii<Char>("&gt;");
template <typename Char>
inline constexpr Spelling<Char> kReplacement = SpelledCodePoint<Char>(u'\uFFFD');
template <typename Char>
inline constexpr Spelling<Char> kBr = SpelledAscii<Char>("<br>");
template <typename Char>
inline constexpr Spelling<Char> kNoBreakSpace = SpelledAscii<Char>("&nbsp;");

// What stands in the place of a character of `kind` that is not written as it stands: its
// escape, or U+FFFD. Empty for the other kinds.
template <typename Char>
constexpr std::basic_string_view<Char> SpellingOf(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Ampersand:
            return kAmpersandEscape<Char>.View();
        case CharacterKind::LessThan:
            return kLessThanEscape<Char>.View();
        case CharacterKind::GreaterThan:
            return kGreaterThanEscape<Char>.View();
        case CharacterKind::Replaced:
            return kReplacement<Char>.View();
        case CharacterKind::Plain:
        case CharacterKind::LineBreak:
            return {};
    }
    return {};
}

}  // namespace lumivane::detail
