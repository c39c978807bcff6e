// Writing hexadecimal digits straight into a text buffer, shared by the colour texts and the
// markup writer so that both produce the same digits.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace lumivane::detail {

// How many digits `value` takes in hexadecimal, at least `minDigits` (which is 1 to 8).
constexpr int HexDigitCount(std::uint32_t value, int minDigits = 1) {
    const int needed = (static_cast<int>(std::bit_width(value)) + 3) / 4;
    return needed > minDigits ? needed : minDigits;
}

// Writes exactly `digits` upper-case hexadecimal digits of `value` at `out`, the last digit
// first, and returns the position behind them: UTF-16 units for the engine's texts, bytes for
// lumivane-fade's. The caller must ensure that `digits` is at least HexDigitCount(value) and
// that the buffer has room.
template <typename Char>
Char* WriteHex(Char* out, std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<Char>(kDigits[value & 0xFU]);
        value >>= 4;
    }
    return out + digits;
}

}  // namespace lumivane::detail
