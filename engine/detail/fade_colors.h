// The colour text of each character of a fade, one after the other, for whoever writes the
// characters out: the fade's writer of every format, and the rich text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "color.h"
#include "fade.h"
#include "hex.h"
#include "methods.h"

namespace lumivane::detail {

// A colour text: `value` in `digits` upper-case hexadecimal digits, which a browser shows as
// ShownColor(value, digits).
struct ColorText {
    std::uint32_t value = 0;
    int digits = 0;

    friend bool operator==(const ColorText&, const ColorText&) = default;
};

// The colour texts of the `count` characters of a fade by `method`, in text order, as
// GenerateFade writes them; Random Colors draws from `random` as each one is asked for. Next is
// inline, so that a writer's loop over a long text costs no call per character.
//
// Original Fade gives long texts long runs of one colour, and each channel only ever moves one
// way (a product and a sum rounded to nearest are monotone in k, and so is the rounding rule),
// so a colour that two steps share holds for every step between them. Its runs are found by
// galloping ahead and halving back, and within one the colour is known without working it out.
class FadeColors {
public:
    FadeColors(FadeMethod method, ColorValue start, ColorValue end, std::size_t count,
               RandomSource& random)
        : method_(method),
          count_(count),
          channels_(start, end, static_cast<double>(std::max<std::size_t>(count, 1))),
          packed_(start, end, static_cast<std::int64_t>(std::max<std::size_t>(count, 1))),
          random_(random),
          minDigits_(method == FadeMethod::Original ? 6 : 1),
          mostDigits_(MostDigits(method, start, end)) {}

    // The most digits that any of the colour texts has.
    int MostDigits() const { return mostDigits_; }

    ColorText Next() {
        std::uint32_t value = 0;
        switch (method_) {
            case FadeMethod::Original:
                if (k_ >= runEnd_) {
                    StartRun();
                }
                ++k_;
                return {runValue_, 6};
            case FadeMethod::New:
                value = static_cast<std::uint32_t>(packed_.At(static_cast<std::int64_t>(k_++)));
                break;
            case FadeMethod::Random:
                value = static_cast<std::uint32_t>(RandomColor(random_));
                break;
        }
        return {value, HexDigitCount(value, minDigits_)};
    }

private:
    static int MostDigits(FadeMethod method, ColorValue start, ColorValue end) {
        switch (method) {
            case FadeMethod::Original:
                return 6;
            case FadeMethod::New:
                // Every value lies between start and end (of one sign, or crossing zero into the
                // negative values, which take eight), so neither has fewer digits than any.
                return std::max(HexDigitCount(static_cast<std::uint32_t>(start)),
                                HexDigitCount(static_cast<std::uint32_t>(end)));
            case FadeMethod::Random:
                return HexDigitCount(static_cast<std::uint32_t>(kLargestRandomColor));
        }
        return 8;
    }

    // The web colour text is MakeColor2(red, green, blue), the channels in the reverse of a
    // colour value's order: with every channel in 0 to 255, the six digits of the number
    // PackColor(red, green, blue), 0xRRGGBB.
    std::uint32_t OriginalAt(std::size_t k) const {
        const Channels c = channels_.At(static_cast<double>(k));
        return static_cast<std::uint32_t>(PackColor(c.red, c.green, c.blue));
    }

    // The colour at k_, and the first step after it with another colour (or the end).
    void StartRun() {
        runValue_ = OriginalAt(k_);
        std::size_t same = k_;  // the last step known to have the run's colour
        std::size_t step = 1;
        std::size_t other = k_ + step;  // a step beyond the run, once found
        while (other < count_ && OriginalAt(other) == runValue_) {
            same = other;
            step *= 2;
            other = k_ + step;
        }
        other = std::max(std::min(other, count_), same + 1);
        while (other - same > 1) {
            const std::size_t middle = same + (other - same) / 2;
            (OriginalAt(middle) == runValue_ ? same : other) = middle;
        }
        runEnd_ = other;
    }

    FadeMethod method_;
    std::size_t count_;
    ChannelFade channels_;
    PackedFade packed_;
    RandomSource& random_;
    std::size_t k_ = 0;
    std::size_t runEnd_ = 0;  // Original Fade: the first step past the run of runValue_
    std::uint32_t runValue_ = 0;
    int minDigits_;
    int mostDigits_;
};

}  // namespace lumivane::detail
