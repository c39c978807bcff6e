// The rounding rule: to the nearest integer, a number half way between two going to the even one.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace lumivane::detail {

// Adding and taking away 2^52 leaves no fraction bits, so the hardware's round-to-nearest-even
// does the rounding; this is exact for every |value| below 2^52, and larger doubles have no
// fraction to round. Faster than std::nearbyint, which saves and restores the FPU state.
inline double RoundHalfEven(double value) {
    constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
    if (!(std::fabs(value) < kNoFractionBits)) {
        return value;
    }
    const double shift = std::copysign(kNoFractionBits, value);
    return (value + shift) - shift;
}

// The same for a value known to lie in [0, 2^52), with no test: the random colour's product.
inline double RoundHalfEvenSmall(double value) {
    constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
    return (value + kNoFractionBits) - kNoFractionBits;
}

// RoundHalfEven as an `Int`, or nullopt when the result does not fit (or is not a number).
template <typename Int>
std::optional<Int> RoundTo(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<Int>::min() &&
          rounded <= std::numeric_limits<Int>::max())) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

}  // namespace lumivane::detail
