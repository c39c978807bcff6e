#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fade.h"
#include "hex.h"
#include "methods.h"
#include "surrogates.h"

namespace lumivane {
namespace {

constexpr std::u16string_view kOpen = u"<FONT COLOR=#";
constexpr std::u16string_view kClose = u"</FONT>";
// The text area makes room by this bound before the markup is written: the longest element of a
// one-unit character, with eight digits.
static_assert(MostMarkupUnits(1) == kOpen.size() + 8 + 1 + 1 + kClose.size());

// Units of the character that starts at `at`: a surrogate pair is one character, and so is
// every other unit, a lone surrogate included.
std::size_t CharacterLength(std::u16string_view text, std::size_t at) {
    const bool pair =
        IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    return pair ? 2 : 1;
}

std::size_t CharacterCount(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

// The start of an element, "<FONT COLOR=#" + digits + ">", kept while the colour stays the
// same: long texts often give many characters in a row the same colour.
class ElementHead {
public:
    static constexpr std::size_t kCapacity = 24;  // 13 + 8 digits + 1, rounded up

    explicit ElementHead(int minDigits) : minDigits_(minDigits) {
        std::copy(kOpen.begin(), kOpen.end(), units_.begin());
    }

    void SetColor(std::uint32_t color) {
        if (color == color_ && length_ != 0) {
            return;
        }
        color_ = color;
        char16_t* out = units_.data() + kOpen.size();
        out = detail::WriteHex(out, color, detail::HexDigitCount(color, minDigits_));
        *out++ = u'>';
        length_ = static_cast<std::size_t>(out - units_.data());
    }

    const std::array<char16_t, kCapacity>& Units() const { return units_; }
    std::size_t Length() const { return length_; }

private:
    std::array<char16_t, kCapacity> units_{};
    std::size_t length_ = 0;
    std::uint32_t color_ = 0;
    int minDigits_;
};

// Builds the markup in a small buffer that stays in the cache and hands it to `sink` in large
// pieces, so that the memory the markup ends up in is written once, front to back. Each element
// is written with copies of fixed size, which compile to a few wide stores; the units past its
// end are overwritten by the next element.
template <typename Sink>
class MarkupWriter {
public:
    explicit MarkupWriter(Sink& sink) : sink_(sink) {}

    void Element(const ElementHead& head, std::u16string_view character) {
        if (kChunkSize - used_ < kMostPerElement) {
            Flush();
        }
        char16_t* out = chunk_.data() + used_;
        std::memcpy(out, head.Units().data(), sizeof(head.Units()));
        out += head.Length();
        out[0] = character[0];
        out[1] = character.size() > 1 ? character[1] : u'\0';
        out += character.size();
        std::memcpy(out, kCloseUnits.data(), sizeof(kCloseUnits));
        used_ = static_cast<std::size_t>(out - chunk_.data()) + kClose.size();
    }

    void Flush() {
        if (used_ > 0) {
            sink_.Take(std::u16string_view(chunk_.data(), used_));
            used_ = 0;
        }
    }

private:
    static constexpr std::size_t kChunkSize = 8192;
    static constexpr std::array<char16_t, 8> kCloseUnits = {u'<', u'/', u'F', u'O',
                                                            u'N', u'T', u'>', u'\0'};
    static constexpr std::size_t kMostPerElement = ElementHead::kCapacity + 2 + kCloseUnits.size();

    Sink& sink_;
    std::array<char16_t, kChunkSize> chunk_;
    std::size_t used_ = 0;
};

// Where the markup goes: a string that grows to hold it all, or the caller's sink.
class StringSink {
public:
    void Reserve(std::size_t units) { markup_.reserve(units); }
    void Take(std::u16string_view piece) { markup_.append(piece); }
    std::u16string Markup() && { return std::move(markup_); }

private:
    std::u16string markup_;
};

class CallerSink {
public:
    explicit CallerSink(const MarkupSink& sink) : sink_(sink) {}
    void Reserve(std::size_t /*units*/) {}
    void Take(std::u16string_view piece) { sink_(piece); }

private:
    const MarkupSink& sink_;
};

// The colour text of each character is the hexadecimal text of one number, at least
// `minDigits` and at most `maxDigits` long; `nextColor` gives the numbers in text order, one
// call for each of the `count` characters.
template <typename NextColor, typename Sink>
void WriteMarkup(std::u16string_view text, std::size_t count, int minDigits, int maxDigits,
                 NextColor nextColor, Sink& sink) {
    constexpr std::size_t kFixed = kOpen.size() + 1 + kClose.size();
    // Reserving the most it can take touches no memory; what is written is touched once.
    sink.Reserve(text.size() + count * (kFixed + static_cast<std::size_t>(maxDigits)));
    MarkupWriter writer(sink);
    ElementHead head(minDigits);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        head.SetColor(nextColor());
        writer.Element(head, text.substr(at, length));
        at += length;
    }
    writer.Flush();
}

template <typename Sink>
void OriginalMarkup(std::u16string_view text, std::size_t count, ColorValue start, ColorValue end,
                    Sink& sink) {
    const detail::ChannelFade fade(start, end, static_cast<double>(count));
    double k = 0;
    const auto nextColor = [&fade, &k] {
        const Channels c = fade.At(k++);
        // The web colour text is MakeColor2(red, green, blue), the channels in the reverse of a
        // colour value's order: with every channel in 0 to 255, the six digits of the number
        // PackColor(red, green, blue), 0xRRGGBB.
        return static_cast<std::uint32_t>(PackColor(c.red, c.green, c.blue));
    };
    WriteMarkup(text, count, 6, 6, nextColor, sink);
}

template <typename Sink>
void NewMarkup(std::u16string_view text, std::size_t count, ColorValue start, ColorValue end,
               Sink& sink) {
    const detail::PackedFade fade(start, end, static_cast<std::int64_t>(count));
    // Every value lies between start and end, so neither end takes fewer digits than it.
    const int maxDigits = std::max(detail::HexDigitCount(static_cast<std::uint32_t>(start)),
                                   detail::HexDigitCount(static_cast<std::uint32_t>(end)));
    std::int64_t k = 0;
    const auto nextColor = [&fade, &k] { return static_cast<std::uint32_t>(fade.At(k++)); };
    WriteMarkup(text, count, 1, maxDigits, nextColor, sink);
}

template <typename Sink>
void RandomMarkup(std::u16string_view text, std::size_t count, RandomSource& random, Sink& sink) {
    const auto nextColor = [&random] { return static_cast<std::uint32_t>(RandomColor(random)); };
    WriteMarkup(text, count, 1, 8, nextColor, sink);
}

// The markup of `text` into `sink`; false, with nothing written, for an empty text.
template <typename Sink>
bool Fade(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
          RandomSource& random, Sink& sink) {
    if (text.empty()) {
        return false;
    }
    // Counted once: a surrogate pair is one character.
    const std::size_t count = CharacterCount(text);
    switch (method) {
        case FadeMethod::Original:
            OriginalMarkup(text, count, start, end, sink);
            return true;
        case FadeMethod::New:
            NewMarkup(text, count, start, end, sink);
            return true;
        case FadeMethod::Random:
            RandomMarkup(text, count, random, sink);
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> GenerateFade(std::u16string_view text, FadeMethod method,
                                           ColorValue start, ColorValue end, RandomSource& random) {
    StringSink markup;
    if (!Fade(text, method, start, end, random, markup)) {
        return std::nullopt;
    }
    return std::move(markup).Markup();
}

std::optional<std::u16string> GenerateFade(std::u16string_view text, std::u16string_view method,
                                           ColorValue start, ColorValue end, RandomSource& random) {
    const std::optional<FadeMethod> found = FindMethod(method);
    if (!found) {
        return std::nullopt;
    }
    return GenerateFade(text, *found, start, end, random);
}

bool GenerateFade(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                  const MarkupSink& sink, RandomSource& random) {
    CallerSink caller(sink);
    return Fade(text, method, start, end, random, caller);
}

bool GenerateFade(std::u16string_view text, std::u16string_view method, ColorValue start,
                  ColorValue end, const MarkupSink& sink, RandomSource& random) {
    const std::optional<FadeMethod> found = FindMethod(method);
    return found && GenerateFade(text, *found, start, end, sink, random);
}

}  // namespace lumivane
