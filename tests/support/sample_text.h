// The text that tests and benchmarks fade when its words do not matter.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace lumivane::testing {

// Ordinary prose on one line, `length` units long, so that the text looks like what users fade.
inline std::u16string SampleProse(std::size_t length) {
    constexpr std::u16string_view kProse = u"The quick brown fox jumps over the lazy dog. ";
    std::u16string text;
    text.reserve(length);
    while (text.size() < length) {
        text += kProse.substr(0, std::min(kProse.size(), length - text.size()));
    }
    return text;
}

}  // namespace lumivane::testing
