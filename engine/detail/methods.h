// The arithmetic of the two fade methods, shared by the markup and the preview.
#pragma once

#include <cstdint>

#include "color.h"
#include "rounding.h"

namespace lumivane::detail {

// "Original Fade": each channel moves from start towards end in `steps` equal parts.
class ChannelFade {
public:
    ChannelFade(ColorValue start, ColorValue end, double steps);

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
    PackedFade(ColorValue start, ColorValue end, std::int64_t steps);

    // start + k × step; lies between start and end for k from 0 to steps.
    ColorValue At(std::int64_t k) const { return static_cast<ColorValue>(start_ + k * step_); }

private:
    std::int64_t start_;
    std::int64_t step_;
};

}  // namespace lumivane::detail
