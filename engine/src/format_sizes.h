// How long the parts of a format's element can be, for the writer's room and the markup's bound.
#pragma once

#include <cstddef>

#include <lumivane/fade_format.h>

namespace lumivane::detail {

// The longest colour of each syntax.
constexpr std::size_t MostColorUnits(ColorSyntax syntax) {
    switch (syntax) {
        case ColorSyntax::MarkupDigits:
            return 8;
        case ColorSyntax::Hex:
            return 6;
        case ColorSyntax::Decimal:
            return 11;  // 255;255;255
    }
    return 0;
}

// The longest part that stands before a character of `format`: its opening with the colour.
constexpr std::size_t MostOpeningUnits(const FadeFormat& format) {
    return format.opening.size() + MostColorUnits(format.color) + format.afterColor.size();
}

}  // namespace lumivane::detail
