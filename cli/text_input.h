// Reading the text to fade: a file, or standard input, whole, as UTF-8.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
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

// Room for a text that is read whole, taken from the system in large pages where it has them:
// a long text then costs a few page faults rather than one for every 4 KiB, which would cost more
// than the fade itself.
class TextStore {
public:
    TextStore() = default;
    // At least `bytes` of room; throws std::bad_alloc where there is not that much memory.
    explicit TextStore(std::size_t bytes);
    TextStore(TextStore&& other) noexcept;
    TextStore& operator=(TextStore&& other) noexcept;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    ~TextStore();

    char* Data() { return data_; }
    std::size_t Capacity() const { return capacity_; }
    // The text: the first `Size` bytes, once they are set.
    std::string_view Text() const { return {data_ + skip_, size_ - skip_}; }
    void SetSize(std::size_t size) { size_ = size; }
    // The first `bytes` bytes are no part of the text.
    void Skip(std::size_t bytes) { skip_ = bytes; }
    // Room for at least `bytes`, keeping what is held.
    void Grow(std::size_t bytes);

private:
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t skip_ = 0;
};

// The UTF-8 text that `fd` holds, read to its end. A leading byte order mark is no part of the
// text. Refuses input that is not UTF-8, naming the byte offset where it stops being so, a text
// longer than `mostBytes` bytes, and one too large for the memory there is.
std::variant<TextStore, ReadFailure> ReadText(int fd, std::size_t mostBytes = kMostTextBytes);

}  // namespace lumivane::cli
