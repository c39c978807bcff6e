// GenerateFade: the markup of a text, written by the fade's writer in the window's FONT format.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>

#include "format_sizes.h"
#include "sink_buffer.h"

namespace lumivane {
namespace {

// A character of one unit makes an element of at most 30 units, one of two units at most 31:
// the text area makes room by this bound before the markup is written.
static_assert(MostMarkupUnits(1) ==
              detail::MostOpeningUnits(kFontMarkup) + 1 + kFontMarkup.closing.size());
static_assert(MostMarkupUnits(2) >=
              detail::MostOpeningUnits(kFontMarkup) + 2 + kFontMarkup.closing.size());

// The markup into a string that grows to hold it all.
class StringBuffer final : public FixedOutputBuffer<char16_t, detail::kPieceUnits> {
public:
    // Reserving the most it can take touches no memory; what is written is touched once.
    explicit StringBuffer(std::size_t mostUnits) { markup_.reserve(mostUnits); }
    std::u16string Markup() && {
        Flush();
        return std::move(markup_);
    }

private:
    void Drain(std::u16string_view units) override { markup_.append(units); }

    std::u16string markup_;
};

}  // namespace

std::optional<std::u16string> GenerateFade(std::u16string_view text, std::u16string_view method,
                                           ColorValue start, ColorValue end, RandomSource& random) {
    const std::optional<FadeMethod> found = FindMethod(method);
    if (!found) {
        return std::nullopt;
    }
    StringBuffer markup(MostMarkupUnits(text.size()));
    if (!WriteFade(text, kFontMarkup, *found, start, end, markup, random)) {
        return std::nullopt;
    }
    return std::move(markup).Markup();
}

bool GenerateFadeInto(std::u16string_view text, FadeMethod method, ColorValue start,
                      ColorValue end, const MarkupSink& sink, RandomSource& random) {
    detail::SinkBuffer markup(sink);
    if (!WriteFade(text, kFontMarkup, method, start, end, markup, random)) {
        return false;
    }
    markup.Flush();
    return true;
}

}  // namespace lumivane
