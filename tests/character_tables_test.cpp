// Every code point through the writer, in both encodings, for every set of character rules and
// every rule for line breaks, in the pieces of each of lumivane-fade's formats: what the writer
// makes of each character, by the look-up of its first unit, against what the formats' rules
// say, worked out here from their documentation alone. A look-up that lets a character through
// as plain where the rules replace it, or the other way round, fails here. And the tables of
// first units themselves, against the engine's rules: each tells a kind exactly where all of
// its characters have that kind, and asks for a look exactly where they differ, so that a table
// that looks where it needs not, which costs only speed, fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>

#include "choices.h"
#include "first_units.h"
#include "string_out.h"
#include "unicode.h"

namespace lumivane::cli {
namespace {

using testing::StringOut;
using testing::Utf16Of;
using testing::Utf8Of;

constexpr std::array kEveryRules = {CharacterRules::AsTheyAre, CharacterRules::Html,
                                    CharacterRules::Terminal};
constexpr std::array kEveryLineBreaks = {LineBreaks::Colored, LineBreaks::Bare,
                                         LineBreaks::BrThenBare};
constexpr char32_t kLastCodePoint = 0x10FFFF;

// What a format's rules make of a character, as fade_format.h describes them.
enum class Expected { Plain, LineBreak, Replaced, Ampersand, LessThan, GreaterThan };

Expected ExpectedKind(char32_t c, CharacterRules rules, LineBreaks lineBreaks) {
    const bool lineBreak = c == U'\r' || c == U'\n' || c == 0x2028 || c == 0x2029;
    if (lineBreak) {
        return lineBreaks == LineBreaks::Colored ? Expected::Plain : Expected::LineBreak;
    }
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || c % 0x10000 >= 0xFFFE;
    switch (rules) {
        case CharacterRules::AsTheyAre:
            return Expected::Plain;
        case CharacterRules::Html: {
            if (c == U'&') {
                return Expected::Ampersand;
            }
            if (c == U'<') {
                return Expected::LessThan;
            }
            if (c == U'>') {
                return Expected::GreaterThan;
            }
            const bool whiteSpace = c == U'\t' || c == U'\f';
            return (control && !whiteSpace) || noncharacter || surrogate ? Expected::Replaced
                                                                         : Expected::Plain;
        }
        case CharacterRules::Terminal:
            return (control && c != U'\t') || surrogate ? Expected::Replaced : Expected::Plain;
    }
    return Expected::Plain;
}

// A code point in the units of `Char`: a surrogate's alone, as one unit of UTF-16.
template <typename Char>
std::basic_string<Char> UnitsOf(char32_t c) {
    if constexpr (sizeof(Char) == 1) {
        return Utf8Of(std::u32string(1, c));
    } else {
        return c >= 0xD800 && c <= 0xDFFF ? std::u16string(1, static_cast<char16_t>(c))
                                          : Utf16Of(std::u32string(1, c));
    }
}

template <typename Char>
std::basic_string<Char> Widened(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// The fade of `text` in one colour, so that every character's opening is the same.
template <typename Char>
std::basic_string<Char> Written(std::basic_string_view<Char> text, const FadeFormat& format) {
    StringOut<Char> out;
    Pcg32Random random;
    EXPECT_TRUE(WriteFade(text, format, FadeMethod::Original, kDefaultStartColor,
                          kDefaultStartColor, out, random));
    out.Flush();
    return out.text;
}

// What the writer must write for `characters` in `format`, each in the colour of a lone "a".
template <typename Char>
std::basic_string<Char> ExpectedFade(const std::vector<char32_t>& characters,
                                     const FadeFormat& format) {
    const std::basic_string<Char> closing = Widened<Char>(format.closing);
    const std::basic_string<Char> reset = Widened<Char>(format.reset);
    const std::basic_string<Char> lone = Written<Char>(Widened<Char>("a"), format);
    const std::basic_string<Char> opening =
        lone.substr(0, lone.size() - 1 - closing.size() - reset.size());
    EXPECT_EQ(lone, opening + Widened<Char>("a") + closing + reset);
    std::basic_string<Char> expected;
    bool colored = false;
    bool afterReturn = false;
    for (const char32_t c : characters) {
        const Expected kind = ExpectedKind(c, format.characters, format.lineBreaks);
        if (kind == Expected::LineBreak) {
            if (colored) {
                expected += reset;
            }
            if (format.lineBreaks != LineBreaks::Bare && !(c == U'\n' && afterReturn)) {
                expected += Widened<Char>("<br>");
            }
            expected += UnitsOf<Char>(c);
            colored = false;
            afterReturn = c == U'\r';
            continue;
        }
        afterReturn = false;
        colored = true;
        expected += opening;
        switch (kind) {
            case Expected::Plain:
                expected += UnitsOf<Char>(c);
                break;
            case Expected::Replaced:
                expected += UnitsOf<Char>(0xFFFD);
                break;
            case Expected::Ampersand:
                expected += Widened<Char>("&amp;");
                break;
            case Expected::LessThan:
                expected += Widened<Char>("&lt;");
                break;
            case Expected::GreaterThan:
                expected += Widened<Char>("&gt;");
                break;
            case Expected::LineBreak:
                break;
        }
        expected += closing;
    }
    if (colored) {
        expected += reset;
    }
    return expected;
}

template <typename Char>
std::basic_string<Char> TextOf(const std::vector<char32_t>& characters) {
    std::basic_string<Char> text;
    for (const char32_t c : characters) {
        text += UnitsOf<Char>(c);
    }
    return text;
}

// Where the first difference is, and the code points there, rather than two long texts whole.
template <typename Char>
::testing::AssertionResult SameFade(const std::basic_string<Char>& written,
                                    const std::basic_string<Char>& expected) {
    if (written == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at]) {
        ++at;
    }
    const std::size_t from = at < 40 ? 0 : at - 40;
    const auto excerpt = [from](const std::basic_string<Char>& text) {
        std::string shown;
        for (const Char unit : text.substr(std::min(from, text.size()), 80)) {
            const auto value = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(unit));
            shown += value >= 0x20 && value < 0x7F ? std::string(1, static_cast<char>(value))
                                                   : "\\x" + std::to_string(value);
        }
        return shown;
    };
    return ::testing::AssertionFailure() << "differs at unit " << at << ": \"" << excerpt(written)
                                         << "\" where \"" << excerpt(expected) << "\" is expected";
}

// The code points from `first` to `last`, a lone surrogate of UTF-16 each followed by "a" so
// that no two of them make a pair, and with none in UTF-8, which has no such character.
template <typename Char>
std::vector<char32_t> CodePoints(char32_t first, char32_t last) {
    std::vector<char32_t> characters;
    for (char32_t c = first; c <= last; ++c) {
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (!surrogate) {
            characters.push_back(c);
        } else if constexpr (sizeof(Char) == 2) {
            characters.push_back(c);
            characters.push_back(U'a');
        }
    }
    return characters;
}

// Every code point, a block at a time, and line breaks in pairs, written as expected.
template <typename Char>
void ExpectEveryCodePoint(const FadeFormat& format, const std::string& context) {
    constexpr char32_t kBlock = 0x10000;
    for (char32_t first = 0; first <= kLastCodePoint; first += kBlock) {
        const std::vector<char32_t> characters = CodePoints<Char>(first, first + kBlock - 1);
        ASSERT_TRUE(SameFade(Written<Char>(TextOf<Char>(characters), format),
                             ExpectedFade<Char>(characters, format)))
            << context << ", code points from " << static_cast<unsigned>(first);
    }
    const std::vector<char32_t> breaks = {U'a',   U'\r', U'\n',  U'\r', U'\r', U'\n', U'\n',
                                          0x2028, U'\r', 0x2029, U'\n', U'b',  U'\r'};
    EXPECT_TRUE(
        SameFade(Written<Char>(TextOf<Char>(breaks), format), ExpectedFade<Char>(breaks, format)))
        << context << ", line breaks";
}

// Each of lumivane-fade's formats, and its pieces under every other set of rules.
std::vector<std::pair<FadeFormat, std::string>> EveryFormatAndRules() {
    std::vector<std::pair<FadeFormat, std::string>> formats;
    for (const auto& choice : kFormats) {
        for (const CharacterRules rules : kEveryRules) {
            for (const LineBreaks lineBreaks : kEveryLineBreaks) {
                FadeFormat format = choice.value.fade;
                format.characters = rules;
                format.lineBreaks = lineBreaks;
                formats.emplace_back(format, std::string(choice.name) + ", rules " +
                                                 std::to_string(static_cast<int>(rules)) +
                                                 ", line breaks " +
                                                 std::to_string(static_cast<int>(lineBreaks)));
            }
        }
    }
    return formats;
}

TEST(CharacterTables, Utf8WritesEveryCodePointByItsRules) {
    for (const auto& [format, context] : EveryFormatAndRules()) {
        ExpectEveryCodePoint<char>(format, "UTF-8, " + context);
    }
}

TEST(CharacterTables, Utf16WritesEveryCodePointAndLoneSurrogateByItsRules) {
    for (const auto& [format, context] : EveryFormatAndRules()) {
        ExpectEveryCodePoint<char16_t>(format, "UTF-16, " + context);
    }
}

// The UTF-16 form against the UTF-8 form on the same text, every kind of character in it: lone
// surrogates, which UTF-8 carries as U+FFFD, as the program's conversion does.
TEST(CharacterTables, Utf16WritesWhatUtf8Writes) {
    std::vector<char32_t> characters = CodePoints<char16_t>(0xD800, 0xDFFF);
    for (char32_t c = 0xFDD0; c <= 0xFDEF; ++c) {
        characters.push_back(c);
    }
    for (char32_t c = 0x80; c <= 0x9F; ++c) {
        characters.push_back(c);
    }
    for (const char32_t c : {0x2028U, 0x2029U, 0xFFFEU, 0xFFFFU, 0x1FFFEU, 0x10FFFFU, 0x100U, 0xFFU,
                             0U, 0x0DU, 0x0AU, 0x0DU, 0x09U, 0x26U, 0x3CU, 0x3EU, 0x1F600U}) {
        characters.push_back(c);
    }
    const std::u16string utf16 = TextOf<char16_t>(characters);
    for (const auto& [format, context] : EveryFormatAndRules()) {
        EXPECT_TRUE(SameFade(Utf8Of(Written<char16_t>(utf16, format)),
                             Written<char>(Utf8Of(utf16), format)))
            << context;
    }
}

// ---- The tables of first units against the engine's rules ----

using detail::CharacterKind;

// The kinds, a bit each, that the writer gives the code points from `first` to `last` by their
// code point, as it does where a table asks for a look.
unsigned KindsOf(char32_t first, char32_t last, const FadeFormat& format) {
    unsigned kinds = 0;
    for (char32_t c = first; c <= last; ++c) {
        kinds |= 1U << static_cast<unsigned>(detail::KindOf(c, format));
    }
    return kinds;
}

constexpr unsigned kPlainOnly = 1U << static_cast<unsigned>(CharacterKind::Plain);

// A first unit whose characters have `kinds`: one kind, or none where it starts no character
// (and is written as it stands), is told; more than one is looked at.
void ExpectTells(const detail::FirstUnit& unit, unsigned kinds, const std::string& context) {
    if (std::popcount(kinds) > 1) {
        EXPECT_TRUE(unit.look) << context << ": characters of several kinds not looked at";
        return;
    }
    EXPECT_FALSE(unit.look) << context << ": characters of one kind looked at";
    const unsigned told = 1U << static_cast<unsigned>(unit.kind);
    EXPECT_EQ(told, kinds == 0 ? kPlainOnly : kinds) << context;
}

// The code points that a lead byte starts in valid UTF-8, and the length it gives them; none
// for a continuation byte, C0, C1 and F5 to FF.
struct LeadRange {
    char32_t first = 1;
    char32_t last = 0;
    std::size_t length = 1;
};

LeadRange CodePointsOfLead(unsigned lead) {
    if (lead < 0x80) {
        return {lead, lead, 1};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        const char32_t first = (lead & 0x1FU) << 6U;
        return {first, first + 0x3F, 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const char32_t first = (lead & 0x0FU) << 12U;
        // E0 starts nothing below U+0800, and ED no surrogate.
        return {std::max<char32_t>(first, 0x800), lead == 0xED ? 0xD7FF : first + 0xFFF, 3};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const char32_t first = (lead & 0x07U) << 18U;
        return {std::max<char32_t>(first, 0x10000), std::min<char32_t>(first + 0x3FFFF, 0x10FFFF),
                4};
    }
    return {};
}

std::vector<std::pair<FadeFormat, std::string>> EveryRules() {
    std::vector<std::pair<FadeFormat, std::string>> formats;
    for (const CharacterRules rules : kEveryRules) {
        for (const LineBreaks lineBreaks : kEveryLineBreaks) {
            FadeFormat format;
            format.characters = rules;
            format.lineBreaks = lineBreaks;
            formats.emplace_back(format, "rules " + std::to_string(static_cast<int>(rules)) +
                                             ", line breaks " +
                                             std::to_string(static_cast<int>(lineBreaks)));
        }
    }
    return formats;
}

TEST(FirstUnits, Utf8TableTellsWhatTheRulesTellByTheLeadByte) {
    for (const auto& [format, context] : EveryRules()) {
        const detail::FirstUnits units = detail::FirstUnitsOf<char>(format);
        for (unsigned lead = 0; lead < detail::kFirstUnitsTold; ++lead) {
            const LeadRange range = CodePointsOfLead(lead);
            const std::string where = context + ", lead byte " + std::to_string(lead);
            ExpectTells(units[lead],
                        range.first <= range.last ? KindsOf(range.first, range.last, format) : 0,
                        where);
            if (range.first <= range.last) {
                EXPECT_EQ(units[lead].length, range.length) << where;
            }
        }
    }
}

TEST(FirstUnits, Utf16TablesTellWhatTheRulesTellByTheFirstUnit) {
    for (const auto& [format, context] : EveryRules()) {
        const detail::FirstUnits units = detail::FirstUnitsOf<char16_t>(format);
        for (unsigned unit = 0; unit < detail::kFirstUnitsTold; ++unit) {
            const std::string where = context + ", unit " + std::to_string(unit);
            ExpectTells(units[unit], KindsOf(unit, unit, format), where);
            EXPECT_EQ(units[unit].length, 1U) << where;
        }
        // From U+0100 on, by the upper byte: the 256 units it starts, each alone (a surrogate
        // too, lone), and for a high surrogate's, every pair that one of them starts.
        const std::array<bool, 256> look = detail::UpperBytesToLook(format);
        for (unsigned upper = 1; upper < look.size(); ++upper) {
            unsigned kinds = KindsOf(upper << 8U, upper << 8U | 0xFFU, format);
            if (upper >= 0xD8 && upper <= 0xDB) {
                const char32_t first = 0x10000 + ((upper - 0xD8) << 18U);
                kinds |= KindsOf(first, first + 0x3FFFF, format);
            }
            EXPECT_EQ(look[upper], kinds != kPlainOnly)
                << context << ", upper byte " << upper << ": kinds " << kinds;
        }
    }
}

}  // namespace
}  // namespace lumivane::cli
