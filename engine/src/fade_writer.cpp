// The one writer of the fade in every format: the window's FONT markup in UTF-16, and
// lumivane-fade's formats in UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include <lumivane/fade_format.h>

#include "character_rules.h"
#include "characters.h"
#include "fade_colors.h"
#include "hex.h"
#include "shown_color.h"

namespace lumivane {
namespace {

using detail::CharacterKind;
using detail::ColorText;
using detail::FadeColors;

// A short stretch of units that is copied whole, a few wide stores, and then counted for its
// length: what lies past it is overwritten by what follows.
template <typename Char, std::size_t Capacity>
class Piece {
public:
    // `text` must fit: units of the output's own form, or ASCII, each byte a unit.
    template <typename From>
    explicit Piece(std::basic_string_view<From> text) : length_(text.size()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            units_[i] = static_cast<Char>(static_cast<std::make_unsigned_t<From>>(text[i]));
        }
    }

    Char* WriteTo(Char* out) const {
        std::memcpy(out, units_.data(), sizeof(units_));
        return out + length_;
    }
    bool Empty() const { return length_ == 0; }

private:
    std::array<Char, Capacity> units_{};
    std::size_t length_ = 0;
};

// U+FFFD in the output's own form.
template <typename Char>
constexpr std::basic_string_view<Char> kReplacement = {};
template <>
constexpr std::string_view kReplacement<char> = "\xEF\xBF\xBD";
template <>
constexpr std::u16string_view kReplacement<char16_t> = u"\uFFFD";

// Each channel of a colour in decimal, as a table: its digits, then ';', in the low bytes, and
// how many digits in the top byte, so that one load gives both.
constexpr std::array<std::uint64_t, 256> kDecimals = [] {
    std::array<std::uint64_t, 256> decimals{};
    for (unsigned n = 0; n < 256; ++n) {
        std::array<char, 4> text{};
        std::uint64_t length = 0;
        if (n >= 100) {
            text[length++] = static_cast<char>('0' + n / 100);
        }
        if (n >= 10) {
            text[length++] = static_cast<char>('0' + n / 10 % 10);
        }
        text[length++] = static_cast<char>('0' + n % 10);
        text[length] = ';';
        std::uint64_t packed = length << 56U;
        for (std::size_t i = 0; i < text.size(); ++i) {
            packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
        }
        decimals[n] = packed;
    }
    return decimals;
}();

// Writes a channel's digits and the ';' behind them, which the next channel overwrites.
template <typename Char>
Char* WriteDecimal(Char* out, std::uint32_t channel) {
    const std::uint64_t decimal = kDecimals[channel & 0xFFU];
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<Char>(decimal >> (8 * i) & 0xFFU);
    }
    return out + (decimal >> 56U);
}

// The kind of each character by its first unit, looked up in the writer's loop: ASCII and, in
// UTF-16, Latin-1 by the unit itself; Look for the few first units whose characters need their
// code point to be told apart (C1 controls, U+2028 and U+2029, noncharacters, surrogates). A
// lookup rather than comparisons, whose branches text of mixed scripts would keep mispredicting.
enum class Lookup : std::uint8_t {
    Plain,
    LineBreak,
    Replaced,
    Ampersand,
    LessThan,
    GreaterThan,
    Look
};

Lookup LookupOf(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Plain:
            return Lookup::Plain;
        case CharacterKind::LineBreak:
            return Lookup::LineBreak;
        case CharacterKind::Replaced:
            return Lookup::Replaced;
        case CharacterKind::Ampersand:
            return Lookup::Ampersand;
        case CharacterKind::LessThan:
            return Lookup::LessThan;
        case CharacterKind::GreaterThan:
            return Lookup::GreaterThan;
    }
    return Lookup::Plain;
}

// The kind of a character as the writer takes it: a line break that the format colours like any
// other character is plain.
CharacterKind KindOf(char32_t c, const FadeFormat& format) {
    const CharacterKind kind = detail::Classify(c, format.characters);
    return kind == CharacterKind::LineBreak && format.lineBreaks == LineBreaks::Colored
               ? CharacterKind::Plain
               : kind;
}

// The markup keeps every character as it stands: no character needs a look.
bool KeepsEverything(const FadeFormat& format) {
    return format.characters == CharacterRules::AsTheyAre &&
           format.lineBreaks == LineBreaks::Colored;
}

template <typename Char>
std::array<Lookup, 256> FirstUnitLookups(const FadeFormat& format);

