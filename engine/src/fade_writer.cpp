// The one writer of the fade in every format: the window's FONT markup in UTF-16, and
// lumivane-fade's formats in UTF-8.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include <lumivane/fade_format.h>

#include "character_rules.h"
#include "characters.h"
#include "fade_colors.h"
#include "format_sizes.h"
#include "hex.h"
#include "shown_color.h"

namespace lumivane {
namespace {

using detail::CharacterKind;
using detail::FadeColors;
using detail::MarkupColor;

// A short stretch of units that is copied whole, a few wide stores, and then counted for its
// length: what lies past it is overwritten by what follows.
template <typename Char, std::size_t Capacity>
class Piece {
public:
    // How many units WriteTo stores, whatever the piece's length: the room that must follow.
    static constexpr std::size_t kStored = Capacity;

    // `text` must fit, as Writable and the spellings' bound make sure: units of the output's own
    // form, or ASCII, each byte a unit.
    template <typename From>
    explicit Piece(std::basic_string_view<From> text) : length_(text.size()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            units_[i] = static_cast<Char>(static_cast<std::make_unsigned_t<From>>(text[i]));
        }
    }

    Char* WriteTo(Char* out) const {
        static_assert(sizeof(units_) == kStored * sizeof(Char));
        std::memcpy(out, units_.data(), sizeof(units_));
        return out + length_;
    }
    bool Empty() const { return length_ == 0; }

private:
    std::array<Char, Capacity> units_{};
    std::size_t length_ = 0;
};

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

// How many units WriteDecimal stores: three digits at most, and the ';'.
constexpr std::size_t kDecimalStored = 4;

// Writes a channel's digits and the ';' behind them, which the next channel overwrites.
template <typename Char>
Char* WriteDecimal(Char* out, std::uint32_t channel) {
    const std::uint64_t decimal = kDecimals[channel & 0xFFU];
    for (std::size_t i = 0; i < kDecimalStored; ++i) {
        out[i] = static_cast<Char>(decimal >> (8 * i) & 0xFFU);
    }
    return out + (decimal >> 56U);
}

// The kind of each character by its first unit, looked up in the writer's loop: ASCII and, in
// UTF-16, Latin-1 by the unit itself; none for the few first units whose characters need their
// code point to be told apart (C1 controls, U+2028 and U+2029, noncharacters, surrogates). A
// lookup rather than comparisons, whose branches text of mixed scripts would keep mispredicting.
using KindByFirstUnit = std::array<std::optional<CharacterKind>, 256>;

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
KindByFirstUnit KindsByFirstUnit(const FadeFormat& format);

// By the first byte of UTF-8: C2 starts the C1 controls, E2 the line and paragraph separators,
// EF the noncharacters of the first plane, F0 to F4 the other planes'.
template <>
KindByFirstUnit KindsByFirstUnit<char>(const FadeFormat& format) {
    KindByFirstUnit kinds{};
    for (std::size_t lead = 0; lead < kinds.size(); ++lead) {
        const bool special = lead == 0xC2 || lead == 0xE2 || lead == 0xEF || lead >= 0xF0;
        if (lead < 0x80) {
            kinds[lead] = KindOf(static_cast<char32_t>(lead), format);
        } else if (!special || KeepsEverything(format)) {
            kinds[lead] = CharacterKind::Plain;
        }
    }
    return kinds;
}

// By a UTF-16 unit below U+0100 itself; the rest go by their upper byte (below).
template <>
KindByFirstUnit KindsByFirstUnit<char16_t>(const FadeFormat& format) {
    KindByFirstUnit kinds{};
    for (std::size_t unit = 0; unit < kinds.size(); ++unit) {
        kinds[unit] = KindOf(static_cast<char32_t>(unit), format);
    }
    return kinds;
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

// ---- The room that each character takes ----
// Each part of an element is written by a copy of fixed size, which may store past the part's
// end what the next part then overwrites. The room that the writer asks of the buffer for each
// character is worked out from those copies, so that none stores past it.

// The pieces of a format: its texts, each at most as long as Writable lets it be, and the
// spellings that stand in a character's place.
template <typename Char>
using BeforeColorPiece = Piece<Char, kMostBeforeColor>;
template <typename Char>
using AfterColorPiece = Piece<Char, kMostAfterColor>;
template <typename Char>
using AfterCharacterPiece = Piece<Char, kMostAfterCharacter>;
template <typename Char>
using ResetPiece = Piece<Char, kMostReset>;
template <typename Char>
using SpellingPiece = Piece<Char, detail::kMostSpellingUnits>;

// The longest colour, and how far the writing of one stores: eight bytes of hexadecimal digits
// at once, or three channels of four units in decimal.
constexpr std::size_t kMostColorUnits = std::max({detail::MostColorUnits(ColorSyntax::MarkupDigits),
                                                  detail::MostColorUnits(ColorSyntax::Hex),
                                                  detail::MostColorUnits(ColorSyntax::Decimal)});
constexpr std::size_t kColorStores = std::max(detail::kHexBytesStored, 3 * kDecimalStored);

// An opening: the text before the colour, copied whole; the colour at its end; the text after
// the colour, copied whole at the colour's end.
constexpr std::size_t kMostOpeningUnits = kMostBeforeColor + kMostColorUnits + kMostAfterColor;
constexpr std::size_t kOpeningStores =
    std::max({BeforeColorPiece<char>::kStored, kMostBeforeColor + kColorStores,
              kMostBeforeColor + kMostColorUnits + AfterColorPiece<char>::kStored});

// A character: four units copied at once where it is written as it stands, or its spelling.
constexpr std::size_t kCharacterStores = std::max<std::size_t>(4, SpellingPiece<char>::kStored);
constexpr std::size_t kMostCharacterUnits = std::max(
    {std::size_t{4}, detail::kAmpersandEscape<char>.length, detail::kLessThanEscape<char>.length,
     detail::kGreaterThanEscape<char>.length, detail::kReplacement<char>.length});

// A line break: the reset, the <br>, and the break itself (three bytes at most: U+2028, U+2029).
constexpr std::size_t kLineBreakStores =
    std::max(kMostReset + SpellingPiece<char>::kStored, kMostReset + detail::kBr<char>.length + 3);

// The most that one character stores from where it starts, its opening, itself and the text
// after it, or a line break; and so the room asked for each.
constexpr std::size_t kRoomPerCharacter =
    std::max({kOpeningStores, kMostOpeningUnits + kCharacterStores,
              kMostOpeningUnits + kMostCharacterUnits + AfterCharacterPiece<char>::kStored,
              kLineBreakStores, ResetPiece<char>::kStored});
static_assert(kRoomPerCharacter <= OutputBuffer<char>::kMostRoom &&
                  kRoomPerCharacter <= OutputBuffer<char16_t>::kMostRoom,
              "a character must fit in the room that one call of Room gives");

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
          br(detail::kBr<Char>.View()),
          replacement(detail::SpellingOf<Char>(CharacterKind::Replaced)),
          ampersand(detail::SpellingOf<Char>(CharacterKind::Ampersand)),
          lessThan(detail::SpellingOf<Char>(CharacterKind::LessThan)),
          greaterThan(detail::SpellingOf<Char>(CharacterKind::GreaterThan)),
          firstUnits(KindsByFirstUnit<Char>(format)),
          upperBytes(UpperBytesToLook(format)) {}

    const FadeFormat& format;
    BeforeColorPiece<Char> prefix;  // what stands before the colour
    std::size_t colorAt;
    AfterColorPiece<Char> afterColor;
    AfterCharacterPiece<Char> closing;
    ResetPiece<Char> reset;
    SpellingPiece<Char> br;
    SpellingPiece<Char> replacement;
    SpellingPiece<Char> ampersand;
    SpellingPiece<Char> lessThan;
    SpellingPiece<Char> greaterThan;
    KindByFirstUnit firstUnits;
    std::array<bool, 256> upperBytes;
};

// The kind of the character of `length` units at `in`.
template <typename Char>
[[gnu::always_inline]] inline CharacterKind KindAt(const Parts<Char>& parts, const Char* in,
                                                   std::size_t length) {
    const auto first = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*in));
    std::optional<CharacterKind> kind = CharacterKind::Plain;
    if (first < 0x100) {
        kind = parts.firstUnits[first];
    } else if (parts.upperBytes[first >> 8U]) {
        kind.reset();
    }
    return kind ? *kind : KindOf(detail::CodePoint(in, length), parts.format);
}

