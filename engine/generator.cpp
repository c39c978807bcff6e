#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "characters.h"
#include "fade.h"
#include "fade_colors.h"
#include "hex.h"

namespace lumivane {
namespace {

constexpr std::u16string_view kOpen = u"<FONT COLOR=#";
constexpr std::u16string_view kClose = u"</FONT>";
// The text area makes room by this bound before the markup is written: the longest element of a
// one-unit character, with eight digits.
static_assert(MostMarkupUnits(1) == kOpen.size() + 8 + 1 + 1 + kClose.size());

// The start of an element, "<FONT COLOR=#" + digits + ">", kept while the colour stays the
// same: long texts often give many characters in a row the same colour.
class ElementHead {
public:
    static constexpr std::size_t kCapacity = 24;  // 13 + 8 digits + 1, rounded up

    ElementHead() { std::copy(kOpen.begin(), kOpen.end(), units_.begin()); }

    // The digits of a colour text follow from its value within one fade.
    void SetColor(std::uint32_t value, int digits) {
        if (value == value_ && length_ != 0) {
            return;
        }
        value_ = value;
        char16_t* out = detail::WriteHex(units_.data() + kOpen.size(), value, digits);
        *out++ = u'>';
        length_ = static_cast<std::size_t>(out - units_.data());
    }

    const std::array<char16_t, kCapacity>& Units() const { return units_; }
    std::size_t Length() const { return length_; }

private:
    std::array<char16_t, kCapacity> units_{};
    std::size_t length_ = 0;
    std::uint32_t value_ = 0;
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

// Each character of `text` in order, with the colour text of its element: `each(character,
// color)`. First `begin(count, mostDigits)` tells how many characters come and the most digits
// any colour text has. False, with no call at all, for an empty text.
template <typename Begin, typename Each>
bool ForEachColor(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                  RandomSource& random, Begin begin, Each each) {
    if (text.empty()) {
        return false;
    }
    const std::size_t count = CharacterCount(text);
    FadeColors colors(method, start, end, count, random);
    begin(count, colors.MostDigits());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        each(text.substr(at, length), colors.Next());
        at += length;
    }
    return true;
}

// The markup of `text` into `sink`; false, with nothing written, for an empty text.
template <typename Sink>
bool Fade(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
          RandomSource& random, Sink& sink) {
    MarkupWriter writer(sink);
    ElementHead head;
    const auto begin = [&sink, &text](std::size_t count, int mostDigits) {
        constexpr std::size_t kFixed = kOpen.size() + 1 + kClose.size();
        // Reserving the most it can take touches no memory; what is written is touched once.
        sink.Reserve(text.size() + count * (kFixed + static_cast<std::size_t>(mostDigits)));
    };
    const auto each = [&writer, &head](std::u16string_view character, ColorText color) {
        head.SetColor(color.value, color.digits);
        writer.Element(head, character);
    };
    if (!ForEachColor(text, method, start, end, random, begin, each)) {
        return false;
    }
    writer.Flush();
    return true;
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

bool VisitFade(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
               const FadeVisitor& visit, RandomSource& random) {
    return ForEachColor(
        text, method, start, end, random, [](std::size_t /*count*/, int /*mostDigits*/) {},
        [&visit](std::u16string_view character, ColorText color) {
            visit(FadedCharacter{character, color.value, color.digits});
        });
}

}  // namespace lumivane
