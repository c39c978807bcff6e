// Reads lumivane-fade's output back, format by format, into its characters and their colours,
// as each format's reader would: for checks on long or unusual texts. Written from the formats'
// own rules, not from the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy_color.h"

namespace lumivane::testing {

struct ReadCharacter {
    std::string character;               // its UTF-8, escapes undone
    std::optional<std::uint32_t> color;  // 0xRRGGBB as shown; none for a bare character
};

namespace parts {

inline std::size_t Utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return length <= text.size() ? length : 0;
}

inline bool TakeLiteral(std::string_view& text, std::string_view literal) {
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

// One to `most` upper-case hexadecimal digits; `digits`, if given, gets how many there were.
inline std::optional<std::uint32_t> TakeHex(std::string_view& text, std::size_t most,
                                            int* digits = nullptr) {
    std::uint32_t value = 0;
    std::size_t k = 0;
    for (; k < text.size() && k < most; ++k) {
        const char c = text[k];
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = value * 16 + static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
    }
    if (k == 0) {
        return std::nullopt;
    }
    text.remove_prefix(k);
    if (digits != nullptr) {
        *digits = static_cast<int>(k);
    }
    return value;
}

inline std::optional<std::uint32_t> TakeDecimalChannel(std::string_view& text) {
    std::uint32_t value = 0;
    std::size_t k = 0;
    for (; k < text.size() && k < 3 && text[k] >= '0' && text[k] <= '9'; ++k) {
        value = value * 10 + static_cast<std::uint32_t>(text[k] - '0');
    }
    if (k == 0 || value > 255 || (k > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    text.remove_prefix(k);
    return value;
}

inline std::optional<std::string> TakeCharacter(std::string_view& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::size_t length = Utf8Length(text);
    if (length == 0) {
        return std::nullopt;
    }
    std::string character(text.substr(0, length));
    text.remove_prefix(length);
    return character;
}

inline bool IsLineBreak(std::string_view c) {
    return c == "\r" || c == "\n" || c == "\u2028" || c == "\u2029";
}

}  // namespace parts

// The characters of `output` in the format named `format` (font, span, bbcode or ansi), or
// nullopt where it is not well-formed output of that format: every character in an element or after
// a colour of its own, but line breaks, which stand bare (in span each after a <br>, an LF after a
// CR sharing the CR's); escapes only where HTML needs them; in ansi the terminal's own colour back
// before each line break and at the end.
inline std::optional<std::vector<ReadCharacter>> ReadFormat(std::string_view output,
                                                            std::string_view format) {
    using parts::TakeLiteral;
    const bool font = format == "font";
    const bool span = format == "span";
    const bool ansi = format == "ansi";
    std::vector<ReadCharacter> read;
    bool colored = false;      // ansi
    bool afterReturn = false;  // span
    while (!output.empty()) {
        if (font) {
            if (!TakeLiteral(output, "<FONT COLOR=#")) {
                return std::nullopt;
            }
            const std::string_view colorText = output;
            int digits = 0;
            const auto value = parts::TakeHex(output, 8, &digits);
            auto character =
                value ? (TakeLiteral(output, ">") ? parts::TakeCharacter(output) : std::nullopt)
                      : std::nullopt;
            if (!character || !TakeLiteral(output, "</FONT>")) {
                return std::nullopt;
            }
            read.push_back({*character, LegacyColor(std::string(colorText.substr(
                                            0, static_cast<std::size_t>(digits))))});
            continue;
        }
        if (ansi && TakeLiteral(output, "\x1B[")) {
            if (TakeLiteral(output, "39m")) {
                if (!colored) {
                    return std::nullopt;
                }
                colored = false;
                const auto next = parts::TakeCharacter(output);
                if (!next) {
                    break;  // the end
                }
                if (!parts::IsLineBreak(*next)) {
                    return std::nullopt;
                }
                read.push_back({*next, std::nullopt});
                continue;
            }
            std::optional<std::uint32_t> red;
            std::optional<std::uint32_t> green;
            std::optional<std::uint32_t> blue;
            if (!TakeLiteral(output, "38;2;") || !(red = parts::TakeDecimalChannel(output)) ||
                !TakeLiteral(output, ";") || !(green = parts::TakeDecimalChannel(output)) ||
                !TakeLiteral(output, ";") || !(blue = parts::TakeDecimalChannel(output)) ||
                !TakeLiteral(output, "m")) {
                return std::nullopt;
            }
            const auto character = parts::TakeCharacter(output);
            if (!character || parts::IsLineBreak(*character)) {
                return std::nullopt;
            }
            read.push_back({*character, *red << 16U | *green << 8U | *blue});
            colored = true;
            continue;
        }
        if (span && TakeLiteral(output, "<br>")) {
            const auto next = parts::TakeCharacter(output);
            if (!next || !parts::IsLineBreak(*next)) {
                return std::nullopt;
            }
            read.push_back({*next, std::nullopt});
            afterReturn = *next == "\r";
            continue;
        }
        if (TakeLiteral(output, span ? "<span style=\"color:#" : "[color=#")) {
            const auto value = parts::TakeHex(output, 6);
            if (!value || !TakeLiteral(output, span ? "\">" : "]")) {
                return std::nullopt;
            }
            std::optional<std::string> character;
            if (span && TakeLiteral(output, "&amp;")) {
                character = "&";
            } else if (span && TakeLiteral(output, "&lt;")) {
                character = "<";
            } else if (span && TakeLiteral(output, "&gt;")) {
                character = ">";
            } else {
                character = parts::TakeCharacter(output);
                if (character && span && (*character == "&" || *character == "<")) {
                    return std::nullopt;
                }
            }
            if (!character || parts::IsLineBreak(*character) ||
                !TakeLiteral(output, span ? "</span>" : "[/color]")) {
                return std::nullopt;
            }
            read.push_back({*character, *value});
            afterReturn = false;
            continue;
        }
        // A bare character: a line break; in span only an LF right after a CR's <br>.
        const auto character = parts::TakeCharacter(output);
        if (!character || !parts::IsLineBreak(*character) ||
            (span && !(afterReturn && *character == "\n")) || (ansi && colored)) {
            return std::nullopt;
        }
        read.push_back({*character, std::nullopt});
        afterReturn = false;
    }
    if (colored) {
        return std::nullopt;  // ansi left the fade's colour on
    }
    return read;
}

}  // namespace lumivane::testing
