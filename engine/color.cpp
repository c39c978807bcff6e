/*
 * Turns colour values into channels and hexadecimal text, and supplies the random numbers behind
 * random colours. A packed value is split by its hexadecimal digits, while the text builders join
 * channels in the order given. Random colours take two draws from a source, scale them and round
 * the product to 32 bits.
 */
#include "color.h"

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
    // Blue and green are counted from the leading digit, red from the last: 0x1234567 has seven
    // digits and gives 0x12, 0x34 and 0x67, leaving out the 5.
    const int digits = detail::HexDigitCount(bits, 6);
    const auto byteAt = [bits](int shiftDigits) {
        return static_cast<Channel>((bits >> (4 * shiftDigits)) & 0xFFU);
    };
    return {byteAt(digits - 2), byteAt(digits - 4), byteAt(0)};
}

std::u16string MakeColor(Channel blue, Channel green, Channel red) {
    return u"&H00" + MakeColor2(blue, green, red);
}

// Six digits only while each channel is 0 to 255; 256 adds three digits, 100.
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
    // The upper 24 bits fit a float exactly, so the largest result is 1 - 2^-24, never 1.
    return static_cast<float>(Next() >> 8U) * kScale;
}

std::uint32_t Pcg32Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    // The output comes from the state before the step; its top five bits choose the rotation, 0 to
    // 31.
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<int>(old >> 59U);
    return std::rotr(xorShifted, rotation);
}

// Every caller advances the same sequence.
Pcg32Random& ProgramRandom() {
    static Pcg32Random source;
    return source;
}

std::int32_t RandomColor(RandomSource& random) {
    // Separate statements fix the order of the draws, which a seeded sequence depends on.
    const float u1 = random.Draw();
    const float u2 = random.Draw();
    const double first = 65000.0 * static_cast<double>(u1) + 1.0;
    const float second = 300.0F * u2;
    // Both draws lie in [0, 1), so the product stays far inside 32 bits.
    return RoundToInt32(first * static_cast<double>(second)).value_or(0);
}

}  // namespace lumivane
