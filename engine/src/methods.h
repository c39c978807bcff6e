// The arithmetic of the two fade methods, shared by the markup and the preview.
#pragma once

#include <cstdint>

#include <lumivane/color.h>

#include "hex.h"
#include "rounding.h"

namespace lumivane::detail {

// SplitColor, inline for the fades: the two first and the two last digits of the colour's
// hexadecimal text, at least six of them.
inline Channels Split(ColorValue color) {
    const auto bits = static_cast<std::uint32_t>(color);
    const int digits = HexDigitCount(bits, 6);
    const auto byteAt = [bits](int shiftDigits) {
        return static_cast<Channel>((bits >> (4 * shiftDigits)) & 0xFFU);
    };
    return {byteAt(digits - 2), byteAt(digits - 4), byteAt(0)};
}

// "Original Fade": each channel moves from start towards end in `steps` equal parts. Inline, as
// is PackedFade, so that a loop that holds a fade keeps it in registers.
class ChannelFade {
public:
    ChannelFade(ColorValue start, ColorValue end, double steps) : start_(Split(start)) {
        const Channels to = Split(end);
        ratioBlue_ = (to.blue - start_.blue) / steps;
        ratioGreen_ = (to.green - start_.green) / steps;
        ratioRed_ = (to.red - start_.red) / steps;
    }

    // The channels at step k: the product and then the sum, each rounded by the rounding rule.
    Channels At(double k) const {
        return {Round(start_.blue + k * ratioBlue_), Round(start_.green + k * ratioGreen_),
                Round(start_.red + k * ratioRed_)};
    }

private:
    // Fade channels stay between their two end values, which lie in 0 to 255.
    static Channel Round(double value) { return RoundTo<Channel>(value).value_or(0); }

    Channels start_;
    double ratioBlue_;
    double ratioGreen_;
    double ratioRed_;
};

// "New Fade": the packed value as one integer moves from start by a whole step, the difference
// divided by `steps` and truncated towards zero.
class PackedFade {
public:
    // Worked in 64 bits: for colours the 32-bit sums never overflow and the results are the
    // same, and for any other pair of values nothing overflows either.
    PackedFade(ColorValue start, ColorValue end, std::int64_t steps)
        : start_(start), step_((std::int64_t{end} - start) / steps) {}

    // start + k × step; lies between start and end for k from 0 to steps.
    ColorValue At(std::int64_t k) const { return static_cast<ColorValue>(start_ + k * step_); }

private:
    std::int64_t start_;
    std::int64_t step_;
};

}  // namespace lumivane::detail
