// lumivane-fade's formats, from its table: each written exactly, each read back as its reader
// reads it, and random texts through the whole road against each method's own rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>

#include "choices.h"
#include "format_reader.h"
#include "legacy_color.h"
#include "markup_reader.h"
#include "output_file.h"
#include "platform.h"
#include "temporary_file.h"
#include "text_input.h"
#include "unicode.h"

namespace lumivane::cli {
namespace {

using testing::RandomCodePoints;
using testing::TemporaryFile;
using testing::Utf16Of;
using testing::Utf8Of;

// The fade of `text` in the format named `format`, as lumivane-fade writes it to a file.
std::string Written(std::string_view text, std::string_view format,
                    FadeMethod method = FadeMethod::Original, ColorValue start = kDefaultStartColor,
                    ColorValue end = kDefaultEndColor, RandomSource& random = ProgramRandom()) {
    // A name the table does not hold throws, and the test fails with it.
    const auto* choice = std::get<const Choice<Format>*>(FindChoice(kFormats, format, "format"));
    const TemporaryFile file;
    auto opened = OutputFile::Replacing(file.Path());
    auto& output = std::get<OutputFile>(opened);
    FileBuffer buffer(output);
    WriteFade(text, choice->value.fade, method, start, end, buffer, random);
    buffer.Flush();
    EXPECT_FALSE(output.Finish().has_value());
    return file.Content();
}

constexpr std::string_view kSharedFirstBytes = "\u0085\u2028\uFDD0\U0001F600\U0001FFFE\U0010FFFF";

TEST(WriteFade, WritesEachFormat) {
    const struct {
        std::string_view name;
        std::string_view format;
        std::string_view text;
        std::string_view written;
    } cases[] = {
        {"font", "font", "ab", "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#808080>b</FONT>"},
        {"span", "span", "ab",
         "<span style=\"color:#0000FF\">a</span><span style=\"color:#808080\">b</span>"},
        {"bbcode", "bbcode", "ab", "[color=#0000FF]a[/color][color=#808080]b[/color]"},
        {"ansi", "ansi", "ab", "\x1B[38;2;0;0;255ma\x1B[38;2;128;128;128mb\x1B[39m"},
        // Markup characters: the window's markup copies them; HTML5 escapes them.
        {"font keeps markup", "font", "<&>",
         "<FONT COLOR=#0000FF><</FONT><FONT COLOR=#5555AA>&</FONT><FONT COLOR=#AAAA55>></FONT>"},
        {"span escapes markup", "span", "<&>\"'",
         "<span style=\"color:#0000FF\">&lt;</span><span style=\"color:#3333CC\">&amp;</span>"
         "<span style=\"color:#666699\">&gt;</span><span style=\"color:#999966\">\"</span>"
         "<span style=\"color:#CCCC33\">'</span>"},
        {"bbcode keeps brackets", "bbcode", "[b]",
         "[color=#0000FF][[/color][color=#5555AA]b[/color][color=#AAAA55]][/color]"},
        // Line breaks: elements of their own in the window's markup; bare elsewhere, each CR LF
        // one <br> in HTML5, and the terminal's own colour back before each.
        {"font line breaks", "font", "a\r\nb",
         "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#4040BF>\r</FONT>"
         "<FONT COLOR=#808080>\n</FONT><FONT COLOR=#BFBF40>b</FONT>"},
        {"span line breaks", "span", "a\r\nb\rc\nd\u2028e\u2029",
         "<span style=\"color:#0000FF\">a</span><br>\r\n<span style=\"color:#4646B9\">b</span>"
         "<br>\r<span style=\"color:#74748B\">c</span><br>\n<span style=\"color:#A2A25D\">d</span>"
         "<br>\u2028<span style=\"color:#D1D12E\">e</span><br>\u2029"},
        {"bbcode line breaks", "bbcode", "a\r\nb\n",
         "[color=#0000FF]a[/color]\r\n[color=#999966]b[/color]\n"},
        {"ansi line breaks", "ansi", "a\nb\r\n\nc",
         "\x1B[38;2;0;0;255ma\x1B[39m\n\x1B[38;2;73;73;182mb\x1B[39m\r\n\n"
         "\x1B[38;2;219;219;36mc\x1B[39m"},
        {"ansi ends on a line break", "ansi", "a\n", "\x1B[38;2;0;0;255ma\x1B[39m\n"},
        {"ansi only line breaks", "ansi", "\n\n", "\n\n"},
        // A pair of UTF-16 is one character; so is every code point in UTF-8.
        {"span emoji and accents", "span", "é🌈",
         "<span style=\"color:#0000FF\">é</span><span style=\"color:#808080\">🌈</span>"},
        // What a reader cannot take: controls in a terminal, controls and noncharacters in HTML.
        {"ansi controls", "ansi", "\x1B\t\x7F\u009B",
         "\x1B[38;2;0;0;255m\uFFFD\x1B[38;2;64;64;191m\t\x1B[38;2;128;128;128m\uFFFD"
         "\x1B[38;2;191;191;64m\uFFFD\x1B[39m"},
        {"span controls", "span", std::string_view("\0\f\uFDD0\U0001FFFF", 9),
         "<span style=\"color:#0000FF\">\uFFFD</span><span style=\"color:#4040BF\">\f</span>"
         "<span style=\"color:#808080\">\uFFFD</span><span style=\"color:#BFBF40\">\uFFFD</span>"},
        {"font and bbcode keep them", "bbcode", std::string_view("\0\x1B", 2),
         std::string_view("[color=#0000FF]\0[/color][color=#808080]\x1B[/color]", 48)},
        // Characters that share their first byte with others of another kind: a C1 control
        // (C2), a line separator (E2), noncharacters (EF, F0, F4) and an emoji among them (F0).
        {"font by more than the first byte", "font", kSharedFirstBytes,
         "<FONT COLOR=#0000FF>\u0085</FONT><FONT COLOR=#2A2AD4>\u2028</FONT>"
         "<FONT COLOR=#5555AA>\uFDD0</FONT><FONT COLOR=#808080>\U0001F600</FONT>"
         "<FONT COLOR=#AAAA55>\U0001FFFE</FONT><FONT COLOR=#D4D42A>\U0010FFFF</FONT>"},
        {"span by more than the first byte", "span", kSharedFirstBytes,
         "<span style=\"color:#0000FF\">\uFFFD</span><br>\u2028<span style=\"color:#5555AA\">\uFFFD"
         "</span><span style=\"color:#808080\">\U0001F600</span><span style=\"color:#AAAA55\">"
         "\uFFFD</span><span style=\"color:#D4D42A\">\uFFFD</span>"},
        {"bbcode by more than the first byte", "bbcode", kSharedFirstBytes,
         "[color=#0000FF]\u0085[/color]\u2028[color=#5555AA]\uFDD0[/color][color=#808080]"
         "\U0001F600[/color][color=#AAAA55]\U0001FFFE[/color][color=#D4D42A]\U0010FFFF[/color]"},
        {"ansi by more than the first byte", "ansi", kSharedFirstBytes,
         "\x1B[38;2;0;0;255m\uFFFD\x1B[39m\u2028\x1B[38;2;85;85;170m\uFDD0"
         "\x1B[38;2;128;128;128m\U0001F600\x1B[38;2;170;170;85m\U0001FFFE"
         "\x1B[38;2;212;212;42m\U0010FFFF\x1B[39m"},
        {"nothing for no text", "ansi", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.text, c.format), c.written) << c.name;
    }
}

// Every format shows what a browser shows for the window's colour text, short or long.
TEST(WriteFade, WritesTheColourABrowserShows) {
    // New Fade from black to white: "0" shows as #000000, "7FFFFF" as it stands.
    EXPECT_EQ(Written("ab", "bbcode", FadeMethod::New, 0, 0xFFFFFF),
              "[color=#000000]a[/color][color=#7FFFFF]b[/color]");
    // From blue to yellow the second half starts "FFFF" in four digits: #FFFF00 in a browser.
    EXPECT_EQ(Written("a", "span", FadeMethod::New, 0x0000FFFF, 0x0000FFFF),
              "<span style=\"color:#FFFF00\">a</span>");
    EXPECT_EQ(Written("a", "ansi", FadeMethod::New, 0x00000FFF, 0),
              "\x1B[38;2;255;255;255ma\x1B[39m");  // "FFF" is #FFFFFF
    // Random Colors past 24 bits: (65000 × 0.96875 + 1) × (300 × 0.9375) is 17,710,242, seven
    // digits "10E3CA2", which a browser reads as 10E 3CA 200 and shows as #103C20.
    struct Fixed final : RandomSource {
        std::array<float, 2> draws = {0.96875F, 0.9375F};
        std::size_t next = 0;
        float Draw() override { return draws[next++ % 2]; }
    } drawn;
    EXPECT_EQ(Written("a", "bbcode", FadeMethod::Random, 0, 0, drawn), "[color=#103C20]a[/color]");
}

// Each format read back as its reader reads it gives the text, every character but the line
// breaks in the colour a browser shows its FONT element in; Random Colors draws alike in all.
TEST(WriteFade, ShowsTheSameColoursInEveryFormat) {
    std::mt19937 random(23);
    for (int round = 0; round < 40; ++round) {
        // Only what every format writes as it stands, or escaped: what a reader cannot take is
        // replaced, as the examples above show. Then line breaks and markup characters.
        std::u32string codePoints = RandomCodePoints(random, 1 + random() % 300);
        std::erase_if(codePoints, [](char32_t c) {
            return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) ||
                   (c & 0xFFFE) == 0xFFFE;
        });
        if (codePoints.empty()) {
            continue;
        }
        for (std::size_t k = 0; k < codePoints.size(); k += 1 + random() % 20) {
            codePoints[k] = U"\r\n<&> \u2028\u2029"[random() % 8];
        }
        const std::string text = Utf8Of(codePoints);
        const auto method = static_cast<FadeMethod>(round % 3);
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        const Pcg32Random draws;
        // The colour a browser shows for each element of the engine's markup.
        Pcg32Random forMarkup = draws;
        const auto elements = testing::ReadElements(
            *GenerateFade(Utf16Of(codePoints), MethodName(method), start, end, forMarkup));
        ASSERT_TRUE(elements.has_value());
        std::vector<std::uint32_t> shown;
        for (const auto& element : *elements) {
            shown.push_back(testing::LegacyColor(element.color));
        }
        for (const auto& choice : kFormats) {
            const std::string_view format = choice.name;
            Pcg32Random forFormat = draws;
            const auto read =
                testing::ReadFormat(Written(text, format, method, start, end, forFormat), format);
            ASSERT_TRUE(read.has_value()) << format << " round " << round;
            ASSERT_EQ(read->size(), shown.size()) << format << " round " << round;
            std::string characters;
            for (std::size_t k = 0; k < read->size(); ++k) {
                const auto& character = (*read)[k];
                characters += character.character;
                const bool lineBreak = character.character == "\r" || character.character == "\n" ||
                                       character.character == "\u2028" ||
                                       character.character == "\u2029";
                if (format == "font" || !lineBreak) {
                    EXPECT_EQ(character.color, shown[k]) << format << " at " << k;
                } else {
                    EXPECT_EQ(character.color, std::nullopt) << format << " at " << k;
                }
            }
            EXPECT_EQ(characters, text) << format << " round " << round;
        }
    }
}

