// The one writer of the fade in every format: the window's FONT markup in UTF-16, and
// lumivane-fade's formats in UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "character_rules.h"
#include "characters.h"
#include "fade_colors.h"
#include "fade_format.h"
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

// Writes the fade of `text` in a format of `Syntax` by `Method`: one loop for each pair, so that
// the method's colours and the colour's syntax are worked out inline. What the loop keeps from
// one character to the next is held in locals, which stores through the output's pointer cannot
// be taken to change.
template <typename Char, FadeMethod Method, ColorSyntax Syntax>
void Loop(const Parts<Char>& parts, std::basic_string_view<Char> text, ColorValue start,
          ColorValue end, RandomSource& random, OutputBuffer<Char>& buffer) {
    // Random Colors needs no count of the characters.
    const std::size_t count = Method == FadeMethod::Random ? 0 : detail::CharacterCount(text);
    FadeColors colors(Method, start, end, count, random);
    const LineBreaks lineBreaks = parts.format.lineBreaks;
    const bool resets = !parts.reset.Empty();
    const bool closes = !parts.closing.Empty();

    // The last colour written, and its opening kept once that colour repeats: a colour that
    // follows another is written straight into the output, one that repeats (as Original Fade's
    // long runs do) copied whole. Copying what was just written in small pieces would wait for
    // those writes, so Random Colors, whose every colour is new, never copies.
    ColorText last;
    bool written = false;
    bool kept = false;
    std::array<Char, kMostOpeningUnits + kMostAfterColorUnits> keep{};
    std::size_t keptLength = 0;
    constexpr std::size_t kShort = 32;  // the shorter copy, which every format so far fits

    bool colored = false;      // a colour is on that the format's reset turns off
    bool afterReturn = false;  // the last character was a CR, whose LF belongs to its break

    const Char* in = text.data();
    const Char* const inEnd = in + text.size();
    // One character, `Tail` when fewer than four units are left to read behind its start, where
    // its length is cut at the text's end and it is copied unit by unit.
    const auto character = [&]<bool Tail>(Char * out) __attribute__((always_inline)) {
        const std::size_t length =
            Tail ? detail::CharacterLength(text, static_cast<std::size_t>(in - text.data()))
                 : detail::CharacterLength(in);
        const ColorText color = colors.template Next<Method>();
        const Lookup lookup = LookupAt(parts, in, length);
        if (lookup == Lookup::LineBreak) {
            // No colour, as the format's rule says; CR LF is one break.
            const bool secondOfPair = afterReturn && *in == Char{'\n'};
            afterReturn = *in == Char{'\r'};
            if (colored && resets) {
                out = parts.reset.WriteTo(out);
            }
            colored = false;
            if (lineBreaks != LineBreaks::Bare && !secondOfPair) {
                out = parts.br.WriteTo(out);
            }
            if (lineBreaks != LineBreaks::Br) {
                std::memcpy(out, in, length * sizeof(Char));
                out += length;
            }
            in += length;
            return out;
        }
        afterReturn = false;
        // Random Colors' colours hardly ever repeat: each is written as new.
        if (Method == FadeMethod::Random || !written || color != last) {
            last = color;
            written = true;
            kept = false;
            out = WriteOpening<Char, Syntax>(parts, color, out);
        } else {
            if (!kept) {
                keptLength = static_cast<std::size_t>(
                    WriteOpening<Char, Syntax>(parts, color, keep.data()) - keep.data());
                kept = true;
            }
            if (keptLength <= kShort) {
                std::memcpy(out, keep.data(), kShort * sizeof(Char));
            } else {
                std::memcpy(out, keep.data(), sizeof(keep));
            }
            out += keptLength;
        }
        switch (lookup) {
            case Lookup::Plain:
            case Lookup::Look:
            case Lookup::LineBreak:
                if constexpr (Tail) {
                    std::memcpy(out, in, length * sizeof(Char));
                } else {
                    std::memcpy(out, in, 4 * sizeof(Char));  // the rest is overwritten
                }
                out += length;
                break;
            case Lookup::Replaced:
                out = parts.replacement.WriteTo(out);
                break;
            case Lookup::Ampersand:
                out = parts.ampersand.WriteTo(out);
                break;
            case Lookup::LessThan:
                out = parts.lessThan.WriteTo(out);
                break;
            case Lookup::GreaterThan:
                out = parts.greaterThan.WriteTo(out);
                break;
        }
        colored = true;
        in += length;
        return closes ? parts.closing.WriteTo(out) : out;
    };
    while (in < inEnd) {
        const std::span<Char> room = buffer.Room(kRoomPerCharacter);
        Char* out = room.data();
        Char* const outLast = out + room.size() - kRoomPerCharacter;
        while (inEnd - in >= 4 && out <= outLast) {
            out = character.template operator()<false>(out);
        }
        while (inEnd - in < 4 && in < inEnd && out <= outLast) {
            out = character.template operator()<true>(out);
        }
        buffer.Commit(out);
    }
    if (colored && resets) {
        const std::span<Char> room = buffer.Room(kRoomPerCharacter);
        buffer.Commit(parts.reset.WriteTo(room.data()));
    }
}

template <typename Char, FadeMethod Method>
void LoopBySyntax(const Parts<Char>& parts, std::basic_string_view<Char> text, ColorValue start,
                  ColorValue end, RandomSource& random, OutputBuffer<Char>& buffer) {
    switch (parts.format.color) {
        case ColorSyntax::MarkupDigits:
            Loop<Char, Method, ColorSyntax::MarkupDigits>(parts, text, start, end, random, buffer);
            break;
        case ColorSyntax::Hex:
            Loop<Char, Method, ColorSyntax::Hex>(parts, text, start, end, random, buffer);
            break;
        case ColorSyntax::Decimal:
            Loop<Char, Method, ColorSyntax::Decimal>(parts, text, start, end, random, buffer);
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
