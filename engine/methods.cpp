#include "methods.h"

namespace lumivane::detail {

ChannelFade::ChannelFade(ColorValue start, ColorValue end, double steps)
    : start_(SplitColor(start)) {
    const Channels to = SplitColor(end);
    ratioBlue_ = (to.blue - start_.blue) / steps;
    ratioGreen_ = (to.green - start_.green) / steps;
    ratioRed_ = (to.red - start_.red) / steps;
}

// Worked in 64 bits: for colours the 32-bit sums never overflow and the results are the same,
// and for any other pair of values nothing overflows either.
PackedFade::PackedFade(ColorValue start, ColorValue end, std::int64_t steps)
    : start_(start), step_((std::int64_t{end} - start) / steps) {}

}  // namespace lumivane::detail