// By the first byte of UTF-8: C2 starts the C1 controls, E2 the line and paragraph separators,
// EF the noncharacters of the first plane, F0 to F4 the other planes'.
template <>
std::array<Lookup, 256> FirstUnitLookups<char>(const FadeFormat& format) {
    std::array<Lookup, 256> lookups{};
    for (std::size_t lead = 0; lead < lookups.size(); ++lead) {
        const bool special = lead == 0xC2 || lead == 0xE2 || lead == 0xEF || lead >= 0xF0;
        lookups[lead] = lead < 0x80 ? LookupOf(KindOf(static_cast<char32_t>(lead), format))
                        : special && !KeepsEverything(format) ? Lookup::Look
                                                              : Lookup::Plain;
    }
    return lookups;
}

// By a UTF-16 unit below U+0100 itself; the rest go by their upper byte (below).
template <>
std::array<Lookup, 256> FirstUnitLookups<char16_t>(const FadeFormat& format) {
    std::array<Lookup, 256> lookups{};
    for (std::size_t unit = 0; unit < lookups.size(); ++unit) {
        lookups[unit] = LookupOf(KindOf(static_cast<char32_t>(unit), format));
    }
    return lookups;
}

// Units from U+0100 on by their upper byte: 20 holds the separators, D8 to DF the surrogates,
// FD and FF the noncharacters of the first plane.
std::array<bool, 256> UpperBytesToLook(const FadeFormat& format) {
    std::array<bool, 256> look{};
    for (std::size_t upper = 0; upper < look.size(); ++upper) {
        const bool special =
            upper == 0x20 || (upper >= 0xD8 && upper <= 0xDF) || upper == 0xFD || upper == 0xFF;
        look[upper] = special && !KeepsEverything(format);
    }
    return look;
}

// The most units one character can take, with the copies of fixed size that write it: an
// opening's prefix copied whole, or an opening with its colour and what follows, then the
// character and the closing.
constexpr std::size_t kRoomPerCharacter =
    kMostOpeningUnits + kMostAfterColorUnits + kMostCharacterUnits + kMostClosingUnits;
static_assert(kRoomPerCharacter <= OutputBuffer<char>::kMostRoom);

// A format made ready to write in the output's units: its pieces, and the lookup of its
// characters' kinds.
template <typename Char>
struct Parts {
    explicit Parts(const FadeFormat& format)
        : format(format),
          prefix(format.opening),
          colorAt(format.opening.size()),
          afterColor(format.afterColor),
          closing(format.closing),
          reset(format.reset),
          br(kBr),
          replacement(kReplacement<Char>),
          ampersand(detail::EscapeOf(CharacterKind::Ampersand)),
          lessThan(detail::EscapeOf(CharacterKind::LessThan)),
          greaterThan(detail::EscapeOf(CharacterKind::GreaterThan)),
          firstUnits(FirstUnitLookups<Char>(format)),
          upperBytes(UpperBytesToLook(format)) {}

    const FadeFormat& format;
    Piece<Char, kMostPrefixUnits> prefix;  // what stands before the colour
    std::size_t colorAt;
    Piece<Char, kMostAfterColorUnits> afterColor;
    Piece<Char, kMostClosingUnits> closing;
    Piece<Char, kMostClosingUnits> reset;
    Piece<Char, 8> br;
    Piece<Char, 4> replacement;
    Piece<Char, 8> ampersand;
    Piece<Char, 8> lessThan;
    Piece<Char, 8> greaterThan;
    std::array<Lookup, 256> firstUnits;
    std::array<bool, 256> upperBytes;
};

// The kind of the character of `length` units at `in`.
template <typename Char>
[[gnu::always_inline]] inline Lookup LookupAt(const Parts<Char>& parts, const Char* in,
                                              std::size_t length) {
    const auto first = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*in));
    Lookup lookup = Lookup::Plain;
    if (first < 0x100) {
        lookup = parts.firstUnits[first];
    } else if (parts.upperBytes[first >> 8U]) {
        lookup = Lookup::Look;
    }
    if (lookup == Lookup::Look) {
        lookup = LookupOf(KindOf(detail::CodePoint(in, length), parts.format));
    }
    return lookup;
}