// ---- The whole road: file in, markup out ------------------------------------------------------

// The colour texts of a fade of `count` characters, each worked out from its method's rule here
// and not by the engine: Original Fade moves each channel from start to end in `count` equal
// steps, start + k × step rounded half to even, as RRGGBB; New Fade adds (end − start) / count,
// cut towards zero, k times to the packed value, in its digits with no zeros in front; Random
// Colors is (65000 × u1 + 1) × (300 × u2) of two draws, u2's product in single precision,
// rounded half to even, in its digits.
std::vector<std::string> ColorTextsOf(FadeMethod method, ColorValue start, ColorValue end,
                                      std::size_t count, RandomSource& random) {
    const auto hex = [](long long value, int digits) {
        std::array<char, 17> text{};
        std::snprintf(text.data(), text.size(), "%0*llX", digits, value);
        return std::string(text.data());
    };
    const auto channel = [count](ColorValue from, ColorValue to, unsigned shift, std::size_t k) {
        const int a = from >> shift & 0xFF;
        const int b = to >> shift & 0xFF;
        const double step = (b - a) / static_cast<double>(count);
        return static_cast<long long>(std::nearbyint(a + static_cast<double>(k) * step));
    };
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < count; ++k) {
        switch (method) {
            case FadeMethod::Original:  // held 0x00BBGGRR, written red first
                texts.push_back(hex(channel(start, end, 0, k), 2) +
                                hex(channel(start, end, 8, k), 2) +
                                hex(channel(start, end, 16, k), 2));
                break;
            case FadeMethod::New: {
                const long long step =
                    (static_cast<long long>(end) - start) / static_cast<long long>(count);
                texts.push_back(hex(start + static_cast<long long>(k) * step, 1));
                break;
            }
            case FadeMethod::Random: {
                const float u1 = random.Draw();
                const float u2 = random.Draw();
                const float second = 300.0F * u2;
                const double color =
                    (65000.0 * static_cast<double>(u1) + 1.0) * static_cast<double>(second);
                texts.push_back(hex(static_cast<long long>(std::nearbyint(color)), 1));
                break;
            }
        }
    }
    return texts;
}

