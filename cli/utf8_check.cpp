#include "utf8_check.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumivane::cli {
namespace {

// The length of the sequence that `lead` starts and the range of its second byte (the later
// ones are always 80 to BF), narrower after some leads so that overlong forms, surrogates and
// values past U+10FFFF are refused; length 0 for a byte that starts nothing.
struct Lead {
    std::size_t length;
    int lowest;
    int highest;
};

constexpr Lead LeadOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF};
    }
    return {0, 0, 0};  // a continuation byte, C0, C1 or F5 to FF
}

// The first fault, found sequence by sequence, and what it is.
std::optional<Utf8Fault> FirstFault(std::string_view bytes) {
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const Lead form = LeadOf(lead);
        if (form.length == 0) {
            return Utf8Fault{at, false};
        }
        for (std::size_t k = 1; k < form.length; ++k) {
            if (at + k == size) {
                return Utf8Fault{at, true};
            }
            const int next = static_cast<unsigned char>(bytes[at + k]);
            const int lowest = k == 1 ? form.lowest : 0x80;
            const int highest = k == 1 ? form.highest : 0xBF;
            if (next < lowest || next > highest) {
                return Utf8Fault{at, false};
            }
        }
        at += form.length;
    }
    return std::nullopt;
}

// Whether any of bytes[from, to) breaks a rule of UTF-8, each byte judged only by itself and
// the three bytes before it (bytes[from - 3] on must be readable): a byte must be a continuation
// exactly when a lead among those three still waits for one, C0, C1 and F5 to FF start nothing,
// and after E0, ED, F0 and F4 the second byte has a narrower range. Together these are the
// standard's rules for well-formed UTF-8. No byte waits on the one before and the loop takes no
// branch, so GCC at -O3, as the optimised builds compile it, checks sixteen bytes at a time
// (GCC 12 at -O2 and clang 14 judge that not worth it and go byte by byte).
bool Breaks(const unsigned char* bytes, std::size_t from, std::size_t to) {
    unsigned char broken = 0;
    for (std::size_t i = from; i < to; ++i) {
        const unsigned char c = bytes[i];
        const unsigned char p1 = bytes[i - 1];
        const unsigned char p2 = bytes[i - 2];
        const unsigned char p3 = bytes[i - 3];
        const bool continuation = (c & 0xC0U) == 0x80U;
        const bool awaited = p1 >= 0xC0 || p2 >= 0xE0 || p3 >= 0xF0;
        broken |= static_cast<unsigned char>(continuation != awaited);
        broken |= static_cast<unsigned char>(c == 0xC0 || c == 0xC1 || c >= 0xF5);
        broken |= static_cast<unsigned char>((p1 == 0xE0 && c < 0xA0) || (p1 == 0xED && c > 0x9F) ||
                                             (p1 == 0xF0 && c < 0x90) || (p1 == 0xF4 && c > 0x8F));
    }
    return broken != 0;
}

}  // namespace

std::optional<Utf8Fault> FindUtf8Fault(std::string_view bytes) {
    // The first and last three bytes are judged in small copies with zeros around them: nothing
    // before the text waits for a continuation, and nothing after it is one.
    constexpr std::size_t kBehind = 3;
    if (bytes.empty()) {
        return std::nullopt;  // and an empty view may point nowhere, which memcpy must not read
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::array<unsigned char, 2 * kBehind + kBehind> edge{};
    const std::size_t head = std::min(size, kBehind);
    std::memcpy(edge.data() + kBehind, data, head);
    bool broken = Breaks(edge.data(), kBehind, kBehind + head);
    if (size > kBehind) {
        broken = broken || Breaks(data, kBehind, size);
    }
    edge.fill(0);
    const std::size_t tail = std::min(size, kBehind);
    std::memcpy(edge.data() + kBehind - tail, data + size - tail, tail);
    broken = broken || Breaks(edge.data(), kBehind, edge.size());
    // A fault is rare: where it is, and what it is, is found byte by byte.
    return broken ? FirstFault(bytes) : std::nullopt;
}

std::size_t WholeCharacters(std::string_view bytes) {
    const std::size_t size = bytes.size();
    // The last lead byte among the last three, if any, and whether its sequence ends in time.
    for (std::size_t back = 1; back <= std::min<std::size_t>(size, 3); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0U) != 0x80U) {
            // A byte that starts nothing stands alone: the cut left nothing of it unfinished.
            const std::size_t length = std::max<std::size_t>(LeadOf(byte).length, 1);
            return length > back ? size - back : size;
        }
    }
    return size;
}

}  // namespace lumivane::cli
