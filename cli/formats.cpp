#include "formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "characters.h"
#include "fade_colors.h"
#include "hex.h"

namespace lumivane::cli {
namespace {

struct FormatEntry {
    std::string_view name;
    Format format;
};
constexpr std::array kFormatNames = {
    FormatEntry{"font", Format::Font}, FormatEntry{"span", Format::Span},
    FormatEntry{"bbcode", Format::BBCode}, FormatEntry{"ansi", Format::Ansi}};

// What a format makes of a character.
enum class Kind : std::uint8_t {
    Plain,      // the character as it is, in its colour
    LineBreak,  // the character as it is, with no colour
    Replaced,   // U+FFFD in the character's colour: the reader cannot take the character
    Ampersand,  // the next three are escaped in HTML
    Less,
    Greater,
};

constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// HTML allows no control character in a document but white space, and no noncharacter.
constexpr bool HtmlRefuses(char32_t c) {
    const bool whiteSpace = c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
    const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFEU) == 0xFFFEU;
    return (IsControl(c) && !whiteSpace) || noncharacter;
}

template <Format F>
constexpr Kind KindOf(char32_t c) {
    if (F == Format::Font) {
        return Kind::Plain;
    }
    if (IsLineBreak(c)) {
        return Kind::LineBreak;
    }
    if (F == Format::Span) {
        if (c == u'&') {
            return Kind::Ampersand;
        }
        if (c == u'<') {
            return Kind::Less;
        }
        if (c == u'>') {
            return Kind::Greater;
        }
        if (HtmlRefuses(c)) {
            return Kind::Replaced;
        }
    }
    // A control character steers the terminal: ESC starts a command, BS moves back.
    if (F == Format::Ansi && IsControl(c) && c != u'\t') {
        return Kind::Replaced;
    }
    return Kind::Plain;
}

// The kind of a character by its first byte, looked up in the loop: an ASCII character's own,
// Plain for most other leads, and CodePoint for the few leads whose characters differ: C2 (the
// C1 controls), E2 (U+2028, U+2029), EF and four-byte leads (noncharacters). A lookup rather
// than comparisons, whose branches text of mixed scripts would keep mispredicting.
constexpr Kind kNeedsCodePoint = static_cast<Kind>(0xFF);

template <Format F>
constexpr std::array<Kind, 256> LeadKinds() {
    std::array<Kind, 256> kinds{};
    for (std::size_t lead = 0; lead < kinds.size(); ++lead) {
        const bool special = lead == 0xC2 || lead == 0xE2 || lead == 0xEF || lead >= 0xF0;
        kinds[lead] = lead < 0x80 ? KindOf<F>(static_cast<char32_t>(lead))
                      : special   ? kNeedsCodePoint
                                  : Kind::Plain;
    }
    return kinds;
}

// The code point of the well-formed UTF-8 character of `length` (2 to 4) bytes at `bytes`.
char32_t CodePoint(const char* bytes, std::size_t length) {
    const auto byte = [bytes](std::size_t k) { return static_cast<char32_t>(bytes[k]) & 0xFFU; };
    char32_t c = byte(0) & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = c << 6U | (byte(k) & 0x3FU);
    }
    return c;
}

// Writes `number`, 0 to 255, in decimal.
char* WriteDecimal(char* out, std::uint32_t number) {
    if (number >= 100) {
        *out++ = static_cast<char>('0' + number / 100);
    }
    if (number >= 10) {
        *out++ = static_cast<char>('0' + number / 10 % 10);
    }
    *out++ = static_cast<char>('0' + number % 10);
    return out;
}

