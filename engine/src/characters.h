// What the fade counts as one character, in the UTF-16 of the window and the UTF-8 of
// lumivane-fade alike: one code point, so a surrogate pair is one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "surrogates.h"

namespace lumivane::detail {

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

// Bytes of the UTF-8 character that starts at `at`, as its first byte says, where at least four
// bytes can be read from there.
constexpr std::size_t CharacterLength(const char* at) {
    return Utf8Length(static_cast<unsigned char>(*at));
}

// Units of the UTF-16 character that starts at `at`, where at least two units can be read.
constexpr std::size_t CharacterLength(const char16_t* at) {
    return IsHighSurrogate(at[0]) && IsLowSurrogate(at[1]) ? 2 : 1;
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

// The code point of the UTF-8 character of `length` (2 to 4) bytes at `bytes`, which must be
// well-formed.
constexpr char32_t CodePoint(const char* bytes, std::size_t length) {
    const auto byte = [bytes](std::size_t k) { return static_cast<char32_t>(bytes[k]) & 0xFFU; };
    char32_t c = byte(0) & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = c << 6U | (byte(k) & 0x3FU);
    }
    return c;
}

// The code point of the UTF-16 character of `length` units at `units`: a surrogate pair's, or
// the unit itself, a lone surrogate included.
constexpr char32_t CodePoint(const char16_t* units, std::size_t length) {
    if (length == 1) {
        return units[0];
    }
    return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10U) +
           (static_cast<char32_t>(units[1]) - 0xDC00);
}

// In valid UTF-8, every byte but a continuation byte starts a character.
constexpr std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

}  // namespace lumivane::detail
