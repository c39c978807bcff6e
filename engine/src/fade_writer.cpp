// The one writer of the fade in every format: the window's FONT markup in UTF-16, and
// lumivane-fade's formats in UTF-8.

#include <algorithm>
#include <array>
#include <bit>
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
#include "first_units.h"
#include "format_sizes.h"
#include "hex.h"
#include "shown_color.h"

namespace lumivane {
namespace {

using detail::CharacterKind;
using detail::FadeColors;
using detail::FirstUnit;
using detail::FirstUnits;
using detail::FirstUnitsOf;
using detail::KindOf;
using detail::MarkupColor;
using detail::UpperBytesToLook;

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
    if constexpr (sizeof(Char) == 1 && std::endian::native == std::endian::little) {
        // One store of the four low bytes, which hold the units in order.
        const auto units = static_cast<std::uint32_t>(decimal);
        static_assert(sizeof(units) == kDecimalStored);
        std::memcpy(out, &units, sizeof(units));
    } else {
        for (std::size_t i = 0; i < kDecimalStored; ++i) {
            out[i] = static_cast<Char>(decimal >> (8 * i) & 0xFFU);
        }
    }
    return out + (decimal >> 56U);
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

// The longest colour, and how far the writing of one stores, from every syntax's row.
constexpr std::size_t kMostColorUnits = detail::kMostColorUnits;
constexpr std::size_t kColorStores = detail::kMostColorStored;
static_assert(detail::SizesOf(ColorSyntax::Decimal).stored == 3 * kDecimalStored);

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
          firstUnits(FirstUnitsOf<Char>(format)),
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
    FirstUnits firstUnits;
    std::array<bool, 256> upperBytes;
};

// The kind of the character of `length` units at `in`, by its code point: the few that their
// first unit does not tell. Out of the writer's loop, which it would only crowd.
template <typename Char>
[[gnu::noinline]] CharacterKind KindByCodePoint(const Char* in, std::size_t length,
                                                const FadeFormat& format) {
    return KindOf(detail::CodePoint(in, length), format);
}

// The character at `in`, before `end`, as far as its first unit tells it: its length, and its
// kind unless `look`. `Tail` where fewer than four units can be read from `in`: its length is
// then cut at `end`.
template <bool Tail, typename Char>
[[gnu::always_inline]] inline FirstUnit CharacterAt(const Parts<Char>& parts, const Char* in,
                                                    const Char* end) {
    const auto first = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*in));
    FirstUnit unit;
    if constexpr (sizeof(Char) == 1) {
        unit = parts.firstUnits[first];
        if (Tail && unit.length > end - in) {
            unit.length = static_cast<std::uint8_t>(end - in);
        }
    } else {
        if (first < 0x100) {
            unit = parts.firstUnits[first];
        } else if (!parts.upperBytes[first >> 8U]) {
            unit.Set(CharacterKind::Plain);
        }
        unit.length = static_cast<std::uint8_t>(
            Tail ? detail::CharacterLength({in, static_cast<std::size_t>(end - in)}, 0)
                 : detail::CharacterLength(in));
    }
    return unit;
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
// the method's colours and the colour's syntax are worked out inline, and each step of a
// character inline. What changes from one character to the next is copied into locals for each
// stretch of the output's room (State, and where the colours stand): a store through the output's
// pointer may change any object in memory, but no local whose address never leaves the loop, so
// those stay in registers.
template <typename Char, FadeMethod Method, ColorSyntax Syntax>
class Loop {
public:
    Loop(const Parts<Char>& parts, std::basic_string_view<Char> text, ColorValue start,
         ColorValue end, RandomSource& random, OutputBuffer<Char>& buffer)
        : parts_(parts),
          // Random Colors needs no count of the characters.
          colors_(Method, start, end,
                  Method == FadeMethod::Random ? 0 : detail::CharacterCount(text), random),
          buffer_(buffer),
          state_{text.data(), text.data() + text.size()} {}

    // Every character, into the buffer's room a stretch at a time; then the format's reset.
    // Room may throw (a caller's sink): the members then hold where the fade stands.
    void Run() {
        while (state_.in < state_.end) {
            const std::span<Char> room = buffer_.Room(kRoomPerCharacter);
            Char* out = room.data();
            Char* const last = out + room.size() - kRoomPerCharacter;
            State state = state_;
            detail::FadeColors::Position colors = colors_.Now();
            // Where four units can be read: before the last three.
            const Char* const wide = state.end - std::min<std::ptrdiff_t>(state.end - state.in, 3);
            // Runs of characters that surely fit, each reading at most four units and storing
            // at most kRoomPerCharacter, counted down with no other test; then one at a time.
            while (const std::size_t surely = SurelyFit(state.in, wide, out, last)) {
                for (std::size_t k = 0; k < surely; ++k) {
                    out = Character<false>(state, colors, out);
                }
            }
            while (state.in < wide && out <= last) {
                out = Character<false>(state, colors, out);
            }
            while (state.in < state.end && out <= last) {
                out = Character<true>(state, colors, out);
            }
            state_ = state;
            colors_.MoveTo(colors);
            buffer_.Commit(out);
        }
        if (state_.Colored() && !parts_.reset.Empty()) {
            const std::span<Char> room = buffer_.Room(kRoomPerCharacter);
            buffer_.Commit(parts_.reset.WriteTo(room.data()));
        }
    }

private:
    // Where the writing stands. What the line breaks need to know of the characters before is
    // kept as where the last break, and the last CR, ended, so that the other characters leave
    // it as it is.
    struct State {
        const Char* in;
        const Char* end;
        const Char* afterBreak = in;        // the text's start, or where the last break ended
        const Char* afterReturn = nullptr;  // where the last CR ended, whose LF is of its break
        // The last colour written (none yet: no colour has no digits), and the length of its
        // opening once that is kept in keep_.
        MarkupColor last{};
        std::size_t keptLength = 0;

