/*
 * Turns a fade method's name and two colours into eight sample colours. The name is looked up
 * first, and an unknown one returns nullopt before anything is drawn from the random source.
 * Otherwise the method picks the arithmetic, and one shared loop asks it for steps 1 to 8.
 */
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include <lumivane/fade.h>

#include "methods.h"

namespace lumivane {
namespace {

using Swatches = std::array<ColorValue, 8>;
constexpr int kSteps = static_cast<int>(Swatches{}.size());

// Swatch k (1 to 8) gets step k of the fade, so the last one lands on the end colour and the
// start colour itself is on none.
template <typename ValueAt>
Swatches EachSwatch(ValueAt valueAt) {
    Swatches swatches{};
    // Ascending order matters for random colours: each swatch takes the source's next two draws.
    for (int k = 1; k <= kSteps; ++k) {
        swatches[static_cast<std::size_t>(k - 1)] = valueAt(k);
    }
    return swatches;
}

Swatches Sample(FadeMethod method, ColorValue start, ColorValue end, RandomSource& random) {
    switch (method) {
        case FadeMethod::Original: {
            const detail::ChannelFade fade(start, end, kSteps);
            return EachSwatch([&fade](int k) {
                const Channels c = fade.At(k);
                return PackColor(c.blue, c.green, c.red);
            });
        }
        case FadeMethod::New: {
            // The step is truncated: from 0 to 15 it is 15 / 8 = 1, so the last swatch is 8.
            const detail::PackedFade fade(start, end, kSteps);
            return EachSwatch([&fade](int k) { return fade.At(k); });
        }
        case FadeMethod::Random:
            return EachSwatch([&random](int) { return RandomColor(random); });
    }
    // Reached only by a value outside the enumerators: eight zeros.
    return {};
}

}  // namespace

std::optional<Swatches> SampleFade(std::u16string_view method, ColorValue start, ColorValue end,
                                   RandomSource& random) {
    const std::optional<FadeMethod> found = FindMethod(method);
    if (!found) {
        return std::nullopt;
    }
    return Sample(*found, start, end, random);
}

}  // namespace lumivane