// The opening of `color`, what stands before a character of that colour, written at `out`,
// which has room for the copies of fixed size.
template <typename Char, ColorSyntax Syntax>
[[gnu::always_inline]] inline Char* WriteOpening(const Parts<Char>& parts, ColorText color,
                                                 Char* out) {
    parts.prefix.WriteTo(out);
    out += parts.colorAt;
    if constexpr (Syntax == ColorSyntax::MarkupDigits) {
        out = detail::WriteHex(out, color.value, color.digits);
    } else if constexpr (Syntax == ColorSyntax::Hex) {
        out = detail::WriteHex(out, detail::ShownColor(color.value, color.digits), 6);
    } else {
        const std::uint32_t shown = detail::ShownColor(color.value, color.digits);
        out = WriteDecimal(out, shown >> 16U) + 1;  // past its ';'
        out = WriteDecimal(out, shown >> 8U) + 1;
        out = WriteDecimal(out, shown);
    }
    return parts.afterColor.WriteTo(out);
}

// Writes the fade of a text in a format of `Syntax` by `Method`: a class for each pair, so that
// the method's colours and the colour's syntax are worked out inline. Made on the stack, run
// once, and each of its steps inline: what it keeps from one character to the next then lives
// in registers, which stores through the output's pointer cannot be taken to change.
template <typename Char, FadeMethod Method, ColorSyntax Syntax>
class Loop {
public:
    Loop(const Parts<Char>& parts, std::basic_string_view<Char> text, ColorValue start,
         ColorValue end, RandomSource& random, OutputBuffer<Char>& buffer)
        : parts_(parts),
          text_(text),
          // Random Colors needs no count of the characters.
          colors_(Method, start, end,
                  Method == FadeMethod::Random ? 0 : detail::CharacterCount(text), random),
          buffer_(buffer),
          lineBreaks_(parts.format.lineBreaks),
          resets_(!parts.reset.Empty()),
          closes_(!parts.closing.Empty()),
          in_(text.data()),
          end_(text.data() + text.size()) {}

    // Every character, into the buffer's room a stretch at a time; then the format's reset.
    void Run() {
        while (in_ < end_) {
            const std::span<Char> room = buffer_.Room(kRoomPerCharacter);
            Char* out = room.data();
            Char* const last = out + room.size() - kRoomPerCharacter;
            while (end_ - in_ >= 4 && out <= last) {
                out = Character<false>(out);
            }
            while (end_ - in_ < 4 && in_ < end_ && out <= last) {
                out = Character<true>(out);
            }
            buffer_.Commit(out);
        }
        if (colored_ && resets_) {
            const std::span<Char> room = buffer_.Room(kRoomPerCharacter);
            buffer_.Commit(parts_.reset.WriteTo(room.data()));
        }
    }

private:
    // The character at in_, `Tail` when fewer than four units can be read from its start, where
    // its length is cut at the text's end and it is copied unit by unit.
    template <bool Tail>
    [[gnu::always_inline]] Char* Character(Char* out) {
        const std::size_t length =
            Tail ? detail::CharacterLength(text_, static_cast<std::size_t>(in_ - text_.data()))
                 : detail::CharacterLength(in_);
        const ColorText color = colors_.template Next<Method>();
        const Lookup lookup = LookupAt(parts_, in_, length);
        if (lookup == Lookup::LineBreak) {
            out = LineBreak(out, length);
        } else {
            afterReturn_ = false;
            out = Opening(out, color);
            out = Body<Tail>(out, lookup, length);
            colored_ = true;
            if (closes_) {
                out = parts_.closing.WriteTo(out);
            }
        }
        in_ += length;
        return out;
    }

    // A line break with no colour, as the format's rule says; CR LF is one break.
    [[gnu::always_inline]] Char* LineBreak(Char* out, std::size_t length) {
        const bool secondOfPair = afterReturn_ && *in_ == Char{'\n'};
        afterReturn_ = *in_ == Char{'\r'};
        if (colored_ && resets_) {
            out = parts_.reset.WriteTo(out);
        }
        colored_ = false;
        if (lineBreaks_ != LineBreaks::Bare && !secondOfPair) {
            out = parts_.br.WriteTo(out);
        }
        if (lineBreaks_ != LineBreaks::Br) {
            std::memcpy(out, in_, length * sizeof(Char));
            out += length;
        }
        return out;
    }

