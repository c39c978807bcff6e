// Writing hexadecimal digits straight into a text buffer, shared by the colour texts and the
// fade's writer so that both produce the same digits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace lumivane::detail {

// How many digits `value` takes in hexadecimal, at least `minDigits` (which is 1 to 8).
constexpr int HexDigitCount(std::uint32_t value, int minDigits = 1) {
    const int needed = (static_cast<int>(std::bit_width(value)) + 3) / 4;
    return needed > minDigits ? needed : minDigits;
}

inline constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// The two digits of each byte, in pairs: a byte's digits take one lookup.
inline constexpr std::array<char, 512> kHexPairs = [] {
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = kHexDigits[byte >> 4U];
        pairs[2 * byte + 1] = kHexDigits[byte & 0xFU];
    }
    return pairs;
}();

// How many bytes WriteHexBytes stores, whatever the count of digits: the room that must follow
// `out`.
inline constexpr std::size_t kHexBytesStored = sizeof(std::uint64_t);

// WriteHex for bytes, with no loop and no branch, whatever the count of digits: all eight digits
// are worked out in one 64-bit word, a digit to a byte, and stored at once, the ones in front
// shifted out. Stores kHexBytesStored bytes; those past the digits are left for what follows to
// overwrite.
inline char* WriteHexBytes(char* out, std::uint32_t value, int digits) {
    std::uint64_t nibbles = value;  // nibble i of the value into byte i
    nibbles = (nibbles | nibbles << 16U) & 0x0000FFFF0000FFFFULL;
    nibbles = (nibbles | nibbles << 8U) & 0x00FF00FF00FF00FFULL;
    nibbles = (nibbles | nibbles << 4U) & 0x0F0F0F0F0F0F0F0FULL;
    // The most significant digit first in memory, as a little-endian store writes byte 0 first.
    const std::uint64_t text = __builtin_bswap64(nibbles);  // GCC's and clang's, one instruction
    // 1 in each byte whose digit is a letter, A to F: 'A' lies 7 beyond '9' + 1.
    const std::uint64_t letters = (text + 0x0606060606060606ULL) >> 4U & 0x0101010101010101ULL;
    const std::uint64_t ascii = text + 0x3030303030303030ULL + letters * 7;
    const std::uint64_t shown = ascii >> (8 * (8 - digits));
    static_assert(sizeof(shown) == kHexBytesStored);
    std::memcpy(out, &shown, sizeof(shown));
    return out + digits;
}

// Writes exactly `digits` upper-case hexadecimal digits of `value` at `out`, the last two first,
// and returns the position behind them: UTF-16 units for the engine's texts, bytes for UTF-8.
// The caller must ensure that `digits` (1 to 8) is at least HexDigitCount(value) and that the
// buffer has room: for bytes, kHexBytesStored, which WriteHexBytes stores.
template <typename Char>
constexpr Char* WriteHex(Char* out, std::uint32_t value, int digits) {
    if constexpr (sizeof(Char) == 1 && std::endian::native == std::endian::little) {
        if (!std::is_constant_evaluated()) {
            return WriteHexBytes(out, value, digits);
        }
    }
    auto at = static_cast<std::size_t>(digits);
    for (; at >= 2; at -= 2, value >>= 8U) {
        const std::size_t pair = 2 * (value & 0xFFU);
        out[at - 2] = static_cast<Char>(kHexPairs[pair]);
        out[at - 1] = static_cast<Char>(kHexPairs[pair + 1]);
    }
    if (at == 1) {
        out[0] = static_cast<Char>(kHexDigits[value & 0xFU]);
    }
    return out + digits;
}

// Upper-case hexadecimal digits of `value`, no zeros in front but to make `minDigits` (1 to 8);
// 0 gives "0".
inline std::u16string HexText(std::uint32_t value, int minDigits = 1) {
    std::u16string text(static_cast<std::size_t>(HexDigitCount(value, minDigits)), u'0');
    WriteHex(text.data(), value, static_cast<int>(text.size()));
    return text;
}

}  // namespace lumivane::detail
