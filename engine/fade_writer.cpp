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

// Each channel of a colour in decimal, as a table: digits and their count.
struct Decimal {
    std::array<char, 3> digits{};
    std::uint8_t length = 0;
};
constexpr std::array<Decimal, 256> kDecimals = [] {
    std::array<Decimal, 256> decimals{};
    for (unsigned n = 0; n < 256; ++n) {
        Decimal& d = decimals[n];
        if (n >= 100) {
            d.digits[d.length++] = static_cast<char>('0' + n / 100);
        }
        if (n >= 10) {
            d.digits[d.length++] = static_cast<char>('0' + n / 10 % 10);
        }
        d.digits[d.length++] = static_cast<char>('0' + n % 10);
    }
    return decimals;
}();

template <typename Char>
Char* WriteDecimal(Char* out, std::uint32_t channel) {
    const Decimal& d = kDecimals[channel & 0xFFU];
    out[0] = static_cast<Char>(d.digits[0]);
    out[1] = static_cast<Char>(d.digits[1]);
    out[2] = static_cast<Char>(d.digits[2]);
    return out + d.length;
}

template <typename Char>
Char* WriteAscii(Char* out, std::string_view ascii) {
    for (const char c : ascii) {
        *out++ = static_cast<Char>(static_cast<unsigned char>(c));
    }
    return out;
}

// What stands before each character of one colour, made again only when the colour changes:
// long texts give many characters in a row the same colour.
template <typename Char>
class Opening {
public:
    explicit Opening(const FadeFormat& format) : format_(format) {}

    Char* WriteTo(Char* out, ColorText color) {
        if (!set_ || color != color_) {
            Set(color);
        }
        // Two fixed sizes of copy: every format so far fits the shorter.
        if (length_ <= kShort) {
            std::memcpy(out, units_.data(), kShort * sizeof(Char));
        } else {
            std::memcpy(out, units_.data(), sizeof(units_));
        }
        return out + length_;
    }

private:
    static constexpr std::size_t kShort = 32;

    void Set(ColorText color) {
        set_ = true;
        color_ = color;
        Char* out = WriteAscii(units_.data(), format_.opening);
        switch (format_.color) {
            case ColorSyntax::MarkupDigits:
                out = detail::WriteHex(out, color.value, color.digits);
                break;
            case ColorSyntax::Hex:
                out = detail::WriteHex(out, detail::ShownColor(color.value, color.digits), 6);
                break;
            case ColorSyntax::Decimal: {
                const std::uint32_t shown = detail::ShownColor(color.value, color.digits);
                out = WriteDecimal(out, shown >> 16U);
                *out++ = ';';
                out = WriteDecimal(out, shown >> 8U);
                *out++ = ';';
                out = WriteDecimal(out, shown);
                break;
            }
        }
        out = WriteAscii(out, format_.afterColor);
        length_ = static_cast<std::size_t>(out - units_.data());
    }

    const FadeFormat& format_;
    std::array<Char, kMostOpeningUnits> units_{};
    std::size_t length_ = 0;
    ColorText color_;
    bool set_ = false;
};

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

// The most units one character can take, with the copies of fixed size that write it.
constexpr std::size_t kRoomPerCharacter = kMostOpeningUnits + 8 + kMostClosingUnits + 8;
static_assert(kRoomPerCharacter <= OutputBuffer<char>::kMostRoom);

template <typename Char>
class FadeWriter {
public:
    FadeWriter(const FadeFormat& format, FadeColors& colors, OutputBuffer<Char>& out)
        : format_(format),
          colors_(colors),
          out_(out),
          opening_(format),
          closing_(format.closing),
          reset_(format.reset),
          br_(kBr),
          replacement_(kReplacement<Char>),
          ampersand_(detail::EscapeOf(CharacterKind::Ampersand)),
          lessThan_(detail::EscapeOf(CharacterKind::LessThan)),
          greaterThan_(detail::EscapeOf(CharacterKind::GreaterThan)),
          firstUnits_(FirstUnitLookups<Char>(format)),
          upperBytes_(UpperBytesToLook(format)) {}