    // What stands before a character of `color`. A colour that follows another is written
    // straight into the output; one that repeats, as Original Fade's long runs do, is copied
    // whole from a copy made at its second character. Copying what was just written in small
    // pieces would wait for those writes, so Random Colors, whose colours hardly ever repeat,
    // writes every one as new.
    [[gnu::always_inline]] Char* Opening(Char* out, ColorText color) {
        if (Method == FadeMethod::Random || !written_ || color != last_) {
            last_ = color;
            written_ = true;
            kept_ = false;
            return WriteOpening<Char, Syntax>(parts_, color, out);
        }
        if (!kept_) {
            keptLength_ = static_cast<std::size_t>(
                WriteOpening<Char, Syntax>(parts_, color, keep_.data()) - keep_.data());
            kept_ = true;
        }
        if (keptLength_ <= kShort) {
            std::memcpy(out, keep_.data(), kShort * sizeof(Char));
        } else {
            std::memcpy(out, keep_.data(), sizeof(keep_));
        }
        return out + keptLength_;
    }

    // The character itself, escaped or replaced as the format's rules say.
    template <bool Tail>
    [[gnu::always_inline]] Char* Body(Char* out, Lookup lookup, std::size_t length) {
        switch (lookup) {
            case Lookup::Plain:
            case Lookup::Look:
            case Lookup::LineBreak:
                // Where four units can be read, one fixed-size copy; the rest is overwritten.
                std::memcpy(out, in_, (Tail ? length : 4) * sizeof(Char));
                return out + length;
            case Lookup::Replaced:
                return parts_.replacement.WriteTo(out);
            case Lookup::Ampersand:
                return parts_.ampersand.WriteTo(out);
            case Lookup::LessThan:
                return parts_.lessThan.WriteTo(out);
            case Lookup::GreaterThan:
                return parts_.greaterThan.WriteTo(out);
        }
        return out;
    }

    static constexpr std::size_t kShort = 32;  // the shorter copy, which every format so far fits

    const Parts<Char>& parts_;
    std::basic_string_view<Char> text_;
    FadeColors colors_;
    OutputBuffer<Char>& buffer_;
    LineBreaks lineBreaks_;
    bool resets_;
    bool closes_;
    const Char* in_;
    const Char* end_;
    // The last colour written, and its opening kept once that colour repeats.
    ColorText last_;
    bool written_ = false;
    bool kept_ = false;
    std::array<Char, kMostOpeningUnits + kMostAfterColorUnits> keep_{};
    std::size_t keptLength_ = 0;
    bool colored_ = false;      // a colour is on that the format's reset turns off
    bool afterReturn_ = false;  // the last character was a CR, whose LF belongs to its break
};

template <typename Char, FadeMethod Method>
void LoopBySyntax(const Parts<Char>& parts, std::basic_string_view<Char> text, ColorValue start,
                  ColorValue end, RandomSource& random, OutputBuffer<Char>& buffer) {
    switch (parts.format.color) {
        case ColorSyntax::MarkupDigits:
            Loop<Char, Method, ColorSyntax::MarkupDigits>(parts, text, start, end, random, buffer)
                .Run();
            break;
        case ColorSyntax::Hex:
            Loop<Char, Method, ColorSyntax::Hex>(parts, text, start, end, random, buffer).Run();
            break;
        case ColorSyntax::Decimal:
            Loop<Char, Method, ColorSyntax::Decimal>(parts, text, start, end, random, buffer).Run();
            break;
    }
}

template <typename Char>
bool Write(std::basic_string_view<Char> text, const FadeFormat& format, FadeMethod method,
           ColorValue start, ColorValue end, OutputBuffer<Char>& out, RandomSource& random) {
    if (text.empty() || !Writable(format)) {
        return false;
    }
    const Parts<Char> parts(format);
    switch (method) {
        case FadeMethod::Original:
            LoopBySyntax<Char, FadeMethod::Original>(parts, text, start, end, random, out);
            break;
        case FadeMethod::New:
            LoopBySyntax<Char, FadeMethod::New>(parts, text, start, end, random, out);
            break;
        case FadeMethod::Random:
            LoopBySyntax<Char, FadeMethod::Random>(parts, text, start, end, random, out);
            break;
    }
    return true;
}

}  // namespace

bool WriteFade(std::string_view text, const FadeFormat& format, FadeMethod method, ColorValue start,
               ColorValue end, OutputBuffer<char>& out, RandomSource& random) {
    return Write(text, format, method, start, end, out, random);
}

bool WriteFade(std::u16string_view text, const FadeFormat& format, FadeMethod method,
               ColorValue start, ColorValue end, OutputBuffer<char16_t>& out,
               RandomSource& random) {
    return Write(text, format, method, start, end, out, random);
}

}  // namespace lumivane