// Random texts, long enough to fill the output's buffer more than once, read from a file and
// written in the window's markup: byte for byte one element per code point, as the markup's
// rule and each method's colours give it.
TEST(LumivaneFade, WritesTheWindowsMarkup) {
    std::mt19937 random(99);
    for (int round = 0; round < 60; ++round) {
        const std::u32string text = RandomCodePoints(random, 1 + random() % 4000);
        const TemporaryFile input(Utf8Of(text));
        const int fd = platform::OpenForReading(input.Path());
        const auto read = ReadText(fd);
        platform::Close(fd);
        ASSERT_EQ(std::get<TextStore>(read).Text(), Utf8Of(text));

        const auto method = static_cast<FadeMethod>(round % 3);
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        // Two random sources that draw the same.
        struct Replay final : RandomSource {
            explicit Replay(unsigned seed) : random(seed) {}
            float Draw() override { return static_cast<float>(random() >> 8U) / 16777216.0F; }
            std::mt19937 random;
        } forOutput(static_cast<unsigned>(round)), forExpected(static_cast<unsigned>(round));
        const auto colors = ColorTextsOf(method, start, end, text.size(), forExpected);
        std::string expected;
        for (std::size_t k = 0; k < text.size(); ++k) {
            expected += "<FONT COLOR=#" + colors[k] + ">" + Utf8Of(text.substr(k, 1)) + "</FONT>";
        }
        const std::string written =
            Written(std::get<TextStore>(read).Text(), "font", method, start, end, forOutput);
        // Where they part, from the start of that element: the whole texts would fill pages.
        const auto parted = std::ranges::mismatch(written, expected).in1 - written.begin();
        const std::size_t from = written.rfind('<', static_cast<std::size_t>(parted));
        const auto there = [from](const std::string& bytes) {
            return bytes.substr(std::min(from, bytes.size()), 80);
        };
        EXPECT_TRUE(written == expected)
            << "round " << round << ", from byte " << from << ":\n  written  " << there(written)
            << "\n  expected " << there(expected);
    }
}

}  // namespace
}  // namespace lumivane::cli
