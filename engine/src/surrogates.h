// The two halves of a surrogate pair, which the engine's UTF-16 texts and lumivane-fade's
// UTF-8 writer both tell apart from other units.
#pragma once

namespace lumivane::detail {

// The first unit of a pair, U+D800 to U+DBFF.
constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The second unit of a pair, U+DC00 to U+DFFF.
constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Either half; one alone is no character of its own in UTF-8.
constexpr bool IsSurrogate(char16_t unit) {
    return IsHighSurrogate(unit) || IsLowSurrogate(unit);
}

}  // namespace lumivane::detail
