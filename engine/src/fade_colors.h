// The colour text of each character of a fade, one after the other, for whoever writes the
// characters out: the fade's writer of every format, and the rich text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <lumivane/color.h>
#include <lumivane/fade.h>

#include "hex.h"
#include "methods.h"
#include "random_color.h"

namespace lumivane::detail {

// A character's colour as the markup writes it: `value` in `digits` upper-case hexadecimal
// digits, which a browser shows as ShownColor(value, digits).
struct MarkupColor {
    std::uint32_t value = 0;
    int digits = 0;

    friend bool operator==(const MarkupColor&, const MarkupColor&) = default;
};

// The colour texts of the `count` characters of a fade by `method`, in text order, as
// GenerateFade writes them; Random Colors draws from `random` as each one is asked for, and
// needs no count. Next is inline, so that a writer's loop over a long text costs no call per
// character.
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
          program_(dynamic_cast<Pcg32Random*>(&random)) {
        if (program_ != nullptr) {
            draws_ = *program_;
        }
    }
    // The program's source goes on from where the draws stopped, exceptions or not.
    ~FadeColors() {
        if (program_ != nullptr) {
            *program_ = draws_;
        }
    }
    FadeColors(const FadeColors&) = delete;
    FadeColors& operator=(const FadeColors&) = delete;

    FadeMethod Method() const { return method_; }

    MarkupColor Next() {
        switch (method_) {
            case FadeMethod::Original:
                return Next<FadeMethod::Original>();
            case FadeMethod::New:
                return Next<FadeMethod::New>();
            case FadeMethod::Random:
                return Next<FadeMethod::Random>();
        }
        return {};
    }

    // The same, for a loop that knows the method, which must be this fade's.
    template <FadeMethod Method>
    MarkupColor Next() {
        if constexpr (Method == FadeMethod::Original) {
            if (k_ >= runEnd_) {
                StartRun();
            }
            ++k_;
            return {runValue_, 6};
        } else if constexpr (Method == FadeMethod::New) {
            const auto value =
                static_cast<std::uint32_t>(packed_.At(static_cast<std::int64_t>(k_++)));
            return {value, HexDigitCount(value)};
        } else {
            // The program's own source, known for what it is, draws from a copy of its own,
            // which a loop keeps in registers, without a call.
            const auto value = static_cast<std::uint32_t>(
                program_ != nullptr ? RandomColorOf(draws_) : RandomColorOf(random_));
            return {value, HexDigitCount(value)};
        }
    }

private:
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
    Pcg32Random* program_;
    Pcg32Random draws_;
    std::size_t k_ = 0;
    std::size_t runEnd_ = 0;  // Original Fade: the first step past the run of runValue_
    std::uint32_t runValue_ = 0;
};

}  // namespace lumivane::detail
