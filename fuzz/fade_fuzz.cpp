// libFuzzer target for GenerateFade, in both its forms, and SampleFade. The input is read front
// to back:
//
//   pick, 1 byte      pick % 3 is the name (Original Fade, New Fade, Random Colors) and
//                     pick / 3 % 8 how the method text is made of it: 0 to 4 the name exactly,
//                     5 and 6 the name just missed, 7 any units at all
//   if just missed    how, 1 byte, and a unit, 2 bytes: how % 4 swaps a unit's case bit,
//                     appends the unit, puts it in front, or drops a unit; how / 4 is the place
//   if any units      a length, 1 byte, then length % 32 units
//   start, end        4 bytes each: colour values with any bits
//   draws, 3 × 3      three 24-bit draws that the random source hands out in turn
//   text              the rest, as UTF-16 units
//
// Numbers and units are little-endian, and missing bytes read as zero. A check that fails prints
// what broke and traps, which libFuzzer reports as a crash along with the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lumivane/color.h>
#include <lumivane/fade.h>

#include "fuzz_input.h"
#include "hex.h"
#include "markup_reader.h"

namespace lumivane {
namespace {

// Written out here rather than taken from MethodName, so that a wrong name in the engine shows.
constexpr std::array<std::u16string_view, 3> kNames = {u"Original Fade", u"New Fade",
                                                       u"Random Colors"};
constexpr std::size_t kOriginal = 0;
constexpr std::size_t kNew = 1;

using fuzzing::Input;
using fuzzing::InputRandom;
using fuzzing::Require;

// Exactly as long as its units, so that reading one past the end is an ASan report.
std::vector<char16_t> MethodText(Input& in, std::uint8_t pick) {
    const std::u16string_view name = kNames[pick % 3];
    std::vector<char16_t> text(name.begin(), name.end());
    const int how = pick / 3 % 8;
    if (how == 5 || how == 6) {
        const auto miss = static_cast<std::uint8_t>(in.Bytes(1));
        const char16_t unit = in.Unit();
        const auto at = text.begin() + miss / 4 % text.size();
        switch (miss % 4) {
            case 0:
                *at ^= 0x20;  // a letter's case; a space becomes NUL
                break;
            case 1:
                text.push_back(unit);
                break;
            case 2:
                text.insert(text.begin(), unit);
                break;
            default:
                text.erase(at);
                break;
        }
    } else if (how == 7) {
        text.assign(in.Bytes(1) % 32, u'\0');
        for (char16_t& unit : text) {
            unit = in.Unit();
        }
    }
    return {text.begin(), text.end()};  // a fresh copy holds no spare room
}

std::optional<std::size_t> NamedMethod(std::u16string_view method) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (method == kNames[i]) {
            return i;
        }
    }
    return std::nullopt;
}

template <typename T>
bool Between(T value, T a, T b) {
    return a <= b ? a <= value && value <= b : b <= value && value <= a;
}

bool ChannelsBetween(const Channels& c, const Channels& a, const Channels& b) {
    return Between(c.blue, a.blue, b.blue) && Between(c.green, a.green, b.green) &&
           Between(c.red, a.red, b.red);
}

// The next draws of `replay` as the colour RandomColor makes of them, checked against its range.
std::int32_t ReplayedRandomColor(InputRandom& replay) {
    const std::int32_t color = RandomColor(replay);
    Require(color >= 0 && color <= kLargestRandomColor, "random colour out of its range");
    return color;
}

