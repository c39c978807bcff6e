#include <lumivane/color.h>

#include <cstddef>

#include "hex.h"
#include "methods.h"
#include "random_color.h"

namespace lumivane {
namespace {

// A channel's digits are those of its 16 bits, at least two of them.
std::u16string TwoDigitText(Channel channel) {
    return detail::HexText(static_cast<std::uint16_t>(channel), 2);
}

}  // namespace

Channels SplitColor(ColorValue color) {
    return detail::Split(color);
}

std::u16string MakeColor2(Channel blue, Channel green, Channel red) {
    return TwoDigitText(blue) + TwoDigitText(green) + TwoDigitText(red);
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
