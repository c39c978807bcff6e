// libFuzzer target for lumivane-fade's reading of UTF-8. The first byte says where the input is
// cut into parts, as reads from a pipe cut it (bit k set: a cut after byte 3k + 1 of the rest);
// the rest is the input. The decoder must agree with a plain decoder written out from the
// Unicode standard's table of well-formed byte sequences: on valid input it gives the same units
// (a leading byte order mark dropped), which encode back into exactly the input; on invalid
// input it stops at the same byte. A check that fails prints what broke and traps, which
// libFuzzer reports as a crash along with the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "utf8_decoder.h"

namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "utf8_fuzz: %s\n", what);
        __builtin_trap();
    }
}

// Table 3-7 of the Unicode standard: for each lead byte, the range of the second byte; the
// later bytes are always 80 to BF.
struct Lead {
    int length;
    unsigned char low;
    unsigned char high;
};
Lead LeadOf(unsigned char byte) {
    if (byte <= 0x7F)
        return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};  // 80 to C1, F5 to FF start nothing
}

// The units of `bytes`, or the offset of the first ill-formed sequence.
std::variant<std::u16string, std::size_t> PlainDecode(std::string_view bytes) {
    std::u16string units;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const Lead form = LeadOf(lead);
        if (form.length == 0 || at + static_cast<std::size_t>(form.length) > bytes.size()) {
            return at;
        }
        char32_t value = form.length == 1 ? lead : lead & (0xFFU >> (form.length + 1));
        for (int k = 1; k < form.length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
            const unsigned char low = k == 1 ? form.low : 0x80;
            const unsigned char high = k == 1 ? form.high : 0xBF;
            if (next < low || next > high) {
                return at;
            }
            value = value << 6U | (next & 0x3FU);
        }
        if (!(at == 0 && value == 0xFEFF)) {
            if (value >= 0x10000) {
                units += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10U));
                units += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FFU));
            } else {
                units += static_cast<char16_t>(value);
            }
        }
        at += static_cast<std::size_t>(form.length);
    }
    return units;
}

std::string PlainEncode(std::u16string_view units) {
    std::string bytes;
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t c = units[at];
        if (c >= 0xD800 && c <= 0xDBFF) {
            c = 0x10000 + ((c - 0xD800) << 10U) + (units[++at] - 0xDC00U);
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6U);
            bytes += static_cast<char>(0x80 | (c & 0x3FU));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12U);
            bytes += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
            bytes += static_cast<char>(0x80 | (c & 0x3FU));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18U);
            bytes += static_cast<char>(0x80 | (c >> 12U & 0x3FU));
            bytes += static_cast<char>(0x80 | (c >> 6U & 0x3FU));
            bytes += static_cast<char>(0x80 | (c & 0x3FU));
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned cuts = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    lumivane::cli::Utf8Decoder decoder;
    std::u16string units;
    bool valid = true;
    std::size_t from = 0;
    for (unsigned k = 0; k < 8 && valid; ++k) {
        const std::size_t cut = 3 * k + 1;
        if ((cuts >> k & 1U) != 0 && cut > from && cut < bytes.size()) {
            valid = decoder.Add(bytes.substr(from, cut - from), units);
            from = cut;
        }
    }
    valid = valid && decoder.Add(bytes.substr(from), units) && decoder.Finish();

    const auto expected = PlainDecode(bytes);
    if (const auto* bad = std::get_if<std::size_t>(&expected)) {
        Require(!valid, "accepted input that is not UTF-8");
        Require(decoder.BadByte() == *bad, "refused input at the wrong byte");
        return 0;
    }
    Require(valid, "refused valid UTF-8");
    Require(units == std::get<std::u16string>(expected), "decoded to other units");
    const std::string_view withoutMark =
        bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    Require(PlainEncode(units) == withoutMark, "units do not encode back into the input");
    return 0;
}
