// The random colour of two draws, for any source: RandomColor's arithmetic, which the engine's
// loops also use on the program's own source directly, without a call per draw.
#pragma once

#include <cstdint>

#include "rounding.h"

namespace lumivane::detail {

// (65000 × u1 + 1) × (300 × u2): the first factor in 64-bit floating point, the second in 32-bit,
// their product in 64-bit, rounded by the rounding rule. Both draws lie in [0, 1), so the product
// lies in [0, 19,500,300], where RoundHalfEvenSmall is exact and its result fits. Inline, so that
// a loop keeps the source's state in registers.
template <typename Source>
[[gnu::always_inline]] inline std::int32_t RandomColorOf(Source& random) {
    const float u1 = random.Draw();
    const float u2 = random.Draw();
    const double first = 65000.0 * static_cast<double>(u1) + 1.0;
    const float second = 300.0F * u2;
    return static_cast<std::int32_t>(RoundHalfEvenSmall(first * static_cast<double>(second)));
}

}  // namespace lumivane::detail
