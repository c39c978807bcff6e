// Reads generated markup back into its elements, for checks on long or unusual texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivane::testing {

struct Element {
    std::u16string color;      // the hexadecimal digits behind '#'
    std::u16string character;  // one unit, or the two units of a surrogate pair
};
using Elements = std::vector<Element>;

// The number that a colour text's upper-case hexadecimal digits write.
inline std::uint32_t ValueOf(std::u16string_view digits) {
    std::uint32_t value = 0;
    for (const char16_t digit : digits) {
        value = value << 4U |
                static_cast<std::uint32_t>(digit <= u'9' ? digit - u'0' : digit - u'A' + 10);
    }
    return value;
}

// A surrogate pair is one character, every other unit one of its own.
inline std::size_t UnitsOfCharacter(std::u16string_view text) {
    const bool pair = text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF &&
                      text[1] >= 0xDC00 && text[1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// The elements of `markup`, or nullopt where it is not a run of well-formed elements. Each
// element holds exactly one character, which may itself be '<', '>' or a line break.
inline std::optional<Elements> ReadElements(std::u16string_view markup) {
    constexpr std::u16string_view kOpen = u"<FONT COLOR=#";
    constexpr std::u16string_view kClose = u"</FONT>";
    Elements elements;
    while (!markup.empty()) {
        if (!markup.starts_with(kOpen)) {
            return std::nullopt;
        }
        markup.remove_prefix(kOpen.size());
        const std::size_t end = markup.find(u'>');
        if (end == std::u16string_view::npos || end == 0 || end > 8) {
            return std::nullopt;
        }
        Element element{std::u16string(markup.substr(0, end)), {}};
        for (const char16_t digit : element.color) {
            if (!((digit >= u'0' && digit <= u'9') || (digit >= u'A' && digit <= u'F'))) {
                return std::nullopt;
            }
        }
        markup.remove_prefix(end + 1);
        const std::size_t units = markup.empty() ? 0 : UnitsOfCharacter(markup);
        if (units == 0 || markup.size() < units || !markup.substr(units).starts_with(kClose)) {
            return std::nullopt;
        }
        element.character = std::u16string(markup.substr(0, units));
        markup.remove_prefix(units + kClose.size());
        elements.push_back(std::move(element));
    }
    return elements;
}

}  // namespace lumivane::testing