char* Append(char* out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

// What comes before a character of one colour, kept while the colour stays the same: long texts
// give many characters in a row the same colour.
template <Format F>
class Opening {
public:
    static constexpr std::size_t kCapacity = 32;

    void Set(ColorText color) {
        if (set_ && color == color_) {
            return;
        }
        set_ = true;
        color_ = color;
        char* out = bytes_.data();
        if constexpr (F == Format::Font) {
            out = Append(out, "<FONT COLOR=#");
            out = detail::WriteHex(out, color.value, color.digits);
            out = Append(out, ">");
        } else {
            const std::uint32_t shown = ShownColor(color.value, color.digits);
            if constexpr (F == Format::Ansi) {
                out = Append(out, "\x1B[38;2;");
                out = WriteDecimal(out, shown >> 16U);
                out = Append(out, ";");
                out = WriteDecimal(out, shown >> 8U & 0xFFU);
                out = Append(out, ";");
                out = WriteDecimal(out, shown & 0xFFU);
                out = Append(out, "m");
            } else {
                out = Append(out, F == Format::Span ? "<span style=\"color:#" : "[color=#");
                out = detail::WriteHex(out, shown, 6);
                out = Append(out, F == Format::Span ? "\">" : "]");
            }
        }
        length_ = static_cast<std::size_t>(out - bytes_.data());
    }

    // Copies the whole array, a few wide stores; what lies past the opening is overwritten next.
    char* WriteTo(char* out) const {
        std::memcpy(out, bytes_.data(), kCapacity);
        return out + length_;
    }

private:
    std::array<char, kCapacity> bytes_{};
    std::size_t length_ = 0;
    ColorText color_;
    bool set_ = false;
};

template <Format F>
constexpr std::string_view kClosing = F == Format::Font     ? "</FONT>"
                                      : F == Format::Span   ? "</span>"
                                      : F == Format::BBCode ? "[/color]"
                                                            : "";

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kAnsiDefaultColor = "\x1B[39m";

// The most a character can take: an opening, four bytes, a closing; or a break with its reset.
constexpr std::size_t kMostPerCharacter = 64;

template <Format F>
void WriteFadeIn(std::string_view text, FadeColors& colors, MarkupOutput& output) {
    static constexpr std::array<Kind, 256> kLeadKinds = LeadKinds<F>();
    Opening<F> opening;
    bool colored = false;      // Ansi: a colour of the fade is on
    bool afterReturn = false;  // Span: the last character was a CR, whose LF is the same break
    const char* in = text.data();
    const char* const inEnd = in + text.size();
    while (in < inEnd) {
        const std::span<char> room = output.Room(kMostPerCharacter);
        char* out = room.data();
        char* const last = out + room.size() - kMostPerCharacter;
        for (; in < inEnd && out <= last;) {
            const auto lead = static_cast<unsigned char>(*in);
            const std::size_t length =
                CharacterLength(text, static_cast<std::size_t>(in - text.data()));
            const ColorText color = colors.Next();
            Kind kind = kLeadKinds[lead];
            if (kind == kNeedsCodePoint) {
                kind = KindOf<F>(CodePoint(in, length));
            }
            if (kind == Kind::LineBreak) {
                if constexpr (F == Format::Span) {
                    if (!(afterReturn && lead == '\n')) {
                        out = Append(out, "<br>");
                    }
                } else if constexpr (F == Format::Ansi) {
                    if (colored) {
                        out = Append(out, kAnsiDefaultColor);
                        colored = false;
                    }
                }
                std::memcpy(out, in, length);
                out += length;
                afterReturn = lead == '\r';
                in += length;
                continue;
            }
            afterReturn = false;
            opening.Set(color);
            out = opening.WriteTo(out);
            switch (kind) {
                case Kind::Plain:
                    if (inEnd - in >= 4) {
                        std::memcpy(out, in, 4);  // one fixed-size copy; the rest is overwritten
                    } else {
                        std::memcpy(out, in, length);
                    }
                    out += length;
                    break;
                case Kind::Replaced:
                    out = Append(out, kReplacement);
                    break;
                case Kind::Ampersand:
                    out = Append(out, "&amp;");
                    break;
                case Kind::Less:
                    out = Append(out, "&lt;");
                    break;
                default:
                    out = Append(out, "&gt;");
                    break;
            }
            out = Append(out, kClosing<F>);
            colored = true;
            in += length;
        }
        output.Commit(out);
    }
    if (F == Format::Ansi && colored) {
        output.Write(kAnsiDefaultColor);
    }
}

}  // namespace

std::string_view FormatName(Format format) {
    for (const FormatEntry& entry : kFormatNames) {
        if (entry.format == format) {
            return entry.name;
        }
    }
    return {};
}

std::optional<Format> ParseFormat(std::string_view name) {
    for (const FormatEntry& entry : kFormatNames) {
        if (name == entry.name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

void WriteFade(std::string_view text, Format format, FadeMethod method, ColorValue start,
               ColorValue end, MarkupOutput& output, RandomSource& random) {
    if (text.empty()) {
        return;
    }
    FadeColors colors(method, start, end, CharacterCount(text), random);
    switch (format) {
        case Format::Font:
            WriteFadeIn<Format::Font>(text, colors, output);
            break;
        case Format::Span:
            WriteFadeIn<Format::Span>(text, colors, output);
            break;
        case Format::BBCode:
            WriteFadeIn<Format::BBCode>(text, colors, output);
            break;
        case Format::Ansi:
            WriteFadeIn<Format::Ansi>(text, colors, output);
            break;
    }
}

}  // namespace lumivane::cli
