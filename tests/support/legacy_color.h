// HTML's rules for reading a legacy colour value, step by step as the standard writes them, on
// the text behind a FONT element's '#': the colour a browser shows for the markup's colour text,
// the reference that every output's colours are held to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumivane::testing {

// 0xRRGGBB for a text of hexadecimal digits.
inline std::uint32_t LegacyColor(std::string digits) {
    const auto hex = [](char c) {
        return static_cast<std::uint32_t>(std::stoul(std::string(1, c), nullptr, 16));
    };
    if (digits.size() == 3) {
        return hex(digits[0]) * 17 << 16 | hex(digits[1]) * 17 << 8 | hex(digits[2]) * 17;
    }
    while (digits.empty() || digits.size() % 3 != 0) {
        digits += '0';
    }
    std::array<std::string, 3> parts;
    const std::size_t length = digits.size() / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        parts[i] = digits.substr(i * length, length);
        if (parts[i].size() > 8) {
            parts[i] = parts[i].substr(parts[i].size() - 8);
        }
    }
    while (parts[0].size() > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
        for (std::string& part : parts) {
            part.erase(0, 1);
        }
    }
    if (parts[0].size() > 2) {
        for (std::string& part : parts) {
            part.resize(2);
        }
    }
    std::uint32_t color = 0;
    for (const std::string& part : parts) {
        color = color << 8 | static_cast<std::uint32_t>(std::stoul(part, nullptr, 16));
    }
    return color;
}

inline std::uint32_t LegacyColor(std::u16string_view digits) {
    return LegacyColor(std::string(digits.begin(), digits.end()));
}

// The text of `digits` hexadecimal digits of `value`, zeros in front where it needs fewer.
inline std::string HexDigits(std::uint32_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xFU];
    }
    return text;
}

}  // namespace lumivane::testing
