// The writer's room, held to a wall: every format, the widest that Writable allows among them,
// writes every kind of character in both encodings into a buffer whose storage ends where the
// room that it hands out ends. A store past the room is a store past the storage, which the
// sanitizer build reports and every other build finds in the guard behind it.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <lumivane/color.h>
#include <lumivane/fade.h>
#include <lumivane/fade_format.h>
#include <lumivane/output_buffer.h>

#include "choices.h"
#include "string_out.h"
#include "unicode.h"
#include "walled_buffer.h"

namespace lumivane {
namespace {

using testing::StringOut;
using testing::WalledBuffer;

// The longest texts that a format may hold, so that its element takes all the room there is.
constexpr std::string_view kWidestBefore = "<before the colour, long";
constexpr std::string_view kWidestAfterColor = "|after>>";
constexpr std::string_view kWidestAfterCharacter = "</after the one>";
constexpr std::string_view kWidestReset = "<reset: off now>";
static_assert(kWidestBefore.size() == kMostBeforeColor &&
              kWidestAfterColor.size() == kMostAfterColor &&
              kWidestAfterCharacter.size() == kMostAfterCharacter &&
              kWidestReset.size() == kMostReset);

// The engine's and lumivane-fade's formats.
std::vector<FadeFormat> Formats() {
    std::vector<FadeFormat> formats{kFontMarkup, kSpans};
    for (const auto& format : cli::kFormats) {
        formats.push_back(format.value.fade);
    }
    return formats;
}

// The widest format of every colour syntax, rules and line breaks.
std::vector<FadeFormat> WidestFormats() {
    std::vector<FadeFormat> formats;
    for (const ColorSyntax color :
         {ColorSyntax::MarkupDigits, ColorSyntax::Hex, ColorSyntax::Decimal}) {
        for (const CharacterRules characters :
             {CharacterRules::AsTheyAre, CharacterRules::Html, CharacterRules::Terminal}) {
            for (const LineBreaks lineBreaks :
                 {LineBreaks::Colored, LineBreaks::Bare, LineBreaks::BrThenBare}) {
                formats.push_back({kWidestBefore, color, kWidestAfterColor, kWidestAfterCharacter,
                                   kWidestReset, characters, lineBreaks});
            }
        }
    }
    return formats;
}

// Every kind of character: plain, escaped, replaced by one rule or another, line breaks (CR LF
// as one), of one to four bytes; a lone surrogate, in UTF-16 only.
const std::vector<std::u32string> kCharacters{
    U"a",      U"&",      U"<",      U">",      U"\t",     U"\x01",       U"\x7F",
    U"\r",     U"\n",     U"\r\n",   U"\u0085", U"\u00E9", U"\u0100",     U"\u2028",
    U"\u2029", U"\uFDD0", U"\uFFFE", U"\uFFFD", U"\u6771", U"\U0010FFFF", U"\U0001F600",
};
constexpr char16_t kLoneSurrogates[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF};

// Each character alone, and all of them together.
std::vector<std::u16string> Patterns() {
    std::vector<std::u16string> patterns;
    std::u16string mixed;
    for (const std::u32string& character : kCharacters) {
        patterns.push_back(testing::Utf16Of(character));
        mixed += patterns.back();
    }
    for (const char16_t surrogate : kLoneSurrogates) {
        patterns.emplace_back(1, surrogate);
        mixed += surrogate;
    }
    patterns.push_back(mixed);
    return patterns;
}

// The colours whose texts are the longest: eight digits of markup, 255 in each channel.
constexpr ColorValue kLongest = -1;

template <typename Char>
std::basic_string<Char> Written(const FadeFormat& format, std::basic_string_view<Char> text,
                                FadeMethod method) {
    StringOut<Char> out;
    Pcg32Random random;
    EXPECT_TRUE(WriteFade(text, format, method, kLongest, kLongest, out, random));
    out.Flush();
    return out.text;
}

// The pattern again and again, until what `format` writes of it passes the room's end.
template <typename Char>
void WriteEveryWay(const FadeFormat& format, std::basic_string_view<Char> pattern,
                   const std::string& what) {
    constexpr std::size_t kMostRoom = OutputBuffer<Char>::kMostRoom;
    std::basic_string<Char> text(pattern);
    while (Written<Char>(format, text, FadeMethod::Original).size() < kMostRoom + 2 * 64) {
        text += text;
    }
    for (const FadeMethod method : {FadeMethod::Original, FadeMethod::Random}) {
        const std::basic_string<Char> expected = Written<Char>(format, text, method);
        // Each lead puts the room's end at another unit of the element, the longest included.
        for (std::size_t lead = 0; lead <= 64; ++lead) {
            WalledBuffer<Char> out(lead);
            Pcg32Random random;
            ASSERT_TRUE(WriteFade(std::basic_string_view<Char>(text), format, method, kLongest,
                                  kLongest, out, random));
            ASSERT_EQ(out.Text(), expected)
                << what << (method == FadeMethod::Random ? ", Random Colors" : ", Original Fade")
                << ", lead " << lead;
        }
    }
}

void WriteEveryWay(const FadeFormat& format, const std::string& what) {
    const std::vector<std::u16string> patterns = Patterns();
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        const std::string named = what + ", pattern " + std::to_string(p);
        WriteEveryWay<char16_t>(format, patterns[p], named + ", UTF-16");
        // UTF-8 takes valid UTF-8 only: a lone surrogate there is U+FFFD.
        WriteEveryWay<char>(format, testing::Utf8Of(patterns[p]), named + ", UTF-8");
    }
}

class Room : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Room, NoFormatStoresPastTheRoomItIsGiven) {
    WriteEveryWay(Formats()[GetParam()], "format " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Room, ::testing::Range(std::size_t{0}, Formats().size()));

// In one test: a room too small for these makes the writer loop without end.
TEST(Room, TheWidestFormatsStoreNoFurtherThanTheRoom) {
    const std::vector<FadeFormat> formats = WidestFormats();
    for (std::size_t f = 0; f < formats.size(); ++f) {
        WriteEveryWay(formats[f], "widest format " + std::to_string(f));
    }
}

// More room than any buffer need hold is a fault of the writer, which the builds with assertions
// and the sanitizer build stop at; the release does not look.
TEST(Room, AskingForMoreThanTheMostRoomStops) {
    WalledBuffer<char> out;
    if constexpr (detail::kChecksRoom) {
        EXPECT_DEATH(static_cast<void>(out.Room(OutputBuffer<char>::kMostRoom + 1)),
                     "more asked for than kMostRoom");
    }
    EXPECT_EQ(out.Room(OutputBuffer<char>::kMostRoom).size(), OutputBuffer<char>::kMostRoom);
}

}  // namespace
}  // namespace lumivane
