/*
 * Turns UTF-8 into UTF-16 across calls that may split a character anywhere. Add takes runs of
 * ASCII eight bytes at a time and the rest byte by byte, keeping the half-built code point, the
 * count of missing bytes and the next byte's range in members between calls. Finish belongs after
 * the last part, since only then is an unfinished sequence an error.
 */
#include "utf8_decoder.h"

#include <cstddef>
#include <cstring>

namespace lumivane::cli {
namespace {

// Eight bytes at once: whether none has its top bit set.
bool AllAscii(const char* bytes) {
    std::uint64_t word = 0;
    // Copying allows any alignment, and byte order does not matter as the mask is the same for
    // each byte.
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

void AppendCodePoint(char32_t codePoint, std::u16string& units) {
    if (codePoint < 0x10000) {
        units.push_back(static_cast<char16_t>(codePoint));
    } else {
        // U+1F600 leaves 0xF600 here: its upper bits, 0x3D, give D83D and its lower ten, 0x200,
        // give DE00.
        const char32_t above = codePoint - 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (above >> 10U)));
        units.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FFU)));
    }
}

}  // namespace

bool Utf8Decoder::Add(std::string_view bytes, std::u16string& units) {
    if (failed_) {
        return false;
    }
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        if (missing_ == 0) {
            // Most text is ASCII: whole words of it go straight across.
            std::size_t run = 0;
            while (at + run + 8 <= size && AllAscii(bytes.data() + at + run)) {
                run += 8;
            }
            if (run > 0) {
                const std::size_t old = units.size();
                units.resize(old + run);
                char16_t* out = units.data() + old;
                for (std::size_t k = 0; k < run; ++k) {
                    out[k] = static_cast<char16_t>(bytes[at + k]);
                }
                at += run;
                offset_ += run;
            }
            if (at == size) {
                break;
            }
            const auto lead = static_cast<unsigned char>(bytes[at]);
            // Stays at the lead byte while the sequence lasts, so BadByte names it even if the
            // fault shows in a later part.
            sequenceStart_ = offset_;
            ++at;
            ++offset_;
            if (lead < 0x80) {
                units.push_back(lead);
                continue;
            }
            lowest_ = 0x80;
            highest_ = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                missing_ = 1;
                codePoint_ = lead & 0x1FU;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                missing_ = 2;
                codePoint_ = lead & 0x0FU;
                lowest_ = lead == 0xE0 ? 0xA0 : 0x80;   // shorter forms are overlong
                highest_ = lead == 0xED ? 0x9F : 0xBF;  // ED A0 to ED BF are surrogates
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                missing_ = 3;
                codePoint_ = lead & 0x07U;
                lowest_ = lead == 0xF0 ? 0x90 : 0x80;   // overlong
                highest_ = lead == 0xF4 ? 0x8F : 0xBF;  // past U+10FFFF
            } else {
                return Fail();  // a continuation byte, C0, C1 or F5 to FF
            }
            continue;
        }
        const auto next = static_cast<unsigned char>(bytes[at]);
        if (next < lowest_ || next > highest_) {
            return Fail();
        }
        ++at;
        ++offset_;
        // Only the second byte can have a narrower range.
        lowest_ = 0x80;
        highest_ = 0xBF;
        codePoint_ = (codePoint_ << 6U) | (next & 0x3FU);
        // E2 82 AC builds 0x2, 0x82, then 0x20AC, appended once nothing is missing. U+FEFF is
        // dropped only at byte 0 of the whole input; later on it is kept.
        if (--missing_ == 0 && !(codePoint_ == 0xFEFF && sequenceStart_ == 0)) {
            AppendCodePoint(codePoint_, units);
        }
    }
    return true;
}

bool Utf8Decoder::Finish() {
    // Fail also closes the decoder, so a later Add returns false. Empty input passes.
    return !failed_ && (missing_ == 0 || Fail());
}

}  // namespace lumivane::cli
