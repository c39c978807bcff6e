// What the fade counts as one character, in the UTF-16 of the window and the UTF-8 of
// lumivane-fade alike: one code point, so a surrogate pair is one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "surrogates.h"

namespace lumivane {

// Units of the character that starts at `at`: a surrogate pair is one character, and so is
// every other unit, a lone surrogate included.
constexpr std::size_t CharacterLength(std::u16string_view text, std::size_t at) {
    const bool pair =
        IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    return pair ? 2 : 1;
}

// A character that ends a line: CR, LF (CR LF being the two of one break), and Unicode's line and
// paragraph separators.
constexpr bool IsLineBreak(char32_t c) {
    return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029;
}

// Bytes of a UTF-8 sequence by its first byte: 1 for ASCII (and a continuation byte), 2 for C0
// to DF, 3 for E0 to EF, 4 for F0 and above. Read from the nibbles of one constant, which takes
// no branch: text of mixed scripts would keep mispredicting one.
constexpr std::size_t Utf8Length(unsigned char lead) {
    constexpr std::uint64_t kLengths = 0x4322'1111'1111'1111;  // nibble k: leads k0 to kF
    return kLengths >> ((lead >> 4U) * 4U) & 0xFU;
}

// Bytes of the UTF-8 character that starts at `at`, as its first byte says, cut at the end of
// the text. The text is meant to be valid UTF-8; a stray continuation byte counts as one.
constexpr std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const std::size_t length = Utf8Length(static_cast<unsigned char>(text[at]));
    const std::size_t left = text.size() - at;
    return length < left ? length : left;
}

constexpr std::size_t CharacterCount(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

// In valid UTF-8, every byte but a continuation byte starts a character.
constexpr std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

}  // namespace lumivane
