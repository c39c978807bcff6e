#include "color.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "hex.h"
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
    return HexTextOf(static_cast<std::uint16_t>(channel), 2);
}

}  // namespace

std::u16string HexText(std::uint32_t value) {
    return HexTextOf(value, 1);
}

Channels SplitColor(ColorValue color) {
    const auto bits = static_cast<std::uint32_t>(color);
    const int digits = detail::HexDigitCount(bits, 6);
    const auto byteAt = [bits](int shiftDigits) {
        return static_cast<Channel>((bits >> (4 * shiftDigits)) & 0xFFU);
    };
    return {byteAt(digits - 2), byteAt(digits - 4), byteAt(0)};
}

std::u16string MakeColor(Channel blue, Channel green, Channel red) {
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

float Pcg32Random::Draw() {
    constexpr float kScale = 1.0F / 16777216.0F;
    return static_cast<float>(Next() >> 8U) * kScale;
}

std::uint32_t Pcg32Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<int>(old >> 59U);
    return std::rotr(xorShifted, rotation);
}

Pcg32Random& ProgramRandom() {
    static Pcg32Random source;
    return source;
}

std::uint32_t ShownColor(std::uint32_t value, int digits) {
    if (digits == 6) {
        return value & 0xFFFFFFU;  // two digits each: the commonest case, as below
    }
    // The digits, most significant first, and zeros behind them up to a multiple of three.
    std::array<std::uint32_t, 9> digit{};
    for (int i = 0; i < digits; ++i) {
        digit[static_cast<std::size_t>(i)] = (value >> (4 * (digits - 1 - i))) & 0xFU;
    }
    if (digits == 3) {
        return digit[0] * 0x110000U + digit[1] * 0x1100U + digit[2] * 0x11U;
    }
    const int length = (digits + 2) / 3;
    const auto at = [&digit, length](int part, int index) {
        const int position = part * length + index;
        return digit[static_cast<std::size_t>(position)];
    };
    int dropped = 0;
    while (length - dropped > 2 && at(0, dropped) == 0 && at(1, dropped) == 0 &&
           at(2, dropped) == 0) {
        ++dropped;
    }
    const int kept = std::min(length - dropped, 2);
    const auto channel = [&](int part) {
        std::uint32_t number = 0;
        for (int i = dropped; i < dropped + kept; ++i) {
            number = number * 16 + at(part, i);
        }
        return number;
    };
    return channel(0) << 16U | channel(1) << 8U | channel(2);
}

std::int32_t RandomColor(RandomSource& random) {
    const float u1 = random.Draw();
    const float u2 = random.Draw();
    const double first = 65000.0 * static_cast<double>(u1) + 1.0;
    const float second = 300.0F * u2;
    // Both draws lie in [0, 1), so the product stays far inside 32 bits.
    return RoundToInt32(first * static_cast<double>(second)).value_or(0);
}

}  // namespace lumivane
