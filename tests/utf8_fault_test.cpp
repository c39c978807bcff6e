// Where lumivane-fade finds a text not to be UTF-8, and what it finds there, held against a
// decoder written here from the encoding's definition: for every sequence of one to three bytes,
// alone and behind other text, and for the four-byte forms at and around their limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "utf8_check.h"

namespace lumivane::cli {
namespace {

// UTF-8 read by its definition: a lead byte 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx says how
// many bytes its character takes, each later one 10xxxxxx; the character must be the shortest
// form of a scalar value (no surrogate, nothing past U+10FFFF). A sequence is faulty at the
// first byte after which no ending makes it a character; a text that ends while one still could
// is cut short.
std::optional<Utf8Fault> ReferenceFault(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
        std::size_t length = 0;
        std::uint32_t payload = 0;
        if (lead >> 7U == 0) {
            ++at;
            continue;
        }
        if (lead >> 5U == 0b110U) {
            length = 2;
            payload = lead & 0x1FU;
        } else if (lead >> 4U == 0b1110U) {
            length = 3;
            payload = lead & 0x0FU;
        } else if (lead >> 3U == 0b11110U) {
            length = 4;
            payload = lead & 0x07U;
        } else {
            return Utf8Fault{at, false};  // a continuation byte, or no lead at all
        }
        constexpr std::array<std::uint32_t, 5> kShortest = {0, 0, 0x80, 0x800, 0x10000};
        for (std::size_t k = 1;; ++k) {
            // The code points that the bytes so far leave open, and whether one is a scalar value
            // whose shortest form has this length.
            const auto open = 6 * static_cast<unsigned>(length - k);
            const std::uint32_t lowest = std::max(payload << open, kShortest[length]);
            const std::uint32_t highest = std::min(((payload + 1) << open) - 1, 0x10FFFFU);
            const bool surrogatesOnly = lowest >= 0xD800 && highest <= 0xDFFF;
            if (lowest > highest || surrogatesOnly) {
                return Utf8Fault{at, false};
            }
            if (k == length) {
                break;
            }
            if (at + k == bytes.size()) {
                return Utf8Fault{at, true};
            }
            const auto next = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k]));
            if (next >> 6U != 0b10U) {
                return Utf8Fault{at, false};
            }
            payload = payload << 6U | (next & 0x3FU);
        }
        at += length;
    }
    return std::nullopt;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string Describe(const std::optional<Utf8Fault>& fault) {
    return fault ? "at " + std::to_string(fault->offset) + (fault->cutShort ? ", cut short" : "")
                 : "none";
}

// The reference on the forms that the definition names, so that it is itself seen right.
TEST(Utf8Reference, ReadsTheDefinitionsExamples) {
    const struct {
        std::string bytes;
        std::optional<Utf8Fault> fault;
    } cases[] = {
        {"a\u00E9\u6771\U0001F600", std::nullopt},
        {Bytes({0xF0, 0x90, 0x80, 0x80}), std::nullopt},         // U+10000
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), std::nullopt},         // U+10FFFF
        {Bytes({0xEF, 0xBF, 0xBF}), std::nullopt},               // U+FFFF
        {Bytes({0xED, 0x9F, 0xBF}), std::nullopt},               // U+D7FF
        {Bytes({0xEE, 0x80, 0x80}), std::nullopt},               // U+E000
        {Bytes({0xF4, 0x90, 0x80, 0x80}), Utf8Fault{0, false}},  // past U+10FFFF
        {Bytes({0xF0, 0x8F, 0xBF, 0xBF}), Utf8Fault{0, false}},  // overlong
        {Bytes({0xED, 0xA0, 0x80}), Utf8Fault{0, false}},        // a surrogate
        {Bytes({0xC0, 0x80}), Utf8Fault{0, false}},
        {Bytes({0xC1, 0xBF}), Utf8Fault{0, false}},
        {Bytes({0xE0, 0x80, 0x80}), Utf8Fault{0, false}},
        {Bytes({0xF0, 0x80, 0x80, 0x80}), Utf8Fault{0, false}},
        {Bytes({0xF5, 0x80, 0x80, 0x80}), Utf8Fault{0, false}},
        {Bytes({0x61, 0xE0, 0xA0}), Utf8Fault{1, true}},
        {Bytes({0x61, 0xE0}), Utf8Fault{1, true}},
        {Bytes({0x61, 0x80}), Utf8Fault{1, false}},
        {Bytes({0xE2, 0x82, 0x61}), Utf8Fault{0, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReferenceFault(c.bytes), c.fault) << Describe(c.fault);
    }
}

