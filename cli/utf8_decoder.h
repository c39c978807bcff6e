// UTF-8 into the UTF-16 units that the fade engine works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivane::cli {

// Decodes UTF-8 that arrives in parts, as it is read, and refuses what is not UTF-8 as the
// Unicode standard defines it: a byte that starts no sequence, a sequence cut short, an
// overlong form, an encoded surrogate, a value past U+10FFFF. A byte order mark at the very
// start marks the encoding and is no part of the text: it gives no unit.
class Utf8Decoder {
public:
    // Appends the units of `bytes`, the input's next part, to `units`. False at the first
    // ill-formed sequence; nothing after it is decoded.
    bool Add(std::string_view bytes, std::u16string& units);
    // False when the input ends inside a sequence.
    bool Finish();
    // Where the first ill-formed sequence starts, in bytes from the start of the input.
    std::uint64_t BadByte() const { return sequenceStart_; }

private:
    bool Fail() {
        failed_ = true;
        return false;
    }

    std::uint64_t offset_ = 0;         // of the next byte
    std::uint64_t sequenceStart_ = 0;  // of the sequence under way, or the bad one
    char32_t codePoint_ = 0;
    int missing_ = 0;  // continuation bytes still to come
    // The range of the next continuation byte, narrower than 0x80 to 0xBF right after some
    // leading bytes, so that overlong forms, surrogates and values past U+10FFFF are refused.
    unsigned char lowest_ = 0x80;
    unsigned char highest_ = 0xBF;
    bool failed_ = false;
};

}  // namespace lumivane::cli
