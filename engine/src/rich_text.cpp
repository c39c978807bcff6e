#include <lumivane/rich_text.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <lumivane/fade_format.h>

#include "character_rules.h"
#include "characters.h"
#include "fade_colors.h"
#include "hex.h"
#include "shown_color.h"
#include "sink_buffer.h"

namespace lumivane {
namespace {

using detail::CharacterKind;

// HTML's rules for every character, and a <br> in the place of each line break.
constexpr CharacterRules kRules = CharacterRules::Html;
static_assert(detail::Classify(u'\0', kRules) == CharacterKind::Replaced);

// Writes the HTML, a run of one colour at a time. A space is held back until what follows it is
// known: HTML folds a space at the end of a line away.
class HtmlWriter {
public:
    explicit HtmlWriter(OutputBuffer<char16_t>& out) : out_(out) {}

    void Character(std::u16string_view character, std::uint32_t color) {
        const char16_t first = character.front();
        const CharacterKind kind =
            detail::Classify(detail::CodePoint(character.data(), character.size()), kRules);
        switch (kind) {
            case CharacterKind::LineBreak:
                LineBreak(first);
                return;
            case CharacterKind::Replaced:
            case CharacterKind::Ampersand:
            case CharacterKind::LessThan:
            case CharacterKind::GreaterThan:
                Visible(color, detail::SpellingOf<char16_t>(kind));
                return;
            case CharacterKind::Plain:
                if (first == u' ') {
                    WriteHeldSpace(false);
                    heldSpace_ = color;
                    afterReturn_ = false;
                    return;
                }
                Visible(color, character);
                return;
        }
    }

    void Finish() {
        WriteHeldSpace(true);
        CloseRun();
        // A break that ends a block makes no line of its own in HTML: the empty last line of a
        // text that ends with a line break needs one more.
        if (lineStart_ && written_) {
            Append(detail::kBr<char16_t>.View());
        }
        out_.Flush();
    }

private:
    // A <br> for each line break, one for CR LF, and never white space inside an element, which
    // some editors drop.
    void LineBreak(char16_t first) {
        const bool lineFeedAfterReturn = afterReturn_ && first == u'\n';
        afterReturn_ = first == u'\r';
        if (lineFeedAfterReturn) {
            return;
        }
        WriteHeldSpace(true);
        CloseRun();
        Append(detail::kBr<char16_t>.View());
        lineStart_ = true;
        previousSpace_ = false;
    }

    void Visible(std::uint32_t color, std::u16string_view units) {
        afterReturn_ = false;
        WriteHeldSpace(false);
        Write(color, units);
        previousSpace_ = false;
    }

    // The held space, as a no-break space where HTML would fold it away: at the start or the end
    // of a line, or right after a space that HTML keeps (not after a no-break space).
    void WriteHeldSpace(bool lineEnds) {
        if (!heldSpace_) {
            return;
        }
        const bool folded = lineStart_ || previousSpace_ || lineEnds;
        Write(*heldSpace_, folded ? detail::kNoBreakSpace<char16_t>.View() : u" ");
        heldSpace_.reset();
        previousSpace_ = !folded;
    }

    void Write(std::uint32_t color, std::u16string_view units) {
        if (!runColor_ || *runColor_ != color) {
            CloseRun();
            OpenRun(color);
        }
        Append(units);
        lineStart_ = false;
    }

    // Both forms of the colour, so that an editor that keeps only one of them keeps the colour:
    // the span of lumivane-fade's span format, and a FONT element inside it. The span outside: an
    // editor that looks for the text beside a space finds it across spans, and drops the space
    // where a FONT element stands in between.
    void OpenRun(std::uint32_t color) {
        std::array<char16_t, 6> digits{};
        detail::WriteHex(digits.data(), color, 6);
        const std::u16string_view hex(digits.data(), digits.size());
        AppendAscii(kSpans.opening);
        Append(hex);
        AppendAscii(kSpans.afterColor);
        Append(u"<font color=\"#");
        Append(hex);
        Append(u"\">");
        runColor_ = color;
    }

    void CloseRun() {
        if (runColor_) {
            Append(u"</font>");
            AppendAscii(kSpans.closing);
            runColor_.reset();
        }
    }

    void Append(std::u16string_view units) {
        written_ = true;
        out_.Write(units);
    }

    // ASCII, a unit to a byte: one of the span format's parts, which are short (static_assert).
    void AppendAscii(std::string_view ascii) {
        std::array<char16_t, kMostAsciiUnits> units{};
        std::ranges::copy(ascii, units.begin());
        Append({units.data(), ascii.size()});
    }
    static constexpr std::size_t kMostAsciiUnits = 32;
    static_assert(kSpans.opening.size() <= kMostAsciiUnits &&
                  kSpans.afterColor.size() <= kMostAsciiUnits &&
                  kSpans.closing.size() <= kMostAsciiUnits);

    OutputBuffer<char16_t>& out_;
    std::optional<std::uint32_t> runColor_;
    std::optional<std::uint32_t> heldSpace_;
    bool afterReturn_ = false;
    bool lineStart_ = true;
    bool previousSpace_ = false;  // the last unit written is a space that HTML can fold
    bool written_ = false;
};

}  // namespace

bool GenerateFadeHtml(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                      const MarkupSink& sink, RandomSource& random) {
    if (text.empty()) {
        return false;
    }
    detail::FadeColors colors(method, start, end, detail::CharacterCount(text), random);
    detail::SinkBuffer out(sink);
    HtmlWriter writer(out);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = detail::CharacterLength(text, at);
        const detail::MarkupColor color = colors.Next();
        writer.Character(text.substr(at, length), detail::ShownColor(color.value, color.digits));
        at += length;
    }
    writer.Finish();
    return true;
}

}  // namespace lumivane