// Every sequence of one to three bytes, on its own, behind four letters (where the check reads
// the text itself, not the copies of its edges) and behind a character of two bytes.
TEST(FindUtf8Fault, AgreesWithTheDefinitionOnEverySequenceOfUpToThreeBytes) {
    constexpr std::array<std::string_view, 3> kBefore = {"", "abcd", "\u00E9"};
    for (const std::string_view before : kBefore) {
        std::string text(before);
        const std::size_t from = text.size();
        int wrong = 0;
        for (std::size_t length = 1; length <= 3; ++length) {
            text.resize(from + length);
            const std::uint32_t count = 1U << (8 * length);
            for (std::uint32_t value = 0; value < count && wrong < 5; ++value) {
                for (std::size_t k = 0; k < length; ++k) {
                    text[from + k] = static_cast<char>(value >> (8 * (length - 1 - k)) & 0xFFU);
                }
                const auto expected = ReferenceFault(text);
                const auto found = FindUtf8Fault(text);
                if (found != expected) {
                    ++wrong;
                    ADD_FAILURE() << "bytes " << std::hex << value << " of " << length << " behind "
                                  << from << " bytes: found " << Describe(found) << ", expected "
                                  << Describe(expected);
                }
            }
        }
    }
}

// Four bytes: every lead and every second byte, with third and fourth bytes at and beyond the
// continuations' limits, then what follows.
TEST(FindUtf8Fault, AgreesWithTheDefinitionOnFourByteSequences) {
    constexpr std::array<int, 6> kLater = {0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0};
    int wrong = 0;
    for (const std::string_view after : {std::string_view(), std::string_view("z")}) {
        for (int lead = 0; lead < 0x100; ++lead) {
            for (int second = 0; second < 0x100; ++second) {
                for (const int third : kLater) {
                    for (const int fourth : kLater) {
                        const std::string text =
                            Bytes({lead, second, third, fourth}) + std::string(after);
                        const auto expected = ReferenceFault(text);
                        const auto found = FindUtf8Fault(text);
                        if (found != expected && wrong++ < 5) {
                            ADD_FAILURE() << std::hex << lead << ' ' << second << ' ' << third
                                          << ' ' << fourth << ": found " << Describe(found)
                                          << ", expected " << Describe(expected);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The limits of the four-byte forms, surrogates and overlong forms, whole and cut short at
// every byte, alone and between letters.
TEST(FindUtf8Fault, FindsEachLimitWholeAndCutShort) {
    const struct {
        std::string bytes;
        bool wellFormed;
    } limits[] = {
        {Bytes({0xF0, 0x90, 0x80, 0x80}), true},   // U+10000, the first of four bytes
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},   // U+10FFFF, the last
        {Bytes({0xF4, 0x90, 0x80, 0x80}), false},  // U+110000
        {Bytes({0xF0, 0x8F, 0xBF, 0xBF}), false},  // U+FFFF in four bytes
        {Bytes({0xED, 0xA0, 0x80}), false},        // U+D800
        {Bytes({0xED, 0xBF, 0xBF}), false},        // U+DFFF
        {Bytes({0xED, 0x9F, 0xBF}), true},         // U+D7FF
        {Bytes({0xC0, 0x80}), false},              // U+0000 in two bytes
        {Bytes({0xC1, 0xBF}), false},              // U+007F in two bytes
        {Bytes({0xC2, 0x80}), true},               // U+0080
        {Bytes({0xE0, 0x80, 0x80}), false},        // U+0000 in three bytes
        {Bytes({0xE0, 0x9F, 0xBF}), false},        // U+07FF in three bytes
        {Bytes({0xE0, 0xA0, 0x80}), true},         // U+0800
        {Bytes({0xF0, 0x80, 0x80, 0x80}), false},  // U+0000 in four bytes
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false},
    };
    for (const auto& limit : limits) {
        EXPECT_EQ(ReferenceFault(limit.bytes).has_value(), !limit.wellFormed);
        for (std::size_t cut = 1; cut <= limit.bytes.size(); ++cut) {
            for (const std::string_view around : {"", "a", "abcdefgh"}) {
                const std::string text =
                    std::string(around) + limit.bytes.substr(0, cut) + std::string(around);
                const std::string tail = std::string(around) + limit.bytes.substr(0, cut);
                for (const std::string& bytes : {text, tail}) {
                    EXPECT_EQ(FindUtf8Fault(bytes), ReferenceFault(bytes))
                        << "cut at " << cut << ", " << around.size() << " letters around, "
                        << "found " << Describe(FindUtf8Fault(bytes)) << ", expected "
                        << Describe(ReferenceFault(bytes));
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumivane::cli
