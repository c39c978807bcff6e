// Code points to UTF-8 and UTF-16 and back, written out plainly from the standard: what the
// programs' own encoders and decoders are held against, in the tests and the fuzz targets alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace lumivane::testing {

inline void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6U);
        out += static_cast<char>(0x80 | (c & 0x3FU));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12U);
        out += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
        out += static_cast<char>(0x80 | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | c >> 18U);
        out += static_cast<char>(0x80 | (c >> 12U & 0x3FU));
        out += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
        out += static_cast<char>(0x80 | (c & 0x3FU));
    }
}

inline void AppendUtf16(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10U));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FFU));
    }
}

inline std::string Utf8Of(std::u32string_view codePoints) {
    std::string bytes;
    for (const char32_t c : codePoints) {
        AppendUtf8(c, bytes);
    }
    return bytes;
}

inline std::u16string Utf16Of(std::u32string_view codePoints) {
    std::u16string units;
    for (const char32_t c : codePoints) {
        AppendUtf16(c, units);
    }
    return units;
}

// The code points of UTF-16 units: a surrogate pair's, and a lone surrogate as U+FFFD, as UTF-8
// carries it.
inline std::u32string CodePointsOf(std::u16string_view units) {
    std::u32string points;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char32_t unit = units[at];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && at + 1 < units.size() && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
            points += 0x10000 + ((unit - 0xD800) << 10U) + (units[++at] - 0xDC00U);
        } else {
            points += unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : unit;
        }
    }
    return points;
}

inline std::string Utf8Of(std::u16string_view units) {
    return Utf8Of(CodePointsOf(units));
}

// `count` code points of any kind but surrogates, most often short ones.
inline std::u32string RandomCodePoints(std::mt19937& random, std::size_t count) {
    std::u32string text;
    while (text.size() < count) {
        const int kind = std::uniform_int_distribution(0, 9)(random);
        const char32_t highest = kind < 5 ? 0x7F : kind < 7 ? 0x7FF : kind < 9 ? 0xFFFF : 0x10FFFF;
        const auto c = static_cast<char32_t>(
            std::uniform_int_distribution<std::uint32_t>(kind < 5 ? 0 : 0x80, highest)(random));
        if (c < 0xD800 || c > 0xDFFF) {
            text += c;
        }
    }
    return text;
}

}  // namespace lumivane::testing
