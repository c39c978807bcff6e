// Reading the text to fade: a file, or standard input, whole, as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace lumivane::cli {

struct ReadFailure {
    std::string message;  // what went wrong, without the file's name
};

// The most bytes of text that the program takes: the fade counts its characters in a double,
// which is exact this far.
inline constexpr std::size_t kMostTextBytes = std::size_t{1} << 53U;

// The UTF-8 text that `fd` holds, read to its end. A leading byte order mark is no part of the
// text. Refuses input that is not UTF-8, naming the byte offset where it stops being so, a text
// longer than `mostBytes` bytes, and one too large for the memory there is.
std::variant<std::string, ReadFailure> ReadText(int fd, std::size_t mostBytes = kMostTextBytes);

}  // namespace lumivane::cli
