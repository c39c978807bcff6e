// The HTML that rich-text editors are handed: its characters by HTML's rules, and each in the
// colour a browser shows for the markup's colour text of its element.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumivane/color.h>
#include <lumivane/fade.h>
#include <lumivane/rich_text.h>

#include "legacy_color.h"
#include "markup_reader.h"
#include "unicode.h"

namespace lumivane {
namespace {

constexpr ColorValue kBlue = 0x00FF0000;
constexpr ColorValue kYellow = 0x0000FFFF;

std::string Ascii(std::u16string_view text) {
    std::string result;
    for (const char16_t unit : text) {
        result += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return result;
}

// ---- The HTML for rich-text editors -------------------------------------------------------

std::optional<std::u16string> Html(std::u16string_view text, FadeMethod method, ColorValue start,
                                   ColorValue end, RandomSource& random) {
    std::u16string html;
    if (!GenerateFadeHtml(
            text, method, start, end, [&html](std::u16string_view piece) { html += piece; },
            random)) {
        return std::nullopt;
    }
    return html;
}

// A run of characters in `color`, as the HTML writes it.
std::u16string RunOf(std::u16string_view color, std::u16string_view inside) {
    return u"<span style=\"color:#" + std::u16string(color) + u"\"><font color=\"#" +
           std::u16string(color) + u"\">" + std::u16string(inside) + u"</font></span>";
}

// A run of characters in black, the colour of a fade from black to black.
std::u16string Black(std::u16string_view inside) {
    return RunOf(u"000000", inside);
}

TEST(GenerateFadeHtml, EscapesBreaksLinesAndKeepsSpaces) {
    const std::u16string lone{u'a', char16_t{0xDC00}, u'b'};
    const struct {
        std::u16string_view text;
        std::u16string html;
    } kCases[] = {
        {u"a<b>&c", Black(u"a&lt;b&gt;&amp;c")},
        {u"\"quoted\" 'too'", Black(u"\"quoted\" 'too'")},
        {u"<script>x</script>", Black(u"&lt;script&gt;x&lt;/script&gt;")},
        {u"&amp;", Black(u"&amp;amp;")},
        {u"a\r\nb", Black(u"a") + u"<br>" + Black(u"b")},
        {u"a\rb", Black(u"a") + u"<br>" + Black(u"b")},
        {u"a\nb", Black(u"a") + u"<br>" + Black(u"b")},
        {u"a\u2028b", Black(u"a") + u"<br>" + Black(u"b")},
        {u"a\u2029b", Black(u"a") + u"<br>" + Black(u"b")},
        {u"a\n\rb", Black(u"a") + u"<br><br>" + Black(u"b")},  // LF CR: two breaks
        // A text that ends with a line break ends with an empty line, which HTML shows only
        // with one more break.
        {u"\r\n\r\n", u"<br><br><br>"},
        {u"\n", u"<br><br>"},
        {u"a\r\n", Black(u"a") + u"<br><br>"},
        // A space that HTML would fold away stays, as a no-break space.
        {u"a b", Black(u"a b")},
        {u"a  b", Black(u"a &nbsp;b")},
        {u"a   b", Black(u"a &nbsp; b")},
        {u" a ", Black(u"&nbsp;a&nbsp;")},
        {u"a \r\n b", Black(u"a&nbsp;") + u"<br>" + Black(u"&nbsp;b")},
        {u"  ", Black(u"&nbsp;&nbsp;")},
        // HTML's white space as it stands; U+FFFD for what HTML allows in no document: the other
        // control characters, NUL among them, noncharacters and a lone surrogate.
        {u"a\tb\fc", Black(u"a\tb\fc")},
        {std::u16string_view(u"a\0b", 3), Black(u"a\uFFFDb")},
        {std::u16string_view(u"\0", 1), Black(u"\uFFFD")},
        {u"\v\x1B\a\x7F\x85\x9F", Black(u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")},
        {u"\uFDD0\uFDEF\uFFFE\uFFFF\U0001FFFE\U0010FFFF",
         Black(u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")},
        {u"\uFDCF\uFDF0\uFFFD\u00A0\u0080", Black(u"\uFDCF\uFDF0\uFFFD\u00A0\uFFFD")},
        {u"\U0001F308", Black(u"\U0001F308")},
        {lone, Black(u"a\uFFFDb")},
    };
    for (const auto& c : kCases) {
        Pcg32Random random;
        EXPECT_EQ(Html(c.text, FadeMethod::Original, 0, 0, random), c.html) << Ascii(c.text);
    }
    Pcg32Random random;
    EXPECT_EQ(Html(u"", FadeMethod::Original, kBlue, kYellow, random), std::nullopt);
}

// Each run's colour is the one a browser shows for the markup's colour text, whatever its
// length: New Fade from a value to itself writes the value's own digits, one to eight of them.
TEST(GenerateFadeHtml, ShowsTheColourABrowserShowsForTheColourText) {
    const struct {
        std::uint32_t value;
        std::u16string_view shown;
    } kCases[] = {
        {0xFFFF, u"FFFF00"},      // New Fade's yellow end: FF, FF, 00
        {0xABC, u"AABBCC"},       // three digits: #RGB
        {0x5, u"050000"},         // one digit: 5, 0, 0
        {0x0, u"000000"},         //
        {0xAB, u"0A0B00"},        // two digits: A, B, 0
        {0x12345, u"123450"},     // five: 12, 34, 50
        {0x1000000, u"100000"},   // seven: 100, 000, 000, each kept to two
        {0x1298D09, u"128D90"},   // the largest random colour: 129, 8D0, 900
        {0x12345678, u"124578"},  // eight: 123, 456, 780
        {0xFF0000, u"FF0000"},    // six: as written
    };
    for (const auto& c : kCases) {
        Pcg32Random random;
        const auto value = static_cast<ColorValue>(c.value);
        EXPECT_EQ(Html(u"a", FadeMethod::New, value, value, random), RunOf(c.shown, u"a"))
            << std::hex << c.value;
    }
    std::mt19937 random(20261214);
    for (int digits = 1; digits <= 8; ++digits) {
        for (int i = 0; i < 500; ++i) {
            const std::uint32_t lowest = digits == 1 ? 0 : 1U << (4 * (digits - 1));
            const std::uint32_t highest = digits == 8 ? 0xFFFFFFFFU : (1U << (4 * digits)) - 1;
            const std::uint32_t value =
                std::uniform_int_distribution<std::uint32_t>(lowest, highest)(random);
            const std::string text = testing::HexDigits(value, digits);
            const std::string shown = testing::HexDigits(testing::LegacyColor(text), 6);
            Pcg32Random draws;
            const auto html = Html(u"a", FadeMethod::New, static_cast<ColorValue>(value),
                                   static_cast<ColorValue>(value), draws);
            EXPECT_EQ(html, RunOf(std::u16string(shown.begin(), shown.end()), u"a")) << text;
        }
    }
}

// The characters of `html` with the colour of the run around each, and the line breaks as '\n':
// what a browser shows of it, read back.
struct Shown {
    std::u16string text;
    std::vector<std::uint32_t> colors;  // one for each unit of `text` that is not a line break
};

std::optional<Shown> ReadHtml(std::u16string_view html) {
    constexpr std::u16string_view kOpen = u"<span style=\"color:#";
    constexpr std::u16string_view kClose = u"</font></span>";
    Shown shown;
    bool inRun = false;
    std::uint32_t color = 0;
    while (!html.empty()) {
        if (html.starts_with(u"<br>") && !inRun) {
            shown.text += u'\n';
            html.remove_prefix(4);
        } else if (html.starts_with(kOpen) && !inRun) {
            const std::u16string hex(html.substr(kOpen.size(), 6));
            const std::u16string rest = u"\"><font color=\"#" + hex + u"\">";
            if (html.substr(kOpen.size() + 6, rest.size()) != rest) {
                return std::nullopt;
            }
            inRun = true;
            color = static_cast<std::uint32_t>(std::stoul(Ascii(hex), nullptr, 16));
            html.remove_prefix(kOpen.size() + 6 + rest.size());
        } else if (html.starts_with(kClose) && inRun) {
            inRun = false;
            html.remove_prefix(kClose.size());
        } else if (!inRun || html.front() == u'<' || html.front() == u'>') {
            return std::nullopt;
        } else {
            char16_t unit = html.front();
            std::size_t length = 1;
            for (const auto& [entity, meaning] :
                 {std::pair<std::u16string_view, char16_t>{u"&amp;", u'&'},
                  {u"&lt;", u'<'},
                  {u"&gt;", u'>'},
                  {u"&nbsp;", u' '}}) {
                if (html.starts_with(entity)) {
                    unit = meaning;
                    length = entity.size();
                }
            }
            if (unit == u'&' && length == 1) {
                return std::nullopt;  // an ampersand that was not escaped
            }
            shown.text += unit;
            shown.colors.push_back(color);
            html.remove_prefix(length);
        }
    }
    return inRun ? std::nullopt : std::optional<Shown>(shown);
}

// What HTML's rules make of a character of the text: U+FFFD for a control character but HTML's
// white space, a noncharacter or a lone surrogate.
std::u16string HtmlCharacter(std::u16string_view character) {
    const char32_t c = testing::CodePointsOf(character).front();
    const bool lone = character.size() == 1 && c == 0xFFFD && character.front() != 0xFFFD;
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool whiteSpace = c == u'\t' || c == u'\f';
    const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFEU) == 0xFFFEU;
    return lone || (control && !whiteSpace) || noncharacter ? u"\uFFFD" : std::u16string(character);
}

// Random texts of every odd unit, by every method, between random colours: the HTML reads back
// as the text, its line breaks one each (and one more after a final one), what HTML allows in no
// document as U+FFFD, and every character in the colour a browser shows its element in.
TEST(GenerateFadeHtml, ShowsEveryCharacterInItsElementsColour) {
    constexpr std::array<char16_t, 24> kUnits = {u'a',   u'Z',   u' ',   u' ',   u'<',   u'>',
                                                 u'&',   u'"',   u'\r',  u'\n',  u'\0',  u'\t',
                                                 0x2028, 0x2029, 0xD83C, 0xDF08, u'\f',  0x001B,
                                                 0x0085, 0xFDD0, 0xFFFF, 0xD800, 0x00E9, 0x000B};
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) {
            text += kUnits[random() % kUnits.size()];
        }
        const FadeMethod method = kFadeMethods[random() % 3];
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        Pcg32Random forHtml;
        Pcg32Random forMarkup;
        const auto html = Html(text, method, start, end, forHtml);
        if (text.empty()) {
            EXPECT_FALSE(html.has_value());
            continue;
        }
        ASSERT_TRUE(html.has_value());
        const auto shown = ReadHtml(*html);
        ASSERT_TRUE(shown.has_value()) << Ascii(*html);

        // From the markup's elements: each character and its colour text.
        const auto elements =
            testing::ReadElements(*GenerateFade(text, MethodName(method), start, end, forMarkup));
        ASSERT_TRUE(elements.has_value());
        Shown expected;
        bool afterReturn = false;
        for (const testing::Element& element : *elements) {
            const char16_t first = element.character.front();
            const bool lineFeedAfterReturn = afterReturn && first == u'\n';
            afterReturn = first == u'\r';
            if (first == u'\r' || first == u'\n' || first == 0x2028 || first == 0x2029) {
                if (!lineFeedAfterReturn) {
                    expected.text += u'\n';
                }
                continue;
            }
            const std::u16string character = HtmlCharacter(element.character);
            expected.text += character;
            for (std::size_t unit = 0; unit < character.size(); ++unit) {
                expected.colors.push_back(testing::LegacyColor(element.color));
            }
        }
        // The empty line after a final line break needs a break of its own in HTML.
        if (expected.text.ends_with(u'\n')) {
            expected.text += u'\n';
        }
        EXPECT_EQ(shown->text, expected.text) << Ascii(text);
        EXPECT_EQ(shown->colors, expected.colors) << Ascii(text);
    }
}

TEST(GenerateFadeHtml, DrawsWhatGenerateFadeDraws) {
    Pcg32Random forMarkup;
    Pcg32Random forHtml;
    ASSERT_TRUE(GenerateFade(u"abc", u"Random Colors", kBlue, kYellow, forMarkup));
    ASSERT_TRUE(Html(u"abc", FadeMethod::Random, kBlue, kYellow, forHtml));
    EXPECT_EQ(forMarkup.Draw(), forHtml.Draw());
}

}  // namespace
}  // namespace lumivane
