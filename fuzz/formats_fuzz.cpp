// libFuzzer target for lumivane-fade's formats: the fade's writer in every format of its table,
// on any text, method, colours and draws. The input is read front to back:
//
//   pick, 1 byte      pick % 3 is the method (Original Fade, New Fade, Random Colors); pick / 3,
//                     how many units stand before the output in a buffer that ends where its
//                     room does, on the heap, which each format is written into too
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

#include <lumivane/color.h>
#include <lumivane/fade.h>
#include <lumivane/fade_format.h>
#include <lumivane/output_buffer.h>

#include "choices.h"
#include "format_reader.h"
#include "fuzz_input.h"
#include "legacy_color.h"
#include "markup_reader.h"
#include "output_file.h"
#include "string_out.h"
#include "unicode.h"
#include "walled_buffer.h"

namespace lumivane {
namespace {

using fuzzing::Input;
using fuzzing::InputRandom;
using fuzzing::Require;
using testing::StringOut;

// What the format named `format` writes for the character `c`, as its reader gives it back.
std::string Shown(char32_t c, std::string_view format) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool lineBreak = c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029;
    const bool htmlWhiteSpace = c == u'\t' || c == u'\f' || lineBreak;
    const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFEU) == 0xFFFEU;
    const bool replaced = (format == "span" && ((control && !htmlWhiteSpace) || noncharacter)) ||
                          (format == "ansi" && control && c != u'\t' && !lineBreak);
    std::string shown;
    testing::AppendUtf8(replaced ? 0xFFFD : c, shown);
    return shown;
}

// Everything the output went through, read back from an anonymous file.
std::string Written(std::string_view text, const FadeFormat& format, FadeMethod method,
                    ColorValue start, ColorValue end, RandomSource& random) {
    const int fd = memfd_create("formats_fuzz", 0);
    Require(fd >= 0, "no anonymous file");
    const int reader = dup(fd);
    cli::OutputFile file(fd, "formats_fuzz");
    {
        cli::FileBuffer out(file);
        WriteFade(text, format, method, start, end, out, random);
        out.Flush();
    }
    Require(!file.Finish().has_value(), "writing failed");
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
    const std::uint32_t pick = in.Bytes(1);
    const auto method = static_cast<FadeMethod>(pick % 3);
    const std::size_t lead = pick / 3;
    const auto start = static_cast<ColorValue>(in.Bytes(4));
    const auto end = static_cast<ColorValue>(in.Bytes(4));
    const InputRandom random(in);
    std::u16string units(in.UnitsLeft(), u'\0');
    for (char16_t& unit : units) {
        unit = in.Unit();
    }
    // The text as lumivane-fade holds it: UTF-8, a lone surrogate as U+FFFD.
    const std::u32string points = testing::CodePointsOf(units);
    const std::string text = testing::Utf8Of(points);

    // The engine's markup of the same text, and the colour a browser shows for each element.
    InputRandom forEngine = random;
    std::u16string markup;
    GenerateFadeInto(
        testing::Utf16Of(points), method, start, end,
        [&markup](std::u16string_view piece) { markup += piece; }, forEngine);
    std::vector<std::uint32_t> colors;
    for (const auto& element : testing::ReadElements(markup).value_or(testing::Elements())) {
        colors.push_back(testing::LegacyColor(element.color));
    }

    for (const auto& format : cli::kFormats) {
        InputRandom forFormat = random;
        const std::string written = Written(text, format.value.fade, method, start, end, forFormat);
        Require(forFormat.Count() == forEngine.Count(),
                "the format drew otherwise than the engine");
        // Against the wall, in both encodings: the same output, and no store past the room.
        InputRandom forWall = random;
        testing::WalledBuffer<char> walled(lead);
        WriteFade(text, format.value.fade, method, start, end, walled, forWall);
        Require(walled.Text() == written, "the output differs in a buffer of another size");
        const std::u16string text16 = testing::Utf16Of(points);
        InputRandom forWall16 = random;
        testing::WalledBuffer<char16_t> walled16(lead);
        WriteFade(text16, format.value.fade, method, start, end, walled16, forWall16);
        InputRandom forString16 = random;
        StringOut<char16_t> string16;
        WriteFade(text16, format.value.fade, method, start, end, string16, forString16);
        string16.Flush();
        Require(walled16.Text() == string16.text,
                "the UTF-16 output differs in a buffer of another size");
        if (format.name == "font") {
            Require(written == testing::Utf8Of(markup),
                    "the font format is not the engine's markup");
        }
        const auto read = testing::ReadFormat(written, format.name);
        Require(read.has_value(), "the output is not well-formed in its format");
        Require(read->size() == points.size(), "the output has another number of characters");
        for (std::size_t k = 0; k < points.size(); ++k) {
            const char32_t c = points[k];
            const bool bare =
                format.name != "font" && (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029);
            Require((*read)[k].character == Shown(c, format.name), "a character is not the text's");
            Require(bare ? !(*read)[k].color.has_value() : (*read)[k].color == colors[k],
                    "a character is not in the colour a browser shows it in");
        }
    }
    return 0;
}
