// The colours a browser shows for the markup's colour texts, the fade character by character, and
// the HTML that rich-text editors are handed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "color.h"
#include "fade.h"
#include "markup_reader.h"
#include "rich_text.h"
#include "surrogates.h"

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

// ---- The colour a browser shows -------------------------------------------------------------

// HTML's rules for parsing a legacy colour value, step by step as the standard writes them, on
// the text behind '#': the reference the engine's arithmetic is held to.
std::uint32_t LegacyColor(std::string digits) {
    const auto hex = [](char c) {
        return static_cast<std::uint32_t>(std::stoul(std::string(1, c), nullptr, 16));
    };
    if (digits.size() == 3) {
        return hex(digits[0]) * 17 << 16 | hex(digits[1]) * 17 << 8 | hex(digits[2]) * 17;
    }
    while (digits.empty() || digits.size() % 3 != 0) {
        digits += '0';
    }
    std::array<std::string, 3> parts;
    const std::size_t length = digits.size() / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        parts[i] = digits.substr(i * length, length);
        if (parts[i].size() > 8) {
            parts[i] = parts[i].substr(parts[i].size() - 8);
        }
    }
    while (parts[0].size() > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
        for (std::string& part : parts) {
            part.erase(0, 1);
        }
    }
    if (parts[0].size() > 2) {
        for (std::string& part : parts) {
            part.resize(2);
        }
    }
    std::uint32_t color = 0;
    for (const std::string& part : parts) {
        color = color << 8 | static_cast<std::uint32_t>(std::stoul(part, nullptr, 16));
    }
    return color;
}

std::string Digits(std::uint32_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xFU];
    }
    return text;
}

TEST(ShownColor, ReadsTheColourTextAsABrowserDoes) {
    const struct {
        std::uint32_t value;
        int digits;
        std::uint32_t shown;
    } kCases[] = {
        {0x0000FF, 6, 0x0000FF},    // six digits: as written
        {0xFFFF, 4, 0xFFFF00},      // New Fade's yellow end: FF, FF, 00
        {0xABC, 3, 0xAABBCC},       // three digits: #RGB
        {0x5, 1, 0x050000},         // one digit: 5, 0, 0
        {0x0, 1, 0x000000},         //
        {0xAB, 2, 0x0A0B00},        // two digits: A, B, 0
        {0x12345, 5, 0x123450},     // five: 12, 34, 50
        {0x1000000, 7, 0x100000},   // seven: 100, 000, 000, each kept to two
        {0x1298D0C, 7, 0x128DC0},   // the largest random colour: 129, 8D0, C00
        {0x12345678, 8, 0x124578},  // eight: 123, 456, 780
        {0x0120340, 7, 0x123400},   // 012, 034, 000: the zero in front of all three goes
        {0x000FFF, 6, 0x000FFF},    //
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ShownColor(c.value, c.digits), c.shown) << Digits(c.value, c.digits);
    }
}

TEST(ShownColor, AgreesWithTheStandardsStepsForEveryLength) {
    std::mt19937 random(20261214);
    for (int digits = 1; digits <= 8; ++digits) {
        for (int i = 0; i < 2'000; ++i) {
            // Now and then zeros in front, which the steps drop.
            std::uint32_t value = random() >> (random() % 2 == 0 ? 0 : random() % 32);
            value &= digits == 8 ? 0xFFFFFFFFU : (1U << (4 * digits)) - 1;
            EXPECT_EQ(ShownColor(value, digits), LegacyColor(Digits(value, digits)))
                << Digits(value, digits);
        }
    }
}

// ---- The fade character by character ------------------------------------------------------