    void Write(std::basic_string_view<Char> text) {
        const Char* in = text.data();
        const Char* const end = in + text.size();
        while (in < end) {
            const std::span<Char> room = out_.Room(kRoomPerCharacter);
            Char* out = room.data();
            Char* const last = out + room.size() - kRoomPerCharacter;
            while (in < end && out <= last) {
                const std::size_t length =
                    detail::CharacterLength(text, static_cast<std::size_t>(in - text.data()));
                const ColorText color = colors_.Next();
                const Lookup lookup = LookupAt(in, length);
                if (lookup == Lookup::LineBreak) {
                    out = LineBreak(out, in, length);
                } else {
                    out = Character(out, in, end, length, lookup, color);
                }
                in += length;
            }
            out_.Commit(out);
        }
        if (colored_ && !reset_.Empty()) {
            const std::span<Char> room = out_.Room(kRoomPerCharacter);
            out_.Commit(reset_.WriteTo(room.data()));
        }
    }

private:
    Lookup LookupAt(const Char* in, std::size_t length) const {
        const auto first = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*in));
        Lookup lookup = Lookup::Plain;
        if (first < 0x100) {
            lookup = firstUnits_[first];
        } else if (upperBytes_[first >> 8U]) {
            lookup = Lookup::Look;
        }
        if (lookup == Lookup::Look) {
            lookup = LookupOf(KindOf(detail::CodePoint(in, length), format_));
        }
        return lookup;
    }

    Char* Character(Char* out, const Char* in, const Char* end, std::size_t length, Lookup lookup,
                    ColorText color) {
        afterReturn_ = false;
        out = opening_.WriteTo(out, color);
        switch (lookup) {
            case Lookup::Plain:
            case Lookup::Look:
            case Lookup::LineBreak:
                out = CopyCharacter(out, in, end, length);
                break;
            case Lookup::Replaced:
                out = replacement_.WriteTo(out);
                break;
            case Lookup::Ampersand:
                out = ampersand_.WriteTo(out);
                break;
            case Lookup::LessThan:
                out = lessThan_.WriteTo(out);
                break;
            case Lookup::GreaterThan:
                out = greaterThan_.WriteTo(out);
                break;
        }
        colored_ = true;
        return closing_.WriteTo(out);
    }

    // A line break with no colour, as the format's rule says; CR LF is one break.
    Char* LineBreak(Char* out, const Char* in, std::size_t length) {
        const bool secondOfPair = afterReturn_ && *in == Char{'\n'};
        afterReturn_ = *in == Char{'\r'};
        if (colored_ && !reset_.Empty()) {
            out = reset_.WriteTo(out);
        }
        colored_ = false;
        switch (format_.lineBreaks) {
            case LineBreaks::Colored:  // coloured like any other character, not here
            case LineBreaks::Bare:
                break;
            case LineBreaks::BrThenBare:
            case LineBreaks::Br:
                if (!secondOfPair) {
                    out = br_.WriteTo(out);
                }
                break;
        }
        if (format_.lineBreaks == LineBreaks::Br) {
            return out;
        }
        std::memcpy(out, in, length * sizeof(Char));
        return out + length;
    }

    // The character's units; where four more can be read, as one fixed-size copy.
    static Char* CopyCharacter(Char* out, const Char* in, const Char* end, std::size_t length) {
        if constexpr (sizeof(Char) == 1) {
            if (end - in >= 4) {
                std::memcpy(out, in, 4);
            } else {
                std::memcpy(out, in, length);
            }
        } else {
            out[0] = in[0];
            out[1] = length > 1 ? in[1] : Char{};
        }
        return out + length;
    }

    const FadeFormat& format_;
    FadeColors& colors_;
    OutputBuffer<Char>& out_;
    Opening<Char> opening_;
    Piece<Char, kMostClosingUnits> closing_;
    Piece<Char, kMostClosingUnits> reset_;
    Piece<Char, 8> br_;
    Piece<Char, 4> replacement_;
    Piece<Char, 8> ampersand_;
    Piece<Char, 8> lessThan_;
    Piece<Char, 8> greaterThan_;
    std::array<Lookup, 256> firstUnits_;
    std::array<bool, 256> upperBytes_;
    bool colored_ = false;      // a colour is on that the format's reset turns off
    bool afterReturn_ = false;  // the last character was a CR, whose LF belongs to its break
};

template <typename Char>
bool Write(std::basic_string_view<Char> text, const FadeFormat& format, FadeMethod method,
           ColorValue start, ColorValue end, OutputBuffer<Char>& out, RandomSource& random) {
    if (text.empty() || !Writable(format)) {
        return false;
    }
    FadeColors colors(method, start, end, detail::CharacterCount(text), random);
    FadeWriter<Char>(format, colors, out).Write(text);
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
