// The one buffer that every writer of the fade writes into: a fixed stretch of units that is
// handed on in large pieces to wherever the text goes (a string, a caller's sink, a file).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace lumivane {

namespace detail {

// Whether the build runs under AddressSanitizer: GCC says so by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// Whether Room checks what it is asked for: in the builds with assertions and under
// AddressSanitizer (whose builds are optimised, with NDEBUG), never in the release.
#ifdef NDEBUG
inline constexpr bool kChecksRoom = kUnderAddressSanitizer;
#else
inline constexpr bool kChecksRoom = true;
#endif

}  // namespace detail

template <typename Char>
class OutputBuffer {
public:
    // The most that one call of Room may ask for; every buffer holds at least this much.
    static constexpr std::size_t kMostRoom = 4096;

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // The free room, at least `units` of it (no more than kMostRoom), for the caller to write
    // into directly and then Commit with the end of what it wrote. What is held is handed on
    // first when less is left.
    std::span<Char> Room(std::size_t units) {
        if constexpr (detail::kChecksRoom) {
            if (units > kMostRoom) {
                std::fputs("OutputBuffer::Room: more asked for than kMostRoom\n", stderr);
                std::abort();
            }
        }
        if (static_cast<std::size_t>(end_ - used_) < units) {
            Flush();
        }
        return {used_, end_};
    }
    void Commit(Char* end) { used_ = end; }

    // Any number of units, handed on as the buffer fills.
    void Write(std::basic_string_view<Char> units) {
        while (!units.empty()) {
            if (used_ == end_) {
                Flush();
            }
            const std::size_t part = std::min(units.size(), static_cast<std::size_t>(end_ - used_));
            std::memcpy(used_, units.data(), part * sizeof(Char));
            used_ += part;
            units.remove_prefix(part);
        }
    }

    // Hands on what is held.
    void Flush() {
        if (used_ != begin_) {
            Drain({begin_, static_cast<std::size_t>(used_ - begin_)});
            used_ = begin_;
        }
    }

protected:
    // `storage` is the buffer's, at least kMostRoom units, and must outlive it.
    explicit OutputBuffer(std::span<Char> storage)
        : begin_(storage.data()), used_(begin_), end_(begin_ + storage.size()) {}
    ~OutputBuffer() = default;

    // Takes the units held so far, in order: when the buffer is full, and at Flush.
    virtual void Drain(std::basic_string_view<Char> units) = 0;

private:
    Char* begin_;
    Char* used_;
    Char* end_;
};

namespace detail {

// Storage that is constructed before the OutputBuffer that uses it, as a base class before it.
template <typename Char, std::size_t Units>
struct BufferStorage {
    std::array<Char, Units> storage{};
};

}  // namespace detail

// An OutputBuffer of `Units` units of its own; a subclass says where they go in Drain.
template <typename Char, std::size_t Units>
class FixedOutputBuffer : private detail::BufferStorage<Char, Units>, public OutputBuffer<Char> {
    static_assert(Units >= OutputBuffer<Char>::kMostRoom);

protected:
    FixedOutputBuffer() : OutputBuffer<Char>(this->storage) {}
    ~FixedOutputBuffer() = default;
};

}  // namespace lumivane