void CheckMarkup(std::u16string_view markup, std::u16string_view text, std::size_t method,
                 ColorValue start, ColorValue end, InputRandom replay, const InputRandom& used) {
    const auto elements = testing::ReadElements(markup);
    Require(elements.has_value(), "markup is not a run of well-formed elements");
    Require(markup.size() <= MostMarkupUnits(text.size()), "markup longer than its most");

    // Each element holds the text's next character whole, so together they give the text back.
    std::size_t at = 0;
    for (const testing::Element& element : *elements) {
        Require(at < text.size(), "more elements than characters");
        const std::size_t units = testing::UnitsOfCharacter(text.substr(at));
        Require(element.character == text.substr(at, units), "element holds the wrong character");
        at += units;
    }
    Require(at == text.size(), "markup stops before the end of the text");

    const Channels from = SplitColor(start);
    const Channels to = SplitColor(end);
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const std::u16string& color = (*elements)[i].color;
        const std::uint32_t value = testing::ValueOf(color);
        switch (method) {
            case kOriginal: {
                // MakeColor2(red, green, blue), each channel between its two end values.
                Require(color.size() == 6, "Original Fade colour text is not six digits");
                const Channels c{static_cast<Channel>(value & 0xFFU),
                                 static_cast<Channel>(value >> 8U & 0xFFU),
                                 static_cast<Channel>(value >> 16U)};
                Require(ChannelsBetween(c, from, to), "Original Fade channel outside its ends");
                Require(i != 0 || c == from, "Original Fade does not start on the start colour");
                break;
            }
            case kNew: {
                const auto packed = static_cast<ColorValue>(value);
                Require(color == detail::HexText(value), "New Fade colour text is not its hex text");
                Require(Between(packed, start, end), "New Fade value outside start and end");
                Require(i != 0 || packed == start, "New Fade does not start on the start value");
                break;
            }
            default:
                Require(color == detail::HexText(static_cast<std::uint32_t>(ReplayedRandomColor(replay))),
                        "Random Colors colour is not the next two draws' colour");
                break;
        }
    }
    Require(replay.Count() == used.Count(), "GenerateFade's draws do not match its colours");
}

void CheckSwatches(const std::array<ColorValue, 8>& swatches, std::size_t method, ColorValue start,
                   ColorValue end, InputRandom replay, const InputRandom& used) {
    const Channels from = SplitColor(start);
    const Channels to = SplitColor(end);
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const ColorValue swatch = swatches[i];
        switch (method) {
            case kOriginal: {
                // MakeColor(blue, green, red) read as a number; the eighth lands on the end.
                Require(swatch >= 0 && swatch <= 0x00FFFFFF, "Original Fade swatch past 24 bits");
                const Channels c{static_cast<Channel>(swatch >> 16),
                                 static_cast<Channel>(swatch >> 8 & 0xFF),
                                 static_cast<Channel>(swatch & 0xFF)};
                Require(ChannelsBetween(c, from, to), "Original Fade swatch outside its ends");
                Require(i != swatches.size() - 1 || c == to, "last swatch is not the end colour");
                break;
            }
            case kNew:
                Require(Between(swatch, start, end), "New Fade swatch outside start and end");
                break;
            default:
                Require(swatch == ReplayedRandomColor(replay),
                        "Random Colors swatch is not the next two draws' colour");
                break;
        }
    }
    Require(replay.Count() == used.Count(), "SampleFade's draws do not match its swatches");
}

}  // namespace
}  // namespace lumivane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivane;
    Input in(data, size);
    const auto pick = static_cast<std::uint8_t>(in.Bytes(1));
    const std::vector<char16_t> methodUnits = MethodText(in, pick);
    const auto start = static_cast<ColorValue>(in.Bytes(4));
    const auto end = static_cast<ColorValue>(in.Bytes(4));
    const InputRandom random(in);
    std::vector<char16_t> textUnits(in.UnitsLeft());
    for (char16_t& unit : textUnits) {
        unit = in.Unit();
    }
    const std::u16string_view method(methodUnits.data(), methodUnits.size());
    const std::u16string_view text(textUnits.data(), textUnits.size());
    const std::optional<std::size_t> named = NamedMethod(method);

    InputRandom forMarkup = random;
    const auto markup = GenerateFade(text, method, start, end, forMarkup);
    Require(markup.has_value() == (named && !text.empty()),
            "GenerateFade's change or no change does not match its text and method");
    if (markup) {
        CheckMarkup(*markup, text, *named, start, end, random, forMarkup);
    } else {
        Require(forMarkup.Count() == 0, "GenerateFade drew without making a change");
    }

    // The form that hands the markup over in pieces, by the method the text names, hands over
    // the same markup, or nothing.
    if (const auto found = FindMethod(method)) {
        InputRandom forPieces = random;
        std::u16string pieces;
        const bool handed = GenerateFadeInto(
            text, *found, start, end, [&pieces](std::u16string_view piece) { pieces += piece; },
            forPieces);
        Require(handed == markup.has_value() && pieces == markup.value_or(std::u16string()),
                "GenerateFade's pieces differ from its markup");
    }

    InputRandom forSwatches = random;
    const auto swatches = SampleFade(method, start, end, forSwatches);
    Require(swatches.has_value() == named.has_value(),
            "SampleFade's swatches or none do not match its method");
    if (swatches) {
        CheckSwatches(*swatches, *named, start, end, random, forSwatches);
    } else {
        Require(forSwatches.Count() == 0, "SampleFade drew without a method");
    }
    return 0;
}
