// The colour text of each character of a fade, one after the other, for whoever writes the
// characters out: the fade's writer of every format, and the rich text.
#pragma once

#include <algorithm>
#include <array>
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
//
// Random Colors from the program's own source draws from a copy of its own, a batch of colours
// ahead: each colour is a long chain of dependent steps, which in a loop of their own overlap one
// another, where one at a time would hold up the writing of each character. The source is given
// back where the colours handed out stop, not where the batch does.
class FadeColors {
public:
    // Where the fade stands: all that changes from one colour to the next, apart from what does
    // not. A writer's loop takes a copy (Now), which it holds in registers as no store through
    // its output's pointer can change a local, and gives it back (MoveTo).
    struct Position {
        std::size_t k = 0;       // the colours handed out; Random Colors: of the batch
        std::size_t runEnd = 0;  // Original Fade: the first step past the run of runValue
        std::uint32_t runValue = 0;
        // Random Colors from the program's own source: where it stood when the batch was drawn,
        // and where it stands past the batch.
        Pcg32Random batchFrom;
        Pcg32Random draws;
    };

    FadeColors(FadeMethod method, ColorValue start, ColorValue end, std::size_t count,
               RandomSource& random)
        : method_(method),
          count_(count),
          channels_(start, end, static_cast<double>(std::max<std::size_t>(count, 1))),
          packed_(start, end, static_cast<std::int64_t>(std::max<std::size_t>(count, 1))),
          random_(random),
          program_(dynamic_cast<Pcg32Random*>(&random)) {
        if (program_ != nullptr && method == FadeMethod::Random) {
            position_.batchFrom = *program_;
            position_.draws = DrawBatch(*program_);
        }
    }
    // The program's source goes on from where the colours handed out stop, exceptions or not.
    ~FadeColors() {
        if (program_ != nullptr && method_ == FadeMethod::Random) {
            *program_ = position_.batchFrom;
            for (std::size_t k = 0; k < position_.k; ++k) {
                RandomColorOf(*program_);
            }
        }
    }
    FadeColors(const FadeColors&) = delete;
    FadeColors& operator=(const FadeColors&) = delete;

    FadeMethod Method() const { return method_; }

    MarkupColor Next() {
        switch (method_) {
            case FadeMethod::Original:
                return Next<FadeMethod::Original>(position_);
            case FadeMethod::New:
                return Next<FadeMethod::New>(position_);
            case FadeMethod::Random:
                return Next<FadeMethod::Random>(position_);
        }
        return {};
    }

    const Position& Now() const { return position_; }
    void MoveTo(const Position& position) { position_ = position; }

    // The colour at `at`, which then moves on, for a loop that knows the method, which must be
    // this fade's.
    template <FadeMethod Method>
    [[gnu::always_inline]] MarkupColor Next(Position& at) {
        if constexpr (Method == FadeMethod::Original) {
            if (at.k >= at.runEnd) {
                // Returned rather than stored through `at`, which would then have to be in memory.
                const Run run = RunFrom(at.k);
                at.runValue = run.value;
                at.runEnd = run.end;
            }
            ++at.k;
            return {at.runValue, 6};
        } else if constexpr (Method == FadeMethod::New) {
            return AsMarkup(packed_.At(static_cast<std::int64_t>(at.k++)));
        } else {
            if (program_ == nullptr) {
                return AsMarkup(RandomColorOf(random_));  // another source, one draw at a time
            }
            if (at.k == kBatch) [[unlikely]] {
                at.batchFrom = at.draws;
                at.draws = DrawBatch(at.draws);
                at.k = 0;
            }
            return AsMarkup(batch_[at.k++]);
        }
    }

private:
    // A colour value as the markup writes it.
    static MarkupColor AsMarkup(ColorValue value) {
        const auto bits = static_cast<std::uint32_t>(value);
        return {bits, HexDigitCount(bits)};
    }

    // Fills the batch with the colours that `from` draws, and returns where it then stands.
    // Not inline: called once a batch, it would only crowd the writer's loop.
    [[gnu::noinline]] Pcg32Random DrawBatch(Pcg32Random from) {
        for (ColorValue& value : batch_) {
            value = RandomColorOf(from);
        }
        return from;
    }

    struct Run {
        std::uint32_t value;
        std::size_t end;  // the first step with another colour (or the count)
    };

    // The web colour text is MakeColor2(red, green, blue), the channels in the reverse of a
    // colour value's order: with every channel in 0 to 255, the six digits of the number
    // PackColor(red, green, blue), 0xRRGGBB.
    std::uint32_t OriginalAt(std::size_t k) const {
        const Channels c = channels_.At(static_cast<double>(k));
        return static_cast<std::uint32_t>(PackColor(c.red, c.green, c.blue));
    }

    // The colour at step k, and the first step after it with another colour.
    Run RunFrom(std::size_t k) const {
        const std::uint32_t value = OriginalAt(k);
        std::size_t same = k;  // the last step known to have the run's colour
        std::size_t step = 1;
        std::size_t other = k + step;  // a step beyond the run, once found
        while (other < count_ && OriginalAt(other) == value) {
            same = other;
            step *= 2;
            other = k + step;
        }
        other = std::max(std::min(other, count_), same + 1);
        while (other - same > 1) {
            const std::size_t middle = same + (other - same) / 2;
            (OriginalAt(middle) == value ? same : other) = middle;
        }
        return {value, other};
    }

    FadeMethod method_;
    std::size_t count_;
    ChannelFade channels_;
    PackedFade packed_;
    RandomSource& random_;
    Pcg32Random* program_;
    Position position_;
    static constexpr std::size_t kBatch = 64;
    std::array<ColorValue, kBatch> batch_{};  // Random Colors from the program's own source
};

}  // namespace lumivane::detail