TEST(VisitFade, GivesEachElementsCharacterAndColourText) {
    std::u16string text = u"ab\r\n\U0001F600<&x";
    text += char16_t{0xD800};  // a lone surrogate, a character of its own
    for (const FadeMethod method : kFadeMethods) {
        Pcg32Random forMarkup;
        Pcg32Random forVisit;
        const auto markup = GenerateFade(text, method, kBlue, 0x0000F00F, forMarkup);
        ASSERT_TRUE(markup.has_value());
        const auto elements = testing::ReadElements(*markup);
        ASSERT_TRUE(elements.has_value());
        std::vector<testing::Element> visited;
        ASSERT_TRUE(VisitFade(
            text, method, kBlue, 0x0000F00F,
            [&visited](const FadedCharacter& faded) {
                const std::string digits = Digits(faded.value, faded.digits);
                visited.push_back({std::u16string(digits.begin(), digits.end()),
                                   std::u16string(faded.character)});
            },
            forVisit));
        ASSERT_EQ(visited.size(), elements->size()) << Ascii(MethodName(method));
        for (std::size_t i = 0; i < visited.size(); ++i) {
            EXPECT_EQ(visited[i].color, (*elements)[i].color) << i;
            EXPECT_EQ(visited[i].character, (*elements)[i].character) << i;
        }
    }
    EXPECT_FALSE(VisitFade(u"", FadeMethod::Random, kBlue, kYellow, [](const FadedCharacter&) {
        ADD_FAILURE() << "a character of an empty text";
    }));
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

// A run of characters in black, the colour of a fade from black to black.
std::u16string Black(std::u16string_view inside) {
    return u"<font color=\"#000000\"><span style=\"color:#000000\">" + std::u16string(inside) +
           u"</span></font>";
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
        {u"a\tb", Black(u"a\tb")},
        // As the plain text's UTF-8 has them: no NUL, and U+FFFD for a lone surrogate.
        {std::u16string_view(u"a\0b", 3), Black(u"ab")},
        {std::u16string_view(u"\0", 1), u""},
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

// The characters of `html` with the colour of the run around each, and the line breaks as '\n':
// what a browser shows of it, read back.
struct Shown {
    std::u16string text;
    std::vector<std::uint32_t> colors;  // one for each unit of `text` that is not a line break
};

std::optional<Shown> ReadHtml(std::u16string_view html) {
    constexpr std::u16string_view kOpen = u"<font color=\"#";
    constexpr std::u16string_view kClose = u"</span></font>";
    Shown shown;
    bool inRun = false;
    std::uint32_t color = 0;
    while (!html.empty()) {
        if (html.starts_with(u"<br>") && !inRun) {
            shown.text += u'\n';
            html.remove_prefix(4);
        } else if (html.starts_with(kOpen) && !inRun) {
            const std::u16string hex(html.substr(kOpen.size(), 6));
            const std::u16string rest = u"\"><span style=\"color:#" + hex + u"\">";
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

// Random texts of every odd unit, by every method, between random colours: the HTML reads back
// as the text, its line breaks one each (and one more after a final one) and its NUL gone, and
// every character in the colour a browser shows its element in.
TEST(GenerateFadeHtml, ShowsEveryCharacterInItsElementsColour) {
    constexpr std::array<char16_t, 16> kUnits = {u'a',   u'Z',   u' ',   u' ',  u'<',  u'>',
                                                 u'&',   u'"',   u'\r',  u'\n', u'\0', u'\t',
                                                 0x2028, 0x2029, 0xD83C, 0xDF08};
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
        Pcg32Random forVisit;
        const auto html = Html(text, method, start, end, forHtml);
        if (text.empty()) {
            EXPECT_FALSE(html.has_value());
            continue;
        }
        ASSERT_TRUE(html.has_value());
        const auto shown = ReadHtml(*html);
        ASSERT_TRUE(shown.has_value()) << Ascii(*html);

        Shown expected;
        bool afterReturn = false;
        VisitFade(
            text, method, start, end,
            [&](const FadedCharacter& faded) {
                const char16_t first = faded.character.front();
                const bool lineFeedAfterReturn = afterReturn && first == u'\n';
                afterReturn = first == u'\r';
                if (first == u'\r' || first == u'\n' || first == 0x2028 || first == 0x2029) {
                    if (!lineFeedAfterReturn) {
                        expected.text += u'\n';
                    }
                    return;
                }
                if (first == u'\0') {
                    return;
                }
                const bool lone = faded.character.size() == 1 && IsSurrogate(first);
                const std::u16string character = lone ? u"\uFFFD" : std::u16string(faded.character);
                expected.text += character;
                for (std::size_t unit = 0; unit < character.size(); ++unit) {
                    expected.colors.push_back(ShownColor(faded.value, faded.digits));
                }
            },
            forVisit);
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
    ASSERT_TRUE(GenerateFade(u"abc", FadeMethod::Random, kBlue, kYellow, forMarkup));
    ASSERT_TRUE(Html(u"abc", FadeMethod::Random, kBlue, kYellow, forHtml));
    EXPECT_EQ(forMarkup.Draw(), forHtml.Draw());
}

}  // namespace
}  // namespace lumivane