// The opening of `color`, what stands before a character of that colour, written at `out`,
// which has room for the copies of fixed size.
template <typename Char, ColorSyntax Syntax>
[[gnu::always_inline]] inline Char* WriteOpening(const Parts<Char>& parts, MarkupColor color,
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
        const MarkupColor color = colors_.template Next<Method>();
        const CharacterKind kind = KindAt(parts_, in_, length);
        if (kind == CharacterKind::LineBreak) {
            out = LineBreak(out, length);
        } else {
            afterReturn_ = false;
            out = Opening(out, color);
            out = Body<Tail>(out, kind, length);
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
    [[gnu::always_inline]] Char* Opening(Char* out, MarkupColor color) {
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
    [[gnu::always_inline]] Char* Body(Char* out, CharacterKind kind, std::size_t length) {
        switch (kind) {
            case CharacterKind::Plain:
            case CharacterKind::LineBreak:
                // Where four units can be read, one fixed-size copy; the rest is overwritten.
                std::memcpy(out, in_, (Tail ? length : 4) * sizeof(Char));
                return out + length;
            case CharacterKind::Replaced:
                return parts_.replacement.WriteTo(out);
            case CharacterKind::Ampersand:
                return parts_.ampersand.WriteTo(out);
            case CharacterKind::LessThan:
                return parts_.lessThan.WriteTo(out);
            case CharacterKind::GreaterThan:
                return parts_.greaterThan.WriteTo(out);
        }
        return out;
    }

    // The shorter copy of a kept opening, which every format so far fits, and the longer one,
    // all that WriteOpening stores.
    static constexpr std::size_t kShort = 32;
    static_assert(kShort <= kOpeningStores);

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
    MarkupColor last_;
    bool written_ = false;
    bool kept_ = false;
    std::array<Char, kOpeningStores> keep_{};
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
