// What the fuzz targets of the fade share: reading the fuzz bytes front to back, and a random
// source that hands out draws taken from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <lumivane/color.h>

#include "require.h"

namespace lumivane::fuzzing {

// The fuzz bytes, read from the front; past the end every byte is zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // `count` bytes, little-endian.
    std::uint32_t Bytes(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t byte = at_ < size_ ? data_[at_++] : 0;
            value |= byte << (8 * i);
        }
        return value;
    }
    char16_t Unit() { return static_cast<char16_t>(Bytes(2)); }
    std::size_t UnitsLeft() const { return (size_ - at_) / 2; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Hands out its three draws in turn, each k / 2^24 like the program's own source, so that every
// draw lies in [0, 1) and the input can reach 0 and the largest draw directly. A copy taken
// before a call replays that call's draws.
class InputRandom final : public RandomSource {
public:
    explicit InputRandom(Input& in) {
        for (std::uint32_t& draw : draws_) {
            draw = in.Bytes(3);
        }
    }

    float Draw() override {
        constexpr float kScale = 1.0F / 16777216.0F;
        return static_cast<float>(draws_[count_++ % draws_.size()]) * kScale;
    }
    std::size_t Count() const { return count_; }

private:
    std::array<std::uint32_t, 3> draws_{};
    std::size_t count_ = 0;
};

}  // namespace lumivane::fuzzing
