// How long the parts of a format's element can be, for the writer's room and the markup's bound.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include <lumivane/fade_format.h>

#include "hex.h"

namespace lumivane::detail {

// What the writing of a colour puts down: at most `mostUnits` units of colour, and stores up to
// `stored` units from the colour's start (the digits of hexadecimal, all eight bytes at once; in
// decimal, each channel's three digits and the ';' after them, which the next overwrites).
struct ColorSyntaxSizes {
    ColorSyntax syntax;
    std::size_t mostUnits;
    std::size_t stored;
};

// One row for each value of ColorSyntax, in its order; the room of every writer is worked out
// from these rows, so that a syntax that has its row has its room.
inline constexpr std::array kColorSyntaxSizes{
    ColorSyntaxSizes{ColorSyntax::MarkupDigits, 8, kHexBytesStored},
    ColorSyntaxSizes{ColorSyntax::Hex, 6, kHexBytesStored},
    ColorSyntaxSizes{ColorSyntax::Decimal, 11, 3 * 4},  // 255;255;255
};

// Whether `syntax` is a value of ColorSyntax: the switch names each one, and a value that it
// leaves out is a warning of the compiler (-Wswitch), an error in the strict builds.
constexpr bool IsColorSyntax(ColorSyntax syntax) {
    switch (syntax) {
        case ColorSyntax::MarkupDigits:
        case ColorSyntax::Hex:
        case ColorSyntax::Decimal:
            return true;
    }
    return false;
}

// Every value of ColorSyntax has its row at its own place, and no value follows the last row.
constexpr bool EveryColorSyntaxHasItsRow() {
    for (std::size_t i = 0; i < kColorSyntaxSizes.size(); ++i) {
        if (!IsColorSyntax(static_cast<ColorSyntax>(i)) ||
            kColorSyntaxSizes[i].syntax != static_cast<ColorSyntax>(i)) {
            return false;
        }
    }
    return !IsColorSyntax(static_cast<ColorSyntax>(kColorSyntaxSizes.size()));
}
static_assert(EveryColorSyntaxHasItsRow(), "each colour syntax needs its row in kColorSyntaxSizes");

constexpr const ColorSyntaxSizes& SizesOf(ColorSyntax syntax) {
    return kColorSyntaxSizes[static_cast<std::size_t>(syntax)];
}

// The longest colour of any syntax, and the most that the writing of one stores.
inline constexpr std::size_t kMostColorUnits =
    std::ranges::max(kColorSyntaxSizes, {}, &ColorSyntaxSizes::mostUnits).mostUnits;
inline constexpr std::size_t kMostColorStored =
    std::ranges::max(kColorSyntaxSizes, {}, &ColorSyntaxSizes::stored).stored;

// The longest part that stands before a character of `format`: its opening with the colour.
constexpr std::size_t MostOpeningUnits(const FadeFormat& format) {
    return format.opening.size() + SizesOf(format.color).mostUnits + format.afterColor.size();
}

}  // namespace lumivane::detail
