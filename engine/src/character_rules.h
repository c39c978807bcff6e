// The one set of rules by which every output of the fade writes a character: what is a line
// break, what is escaped, and what is replaced, for the window's markup, its rich text and
// lumivane-fade's formats alike.
#pragma once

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

// The escape of an escaped kind, as HTML writes it.
constexpr std::string_view EscapeOf(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Ampersand:
            return "&amp;";
        case CharacterKind::LessThan:
            return "&lt;";
        case CharacterKind::GreaterThan:
            return "&gt;";
        case CharacterKind::Plain:
        case CharacterKind::LineBreak:
        case CharacterKind::Replaced:
            return {};
    }
    return {};
}

}  // namespace lumivane::detail
