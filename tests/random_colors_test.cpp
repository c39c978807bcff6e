// Random Colors from the program's own random source, as every user gets it, held against colours
// worked out here by rule from the same draws: the generator written out from its definition,
// the random colour's arithmetic and rounding, and the colour each format shows. The writer draws
// its colours ahead in batches, so the texts cross those boundaries, in every format and in both
// encodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumivane/color.h>
#include <lumivane/fade.h>
#include <lumivane/fade_format.h>
#include <lumivane/output_buffer.h>

#include "choices.h"
#include "format_reader.h"
#include "legacy_color.h"
#include "string_out.h"
#include "unicode.h"

namespace lumivane::cli {
namespace {

using testing::LegacyColor;
using testing::ReadFormat;
using testing::StringOut;
using testing::Utf16Of;
using testing::Utf8Of;

// PCG32 (XSH RR, 64-bit state) as O'Neill defines it, from the same fixed starting state and
// stream as the program's source; a draw is the top 24 bits of an output over 2^24.
class ReferencePcg32 {
public:
    double Draw() { return std::ldexp(static_cast<double>(Next() >> 8U), -24); }

private:
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 0xDA3E39CB94B95BDBULL;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<unsigned>(old >> 59U);
        return (shifted >> rotation) | (shifted << ((32U - rotation) & 31U));
    }

    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

// Nearest integer, a half going to the even one, step by step.
std::int64_t RoundedHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for the products here, below 2^25
    const auto whole = static_cast<std::int64_t>(below);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) {
        return whole + 1;
    }
    return whole;
}

// (65000 × u1 + 1) × (300 × u2): the first factor in 64-bit floating point, the second in
// 32-bit, the product in 64-bit, then rounded.
std::int64_t RandomColorOf(double u1, double u2) {
    const double first = 65000.0 * u1 + 1.0;
    const float second = 300.0F * static_cast<float>(u2);
    return RoundedHalfToEven(first * static_cast<double>(second));
}

// The upper-case hexadecimal digits of `value`, no zeros in front.
std::string HexOf(std::int64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

// The colour texts of the next `count` characters of Random Colors from `reference`.
std::vector<std::string> ColorTexts(ReferencePcg32& reference, std::size_t count) {
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < count; ++k) {
        const double u1 = reference.Draw();
        const double u2 = reference.Draw();
        texts.push_back(HexOf(RandomColorOf(u1, u2)));
    }
    return texts;
}

// A source and its reference, both `draws` draws on from the fixed start.
struct Sources {
    Pcg32Random program;
    ReferencePcg32 reference;
};

Sources After(std::size_t draws) {
    Sources sources;
    for (std::size_t k = 0; k < draws; ++k) {
        sources.program.Draw();
        sources.reference.Draw();
    }
    return sources;
}

