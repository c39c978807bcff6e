// The fade engine: turns a text into markup in which every character has a colour of its own,
// and previews a method as eight colours. It works on plain values and keeps nothing between
// calls but the program's random source.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <lumivane/color.h>

namespace lumivane {

enum class FadeMethod { Original, New, Random };

// The colours a fade starts from and ends at until the user chooses others: blue and yellow.
inline constexpr ColorValue kDefaultStartColor = 0x00FF0000;
inline constexpr ColorValue kDefaultEndColor = 0x0000FFFF;

// The methods in the order the user is offered them.
inline constexpr std::array<FadeMethod, 3> kFadeMethods = {FadeMethod::Original, FadeMethod::New,
                                                           FadeMethod::Random};

// "Original Fade", "New Fade" or "Random Colors".
[[nodiscard]] std::u16string_view MethodName(FadeMethod method);

// The method whose name equals `text` exactly, case included; nullopt for any other text.
[[nodiscard]] std::optional<FadeMethod> FindMethod(std::u16string_view text);

// The markup of `text` by the method that `method`, the list's text, names: one
// "<FONT COLOR=#…>c</FONT>" element per character, in order, with nothing escaped. A surrogate
// pair counts as one character and stays in one element. Returns nullopt (no change) for an
// empty text, and for a text that names no method.
[[nodiscard]] std::optional<std::u16string> GenerateFade(std::u16string_view text,
                                                         std::u16string_view method,
                                                         ColorValue start, ColorValue end,
                                                         RandomSource& random = ProgramRandom());

// The most units the markup of a text of `units` units can take, whatever the method and the
// colours: a character of one unit makes an element of at most 30, one of two units at most 31.
[[nodiscard]] constexpr std::size_t MostMarkupUnits(std::size_t units) {
    return units * 30;
}

// Receives markup in pieces, in order, as it is written; a piece lives only during the call.
using MarkupSink = std::function<void(std::u16string_view piece)>;

// The same markup by `method`, handed to `sink` as it is written, so that the caller keeps it
// where it wants it and no copy of the whole is made on the way. Each piece ends at the end of
// an element. Returns false, without calling `sink`, for an empty text.
bool GenerateFadeInto(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                      const MarkupSink& sink, RandomSource& random);

// The eight preview colours of the method that `method`, the list's text, names, the first for
// the leftmost sample swatch; nullopt for a text that names no method.
[[nodiscard]] std::optional<std::array<ColorValue, 8>> SampleFade(
    std::u16string_view method, ColorValue start, ColorValue end,
    RandomSource& random = ProgramRandom());

}  // namespace lumivane
