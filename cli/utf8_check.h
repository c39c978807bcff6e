// Checking that the text to fade is UTF-8, which lumivane-fade then writes out as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumivane::cli {

// Where a text stops being UTF-8.
struct Utf8Fault {
    std::size_t offset = 0;  // of the first byte of the ill-formed sequence
    bool cutShort = false;   // the text ends inside a character that was well-formed so far

    friend bool operator==(const Utf8Fault&, const Utf8Fault&) = default;
};

// The first place where `bytes` is not UTF-8 as the Unicode standard defines it: a byte that
// starts no sequence, a sequence cut short, an overlong form, an encoded surrogate, a value past
// U+10FFFF. nullopt for UTF-8.
std::optional<Utf8Fault> FindUtf8Fault(std::string_view bytes);

// How many bytes at the start of `bytes`, UTF-8 that may be cut off anywhere, make whole
// characters: all of them but a character that the cut left unfinished at the end.
std::size_t WholeCharacters(std::string_view bytes);

}  // namespace lumivane::cli