// Whether `program` and `reference` stand at the same place: their next draws agree.
::testing::AssertionResult SamePlace(Pcg32Random program, ReferencePcg32 reference) {
    for (int k = 0; k < 8; ++k) {
        if (static_cast<double>(program.Draw()) != reference.Draw()) {
            return ::testing::AssertionFailure() << "differs at draw " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

// Whether `written` is `expected`; where it is not, the first unit that differs and what stands
// around it, rather than two long texts whole.
template <typename Char>
::testing::AssertionResult Same(std::basic_string_view<Char> written,
                                std::basic_string_view<Char> expected) {
    if (written == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto differs = static_cast<std::size_t>(
        std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
        written.begin());
    const std::size_t from = differs < 20 ? 0 : differs - 20;
    const auto excerpt = [from](std::basic_string_view<Char> text) {
        std::string ascii;
        for (const Char c : text.substr(std::min(from, text.size()), 60)) {
            ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        return ascii;
    };
    return ::testing::AssertionFailure()
           << "differs at unit " << differs << " of " << expected.size() << ": \""
           << excerpt(written) << "\" where \"" << excerpt(expected) << "\" is expected";
}

// `count` characters of every width, markup characters, line breaks (CR LF among them) and
// surrogate pairs, in a pattern that does not repeat with the batch.
std::u32string Text(std::size_t count) {
    constexpr std::u32string_view kCharacters =
        U"a\u00E9<\U0001F600\r\n&\u6771 \u2028z\U0010FFFD>\n\u0100\U0001F308\r";
    std::u32string text;
    for (std::size_t k = 0; text.size() < count; ++k) {
        text += kCharacters[(k * 7 + k / kCharacters.size()) % kCharacters.size()];
    }
    return text;
}

constexpr std::array<std::size_t, 12> kLengths = {1,   2,   63,  64,  65,   127,
                                                  128, 129, 191, 192, 1000, 5000};
// Where the source stands before the fade: its start, an odd count of draws away, so that a
// colour's two draws straddle the colours before, and further on.
constexpr std::array<std::size_t, 3> kDrawsBefore = {0, 1, 130};

// The reference itself: its draws are the program's source's, and its colours are the rule's
// own examples.
TEST(RandomColorsReference, DrawsAsTheProgramsSourceAndColoursByTheRule) {
    EXPECT_TRUE(SamePlace(Pcg32Random(), ReferencePcg32()));
    Sources far = After(100'000);
    EXPECT_TRUE(SamePlace(far.program, far.reference));
    EXPECT_EQ(RandomColorOf(0.5, 0.5), 4'875'150);
    EXPECT_EQ(HexOf(RandomColorOf(0.5, 0.5)), "4A638E");
    EXPECT_EQ(RandomColorOf(0.0, 0.9), 270);
    EXPECT_EQ(HexOf(RandomColorOf(0.0, 0.9)), "10E");
    EXPECT_EQ(RandomColorOf(0.7, 0.0), 0);
    EXPECT_EQ(RoundedHalfToEven(127.5), 128);
    EXPECT_EQ(RoundedHalfToEven(126.5), 126);
    EXPECT_EQ(RoundedHalfToEven(0.5), 0);
    // The largest draws: 1 - 2^-24 each.
    const double largest = 1.0 - std::ldexp(1.0, -24);
    EXPECT_EQ(RandomColorOf(largest, largest), 0x1298D09);
}

// The window's markup: GenerateFade, and the writer's FONT format in UTF-16 and in UTF-8, byte
// for byte as the rule's colour texts make it.
TEST(RandomColors, MarkupHasTheRulesColourTexts) {
    for (const std::size_t before : kDrawsBefore) {
        for (const std::size_t length : kLengths) {
            const std::u32string text = Text(length);
            Sources sources = After(before);
            const Sources start = sources;
            const std::vector<std::string> colors = ColorTexts(sources.reference, length);
            std::u32string expected;
            for (std::size_t k = 0; k < length; ++k) {
                for (const char c : "<FONT COLOR=#" + colors[k] + ">") {
                    expected += static_cast<char32_t>(c);
                }
                expected += text[k];
                expected += U"</FONT>";
            }
            const std::string context =
                std::to_string(length) + " characters, " + std::to_string(before) + " draws before";

            Pcg32Random forGenerate = start.program;
            const auto markup = GenerateFade(Utf16Of(text), u"Random Colors", kDefaultStartColor,
                                             kDefaultEndColor, forGenerate);
            ASSERT_TRUE(markup.has_value()) << context;
            EXPECT_TRUE(Same<char16_t>(*markup, Utf16Of(expected))) << "GenerateFade, " << context;
            EXPECT_TRUE(SamePlace(forGenerate, sources.reference)) << "GenerateFade, " << context;

            Pcg32Random forUtf16 = start.program;
            StringOut<char16_t> utf16;
            ASSERT_TRUE(WriteFade(Utf16Of(text), kFontMarkup, FadeMethod::Random,
                                  kDefaultStartColor, kDefaultEndColor, utf16, forUtf16));
            utf16.Flush();
            EXPECT_TRUE(Same<char16_t>(utf16.text, Utf16Of(expected))) << "UTF-16, " << context;
            EXPECT_TRUE(SamePlace(forUtf16, sources.reference)) << "UTF-16, " << context;

            Pcg32Random forUtf8 = start.program;
            StringOut<char> utf8;
            ASSERT_TRUE(WriteFade(Utf8Of(text), kFontMarkup, FadeMethod::Random, kDefaultStartColor,
                                  kDefaultEndColor, utf8, forUtf8));
            utf8.Flush();
            EXPECT_TRUE(Same<char>(utf8.text, Utf8Of(expected))) << "UTF-8, " << context;
            EXPECT_TRUE(SamePlace(forUtf8, sources.reference)) << "UTF-8, " << context;
        }
    }
}

// Every format of lumivane-fade's table, in both encodings, read back as its reader reads it:
// each character, in order, in the colour that a browser shows for the rule's colour text, and
// each line break bare where the format leaves it so, a colour drawn for it all the same.
TEST(RandomColors, EveryFormatShowsTheRulesColours) {
    for (const auto& format : kFormats) {
        for (const bool utf16 : {false, true}) {
            for (const std::size_t before : kDrawsBefore) {
                for (const std::size_t length : kLengths) {
                    const std::u32string text = Text(length);
                    Sources sources = After(before);
                    Pcg32Random source = sources.program;
                    const std::vector<std::string> colors = ColorTexts(sources.reference, length);
                    std::string written;
                    if (utf16) {
                        StringOut<char16_t> out;
                        ASSERT_TRUE(WriteFade(Utf16Of(text), format.value.fade, FadeMethod::Random,
                                              kDefaultStartColor, kDefaultEndColor, out, source));
                        out.Flush();
                        written = Utf8Of(out.text);
                    } else {
                        StringOut<char> out;
                        ASSERT_TRUE(WriteFade(Utf8Of(text), format.value.fade, FadeMethod::Random,
                                              kDefaultStartColor, kDefaultEndColor, out, source));
                        out.Flush();
                        written = std::move(out.text);
                    }
                    const std::string context = std::string(format.name) +
                                                (utf16 ? ", UTF-16, " : ", UTF-8, ") +
                                                std::to_string(length) + " characters, " +
                                                std::to_string(before) + " draws before";
                    EXPECT_TRUE(SamePlace(source, sources.reference)) << context;
                    const auto read = ReadFormat(written, format.name);
                    ASSERT_TRUE(read.has_value()) << context;
                    ASSERT_EQ(read->size(), length) << context;
                    int wrong = 0;
                    for (std::size_t k = 0; k < length && wrong < 3; ++k) {
                        const auto& character = (*read)[k];
                        const bool lineBreak = testing::parts::IsLineBreak(character.character);
                        const bool bare =
                            lineBreak && format.value.fade.lineBreaks != LineBreaks::Colored;
                        const bool right =
                            character.character == Utf8Of(std::u32string(1, text[k])) &&
                            (bare ? !character.color.has_value()
                                  : character.color == LegacyColor(colors[k]));
                        if (!right) {
                            ++wrong;
                            ADD_FAILURE()
                                << context << ": character " << k << " (" << colors[k] << ") reads "
                                << (character.color ? testing::HexDigits(*character.color, 6)
                                                    : "no colour");
                        }
                    }
                }
            }
        }
    }
}

// The program's one source itself, which the window and lumivane-fade draw from with no source
// named: from its fixed start, one fade after another goes on where the one before stopped.
TEST(RandomColors, TheProgramsOwnSourceGoesOnFromFadeToFade) {
    Pcg32Random& program = ProgramRandom();
    const Pcg32Random saved = program;
    program = Pcg32Random();
    ReferencePcg32 reference;
    const std::u32string text = Text(129);
    for (int fade = 0; fade < 3; ++fade) {
        const std::vector<std::string> colors = ColorTexts(reference, text.size());
        std::string expected;
        for (std::size_t k = 0; k < text.size(); ++k) {
            expected +=
                "<FONT COLOR=#" + colors[k] + ">" + Utf8Of(std::u32string(1, text[k])) + "</FONT>";
        }
        if (fade == 1) {
            const auto markup =
                GenerateFade(Utf16Of(text), u"Random Colors", kDefaultStartColor, kDefaultEndColor);
            ASSERT_TRUE(markup.has_value());
            EXPECT_TRUE(Same<char>(Utf8Of(*markup), expected)) << "GenerateFade, fade " << fade;
        } else {
            StringOut<char> out;
            ASSERT_TRUE(WriteFade(Utf8Of(text), kFontMarkup, FadeMethod::Random, kDefaultStartColor,
                                  kDefaultEndColor, out, ProgramRandom()));
            out.Flush();
            EXPECT_TRUE(Same<char>(out.text, expected)) << "WriteFade, fade " << fade;
        }
    }
    EXPECT_TRUE(SamePlace(program, reference));
    program = saved;
}

}  // namespace
}  // namespace lumivane::cli
