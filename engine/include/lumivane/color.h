// Colour values, their web colour text and the random colour.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace lumivane {

// A colour as the window's controls hold it, packed 0x00BBGGRR.
using ColorValue = std::int32_t;

// One colour channel, 0 to 255 for every colour the program makes.
using Channel = std::int16_t;

struct Channels {
    Channel blue = 0;
    Channel green = 0;
    Channel red = 0;

    friend bool operator==(const Channels&, const Channels&) = default;
};

// The colour value of three channels, each 0 to 255: the host colour literal "&H00BBGGRR" read
// as a hexadecimal number.
[[nodiscard]] constexpr ColorValue PackColor(int blue, int green, int red) {
    return blue << 16 | green << 8 | red;
}

// Blue, green and red of a colour: for 0 to 0x00FFFFFF exactly its three bytes. A wider value
// is read as its hexadecimal text: blue from the first two digits, green from the third and
// fourth, red from the last two (a negative value counts as its 32-bit two's complement).
[[nodiscard]] Channels SplitColor(ColorValue color);

// The two-digit texts of the three arguments in argument order: MakeColor2(10, 11, 12) is
// "0A0B0C". A channel outside 0 to 255 is not cut, so the text then grows past six digits.
[[nodiscard]] std::u16string MakeColor2(Channel blue, Channel green, Channel red);

// A stream of draws uniform in [0, 1), each strictly below 1.
class RandomSource {
public:
    RandomSource() = default;
    RandomSource(const RandomSource&) = default;
    RandomSource& operator=(const RandomSource&) = default;
    virtual ~RandomSource() = default;
    virtual float Draw() = 0;
};

// PCG32 (O'Neill's permuted congruential generator) from its usual fixed starting state: small,
// fast and of good statistical quality. Each draw keeps the top 24 bits of a 32-bit output,
// which a float holds exactly, so the largest draw is 1 - 2^-24. A copy goes on from where the
// original stood: what is drawn from it is drawn again.
// Defined here, so that the engine's loops over long texts draw from it without a call.
class Pcg32Random final : public RandomSource {
public:
    float Draw() override {
        constexpr float kScale = 1.0F / 16777216.0F;  // 2^-24: the product is exact
        return static_cast<float>(Next() >> 8U) * kScale;
    }

private:
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<int>(old >> 59U);
        return std::rotr(xorShifted, rotation);
    }

    static constexpr std::uint64_t kIncrement = 0xDA3E39CB94B95BDBULL;
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

// The program's one random source. It starts in a fixed state and is never seeded, so every run
// of the program replays the same sequence.
Pcg32Random& ProgramRandom();

// (65000 × u1 + 1) × (300 × u2) from two draws, rounded. The largest draw below 1 that a float
// holds is 1 - 2^-24, so the colour lies between 0 and kLargestRandomColor, above 0x00FFFFFF
// now and then.
std::int32_t RandomColor(RandomSource& random = ProgramRandom());
inline constexpr std::int32_t kLargestRandomColor = 0x1298D09;  // 19,500,297

}  // namespace lumivane
