// What the fade's writer knows of a character by its first unit: a table for each format, made
// when the writing starts, so that nearly every character takes one lookup and no more. The
// tables only speed the rules of character_rules.h up; the tests hold them to those rules for
// every code point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <lumivane/fade_format.h>

#include "character_rules.h"
#include "characters.h"

namespace lumivane::detail {

// What the writer's loop knows of a character by its first unit, in one lookup: how many units
// it has, and its kind, ASCII's and, in UTF-16, Latin-1's by the unit itself; no kind for the few
// first units whose characters need their code point to be told apart (C1 controls, U+2028 and
// U+2029, noncharacters, surrogates). A lookup rather than comparisons, whose branches text of
// mixed scripts would keep mispredicting.
struct FirstUnit {
    // UTF-8: the length that the lead byte gives. UTF-16: one, as no pair starts below U+0100.
    std::uint8_t length = 1;
    // Where `look` is set, `kind` is not Plain either, so that one test lets a plain character
    // through.
    CharacterKind kind = CharacterKind::Replaced;
    bool look = true;

    constexpr void Set(CharacterKind known) {
        kind = known;
        look = false;
    }
};
// An entry for every first unit that the table tells, and a guard behind them: no character
// reads it, and one that did (a unit of U+0100 or more taken for Latin-1) would come out as
// "&amp;", which the tests of every code point see, rather than as what happens to lie behind.
inline constexpr std::size_t kFirstUnitsTold = 256;
using FirstUnits = std::array<FirstUnit, kFirstUnitsTold + 1>;
inline constexpr FirstUnit kFirstUnitsGuard{
    .length = 1, .kind = CharacterKind::Ampersand, .look = false};

// The kind of a character as the writer takes it: a line break that the format colours like any
// other character is plain.
inline CharacterKind KindOf(char32_t c, const FadeFormat& format) {
    const CharacterKind kind = Classify(c, format.characters);
    return kind == CharacterKind::LineBreak && format.lineBreaks == LineBreaks::Colored
               ? CharacterKind::Plain
               : kind;
}

template <typename Char>
FirstUnits FirstUnitsOf(const FadeFormat& format);

// By the first byte of the UTF-8, which is valid: of the characters that a lead byte starts, only
// those of C2 (the C1 controls), E2 (U+2028 and U+2029), EF (the noncharacters of the first
// plane) and F0 to F4 (the other planes') may differ in kind, and only by some formats' rules.
// A byte that starts no character of valid UTF-8 is written as it stands.
template <>
inline FirstUnits FirstUnitsOf<char>(const FadeFormat& format) {
    const bool controls = format.characters != CharacterRules::AsTheyAre;
    const bool noncharacters = format.characters == CharacterRules::Html;
    const bool lineBreaks = format.lineBreaks != LineBreaks::Colored;
    FirstUnits units{};
    units.back() = kFirstUnitsGuard;
    for (std::size_t lead = 0; lead < kFirstUnitsTold; ++lead) {
        const bool look = (lead == 0xC2 && controls) || (lead == 0xE2 && lineBreaks) ||
                          ((lead == 0xEF || (lead >= 0xF0 && lead <= 0xF4)) && noncharacters);
        units[lead].length = static_cast<std::uint8_t>(Utf8Length(lead));
        if (lead < 0x80) {
            units[lead].Set(KindOf(static_cast<char32_t>(lead), format));
        } else if (!look) {
            units[lead].Set(CharacterKind::Plain);
        }
    }
    return units;
}

// By a UTF-16 unit below U+0100 itself; the rest go by their upper byte (below).
template <>
inline FirstUnits FirstUnitsOf<char16_t>(const FadeFormat& format) {
    FirstUnits units{};
    units.back() = kFirstUnitsGuard;
    for (std::size_t unit = 0; unit < kFirstUnitsTold; ++unit) {
        units[unit].Set(KindOf(static_cast<char32_t>(unit), format));
    }
    return units;
}

// Units from U+0100 on by their upper byte, and only where a format's rules tell some of its
// characters apart: 20 holds the separators, D8 to DF the surrogates (and D8 to DB start the
// pairs of the other planes, with their noncharacters), FD and FF the noncharacters of the
// first plane.
inline std::array<bool, 256> UpperBytesToLook(const FadeFormat& format) {
    const bool lineBreaks = format.lineBreaks != LineBreaks::Colored;
    const bool surrogates = format.characters != CharacterRules::AsTheyAre;
    const bool noncharacters = format.characters == CharacterRules::Html;
    std::array<bool, 256> look{};
    for (std::size_t upper = 0; upper < look.size(); ++upper) {
        look[upper] = (upper == 0x20 && lineBreaks) ||
                      (upper >= 0xD8 && upper <= 0xDF && surrogates) ||
                      ((upper == 0xFD || upper == 0xFF) && noncharacters);
    }
    return look;
}

}  // namespace lumivane::detail
