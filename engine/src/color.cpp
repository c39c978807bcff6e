/*
 * Turns colour values into channels and hexadecimal text, and hands rounding and random colours on
 * to the detail helpers. The text builders all end in HexTextOf, which sizes the string before
 * writing its digits.
 */
#include <lumivane/color.h>

#include <cstddef>

#include "hex.h"
#include "methods.h"
#include "random_color.h"
#include "rounding.h"

namespace lumivane {
namespace {

std::u16string HexTextOf(std::uint32_t value, int minDigits) {
    std::u16string text(static_cast<std::size_t>(detail::HexDigitCount(value, minDigits)), u'0');
    detail::WriteHex(text.data(), value, static_cast<int>(text.size()));
    return text;
}

// A channel's digits are those of its 16 bits, at least two of them.
std::u16string TwoDigitText(Channel channel) {
    // The cast holds a negative channel to four digits: -1 gives FFFF, while 5 gives 05.
    return HexTextOf(static_cast<std::uint16_t>(channel), 2);
}

}  // namespace

std::u16string HexText(std::uint32_t value) {
    return HexTextOf(value, 1);
}

Channels SplitColor(ColorValue color) {
    return detail::Split(color);
}

std::u16string MakeColor(Channel blue, Channel green, Channel red) {
    // Blue comes first: (255, 128, 0) gives &H00FF8000.
    return u"&H00" + MakeColor2(blue, green, red);
}

std::u16string MakeColor2(Channel blue, Channel green, Channel red) {
    return TwoDigitText(blue) + TwoDigitText(green) + TwoDigitText(red);
}

std::optional<std::int16_t> RoundToInt16(double value) {
    return detail::RoundTo<std::int16_t>(value);
}

std::optional<std::int32_t> RoundToInt32(double value) {
    return detail::RoundTo<std::int32_t>(value);
}

Pcg32Random& ProgramRandom() {
    // Built on the first call; every caller then shares the one generator state.
    static Pcg32Random source;
    return source;
}

std::int32_t RandomColor(RandomSource& random) {
    return detail::RandomColorOf(random);
}

}  // namespace lumivane