        // A colour is on, which the format's reset turns off: a character was written since the
        // last break.
        bool Colored() const { return in != afterBreak; }
    };

    // How many characters can be written one after another from `in` to `out` with no test:
    // none reads past `wide`, where four units can no longer be read, nor starts past `last`.
    static std::size_t SurelyFit(const Char* in, const Char* wide, const Char* out,
                                 const Char* last) {
        if (in >= wide || out > last) {
            return 0;
        }
        return std::min(static_cast<std::size_t>(wide - in) / 4,
                        static_cast<std::size_t>(last - out) / kRoomPerCharacter + 1);
    }

    // The character at `state.in`, `Tail` when fewer than four units can be read from its start,
    // where its length is cut at the text's end and it is copied unit by unit.
    template <bool Tail>
    [[gnu::always_inline]] Char* Character(State& state, detail::FadeColors::Position& colors,
                                           Char* out) {
        const Char* const in = state.in;
        const FirstUnit character = CharacterAt<Tail>(parts_, in, state.end);
        const std::size_t length = character.length;
        const MarkupColor color = colors_.template Next<Method>(colors);
        // Nearly every character is plain: one test, and no more, lets it through.
        if (character.kind != CharacterKind::Plain) [[unlikely]] {
            const CharacterKind kind =
                character.look ? KindByCodePoint(in, length, parts_.format) : character.kind;
            if (kind == CharacterKind::LineBreak) {
                out = LineBreak(state, out, length);
                state.in = in + length;
                return out;
            }
            if (kind != CharacterKind::Plain) {
                state.in = in + length;
                return Closed(Spelling(kind).WriteTo(Opening(state, out, color)));
            }
        }
        out = Opening(state, out, color);
        // Where four units can be read, one fixed-size copy; the rest is overwritten.
        std::memcpy(out, in, (Tail ? length : 4) * sizeof(Char));
        state.in = in + length;
        return Closed(out + length);
    }

    // The format's closing after a character, where it has one.
    [[gnu::always_inline]] Char* Closed(Char* out) const {
        return parts_.closing.Empty() ? out : parts_.closing.WriteTo(out);
    }

    // The line break of `length` units at `state.in`, with no colour, as the format's rule says;
    // CR LF is one break.
    [[gnu::always_inline]] Char* LineBreak(State& state, Char* out, std::size_t length) const {
        const Char* const in = state.in;
        const LineBreaks rule = parts_.format.lineBreaks;
        const bool secondOfPair = *in == Char{'\n'} && in == state.afterReturn;
        if (state.Colored()) {
            out = parts_.reset.WriteTo(out);
        }
        state.afterBreak = in + length;
        if (*in == Char{'\r'}) {
            state.afterReturn = in + length;
        }
        if (rule != LineBreaks::Bare && !secondOfPair) {
            out = parts_.br.WriteTo(out);
        }
        std::memcpy(out, in, length * sizeof(Char));
        return out + length;
    }

    // What stands before a character of `color`. A colour that follows another is written
    // straight into the output; one that repeats, as Original Fade's long runs do, is copied
    // whole from a copy made at its second character. Copying what was just written in small
    // pieces would wait for those writes, so Random Colors, whose colours hardly ever repeat,
    // writes every one as new.
    [[gnu::always_inline]] Char* Opening(State& state, Char* out, MarkupColor color) {
        if constexpr (Method == FadeMethod::Random) {
            return WriteOpening<Char, Syntax>(parts_, color, out);
        }
        if (color != state.last) {
            state.last = color;
            state.keptLength = 0;
            return WriteOpening<Char, Syntax>(parts_, color, out);
        }
        if (state.keptLength == 0) {
            state.keptLength = static_cast<std::size_t>(
                WriteOpening<Char, Syntax>(parts_, color, keep_.data()) - keep_.data());
        }
        if (state.keptLength <= kShort) {
            std::memcpy(out, keep_.data(), kShort * sizeof(Char));
        } else {
            std::memcpy(out, keep_.data(), sizeof(keep_));
        }
        return out + state.keptLength;
    }

    // What stands in the place of a character of `kind`, neither plain nor a line break.
    const SpellingPiece<Char>& Spelling(CharacterKind kind) const {
        switch (kind) {
            case CharacterKind::Ampersand:
                return parts_.ampersand;
            case CharacterKind::LessThan:
                return parts_.lessThan;
            case CharacterKind::GreaterThan:
                return parts_.greaterThan;
            case CharacterKind::Replaced:
            case CharacterKind::Plain:
            case CharacterKind::LineBreak:
                break;
        }
        return parts_.replacement;
    }

    // The shorter copy of a kept opening, which every format so far fits, and the longer one,
    // all that WriteOpening stores.
    static constexpr std::size_t kShort = 32;
    static_assert(kShort <= kOpeningStores);

    const Parts<Char>& parts_;
    detail::FadeColors colors_;
    OutputBuffer<Char>& buffer_;
    State state_;
    std::array<Char, kOpeningStores> keep_{};  // the opening of State::last, once it repeats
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
