/*
 * Checks the engine that colours text by wrapping each character in a FONT element, from the small
 * number and colour helpers up to whole fades and the eight-swatch preview. Most fade tests run a
 * text through GenerateFade, then take the markup apart again with ReadElements and compare
 * characters and colours rather than one long string. Random draws come in as an argument: a
 * scripted source makes both the colours and the exact number of draws checkable, and copies of
 * Pcg32Random show where a fade leaves its source. Expected colours are written out or worked out
 * here with plain arithmetic, so they do not depend on the engine's own shortcuts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>
#include <lumivane/output_buffer.h>

#include "hex.h"
#include "host_color.h"
#include "markup_reader.h"
#include "rounding.h"
#include "string_out.h"

namespace lumivane {
namespace {

using testing::ReadElements;
using testing::StringOut;

// Plain ASCII to the engine's text, so that tables can hold ordinary literals.
std::u16string U16(std::string_view ascii) {
    // Each char becomes one unit without any decoding, so a UTF-8 sequence in a literal would come
    // out as several wrong units.
    return {ascii.begin(), ascii.end()};
}

std::string Ascii(std::u16string_view text) {
    std::string result;
    for (const char16_t unit : text) {
        result += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return result;
}

// Hands out the draws it was given, then fails the test if asked for more.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> draws) : draws_(draws.begin(), draws.end()) {}

    float Draw() override {
        // ADD_FAILURE records the failure but does not leave the function, so a draw must still be
        // returned; 0 lies within the range a source may give.
        if (draws_.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0.0F;
        }
        const float draw = draws_.front();
        draws_.pop_front();
        return draw;
    }
    // A test that ends with 0 left, and without the failure in Draw, has taken exactly the
    // scripted number of draws, no more and no fewer.
    std::size_t Left() const { return draws_.size(); }

private:
    std::deque<float> draws_;
};

// The colour of each element in text order, as the digits stand in the markup, without padding.
// The check is an EXPECT because gtest's ASSERT macros need a function that returns void; markup
// that cannot be read then yields an empty list, so a caller that indexes the result should be
// sure of its size.
std::vector<std::string> ColorTexts(std::u16string_view markup) {
    const auto elements = ReadElements(markup);
    EXPECT_TRUE(elements.has_value()) << Ascii(markup);
    std::vector<std::string> colors;
    for (const auto& element : elements.value_or(std::vector<testing::Element>{})) {
        colors.push_back(Ascii(element.color));
    }
    return colors;
}

// Colour values hold blue in the high byte of the lower three and red in the lowest. Original
// Fade's markup has red first, so kBlue shows there as 0000FF, while New Fade writes the value's
// own digits, FF0000.
constexpr ColorValue kBlue = 0x00FF0000;
constexpr ColorValue kYellow = 0x0000FFFF;
constexpr ColorValue kBlack = 0x00000000;
constexpr ColorValue kWhite = 0x00FFFFFF;

// ---- Colour values and hex text ------------------------------------------------------------

TEST(HexText, WritesDigitsWithoutLeadingZeros) {
    const struct {
        std::uint32_t value;
        std::string_view text;
    } cases[] = {
        {0, "0"},
        {10, "A"},
        {255, "FF"},
        {0x00FF0000, "FF0000"},
        {0x0000FFFF, "FFFF"},
        {0x01000000, "1000000"},
        {0x4A638E, "4A638E"},
        {0x01298D0C, "1298D0C"},
        {0xFFFFFFFF, "FFFFFFFF"},
    };
    // Zero must still give one digit, and the full 32 bits must give eight: a negative colour
    // value reaches the text as its unsigned bits.
    for (const auto& c : cases) {
        EXPECT_EQ(detail::HexText(c.value), U16(c.text)) << c.value;
    }
}

// Channels lists blue, green, red. The value 0x00010203 has three different channels, so any swap
// shows. The seven-digit case matters because RandomColor goes beyond 0xFFFFFF; its fifth digit,
// D, belongs to no channel.
TEST(SplitColor, GivesBlueGreenRed) {
    const struct {
        ColorValue color;
        Channels channels;
    } cases[] = {
        {0x0000FFFF, {0, 255, 255}},
        {0x000000FF, {0, 0, 255}},
        {0x00010203, {1, 2, 3}},
        {kBlue, {255, 0, 0}},
        {kBlack, {0, 0, 0}},
        {kWhite, {255, 255, 255}},
        // Seven digits "1298D0C": blue from the first two, green from the third and fourth,
        // red from the last two.
        {0x01298D0C, {0x12, 0x98, 0x0C}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitColor(c.color), c.channels) << std::hex << c.color;
    }
}

// The colour value of three channels is what SplitColor splits back into them.
TEST(PackColor, PacksBlueGreenRedAsSplitColorReadsThem) {
    EXPECT_EQ(PackColor(255, 0, 0), kBlue);
    EXPECT_EQ(PackColor(0, 255, 255), kYellow);
    EXPECT_EQ(PackColor(0, 0, 0), kBlack);
    EXPECT_EQ(PackColor(255, 255, 255), kWhite);
    // The way back works for values of up to six digits only. 0x01298D0C from the test above
    // splits into 12, 98 and 0C, the same channels as 0x0012980C, so it could not be recovered.
    for (const ColorValue color : {0x00010203, 0x0000FFFF, 0x00FEDCBA, 0x00123456}) {
        const Channels c = SplitColor(color);
        EXPECT_EQ(PackColor(c.blue, c.green, c.red), color) << std::hex << color;
    }
}

// A unit and the one after it make one element exactly when they are the two halves of a pair,
// D800 to DBFF then DC00 to DFFF; at the edges of those ranges they make two.
TEST(GenerateFade, TellsTheTwoHalvesOfAPair) {
    // Counts the elements that two units make. Dereferencing the result unchecked is fine here,
    // since the text is not empty and the method's name is exact, the two conditions for getting
    // markup.
    const auto elements = [](char16_t first, char16_t second) {
        const std::u16string text{first, second};
        return ReadElements(*GenerateFade(text, u"Original Fade", kBlue, kYellow))->size();
    };
    for (const char16_t high : {char16_t{0xD800}, char16_t{0xDBFF}}) {
        for (const char16_t low : {char16_t{0xDC00}, char16_t{0xDFFF}}) {
            EXPECT_EQ(elements(high, low), 1U) << std::hex << int{high} << " " << int{low};
            EXPECT_EQ(elements(low, high), 2U) << std::hex << int{low} << " " << int{high};
        }
        // The units just outside the surrogate ranges, an ordinary letter, the highest unit, and
        // the same high half again: a high half followed by another high half must not be taken
        // for a pair.
        for (const char16_t other : {u'\uD7FF', u'\uE000', u'a', u'\uFFFF', high}) {
            EXPECT_EQ(elements(high, other), 2U) << std::hex << int{high} << " " << int{other};
        }
    }
    // The reverse check: a low half joins only a high half before it, not a neighbour of the range
    // nor another low half.
    for (const char16_t other : {u'\uD7FF', u'\uE000', u'a', char16_t{0xDC00}}) {
        EXPECT_EQ(elements(other, char16_t{0xDC00}), 2U) << std::hex << int{other};
    }
}

// Both functions write their arguments in the order blue, green, red, at least two digits each.
// 256 needs three digits, 100, so the text grows to 1000001 instead of losing a digit or wrapping
// to 00.
TEST(MakeColor, WritesTwoDigitsPerChannel) {
    const struct {
        Channel blue, green, red;
        std::string_view literal, web;
    } cases[] = {
        {0, 0, 255, "&H000000FF", "0000FF"},   {255, 0, 0, "&H00FF0000", "FF0000"},
        {0, 0, 0, "&H00000000", "000000"},     {10, 11, 12, "&H000A0B0C", "0A0B0C"},
        {256, 0, 1, "&H001000001", "1000001"},  // never cut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::MakeColor(c.blue, c.green, c.red), U16(c.literal));
        EXPECT_EQ(MakeColor2(c.blue, c.green, c.red), U16(c.web));
        // The literal read as a number is the colour value that the program packs instead.
        if (c.blue <= 255 && c.green <= 255 && c.red <= 255) {
            // substr(2) drops the "&H" so that stol reads plain hex: &H000A0B0C becomes 0x0A0B0C,
            // which is PackColor(10, 11, 12). Channels above 255 are kept out, as they spill into
            // the next channel's digits.
            EXPECT_EQ(std::stol(std::string(c.literal.substr(2)), nullptr, 16),
                      PackColor(c.blue, c.green, c.red))
                << c.literal;
        }
    }
}

// A half goes to the even neighbour: 127.5 to 128, but 126.5 to 126. 32767.4 lies above the 16-bit
// maximum yet is accepted, because what has to fit is the rounded value.
TEST(Rounding, GoesToNearestWithHalvesToEven) {
    const struct {
        double value;
        std::int16_t rounded;
    } cases[] = {
        {127.5, 128},   {126.5, 126},  {42.5, 42},       {0.5, 0},           {1.5, 2},
        {-127.5, -128}, {127.49, 127}, {32767.4, 32767}, {-32768.0, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::RoundTo<std::int16_t>(c.value), c.rounded) << c.value;
        EXPECT_EQ(detail::RoundTo<std::int32_t>(c.value), c.rounded) << c.value;
    }
    // 32767.5 rounds to the even 32768, which 32 bits can hold and 16 bits cannot; the next test
    // expects the 16-bit form to refuse this same value.
    EXPECT_EQ(detail::RoundTo<std::int32_t>(32767.5), 32768);
    EXPECT_EQ(detail::RoundTo<std::int32_t>(2147483646.5), 2147483646);
}

// A value that does not fit gives nullopt, not a clamped or wrapped number. -32768.6 rounds to
// -32769, one too low, and 2147483647.5 rounds to the even 2147483648, one too high. NaN needs its
// own care in a range check, since every ordered comparison with it is false.
TEST(Rounding, RefusesWhatDoesNotFit) {
    for (const double value : {32767.5, -32768.6, 1e9, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(detail::RoundTo<std::int16_t>(value), std::nullopt) << value;
    }
    EXPECT_EQ(detail::RoundTo<std::int32_t>(2147483647.5), std::nullopt);
    EXPECT_EQ(detail::RoundTo<std::int32_t>(-std::numeric_limits<double>::infinity()),
              std::nullopt);
}

TEST(RandomColor, ComputesFromTwoDraws) {
    // The largest float below 1, and so the largest draw possible from the half-open interval [0,
    // 1).
    const float justBelowOne = std::nextafter(1.0F, 0.0F);
    const struct {
        float u1, u2;
        std::int32_t color;
        std::string_view hex;
    } cases[] = {
        {0.5F, 0.5F, 4'875'150, "4A638E"},
        {0.0F, 0.9F, 270, "10E"},
        {0.7F, 0.0F, 0, "0"},
        {justBelowOne, justBelowOne, 19'500'297, "1298D09"},  // the largest there is
    };
    for (const auto& c : cases) {
        // Two scripted draws and none left over: a colour costs exactly two, which the tests of
        // whole fades rely on when they count draws. The largest result, 0x1298D09, exceeds
        // 0xFFFFFF, so a random colour can take seven digits.
        ScriptedRandom random({c.u1, c.u2});
        const std::int32_t color = RandomColor(random);
        EXPECT_EQ(color, c.color) << c.u1 << ", " << c.u2;
        EXPECT_EQ(detail::HexText(static_cast<std::uint32_t>(color)), U16(c.hex));
        EXPECT_EQ(random.Left(), 0U);
    }
}

TEST(ProgramRandom, DrawsStayInsideTheUnitInterval) {
    // The bounds start at the opposite ends, so the first draw replaces them.
    float lowest = 1.0F;
    float highest = 0.0F;
    for (int i = 0; i < 200'000; ++i) {
        // The source has to carry on from call to call; one that began its sequence anew each time
        // would repeat a single draw and could not come near both ends. With even draws, the
        // chance that none of 200,000 falls below 0.001 is about e^-200, so the limits below do
        // not fail by bad luck.
        const float draw = ProgramRandom().Draw();
        lowest = std::min(lowest, draw);
        highest = std::max(highest, draw);
    }
    EXPECT_GE(lowest, 0.0F);
    EXPECT_LT(lowest, 0.001F);
    EXPECT_LT(highest, 1.0F);
    EXPECT_GT(highest, 0.999F);
}

// ---- Fade generator --------------------------------------------------------------------------

struct MarkupCase {
    // Also becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores and wants each name once.
    std::string_view name;
    std::string_view method;
    ColorValue start, end;
    std::string_view text;
    std::string_view markup;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of MarkupCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MarkupCase& c, std::ostream* out) {
    *out << c.name;
}

class GenerateFadeExamples : public ::testing::TestWithParam<MarkupCase> {};

// The markup is compared as ASCII, which loses nothing as long as the cases hold only ASCII text.
TEST_P(GenerateFadeExamples, GivesTheExpectedMarkup) {
    const MarkupCase& c = GetParam();
    const auto markup = GenerateFade(U16(c.text), U16(c.method), c.start, c.end);
    ASSERT_TRUE(markup.has_value());
    EXPECT_EQ(Ascii(*markup), c.markup);
}

// Steps are the distance divided by the number of characters, so the first character has the start
// colour and the last stops short of the end. Original Fade steps each channel: for "ab" 255 / 2 =
// 127.5, rounded to 128, gives 80. New Fade steps the whole value as one number, with the step cut
// towards zero: black to white is 16777215 / 2, cut to 8388607, or 7FFFFF. It also writes no
// leading zeros, hence "#0" for black.
INSTANTIATE_TEST_SUITE_P(
    Examples, GenerateFadeExamples,
    ::testing::Values(
        MarkupCase{"OriginalTwoHalfWay", "Original Fade", kBlue, kYellow, "ab",
                   "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#808080>b</FONT>"},
        MarkupCase{"OriginalThree", "Original Fade", kBlue, kYellow, "abc",
                   "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#5555AA>b</FONT>"
                   "<FONT COLOR=#AAAA55>c</FONT>"},
        MarkupCase{"NewTwo", "New Fade", kBlue, kYellow, "ab",
                   "<FONT COLOR=#FF0000>a</FONT><FONT COLOR=#800000>b</FONT>"},
        MarkupCase{"NewThree", "New Fade", kBlue, kYellow, "abc",
                   "<FONT COLOR=#FF0000>a</FONT><FONT COLOR=#AA5555>b</FONT>"
                   "<FONT COLOR=#55AAAA>c</FONT>"},
        MarkupCase{"OriginalOneCharacter", "Original Fade", kBlue, kYellow, "a",
                   "<FONT COLOR=#0000FF>a</FONT>"},
        MarkupCase{"NewOneCharacter", "New Fade", kBlue, kYellow, "a",
                   "<FONT COLOR=#FF0000>a</FONT>"},
        MarkupCase{"OriginalBlackToWhite", "Original Fade", kBlack, kWhite, "ab",
                   "<FONT COLOR=#000000>a</FONT><FONT COLOR=#808080>b</FONT>"},
        MarkupCase{"NewBlackToWhite", "New Fade", kBlack, kWhite, "ab",
                   "<FONT COLOR=#0>a</FONT><FONT COLOR=#7FFFFF>b</FONT>"},
        MarkupCase{"MarkupCharactersUnescaped", "Original Fade", kBlue, kYellow, "a<&",
                   "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#5555AA><</FONT>"
                   "<FONT COLOR=#AAAA55>&</FONT>"},
        MarkupCase{"LineBreakIsTwoElements", "Original Fade", kBlack, kWhite, "a\r\nb",
                   "<FONT COLOR=#000000>a</FONT><FONT COLOR=#404040>\r</FONT>"
                   "<FONT COLOR=#808080>\n</FONT><FONT COLOR=#BFBFBF>b</FONT>"},
        MarkupCase{"OriginalEqualColours", "Original Fade", 0x00123456, 0x00123456, "abc",
                   "<FONT COLOR=#563412>a</FONT><FONT COLOR=#563412>b</FONT>"
                   "<FONT COLOR=#563412>c</FONT>"},
        MarkupCase{"NewEqualColours", "New Fade", 0x00123456, 0x00123456, "abc",
                   "<FONT COLOR=#123456>a</FONT><FONT COLOR=#123456>b</FONT>"
                   "<FONT COLOR=#123456>c</FONT>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fifteen characters divide both distances without a remainder: 255 / 15 = 17 = 0x11 per channel,
// and New Fade's 0xFF0000 - 0x00FFFF is 15 × 0x10EEEF. Every expected colour is thus exact, with
// no rounding involved.
TEST(GenerateFade, FadesEnterTextHereInFifteenSteps) {
    const std::u16string text = u"Enter Text Here";
    std::vector<std::string> original;
    std::vector<std::string> fresh;
    for (int k = 0; k < 15; ++k) {
        const auto byte = static_cast<std::uint32_t>(k * 0x11);
        // HexText(0) is the single digit "0", so a leading zero has to be added. The values here
        // stay at or below 0xFF; a text longer than two digits would make the unsigned subtraction
        // wrap.
        const auto pad = [](std::u16string hex) {
            return std::string(2 - hex.size(), '0') + Ascii(hex);
        };
        const std::string low = pad(detail::HexText(byte));
        const std::string high = pad(detail::HexText(0xFF - byte));
        original.push_back(low + low + high);  // 0000FF, 1111EE, ... EEEE11
        fresh.push_back(high + low + low);     // FF0000, EE1111, ... 11EEEE
    }
    EXPECT_EQ(ColorTexts(*GenerateFade(text, u"Original Fade", kBlue, kYellow)), original);
    EXPECT_EQ(ColorTexts(*GenerateFade(text, u"New Fade", kBlue, kYellow)), fresh);
}

TEST(GenerateFade, RoundsTheProductThenTheSum) {
    // 255 + 11 × (−255 / 22) comes out just below 127.5.
    const std::u16string text(22, u'x');
    // Step 11 of 22 is the exact middle, where 127.5 would round to 128, or 80, both ways. The
    // rounded ratio makes the product slightly more than 127.5, so going down from 255 lands below
    // the half and gives 7F, while going up from 0 still gives 80. Multiplying first, 11 × -255 /
    // 22, would be exactly -127.5 and turn the first result into 80.
    EXPECT_EQ(ColorTexts(*GenerateFade(text, u"Original Fade", kWhite, kBlack))[11], "7F7F7F");
    EXPECT_EQ(ColorTexts(*GenerateFade(text, u"Original Fade", kBlack, kWhite))[11], "808080");
}

// Original Fade's colours are worked out run by run; each must still be the one its step works
// out to, however long the runs and whichever way each channel moves.
TEST(GenerateFade, GivesOriginalFadeTheColourOfEveryStep) {
    // A fixed seed, so a failure comes back with the same colours on the next run.
    std::mt19937 random(1214);
    const std::size_t counts[] = {1, 2, 3, 22, 255, 256, 257, 1000, 4099, 100'000};
    for (const std::size_t count : counts) {
        for (int round = 0; round < 6; ++round) {
            // Round 0 is white to black, the pair sensitive to the order of rounding. The mask
            // keeps random colours to six digits, where the plain shifts below give the true
            // channels; a seven-digit value would split differently.
            const auto start = static_cast<ColorValue>(round == 0 ? kWhite : random() & 0xFFFFFF);
            const auto end = static_cast<ColorValue>(round == 0 ? kBlack : random() & 0xFFFFFF);
            const auto colors = ColorTexts(
                *GenerateFade(std::u16string(count, u'x'), u"Original Fade", start, end));
            ASSERT_EQ(colors.size(), count);
            // The reference for one channel, worked out anew for each step in the order ratio,
            // product, sum. nearbyint sends halves to even in the default rounding mode. The
            // result lies between the two ends, so it fits a byte.
            const auto channel = [count](int from, int to, std::size_t k) {
                const double ratio = (to - from) / static_cast<double>(count);
                const double product = static_cast<double>(k) * ratio;
                return static_cast<std::uint32_t>(std::nearbyint(from + product));
            };
            for (std::size_t k = 0; k < count; ++k) {
                // Turns the order round: red, the lowest byte of the colour value, goes to the top
                // of the RRGGBB number, and blue to the bottom.
                const std::uint32_t expected = channel(start & 0xFF, end & 0xFF, k) << 16U |
                                               channel(start >> 8 & 0xFF, end >> 8 & 0xFF, k)
                                                   << 8U |
                                               channel(start >> 16 & 0xFF, end >> 16 & 0xFF, k);
                // Six digits and the terminating null.
                char text[7];
                std::snprintf(text, sizeof(text), "%06X", expected);
                // ASSERT rather than EXPECT, so a wrong run of colours reports its first step and
                // not up to 100,000 of them.
                ASSERT_EQ(colors[k], text)
                    << "step " << k << " of " << count << " from " << start << " to " << end;
            }
        }
    }
}

TEST(GenerateFade, RandomColorsDrawsTwicePerCharacterInOrder) {
    // Both colour pairs must give the same markup, as the method takes nothing from start and end.
    // The second character's 10E shows that a short random value is written without padding.
    for (const auto& [start, end] : {std::pair{kBlue, kYellow}, std::pair{kBlack, kWhite}}) {
        ScriptedRandom random({0.5F, 0.5F, 0.0F, 0.9F});
        EXPECT_EQ(Ascii(*GenerateFade(u"ab", u"Random Colors", start, end, random)),
                  "<FONT COLOR=#4A638E>a</FONT><FONT COLOR=#10E>b</FONT>");
        EXPECT_EQ(random.Left(), 0U);
    }
}

// Draws `count` times from `source`: where a fade of count / 2 characters by Random Colors
// leaves it.
Pcg32Random Drawn(Pcg32Random source, std::size_t count) {
    // The source is passed by value, so the caller's own stays where it was.
    for (std::size_t k = 0; k < count; ++k) {
        source.Draw();
    }
    return source;
}

// Whether two sources stand at the same place: the same next draws.
bool SamePlace(Pcg32Random a, Pcg32Random b) {
    // Both are copies, so comparing moves neither source. Four draws in a row make it unlikely
    // that different places agree by chance.
    for (int k = 0; k < 4; ++k) {
        if (a.Draw() != b.Draw()) {
            return false;
        }
    }
    return true;
}

// The program's own source, which Random Colors draws from ahead of the characters, is left where
// the characters' two draws each leave it, in every writer and whatever the text's length.
TEST(GenerateFade, RandomColorsLeavesTheProgramsSourceAfterItsCharacters) {
    const Pcg32Random before = Drawn(Pcg32Random(), 3);  // away from the sequence's start
    // Lengths on each side of 64 and 128, and one far longer, so that draws taken ahead for
    // characters that do not come, and not given back, would show.
    for (const std::size_t characters : {1, 2, 63, 64, 65, 127, 128, 129, 1'000, 40'000}) {
        const Pcg32Random after = Drawn(before, 2 * characters);
        Pcg32Random forMarkup = before;
        ASSERT_TRUE(GenerateFade(std::u16string(characters, u'a'), u"Random Colors", kBlue, kYellow,
                                 forMarkup)
                        .has_value());
        EXPECT_TRUE(SamePlace(forMarkup, after)) << "markup, " << characters;
        // Characters of one to four bytes, and line breaks, which are drawn for too.
        std::string text;
        // Draws go by character, not by byte: the five strings take 1, 1, 2, 3 and 4 bytes in
        // UTF-8, yet each counts for two draws.
        for (std::size_t k = 0; k < characters; ++k) {
            text += std::array{"a", "\n", "\u00E9", "\u6771", "\U0001F600"}[k % 5];
        }
        Pcg32Random forUtf8 = before;
        StringOut<char> out;
        ASSERT_TRUE(WriteFade(text, kSpans, FadeMethod::Random, kBlue, kYellow, out, forUtf8));
        EXPECT_TRUE(SamePlace(forUtf8, after)) << "UTF-8, " << characters;
    }
}

// A sink that fails part way leaves the source where the characters written so far leave it.
TEST(GenerateFade, RandomColorsLeavesTheProgramsSourceAfterWhatWasWritten) {
    const Pcg32Random before;
    Pcg32Random source = before;
    std::size_t written = 0;
    EXPECT_THROW(GenerateFadeInto(
                     std::u16string(40'000, u'a'), FadeMethod::Random, kBlue, kYellow,
                     [&written](std::u16string_view piece) {
                         // Set rather than added to, because the throw ends the fade at its first
                         // piece. A piece that cannot be read as whole elements counts as 0, which
                         // the ASSERT_GT below turns into a failure. Characters in the piece that
                         // threw count as written, so the source is expected two draws further on
                         // for each of them.
                         written =
                             ReadElements(piece).value_or(std::vector<testing::Element>{}).size();
                         throw std::length_error("full");
                     },
                     source),
                 std::length_error);
    ASSERT_GT(written, 0U);
    EXPECT_TRUE(SamePlace(source, Drawn(before, 2 * written))) << written;
}

// A text names a method only when it is the method's name exactly, case and spaces included.
TEST(FindMethod, TakesOnlyAMethodsExactName) {
    for (const FadeMethod method : kFadeMethods) {
        EXPECT_EQ(FindMethod(MethodName(method)), method) << Ascii(MethodName(method));
    }
    // The loop above would pass with any three distinct names, so the spelling is pinned down
    // here.
    EXPECT_EQ(MethodName(FadeMethod::Original), u"Original Fade");
    EXPECT_EQ(MethodName(FadeMethod::New), u"New Fade");
    EXPECT_EQ(MethodName(FadeMethod::Random), u"Random Colors");
    for (const std::u16string_view text :
         {u"", u"original fade", u"Original Fade ", u" New Fade", u"new fade", u"Random",
          u"Random Colours", u"Original Fade\r\n", u"ORIGINAL FADE"}) {
        EXPECT_EQ(FindMethod(text), std::nullopt) << Ascii(text);
    }
}

TEST(GenerateFade, ReturnsNoChangeWhenThereIsNothingToDo) {
    for (const FadeMethod method : kFadeMethods) {
        // With an empty script a single draw fails the test: a fade that changes nothing must not
        // use up random numbers either.
        ScriptedRandom random({});
        EXPECT_EQ(GenerateFade(u"", MethodName(method), kBlue, kYellow, random), std::nullopt);
    }
    // The list's text, when it names no method: no entry selected, or any other text.
    for (const std::u16string_view method : {u"", u"Original Fade "}) {
        ScriptedRandom random({});
        EXPECT_EQ(GenerateFade(u"abc", method, kBlue, kYellow, random), std::nullopt)
            << Ascii(method);
    }
}

TEST(GenerateFade, KeepsSurrogatePairsTogether) {
    // "a", a grinning face (one pair), "b": three characters, faded like "abc".
    const std::u16string text = u"a\U0001F600b";
    const auto markup = GenerateFade(text, u"Original Fade", kBlue, kYellow);
    const auto elements = ReadElements(*markup);
    ASSERT_TRUE(elements.has_value());
    ASSERT_EQ(elements->size(), 3U);
    EXPECT_EQ((*elements)[1].character, u"\U0001F600");
    // The number of characters sets the step, not the number of units. Counting the four units
    // would give quarters instead of thirds, and the colours would differ from those of "abc".
    EXPECT_EQ(ColorTexts(*markup),
              ColorTexts(*GenerateFade(u"abc", u"Original Fade", kBlue, kYellow)));
}

TEST(GenerateFade, GivesEveryLoneSurrogateAnElementOfItsOwn) {
    const struct {
        std::u16string text;
        std::size_t elements;
    } cases[] = {
        {std::u16string{u'a', char16_t{0xD800}}, 2},                    // high at the end
        {std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, 2},        // low before high
        {std::u16string{char16_t{0xD800}, u'a', char16_t{0xDFFF}}, 3},  // both alone
        {std::u16string{char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}}, 2},
    };
    // In the last case the first D83D stands alone and the second pairs with DE00, so three units
    // make two elements.
    for (const auto& c : cases) {
        for (const FadeMethod method : kFadeMethods) {
            const auto markup = GenerateFade(c.text, MethodName(method), kBlue, kYellow);
            ASSERT_TRUE(markup.has_value());
            const auto elements = ReadElements(*markup);
            ASSERT_TRUE(elements.has_value());
            EXPECT_EQ(elements->size(), c.elements);
            // The characters put together again must be the input, which shows that no lone half
            // was dropped, replaced or moved.
            std::u16string joined;
            for (const auto& element : *elements) {
                joined += element.character;
            }
            EXPECT_EQ(joined, c.text);
        }
    }
}

TEST(GenerateFade, FadesTextsLongerThan32767Characters) {
    // 2^16 characters: the channel steps 255 / 65536 are exact, so the middle lands on 127.5.
    constexpr std::size_t kLength = 65'536;
    const std::u16string text(kLength, u'x');

    const auto original = GenerateFade(text, u"Original Fade", kBlack, kWhite);
    ASSERT_TRUE(original.has_value());
    // Each element takes 28 units: 13 for "<FONT COLOR=#", six digits, ">", the character, and
    // seven for "</FONT>".
    EXPECT_EQ(original->size(), 28 * kLength);
    const auto originalColors = ColorTexts(*original);
    ASSERT_EQ(originalColors.size(), kLength);
    EXPECT_EQ(originalColors.front(), "000000");
    // One step is only about 0.004, which rounds to 0.
    EXPECT_EQ(originalColors[1], "000000");
    EXPECT_EQ(originalColors[kLength / 2], "808080");
    EXPECT_EQ(originalColors.back(), "FFFFFF");  // 254.996 rounds up

    const auto fresh = GenerateFade(text, u"New Fade", kBlack, kWhite);
    ASSERT_TRUE(fresh.has_value());
    const auto freshColors = ColorTexts(*fresh);
    ASSERT_EQ(freshColors.size(), kLength);
    // The quotient is really 255.99998 and is cut to 255. The loss adds up over the text, so the
    // last colour is FEFF01, well short of white.
    EXPECT_EQ(freshColors[1], "FF");          // step 0xFFFFFF / 65536 = 255
    EXPECT_EQ(freshColors.back(), "FEFF01");  // 65535 × 255
}

TEST(GenerateFade, FadesItsOwnMarkupCharacterByCharacter) {
    const auto once = GenerateFade(u"ab", u"New Fade", kBlue, kYellow);
    const auto twice = GenerateFade(*once, u"New Fade", kBlue, kYellow);
    const auto elements = ReadElements(*twice);
    ASSERT_TRUE(elements.has_value());
    // The first result is 56 characters long, two elements of 28, and each of them gets an element
    // of its own: the engine does not recognise markup in its input.
    ASSERT_EQ(elements->size(), once->size());
    EXPECT_EQ(elements->front().character, u"<");
}

TEST(GenerateFade, NeverOverflowsOnExtremeColorValues) {
    constexpr ColorValue kLowest = std::numeric_limits<ColorValue>::min();
    constexpr ColorValue kHighest = std::numeric_limits<ColorValue>::max();
    for (const FadeMethod method : kFadeMethods) {
        // From the lowest to the highest value is a distance of 4294967295, which does not fit in
        // a signed 32-bit number. The colours themselves are not checked, only that readable
        // markup comes out.
        for (const auto& [start, end] : {std::pair{kLowest, kHighest}, std::pair{kHighest, kLowest},
                                         std::pair{-1, 0x01298D0C}}) {
            const auto markup = GenerateFade(u"abcd", MethodName(method), start, end);
            ASSERT_TRUE(markup.has_value());
            EXPECT_TRUE(ReadElements(*markup).has_value());
        }
    }
}

// The text area makes room for the markup before the engine writes it, by this bound: every
// element at its longest, eight digits, and every character a single unit.
TEST(GenerateFade, StaysWithinTheMostMarkupUnits) {
    constexpr ColorValue kLowest = std::numeric_limits<ColorValue>::min();
    const struct {
        std::u16string_view text;
        ColorValue start;
        ColorValue end;
    } cases[] = {
        {u"abcd", kLowest, kLowest},  // New Fade's value 0x80000000 throughout: the longest
        {u"a\U0001F600b\r\n", kLowest, kLowest},
        {u"Enter Text Here", kBlue, kYellow},
    };
    for (const auto& c : cases) {
        for (const FadeMethod method : kFadeMethods) {
            const auto markup = GenerateFade(c.text, MethodName(method), c.start, c.end);
            ASSERT_TRUE(markup.has_value());
            EXPECT_LE(markup->size(), MostMarkupUnits(c.text.size())) << Ascii(MethodName(method));
        }
    }
    // The bound is reached exactly here: 0x80000000 has eight digits, so each of the four elements
    // takes 30 units, 120 in all. A bound any smaller would leave too little room.
    EXPECT_EQ(GenerateFade(u"abcd", u"New Fade", kLowest, kLowest)->size(), MostMarkupUnits(4));
}

// Draws that step evenly through [0, 1), the same in every copy.
class SteppingRandom final : public RandomSource {
public:
    float Draw() override {
        // 7919 shares no factor with 10,000, so all 10,000 steps come up once before the sequence
        // repeats. The largest, 9999, still gives a draw below 1.
        step_ = (step_ + 7919) % 10'000;
        return static_cast<float>(step_) / 10'000.0F;
    }

private:
    int step_ = 0;
};

TEST(GenerateFade, HandsTheSameMarkupToASinkInPieces) {
    // 35,000 characters in 40,000 units, long enough to be handed over in several pieces, with
    // pairs and line breaks spread throughout so that a bad cut between pieces would show.
    std::u16string text;
    for (int i = 0; i < 5'000; ++i) {
        text += u"ab\r\n\U0001F600<&";
    }
    for (const FadeMethod method : kFadeMethods) {
        // Two separate sources with equal sequences, so both calls see the same draws and Random
        // Colors can be compared as well.
        SteppingRandom forString;
        SteppingRandom forSink;
        const auto whole = GenerateFade(text, MethodName(method), kBlue, kYellow, forString);
        std::u16string pieces;
        int calls = 0;
        const bool made = GenerateFadeInto(
            text, method, kBlue, kYellow,
            [&](std::u16string_view piece) {
                EXPECT_FALSE(piece.empty());
                pieces += piece;
                ++calls;
            },
            forSink);
        ASSERT_TRUE(made && whole.has_value()) << Ascii(MethodName(method));
        EXPECT_EQ(pieces, *whole) << Ascii(MethodName(method));
        EXPECT_GT(calls, 1);  // handed over as it is written, not as one whole
    }
    for (const FadeMethod method : kFadeMethods) {
        ScriptedRandom random({});
        // For an empty text the result is false and the sink is not called at all, not even with
        // an empty piece.
        EXPECT_FALSE(GenerateFadeInto(
            u"", method, kBlue, kYellow,
            [](std::u16string_view) { ADD_FAILURE() << "a piece for no change"; }, random));
    }
}

// ---- Sample fade -----------------------------------------------------------------------------

TEST(SampleFade, GivesTheEightPreviewColors) {
    using Swatches = std::array<ColorValue, 8>;
    // Swatch k, counted from 0, shows step k + 1 of 8, so the preview leaves out the start colour.
    // Original Fade's first blue is 255 - 31.875 = 223.125, or DF, and its last swatch is the end
    // colour itself. New Fade's cut step of -2080768 ends at 0x00010000 instead of yellow's
    // 0x0000FFFF.
    const struct {
        std::u16string_view method;
        ColorValue start, end;
        Swatches swatches;
    } cases[] = {
        {u"Original Fade",
         kBlue,
         kYellow,
         {0x00DF2020, 0x00BF4040, 0x009F6060, 0x00808080, 0x00609F9F, 0x0040BFBF, 0x0020DFDF,
          0x0000FFFF}},
        {u"New Fade",
         kBlue,
         kYellow,
         {0x00DF4000, 0x00BF8000, 0x009FC000, 0x00800000, 0x00604000, 0x00408000, 0x0020C000,
          0x00010000}},
        {u"Original Fade",
         kBlack,
         kWhite,
         {0x00202020, 0x00404040, 0x00606060, 0x00808080, 0x009F9F9F, 0x00BFBFBF, 0x00DFDFDF,
          0x00FFFFFF}},
        {u"New Fade",
         kBlack,
         kWhite,
         {0x001FFFFF, 0x003FFFFE, 0x005FFFFD, 0x007FFFFC, 0x009FFFFB, 0x00BFFFFA, 0x00DFFFF9,
          0x00FFFFF8}},
        {u"Original Fade", 0x00345678, 0x00345678, Swatches{}},
        {u"New Fade", 0x00345678, 0x00345678, Swatches{}},
    };
    for (const auto& c : cases) {
        Swatches expected = c.swatches;
        // Equal colours leave nothing to step, so every swatch must be that colour; the empty
        // arrays in the table are only filled in here.
        if (c.start == c.end) {
            expected.fill(c.start);
        }
        EXPECT_EQ(SampleFade(c.method, c.start, c.end), expected)
            << Ascii(c.method) << std::hex << " " << c.start << " to " << c.end;
    }
}

TEST(SampleFade, RandomColorsDrawsTwicePerSwatchFromTheFirst) {
    std::vector<float> draws;
    for (int k = 0; k < 8; ++k) {
        // The second draw differs for each swatch, so swatches filled in another order, or draws
        // taken in another order, would give wrong colours.
        draws.insert(draws.end(), {0.5F, k / 8.0F});
    }
    ScriptedRandom random(draws);
    const auto swatches = SampleFade(u"Random Colors", kBlue, kYellow, random);
    ASSERT_TRUE(swatches.has_value());
    for (int k = 0; k < 8; ++k) {
        // A fresh script with just this swatch's pair gives the colour expected at its place.
        ScriptedRandom same({0.5F, k / 8.0F});
        EXPECT_EQ((*swatches)[static_cast<std::size_t>(k)], RandomColor(same)) << k;
    }
    EXPECT_EQ(random.Left(), 0U);
}

TEST(SampleFade, ReturnsNoChangeWithoutAMethod) {
    for (const std::u16string_view method : {u"", u"new fade"}) {
        // As with GenerateFade, an unknown method must leave the random source untouched; "new
        // fade" fails on its case alone.
        ScriptedRandom random({});
        EXPECT_EQ(SampleFade(method, kBlue, kYellow, random), std::nullopt) << Ascii(method);
    }
}

}  // namespace
}  // namespace lumivane
