// The colour that a browser shows for the markup's colour text.
#pragma once

#include <cstdint>

namespace lumivane::detail {

// The colour for a count of digits other than four to six (ShownColor below): out of line, as
// these are rare, so that a writer's loop holds no more than the common case.
[[gnu::noinline]] constexpr std::uint32_t ShownColorOfOtherCounts(std::uint32_t value, int digits) {
    const auto digit = [value](int fromEnd) { return value >> (4 * fromEnd) & 0xFU; };
    const auto byte = [value](int fromEnd) { return value >> (4 * fromEnd) & 0xFFU; };
    switch (digits) {
        case 1:  // d00: d, 0, 0
            return digit(0) << 16U;
        case 2:  // ab0: a, b, 0
            return digit(1) << 16U | digit(0) << 8U;
        case 3:  // #RGB
            return digit(2) * 0x11U << 16U | digit(1) * 0x11U << 8U | digit(0) * 0x11U;
        // Seven and eight digits: a is no zero, so no zeros in front go, and each part keeps its
        // first two digits.
        case 7:  // abc def g00
            return byte(5) << 16U | byte(2) << 8U | digit(0) << 4U;
        case 8:  // abc def gh0
            return byte(6) << 16U | byte(3) << 8U | byte(0);
        default:
            return 0;  // no colour text has another count
    }
}

// The colour, 0xRRGGBB, that a browser shows for a colour text of `digits` hexadecimal digits of
// `value`, as a FONT element's COLOR=# holds it: 1 to 8 digits, as many as `value` needs, or six
// with zeros in front where it needs fewer, as the methods write them; so a text of seven or
// eight digits never starts with a zero. HTML reads such a legacy colour value by rules of its
// own: three digits are #RGB, each doubled; any other count is made a multiple of three with
// zeros behind and cut into red, green and blue, and each part keeps its first two digits once
// the zeros that all three parts start with are dropped. So "FFFF" (FF, FF, 00) shows as
// #FFFF00, "1000000" (100, 000, 000) as #100000. Worked out here for each count of digits, with
// no loop.
constexpr std::uint32_t ShownColor(std::uint32_t value, int digits) {
    // Four to six digits, the commonest by far: ab cd 00, ab cd e0, and the six as they stand,
    // which stay within 24 bits as `value` has no more digits than these.
    if (digits >= 4 && digits <= 6) [[likely]] {
        return value << (4 * (6 - digits));
    }
    return ShownColorOfOtherCounts(value, digits);
}

}  // namespace lumivane::detail
