// Reading the text to fade: a file, or standard input, whole, as UTF-8.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

namespace lumivane::cli {

struct ReadFailure {
    std::string message;  // what went wrong, without the file's name
};

// The most bytes of text that the program takes: the fade counts its characters in a double,
// which is exact up to 2^53. Where a size_t is narrower, half of what it holds: more than a
// process there has room for, with room left for arithmetic on it.
inline constexpr std::size_t kMostTextBytes = static_cast<std::size_t>(
    std::min<std::uint64_t>(std::uint64_t{1} << 53U, std::numeric_limits<std::size_t>::max() / 2));

// The UTF-8 text that `fd` holds, read to its end. A leading byte order mark is no part of the
// text. Refuses input that is not UTF-8, naming the byte offset where it stops being so, a text
// longer than `mostBytes` bytes, and one too large for the memory there is.
std::variant<std::string, ReadFailure> ReadText(int fd, std::size_t mostBytes = kMostTextBytes);

}  // namespace lumivane::cli
