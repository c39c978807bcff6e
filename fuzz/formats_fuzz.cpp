// libFuzzer target for lumivane-fade's formats: every format's writer on any text, method,
// colours and draws. The input is read front to back:
//
//   pick, 1 byte      pick % 3 is the method (Original Fade, New Fade, Random Colors)
//   start, end        4 bytes each: colour values with any bits
//   draws, 3 × 3      three 24-bit draws that the random source hands out in turn
//   text              the rest, as UTF-16 units, written out as UTF-8 (a lone surrogate as
//                     U+FFFD, as the window's Copy writes it), as lumivane-fade reads it
//
// Each format's output, read back as its reader reads it, must give the text character by
// character, each in the colour a browser shows its FONT element in, but for line breaks, which
// stand bare, and what the format's reader cannot take, which is U+FFFD; the font format must be
// the engine's markup byte for byte; and every format must draw what the engine draws. A check
// that fails prints what broke and traps, which libFuzzer reports as a crash with the input.

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "fade.h"
#include "format_reader.h"
#include "formats.h"
#include "fuzz_input.h"
#include "markup_output.h"

namespace lumivane {
namespace {

using fuzzing::Input;
using fuzzing::InputRandom;

void Require(bool holds, const char* what) {
    fuzzing::Require(holds, "formats_fuzz", what);
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6U);
        out += static_cast<char>(0x80 | (c & 0x3FU));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12U);
        out += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
        out += static_cast<char>(0x80 | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | c >> 18U);
        out += static_cast<char>(0x80 | (c >> 12U & 0x3FU));
        out += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
        out += static_cast<char>(0x80 | (c & 0x3FU));
    }
}

// The code points of `units`, a lone surrogate as U+FFFD.
std::vector<char32_t> CodePoints(std::u16string_view units) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && at + 1 < units.size() && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((unit - 0xD800U) << 10U) + (units[++at] - 0xDC00U));
        } else {
            points.push_back(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
        }
    }
    return points;
}

// What `format` writes for the character `c`, as its reader gives it back.
std::string Shown(char32_t c, cli::Format format) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool lineBreak = c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029;
    const bool htmlWhiteSpace = c == u'\t' || c == u'\f' || lineBreak;
    const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFEU) == 0xFFFEU;
    const bool replaced =
        (format == cli::Format::Span && ((control && !htmlWhiteSpace) || noncharacter)) ||
        (format == cli::Format::Ansi && control && c != u'\t' && !lineBreak);
    std::string shown;
    AppendUtf8(replaced ? 0xFFFD : c, shown);
    return shown;
}

// Everything the output went through, read back from an anonymous file.
std::string Written(std::string_view text, cli::Format format, FadeMethod method, ColorValue start,
                    ColorValue end, RandomSource& random) {
    const int fd = memfd_create("formats_fuzz", 0);
    Require(fd >= 0, "no anonymous file");
    const int reader = dup(fd);
    cli::MarkupOutput output(fd, "formats_fuzz");
    cli::WriteFade(text, format, method, start, end, output, random);
    Require(!output.Finish().has_value(), "writing failed");
    std::string written;
    std::array<char, 65536> buffer{};
    for (off_t at = 0;;) {
        const ssize_t got = pread(reader, buffer.data(), buffer.size(), at);
        Require(got >= 0, "reading back failed");
        if (got == 0) {
            break;
        }
        written.append(buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    close(reader);
    return written;
}

}  // namespace
}  // namespace lumivane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivane;
    Input in(data, size);
    const auto method = static_cast<FadeMethod>(in.Bytes(1) % 3);
    const auto start = static_cast<ColorValue>(in.Bytes(4));
    const auto end = static_cast<ColorValue>(in.Bytes(4));
    const InputRandom random(in);
    std::u16string units(in.UnitsLeft(), u'\0');
    for (char16_t& unit : units) {
        unit = in.Unit();
    }
    const std::vector<char32_t> points = CodePoints(units);
    std::u16string clean;  // the text as lumivane-fade holds it: no lone surrogate
    std::string text;
    for (const char32_t c : points) {
        AppendUtf8(c, text);
        if (c >= 0x10000) {
            clean += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10U));
            clean += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FFU));
        } else {
            clean += static_cast<char16_t>(c);
        }
    }

    InputRandom forEngine = random;
    std::vector<std::uint32_t> colors;
    std::string markup;
    GenerateFade(
        clean, method, start, end,
        [&markup](std::u16string_view piece) {
            for (const char32_t c : CodePoints(piece)) {
                AppendUtf8(c, markup);
            }
        },
        forEngine);
    InputRandom forVisit = random;
    VisitFade(
        clean, method, start, end,
        [&colors](const FadedCharacter& c) { colors.push_back(ShownColor(c.value, c.digits)); },
        forVisit);

    for (const cli::Format format : cli::kFormats) {
        InputRandom forFormat = random;
        const std::string written = Written(text, format, method, start, end, forFormat);
        Require(forFormat.Count() == forEngine.Count(),
                "the format drew otherwise than the engine");
        if (format == cli::Format::Font) {
            Require(written == markup, "the font format is not the engine's markup");
        }
        const auto read = testing::ReadFormat(written, format);
        Require(read.has_value(), "the output is not well-formed in its format");
        Require(read->size() == points.size(), "the output has another number of characters");
        for (std::size_t k = 0; k < points.size(); ++k) {
            const char32_t c = points[k];
            const bool bare = format != cli::Format::Font &&
                              (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029);
            Require((*read)[k].character == Shown(c, format), "a character is not the text's");
            Require(bare ? !(*read)[k].color.has_value() : (*read)[k].color == colors[k],
                    "a character is not in the colour a browser shows it in");
        }
    }
    return 0;
}
