// libFuzzer target for lumivane-fade's check of UTF-8, on the input as it stands. The check
// must agree with a plain decoder written out from the Unicode standard's table of well-formed
// byte sequences: it accepts what that decodes, and on invalid input it stops at the same byte,
// saying whether the text ended inside a character that was well-formed so far. A check that
// fails prints what broke and traps, which libFuzzer reports as a crash along with the input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "require.h"
#include "utf8_check.h"

namespace {

using lumivane::fuzzing::Require;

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

// The offset of the first ill-formed sequence of `bytes` and whether the end cut it short, or
// nullopt for UTF-8.
std::optional<std::pair<std::size_t, bool>> PlainFault(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const Lead form = LeadOf(lead);
        if (form.length == 0) {
            return std::pair{at, false};
        }
        for (int k = 1; k < form.length; ++k) {
            const std::size_t next = at + static_cast<std::size_t>(k);
            if (next == bytes.size()) {
                return std::pair{at, true};
            }
            const auto byte = static_cast<unsigned char>(bytes[next]);
            const unsigned char low = k == 1 ? form.low : 0x80;
            const unsigned char high = k == 1 ? form.high : 0xBF;
            if (byte < low || byte > high) {
                return std::pair{at, false};
            }
        }
        at += static_cast<std::size_t>(form.length);
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto fault = lumivane::cli::FindUtf8Fault(bytes);
    const auto expected = PlainFault(bytes);
    Require(fault.has_value() == expected.has_value(),
            fault ? "refused valid UTF-8" : "accepted input that is not UTF-8");
    if (fault) {
        Require(fault->offset == expected->first, "refused input at the wrong byte");
        Require(fault->cutShort == expected->second, "said the end cut it short, or not, wrongly");
    }
    return 0;
}
